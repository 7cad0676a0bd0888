/*
 * Picks the pages for each report check by walking the page table once per call. Status checks
 * take every record whose status code falls in their range, and the duplicate checks defer to
 * DuplicateChecks. The other content checks list HTML pages, once per distinct body hash. Missing
 * anchors are read from each record's anchors entries. Each entry holds the fragment, the referrer
 * id and, optionally, the link site, split by kAnchorSeparator.
 */
#include "report/PageChecks.h"

#include "report/DuplicateChecks.h"
#include "report/PageCheckRules.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <unordered_set>

namespace corvane {

namespace {

bool Contains(std::u16string_view text, std::u16string_view part)
{
    return text.find(part) != std::u16string_view::npos;
}

bool LongerThan(const std::u16string& text, std::int32_t limit)
{
    // The size is widened to 64 bits before comparing. With a limit of 70, a title of 71 code
    // units is longer; one of 70 is not.
    return std::int64_t(text.size()) > limit;
}

template <typename Rule>
std::vector<const PageRecord*> ListEach(const PageTable& table, Rule listed)
{
    std::vector<const PageRecord*> pages;
    for (const PageRecord& page : table) {
        if (listed(page))
            pages.push_back(&page);
    }
    return pages;
}

// HTML pages with a body that the rule selects; of pages with identical bodies only the first is listed.
template <typename Rule>
std::vector<const PageRecord*> ListOncePerMd5(const PageTable& table, Rule listed)
{
    // The set holds views into the records' md5 strings, which stay valid while the table is not
    // changed during the call.
    std::unordered_set<std::u16string_view> listedMd5s;
    return ListEach(table, [&](const PageRecord& page) {
        // The rule and the HTML test run before the insert, so a page that fails them does not
        // claim its hash. If page A has a title and page B, with the same body, has none, B is
        // still listed as missing a title. Pages with an empty md5 are never listed.
        return listed(page) && !page.md5.empty() && IsHtmlPage(page) && listedMd5s.insert(page.md5).second;
    });
}

void AppendMissingAnchors(const PageRecord& page, std::vector<MissingAnchor>& anchors)
{
    for (const std::u16string& entry : page.anchors) {
        // An entry reads: fragment, separator, referrer id, and optionally a second separator and
        // a link site. For example, "#top", then 12, then a site give fragment "#top" and
        // referrerId 12.
        const std::size_t separator = entry.find(kAnchorSeparator);
        if (separator == std::u16string::npos)
            continue;  // a found anchor (empty entry) or a malformed one
        const std::u16string_view text(entry);
        const std::u16string_view rest = text.substr(separator + kAnchorSeparator.size());
        const std::size_t siteAt = rest.find(kAnchorSeparator);
        anchors.push_back(MissingAnchor{&page, text.substr(0, separator), ParseInt64(rest.substr(0, siteAt)),
                                        siteAt == std::u16string_view::npos
                                            ? LinkSite{}
                                            : ParseSiteText(rest.substr(siteAt + kAnchorSeparator.size()))});
    }
}

}  // namespace

std::vector<const PageRecord*> ListPages(PageCheck check, const PageTable& table, const WebsiteSettings& settings)
{
    switch (check) {
    case PageCheck::BrokenLinks: return ListEach(table, [](const PageRecord& page) { return page.statusCode == 404; });
    case PageCheck::Redirects:
        return ListEach(table, [](const PageRecord& page) { return page.statusCode >= 300 && page.statusCode <= 399; });
    case PageCheck::ClientErrors:
        return ListEach(table, [](const PageRecord& page) {
            // Status 404 is left out here because the broken-links check lists it on its own.
            return page.statusCode >= 400 && page.statusCode <= 499 && page.statusCode != 404;
        });
    case PageCheck::ServerErrors:
        return ListEach(table, [](const PageRecord& page) { return page.statusCode >= 500 && page.statusCode <= 599; });
    case PageCheck::DuplicateTitles: return ListDuplicateTitles(table);
    case PageCheck::DuplicateDescriptions: return ListDuplicateDescriptions(table, settings.HPNAMES);
    case PageCheck::DuplicateContent: return ListDuplicateContent(table, settings.HPNAMES);
    case PageCheck::MissingTitles:
        return ListOncePerMd5(table, [](const PageRecord& page) { return page.title.empty(); });
    case PageCheck::MissingDescriptions:
        return ListOncePerMd5(table, [](const PageRecord& page) { return page.description.empty(); });
    case PageCheck::MetaRedirects:
        return ListOncePerMd5(table, [](const PageRecord& page) { return !page.metaRefresh.empty(); });
    case PageCheck::MissingCharsets:
        return ListOncePerMd5(table, [](const PageRecord& page) {
            return page.charset.empty() && !Contains(page.contentType, u"charset=");
        });
    case PageCheck::CharsetConflicts:
        return ListOncePerMd5(table, [](const PageRecord& page) {
            // The test is case-sensitive: charset "UTF-8" with the content type "text/html;
            // charset=utf-8" counts as a conflict.
            return !page.charset.empty() && Contains(page.contentType, u"charset=") &&
                !Contains(page.contentType, page.charset);
        });
    case PageCheck::LongTitles:
        return ListOncePerMd5(table, [&](const PageRecord& page) { return LongerThan(page.title, settings.MAXTITLE); });
    case PageCheck::LongDescriptions:
        return ListOncePerMd5(table,
                              [&](const PageRecord& page) { return LongerThan(page.description, settings.MAXDESC); });
    case PageCheck::LongKeywords:
        return ListOncePerMd5(table,
                              [&](const PageRecord& page) { return LongerThan(page.keywords, settings.MAXKEYWORDS); });
    }
    return {};
}

std::vector<MissingAnchor> ListMissingAnchors(PageTable& table)
{
    std::vector<MissingAnchor> anchors;
    for (PageRecord& page : table) {
        // Each record's anchors are sorted before its entries are read, so the fragment views
        // point into the order that stays. CollectMissingAnchors later reads that same order
        // without sorting.
        std::sort(page.anchors.begin(), page.anchors.end());
        AppendMissingAnchors(page, anchors);
    }
    return anchors;
}

std::vector<MissingAnchor> CollectMissingAnchors(const PageTable& table)
{
    std::vector<MissingAnchor> anchors;
    for (const PageRecord& page : table)
        AppendMissingAnchors(page, anchors);
    return anchors;
}

}  // namespace corvane
