// The findings of one analysed crawl as other programs read them: every listing of the main report
// (status problems, missing anchors, page checks) with the pages that link to it, built once from the
// table and then written in each machine format by its own writer (FindingsOutput.h). A diff of two
// crawls (FindingsDiff.h) is the same model with a baseline state per finding and page changes.
// Pure data; build it on the thread that owns the table.
#pragma once

#include "engine/CrawlController.h"
#include "model/PageTable.h"
#include "model/WebsiteSettings.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// In the order of the main report's sections.
enum class FindingKind {
    Broken,
    MissingAnchor,
    Redirect,
    MetaRedirect,
    ClientError,
    ServerError,
    DuplicateContent,
    DuplicateTitle,
    MissingTitle,
    DuplicateDescription,
    MissingDescription,
    MissingCharset,
    CharsetConflict,
    LongTitle,
    LongDescription,
    LongKeywords,
};
inline constexpr int kFindingKindCount = 16;

// The stable name of a kind in every output ("broken", "missing-anchor", "client-error", ...).
std::string_view FindingKindName(FindingKind kind);
// A link that fails for whoever follows it: an error status (400 to 599) or a missing anchor.
bool IsLinkProblem(FindingKind kind);
// A link problem or a redirect: a link whose place in the referring page the outputs name.
bool IsFailingLink(FindingKind kind);

// Where a finding stands against the previous crawl; None outside a diff.
enum class Baseline { None, New, Unchanged, Fixed };
std::string_view BaselineName(Baseline baseline);  // "new", "unchanged", "fixed"; empty for None

struct Finding {
    FindingKind kind = FindingKind::Broken;
    std::u16string uri;  // the page the finding is about (for a missing anchor: the page that lacks it)
    bool external = false;
    // An external server that would not answer a robot (401, 403, 429, 999, a challenge, no answer): the
    // link may well work in a browser, so no output counts it as failing.
    bool unverified = false;
    std::int32_t statusCode = 0;
    std::u16string statusText;
    // What the main report shows beside the URI: the fragment of a missing anchor, the redirect's
    // target, the title, description, keywords, meta refresh, charset or body digest of a page check.
    std::u16string detail;
    std::vector<std::u16string> referrers;  // the linking pages in URI order (a missing anchor: the one that asked)
    // Where each referrer writes the link, one per referrer for a failing link (line 0 where unknown);
    // empty for a page check.
    std::vector<LinkSite> referrerSites;
    Baseline baseline = Baseline::None;
};

// A difference between two crawls that is no finding of its own.
struct PageChange {
    enum class Kind { NewPage, RemovedPage, Status, Title, Description };
    Kind kind = Kind::NewPage;
    std::u16string uri;
    std::u16string before;  // empty for a new page
    std::u16string after;   // empty for a removed page
};
std::string_view PageChangeName(PageChange::Kind kind);  // "new-page", "removed-page", "status", "title", "description"

struct CheckedPage {
    std::u16string uri;
    std::int32_t statusCode = 0;
    std::u16string statusText;
};

struct FindingsReport {
    WebsiteSettings website;  // NAME, URI, LAST and the crawl's settings
    CrawlStatistics statistics;
    std::vector<CheckedPage> internalPages;  // in URI order
    std::vector<Finding> findings;           // by kind in report order, then as the check lists them
    bool diff = false;
    std::vector<PageChange> changes;  // a diff only
    // What the file paths of a folder website's pages are relative to (SourceFiles.h); empty for the folder.
    std::filesystem::path sourceRoot;
};

// Where referrer `index` writes the link of `finding`; line 0 when that is unknown.
const LinkSite& ReferrerSite(const Finding& finding, std::size_t index);
// "Link to URI answers 404 Not Found", "Link to URI#x: the page has no anchor #x", with a note for an
// unverified link.
std::u16string FailingLinkMessage(const Finding& finding);

// The findings of an analysed table. Sorts each record's anchors, as the main report does.
FindingsReport BuildFindings(PageTable& table, const WebsiteSettings& website);

// "404 Not Found"; "0" alone for a page never answered.
std::u16string StatusLine(std::int32_t statusCode, std::u16string_view statusText);

// LAST ("12/14/2026 01:02:03" or "14.12.2026 01:02:03") as "2026-12-14T01:02:03"; empty when it has neither form.
std::string IsoDateFromLast(std::u16string_view last);

}  // namespace corvane
