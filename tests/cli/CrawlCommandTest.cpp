/*
 * Tests the crawl command end to end with local FixtureSite servers and a TempWorkspace. They
 * cover exit codes (0 clean, 1 something broken, 2 refused, 130 interrupted), what a crawl saves
 * and which settings it stores. Two helpers stop a crawl part-way. InterruptedCrawl raises SIGINT
 * once the crawl has requested a slow page. HeldCrawl runs the crawl on a second thread and runs
 * other commands while that page's answer is held. Both poll the site's request count every 5 ms,
 * up to a 20-second deadline, before acting.
 */
#include "CliTestSupport.h"
#include "support/FixtureSite.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <regex>
#include <thread>
#include <unistd.h>

namespace corvane::cli::test {
namespace {

using corvane::test::FixtureSite;

// Plain substring test, used alike on captured output, written files and JSON.
bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(CrawlCommand, ACompletedCrawlIsSavedAndTheExitCodeTellsWhetherSomethingIsBroken)
{
    FixtureSite site;
    site.Add("/", {200, "text/html", "<a href=\"ok.html\">ok</a>", ""});
    site.Add("/ok.html", {200, "text/html", "<p>fine</p>", ""});
    TempWorkspace workspace;

    // `--threads 3` is stored as the website's THREADS setting, which `show 1` prints as a
    // tab-separated line.
    const CliResult first = workspace.Run({"crawl", site.Url("/"), "--quiet", "--threads", "3"});
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_TRUE(Has(first.out, "Records")) << first.out;
    EXPECT_TRUE(Has(first.out, "crawl result: ")) << first.out;
    EXPECT_TRUE(Has(workspace.Run({"show", "1"}).out, "THREADS\t3\n"));
    // A saved crawl removes the "never crawled" mark from the website's list entry.
    EXPECT_FALSE(Has(workspace.Run({"list"}).out, "never crawled"));

    // The same URI again reuses the website; now a page is missing.
    site.Add("/ok.html", {200, "text/html", "<a href=\"gone.html\">gone</a>", ""});
    // Exit 1 because ok.html now links to gone.html, which the site does not serve. Crawling by
    // website number 1 gives the same result.
    EXPECT_EQ(workspace.Run({"crawl", site.Url("/"), "--quiet"}).code, 1);
    EXPECT_EQ(workspace.Run({"crawl", "1", "--quiet"}).code, 1);
    const CliResult list = workspace.Run({"list"});
    // Exactly one line in the list output: the three crawls left a single website.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << list.out;

    // The sitemap is written inside the workspace folder, so TempWorkspace's destructor removes it
    // too.
    const std::filesystem::path sitemap = workspace.Folder() / "out.xml";
    const CliResult written = workspace.Run({"sitemap", "1", "--xml", "-o", sitemap.string()});
    EXPECT_EQ(written.code, 0) << written.err;
    std::ifstream file(sitemap);
    const std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Has(xml, "<loc>" + site.Url("/ok.html") + "</loc>")) << xml;
}

// A start page that never answered still produces a saved result line, and it exits 1 rather than
// 2.
TEST(CrawlCommand, AStartPageThatNeverAnsweredExitsOne)
{
    TempWorkspace workspace;
    const CliResult result = workspace.Run({"crawl", corvane::test::RefusedUrl(), "--quiet", "--retries", "0"});
    EXPECT_EQ(result.code, 1) << result.err;
    EXPECT_TRUE(Has(result.out, "crawl result: ")) << result.out;
}

// A workspace kept in a checkout may hold a symlink committed under the lock file's name: the crawl
// must not truncate the file it points to.
TEST(CrawlCommand, ASymlinkInPlaceOfTheCrawlLockIsRefusedWithoutTouchingItsTarget)
{
    TempWorkspace workspace;
    const std::filesystem::path victim = workspace.Folder() / "victim.txt";
    std::ofstream(victim) << "precious\n";
    // The symlink is created before any command runs, so the crawl finds it exactly where it would
    // create its lock file.
    std::filesystem::create_symlink(victim, workspace.Folder() / ".corvane-crawl.lock");
    const CliResult result = workspace.Run({"crawl", corvane::test::RefusedUrl(), "--quiet"});
    // Exit 2, and the victim stays 9 bytes, the length of "precious\n", so it was neither
    // truncated nor given a process id.
    EXPECT_EQ(result.code, 2);
    EXPECT_TRUE(Has(result.err, "is a symlink or not a regular file")) << result.err;
    EXPECT_EQ(std::filesystem::file_size(victim), 9u);
}

TEST(CrawlCommand, ListFlagsGivenOnEveryRunAddTheirEntryOnce)
{
    FixtureSite site;
    site.Add("/", {200, "text/plain", "", ""});
    TempWorkspace workspace;
    const std::vector<std::string> flags = {"--include", site.Url("/"), "--exclude", "/blog", "--blacklist", "ads"};
    // Each run repeats the same include, exclude and blacklist flags and adds one more spelling of
    // /blog, differing in case or surrounding spaces. After three runs, show still holds one line
    // for each entry.
    for (const std::string spelling : {"/blog", "/BLOG", " /blog "}) {
        std::vector<std::string> words = {"crawl", site.Url("/"), "--quiet"};
        words.insert(words.end(), flags.begin(), flags.end());
        words.insert(words.end(), {"--exclude", spelling});
        ASSERT_EQ(workspace.Run(words).code, 0);
    }
    const std::string shown = workspace.Run({"show", "1"}).out;
    EXPECT_TRUE(Has(shown, "INCLUDES\t" + site.Url("/") + "\n")) << shown;
    EXPECT_TRUE(Has(shown, "EXCLUDES\t/blog\n")) << shown;
    EXPECT_TRUE(Has(shown, "BLACKLIST\tads\n")) << shown;
    // An exclude made only of a space is refused with exit 2.
    EXPECT_EQ(workspace.Run({"crawl", "1", "--quiet", "--exclude", " "}).code, 2);
}

TEST(CrawlCommand, UnverifiedLinksCountOnlyWithStrictAndShowInTheSummaryAndTheJson)
{
    FixtureSite social;
    // Status 999 is neither success nor a usual error class. The lenient crawl reports it as one
    // unverified link and exits 0, while `--strict` on the next crawl turns the same finding into
    // exit 1.
    social.Add("/profile", {999, "text/html", "", ""});
    FixtureSite site;
    site.Add("/", {200, "text/html", "<a href=\"" + social.Url("/profile") + "\">me</a>", ""});
    TempWorkspace workspace;

    const CliResult lenient = workspace.Run({"crawl", site.Url("/"), "--quiet", "--check-external"});
    EXPECT_EQ(lenient.code, 0) << lenient.err;
    EXPECT_TRUE(Has(lenient.out, "External 4xx")) << lenient.out;
    // The regex pins the Unverified row to 1 and the row after it, Throttled answers, to 0,
    // allowing any run of spaces between a label and its count.
    EXPECT_TRUE(std::regex_search(lenient.out, std::regex("\nUnverified links +1\nThrottled answers +0\n")))
        << lenient.out;
    EXPECT_EQ(workspace.Run({"crawl", "1", "--quiet", "--strict"}).code, 1);

    const CliResult json = workspace.Run({"grid", "1", "--format", "json", "--verdict", "unverified"});
    ASSERT_EQ(json.code, 0) << json.err;
    EXPECT_TRUE(Has(json.out, "\"uri\":\"" + social.Url("/profile") + "\"")) << json.out;
    EXPECT_TRUE(Has(json.out, "\"verdict\":\"unverified\",\"rechecked\":false}")) << json.out;
    EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 3) << json.out;  // [, one page, ]
    // "fine" is not an accepted `--verdict` value, so grid exits 2.
    EXPECT_EQ(workspace.Run({"grid", "1", "--verdict", "fine"}).code, 2);
}

// A saved crawl is detected by any file directly in the workspace folder whose name ends in
// ".root". Subfolders are not searched.
bool HasCrawlResult(const TempWorkspace& workspace)
{
    for (const auto& entry : std::filesystem::directory_iterator(workspace.Folder())) {
        if (entry.path().string().ends_with(".root"))
            return true;
    }
    return false;
}

// A crawl of a site whose second page answers slowly, one fetch at a time, sent SIGINT `interrupts`
// times once it waits on that page, so that the crawl's own handler is in place.
struct InterruptedCrawl {
    FixtureSite site;
    TempWorkspace workspace;
    CliResult result;

    // Everything runs in the constructor. The interrupter thread waits for the crawl's HEAD
    // request for /slow. Only if exactly one arrived does it raise SIGINT `interrupts` times;
    // otherwise it releases the site.
    InterruptedCrawl(int interrupts, std::chrono::milliseconds slowness)
    {
        site.Add("/", {200, "text/html", "<a href=\"slow\">slow</a><a href=\"z\">z</a>", ""});
        site.Add("/slow", {200, "text/plain", "", "", slowness});
        std::thread interrupter([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (site.Count("HEAD /slow") == 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (site.Count("HEAD /slow") == 1) {
                for (int i = 0; i < interrupts; ++i)
                    std::raise(SIGINT);
            } else {
                site.Release();
            }
        });
        // `--threads 1` fetches one page at a time, which is what places /z behind /slow in the
        // queue.
        result = workspace.Run({"crawl", site.Url("/"), "--quiet", "--timeout", "60", "--threads", "1"});
        // Joining must happen before the constructor returns, because a joinable std::thread that
        // is destroyed calls std::terminate.
        interrupter.join();
        site.Release();
    }
};

TEST(CrawlCommand, ASecondCtrlCStopsTheCrawlAndSavesNothing)
{
    // The 60-second slowness keeps /slow pending, so only the two interrupts end the crawl. Exit
    // 130, the usual shell code for SIGINT, and no .root file show that it stopped without saving.
    const InterruptedCrawl crawl(2, std::chrono::seconds(60));
    EXPECT_EQ(crawl.result.code, 130) << crawl.result.err;
    EXPECT_TRUE(Has(crawl.result.err, "nothing was saved")) << crawl.result.err;
    EXPECT_FALSE(HasCrawlResult(crawl.workspace));
    EXPECT_TRUE(Has(crawl.workspace.Run({"list"}).out, "never crawled"));
}

TEST(CrawlCommand, AFirstCtrlCFinishesTheCrawlWithWhatItHas)
{
    // The slow page is answered after the interrupt was seen; the page after it is never fetched.
    const InterruptedCrawl crawl(1, std::chrono::seconds(3));
    // The one record never fetched is /z. The exit is still 130, but a report is written and a
    // .root result file is saved.
    EXPECT_EQ(crawl.result.code, 130) << crawl.result.err;
    EXPECT_TRUE(Has(crawl.result.err, "ended on the interrupt; 1 records were never fetched")) << crawl.result.err;
    EXPECT_TRUE(Has(crawl.result.out, "report: ")) << crawl.result.out;
    EXPECT_TRUE(HasCrawlResult(crawl.workspace));
    // No HEAD request for /z shows that no further fetch started once the interrupt was seen.
    EXPECT_EQ(crawl.site.Count("HEAD /z"), 0u);
    const CliResult grid = crawl.workspace.Run({"grid", "1"});
    // The grid marks the unfetched record with a status of 0 and a "not fetched" note.
    EXPECT_TRUE(Has(grid.out, "0 (not fetched")) << grid.out;
}

TEST(CrawlCommand, APageBudgetEndsTheCrawlWithTheRestListedAsNeverFetched)
{
    FixtureSite site;
    site.Add("/", {200, "text/html", "<a href=\"a\">a</a><a href=\"b\">b</a>", ""});
    site.Add("/a", {200, "text/plain", "", ""});
    TempWorkspace workspace;
    // The test expects / and /a to use up the budget of 2, leaving /b as the one record never
    // requested. A crawl ended by its budget still exits 0.
    const CliResult result = workspace.Run({"crawl", site.Url("/"), "--quiet", "--threads", "1", "--max-pages", "2"});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(Has(result.err, "ended at a budget; 1 records were never fetched")) << result.err;
    EXPECT_EQ(site.Count("HEAD /b"), 0u);
    EXPECT_TRUE(Has(workspace.Run({"show", "1"}).out, "MAXPAGES\t2\n"));
}

// A workspace with one website whose "/slow" page holds its crawl until `during` has run.
class HeldCrawl {
public:
    // The website is added in the constructor of a fresh workspace, and the tests address it as
    // number 1.
    HeldCrawl()
    {
        site_.Add("/", {200, "text/html", "<a href=\"slow\">slow</a>", ""});
        site_.Add("/slow", {200, "text/plain", "", "", std::chrono::seconds(60)});
        EXPECT_EQ(workspace_.Run({"add", "Site", site_.Url("/")}).code, 0);
    }
    const TempWorkspace& Workspace() const { return workspace_; }

    // Runs `crawl 1` on a second thread and waits until it has sent HEAD /slow. It then runs
    // `during` while that answer is held, releases the site and joins. `crawl` is written by the
    // thread and read only after join, which orders the two accesses.
    CliResult Crawl(const std::function<void()>& during)
    {
        CliResult crawl;
        std::thread crawler([&] { crawl = workspace_.Run({"crawl", "1", "--quiet"}); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (site_.Count("HEAD /slow") == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        during();
        site_.Release();
        crawler.join();
        return crawl;
    }

private:
    FixtureSite site_;
    TempWorkspace workspace_;
};

TEST(CrawlCommand, TheCrawlWritesOnlyItsDateOntoSettingsChangedMeanwhile)
{
    HeldCrawl held;
    const TempWorkspace& workspace = held.Workspace();
    // Both set commands run while the crawl is still waiting on /slow. Afterwards they must
    // survive the crawl's completion, which only adds its date.
    const CliResult crawl = held.Crawl([&] {
        EXPECT_EQ(workspace.Run({"set", "1", "THREADS", "7"}).code, 0);
        EXPECT_EQ(workspace.Run({"set", "1", "NAME", "Renamed"}).code, 0);
    });
    EXPECT_EQ(crawl.code, 0) << crawl.err;
    const std::string shown = workspace.Run({"show", "1"}).out;
    EXPECT_TRUE(Has(shown, "THREADS\t7\n")) << shown;
    EXPECT_TRUE(Has(shown, "NAME\tRenamed\n")) << shown;
    EXPECT_FALSE(Has(workspace.Run({"list"}).out, "never crawled"));
}

TEST(CrawlCommand, AWebsiteDeletedDuringItsCrawlStaysDeleted)
{
    HeldCrawl held;
    const TempWorkspace& workspace = held.Workspace();
    const CliResult crawl = held.Crawl([&] { EXPECT_EQ(workspace.Run({"delete", "1", "--yes"}).code, 0); });
    EXPECT_EQ(crawl.code, 2);
    EXPECT_TRUE(Has(crawl.err, "corvane: the website was deleted during its crawl")) << crawl.err;
    // Every entry left must start with ".corvane-", so neither a project file nor a crawl result
    // was written back after the delete.
    for (const auto& entry : std::filesystem::directory_iterator(workspace.Folder()))
        EXPECT_TRUE(entry.path().filename().native().starts_with(".corvane-")) << entry.path();  // the lock files
}

TEST(CrawlCommand, ASecondCrawlInTheSameWorkspaceIsRefusedWhileOneRuns)
{
    HeldCrawl held;
    const TempWorkspace& workspace = held.Workspace();
    std::vector<CliResult> refused;
    const CliResult crawl = held.Crawl([&] {
        refused.push_back(workspace.Run({"crawl", "1", "--quiet"}));
        // The new URI must be refused before it is registered, which the list count below checks.
        refused.push_back(workspace.Run({"crawl", "http://127.0.0.1:9/", "--quiet"}));
    });
    EXPECT_EQ(crawl.code, 0) << crawl.err;
    for (const CliResult& result : refused) {
        EXPECT_EQ(result.code, 2);
        EXPECT_TRUE(Has(result.err, "a crawl is already running in " + workspace.Folder().string())) << result.err;
        // The process id is this test's own. The held crawl runs in a thread of this process, and
        // two lock objects for one file conflict even within a process.
        EXPECT_TRUE(Has(result.err, "(process " + std::to_string(::getpid()) + ")")) << result.err;
    }
    const std::string list = workspace.Run({"list"}).out;
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 1) << list;  // the refused URI made no website
}

TEST(CrawlCommand, OutOfRangeNumbersAreBroughtIntoRangeWithANote)
{
    FixtureSite site;
    site.Add("/", {200, "text/plain", "", ""});
    TempWorkspace workspace;
    // 500 threads become 50, a timeout of 0 becomes 1 and a rate of 5000 becomes 1000. Each change
    // gets a note on stderr, and the crawl still exits 0. `--timeout=0` exercises the joined
    // option=value form.
    const CliResult result = workspace.Run({"crawl", site.Url("/"), "--threads", "500", "--timeout=0", "--rate", "5000",
                                            "--host-connections", "3", "--backoff", "--quiet"});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(Has(result.err, "--threads 500 is outside 1..50; using 50")) << result.err;
    EXPECT_TRUE(Has(result.err, "--timeout 0 is outside 1..120; using 1")) << result.err;
    EXPECT_TRUE(Has(result.err, "--rate 5000 is outside 0..1000; using 1000")) << result.err;
    const std::string shown = workspace.Run({"show", "1"}).out;
    // The stored lines are checked in order: RATE at its clamped value, HOSTCONNECTIONS as given,
    // ROBOTS 0 and BACKOFF 1 from the bare `--backoff` flag.
    EXPECT_TRUE(Has(shown, "RATE\t1000\nHOSTCONNECTIONS\t3\nROBOTS\t0\nBACKOFF\t1\n")) << shown;
}

}  // namespace
}  // namespace corvane::cli::test
