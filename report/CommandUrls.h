// Command URLs: the links by which pages ask the program to do something. The host lies under the
// reserved top-level domain .invalid, so such a link can never reach a real server.
// Constants only; any thread. The page templates write the same host literally.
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

}  // namespace corvane
