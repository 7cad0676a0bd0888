/*
 * Produces the request form of a URI by percent-encoding its UTF-8 bytes; RequestUriText returns
 * the same result decoded back to UTF-16.
 */
#include "text/RequestUri.h"

#include "text/Utf16Text.h"

namespace corvane {

std::string RequestUriBytes(std::u16string_view uri)
{
    const std::string utf8 = ToUtf8(uri);
    const std::size_t schemeEnd = utf8.find("://");
    const std::size_t pathStart =
        schemeEnd == std::string::npos ? utf8.size() : std::min(utf8.find_first_of("/?#", schemeEnd + 3), utf8.size());
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const bool control = byte < 0x20 || byte == 0x7F;
        const bool unsafeInPath = i >= pathStart && (byte == 0x20 || byte >= 0x80);
        if (control || unsafeInPath) {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        } else {
            encoded += static_cast<char>(byte);
        }
    }
    return encoded;
}

std::u16string RequestUriText(std::u16string_view uri)
{
    return FromUtf8(RequestUriBytes(uri));
}

}  // namespace corvane
