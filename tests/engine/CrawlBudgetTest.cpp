#include "engine/CrawlController.h"

#include "support/FixtureSite.h"

#include <gtest/gtest.h>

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
    std::vector<std::string> fetched;  // paths that got requests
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
            EXPECT_EQ(site.Count("HEAD " + path), 0u) << path;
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
        // Two answers of 600 ms each outlast a budget of one second.
        BudgetCase{"TimeIsCheckedBeforeEachDispatch",
                   [](WebsiteSettings& s) { s.MAXTIME = 1; },
                   std::chrono::milliseconds(600),
                   {"/"}}),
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
