// The content type of a file read from disk, named by its extension as web servers name it.
// Pure functions; safe on any thread.
#pragma once

#include <string_view>

namespace corvane {

inline constexpr std::u16string_view kUnknownFileType = u"application/octet-stream";

// The type for the file name's last extension (letter case ignored); kUnknownFileType for a name
// without one or with one no web server names.
std::u16string_view ContentTypeOfFileName(std::string_view fileName);

// Whether a file of that name is something a site serves to browsers: a known extension.
bool IsWebFileName(std::string_view fileName);

}  // namespace corvane
