/*
 * Checks the findings report built from one crawl, the diff of two crawls, the new-failure
 * decision and the date taken from the LAST setting. Lines and ChangeLines flatten a report's
 * findings and page changes into one string each, so a single EXPECT_EQ compares whole lists in
 * report order. Tables come from MakeTable or the support crawls. Records added by hand must be
 * followed by NumberRecords, because the link ids they carry refer to the numbering by URI order.
 */
#include "FindingsTestSupport.h"
#include "report/FindingsDiff.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// "baseline kind uri detail (status) <- referrers" per finding, so a whole list compares at once.
std::vector<std::string> Lines(const FindingsReport& report)
{
    std::vector<std::string> lines;
    for (const Finding& f : report.findings) {
        std::string line = std::string(BaselineName(f.baseline)) + (f.baseline == Baseline::None ? "" : " ") +
            std::string(FindingKindName(f.kind)) + " " + ToUtf8(f.uri);
        // A finding with no detail prints no extra space: a broken link shows only its URI and
        // status, while a redirect shows its target.
        if (!f.detail.empty())
            line += " " + ToUtf8(f.detail);
        line += " (" + std::to_string(f.statusCode) + ")";
        for (const std::u16string& referrer : f.referrers)
            line += " <- " + ToUtf8(referrer);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ChangeLines(const FindingsReport& report)
{
    std::vector<std::string> lines;
    // A new page has an empty before and a removed page an empty after, which leaves a double
    // space or a trailing space in the line.
    for (const PageChange& c : report.changes)
        lines.push_back(std::string(PageChangeName(c.kind)) + " " + ToUtf8(c.uri) + ": " + ToUtf8(c.before) + " -> " +
                        ToUtf8(c.after));
    return lines;
}

TEST(Findings, EveryListingOfTheMainReportWithItsReferrersInUriOrder)
{
    PageTable table = CurrentCrawl();
    auto redirect = std::make_unique<PageRecord>();
    redirect->uri = u"http://s/moved";
    redirect->statusCode = 301;
    // These ids must still hold after NumberRecords. /moved and x/down sort behind /a, so 0 stays
    // / and 1 stays /a, which the redirect line shows as its target.
    redirect->linksIn = {0};
    redirect->linksOut = {1};
    table.InsertSorted(std::move(redirect));
    auto external = std::make_unique<PageRecord>();
    external->uri = u"http://x/down";
    external->external = true;
    external->statusCode = 503;
    table.InsertSorted(std::move(external));
    table.NumberRecords();  // / 0, /a 1, /b 2, /fixed 3, /gone 4, /moved 5, /new 6, x/down 7

    // The expected order is by kind: broken, missing anchor, redirect, client error, server error,
    // with the external page last.
    const FindingsReport report = BuildFindings(table, SmallSite());
    EXPECT_EQ(Lines(report),
              (std::vector<std::string>{
                  "broken http://s/gone (404) <- http://s/ <- http://s/a",
                  "missing-anchor http://s/a #x (200) <- http://s/",
                  "redirect http://s/moved http://s/a (301) <- http://s/",
                  "client-error http://s/b (410) <- http://s/",
                  "server-error http://x/down (503)",
              }));
    EXPECT_TRUE(report.findings.back().external);
    // Eight records minus the one external page; index 2 being /b shows that the internal pages
    // keep URI order.
    ASSERT_EQ(report.internalPages.size(), 7u);
    EXPECT_EQ(report.internalPages[2].uri, u"http://s/b");
    EXPECT_EQ(report.statistics.external, 1);
    EXPECT_FALSE(report.diff);
}

TEST(Findings, PageChecksCarryTheValueTheMainReportShows)
{
    PageTable table = MakeTable({
        {.uri = u"http://s/", .md5 = u"http://s/-digest", .title = std::u16string(61, u't'), .charset = u"utf-8"},
        {.uri = u"http://s/plain", .md5 = u"http://s/plain-digest", .charset = u"utf-8"},
    });
    // / has a 61-unit title, listed as long under default settings, and no description; /plain has
    // neither. Both set a charset. The expected detail is the md5 for the missing checks and the
    // title itself for the long one.
    const FindingsReport report = BuildFindings(table, SmallSite());
    std::vector<std::string> lines = Lines(report);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "missing-title http://s/plain http://s/plain-digest (200)",
                  "missing-description http://s/ http://s/-digest (200)",
                  "missing-description http://s/plain http://s/plain-digest (200)",
                  "long-title http://s/ " + std::string(61, 't') + " (200)",
              }));
}

TEST(FindingsDiff, ReportsEveryKindOfChange)
{
    PageTable previous = PreviousCrawl();
    PageTable current = CurrentCrawl();
    const FindingsReport diff = DiffCrawls(previous, current, SmallSite());
    EXPECT_TRUE(diff.diff);
    // Fixed findings show the previous crawl's status and referrers: /fixed answered 404 there and
    // was linked from /a. /removed had no finding and appears only among the changes.
    EXPECT_EQ(Lines(diff),
              (std::vector<std::string>{
                  "new broken http://s/gone (404) <- http://s/ <- http://s/a",
                  "fixed broken http://s/fixed (404) <- http://s/a",
                  "new missing-anchor http://s/a #x (200) <- http://s/",
                  "fixed missing-anchor http://s/a #old (200) <- http://s/",
                  // still failing, now with another error status: no new finding
                  "unchanged client-error http://s/b (410) <- http://s/",
              }));
    // Changes are expected grouped by kind, then by URI, with the status text filling before and
    // after.
    EXPECT_EQ(ChangeLines(diff),
              (std::vector<std::string>{
                  "title http://s/a: A -> A2",
                  "description http://s/a: old words -> new words",
                  "status http://s/b: 404 Not Found -> 410 Gone",
                  "status http://s/fixed: 404 Not Found -> 200 OK",
                  "new-page http://s/gone:  -> 404 Not Found",
                  "new-page http://s/new:  -> 200 OK",
                  "removed-page http://s/removed: 200 OK -> ",
              }));
    EXPECT_FALSE(IsEmptyDiff(diff));
}

TEST(FindingsDiff, TwoCrawlsOfAnUnchangedSiteGiveAnEmptyDiff)
{
    PageTable previous = CurrentCrawl();
    PageTable current = CurrentCrawl();
    const FindingsReport diff = DiffCrawls(previous, current, SmallSite());
    EXPECT_TRUE(IsEmptyDiff(diff));
    EXPECT_TRUE(diff.changes.empty());
    EXPECT_EQ(diff.findings.size(), 3u);  // still there, all unchanged
}

TEST(FindingsDiff, NewFailureMeansAUriThatFailsTheCrawlOnlyNow)
{
    struct Case {
        const char* name;
        std::int32_t before;  // 0: the page was not in the previous crawl
        std::int32_t after;
        bool external;
        bool strict;
        bool isNew;
    };
    // Read from the cases: a new failure is a status of 400 or more now, where the page was absent
    // or below 400 before, so 404 to 500 is not new. For an external page without strict, 403 does
    // not count as failing, so 200 to 403 is not new while 403 to 404 is. Strict counts 403, which
    // turns both around.
    const Case cases[] = {
        {"404 both times", 404, 404, false, false, false},
        {"404 became 500", 404, 500, false, false, false},
        {"200 became 404", 200, 404, false, false, true},
        {"a new page answering 404", 0, 404, false, false, true},
        {"404 became 200", 404, 200, false, false, false},
        {"a new page answering 200", 0, 200, false, false, false},
        {"399 became 400", 399, 400, false, false, true},
        {"external 200 became 403: unverified", 200, 403, true, false, false},
        {"external 200 became 403, strict", 200, 403, true, true, true},
        {"external 403 became 404", 403, 404, true, false, true},
        {"external 403 became 404, strict", 403, 404, true, true, false},
        {"internal 200 became 403", 200, 403, false, false, true},
    };
    for (const Case& c : cases) {
        std::vector<PageSpec> before = {{.uri = u"http://s/"}};
        if (c.before)
            before.push_back({.uri = u"http://s/p", .statusCode = c.before});
        PageTable previous = MakeTable(before);
        PageTable current = MakeTable({{.uri = u"http://s/"}, {.uri = u"http://s/p", .statusCode = c.after}});
        // PageSpec has no external field, so the flag is set on the built records; Find gives null
        // for /p in a previous crawl that lacks it.
        for (PageTable* table : {&previous, &current}) {
            if (PageRecord* page = table->Find(u"http://s/p"))
                page->external = c.external;
        }
        EXPECT_EQ(HasNewFailure(previous, current, c.strict), c.isNew) << c.name;
    }
}

TEST(Findings, LastBecomesAnIsoDateInBothForms)
{
    // The month/day/year form with slashes and the day.month.year form with dots give the same ISO
    // text. Mixed separators, missing seconds, non-digits and the empty string give an empty
    // result.
    EXPECT_EQ(IsoDateFromLast(u"12/14/2026 01:02:03"), "2026-12-14T01:02:03");
    EXPECT_EQ(IsoDateFromLast(u"14.12.2026 01:02:03"), "2026-12-14T01:02:03");
    for (std::u16string_view other : {u"", u"14.12/2026 01:02:03", u"12/14/2026 01:02", u"ab/cd/efgh ij:kl:mn"})
        EXPECT_EQ(IsoDateFromLast(other), "") << ToUtf8(other);
}

}  // namespace
}  // namespace corvane::test
