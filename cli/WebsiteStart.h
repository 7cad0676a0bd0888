// The start of a website as the command line takes it: a web address, or a folder (a path or a
// file: URI) whose files are checked from disk.
#pragma once

#include <string>

namespace corvane::cli {

// The start URI for `entered`; a CommandError saying why when it makes none: no URI, or a folder that
// does not exist, is a file, or cannot be read.
std::u16string WebsiteStartOrThrow(const std::string& entered);

// The SITEURL setting for an entered deployed address: empty for an empty text; a CommandError when it
// is no http or https URI.
std::u16string SiteUrlOrThrow(const std::string& entered);

// Whether `entered` is meant as a folder (see IsFolderEntry) and not as a website's number.
bool IsFolderTarget(const std::string& entered);

}  // namespace corvane::cli
