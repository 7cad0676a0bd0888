/*
 * Turns percent-escapes in a UTF-16 text back into raw bytes, after first encoding the text as
 * UTF-8.
 */
#include "text/PercentDecoding.h"

#include "text/Utf16Text.h"

namespace corvane {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string PercentDecodedBytes(std::u16string_view text)
{
    const std::string raw = ToUtf8(text);
    std::string bytes;
    bytes.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Both hex digits must be present and valid: "%4G" and a "%" among the last two bytes are
        // copied unchanged, while "%41" yields 'A'.
        const int high = raw[i] == '%' && i + 2 < raw.size() ? HexValue(raw[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(raw[i + 2]) : -1;
        if (low >= 0) {
            bytes += char(high * 16 + low);
            i += 2;
        } else {
            bytes += raw[i];
        }
    }
    return bytes;
}

}  // namespace corvane
