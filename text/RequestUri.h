// The form in which a URI is requested and exported: its UTF-8 bytes with every control character
// percent-encoded, and from the path on (the first "/", "?" or "#" after "://") also spaces and
// every byte outside ASCII. The scheme and host keep their other characters, so that a host name
// can still be converted for the request. Pure functions; safe on any thread.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// ASCII wherever the path is; an unpaired surrogate counts as U+FFFD.
std::string RequestUriBytes(std::u16string_view uri);
// The same as a text, for exports that convert it to their character set.
std::u16string RequestUriText(std::u16string_view uri);

}  // namespace corvane
