/*
 * Builds the website list and the report list screens. Both enumerate the workspace into the
 * caller's WebsiteList, load each project file into `current` in turn, take its NAME as the list's
 * display name, and emit one three-cell row per website: a linked name, the start URI with the
 * LAST value, and a cell of command icons. Every command link ends with the website's index in the
 * list, so the index only matches the list as it was enumerated here. When no row is produced, one
 * row linking to the add-website command replaces the list.
 */
#include "report/CommandUrls.h"
#include "report/PageTemplates.h"
#include "report/ReportRows.h"
#include "report/ScreenPages.h"
#include "store/LanguageTexts.h"
#include "store/PathText.h"
#include "store/ProjectFile.h"
#include "text/Utf16Text.h"

namespace corvane {
namespace {

// "<a href=\"" + command URL of `commandPath` + n + "\">"
std::u16string CommandLinkStart(std::u16string_view commandPath, std::size_t n)
{
    // The index is appended right after the command path: "runwebsite?" with n 2 gives
    // CommandUrl("runwebsite?") followed by "2".
    return u"<a href=\"" + CommandUrl(commandPath) + ToText(static_cast<std::int64_t>(n)) + u"\">";
}

// "<a href=\"...n\"><img src=\"image\" title=\"text\"></a>"
std::u16string CommandIcon(std::u16string_view commandPath, std::size_t n, std::u16string_view image, int titleText)
{
    std::u16string icon = CommandLinkStart(commandPath, n);
    icon += u"<img src=\"";
    icon += image;
    icon += u"\" title=\"";
    icon += LanguageText(titleText);
    icon += u"\"></a>";
    return icon;
}

std::u16string NameCell(std::u16string_view commandPath, std::size_t n, const WebsiteSettings& website)
{
    // The name comes from the project file, so it is escaped; the link runs the given command for
    // this row's index.
    return CommandLinkStart(commandPath, n) + EscapeHtml(website.NAME) + u"</a>";
}

std::u16string UriCell(const WebsiteSettings& website)
{
    // A start URI is canonical, but a hand-edited project file may hold anything.
    return u"URI: " + PageLink(website.URI) + u"<br>" + LanguageText(117) + u" " + EscapeHtml(website.LAST);
}

std::u16string WebsiteListActionCell(std::size_t n, const WebsiteSettings& website)
{
    std::u16string cell = u"<p>" + CommandIcon(u"runwebsite?", n, u"analyze.png", 105) + u" &nbsp;" +
        CommandIcon(u"editwebsite?", n, u"edit.png", 106) + u" &nbsp;" +
        CommandIcon(u"deletewebsite?", n, u"delete.png", 107);
    // The report icon appears only for a website whose LAST is not empty, the same test the report
    // list uses to give a website a row.
    if (!website.LAST.empty())
        cell += u" &nbsp;" + CommandIcon(u"reportwebsite?", n, u"report.png", 116) + u"</p>";
    return cell;
}

std::u16string ReportListActionCell(std::size_t n)
{
    // Every report row gets all three icons, since only websites with LAST set reach this cell.
    return u"<p>" + CommandIcon(u"reportwebsite?", n, u"details.png", 400) + u" &nbsp;" +
        CommandIcon(u"opengrid?", n, u"grid.png", 412) + u"&nbsp;" + CommandIcon(u"sitemap?", n, u"sitemap.png", 466) +
        u"</p>";
}

std::u16string Row(std::u16string_view nameCell, std::u16string_view uriCell, std::u16string_view actionCell)
{
    std::u16string row = u"<tr>\n<td>";
    row += nameCell;
    row += u"</td>\n<td>";
    row += uriCell;
    row += u"</td>\n<td>";
    row += actionCell;
    row += u"</td>\n</tr>\n";
    return row;
}

std::u16string EmptyListRow()
{
    return u"<tr><td colspan=\"3\"><a href=\"" + CommandUrl(u"addwebsite") + u"\">" + LanguageText(104) +
        u"</a></td></tr>";
}

void FillListHeader(std::u16string& page)
{
    FillPlaceholder(page, u"#WEBSITE#", LanguageText(101));
    FillPlaceholder(page, u"#WEBSITE2#", LanguageText(102));
    FillPlaceholder(page, u"#WEBSITE3#", LanguageText(103));
}

void FillRows(std::u16string& page, const std::u16string& rows)
{
    // No rows can also mean, for the report list, that websites exist but none of them has LAST
    // set.
    FillPlaceholder(page, u"#WEBSITELIST#", rows.empty() ? EmptyListRow() : rows);
}

}  // namespace

ScreenPage BuildWebsiteListPage(const ApplicationPaths& paths, WebsiteList& list, WebsiteSettings& current)
{
    std::u16string page = LoadPageTemplate(kWebsiteListTemplate, TextFromPath(paths.programFolder));
    FillPlaceholder(page, u"#PREVWEBSITES#", LanguageText(99));
    FillPlaceholder(page, u"#ADDWEBSITE#", LanguageText(100));
    FillListHeader(page);

    // list.paths and list.names are indexed up to list.size(), and each name is overwritten with
    // the NAME read from its file.
    EnumerateWebsites(paths.workspaceFolder, list);
    std::u16string rows;
    for (std::size_t n = 0; n < list.size(); ++n) {
        Load(current, list.paths[n]);
        list.names[n] = current.NAME;
        rows += Row(NameCell(u"editwebsite?", n, current), UriCell(current), WebsiteListActionCell(n, current));
        // After the loop `current` is left reset, unless the list was empty, in which case it
        // keeps what it held before.
        current.Reset();
    }
    FillRows(page, rows);
    return {std::move(page), PageButtons{.websiteList = false, .about = true, .reportList = true}};
}

ScreenPage BuildReportListPage(const ApplicationPaths& paths, WebsiteList& list, WebsiteSettings& current)
{
    std::u16string page = LoadPageTemplate(kReportListTemplate, TextFromPath(paths.programFolder));
    FillPlaceholder(page, u"#PREVWEBSITES#", LanguageText(401));
    FillListHeader(page);

    // One pass gives the same names and the same final settings as naming every website first
    // (Load, name, Reset) and then building the rows, at half the reads.
    EnumerateWebsites(paths.workspaceFolder, list);
    std::u16string rows;
    for (std::size_t n = 0; n < list.size(); ++n) {
        // The name is taken before the LAST test, so websites without a report still get their
        // display name in the list.
        Load(current, list.paths[n]);
        list.names[n] = current.NAME;
        if (current.LAST.empty())
            continue;  // never crawled to its end: no reports, and it stays loaded
        rows += Row(NameCell(u"reportwebsite?", n, current), UriCell(current), ReportListActionCell(n));
        current.Reset();
    }
    FillRows(page, rows);
    return {std::move(page), PageButtons{.websiteList = true, .about = true, .reportList = false}};
}

}  // namespace corvane
