/*
 * Maps a page address to the source file it was read from when the website is a folder. The
 * SiteFolder's own mapping is tried first. Failing that, the address path after the folder's
 * address is percent-decoded and normalised, with "index.html" added for a folder address. The
 * result is made relative to the source root when one was given.
 */
#include "report/SourceFiles.h"

#include "report/FileUrl.h"
#include "text/PercentDecoding.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <system_error>

namespace corvane {

namespace fs = std::filesystem;

SourceFiles::SourceFiles(const WebsiteSettings& website, const fs::path& sourceRoot) : folder_(SiteFolder::Of(website))
{
    if (sourceRoot.empty())
        return;
    std::error_code error;
    sourceRoot_ = fs::weakly_canonical(fs::absolute(sourceRoot, error), error);
}

std::u16string SourceFiles::Of(std::u16string_view pageUri) const
{
    if (!folder_ || !folder_->Serves(pageUri))
        return std::u16string(pageUri);
    std::string relative = folder_->ServedFile(pageUri);
    if (relative.empty()) {
        const std::u16string_view rest = pageUri.substr(folder_->Address().size());
        // The query and fragment are cut first: "docs/?x=1" leaves "docs/", which becomes
        // "docs/index.html".
        std::string path = PercentDecodedBytes(rest.substr(0, std::min(rest.find_first_of(u"?#"), rest.size())));
        if (path.empty() || path.ends_with('/'))
            path += "index.html";
        relative = fs::path(path).lexically_normal().generic_string();
    }
    if (!sourceRoot_.empty())
        relative = (folder_->Root() / relative).lexically_relative(sourceRoot_).generic_string();
    return FromUtf8(relative);
}

std::u16string SourceFiles::ReferenceOf(std::u16string_view pageUri) const
{
    std::u16string file = Of(pageUri);
    return file == pageUri ? file : FileUrl(file);
}

}  // namespace corvane
