/*
 * Finds tagged values in a line with one scan instead of one search per tag. The constructor turns
 * each usable tag name into a packed integer key and stores it in one of two small open-addressing
 * tables: exact for case-sensitive tags and upper-cased for the others. Scan reads every "<name>"
 * or "</name>" once, builds both keys and records the first opening and following closing position
 * per slot. Value then cuts the text between them. TaggedListReader does the same for the "<IDk>"
 * entries inside a list text.
 */
#include "store/TaggedLineReader.h"

#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr std::size_t kLongestTagName = 8;

// Seven bits per ASCII character and the length in the low four bits: equal keys mean equal names.
std::uint64_t AppendToKey(std::uint64_t characters, char16_t c)
{
    // A name has at most 8 characters, so its characters fill at most 56 bits. The 4-bit length
    // shifted in by FinishKey still fits in 64 bits.
    return (characters << 7) | c;
}
std::uint64_t FinishKey(std::uint64_t characters, std::size_t length)
{
    // The length tells apart names that differ only by leading zero-valued characters. For
    // example, "ID" becomes (('I' << 7) | 'D') << 4 | 2.
    return (characters << 4) | length;
}

}  // namespace

// The slot index equals the position in `tags`, so Value(k) refers to the k-th LineTag. An
// unusable tag gets a slot with no key entry, so its open stays npos and Value returns empty.
TaggedLineReader::TaggedLineReader(const std::vector<LineTag>& tags)
{
    for (const LineTag& tag : tags) {
        Slot slot;
        slot.nameLength = tag.name.size();
        slot.ignoreCase = tag.ignoreCase;
        // A tag outside the limits keeps its index but is never found.
        const bool usable = slots_.size() < kMaxLineTags && !tag.name.empty() && tag.name.size() <= kLongestTagName &&
            std::ranges::all_of(tag.name, [](char16_t c) { return c < 0x80 && c != u'<' && c != u'>' && c != u'/'; });
        if (usable) {
            std::uint64_t characters = 0;
            for (char16_t c : tag.name)
                characters = AppendToKey(characters, (tag.ignoreCase ? AsciiUpper(c) : c) & 0x7F);
            slot.key = FinishKey(characters, tag.name.size());
            Add(tag.ignoreCase ? foldedKeys_ : exactKeys_, slot.key, static_cast<std::uint32_t>(slots_.size()));
            longestName_ = std::max(longestName_, tag.name.size());
        }
        slots_.push_back(slot);
    }
}

// The product's top six bits give 0 to 63, which already lies within the 64 buckets.
std::size_t TaggedLineReader::Bucket(std::uint64_t key)
{
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 58) % kTableSize;
}

void TaggedLineReader::Add(KeyTable& table, std::uint64_t key, std::uint32_t slot)
{
    std::size_t bucket = Bucket(key);
    // Linear probing always ends, because at most 32 keys go into 64 buckets.
    while (table[bucket].used)
        bucket = (bucket + 1) % kTableSize;
    table[bucket] = {key, slot, true};
}

void TaggedLineReader::Match(std::uint64_t key, const KeyTable& table, bool closing, std::size_t position)
{
    // Probing continues past a matching key, so a name listed twice updates every slot that
    // carries it.
    for (std::size_t bucket = Bucket(key); table[bucket].used; bucket = (bucket + 1) % kTableSize) {
        if (table[bucket].key != key)
            continue;
        Slot& slot = slots_[table[bucket].slot];
        if (!closing) {
            if (slot.open == std::u16string_view::npos)
                slot.open = position;
        } else if (slot.open != std::u16string_view::npos && slot.close == std::u16string_view::npos) {
            // Tag names hold no "<", so a closing tag found after the opening one starts past its end.
            slot.close = position;
        }
    }
}

void TaggedLineReader::Scan(std::u16string_view line)
{
    line_ = line;
    for (Slot& slot : slots_)
        slot.open = slot.close = std::u16string_view::npos;
    const std::size_t n = line.size();
    // The search resumes at at + 1, so a "<" inside an overlong or broken name is still tried as
    // the start of a tag.
    for (std::size_t at = line.find(u'<'); at != std::u16string_view::npos; at = line.find(u'<', at + 1)) {
        std::size_t i = at + 1;
        const bool closing = i < n && line[i] == u'/';
        if (closing)
            ++i;
        std::uint64_t exact = 0;
        std::uint64_t folded = 0;
        std::size_t length = 0;
        bool ascii = true;
        // Reading stops one character past the longest known name, so a longer name is rejected
        // without being read to its end.
        for (; i < n && line[i] != u'>' && length <= longestName_; ++i, ++length) {
            const char16_t c = line[i];
            ascii = ascii && c < 0x80;
            exact = AppendToKey(exact, c & 0x7F);
            folded = AppendToKey(folded, AsciiUpper(c) & 0x7F);
        }
        // A non-ASCII character rejects the name, because masking it to 7 bits could make it equal
        // to a real tag's key.
        if (i >= n || line[i] != u'>' || length == 0 || length > longestName_ || !ascii)
            continue;
        // Both tables are checked, because one name can match a case-sensitive tag and a
        // case-insensitive tag at the same time.
        Match(FinishKey(exact, length), exactKeys_, closing, at);
        Match(FinishKey(folded, length), foldedKeys_, closing, at);
    }
}

std::u16string_view TaggedLineReader::Value(std::size_t tag) const
{
    const Slot& slot = slots_[tag];
    if (slot.close == std::u16string_view::npos)
        return {};
    // The "+ 2" skips "<" and ">". For "<URL> x </URL>", open is 0, nameLength is 3, start is 5,
    // close is 9, and the trimmed value is "x".
    const std::size_t start = slot.open + slot.nameLength + 2;
    return TrimView(line_.substr(start, slot.close - start));
}

namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

// The count of a list: the NUM value, read letter for letter as ReadInt does.
std::int32_t DeclaredCount(std::u16string_view inner)
{
    const std::size_t open = inner.find(u"<NUM>");
    if (open == kNone)
        return 0;
    const std::size_t close = inner.find(u"</NUM>", open);
    // The "+ 5" skips "<NUM>"; the text up to "</NUM>" is parsed as written.
    return close == kNone ? 0 : ParseInt32(inner.substr(open + 5, close - open - 5));
}

}  // namespace

std::size_t TaggedListReader::LocateEntries(std::u16string_view inner, bool ignoreCase)
{
    const std::int32_t declared = DeclaredCount(inner);
    // A count beyond the length of the list text cannot be honest; it would only cost memory.
    const std::size_t count =
        declared <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(declared), inner.size());
    valueStart_.assign(count, kNone);
    valueEnd_.assign(count, kNone);
    if (count == 0)
        return 0;
    const std::size_t n = inner.size();
    for (std::size_t at = inner.find(u'<'); at != kNone; at = inner.find(u'<', at + 1)) {
        std::size_t i = at + 1;
        const bool closing = i < n && inner[i] == u'/';
        if (closing)
            ++i;
        // An entry tag needs at least "I", "D" and one more character after the "<" or "</".
        if (i + 2 >= n)
            break;
        const char16_t letterI = ignoreCase ? AsciiUpper(inner[i]) : inner[i];
        const char16_t letterD = ignoreCase ? AsciiUpper(inner[i + 1]) : inner[i + 1];
        if (letterI != u'I' || letterD != u'D')
            continue;
        i += 2;
        const std::size_t digitsStart = i;
        std::size_t index = 0;
        // At most 10 digits are read; a larger index is then refused by the index >= count check.
        while (i < n && inner[i] >= u'0' && inner[i] <= u'9' && i - digitsStart < 10)
            index = index * 10 + static_cast<std::size_t>(inner[i++] - u'0');
        const std::size_t digits = i - digitsStart;
        // "ID" + k is written without leading zeros, so "<ID05>" is no tag of entry 5.
        if (digits == 0 || i >= n || inner[i] != u'>' || (digits > 1 && inner[digitsStart] == u'0') || index >= count)
            continue;
        if (!closing) {
            if (valueStart_[index] == kNone)
                valueStart_[index] = i + 1;
        } else if (valueStart_[index] != kNone && valueEnd_[index] == kNone) {
            // The end is the position of "<" in "</IDk>", so Entry's substring stops just before
            // the closing tag.
            valueEnd_[index] = at;
        }
    }
    return count;
}

std::u16string_view TaggedListReader::Entry(std::u16string_view inner, std::size_t index) const
{
    // An entry with no closing tag after its opening reads as empty.
    if (valueEnd_[index] == kNone)
        return {};
    return TrimView(inner.substr(valueStart_[index], valueEnd_[index] - valueStart_[index]));
}

std::size_t TaggedListReader::ReadIntList(std::u16string_view inner, std::vector<std::uint32_t>& entries)
{
    const std::size_t count = LocateEntries(inner, false);
    entries.resize(count);
    for (std::size_t index = 0; index < count; ++index)
        entries[index] = static_cast<std::uint32_t>(ParseInt32(Entry(inner, index)));
    return count;
}

std::size_t TaggedListReader::ReadTextList(std::u16string_view inner, std::vector<std::u16string>& entries)
{
    // Text entries match "ID" without regard to case, while integer entries must match it letter
    // for letter.
    const std::size_t count = LocateEntries(inner, true);
    entries.resize(count);
    for (std::size_t index = 0; index < count; ++index)
        entries[index] = Entry(inner, index);
    return count;
}

}  // namespace corvane
