/*
 * Builds a website's default settings, works out the address a folder website's pages are recorded
 * under, and keeps settings lists in code-unit order while refusing entries that differ only in
 * case. The public constructor and Reset both go through the private tagged constructor, so the
 * default home-page names are set in one place. Reset replaces the whole object, which also
 * empties projectFilePath.
 */
#include "model/WebsiteSettings.h"

#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

WebsiteSettings::WebsiteSettings(DefaultsTag) : HPNAMES(DefaultHomePageNames()) {}

WebsiteSettings::WebsiteSettings() : WebsiteSettings(DefaultsTag{}) {}

void WebsiteSettings::Reset()
{
    *this = WebsiteSettings(DefaultsTag{});
}

bool IsFolderWebsite(const WebsiteSettings& settings)
{
    return StartsWithNoCase(settings.URI, u"file:");
}

std::u16string SiteAddress(const WebsiteSettings& settings)
{
    if (!IsFolderWebsite(settings))
        return settings.URI;
    // A folder website without SITEURL keeps its file: URI; either way a trailing "/" is added
    // once, so "/site" becomes "/site/" and "/site/" stays as it is.
    std::u16string address = settings.SITEURL.empty() ? settings.URI : settings.SITEURL;
    if (!address.ends_with(u'/'))
        address += u'/';
    return address;
}

void SortSettingsList(std::vector<std::u16string>& list)
{
    std::sort(list.begin(), list.end());
}

bool AddSettingsListEntry(std::vector<std::u16string>& list, std::u16string entry)
{
    // The duplicate test ignores ASCII case but the sort does not, so entries differing only in
    // case never both enter through this function.
    if (std::any_of(list.begin(), list.end(), [&](const std::u16string& kept) { return EqualsNoCase(kept, entry); }))
        return false;
    list.push_back(std::move(entry));
    SortSettingsList(list);
    return true;
}

std::vector<std::u16string> DefaultHomePageNames()
{
    std::vector<std::u16string> names = {
        u"index.html",  u"index.htm",    u"index.shtml",  u"index.php",   u"index.php7", u"index.php6",
        u"index.php5",  u"index.php4",   u"index.php3",   u"index.cgi",   u"index.asp",  u"index.aspx",
        u"default.asp", u"default.aspx", u"default.html", u"default.htm", u"home.html",  u"home.htm"};
    SortSettingsList(names);
    return names;
}

}  // namespace corvane
