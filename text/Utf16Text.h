// Helpers on UTF-16 texts that every layer uses. Pure functions, safe on any thread.
// White space means the ASCII characters tab, line feed, vertical tab, form feed, carriage
// return and space; letter-case folding touches the ASCII letters A-Z and a-z only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace corvane {

constexpr bool IsSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}
constexpr char16_t AsciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
constexpr char16_t AsciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

std::u16string_view TrimView(std::u16string_view text);
std::u16string Trim(std::u16string_view text);
std::u16string TrimLeft(std::u16string_view text);
std::u16string TrimRight(std::u16string_view text);

std::u16string ToLowerAscii(std::u16string_view text);
std::u16string ToUpperAscii(std::u16string_view text);

bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix);
// First position at or after `from` where `needle` occurs, ASCII letters compared without case;
// npos when absent. An empty needle is found at `from` (when from <= size).
std::size_t FindNoCase(std::u16string_view text, std::u16string_view needle, std::size_t from = 0);

// Replaces every occurrence of `from`, scanning left to right without re-reading replaced text.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to);
void ReplaceAllInPlace(std::u16string& text, std::u16string_view from, std::u16string_view to);

// One character and the text that stands for it in an escaped text ("&" and "&amp;").
struct CharacterEscape {
    char16_t character;
    std::u16string_view replacement;
};

// Appends `text` with each character that `escapes` lists replaced by its text, in one pass.
void AppendEscaped(std::u16string& out, std::u16string_view text, std::initializer_list<CharacterEscape> escapes);

// Decimal with a "." between groups of three digits counted from the right: 1234567 -> "1.234.567".
std::u16string GroupDigits(std::int64_t value);

// Optional sign, then digits up to the first non-digit, after leading white space; no digits give 0.
// Values beyond the type's range saturate.
std::int32_t ParseInt32(std::u16string_view text);
std::int64_t ParseInt64(std::u16string_view text);

std::u16string ToText(std::int64_t value);

// Characters that change how a text reads without showing themselves: control characters other than
// tab, line feed and carriage return, DEL, the C1 controls (U+0085 ...), the line and paragraph
// separators, and the bidirectional marks, embeddings, overrides and isolates (U+202E ...).
bool IsInvisibleControl(char16_t c);
// `text` with each of those written as "<U+XXXX>", so that a cell shows it instead of obeying it.
std::u16string ShowInvisibleControls(std::u16string_view text);

// UTF-8 <-> UTF-16. Invalid UTF-8 sequences become U+FFFD; unpaired surrogates become U+FFFD in UTF-8.
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

}  // namespace corvane
