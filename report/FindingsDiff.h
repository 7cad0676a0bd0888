// What changed between two analysed crawls of one website: every finding of either crawl marked new,
// unchanged or fixed, and the pages that appeared, disappeared or changed status, title or description.
// Pure functions of the two tables; run on the thread that owns them.
#pragma once

#include "report/Findings.h"

namespace corvane {

// The findings of `current` (New or Unchanged) and those of `previous` that `current` no longer has
// (Fixed), grouped by kind; then the page changes in URI order. A finding is the same in both crawls
// when its URI is, its kind is (the error statuses 400 to 599 count as one kind, so a 404 that became a
// 410 stays "unchanged" and shows as a status change) and, for a missing anchor, its fragment and
// referring page are. Sorts each record's anchors, as the main report does.
FindingsReport DiffCrawls(PageTable& previous, PageTable& current, const WebsiteSettings& website);

// Nothing new, nothing fixed, no page changes: the answer for two crawls of an unchanged site.
bool IsEmptyDiff(const FindingsReport& diff);

// A page that makes a crawl fail: its verdict is broken (400 or more, or an internal URI that never
// answered), or unverified when `strict`. Pages excluded by robots.txt never fail it.
bool FailsTheCrawl(const PageRecord& page, bool strict);

// A URI of `current` fails the crawl and did not fail it in `previous` (or was not there).
bool HasNewFailure(const PageTable& previous, const PageTable& current, bool strict);

}  // namespace corvane
