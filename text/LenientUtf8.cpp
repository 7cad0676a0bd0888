/*
 * Decodes bytes as UTF-8 while keeping every byte. Each complete, shortest-form sequence becomes
 * its UTF-16 units, and any other byte becomes one character of its own through Windows1252Char.
 * AppendUtf8OrWindows1252 does the work on a caller's string, and DecodeUtf8OrWindows1252 wraps it
 * for a fresh one.
 */
#include "text/LenientUtf8.h"

#include <array>

namespace corvane {

namespace {

// Indexed by byte minus 0x80, this gives one UTF-16 unit for each byte from 0x80 to 0x9F; every
// other byte maps to the unit of the same number.
constexpr std::array<char16_t, 32> kWindows1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char16_t Windows1252Char(unsigned char byte)
{
    return (byte >= 0x80 && byte <= 0x9F) ? kWindows1252High[byte - 0x80] : char16_t(byte);
}

void AppendUtf8OrWindows1252(std::string_view bytes, std::u16string& out)
{
    // Every byte gives at most one UTF-16 unit (a 4-byte sequence gives two), so the text fits in
    // room for the byte count and is written without per-character growth checks.
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    char16_t* write = out.data() + start;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            *write++ = lead;
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte exclude overlong forms, surrogates and
        // values above U+10FFFF.
        std::size_t length = 0;
        char32_t cp = 0;
        unsigned char secondLow = 0x80;
        unsigned char secondHigh = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            // After E0 the second byte must be at least A0, which rejects overlong three-byte
            // forms; after ED it must be at most 9F, which keeps out U+D800 to U+DFFF. E0 80 80
            // fails here, and its E0 is emitted as U+00E0.
            secondLow = lead == 0xE0 ? 0xA0 : 0x80;
            secondHigh = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            // F0 needs a second byte of at least 90, so there are no overlong four-byte forms; F4
            // allows at most 8F, so nothing above U+10FFFF passes.
            secondLow = lead == 0xF0 ? 0x90 : 0x80;
            secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
        }
        bool valid = length > 0 && i + length <= n;
        for (std::size_t k = 1; valid && k < length; ++k) {
            const unsigned char c = s[i + k];
            valid = k == 1 ? (c >= secondLow && c <= secondHigh) : (c >= 0x80 && c <= 0xBF);
            cp = (cp << 6) | (c & 0x3F);
        }
        // A failed sequence consumes only its lead byte, and the bytes after it are read again on
        // their own, so C3 41 gives U+00C3 followed by 'A'.
        if (!valid) {
            *write++ = Windows1252Char(lead);
            ++i;
            continue;
        }
        if (cp < 0x10000) {
            *write++ = char16_t(cp);
        } else {
            // Above U+FFFF a surrogate pair is written: U+1F600 becomes D83D DE00.
            cp -= 0x10000;
            *write++ = char16_t(0xD800 + (cp >> 10));
            *write++ = char16_t(0xDC00 + (cp & 0x3FF));
        }
        i += length;
    }
    // Shrinks the string to the units actually written, dropping the unused part of the room
    // reserved above.
    out.resize(static_cast<std::size_t>(write - out.data()));
}

std::u16string DecodeUtf8OrWindows1252(std::string_view bytes)
{
    std::u16string out;
    AppendUtf8OrWindows1252(bytes, out);
    return out;
}

}  // namespace corvane
