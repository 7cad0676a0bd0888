/*
 * Decodes HTML character references in UTF-16 text. DecodeCharacterReferences scans for each "&",
 * copies the text before it, and hands the reference to DecodeNumeric for "&#" or to DecodeNamed
 * otherwise. Each decoder appends to the shared output and returns where scanning resumes, or npos
 * to keep the "&" as a literal. Named references are matched longest first by binary search in the
 * sorted table. Numeric values are clamped, mapped through the Windows-1252 range and written as
 * UTF-16.
 */
#include "text/CharacterReferences.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace corvane {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// What the numeric references 128 to 159 stand for: the Windows-1252 characters of those bytes, which
// is what pages meant by them; the five bytes that code page leaves unused stay as they are.
constexpr std::array<char16_t, 32> kWindows1252Range{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr bool IsAsciiAlphanumeric(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Returns -1 for any code unit that is not a digit of the base, which ends the digit loop in
// DecodeNumeric; the letters a to f count only when hexadecimal.
int DigitValue(char16_t c, bool hexadecimal)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (!hexadecimal)
        return -1;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Writes one code unit below U+10000, otherwise a surrogate pair. For U+1F600, c becomes 0xF600,
// giving 0xD800+0x3D=0xD83D and 0xDC00+0x200=0xDE00.
void AppendCodePoint(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

// Zero, anything past 0x10FFFF (including the clamped 0x110000) and surrogate values become
// U+FFFD; for example, 0x96 reads kWindows1252Range[0x16].
char32_t NumericReferenceValue(std::uint32_t value)
{
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return kReplacementCharacter;
    if (value >= 0x80 && value <= 0x9F)
        return kWindows1252Range[value - 0x80];
    return value;
}

// `at` is the position of "&#". Returns the position after the reference, or npos when no digit
// follows (then the text is no reference).
std::size_t DecodeNumeric(std::u16string_view text, std::size_t at, std::u16string& out)
{
    std::size_t pos = at + 2;
    const bool hexadecimal = pos < text.size() && (text[pos] == u'x' || text[pos] == u'X');
    if (hexadecimal)
        ++pos;
    const std::size_t digits = pos;
    std::uint32_t value = 0;
    // Stops at the first non-digit. Clamping to 0x110000 after each step keeps value*16+15 within
    // 32 bits, and a long digit run still ends past U+10FFFF.
    for (int digit; pos < text.size() && (digit = DigitValue(text[pos], hexadecimal)) >= 0; ++pos)
        value = std::min<std::uint32_t>(value * (hexadecimal ? 16 : 10) + digit, 0x110000);
    // With no digit after "&#" or "&#x", npos makes the caller keep the "&" literally.
    if (pos == digits)
        return std::u16string_view::npos;
    // A closing ";" is optional and is consumed only when present.
    if (pos < text.size() && text[pos] == u';')
        ++pos;
    AppendCodePoint(out, NumericReferenceValue(value));
    return pos;
}

const NamedCharacterReference* FindName(std::string_view name)
{
    // lower_bound needs the table sorted in the byte order that string_view's < compares.
    const std::span<const NamedCharacterReference> table = NamedCharacterReferences();
    const auto found = std::lower_bound(
        table.begin(), table.end(), name,
        [](const NamedCharacterReference& entry, std::string_view wanted) { return entry.name < wanted; });
    // lower_bound yields the first name not less than the wanted one, so only an exact match
    // counts.
    return found != table.end() && found->name == name ? &*found : nullptr;
}

// `at` is the position of "&". Returns the position after the reference, or npos when none is there.
std::size_t DecodeNamed(std::u16string_view text, std::size_t at, ReferenceContext context, std::u16string& out)
{
    // Names are ASCII letters and digits, some with a closing ";".
    std::array<char, kLongestReferenceName> name{};
    std::size_t length = 0;
    // Collects at most kLongestReferenceName code units. It stops after a ";" (kept in the name)
    // or before any other non-alphanumeric, so only ASCII reaches the char cast.
    for (std::size_t pos = at + 1; pos < text.size() && length < name.size(); ++pos) {
        const bool last = text[pos] == u';';
        if (!last && !IsAsciiAlphanumeric(text[pos]))
            break;
        name[length++] = static_cast<char>(text[pos]);
        if (last)
            break;
    }
    // Tries prefixes from longest to shortest; for "&ab;" the lookups are "ab;", then "ab", then
    // "a".
    for (; length > 0; --length) {
        const NamedCharacterReference* entry = FindName(std::string_view(name.data(), length));
        if (!entry)
            continue;
        const std::size_t end = at + 1 + length;
        const bool unterminated = name[length - 1] != ';';
        // In an attribute, an unterminated match followed by "=" or an alphanumeric keeps the
        // whole "&" literal; no shorter name is tried.
        if (unterminated && context == ReferenceContext::Attribute && end < text.size() &&
            (text[end] == u'=' || IsAsciiAlphanumeric(text[end])))
            return std::u16string_view::npos;
        AppendCodePoint(out, entry->first);
        if (entry->second != 0)
            AppendCodePoint(out, entry->second);
        return end;
    }
    // Reached when no prefix matched, including a length of 0 when no name character follows "&".
    return std::u16string_view::npos;
}

}  // namespace

std::u16string DecodeCharacterReferences(std::u16string_view text, ReferenceContext context)
{
    // With no "&" at all, a plain copy is returned without building the output step by step.
    std::size_t amp = text.find(u'&');
    if (amp == std::u16string_view::npos)
        return std::u16string(text);
    std::u16string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    while (amp != std::u16string_view::npos) {
        out.append(text.substr(copied, amp - copied));
        const bool numeric = amp + 1 < text.size() && text[amp + 1] == u'#';
        const std::size_t end = numeric ? DecodeNumeric(text, amp, out) : DecodeNamed(text, amp, context, out);
        if (end == std::u16string_view::npos) {
            out += u'&';
            // Resuming one past the "&" lets a following "&" start its own reference: "&&amp;"
            // gives "&&".
            copied = amp + 1;
        } else {
            copied = end;
        }
        amp = text.find(u'&', copied);
    }
    // Copies the text after the last reference.
    out.append(text.substr(copied));
    return out;
}

}  // namespace corvane
