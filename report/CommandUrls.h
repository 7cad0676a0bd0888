// Command URLs: the links by which pages ask the program to do something. The host lies under the
// reserved top-level domain .invalid, so such a link can never reach a real server.
// Pure functions; any thread. The page templates write the same host literally.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

inline constexpr std::u16string_view kCommandHost = u"corvane.invalid";

// "http://" + command host + "/" + path, e.g. CommandUrl(u"runwebsite?") + u"3".
inline std::u16string CommandUrl(std::u16string_view path)
{
    std::u16string url = u"http://";
    url += kCommandHost;
    url += u'/';
    url += path;
    return url;
}

// The start of every command URL, "http://" + command host + "/"; only a URL that begins with it runs a
// command.
inline std::u16string CommandUrlPrefix()
{
    return CommandUrl(u"");
}

// Whether a browser would take `uri` to the command host, whatever its scheme, however its letters are
// cased, with user name, port, percent escapes, backslashes or tabs: such a URI, met on a crawled page,
// is never made a link, so that a click on it cannot run a command.
bool PointsAtCommandHost(std::u16string_view uri);

}  // namespace corvane
