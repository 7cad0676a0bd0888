/*
 * Provides shared UTF-16 helpers for trimming, ASCII case folding and case-insensitive search,
 * replacement and escaping, digit grouping, saturating integer parsing, UTF-8 conversion both
 * ways, and the display of invisible controls. The functions keep no state. Many of them build on
 * IsSpace and AsciiLower from the header.
 */
#include "text/Utf16Text.h"

#include <algorithm>
#include <limits>

namespace corvane {

// Trims from both ends. An all-space text gives an empty view, and any result points into text,
// which must outlive it.
std::u16string_view TrimView(std::u16string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::u16string Trim(std::u16string_view text)
{
    return std::u16string(TrimView(text));
}

std::u16string TrimLeft(std::u16string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size() && IsSpace(text[begin]))
        ++begin;
    return std::u16string(text.substr(begin));
}

std::u16string TrimRight(std::u16string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1]))
        --end;
    return std::u16string(text.substr(0, end));
}

std::u16string ToLowerAscii(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        c = AsciiLower(c);
    return out;
}

std::u16string ToUpperAscii(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        c = AsciiUpper(c);
    return out;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::size_t FindNoCase(std::u16string_view text, std::u16string_view needle, std::size_t from)
{
    // A start past the end gives npos; a start equal to the end still finds an empty needle there.
    if (from > text.size())
        return std::u16string_view::npos;
    if (needle.empty())
        return from;
    if (needle.size() > text.size())
        return std::u16string_view::npos;
    const char16_t first = AsciiLower(needle[0]);
    // last is the final start where the needle still fits. When from exceeds it, the loop does not
    // run and npos results.
    const std::size_t last = text.size() - needle.size();
    for (std::size_t i = from; i <= last; ++i) {
        if (AsciiLower(text[i]) != first)
            continue;
        std::size_t k = 1;
        while (k < needle.size() && AsciiLower(text[i + k]) == AsciiLower(needle[k]))
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::u16string_view::npos;
}

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to)
{
    // An empty pattern returns the text unchanged, because searching for it would match at every
    // position and never advance.
    if (from.empty())
        return std::u16string(text);
    std::u16string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::u16string_view::npos)
            break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        // Resuming after the match means inserted text is never scanned again: "aa" with "a"
        // replaced by "aa" becomes "aaaa", not an endless loop.
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

void ReplaceAllInPlace(std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    // Without a hit, the string is left untouched instead of being rebuilt.
    if (from.empty() || text.find(from) == std::u16string::npos)
        return;
    text = ReplaceAll(text, from, to);
}

void AppendEscaped(std::u16string& out, std::u16string_view text, std::initializer_list<CharacterEscape> escapes)
{
    out.reserve(out.size() + text.size());
    for (const char16_t c : text) {
        // When a character is listed twice, the first entry in escapes wins. Each character costs
        // one scan of the list.
        const auto escape =
            std::find_if(escapes.begin(), escapes.end(), [c](const CharacterEscape& e) { return e.character == c; });
        if (escape == escapes.end())
            out += c;
        else
            out += escape->replacement;
    }
}

std::u16string GroupDigits(std::int64_t value)
{
    // Work on the magnitude as unsigned so that the smallest 64-bit value is grouped too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::u16string reversed;
    int digits = 0;
    // The do-while loop makes sure that zero still yields "0".
    do {
        // A dot goes before every fourth, seventh, ... digit of the reversed text. 1234567 builds
        // "765.432.1", which reverses to "1.234.567"; -1234567 gets its "-" pushed last, before
        // the reversal.
        if (digits > 0 && digits % 3 == 0)
            reversed.push_back(u'.');
        reversed.push_back(static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (value < 0)
        reversed.push_back(u'-');
    return std::u16string(reversed.rbegin(), reversed.rend());
}

namespace {

template <typename Int>
Int ParseInteger(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate towards the sign so that the most negative value is reachable.
    Int value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const Int digit = static_cast<Int>(text[i] - u'0');
        if (negative) {
            // The check comes before multiplying, so nothing overflows. For int32, "-2147483648"
            // reaches -214748364, and digit 8 passes because (min + 8) / 10 equals -214748364,
            // landing exactly on min; a further digit saturates.
            if (value < (std::numeric_limits<Int>::min() + digit) / 10)
                return std::numeric_limits<Int>::min();
            value = value * 10 - digit;
        } else {
            // For int32, "2147483648" stops here: 214748364 exceeds (max - 8) / 10 = 214748363, so
            // max is returned and the remaining digits are ignored.
            if (value > (std::numeric_limits<Int>::max() - digit) / 10)
                return std::numeric_limits<Int>::max();
            value = value * 10 + digit;
        }
    }
    // Parsing stops at the first non-digit, so " 42px" gives 42 and "-" alone gives 0.
    return value;
}

}  // namespace

std::int32_t ParseInt32(std::u16string_view text)
{
    return ParseInteger<std::int32_t>(text);
}
std::int64_t ParseInt64(std::u16string_view text)
{
    return ParseInteger<std::int64_t>(text);
}

std::u16string ToText(std::int64_t value)
{
    // std::to_string gives ASCII digits and sign, which widen one-to-one into UTF-16.
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string FromUtf8(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        // Leads are classified by bit pattern only. Overlong forms such as C0 80, and values
        // beyond U+10FFFF, are caught afterwards by the minimum and range checks.
        if ((c & 0xE0) == 0xC0) {
            length = 2, cp = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, cp = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, cp = c & 0x07, minimum = 0x10000;
        }
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Any failure emits one U+FFFD and advances a single byte, so the following bytes get
        // their own chance: C3 41 gives U+FFFD, then 'A'.
        if (!valid || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Supplementary characters become a high and a low surrogate, each carrying ten bits of cp
        // minus 0x10000.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return out;
}

bool IsInvisibleControl(char16_t c)
{
    if (c < 0x20)
        return c != u'\t' && c != u'\n' && c != u'\r';
    return (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
        (c >= 0x2066 && c <= 0x2069);
}

std::u16string ShowInvisibleControls(std::u16string_view text)
{
    // A text without such characters is copied as it is, skipping the rebuild.
    if (std::none_of(text.begin(), text.end(), IsInvisibleControl))
        return std::u16string(text);
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(text.size() + 16);
    for (const char16_t c : text) {
        if (!IsInvisibleControl(c)) {
            out += c;
            continue;
        }
        out += u"<U+";
        // Always four hex digits, from the top nibble down: U+202E is written "<U+202E>", and
        // U+0007 is written "<U+0007>".
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kHex[(c >> shift) & 0xF];
        out += u'>';
    }
    return out;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // Only a high surrogate directly followed by a low one forms a pair: D83D DE00 gives
        // U+1F600 and consumes both units.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A lone surrogate of either half becomes U+FFFD, which is encoded as EF BF BD.
            cp = 0xFFFD;
        }
        // The number of bytes follows the value: one below 0x80, two below 0x800, three below
        // 0x10000, and four otherwise. U+00E9 becomes C3 A9.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace corvane
