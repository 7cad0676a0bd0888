#include "report/CommandUrls.h"

#include "text/Utf16Text.h"

namespace corvane {

namespace {

bool IsSchemeCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' ||
        c == u'.';
}

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    c = AsciiLower(c);
    return c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
}

// A browser drops tabs and line breaks anywhere in a URL and C0 controls and spaces at its ends.
std::u16string AsBrowserReadsIt(std::u16string_view uri)
{
    while (!uri.empty() && uri.front() <= u' ')
        uri.remove_prefix(1);
    while (!uri.empty() && uri.back() <= u' ')
        uri.remove_suffix(1);
    std::u16string text;
    for (const char16_t c : uri) {
        if (c != u'\t' && c != u'\n' && c != u'\r')
            text += c;
    }
    return text;
}

// Percent escapes decoded, ASCII letters lowered and the ideographic and full-width full stops read as
// ".", as host names are compared.
std::u16string HostAsCompared(std::u16string_view host)
{
    std::u16string out;
    for (std::size_t i = 0; i < host.size(); ++i) {
        char16_t c = host[i];
        if (c == u'%' && i + 2 < host.size() && HexValue(host[i + 1]) >= 0 && HexValue(host[i + 2]) >= 0) {
            c = static_cast<char16_t>(HexValue(host[i + 1]) * 16 + HexValue(host[i + 2]));
            i += 2;
        }
        if (c == u'\u3002' || c == u'\uFF0E' || c == u'\uFF61')
            c = u'.';
        out += AsciiLower(c);
    }
    if (out.ends_with(u'.'))
        out.pop_back();
    return out;
}

}  // namespace

bool PointsAtCommandHost(std::u16string_view uri)
{
    const std::u16string text = AsBrowserReadsIt(uri);
    const std::size_t colon = text.find(u':');
    if (colon == 0 || colon == std::u16string::npos)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        if (!IsSchemeCharacter(text[i]))
            return false;
    }
    // Web schemes take any run of slashes and backslashes before the host, and none at all.
    std::size_t start = colon + 1;
    while (start < text.size() && (text[start] == u'/' || text[start] == u'\\'))
        ++start;
    std::size_t end = start;
    while (end < text.size() && text[end] != u'/' && text[end] != u'\\' && text[end] != u'?' && text[end] != u'#')
        ++end;
    std::u16string_view authority = std::u16string_view(text).substr(start, end - start);
    if (const std::size_t at = authority.rfind(u'@'); at != std::u16string_view::npos)
        authority.remove_prefix(at + 1);
    if (const std::size_t port = authority.rfind(u':'); port != std::u16string_view::npos)
        authority = authority.substr(0, port);
    return HostAsCompared(authority) == kCommandHost;
}

}  // namespace corvane
