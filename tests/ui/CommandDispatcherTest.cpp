/*
 * Drives CommandDispatcher through ScriptedShell, which records each shell call as a string and
 * plays back scripted dialog answers. Each test runs against a temporary workspace that holds real
 * project files. Every language text reads "T" plus its number, so expectations can name the texts
 * a page or dialog used. The tests cover which addresses may open, edits saved onto the file on
 * disk, workspace locks, indexed commands, crawls, deletion, reports, configuration and page
 * changes.
 */
#include "ui/CommandDispatcher.h"

#include "ScriptedShell.h"
#include "report/CommandUrls.h"
#include "store/CrawlResultFile.h"
#include "store/LanguageTexts.h"
#include "store/PathText.h"
#include "store/ProfileFile.h"
#include "store/ProjectFile.h"
#include "store/WorkspaceLock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include <unistd.h>

namespace corvane {
namespace {

using test::ScriptedShell;

// Every text reads "T" + its number, so a page or message shows which texts it used.
void LoadNumberedTexts()
{
    std::string file;
    for (int n = 1; n <= 999; ++n) {
        char line[32];
        // The number is padded to four digits; for example, n = 57 gives the line "0057=T57".
        std::snprintf(line, sizeof line, "%04d=T%d\n", n, n);
        file += line;
    }
    LoadLanguageBytes(file);
}

bool Contains(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class CommandDispatcherTest : public testing::Test {
protected:
    void SetUp() override
    {
        LoadNumberedTexts();
        // The first test only lets the loading page under this folder's res subfolder open.
        session_.application.paths.programFolder = "/opt/corvane/";
        // Appending "" gives the path a trailing separator.
        session_.application.paths.workspaceFolder = workspace_.Path() / "";
        session_.application.paths.configFile = workspace_ / "config.ini";
        // checkupdate relies on getting no answer from this address.
        session_.application.configuration.updateServer.baseUrl = u"http://127.0.0.1:9";  // nothing listens
        // The language tests compare against this name after switching back.
        session_.languageDisplayName = u"English";
    }

    // Creates a project file in the workspace, saves it and returns its path. A failed save is
    // reported without stopping the test.
    std::u16string AddWebsite(std::u16string name, std::u16string uri)
    {
        WebsiteSettings website;
        CreateNew(website, workspace_.Path());
        website.NAME = std::move(name);
        website.URI = std::move(uri);
        EXPECT_TRUE(Save(website));
        return website.projectFilePath;
    }

    // Shows the website list page, as the program does first, so that indexes mean something.
    void Enumerate()
    {
        dispatcher_.ShowWebsiteListPage();
        // Clearing the listing's records leaves the test with only the calls and pages that come
        // after it.
        shell_.calls.clear();
        shell_.pages.clear();
    }

    std::u16string IndexOf(const std::u16string& projectFilePath) const
    {
        const auto& paths = session_.websites.paths;
        // The result is the decimal position in session_.websites.paths. A path that is not in the
        // list gives the list size, which is an out-of-range index.
        return ToText(std::find(paths.begin(), paths.end(), projectFilePath) - paths.begin());
    }

    // Wraps a command path into its command URL and dispatches it the same way as a navigation.
    NavigationVerdict Go(std::u16string_view path) { return dispatcher_.Dispatch(CommandUrl(path)); }

    // Reads the project file afresh, so a check sees what is on disk and not what session_.website
    // holds.
    static WebsiteSettings Stored(const std::u16string& projectFilePath)
    {
        WebsiteSettings website;
        Load(website, projectFilePath);
        return website;
    }

    static void WriteFile(const std::u16string& path, const std::string& bytes)
    {
        // Binary mode writes bytes such as a byte order mark unchanged.
        std::ofstream(PathFromText(path), std::ios::binary) << bytes;
    }

    test::TempFolder workspace_;
    ScriptedShell shell_;
    ProgramSession session_;
    // The dispatcher takes shell_ and session_, which are declared above it and so are constructed
    // first.
    CommandDispatcher dispatcher_{shell_, session_};
};

TEST_F(CommandDispatcherTest, OnlyTheLoadingPageMayOpenAndOtherAddressesGoToTheDefaultProgram)
{
    struct Case {
        std::u16string url;
        NavigationVerdict verdict;
        std::vector<std::string> calls;
    };
    // Only the exact loading page may open. Every other address is cancelled and passed to the
    // shell's "open", even when it carries a command path on a lookalike host, in an embedded
    // query, with a leading space or in upper case.
    const std::vector<Case> cases = {
        {u"file:///opt/corvane/res/kvelload.html", NavigationVerdict::Allow, {}},
        {u"https://evil.example/kvelload.html", NavigationVerdict::Cancel, {"open https://evil.example/kvelload.html"}},
        {u"file:///tmp/res/kvelload.html", NavigationVerdict::Cancel, {"open file:///tmp/res/kvelload.html"}},
        {u"https://evil.example/?next=http://corvane.invalid/autoupdate",
         NavigationVerdict::Cancel,
         {"open https://evil.example/?next=http://corvane.invalid/autoupdate"}},
        {u"http://corvane.invalid.evil.example/editskipexternal",
         NavigationVerdict::Cancel,
         {"open http://corvane.invalid.evil.example/editskipexternal"}},
        {u" http://corvane.invalid/autoupdate", NavigationVerdict::Cancel, {"open  http://corvane.invalid/autoupdate"}},
        {u"https://example.org/page?a=1", NavigationVerdict::Cancel, {"open https://example.org/page?a=1"}},
        {u"http://corvane.invalid/EDITTHREADS", NavigationVerdict::Cancel, {"open http://corvane.invalid/EDITTHREADS"}},
        {u"http://elsewhere.invalid/closedetails",
         NavigationVerdict::Cancel,
         {"open http://elsewhere.invalid/closedetails"}},
    };
    for (const Case& c : cases) {
        shell_.calls.clear();
        // The raw address goes to Dispatch directly, without Go's command URL wrapping.
        EXPECT_EQ(dispatcher_.Dispatch(c.url), c.verdict) << ToUtf8(c.url);
        EXPECT_EQ(shell_.calls, c.calls) << ToUtf8(c.url);
    }
}

TEST_F(CommandDispatcherTest, NumericSettingsOpenOnTheirValueAndSaveOnOk)
{
    struct Case {
        std::u16string_view path;
        // A member pointer lets one loop check every numeric field.
        std::int32_t WebsiteSettings::*field;
        const char* title;
        std::int32_t entered;
    };
    const Case cases[] = {
        {u"editthreads5m", &WebsiteSettings::THREADS, "T256", 7},
        {u"edittimeout", &WebsiteSettings::TIMEOUT, "T287", 30},
        {u"editretries", &WebsiteSettings::MAXRETRIES, "T258", 3},
        {u"editdepth", &WebsiteSettings::MAXDEPTH, "T260", 4},
        {u"editmaxtitle", &WebsiteSettings::MAXTITLE, "T262", 70},
        {u"editmaxdesc", &WebsiteSettings::MAXDESC, "T264", 150},
        {u"editmaxkeywords", &WebsiteSettings::MAXKEYWORDS, "T266", 99},
        {u"editrate", &WebsiteSettings::RATE, "T938", 200},
        {u"edithostconnections", &WebsiteSettings::HOSTCONNECTIONS, "T942", 4},
    };
    const std::u16string path = AddWebsite(u"Site", u"http://site.test/");
    Load(session_.website, path);
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.path));
        shell_.calls.clear();
        shell_.numericOpened.clear();
        const std::int32_t before = session_.website.*c.field;
        // An empty answer acts as Cancel.
        shell_.numericAnswers = {std::nullopt};  // Cancel first: nothing changes, nothing is shown
        Go(c.path);
        // Cancelling records only the dialog call and shows no page.
        EXPECT_EQ(shell_.calls, std::vector<std::string>{std::string("numeric-dialog ") + c.title});
        EXPECT_EQ(Stored(path).*c.field, before);

        shell_.numericAnswers = {c.entered};
        Go(c.path);
        // The second opening must show the stored value, which shows that cancelling left the
        // value unchanged.
        ASSERT_EQ(shell_.numericOpened.size(), 2u);
        EXPECT_EQ(shell_.numericOpened[1].field, ToText(before));
        EXPECT_EQ(Stored(path).*c.field, c.entered);
        EXPECT_EQ(shell_.calls.back(), "html");
        // T201 marks the details page.
        EXPECT_NE(shell_.LastPage().find(u"T201"), std::u16string::npos);  // the details page
    }
}

TEST_F(CommandDispatcherTest, TogglesListsAndUserAgentAreSavedBeforeTheDetailsPageIsShown)
{
    const std::u16string path = AddWebsite(u"Site", u"http://site.test/");
    Load(session_.website, path);

    // Each toggle command flips the stored value once, so these expectations also fix the values
    // each flag starts from.
    Go(u"edithttpands");
    Go(u"editskipexternal");
    EXPECT_TRUE(Stored(path).HTTPANDS);
    EXPECT_FALSE(Stored(path).SKIPEXTERNAL);
    Go(u"editrobots");
    Go(u"editbackoff");
    // BACKOFF is toggled twice, so it ends where it began.
    Go(u"editbackoff");
    Go(u"editrecheck");
    EXPECT_TRUE(Stored(path).ROBOTS);
    EXPECT_FALSE(Stored(path).BACKOFF);
    EXPECT_TRUE(Stored(path).RECHECK);

    struct ListCase {
        std::u16string_view command;
        std::string call;
        std::vector<std::u16string> WebsiteSettings::*list;
    };
    const ListCase lists[] = {
        {u"editincludes", "list-editor 0", &WebsiteSettings::INCLUDES},
        {u"editexcludes", "list-editor 1", &WebsiteSettings::EXCLUDES},
        {u"edithomepagenames", "list-editor 2", &WebsiteSettings::HPNAMES},
        {u"editblacklist", "list-editor 3", &WebsiteSettings::BLACKLIST},
    };
    for (const ListCase& c : lists) {
        shell_.calls.clear();
        const std::vector<std::u16string> entered = {u"/a", u"/b"};
        // The answers are used in order: the first call cancels and the second enters the list.
        shell_.listAnswers = {std::nullopt, entered};
        Go(c.command);  // cancelled
        // A cancelled list edit records only the editor call.
        EXPECT_EQ(shell_.calls, std::vector<std::string>{c.call});
        Go(c.command);
        EXPECT_EQ(Stored(path).*c.list, entered) << c.call;
    }

    shell_.calls.clear();
    shell_.userAgentAnswers = {u"GBM"};
    Go(u"edituseragent");
    EXPECT_EQ(shell_.calls.front(), "user-agent-dialog N");
    EXPECT_EQ(Stored(path).USERAGENT, u"GBM");
}

TEST_F(CommandDispatcherTest, EditsGoOntoTheProjectFileAsItIsNowAndADeletedWebsiteStaysDeleted)
{
    const std::u16string path = AddWebsite(u"Site", u"http://site.test/");
    Load(session_.website, path);

    // The command line changes the file while the details page shows the old values.
    WebsiteSettings other = Stored(path);
    other.MAXDEPTH = 9;
    other.HTTPANDS = true;
    other.EXCLUDES = {u"/private"};
    ASSERT_TRUE(Save(other));

    shell_.numericAnswers = {7};
    Go(u"editthreads");
    shell_.listAnswers = {std::vector<std::u16string>{u"/shop"}};
    Go(u"editincludes");
    Go(u"editskipexternal");
    const WebsiteSettings stored = Stored(path);
    EXPECT_EQ(stored.THREADS, 7);
    EXPECT_EQ(stored.INCLUDES, std::vector<std::u16string>{u"/shop"});
    // The file still held the default value, so one toggle must leave SKIPEXTERNAL different from
    // it.
    EXPECT_NE(stored.SKIPEXTERNAL, WebsiteSettings{}.SKIPEXTERNAL);
    // Fields the dialogs did not touch keep the values written by the other writer.
    EXPECT_EQ(stored.MAXDEPTH, 9);
    EXPECT_TRUE(stored.HTTPANDS);
    EXPECT_EQ(stored.EXCLUDES, std::vector<std::u16string>{u"/private"});

    // Deleted on the command line: an edit neither brings the file back nor shows the details page.
    ASSERT_TRUE(std::filesystem::remove(PathFromText(path)));
    shell_.userAgentAnswers = {u"GBM"};
    Go(u"edituseragent");
    EXPECT_FALSE(std::filesystem::exists(PathFromText(path)));
    // These buttons identify the website list page, which also appears after closedetails.
    EXPECT_EQ(shell_.buttons, (PageButtons{false, true, true}));  // the website list
}

TEST_F(CommandDispatcherTest, AnEditWaitsForTheCommandLinesEditLock)
{
    const std::u16string path = AddWebsite(u"Site", u"http://site.test/");
    Load(session_.website, path);
    // Holding the lock in an optional lets the test release it mid-way with reset().
    std::optional<WorkspaceLock> commandLine{std::in_place};
    ASSERT_EQ(WorkspaceLock::LockForEdit(session_.application.paths.workspaceFolder, *commandLine),
              WorkspaceLock::Outcome::Locked);

    shell_.numericAnswers = {7};
    // The edit runs on its own thread because it blocks until the lock is free.
    std::thread desktop([&] { Go(u"editthreads"); });
    // After 200 ms the edit should still be waiting, so the file must still hold the default
    // THREADS.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::int32_t whileLocked = Stored(path).THREADS;
    // Releasing the lock lets the edit finish, and join waits for it before the final check.
    commandLine.reset();
    desktop.join();
    EXPECT_EQ(whileLocked, WebsiteSettings{}.THREADS);
    EXPECT_EQ(Stored(path).THREADS, 7);
}

TEST_F(CommandDispatcherTest, AddAndEditWebsiteTakeTheDialogsNameAndCanonicalUri)
{
    // A cancelled dialog creates no website.
    shell_.websiteAnswers = {std::nullopt};
    Go(u"addwebsite");
    EXPECT_EQ(shell_.calls, std::vector<std::string>{"website-dialog"});
    Enumerate();
    EXPECT_EQ(session_.websites.size(), 0u);

    // The entered URI has no scheme and contains "..". It must be stored with an http scheme and
    // without dot segments.
    shell_.websiteAnswers = {WebsiteDialogState{u"Shop & Co", u"shop.test/a/../b"}};
    Go(u"addwebsite");
    Enumerate();
    ASSERT_EQ(session_.websites.size(), 1u);
    const WebsiteSettings added = Stored(session_.websites.paths[0]);
    EXPECT_EQ(added.NAME, u"Shop & Co");
    EXPECT_EQ(added.URI.find(u".."), std::u16string::npos);
    EXPECT_TRUE(added.URI.starts_with(u"http")) << ToUtf8(added.URI);

    Load(session_.website, session_.websites.paths[0]);
    shell_.websiteAnswers = {WebsiteDialogState{u"Shop", u"http://shop.test/"}};
    Go(u"editdetails");
    // All three dialog openings are recorded. The third, which is the edit, must be pre-filled
    // with the stored name.
    ASSERT_EQ(shell_.websiteOpened.size(), 3u);
    EXPECT_EQ(shell_.websiteOpened[2].name, u"Shop & Co");
    EXPECT_EQ(Stored(session_.websites.paths[0]).NAME, u"Shop");
}

TEST_F(CommandDispatcherTest, IndexedCommandsLoadTheirWebsiteFirst)
{
    const std::u16string first = AddWebsite(u"First", u"http://first.test/");
    const std::u16string second = AddWebsite(u"Second", u"http://second.test/");
    Enumerate();
    const std::u16string secondIndex = IndexOf(second);

    Go(u"opengrid?" + secondIndex);
    // Without an index, opengrid uses the website already loaded by the previous command, so
    // "Second" appears twice.
    Go(u"opengrid");  // the current website, nothing loaded
    EXPECT_EQ(shell_.gridNames, (std::vector<std::u16string>{u"Second", u"Second"}));

    Go(u"runwebsite?" + secondIndex);
    EXPECT_EQ(shell_.crawledNames.back(), u"Second");
    EXPECT_EQ(shell_.calls.back(), "crawl");  // not finished: nothing shown

    // Reset clears the loaded website, so a name check after the next command shows that the
    // command loaded website 0 itself.
    session_.website.Reset();
    Go(u"runwebsite?abc");  // no digits: website 0
    EXPECT_EQ(shell_.crawledNames.back(), Stored(session_.websites.paths[0]).NAME);

    shell_.calls.clear();
    // Index 7 lies past the two websites and -1 is negative, so neither command makes a shell
    // call.
    Go(u"runwebsite?7");
    Go(u"runwebsite?-1");
    EXPECT_TRUE(shell_.calls.empty());
    (void)first;
}

TEST_F(CommandDispatcherTest, AnyIndexedCommandDoesNothingWithAnEmptyList)
{
    // With no list enumerated, every indexed command cancels without making a shell call.
    for (const auto path :
         {u"editwebsite?0", u"runwebsite?0", u"deletewebsite?0", u"reportwebsite?0", u"opengrid?0", u"sitemap?0"}) {
        EXPECT_EQ(Go(path), NavigationVerdict::Cancel);
    }
    EXPECT_TRUE(shell_.calls.empty());
}

TEST_F(CommandDispatcherTest, AFinishedCrawlShowsTheReportPageAndAnUnfinishedOneFromDetailsReloads)
{
    const std::u16string path = AddWebsite(u"Site", u"http://site.test/");
    // The main report sits beside the project file and takes the ".report.html" suffix.
    WriteFile(path + u".report.html", "main report");
    Enumerate();

    shell_.crawlResults = {true};
    Go(u"runwebsite?0");
    // A finished crawl is followed by a button change and then the report's contents as a page.
    EXPECT_EQ(shell_.calls, (std::vector<std::string>{"crawl", "buttons 111", "html"}));
    EXPECT_EQ(shell_.LastPage(), u"main report");

    shell_.calls.clear();
    // rundetails with an unfinished crawl reloads the website from its file, which drops this
    // in-memory change, and then shows the details page.
    session_.website.NAME = u"changed in memory only";
    shell_.crawlResults = {false};
    Go(u"rundetails");
    EXPECT_EQ(session_.website.NAME, u"Site");
    EXPECT_NE(shell_.LastPage().find(u"T201"), std::u16string::npos);
}

TEST_F(CommandDispatcherTest, ACrawlInTheWorkspaceKeepsTheCrawlWindowShutAndTheWindowHoldsTheCrawlLock)
{
    AddWebsite(u"Site", u"http://site.test/");
    Enumerate();
    const std::filesystem::path folder = session_.application.paths.workspaceFolder;

    // Another crawl (a lock object of its own counts as another process) is named, and nothing crawls.
    {
        WorkspaceLock other;
        std::string holder;
        ASSERT_EQ(WorkspaceLock::LockForCrawl(folder, other, holder), WorkspaceLock::Outcome::Locked);
        EXPECT_EQ(Go(u"runwebsite?0"), NavigationVerdict::Cancel);
        // The message names the workspace folder and the process id of the lock holder, which here
        // is this test process.
        EXPECT_EQ(shell_.calls,
                  std::vector<std::string>{"info T821\n\n" + folder.string() + "\nT822 " + std::to_string(::getpid()) +
                                           "|T300"});
        EXPECT_TRUE(shell_.crawledNames.empty());
    }

    // Once it ended the window opens, and holds the lock for as long as it is open.
    std::optional<WorkspaceLock::Outcome> whileOpen;
    // The callback runs while the crawl window is open, and a second crawl lock taken then must
    // come back Busy.
    shell_.whileCrawlWindowIsOpen = [&] {
        WorkspaceLock cli;
        std::string holder;
        whileOpen = WorkspaceLock::LockForCrawl(folder, cli, holder);
    };
    Go(u"runwebsite?0");
    EXPECT_EQ(shell_.crawledNames, std::vector<std::u16string>{u"Site"});
    EXPECT_EQ(whileOpen, WorkspaceLock::Outcome::Busy);
    // Once the window has closed, the crawl lock can be taken again.
    WorkspaceLock after;
    std::string holder;
    EXPECT_EQ(WorkspaceLock::LockForCrawl(folder, after, holder), WorkspaceLock::Outcome::Locked);
}

TEST_F(CommandDispatcherTest, DeletingAsksFirstAndYesRemovesEveryFileOfTheWebsite)
{
    const std::u16string keep = AddWebsite(u"Keep", u"http://keep.test/");
    const std::u16string gone = AddWebsite(u"Gone", u"http://gone.test/");
    for (const std::u16string_view suffix : kWebsiteFileSuffixes) {
        // The empty suffix stands for the project file itself, which AddWebsite already wrote.
        if (!suffix.empty())
            WriteFile(gone + std::u16string(suffix), "x");
    }
    Enumerate();
    const std::u16string index = IndexOf(gone);

    // Answering No must leave every file in place.
    shell_.yesNoAnswers = {false};
    Go(u"deletewebsite?" + index);
    // The question shows the website's name and URI.
    EXPECT_EQ(shell_.calls, std::vector<std::string>{"ask T118\n\nGone\nhttp://gone.test/|T119"});
    EXPECT_TRUE(std::filesystem::exists(PathFromText(gone)));

    shell_.calls.clear();
    shell_.yesNoAnswers = {true};
    Go(u"deletewebsite?" + index);
    // Answering Yes removes the file for every suffix, the project file included.
    for (const std::u16string_view suffix : kWebsiteFileSuffixes)
        EXPECT_FALSE(std::filesystem::exists(PathFromText(gone + std::u16string(suffix)))) << ToUtf8(suffix);
    EXPECT_EQ(shell_.calls.back(), "html");
    // The list is refreshed and now holds only the website that was kept.
    EXPECT_EQ(session_.websites.paths, std::vector<std::u16string>{keep});
}

TEST_F(CommandDispatcherTest, ReportCommandsShowTheirFileAndAMissingFileSaysSo)
{
    const std::u16string path = AddWebsite(u"Site", u"http://site.test/");
    Load(session_.website, path);
    // Each report command maps to the suffix of the file it shows.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"showreport", u".report.html"},
        {u"reportexternal", u".report.full.external.html"},
        {u"reportinternal", u".report.full.internal.html"},
        {u"reportbrokenlinks", u".report.404.html"},
        {u"reportredirects", u".report.3xx.html"},
        {u"reportclienterror", u".report.4xx.html"},
        {u"reportservererror", u".report.5xx.html"},
        {u"reportanchors", u".report.anchors.html"},
    };
    for (const auto& [command, suffix] : cases) {
        const std::u16string file = path + std::u16string(suffix);
        Go(command);
        // A missing report is shown as an error line that names the file's path.
        EXPECT_EQ(shell_.LastPage(), u"ERROR: CANNOT LOAD FILE:" + file);
        // The bytes are a UTF-16LE byte order mark followed by "ok", and the page must show the
        // decoded text.
        WriteFile(file, std::string("\xFF\xFE", 2) + std::string("o\0k\0", 4));
        Go(command);
        EXPECT_EQ(shell_.LastPage(), u"ok") << ToUtf8(command);
    }
    // No report command changes the page buttons.
    EXPECT_FALSE(std::ranges::any_of(shell_.calls, [](const std::string& c) { return c.starts_with("buttons"); }));
}

TEST_F(CommandDispatcherTest, RebuildReportsNeedsACrawlResultAndEndsOnTheReportList)
{
    const std::u16string path = AddWebsite(u"Site", u"http://site.test/");
    Load(session_.website, path);
    // Without a saved crawl result, rebuilding writes no report and shows the page containing
    // T401.
    Go(u"rebuildreports");
    EXPECT_FALSE(std::filesystem::exists(PathFromText(path + u".report.html")));
    EXPECT_NE(shell_.LastPage().find(u"T401"), std::u16string::npos);

    PageTable table;
    auto record = std::make_unique<PageRecord>();
    record->uri = u"http://site.test/";
    record->checked = true;
    record->statusCode = 200;
    record->contentType = u"text/html";
    table.InsertSorted(std::move(record));
    // This saves a one-page crawl result for the loaded website, so the rebuild has data to work
    // from.
    ASSERT_TRUE(SaveCrawlResult(table, session_.website, false));
    Go(u"rebuildreport");
    EXPECT_TRUE(std::filesystem::exists(PathFromText(path + u".report.html")));
    EXPECT_TRUE(std::filesystem::exists(PathFromText(path + u".report.full.external.html")));
}

TEST_F(CommandDispatcherTest, LanguageAndAutomaticUpdateAreWrittenToTheConfiguration)
{
    const std::filesystem::path config = session_.application.paths.configFile;
    // The language command toggles between two language files and writes the choice to the
    // configuration.
    Go(u"language");
    EXPECT_EQ(ReadProfileText(config, u"CONFIG", u"LANGFILE", u""), u"deutsch.lang");
    EXPECT_TRUE(Contains(shell_.calls, "info T59|T60"));
    EXPECT_EQ(session_.languageDisplayName, u"Deutsch (German)");
    Go(u"language");
    EXPECT_EQ(ReadProfileText(config, u"CONFIG", u"LANGFILE", u""), u"english.lang");
    EXPECT_EQ(session_.languageDisplayName, u"English");

    Go(u"autoupdate");
    // One toggle writes "0" and clears autoUpdate in memory.
    EXPECT_EQ(ReadProfileText(config, u"CONFIG", u"AUTOUPDATE", u""), u"0");
    EXPECT_FALSE(session_.application.configuration.autoUpdate);
    EXPECT_EQ(shell_.calls.back(), "html");
    // These buttons identify the about page.
    EXPECT_EQ(shell_.buttons, (PageButtons{true, false, true}));  // the about page
}

// After a switch the program still runs in its language: the About page names the new one as coming with
// the next start and offers to keep the running one, not to switch to the language just chosen; keeping it
// needs no restart, so nothing is said then.
TEST_F(CommandDispatcherTest, AboutPageAfterALanguageSwitchOffersToKeepTheRunningLanguage)
{
    // Returns the row that begins at the T57 cell and runs up to its "</tr>", or an empty string
    // if the last page has no such row.
    const auto languageRow = [this] {
        const std::u16string& page = shell_.pages.back();
        const std::size_t row = page.find(u"<td>T57</td>");
        return row == std::u16string::npos ? std::u16string() : page.substr(row, page.find(u"</tr>", row) - row);
    };
    dispatcher_.ShowAboutPage();
    EXPECT_EQ(
        languageRow(),
        u"<td>T57</td><td>English</td><td><a class=\"but\" href=\"http://corvane.invalid/language\">T58</a></td>");
    Go(u"language");
    EXPECT_EQ(languageRow(),
              u"<td>T57</td><td>Deutsch (German), T62</td><td><a class=\"but\" "
              u"href=\"http://corvane.invalid/language\">T61</a></td>");
    Go(u"language");
    EXPECT_EQ(
        languageRow(),
        u"<td>T57</td><td>English</td><td><a class=\"but\" href=\"http://corvane.invalid/language\">T58</a></td>");
    // The notice appears only on the first switch and not when switching back.
    EXPECT_EQ(std::ranges::count(shell_.calls, std::string("info T59|T60")), 1);
}

TEST_F(CommandDispatcherTest, UpdateCheckWithoutAnAnswerSaysThereIsNothingNew)
{
    Go(u"checkupdate");
    // With nothing listening at the update address, the check reports that there is nothing new.
    EXPECT_EQ(shell_.calls, std::vector<std::string>{"info T41|T40"});
}

TEST_F(CommandDispatcherTest, SitemapOfAWebsiteLoadsItAndItsCrawlResultBeforeExporting)
{
    const std::u16string path = AddWebsite(u"Site", u"http://site.test/");
    Enumerate();
    Go(u"sitemap?0");
    EXPECT_EQ(session_.website.projectFilePath, path);
    // Exporting asks for a save location and shows no page.
    EXPECT_TRUE(std::ranges::any_of(shell_.calls, [](const std::string& c) { return c.starts_with("save-dialog"); }));
    EXPECT_FALSE(std::ranges::any_of(shell_.calls, [](const std::string& c) { return c == "html"; }));
}

TEST_F(CommandDispatcherTest, ClosingPagesShowTheListPages)
{
    Go(u"closedetails");
    // closedetails leads to the website list, and closereport leads to the page with the
    // report-list buttons.
    EXPECT_EQ(shell_.buttons, (PageButtons{false, true, true}));
    Go(u"closereport");
    EXPECT_EQ(shell_.buttons, (PageButtons{true, true, false}));
}

}  // namespace
}  // namespace corvane
