// Where the pages of a crawl live as source files, for the outputs that point an editor or a code
// review at the line to fix: for a website read from a folder, the file each page was read from,
// relative to the folder (or to a source root that holds it, such as the repository); for a website on
// the web, the page's address. Reads the file system once per page; any thread.
#pragma once

#include "engine/SiteFolder.h"
#include "model/WebsiteSettings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

class SourceFiles {
public:
    // An empty `sourceRoot` makes paths relative to the website's folder.
    explicit SourceFiles(const WebsiteSettings& website, const std::filesystem::path& sourceRoot = {});

    // The path, with "/" separators, of the file `pageUri` was read from; the address itself for a
    // page that no folder holds. A page whose file is gone since keeps the path its address names
    // (a folder's address names its index.html).
    std::u16string Of(std::u16string_view pageUri) const;
    // The same as a URI reference, for formats that take one: the path percent-encoded.
    std::u16string ReferenceOf(std::u16string_view pageUri) const;

private:
    std::optional<SiteFolder> folder_;
    std::filesystem::path sourceRoot_;  // without symbolic links; empty for the folder itself
};

}  // namespace corvane
