/*
 * Tests the crawl window's model and view against a local fixture site. The model turns website
 * settings into a view holding texts, 17 statistics rows, one worker row per slot and the enabled
 * buttons, and each Refresh pulls the crawl's latest snapshot into that view. Tests drive Start,
 * Stop, Reset, Cancel and Close through Ready, Running, Paused, Finishing and Complete, polling
 * with RefreshUntil as the window's timer would. Other tests hand-build snapshots for
 * CrawlWindowView::Apply to check that only changed parts are reported and how progress and
 * outcome follow the state. The last tests check how worker column widths are read from and saved
 * to a profile file.
 */
#include "ui/CrawlWindowModel.h"
#include "ui/CrawlWindowColumns.h"

#include "store/LanguageTexts.h"
#include "store/ProfileFile.h"
#include "support/FixtureSite.h"
#include "support/TempFolder.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace corvane {
namespace {

using test::FixtureSite;

// Every text of the window gets a recognisable wording; the statistic labels are "label 307" to "label 323".
void LoadWindowTexts()
{
    // Each text number gets a short, distinct wording, so every expectation below can name exactly
    // which text it checks.
    std::string file = "0300=Crawl\n0301=Slot\n0302=Activity\n0303=Close\n0304=idle\n0305=What\n0306=Count\n"
                       "0324=Start\n0325=Stop\n0326=Reset\n0327=finishing\n0328=starting at\n"
                       "0974=complete\n0975=budget:\n0976=not fetched\n";
    // Texts 307 through 323 are 17 entries, one per statistics row; row r is expected to be titled
    // "label (307 + r)", so row 0 is "label 307".
    for (int n = 307; n <= 323; ++n)
        file += "0" + std::to_string(n) + "=label " + std::to_string(n) + "\n";
    LoadLanguageBytes(file);
}

// Loads the texts before each test, so every model and view built in a test sees the same wording.
class CrawlWindowTest : public testing::Test {
protected:
    void SetUp() override { LoadWindowTexts(); }
};

// Points the crawl at the fixture site's root with the given slot count; the title test expects
// NAME to show up as "Crawl - My site".
WebsiteSettings SiteSettings(const FixtureSite& site, int threads)
{
    WebsiteSettings settings;
    settings.projectFilePath = u"/tmp/site.kvel";
    settings.NAME = u"My site";
    settings.URI = site.Url16("/");
    settings.THREADS = threads;
    return settings;
}

// Pulls snapshots as the window's timer would, until `condition` holds or 20 seconds have passed.
template <typename Condition>
bool RefreshUntil(CrawlWindowModel& model, Condition condition)
{
    // The deadline turns a hung crawl into a failed assertion instead of a stuck test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        model.Refresh();
        if (condition(model.View()))
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // The short sleep keeps the loop from spinning while the crawl thread works; a state
        // reached between polls is seen on the next Refresh.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool InState(const CrawlWindowView& view, CrawlState state)
{
    return view.State() == state;
}

// Collects the activity column in slot order, e.g. {"finishing", "finishing"} for two slots.
std::vector<std::u16string> Activities(const CrawlWindowView& view)
{
    std::vector<std::u16string> texts;
    for (const CrawlWindowRow& row : view.WorkerRows())
        texts.push_back(row.second);
    return texts;
}

// No bounds check: row must be below the 17 statistics rows.
std::u16string Value(const CrawlWindowView& view, int row)
{
    return view.StatisticsRows()[row].second;
}

// Holds the completion hook on the crawl thread until opened, so the finishing state can be looked at.
class Gate {
public:
    // Blocks until Open has been called; the predicate returns at once after Open and guards
    // against spurious wake-ups.
    void Pass()
    {
        std::unique_lock lock(mutex_);
        signal_.wait(lock, [this] { return open_; });
    }
    // The flag is set under the lock and the notify comes after the lock is released, so each
    // waiter in Pass wakes to find open_ true.
    void Open()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        signal_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable signal_;
    bool open_ = false;
};

// Before Start, slot 1 already shows "starting at" the root URL and the others are idle. Refresh
// reports no change, Close is refused with the result left at Cancel, and the site receives no
// request.
TEST_F(CrawlWindowTest, OpensWithTitleLabelsStartRowAndOnlyStartEnabled)
{
    FixtureSite site;
    WebsiteSettings settings = SiteSettings(site, 3);
    CrawlWindowModel model(settings);
    const CrawlWindowView& view = model.View();

    EXPECT_EQ(view.Texts().title, u"Crawl - My site");
    EXPECT_EQ(view.Texts().closeCaption, u"Close");
    EXPECT_EQ(view.Texts().stopTooltip, u"Stop");
    EXPECT_EQ(view.Texts().workerActivityHeader, u"Activity");

    ASSERT_EQ(view.StatisticsRows().size(), 17u);
    for (int row = 0; row < 17; ++row)
        EXPECT_EQ(view.StatisticsRows()[row].first, u"label " + ToText(307 + row));
    const std::vector<std::u16string> startValues = {u"1", u"0", u"1", u"1", u"0", u"0", u"0", u"0", u"0",
                                                     u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0"};
    for (int row = 0; row < 17; ++row)
        EXPECT_EQ(Value(view, row), startValues[row]) << "row " << row;

    const std::vector<CrawlWindowRow> workers = {
        {u"1", u"starting at " + site.Url16("/")}, {u"2", u"idle"}, {u"3", u"idle"}};
    EXPECT_EQ(view.WorkerRows(), workers);
    EXPECT_EQ(view.Progress(), 0);
    EXPECT_EQ(view.Buttons(), (CrawlButtons{.start = true}));
    EXPECT_FALSE(model.Refresh().Any());
    EXPECT_FALSE(model.Close());
    EXPECT_EQ(model.Result(), CrawlWindowResult::Cancel);
    EXPECT_TRUE(site.Requests().empty());
}

TEST_F(CrawlWindowTest, OneWorkerRowPerSlotInUse)
{
    struct Case {
        int threads;
        std::size_t rows;
    };
    // The slot count is kept between 1 and 50: 0 threads still give one row and 80 give 50. The
    // last row's slot number always equals the row count.
    for (const Case& c : std::vector<Case>{{1, 1}, {50, 50}, {0, 1}, {80, 50}}) {
        WebsiteSettings settings;
        settings.URI = u"http://127.0.0.1:9/";
        settings.THREADS = c.threads;
        CrawlWindowModel model(settings);
        const auto& rows = model.View().WorkerRows();
        ASSERT_EQ(rows.size(), c.rows) << c.threads;
        EXPECT_EQ(rows.back().first, ToText(static_cast<std::int64_t>(c.rows)));
        EXPECT_EQ(rows.front().second, u"starting at http://127.0.0.1:9/");
    }
}

TEST_F(CrawlWindowTest, ACrawlRunsThroughFinishingToCompleteAndClosesWithOk)
{
    FixtureSite site;
    site.Add("/",
             {200, "text/html",
              "<html><body><a href=\"a.html\">a</a><a href=\"big.html\">big</a><a href=\"gone.html\">gone</a>"
              "<a href=\"http://other.invalid/x\">x</a></body></html>",
              ""});
    site.Add("/a.html", {200, "text/html", "<html><body>A</body></html>", ""});
    site.Add("/big.html", {200, "text/html", "<html><body>" + std::string(2000, 'x') + "</body></html>", ""});
    site.Add("/gone.html", {404, "text/plain", "gone", ""});

    Gate gate;
    WebsiteSettings settings = SiteSettings(site, 2);
    // The completion hook runs on the crawl thread and blocks in gate.Pass, which holds the crawl
    // in Finishing until the test opens the gate.
    CrawlWindowModel model(settings, [&](PageTable&) { gate.Pass(); });
    // Declared after the model, so it is destroyed first; the gate opens even when an ASSERT ends
    // the test early, and the crawl thread is never left blocked while the model is torn down.
    struct OpenOnExit {
        Gate& gate;
        ~OpenOnExit() { gate.Open(); }
    } openOnExit{gate};
    const CrawlWindowView& view = model.View();

    model.Start();
    // In Finishing the whole window is disabled, every worker says "finishing" and the bar shows 0
    // even though fetching is done.
    ASSERT_TRUE(RefreshUntil(model, [](const CrawlWindowView& v) { return InState(v, CrawlState::Finishing); }));
    EXPECT_EQ(view.Buttons(), (CrawlButtons{.windowEnabled = false}));
    EXPECT_EQ(Activities(view), std::vector<std::u16string>(2, u"finishing"));
    EXPECT_EQ(view.Progress(), 0);
    // The window is disabled: no button and no close box may act, and none may block on the crawl thread.
    model.Start();
    model.Reset();
    EXPECT_FALSE(model.Cancel());
    EXPECT_FALSE(model.Close());
    // The controller's own state proves that the ignored commands did not move the crawl out of
    // Finishing.
    EXPECT_EQ(model.Controller().State(), CrawlState::Finishing);

    // Releasing the gate lets the hook return, so the crawl can reach Complete.
    gate.Open();
    ASSERT_TRUE(RefreshUntil(model, [](const CrawlWindowView& v) { return InState(v, CrawlState::Complete); }));
    EXPECT_EQ(view.Buttons(), (CrawlButtons{.reset = true, .close = true}));
    EXPECT_EQ(Activities(view), std::vector<std::u16string>(2, u"idle"));
    EXPECT_EQ(view.Progress(), 100);
    EXPECT_EQ(view.Outcome(), u"complete");

    // Expected values after crawling the root, its three linked pages and the off-site link. Rows
    // 5 and 6 hold sizes, checked below; rows 13 to 15 are not checked.
    const std::vector<std::pair<int, std::u16string>> counts = {{0, u"5"},  {1, u"5"},  {2, u"0"},  {3, u"4"},
                                                                {4, u"1"},  {7, u"3"},  {8, u"0"},  {9, u"1"},
                                                                {10, u"0"}, {11, u"0"}, {12, u"0"}, {16, u"0"}};
    for (const auto& [row, text] : counts)
        EXPECT_EQ(Value(view, row), text) << "row " << row;
    // The sizes are the engine's to compute; here they must arrive in their rows, grouped.
    const auto values = ComputeStatistics(model.Controller().Table()).Rows();
    EXPECT_GT(values[6], 2000);
    EXPECT_EQ(Value(view, 5), GroupDigits(values[5]));
    EXPECT_EQ(Value(view, 6), GroupDigits(values[6]));
    // big.html alone is over 2000 bytes, so row 6 has at least four digits and its grouped text
    // must contain a "." separator, as in "1.000".
    EXPECT_NE(Value(view, 6).find(u'.'), std::u16string::npos);

    // Close succeeds only now that the crawl is complete; it sets the result to Ok and leaves the
    // settings' name as it was.
    EXPECT_TRUE(model.Close());
    EXPECT_EQ(model.Result(), CrawlWindowResult::Ok);
    EXPECT_EQ(settings.NAME, u"My site");
}

TEST_F(CrawlWindowTest, StopPausesResetStartsOverCancelEndsWithoutAWebsite)
{
    FixtureSite site;
    site.Add("/", {200, "text/html", "<html><body><a href=\"a.html\">a</a></body></html>", ""});
    // The long delay keeps the root fetch in flight, so slot 1 shows the URL it is fetching while
    // the crawl runs.
    site.SetDelay(std::chrono::seconds(30));
    WebsiteSettings settings = SiteSettings(site, 2);
    CrawlWindowModel model(settings);
    const CrawlWindowView& view = model.View();
    const std::u16string start = site.Url16("/");

    model.Start();
    ASSERT_TRUE(RefreshUntil(model, [&](const CrawlWindowView& v) {
        return InState(v, CrawlState::Running) && Activities(v) == std::vector<std::u16string>{start, u"idle"};
    }));
    EXPECT_EQ(view.Buttons(), (CrawlButtons{.stop = true, .reset = true}));
    EXPECT_FALSE(model.Close());

    // Stopping pauses the crawl and sets every worker idle. The root stays one record (row 0) but
    // not a checked one (row 1), and Close is still refused.
    model.Stop();
    ASSERT_TRUE(RefreshUntil(model, [](const CrawlWindowView& v) { return InState(v, CrawlState::Paused); }));
    EXPECT_EQ(view.Buttons(), (CrawlButtons{.start = true, .reset = true}));
    EXPECT_EQ(Activities(view), std::vector<std::u16string>(2, u"idle"));
    EXPECT_EQ(Value(view, 0), u"1");
    EXPECT_EQ(Value(view, 1), u"0");
    EXPECT_EQ(Value(view, 11), u"0");  // a stopped fetch is no failed attempt
    EXPECT_FALSE(model.Close());

    model.Start();
    ASSERT_TRUE(RefreshUntil(model, [&](const CrawlWindowView& v) { return Activities(v)[0] == start; }));
    // Reset during an in-flight fetch goes back to Ready with only Start enabled and the bar at 0,
    // keeping the one start record; a single Refresh is enough to see all this.
    model.Reset();
    model.Refresh();
    EXPECT_EQ(view.State(), CrawlState::Ready);
    EXPECT_EQ(view.Buttons(), (CrawlButtons{.start = true}));
    EXPECT_EQ(Activities(view), std::vector<std::u16string>(2, u"idle"));
    EXPECT_EQ(Value(view, 0), u"1");
    EXPECT_EQ(view.Progress(), 0);

    model.Start();
    ASSERT_TRUE(RefreshUntil(model, [&](const CrawlWindowView& v) { return Activities(v)[0] == start; }));
    // Cancel during a fetch succeeds and returns the controller to Ready. It also empties
    // projectFilePath and NAME in the caller's settings, so no website is kept.
    EXPECT_TRUE(model.Cancel());
    EXPECT_EQ(model.Result(), CrawlWindowResult::Cancel);
    EXPECT_EQ(model.Controller().State(), CrawlState::Ready);
    EXPECT_TRUE(settings.projectFilePath.empty());
    EXPECT_TRUE(settings.NAME.empty());
    site.Release();
}

// Always gives two default worker rows, whatever slot count the view under test was built with.
CrawlSnapshot Snapshot(CrawlState state, std::optional<int> progress, std::int64_t records = 1)
{
    CrawlSnapshot snapshot;
    snapshot.state = state;
    snapshot.progress = progress;
    snapshot.statistics.records = records;
    snapshot.workers.assign(2, WorkerRow{});
    return snapshot;
}

TEST_F(CrawlWindowTest, ViewReportsOnlyWhatChanged)
{
    WebsiteSettings settings;
    CrawlWindowView view(settings, 2);
    CrawlSnapshot running = Snapshot(CrawlState::Running, 40, 999);
    running.statistics.checked = 1000;
    running.buttons = {.stop = true, .reset = true};
    running.workers[1] = {WorkerRowKind::Fetching, u"http://h/x"};

    // The first Apply reports all 17 rows, both workers, progress and buttons. Values are grouped
    // in thousands with ".", so checked = 1000 shows as "1.000".
    CrawlWindowChanges changes = view.Apply(running);
    EXPECT_EQ(Value(view, 0), u"999");
    EXPECT_EQ(Value(view, 1), u"1.000");
    EXPECT_EQ(changes.statisticsRows.size(), 17u);  // every value was empty before
    EXPECT_EQ(changes.workerRows, (std::vector<int>{0, 1}));
    EXPECT_TRUE(changes.progress);
    EXPECT_TRUE(changes.buttons);
    EXPECT_EQ(view.Progress(), 40);
    // Applying an identical snapshot reports no change at all.
    EXPECT_FALSE(view.Apply(running).Any());

    // Changing one statistic and one worker reports just statistics row 0 and worker row 1;
    // progress and buttons are not reported.
    running.statistics.records = 1000;
    running.workers[1] = {};
    changes = view.Apply(running);
    EXPECT_EQ(changes.statisticsRows, std::vector<int>{0});
    EXPECT_EQ(changes.workerRows, std::vector<int>{1});
    EXPECT_FALSE(changes.progress);
    EXPECT_FALSE(changes.buttons);
}

TEST_F(CrawlWindowTest, ProgressFollowsTheCrawlState)
{
    struct Step {
        CrawlState state;
        std::optional<int> progress;
        int shown;
    };
    // Running and Paused show the snapshot's value, and an absent value keeps the last one shown.
    // Finishing always shows 0 and Complete always shows 100, whatever the snapshot says.
    const std::vector<Step> steps = {
        {CrawlState::Running, 40, 40},
        {CrawlState::Running, std::nullopt, 40},  // an empty table does not move the bar
        {CrawlState::Paused, 55, 55},
        {CrawlState::Finishing, 100, 0},
        {CrawlState::Complete, 0, 100},  // a full bar, not an empty one, says it ended
        {CrawlState::Running, 10, 10},
        {CrawlState::Ready, 0, 0},
    };
    WebsiteSettings settings;
    CrawlWindowView view(settings, 1);
    for (const Step& step : steps) {
        view.Apply(Snapshot(step.state, step.progress));
        EXPECT_EQ(view.Progress(), step.shown) << static_cast<int>(step.state);
    }
}

TEST_F(CrawlWindowTest, ACompleteCrawlSaysHowItEnded)
{
    struct Step {
        CrawlState state;
        std::int64_t neverFetched;
        std::u16string_view outcome;
        bool changed;
        bool atBudget;
    };
    // The outcome text exists only in Complete and is flagged as changed only when it differs;
    // leaving Complete clears it. A nonzero neverFetched count gives the budget wording with the
    // count grouped and sets EndedAtBudget.
    const std::vector<Step> steps = {
        {CrawlState::Running, 0, u"", false, false},
        {CrawlState::Finishing, 0, u"", false, false},
        {CrawlState::Complete, 0, u"complete", true, false},
        {CrawlState::Complete, 0, u"complete", false, false},
        {CrawlState::Ready, 0, u"", true, false},
        {CrawlState::Complete, 1234, u"budget: 1.234 not fetched", true, true},
    };
    WebsiteSettings settings;
    CrawlWindowView view(settings, 1);
    for (const Step& step : steps) {
        CrawlSnapshot snapshot = Snapshot(step.state, 50);
        snapshot.neverFetched = step.neverFetched;
        EXPECT_EQ(view.Apply(snapshot).outcome, step.changed) << static_cast<int>(step.state);
        EXPECT_EQ(view.Outcome(), step.outcome) << static_cast<int>(step.state);
        EXPECT_EQ(view.EndedAtBudget(), step.atBudget) << static_cast<int>(step.state);
    }
}

TEST(CrawlWindowColumns, StoredWidthsAreUsedOnlyWhenWiderThanFifty)
{
    struct Case {
        const char16_t* c1;
        const char16_t* c2;
        WorkerColumnWidths expected;
    };
    // A stored width counts only if it reads as more than 50; otherwise the defaults 100 and 500
    // apply. "120px" gives 120, so a leading number is enough, while "abc", "-300", "" and "50"
    // fall back.
    const std::vector<Case> cases = {
        {nullptr, nullptr, {100, 500}}, {u"51", u"700", {51, 700}},  {u"50", u"20", {100, 500}},
        {u"abc", u"-300", {100, 500}},  {u"120px", u"", {120, 500}},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        const auto config = folder / "config.ini";
        ProfileFile file;
        // The unrelated WINDOW key shows that other sections do not interfere. C1 and c2 are
        // written in different letter cases, and both are still found.
        file.SetText(u"WINDOW", u"TOP", u"1");
        if (c.c1)
            file.SetText(u"WORK", u"C1", c.c1);
        if (c.c2)
            file.SetText(u"work", u"c2", c.c2);
        ASSERT_TRUE(file.Save(config));
        EXPECT_EQ(ReadWorkerColumnWidths(config), c.expected) << (c.c1 ? ToUtf8(c.c1) : "none");
    }
}

TEST(CrawlWindowColumns, SavedWidthsAreReadBackBesideOtherKeys)
{
    test::TempFolder folder;
    const auto config = folder / "config.ini";
    ASSERT_TRUE(WriteProfileText(config, u"WORK", u"TOP", u"10"));
    // Saving the widths must leave the TOP key already in the WORK section untouched.
    ASSERT_TRUE(SaveWorkerColumnWidths(config, {80, 640}));
    EXPECT_EQ(ReadWorkerColumnWidths(config), (WorkerColumnWidths{80, 640}));
    EXPECT_EQ(ReadProfileText(config, u"WORK", u"TOP"), u"10");
    EXPECT_EQ(ReadProfileText(config, u"WORK", u"C1"), u"80");
}

}  // namespace
}  // namespace corvane
