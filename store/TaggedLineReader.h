// Reads tagged values from one line in a single pass, with the answers of the readers of
// text/TaggedValues.h: for each tag the first opening tag, then the first closing tag after it, matched
// without regard to ASCII letter case (as ReadText) or letter for letter (as ReadInt); lists likewise.
// A reader is reused line after line by one thread; its results refer to the last scanned line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Tag names: 1 to 8 ASCII characters, none of them "<", ">" or "/". At most kMaxLineTags tags.
struct LineTag {
    std::u16string_view name;
    bool ignoreCase;
};

class TaggedLineReader {
public:
    static constexpr std::size_t kMaxLineTags = 32;

    explicit TaggedLineReader(const std::vector<LineTag>& tags);

    void Scan(std::u16string_view line);

    // The trimmed text between the tags (ReadTextView for an ignoreCase tag, the text that ReadInt
    // converts otherwise); empty when the tag was not found. `tag` indexes the constructor's list.
    // For a list tag read without regard to case this is the list text that TaggedListReader takes.
    std::u16string_view Value(std::size_t tag) const;

private:
    struct Slot {
        std::uint64_t key = 0;
        std::size_t nameLength = 0;
        bool ignoreCase = false;
        std::size_t open = std::u16string_view::npos;
        std::size_t close = std::u16string_view::npos;
    };
    // Open addressing, at most half full, so a look-up of a name that is no tag ends at once.
    static constexpr std::size_t kTableSize = 2 * kMaxLineTags;
    struct KeyEntry {
        std::uint64_t key = 0;
        std::uint32_t slot = 0;
        bool used = false;
    };
    using KeyTable = std::array<KeyEntry, kTableSize>;

    static std::size_t Bucket(std::uint64_t key);
    static void Add(KeyTable& table, std::uint64_t key, std::uint32_t slot);
    void Match(std::uint64_t key, const KeyTable& table, bool closing, std::size_t position);

    std::u16string_view line_;
    std::vector<Slot> slots_;
    KeyTable exactKeys_{};
    KeyTable foldedKeys_{};  // upper-case keys
    std::size_t longestName_ = 0;
};

// The entries of a list from the text inside its list tag (ReadTextView(text, listTag)), in one scan of
// that text: the same entries as ReadIntList and ReadTextList give for the text around it.
class TaggedListReader {
public:
    std::size_t ReadIntList(std::u16string_view inner, std::vector<std::uint32_t>& entries);
    std::size_t ReadTextList(std::u16string_view inner, std::vector<std::u16string>& entries);

private:
    // Locates the first opening "<IDk>" of every k below the NUM count and the first "</IDk>" after it.
    std::size_t LocateEntries(std::u16string_view inner, bool ignoreCase);
    std::u16string_view Entry(std::u16string_view inner, std::size_t index) const;

    std::vector<std::size_t> valueStart_;  // just past "<IDk>"
    std::vector<std::size_t> valueEnd_;    // where "</IDk>" starts
};

}  // namespace corvane
