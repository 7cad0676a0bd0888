/*
 * Fills the seven detail pages from an analysed table. BuildDetailReport sends the two full lists
 * to BuildFullList, which writes one row per record on the chosen side. Every other report goes to
 * BuildStatusDetail, which either lists missing anchors or maps the report through StatusDetailOf
 * to a page check and lists that check's findings with their referrers. Both page builders load a
 * template, fill the shared header through FillHeader, and then fill their rows. ListsEntries asks
 * the same sources (ListPages, CollectMissingAnchors, a scan of one side) without building a page,
 * so its answer matches what the page holds.
 */
#include "report/DetailReports.h"

#include "report/PageChecks.h"
#include "report/PageTemplates.h"
#include "report/ReportRows.h"
#include "report/ReportTexts.h"
#include "store/LanguageTexts.h"

#include <algorithm>

namespace corvane {

namespace {

using namespace report_text;

// The check that picks a status report's pages, the language text of its heading, and the text
// shown when the check finds nothing.
struct StatusDetail {
    PageCheck check;
    int heading;
    int allRightText;
};

// BuildStatusDetail also calls this for MissingAnchors but uses nothing it returns, because the
// anchor branch picks its own heading and rows.
StatusDetail StatusDetailOf(DetailReport report)
{
    switch (report) {
    case DetailReport::Redirects: return {PageCheck::Redirects, kRedirectsDetails, kNoBrokenLinks};
    case DetailReport::ClientErrors: return {PageCheck::ClientErrors, kClientErrorsDetails, kNoClientErrors};
    case DetailReport::ServerErrors: return {PageCheck::ServerErrors, kServerErrorsDetails, kNoServerErrors};
    case DetailReport::BrokenLinks:
    default: return {PageCheck::BrokenLinks, kBrokenLinksDetails, kNoBrokenLinks};  // the others have no check
    }
}

// A redirect gets a row coloured by RedirectColour and a row of its targets, taken from its
// outgoing ids. Pages of every other check get a red row. Each page then gets a row of the pages
// linking to it, with where each of those links is written.
std::u16string StatusRows(const StatusDetail& detail, const PageTable& table, const WebsiteSettings& website)
{
    const std::vector<const PageRecord*> pages = ListPages(detail.check, table, website);
    std::u16string rows;
    rows.reserve(pages.size() * 400);
    for (const PageRecord* page : pages) {
        if (detail.check == PageCheck::Redirects) {
            AppendStatusRow(rows, RedirectColour(*page), *page);
            AppendLinkListRow(rows, page->linksOut, LinkListKind::Targets, table, website.REPORTSMAXL);
        } else {
            AppendStatusRow(rows, RowColour::Red, *page);
        }
        AppendLinkListRow(rows, page->linksIn, LinkListKind::Referrers, table, website.REPORTSMAXL,
                          page->referrerSites.Entries());
    }
    // With no findings the table holds a single all-right row instead, so ListsEntries must test
    // the findings and not these rows.
    if (rows.empty())
        AppendAllRightRow(rows, LanguageText(detail.allRightText));
    return rows;
}

std::u16string MissingAnchorRows(const PageTable& table)
{
    const std::vector<MissingAnchor> anchors = CollectMissingAnchors(table);
    std::u16string rows;
    rows.reserve(anchors.size() * 250);
    for (const MissingAnchor& anchor : anchors)
        AppendAnchorRow(rows, anchor.fragment, anchor.page->uri, table.FindUriById(anchor.referrerId), anchor.site);
    if (rows.empty())
        AppendAllRightRow(rows, LanguageText(kNoMissingAnchors));
    return rows;
}

// Full lists have no all-right row: a side without pages gives an empty string.
std::u16string FullRows(const PageTable& table, bool external)
{
    std::u16string rows;
    rows.reserve(table.size() * 200);
    for (const PageRecord& page : table) {
        if (page.external == external)
            AppendFullRow(rows, page);
    }
    return rows;
}

// The heading, start URI and date that every detail page opens with.
void FillHeader(ReportPage& page, const WebsiteSettings& website)
{
    page.Fill(u"#REPORT#", LanguageText(kReport));
    page.Fill(u"#REPORT2#", LanguageText(kDetails));
    page.Fill(u"#NAME#", EscapeHtml(website.NAME));
    page.Fill(u"#URI#", PageLink(website.URI));
    page.Fill(u"#DATE#", LanguageText(kDate));
    // LAST stands in a hand-editable project file.
    page.Fill(u"#DATE2#", EscapeHtml(website.LAST));
    page.Fill(u"#OPENGRID#", LanguageText(kOpenGrid));
}

ReportPage BuildFullList(bool external, const PageTable& table, const WebsiteSettings& website,
                         std::u16string_view programFolder)
{
    ReportPage page(LoadPageTemplate(kFullListTemplate, programFolder));
    FillHeader(page, website);
    page.Fill(u"#DETAILSFULL#", LanguageText(external ? kExternal : kInternal));
    page.Fill(u"#STATUSCODE#", LanguageText(kStatusCode));
    page.Fill(u"#CONTENTTYPE#", LanguageText(kContentType));
    page.Fill(u"#SIZEINBYTES#", LanguageText(kSizeInBytes));
    page.Fill(u"#DEPTH#", LanguageText(kDepth));
    page.Fill(u"#URL#", LanguageText(kUrl));
    page.FillRows(u"#REPORTLISTDETAILS#", FullRows(table, external));
    return page;
}

ReportPage BuildStatusDetail(DetailReport report, const PageTable& table, const WebsiteSettings& website,
                             std::u16string_view programFolder)
{
    const bool anchors = report == DetailReport::MissingAnchors;
    const StatusDetail detail = StatusDetailOf(report);
    ReportPage page(LoadPageTemplate(kStatusDetailTemplate, programFolder));
    FillHeader(page, website);
    // For MissingAnchors both the heading and the first column's title come from anchor texts
    // rather than from the status detail.
    page.Fill(u"#DETAILS#", LanguageText(anchors ? kMissingAnchors : detail.heading));
    page.Fill(u"#STATUSCODE#", LanguageText(anchors ? kMissingAnchor : kStatusCode));
    page.Fill(u"#URL#", LanguageText(kUrl));
    page.FillRows(u"#REPORTLISTDETAILS#", anchors ? MissingAnchorRows(table) : StatusRows(detail, table, website));
    return page;
}

bool HasPageOnSide(const PageTable& table, bool external)
{
    return std::any_of(table.begin(), table.end(),
                       [external](const PageRecord& page) { return page.external == external; });
}

}  // namespace

ReportPage BuildDetailReport(DetailReport report, const PageTable& table, const WebsiteSettings& website,
                             std::u16string_view programFolder)
{
    switch (report) {
    case DetailReport::FullInternalList: return BuildFullList(false, table, website, programFolder);
    case DetailReport::FullExternalList: return BuildFullList(true, table, website, programFolder);
    default: return BuildStatusDetail(report, table, website, programFolder);
    }
}

bool ListsEntries(DetailReport report, const PageTable& table, const WebsiteSettings& website)
{
    switch (report) {
    case DetailReport::FullInternalList: return HasPageOnSide(table, false);
    case DetailReport::FullExternalList: return HasPageOnSide(table, true);
    // This case must come before the default, because StatusDetailOf would give MissingAnchors the
    // broken-links check.
    case DetailReport::MissingAnchors: return !CollectMissingAnchors(table).empty();
    default: return !ListPages(StatusDetailOf(report).check, table, website).empty();
    }
}

int SectionTitleText(DetailReport report)
{
    switch (report) {
    case DetailReport::Redirects: return kRedirects;
    // The client and server error sections are titled with the singular texts, not with the
    // headings of their detail pages.
    case DetailReport::ClientErrors: return kClientError;
    case DetailReport::ServerErrors: return kServerError;
    case DetailReport::MissingAnchors: return kMissingAnchors;
    case DetailReport::FullInternalList: return kInternal;
    case DetailReport::FullExternalList: return kExternal;
    case DetailReport::BrokenLinks:
    default: return kBrokenLinks;
    }
}

}  // namespace corvane
