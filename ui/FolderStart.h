// A folder a user names as a website, made into the website's start: the folder's file: URL. Used by
// the command line and the website dialog. Reads the file system; any thread.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Whether the entered text is meant as a folder rather than a web address: a file: URI, a path that
// begins with "/", "./" or "../", "." or "..", or the name of a folder that exists (relative to the
// working folder).
bool IsFolderEntry(std::u16string_view entered);

struct FolderStart {
    std::u16string uri;   // "file:///abs/path/" of the folder, symbolic links resolved; empty on a problem
    std::string problem;  // why the entry names no folder the crawl can read
};

// The start of the folder website that `entered` names (a path relative to the working folder, or a
// file: URI); a problem when it names nothing, a file, or a folder that cannot be read.
FolderStart FolderStartFromEntry(std::u16string_view entered);

}  // namespace corvane
