// Saving a text in a named character set (the exports: sitemaps, URI lists, CSV), on iconv.
// Pure functions apart from the file write; safe on any thread.
//
// Names are matched without regard to ASCII case. "ansi" is Windows-1252, "unicode" UTF-16LE,
// "utf-32" UTF-32LE, "ks_c_5601-1987" the Windows Korean code page 949; every other name goes to iconv
// as it is ("utf-8", "iso-8859-2", "shift_jis", "cp875", ...).
// A character that has no form in the target set is a failure: nothing is written, so no export ever
// holds a silently altered text. Unpaired surrogates fail the same way.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

enum class ByteOrderMark { Omit, Write };

// The text's bytes in the named set; with ByteOrderMark::Write, sets of the UTF family ("utf-8", "unicode",
// "utf-16...", "utf-32...") begin with their byte-order mark, other sets ignore it.
// nullopt when the name is unknown or a character cannot be converted.
std::optional<std::string> EncodeInCharset(std::u16string_view text, std::string_view charset,
                                           ByteOrderMark bom = ByteOrderMark::Omit);

// Encodes and writes the file atomically. False, with an existing file left untouched, when the
// encoding or the write fails.
bool SaveTextInCharset(const std::filesystem::path& path, std::u16string_view text, std::string_view charset,
                       ByteOrderMark bom = ByteOrderMark::Omit);

}  // namespace corvane
