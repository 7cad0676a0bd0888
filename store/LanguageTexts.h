// The language text table: 2000 user-visible texts addressed by number, filled from a language file.
// Loading happens once at start-up, before any other thread runs; afterwards LanguageText may be read
// from every thread. The returned references stay valid until the next load.
//
// A language file is Unicode text: a UTF-16LE byte-order mark selects UTF-16LE, anything else is read
// as UTF-8 (bytes outside it as Windows-1252, see TextFileReading.h). CR LF counts as LF. Lines are cut into pieces of
// at most 16383 characters (the line feed counts) and each piece is taken as an entry "NNNN=text" where the "=" is the
// fifth character; \n, \" and \\ are replaced in that order; comments begin with "//"; anything else is skipped.
//
// Address check: a stored text may only name web addresses of the maker. An address is every
// "scheme://" (a "\" counts as "/") and every bare "www." at the start of a word. Its host is the text
// up to the first "/", "\", "?", "#", ":", "@", "[", "]", "^", "|", "<", ">", white space or the end of
// the text; with one trailing dot removed it must equal one of kMakerHosts or end in "." + one of them,
// and it may consist only of ASCII letters, digits, "." and "-". A ":" must be followed by a port of
// digits only and an "@" (user information) is never accepted. A text that fails becomes kDamagedAddressText.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr int kLanguageTextCount = 2000;

inline constexpr std::u16string_view kDamagedAddressText = u"ERROR-INVALID-URL:DAMAGED-LANGUAGE-FILE";

// The maker's own web sites; their sub-domains (www., updates., ...) are accepted as well.
inline constexpr std::array<std::u16string_view, 2> kMakerHosts{u"vardel.example", u"vardel-corvane.example"};

// Empties the table, then fills it from the file. False only when the file cannot be opened or read;
// a file without a single usable line still gives true.
bool LoadLanguageFile(const std::filesystem::path& path);

// Empties the table, then fills it from the bytes of a language file (the part of LoadLanguageFile
// after the file was read).
void LoadLanguageBytes(std::string_view bytes);

// Entry n; an empty text for a number that no line set or that lies outside 0..1999.
const std::u16string& LanguageText(int n);

// True when every web address in `text` points at a maker host (see above); a text without any address passes.
bool PassesAddressCheck(std::u16string_view text);

// True when the whole text is one absolute http or https URL on a maker host, with nothing but the
// URL in it: the only kind of address the program hands to the system to open.
bool IsOpenableMakerAddress(std::u16string_view text);

}  // namespace corvane
