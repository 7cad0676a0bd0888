// Profile files: INI-style files of "[section]" lines and "key=value" lines (project files and config.ini).
// A ProfileFile is a plain value holding a whole file; use one object on one thread at a time.
// Files are written atomically as UTF-16LE with a byte-order mark and CR LF line ends.
//
// Reading rules:
// - A file that starts with the UTF-16LE byte-order mark is UTF-16LE (an odd last byte is dropped);
//   any other file is read as UTF-8 (a UTF-8 byte-order mark is skipped), and a byte that is not part
//   of a valid UTF-8 sequence is taken as Windows-1252, so no byte is lost and nothing fails.
// - CR LF, LF and a lone CR end a line. A line whose first non-blank character is "[" opens the
//   section named by the text up to the next "]" (trimmed; no "]" means up to the line end).
//   A line whose first non-blank character is ";" is a comment. Any other line with "=" is a key of
//   the current section: the name is the trimmed text before the first "=". Lines before the first
//   section and lines without "=" belong to no key. The first section and the first key of a name win.
// - Section and key names match without regard to ASCII letter case.
// - A value is the text after the "=", trimmed; one pair of enclosing double or single quotes is
//   removed; then at most kProfileValueReadLimit characters of it are kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

inline constexpr std::size_t kProfileValueReadLimit = 65535;

class ProfileFile {
public:
    ProfileFile() = default;

    // Reads the whole file. A missing or unreadable file gives an empty profile and false.
    bool Load(const std::filesystem::path& path);
    // The profile held by a file's bytes, decoded by the reading rules above.
    static ProfileFile FromBytes(std::string_view bytes);
    static ProfileFile FromText(std::u16string_view text);

    bool HasKey(std::u16string_view section, std::u16string_view key) const;
    // The key's value, or `defaultValue` when the section or the key is missing.
    std::u16string GetText(std::u16string_view section, std::u16string_view key,
                           std::u16string_view defaultValue = {}) const;
    // The decimal number at the start of the value (optional sign, digits up to the first non-digit,
    // saturating at the 32-bit range; no digits give 0), or `defaultValue` when the section or the key
    // is missing or the value is empty.
    std::int32_t GetInt(std::u16string_view section, std::u16string_view key, std::int32_t defaultValue) const;

    // Replaces the value of an existing key in place (the line becomes key "=" value); otherwise adds the
    // key after the last non-blank line of its section; otherwise adds the section and the key at the end.
    // CR and LF in the value are written as spaces, so a value can never start a line of its own.
    void SetText(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    void SetInt(std::u16string_view section, std::u16string_view key, std::int64_t value);

    // Every line followed by CR LF.
    std::u16string ToText() const;
    // Writes ToText() as UTF-16LE with a byte-order mark, replacing the file atomically. False on failure,
    // with the old file untouched.
    bool Save(const std::filesystem::path& path) const;

private:
    std::vector<std::u16string> lines_;
};

// Single-key access; each call reads (and writes) the whole file within itself.
std::u16string ReadProfileText(const std::filesystem::path& path, std::u16string_view section, std::u16string_view key,
                               std::u16string_view defaultValue = {});
std::int32_t ReadProfileInt(const std::filesystem::path& path, std::u16string_view section, std::u16string_view key,
                            std::int32_t defaultValue);
// Read, change one key, write back; a missing file is created. False, with the file untouched, when an
// existing file cannot be read or the file cannot be written.
bool WriteProfileText(const std::filesystem::path& path, std::u16string_view section, std::u16string_view key,
                      std::u16string_view value);
bool WriteProfileInt(const std::filesystem::path& path, std::u16string_view section, std::u16string_view key,
                     std::int64_t value);

}  // namespace corvane
