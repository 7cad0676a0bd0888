#include "report/FileUrl.h"

#include "text/Utf16Text.h"

namespace corvane {

namespace {

bool KeptInUrl(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '/';
}

}  // namespace

std::u16string FileUrl(std::u16string_view path)
{
    constexpr std::u16string_view kHex = u"0123456789ABCDEF";
    std::u16string url = path.starts_with(u'/') ? u"file://" : u"";
    for (const char byte : ToUtf8(path)) {
        const auto c = static_cast<unsigned char>(byte);
        if (KeptInUrl(c)) {
            url += static_cast<char16_t>(c);
        } else {
            url += u'%';
            // High nibble first, in uppercase hex: byte 0xE9 gives "%E9".
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
}

}  // namespace corvane
