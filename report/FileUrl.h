// A folder or file of this machine as a file URL for the pages ("file:///opt/my%20programs/res/"), so
// that a "#", "?", "%" or space in the path cannot cut or change the address. Pure function; any thread.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// `path` is absolute with "/" separators; every byte of its UTF-8 form except letters, digits,
// "-", ".", "_", "~" and "/" is percent-encoded. A relative path gives a relative reference, encoded
// the same way, without "file://".
std::u16string FileUrl(std::u16string_view path);

}  // namespace corvane
