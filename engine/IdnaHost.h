// Host names written with letters beyond ASCII, in the ASCII form that DNS and servers know
// ("bücher.example" -> "xn--bcher-kva.example"): UTS #46 processing, non-transitional, as browsers
// do, by libidn2. Pure functions; safe on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// `authority` ("user@host:port", each part but the host optional) with its host in IDNA ASCII form,
// when the host holds characters beyond ASCII, raw or percent-escaped as UTF-8. nullopt when there
// is nothing to convert (an ASCII host, which keeps its letter case, or an IP literal in brackets)
// or when the host is no valid international name.
std::optional<std::u16string> AuthorityWithAsciiHost(std::u16string_view authority);

// `uri` ("scheme://authority...") with the host of its authority converted as above where it can be.
std::u16string UriWithAsciiHost(std::u16string_view uri);

}  // namespace corvane
