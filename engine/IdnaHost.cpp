/*
 * Rewrites only the host of an authority or URI into IDNA ASCII form through libidn2, keeping user
 * info, port, path, query and fragment as written. UriWithAsciiHost cuts the authority between
 * "://" and the first '/', '?' or '#', then hands it to AuthorityWithAsciiHost, which takes the
 * host after the last '@' and before the last ':'.
 */
#include "engine/IdnaHost.h"

#include "text/PercentDecoding.h"
#include "text/Utf16Text.h"

#include <idn2.h>

#include <algorithm>

namespace corvane {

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

    // Only a raw non-ASCII character or a percent escape can hide non-ASCII bytes, so other hosts
    // skip decoding.
    bool mayNeedWork = false;
    for (const char16_t c : host)
        mayNeedWork |= c >= 0x80 || c == u'%';
    if (!mayNeedWork)
        return std::nullopt;
    const std::string utf8 = PercentDecodedBytes(host);
    bool beyondAscii = false;
    for (const char c : utf8)
        beyondAscii |= static_cast<unsigned char>(c) >= 0x80;
    // A host of ASCII escapes only, such as "%41b", decodes to ASCII and is not converted.
    if (!beyondAscii)
        return std::nullopt;

    char* ascii = nullptr;
    if (idn2_to_ascii_8z(utf8.c_str(), &ascii, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL) != IDN2_OK)
        return std::nullopt;
    std::u16string result(authority.substr(0, hostStart));
    // The converted name is ASCII, so each byte widens to one char16_t.
    for (const char* c = ascii; *c; ++c)
        result += char16_t(static_cast<unsigned char>(*c));
    idn2_free(ascii);
    result.append(authority.substr(hostStart + host.size()));
    return result;
}

std::u16string UriWithAsciiHost(std::u16string_view uri)
{
    const std::size_t separator = uri.find(u"://");
    if (separator == std::u16string_view::npos)
        return std::u16string(uri);
    const std::size_t start = separator + 3;
    // Without '/', '?' or '#' the authority runs to the end; min turns npos into the size.
    const std::size_t end = std::min(uri.find_first_of(u"/?#", start), uri.size());
    const std::optional<std::u16string> authority = AuthorityWithAsciiHost(uri.substr(start, end - start));
    if (!authority)
        return std::u16string(uri);
    std::u16string result(uri.substr(0, start));
    result += *authority;
    result.append(uri.substr(end));
    return result;
}

}  // namespace corvane
