#include "engine/IdnaHost.h"

#include "text/Utf16Text.h"

#include <idn2.h>

#include <algorithm>
#include <utility>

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

// The UTF-8 bytes of a host with its percent-escapes decoded; a "%" without two hex digits stays.
std::string DecodedHost(std::u16string_view host)
{
    const std::string raw = ToUtf8(host);
    std::string bytes;
    bytes.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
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

}  // namespace

std::optional<std::u16string> AuthorityWithAsciiHost(std::u16string_view authority)
{
    const std::size_t at = authority.rfind(u'@');
    const std::size_t hostStart = at == std::u16string_view::npos ? 0 : at + 1;
    std::u16string_view host = authority.substr(hostStart);
    if (host.starts_with(u'['))
        return std::nullopt;
    const std::size_t colon = host.rfind(u':');
    if (colon != std::u16string_view::npos)
        host = host.substr(0, colon);

    bool mayNeedWork = false;
    for (const char16_t c : host)
        mayNeedWork |= c >= 0x80 || c == u'%';
    if (!mayNeedWork)
        return std::nullopt;
    const std::string utf8 = DecodedHost(host);
    bool beyondAscii = false;
    for (const char c : utf8)
        beyondAscii |= static_cast<unsigned char>(c) >= 0x80;
    if (!beyondAscii)
        return std::nullopt;

    char* ascii = nullptr;
    if (idn2_to_ascii_8z(utf8.c_str(), &ascii, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL) != IDN2_OK)
        return std::nullopt;
    std::u16string result(authority.substr(0, hostStart));
    for (const char* c = ascii; *c; ++c)
        result += char16_t(static_cast<unsigned char>(*c));
    idn2_free(ascii);
    result.append(authority.substr(hostStart + host.size()));
    return result;
}

namespace {

// The authority of `uri` (start and end), when it has "://".
std::optional<std::pair<std::size_t, std::size_t>> AuthorityOf(std::u16string_view uri)
{
    const std::size_t separator = uri.find(u"://");
    if (separator == std::u16string_view::npos)
        return std::nullopt;
    const std::size_t start = separator + 3;
    return std::pair{start, std::min(uri.find_first_of(u"/?#", start), uri.size())};
}

std::u16string Replaced(std::u16string_view uri, std::pair<std::size_t, std::size_t> span,
                        std::u16string_view authority)
{
    std::u16string result(uri.substr(0, span.first));
    result += authority;
    result.append(uri.substr(span.second));
    return result;
}

// Characters beyond printable ASCII as the percent-escapes of their UTF-8 bytes.
std::u16string EscapedBeyondAscii(std::u16string_view text)
{
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i;
        while (end < text.size() && (text[end] <= 0x20 || text[end] >= 0x7F))
            ++end;
        if (end == i) {
            out += text[i++];
            continue;
        }
        for (const char byte : ToUtf8(text.substr(i, end - i))) {
            out += u'%';
            out += kHex[static_cast<unsigned char>(byte) >> 4];
            out += kHex[static_cast<unsigned char>(byte) & 0x0F];
        }
        i = end;
    }
    return out;
}

}  // namespace

std::u16string UriWithAsciiHost(std::u16string_view uri)
{
    const auto span = AuthorityOf(uri);
    if (!span)
        return std::u16string(uri);
    const std::optional<std::u16string> authority =
        AuthorityWithAsciiHost(uri.substr(span->first, span->second - span->first));
    return authority ? Replaced(uri, *span, *authority) : std::u16string(uri);
}

std::u16string UriWithSafeHost(std::u16string_view uri)
{
    const auto span = AuthorityOf(uri);
    if (!span)
        return std::u16string(uri);
    const std::u16string_view authority = uri.substr(span->first, span->second - span->first);
    if (const std::optional<std::u16string> ascii = AuthorityWithAsciiHost(authority))
        return Replaced(uri, *span, *ascii);
    return Replaced(uri, *span, EscapedBeyondAscii(authority));
}

}  // namespace corvane
