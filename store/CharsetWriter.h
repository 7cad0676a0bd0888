// Saving a text in a named character set (the exports: sitemaps, URI lists, CSV), on iconv.
// Pure functions apart from the file write; safe on any thread.
//
// Names are matched without regard to ASCII case. "ansi" is Windows-1252, "unicode" UTF-16LE,
// "utf-32" UTF-32LE, "ks_c_5601-1987" the Windows Korean code page 949; every other name goes to iconv
// as it is ("utf-8", "iso-8859-2", "shift_jis", "cp875", ...).
// A character that has no form in the target set is a failure: nothing is written, so no export ever
// holds a silently altered text. An unpaired surrogate is written as U+FFFD, the replacement character.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

enum class ByteOrderMark { Omit, Write };

// Why an export could not be saved, so that its message can name the cause.
struct SaveFailure {
    bool unconvertible = false;  // a character that the set lacks, or a set that is unknown
    int systemError = 0;         // otherwise the errno of the file operation that failed
};

// The text's bytes in the named set; with ByteOrderMark::Write, sets of the UTF family ("utf-8", "unicode",
// "utf-16...", "utf-32...") begin with their byte-order mark, other sets ignore it.
// nullopt when the name is unknown or a character cannot be converted.
std::optional<std::string> EncodeInCharset(std::u16string_view text, std::string_view charset,
                                           ByteOrderMark bom = ByteOrderMark::Omit);

// Encodes and writes the file atomically. False, with an existing file left untouched, when the
// encoding or the write fails; `failure` (if given) then says which.
bool SaveTextInCharset(const std::filesystem::path& path, std::u16string_view text, std::string_view charset,
                       ByteOrderMark bom = ByteOrderMark::Omit, SaveFailure* failure = nullptr);

}  // namespace corvane
