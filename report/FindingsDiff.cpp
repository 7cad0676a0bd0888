/*
 * Compares two crawl tables and reports how they differ. BuildFindings runs on each table.
 * MarkFindings then pairs the two finding lists by a match key, counting duplicates so that pairs
 * form one for one. DiffCrawls appends the previous-only findings to the current list, groups the
 * list by kind and adds per-page changes from PageChanges. FailsTheCrawl and HasNewFailure work on
 * the tables directly and give a yes-or-no answer for whether the crawl fails.
 */
#include "report/FindingsDiff.h"

#include "model/LinkVerdict.h"

#include <algorithm>
#include <unordered_map>

namespace corvane {

namespace {

// The first code unit is 0 for Broken, ClientError and ServerError, and 1 plus the kind for every
// other kind, so the three error kinds on one URI give the same key. A missing anchor adds its
// detail and its first referrer, separated by newlines.
std::u16string MatchKey(const Finding& finding)
{
    const bool errorStatus = finding.kind == FindingKind::Broken || finding.kind == FindingKind::ClientError ||
        finding.kind == FindingKind::ServerError;
    std::u16string key(1, static_cast<char16_t>(errorStatus ? 0 : 1 + static_cast<int>(finding.kind)));
    key += finding.uri;
    if (finding.kind == FindingKind::MissingAnchor) {
        key += u'\n';
        key += finding.detail;
        key += u'\n';
        if (!finding.referrers.empty())
            key += finding.referrers.front();
    }
    return key;
}

// Treats keys as multisets. If previous has 3 findings with key K and current has 1, the first
// previous one matches and the other two become Fixed. If previous has 2 and current has 3, both
// previous ones match, so matched[K] is 2: the first two in current become Unchanged and the third
// becomes New.
void MarkFindings(std::vector<Finding>& previous, std::vector<Finding>& current)
{
    std::unordered_map<std::u16string, int> unmatched;
    for (const Finding& finding : current)
        ++unmatched[MatchKey(finding)];
    std::unordered_map<std::u16string, int> matched;
    for (Finding& finding : previous) {
        std::u16string key = MatchKey(finding);
        const auto it = unmatched.find(key);
        // A count that has already reached zero means every current copy is taken, so an extra
        // previous duplicate is Fixed.
        if (it != unmatched.end() && it->second > 0) {
            --it->second;
            ++matched[std::move(key)];
        } else {
            finding.baseline = Baseline::Fixed;
        }
    }
    // Matches are used up in vector order, so the earlier duplicates in current are the ones
    // marked Unchanged.
    for (Finding& finding : current) {
        const auto it = matched.find(MatchKey(finding));
        if (it != matched.end() && it->second > 0) {
            --it->second;
            finding.baseline = Baseline::Unchanged;
        } else {
            finding.baseline = Baseline::New;
        }
    }
}

// Only the status code is compared for a status change; a changed status text alone is not
// reported. A new page has an empty before value, and a removed page has an empty after value.
std::vector<PageChange> PageChanges(const PageTable& previous, const PageTable& current)
{
    std::vector<PageChange> changes;
    for (const PageRecord& page : current) {
        const PageRecord* before = previous.Find(page.uri);
        if (!before) {
            changes.push_back({PageChange::Kind::NewPage, page.uri, {}, StatusLine(page.statusCode, page.statusText)});
            continue;
        }
        if (before->statusCode != page.statusCode)
            changes.push_back({PageChange::Kind::Status, page.uri, StatusLine(before->statusCode, before->statusText),
                               StatusLine(page.statusCode, page.statusText)});
        if (before->title != page.title)
            changes.push_back({PageChange::Kind::Title, page.uri, before->title, page.title});
        if (before->description != page.description)
            changes.push_back({PageChange::Kind::Description, page.uri, before->description, page.description});
    }
    for (const PageRecord& page : previous) {
        if (!current.Find(page.uri))
            changes.push_back(
                {PageChange::Kind::RemovedPage, page.uri, StatusLine(page.statusCode, page.statusText), {}});
    }
    // The sort is stable, so one URI's status, title and description changes keep the order they
    // were generated in.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const PageChange& a, const PageChange& b) { return a.uri < b.uri; });
    return changes;
}

}  // namespace

// The previous report is discarded after its Fixed findings are moved out, so moving them is fine.
// Statistics, website and pages come from the current table's build.
FindingsReport DiffCrawls(PageTable& previous, PageTable& current, const WebsiteSettings& website)
{
    FindingsReport before = BuildFindings(previous, website);
    FindingsReport diff = BuildFindings(current, website);
    MarkFindings(before.findings, diff.findings);
    for (Finding& finding : before.findings) {
        if (finding.baseline == Baseline::Fixed)
            diff.findings.push_back(std::move(finding));
    }
    // Stable by kind, so within each kind the current findings stay ahead of the appended Fixed
    // ones.
    std::stable_sort(diff.findings.begin(), diff.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.kind < b.kind; });
    diff.diff = true;
    diff.changes = PageChanges(previous, current);
    return diff;
}

// A report with no findings counts as empty; one New or Fixed finding makes it non-empty.
bool IsEmptyDiff(const FindingsReport& diff)
{
    return diff.changes.empty() && std::all_of(diff.findings.begin(), diff.findings.end(), [](const Finding& f) {
               return f.baseline == Baseline::Unchanged;
           });
}

bool FailsTheCrawl(const PageRecord& page, bool strict)
{
    // Broken covers every error status and an internal URI that never answered (refused, reset, time-out).
    const LinkVerdict verdict = VerdictOf(page);
    // Strict mode also counts Unverified pages as failing.
    return verdict == LinkVerdict::Broken || (strict && verdict == LinkVerdict::Unverified);
}

// Returns at the first current page that fails and was absent or passing before. Pages that fail
// in both crawls, and pages found only in previous, never count. An empty current table gives
// false.
bool HasNewFailure(const PageTable& previous, const PageTable& current, bool strict)
{
    for (const PageRecord& page : current) {
        if (!FailsTheCrawl(page, strict))
            continue;
        const PageRecord* before = previous.Find(page.uri);
        if (!before || !FailsTheCrawl(*before, strict))
            return true;
    }
    return false;
}

}  // namespace corvane
