/*
 * Turns command-line text into a website's start URI or SITEURL setting, throwing a CommandError
 * that gives the reason when it cannot. Folder entries go through FolderStartFromEntry, whose
 * problem text is passed on unchanged. Other text goes through StartUriFromEntry.
 */
#include "cli/WebsiteStart.h"

#include "cli/Arguments.h"
#include "engine/SiteFolder.h"
#include "text/Utf16Text.h"
#include "ui/FolderStart.h"
#include "ui/WebsiteUri.h"

#include <algorithm>
#include <cctype>

namespace corvane::cli {

std::u16string WebsiteStartOrThrow(const std::string& entered)
{
    const std::u16string text = FromUtf8(entered);
    if (IsFolderEntry(text)) {
        FolderStart start = FolderStartFromEntry(text);
        if (start.uri.empty())
            throw CommandError{start.problem};
        return std::move(start.uri);
    }
    const std::u16string uri = StartUriFromEntry(text);
    if (uri.empty())
        throw CommandError{"'" + entered + "' cannot be made into a URI"};
    return uri;
}

std::u16string SiteUrlOrThrow(const std::string& entered)
{
    // Text that is blank after trimming clears the setting rather than being an error.
    const std::u16string text = Trim(FromUtf8(entered));
    if (text.empty())
        return {};
    std::u16string url = SiteUrlSetting(text);
    if (url.empty())
        throw CommandError{"the site URL must be an http:// or https:// address, not '" + entered + "'"};
    return url;
}

bool IsFolderTarget(const std::string& entered)
{
    // Digits are always a website's number; "./12" names a folder of that name.
    const bool digits = !entered.empty() &&
        std::all_of(entered.begin(), entered.end(), [](unsigned char c) { return std::isdigit(c); });
    return !digits && IsFolderEntry(FromUtf8(entered));
}

}  // namespace corvane::cli
