/*
 * Builds the machine-readable findings report from an analysed page table. BuildFindings walks the
 * finding kinds in kKinds order. For each kind except missing anchors, it looks up the page check
 * in kCheckedKinds and turns every page that check lists into a finding. Each such finding carries
 * the page's status, a detail field and its sorted referrers. Missing anchors come from
 * ListMissingAnchors instead, with at most one referrer each. The file also formats status lines
 * and failing-link messages, and converts the LAST timestamp to ISO form.
 */
#include "report/Findings.h"

#include "model/LinkVerdict.h"
#include "report/PageChecks.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

struct KindInfo {
    FindingKind kind;
    std::string_view name;
};
// FindingKindName indexes this array by the enum's value, so each row must sit at its kind's
// position; the same order fixes the order in which findings are emitted.
constexpr std::array<KindInfo, kFindingKindCount> kKinds = {{
    {FindingKind::Broken, "broken"},
    {FindingKind::MissingAnchor, "missing-anchor"},
    {FindingKind::Redirect, "redirect"},
    {FindingKind::MetaRedirect, "meta-redirect"},
    {FindingKind::ClientError, "client-error"},
    {FindingKind::ServerError, "server-error"},
    {FindingKind::DuplicateContent, "duplicate-content"},
    {FindingKind::DuplicateTitle, "duplicate-title"},
    {FindingKind::MissingTitle, "missing-title"},
    {FindingKind::DuplicateDescription, "duplicate-description"},
    {FindingKind::MissingDescription, "missing-description"},
    {FindingKind::MissingCharset, "missing-charset"},
    {FindingKind::CharsetConflict, "charset-conflict"},
    {FindingKind::LongTitle, "long-title"},
    {FindingKind::LongDescription, "long-description"},
    {FindingKind::LongKeywords, "long-keywords"},
}};

// The page check behind each kind but the missing anchors, and the field the main report shows with it.
struct CheckedKind {
    FindingKind kind;
    PageCheck check;
    std::u16string PageRecord::*detail;  // nullptr: nothing beside the status
};
// Has one row fewer than there are kinds because MissingAnchor has none; BuildFindings
// dereferences its find_if result unchecked, so every other kind needs a row here.
const std::array<CheckedKind, kFindingKindCount - 1> kCheckedKinds = {{
    {FindingKind::Broken, PageCheck::BrokenLinks, nullptr},
    {FindingKind::Redirect, PageCheck::Redirects, nullptr},
    {FindingKind::MetaRedirect, PageCheck::MetaRedirects, &PageRecord::metaRefresh},
    {FindingKind::ClientError, PageCheck::ClientErrors, nullptr},
    {FindingKind::ServerError, PageCheck::ServerErrors, nullptr},
    {FindingKind::DuplicateContent, PageCheck::DuplicateContent, &PageRecord::md5},
    {FindingKind::DuplicateTitle, PageCheck::DuplicateTitles, &PageRecord::title},
    {FindingKind::MissingTitle, PageCheck::MissingTitles, &PageRecord::md5},
    {FindingKind::DuplicateDescription, PageCheck::DuplicateDescriptions, &PageRecord::description},
    {FindingKind::MissingDescription, PageCheck::MissingDescriptions, &PageRecord::md5},
    {FindingKind::MissingCharset, PageCheck::MissingCharsets, &PageRecord::md5},
    {FindingKind::CharsetConflict, PageCheck::CharsetConflicts, &PageRecord::charset},
    {FindingKind::LongTitle, PageCheck::LongTitles, &PageRecord::title},
    {FindingKind::LongDescription, PageCheck::LongDescriptions, &PageRecord::description},
    {FindingKind::LongKeywords, PageCheck::LongKeywords, &PageRecord::keywords},
}};

// Fills only what every kind shares; callers add the detail and the referrers afterwards.
Finding PageFinding(FindingKind kind, const PageRecord& page)
{
    Finding finding;
    finding.kind = kind;
    finding.uri = page.uri;
    finding.external = page.external;
    finding.unverified = VerdictOf(page) == LinkVerdict::Unverified;
    finding.statusCode = page.statusCode;
    finding.statusText = page.statusText;
    return finding;
}

// The referrers of `page` in URI order, with where each links to it when `withSites`.
void AddReferrers(const PageTable& table, const PageRecord& page, bool withSites, Finding& finding)
{
    // Sites pair with linksIn by index; when there are fewer sites than links, the extra referrers
    // get a default LinkSite, and an id the table cannot resolve to a URI is dropped with its
    // site.
    const std::vector<LinkSite> sites = withSites ? page.referrerSites.Entries() : std::vector<LinkSite>();
    std::vector<std::pair<std::u16string, LinkSite>> referrers;
    referrers.reserve(page.linksIn.size());
    for (std::size_t i = 0; i < page.linksIn.size(); ++i) {
        std::u16string uri = table.FindUriById(page.linksIn[i]);
        if (!uri.empty())
            referrers.emplace_back(std::move(uri), i < sites.size() ? sites[i] : LinkSite{});
    }
    // Crawl threads discover referrers in any order; URI order keeps two crawls of one site alike.
    std::sort(referrers.begin(), referrers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [uri, site] : referrers) {
        finding.referrers.push_back(std::move(uri));
        if (withSites)
            finding.referrerSites.push_back(std::move(site));
    }
}

void AddCheckFindings(const CheckedKind& checked, const PageTable& table, const WebsiteSettings& website,
                      std::vector<Finding>& findings)
{
    for (const PageRecord* page : ListPages(checked.check, table, website)) {
        Finding finding = PageFinding(checked.kind, *page);
        // A check with a detail field copies that field; a Redirect has none and shows the URI of
        // its first outgoing link instead, left empty when the page links nowhere.
        if (checked.detail)
            finding.detail = page->*checked.detail;
        else if (checked.kind == FindingKind::Redirect && !page->linksOut.empty())
            finding.detail = table.FindUriById(page->linksOut.front());
        // Sites are kept only for failing links, so page-check findings get referrers with an
        // empty referrerSites.
        AddReferrers(table, *page, IsFailingLink(checked.kind), finding);
        findings.push_back(std::move(finding));
    }
}

// The table is taken mutably because ListMissingAnchors needs it so; each anchor becomes one
// finding with its fragment as detail.
void AddMissingAnchors(PageTable& table, std::vector<Finding>& findings)
{
    for (const MissingAnchor& anchor : ListMissingAnchors(table)) {
        Finding finding = PageFinding(FindingKind::MissingAnchor, *anchor.page);
        finding.detail = anchor.fragment;
        std::u16string referrer = table.FindUriById(anchor.referrerId);
        if (!referrer.empty()) {
            finding.referrers.push_back(std::move(referrer));
            finding.referrerSites.push_back(anchor.site);
        }
        findings.push_back(std::move(finding));
    }
}

// Appends `count` digits from position `at` to `out`; it stops at the first non-digit or at the
// end of the text, possibly leaving a partial result, which IsoDateFromLast discards by returning
// an empty string.
bool ReadDigits(std::u16string_view text, std::size_t at, std::size_t count, std::string& out)
{
    for (std::size_t i = at; i < at + count; ++i) {
        if (i >= text.size() || text[i] < u'0' || text[i] > u'9')
            return false;
        out += static_cast<char>(text[i]);
    }
    return true;
}

}  // namespace

std::string_view FindingKindName(FindingKind kind)
{
    return kKinds[static_cast<std::size_t>(kind)].name;
}

const LinkSite& ReferrerSite(const Finding& finding, std::size_t index)
{
    // A static default keeps the returned reference valid for findings with fewer sites than
    // referrers, such as page checks, which have none.
    static const LinkSite kUnknown;
    return index < finding.referrerSites.size() ? finding.referrerSites[index] : kUnknown;
}

std::u16string FailingLinkMessage(const Finding& finding)
{
    // The URI and the fragment are joined directly, so "/a" with detail "#x" reads "Link to /a#x:
    // the page has no anchor #x".
    if (finding.kind == FindingKind::MissingAnchor)
        return u"Link to " + finding.uri + finding.detail + u": the page has no anchor " + finding.detail;
    std::u16string message =
        u"Link to " + finding.uri + u" answers " + StatusLine(finding.statusCode, finding.statusText);
    if (finding.unverified)
        message += u" (unverified: the server would not answer a robot; it may work in a browser)";
    return message;
}

bool IsFailingLink(FindingKind kind)
{
    // Redirects count as failing links, so their referrer sites are kept, but not as link
    // problems.
    return IsLinkProblem(kind) || kind == FindingKind::Redirect;
}

bool IsLinkProblem(FindingKind kind)
{
    return kind == FindingKind::Broken || kind == FindingKind::ClientError || kind == FindingKind::ServerError ||
        kind == FindingKind::MissingAnchor;
}

std::string_view BaselineName(Baseline baseline)
{
    switch (baseline) {
    case Baseline::New: return "new";
    case Baseline::Unchanged: return "unchanged";
    case Baseline::Fixed: return "fixed";
    case Baseline::None: break;
    }
    return {};
}

std::string_view PageChangeName(PageChange::Kind kind)
{
    switch (kind) {
    case PageChange::Kind::NewPage: return "new-page";
    case PageChange::Kind::RemovedPage: return "removed-page";
    case PageChange::Kind::Status: return "status";
    case PageChange::Kind::Title: return "title";
    case PageChange::Kind::Description: return "description";
    }
    return {};
}

FindingsReport BuildFindings(PageTable& table, const WebsiteSettings& website)
{
    FindingsReport report;
    report.website = website;
    report.statistics = ComputeStatistics(table);
    // Internal pages follow the table's iteration order; external ones are left out.
    for (const PageRecord& page : table) {
        if (!page.external)
            report.internalPages.push_back({page.uri, page.statusCode, page.statusText});
    }
    // Missing anchors take their own path because no page check produces them and each carries a
    // fragment and a single asking referrer.
    for (const KindInfo& info : kKinds) {
        if (info.kind == FindingKind::MissingAnchor) {
            AddMissingAnchors(table, report.findings);
            continue;
        }
        const auto checked = std::find_if(kCheckedKinds.begin(), kCheckedKinds.end(),
                                          [&](const CheckedKind& c) { return c.kind == info.kind; });
        AddCheckFindings(*checked, table, website, report.findings);
    }
    return report;
}

std::u16string StatusLine(std::int32_t statusCode, std::u16string_view statusText)
{
    std::u16string line = ToText(statusCode);
    if (!statusText.empty()) {
        line += u' ';
        line += statusText;
    }
    return line;
}

std::string IsoDateFromLast(std::u16string_view last)
{
    // "MM/DD/YYYY hh:mm:ss" or "DD.MM.YYYY hh:mm:ss"
    if (last.size() != 19 || (last[2] != u'/' && last[2] != u'.') || last[5] != last[2] || last[10] != u' ' ||
        last[13] != u':' || last[16] != u':')
        return {};
    // A dot separator means day first: in "14.12.2026 01:02:03" the day is read at 0 and the month
    // at 3; with "/" the two positions swap.
    const bool german = last[2] == u'.';
    std::string year, month, day, time;
    if (!ReadDigits(last, 6, 4, year) || !ReadDigits(last, german ? 3 : 0, 2, month) ||
        !ReadDigits(last, german ? 0 : 3, 2, day))
        return {};
    // Reads hh, mm and ss at 11, 14 and 17, putting ':' between them; the separators at 13 and 16
    // were already checked above.
    for (std::size_t at : {11u, 14u, 17u}) {
        if (!time.empty())
            time += ':';
        if (!ReadDigits(last, at, 2, time))
            return {};
    }
    return year + "-" + month + "-" + day + "T" + time;
}

}  // namespace corvane
