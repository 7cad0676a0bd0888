#include "engine/CrawlController.h"

#include "support/FixtureSite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace corvane {
namespace {

using test::FixturePage;
using test::FixtureSite;

// "/" links to four pages, which link nowhere; fetched one at a time, in URI order.
void AddStar(FixtureSite& site, std::chrono::milliseconds startDelay = {})
{
    site.Add("/",
             {200, "text/html",
              "<a href=\"a.html\">a</a><a href=\"b.html\">b</a><a href=\"c.html\">c</a><a href=\"d.html\">d</a>", "",
              startDelay});
    for (const char* page : {"/a.html", "/b.html", "/c.html", "/d.html"})
        site.Add(page, {200, "text/html", "<p>leaf</p>", ""});
}

WebsiteSettings OneAtATime(const FixtureSite& site)
{
    WebsiteSettings settings;
    settings.URI = site.Url16("/");
    settings.THREADS = 1;
    return settings;
}

class FinishAfterFirstFetch : public CrawlObserver {
public:
    CrawlController* crawl = nullptr;
    void OnSnapshot(const CrawlSnapshot& snapshot) override
    {
        if (snapshot.fetchesDone == 1)
            crawl->FinishEarly();
    }
};

struct BudgetCase {
    const char* name;
    std::function<void(WebsiteSettings&)> budget;
    std::chrono::milliseconds startDelay;
    std::vector<std::string> fetched;       // paths that got requests
    std::vector<std::string> stopped = {};  // never fetched, though their fetch had begun
};

class CrawlBudget : public testing::TestWithParam<BudgetCase> {};

TEST_P(CrawlBudget, EndsTheCrawlWithTheRestNeverFetched)
{
    FixtureSite site;
    AddStar(site, GetParam().startDelay);
    WebsiteSettings settings = OneAtATime(site);
    GetParam().budget(settings);
    int completions = 0;
    CrawlController crawl(settings, nullptr, [&](PageTable& table) {
        ++completions;
        EXPECT_TRUE(table.AllChecked());
    });
    crawl.Start();
    crawl.Wait();

    EXPECT_EQ(crawl.State(), CrawlState::Complete);
    EXPECT_EQ(completions, 1);
    std::vector<std::string> fetched;
    std::int64_t neverFetched = 0;
    for (const PageRecord& record : crawl.Table()) {
        const std::string path(record.uri.begin() + static_cast<std::ptrdiff_t>(site.Url16("").size()),
                               record.uri.end());
        if (record.neverFetched) {
            ++neverFetched;
            EXPECT_EQ(record.statusCode, 0) << path;
            const auto& stopped = GetParam().stopped;
            const bool begun = std::find(stopped.begin(), stopped.end(), path) != stopped.end();
            EXPECT_EQ(site.Count("HEAD " + path), begun ? 1u : 0u) << path;
        } else {
            fetched.push_back(path);
            EXPECT_EQ(record.statusCode, 200) << path;
        }
    }
    EXPECT_EQ(fetched, GetParam().fetched);
    const CrawlSnapshot snapshot = crawl.Snapshot();
    EXPECT_EQ(snapshot.neverFetched, neverFetched);
    EXPECT_EQ(snapshot.statistics.checked, snapshot.statistics.records);
    EXPECT_EQ(snapshot.buttons, (CrawlButtons{.reset = true, .close = true}));
}

INSTANTIATE_TEST_SUITE_P(
    Budgets, CrawlBudget,
    testing::Values(
        BudgetCase{"NoneCrawlsAll", [](WebsiteSettings&) {}, {}, {"/", "/a.html", "/b.html", "/c.html", "/d.html"}},
        BudgetCase{"PagesCountAnsweredFetches", [](WebsiteSettings& s) { s.MAXPAGES = 2; }, {}, {"/", "/a.html"}},
        // The start page's links make five records, which is the budget: nothing more is fetched.
        BudgetCase{"RecordsStopDispatching", [](WebsiteSettings& s) { s.MAXRECORDS = 5; }, {}, {"/"}},
        BudgetCase{"RecordsAboveTheTableSizeChangeNothing",
                   [](WebsiteSettings& s) { s.MAXRECORDS = 6; },
                   {},
                   {"/", "/a.html", "/b.html", "/c.html", "/d.html"}},
        // Two answers of 600 ms each outlast a budget of one second: the start page's GET is stopped.
        BudgetCase{"TimeStopsTheRunningFetch",
                   [](WebsiteSettings& s) { s.MAXTIME = 1; },
                   std::chrono::milliseconds(600),
                   {},
                   {"/"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeldCase {
    const char* name;
    const char* heldPath;  // the request that holds the crawl for a minute
    std::function<void(FixtureSite&, WebsiteSettings&)> prepare;
};

// Whatever holds a crawl for a minute (a fetch that keeps the connection without answering, a robots.txt
// that does the same, a Crawl-delay between two requests) ends at a time budget of two seconds; the
// records it kept from being fetched are completed as never fetched. The bound leaves ten seconds for a
// busy machine; before, each case took a minute.
class TimeBudget : public testing::TestWithParam<HeldCase> {};

TEST_P(TimeBudget, EndsTheCrawlWhateverHoldsIt)
{
    FixtureSite site;
    AddStar(site);
    WebsiteSettings settings = OneAtATime(site);
    settings.TIMEOUT = 120;
    settings.MAXTIME = 2;
    GetParam().prepare(site, settings);
    CrawlController crawl(settings);
    const auto started = std::chrono::steady_clock::now();
    crawl.Start();
    crawl.Wait();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(12));
    site.Release();

    EXPECT_EQ(crawl.State(), CrawlState::Complete);
    EXPECT_EQ(site.Count(GetParam().heldPath), 1u);
    EXPECT_GT(crawl.Snapshot().neverFetched, 0);
    for (const PageRecord& record : crawl.Table()) {
        EXPECT_TRUE(record.checked);
        if (record.neverFetched) {
            EXPECT_EQ(record.errorCount, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Holds, TimeBudget,
    testing::Values(HeldCase{"ASilentPage", "HEAD /a.html",
                             [](FixtureSite& site, WebsiteSettings&) {
                                 site.Add("/a.html", {200, "text/html", "", "", std::chrono::minutes(1)});
                             }},
                    HeldCase{"ASilentRobotsTxt", "GET /robots.txt",
                             [](FixtureSite& site, WebsiteSettings& settings) {
                                 settings.ROBOTS = true;
                                 site.Add("/robots.txt", {200, "text/plain", "", "", std::chrono::minutes(1)});
                             }},
                    HeldCase{"ACrawlDelay", "GET /robots.txt",
                             [](FixtureSite& site, WebsiteSettings& settings) {
                                 settings.ROBOTS = true;
                                 // At most 30 s are taken, and only between two requests: the start page waits.
                                 site.Add("/robots.txt", {200, "text/plain", "user-agent: *\ncrawl-delay: 60\n", ""});
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrawlBudget, FinishingEarlyCompletesWithWhatWasFetched)
{
    FixtureSite site;
    AddStar(site);
    WebsiteSettings settings = OneAtATime(site);
    FinishAfterFirstFetch observer;
    CrawlController crawl(settings, &observer);
    observer.crawl = &crawl;
    crawl.SetSnapshotInterval(std::chrono::milliseconds(0));
    crawl.Start();
    crawl.Wait();
    EXPECT_EQ(crawl.State(), CrawlState::Complete);
    EXPECT_EQ(crawl.Snapshot().neverFetched, 4);
    EXPECT_EQ(site.Requests(), (std::vector<std::string>{"HEAD /", "GET /"}));
}

TEST(CrawlBudget, ResetStartsTheBudgetOver)
{
    FixtureSite site;
    AddStar(site);
    WebsiteSettings settings = OneAtATime(site);
    settings.MAXPAGES = 1;
    CrawlController crawl(settings);
    crawl.Start();
    crawl.Wait();
    EXPECT_EQ(crawl.State(), CrawlState::Complete);
    crawl.Reset();
    EXPECT_EQ(crawl.Table().size(), 1u);
    crawl.Start();
    crawl.Wait();
    EXPECT_EQ(crawl.State(), CrawlState::Complete);
    EXPECT_EQ(site.Count("HEAD /"), 2u);
    EXPECT_EQ(site.Count("HEAD /a.html"), 0u);
}

}  // namespace
}  // namespace corvane
