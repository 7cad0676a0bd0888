// The main window through its real widgets: page buttons, clicks in the web view that reach the command
// dispatcher, pages that try to start commands by themselves, very large pages, placement, a second start.
#include "desktop/CMainDlg.h"
#include "desktop/CStaticMenu.h"
#include "desktop/CWorkDlg.h"
#include "desktop/PageScheme.h"
#include "desktop/PageView.h"
#include "desktop/SingleInstance.h"
#include "report/PageTemplates.h"
#include "store/ProfileFile.h"
#include "store/ProjectFile.h"
#include "store/WorkspaceLock.h"
#include "support/DesktopTestEnvironment.h"
#include "support/FixtureSite.h"
#include "support/ModalAnswer.h"
#include "support/UrlCatcher.h"

#include <QProcess>
#include <QSignalSpy>
#include <QWebEngineFindTextResult>
#include <QtTest>

#include <fstream>
#include <functional>

#include <unistd.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// One limit for every wait in this file: page loads, clicks that must land, text searches and the
// command-line program.
constexpr int kPageTimeoutMs = 60000;

// Pages must not reach the update server of the maker: a port on loopback that refuses at once.
void WriteTestConfig(const std::filesystem::path& configFile)
{
    ProfileFile config;
    config.Load(configFile);
    config.SetText(u"CONFIG", u"UPDATESERVER", u"http://127.0.0.1:9");
    config.Save(configFile);
}

// The program folder is the source tree and the workspace is the test's own, so every window in
// these tests reads the same files the command line would.
StartUpOptions OptionsFor(const DesktopTestEnvironment& environment)
{
    return {std::filesystem::path(CORVANE_SOURCE_DIR), environment.Workspace().Path()};
}

// Waits for the next PageShown after the call and needs its first argument to be true; a timeout
// or a false flag both give false.
bool WaitForPage(CMainDlg& window)
{
    QSignalSpy shown(&window.View(), &PageView::PageShown);
    // The spy is made inside the helper, so a page shown before the call is missed and the wait
    // runs to the following one.
    return shown.wait(kPageTimeoutMs) && shown.first().first().toBool();
}

// Shows `html` and waits until it is loaded.
bool Show(CMainDlg& window, std::u16string_view html)
{
    // The spy exists before ShowHtml so that a PageShown sent during the call is still counted;
    // unlike WaitForPage, the flag is not checked.
    QSignalSpy shown(&window.View(), &PageView::PageShown);
    window.ShowHtml(html);
    return shown.wait(kPageTimeoutMs);
}

// Clicks the middle of the shown page until `clicked` holds: a page that has just loaded may not be
// painted yet, and a click on a page that is not painted yet hits nothing.
template <typename Condition>
bool ClickPageUntil(CMainDlg& window, Condition clicked)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kPageTimeoutMs) {
        // The focus proxy is the child that takes the web view's input, so the click goes there
        // and not to the view itself.
        QTest::mouseClick(window.View().focusProxy(), Qt::LeftButton, {}, window.View().rect().center());
        // After each click the condition gets up to one second, checked every 50 ms, before the
        // page is clicked again.
        for (int waited = 0; waited < 1000 && !clicked(); waited += 50)
            QTest::qWait(50);
        if (clicked())
            return true;
    }
    return false;
}

// The digits are ASCII, so widening them one by one is exact: 12 gives u"12".
std::u16string ToU16(std::size_t number)
{
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

bool PageHasText(CMainDlg& window, const QString& text)
{
    // findText answers through a callback later, so the optional stays empty until it runs; a
    // timeout leaves it empty and the result is false.
    std::optional<bool> found;
    window.View().page()->findText(
        text, {}, [&](const QWebEngineFindTextResult& result) { found = result.numberOfMatches() > 0; });
    return QTest::qWaitFor([&] { return found.has_value(); }, kPageTimeoutMs) && *found;
}

// A website with its project file in the test's workspace.
WebsiteSettings SavedWebsite(const DesktopTestEnvironment& environment, std::u16string name, std::u16string uri)
{
    WebsiteSettings website;
    // qFatal ends the whole test run, since no test here can go on without a project file.
    if (!CreateNew(website, environment.Workspace().Path()))
        qFatal("cannot create a project file");
    website.NAME = std::move(name);
    website.URI = std::move(uri);
    if (!Save(website))
        qFatal("cannot save a project file");
    return website;
}

// Drives the modal crawl window whenever one shows: Start, then `afterStart`, then Close once the crawl ended.
class CrawlWindowDriver {
public:
    // The timer starts polling every 50 ms as soon as the driver exists, and its timeouts are also
    // handled inside the crawl window's own modal event loop.
    explicit CrawlWindowDriver(std::function<void()> afterStart = {}) : afterStart_(std::move(afterStart))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(50);
    }

    bool started = false;
    bool closed = false;

private:
    void Poll()
    {
        // Only a crawl window is acted on; any other modal widget is left alone.
        auto* crawl = qobject_cast<CWorkDlg*>(QApplication::activeModalWidget());
        if (!crawl)
            return;
        // Both buttons are looked up by object name and used without a null check, so the crawl
        // window must have both.
        auto* start = crawl->findChild<CStaticMenu*>(QStringLiteral("button1008"));
        auto* close = crawl->findChild<CStaticMenu*>(QStringLiteral("button1011"));
        // Start is pressed only once. afterStart then runs inside this poll, while the crawl
        // window is still open, and Close is pressed only after Start and once it is enabled.
        if (!started && start->isEnabled()) {
            QTest::mouseClick(start, Qt::LeftButton);
            started = true;
            if (afterStart_)
                afterStart_();
        } else if (started && close->isEnabled()) {
            QTest::mouseClick(close, Qt::LeftButton);
            closed = true;
        }
    }

    std::function<void()> afterStart_;
    QTimer timer_;
};

struct CommandLineRun {
    int exitCode = -1;  // -1 when it did not end by itself in time
    QString errors;
};

// The command-line program on the test's workspace.
CommandLineRun RunCommandLine(const DesktopTestEnvironment& environment, QStringList arguments)
{
    // The workspace argument points the program at the folder the desktop window uses, so both
    // share its lock.
    arguments << QStringLiteral("--workspace") << QString::fromStdString(environment.Workspace().Path().string());
    QProcess process;
    process.start(QStringLiteral(CORVANE_BINARY), arguments);
    // On a timeout or a crash the default CommandLineRun comes back, with exitCode -1 and no
    // errors.
    if (!process.waitForFinished(kPageTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// One character per page button in a fixed order, website list, report list, about, with '1' for
// enabled: "011" means the website list page is showing.
QString ButtonStates(CMainDlg& window)
{
    QString states;
    for (const PageButtonId id : {kWebsiteListButton, kReportListButton, kAboutButton})
        states += window.Button(id).isEnabled() ? u'1' : u'0';
    return states;
}

}  // namespace

class CMainDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Each test gets a fresh environment, and its configuration is written before any window
        // opens.
        environment_ = std::make_unique<DesktopTestEnvironment>();
        WriteTestConfig(environment_->Application().paths.configFile);
        catcher_ = std::make_unique<UrlCatcher>();
    }

    void cleanup()
    {
        // Torn down in the reverse order of creation.
        catcher_.reset();
        environment_.reset();
    }

    void opensOnTheWebsiteListPageAndThePageButtonsSwitchPages()
    {
        CMainDlg window;
        QVERIFY(window.Open(OptionsFor(*environment_)).proceed);
        QVERIFY(WaitForPage(window));
        QVERIFY(window.View().LoadingPageShown());
        // On opening, the website list page is current, so only its own button is disabled.
        QCOMPARE(ButtonStates(window), QStringLiteral("011"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Vardel Corvane 1.21"));
        // The view starts just below the row of page buttons, one pixel past the height of the
        // website list button.
        QCOMPARE(window.View().geometry().top(), window.Button(kWebsiteListButton).height() + 1);

        // Each click disables the button of the page it shows and enables the other two.
        const struct {
            PageButtonId button;
            QString states;
        } clicks[] = {{kAboutButton, QStringLiteral("110")},
                      {kReportListButton, QStringLiteral("101")},
                      {kWebsiteListButton, QStringLiteral("011")}};
        for (const auto& click : clicks) {
            QSignalSpy shown(&window.View(), &PageView::PageShown);
            QTest::mouseClick(&window.Button(click.button), Qt::LeftButton);
            QCOMPARE(ButtonStates(window), click.states);
            // The buttons change at once on the click, but the page arrives later, so the states
            // are checked before the wait.
            QVERIFY(shown.wait(kPageTimeoutMs));
        }
        // A disabled page button sends nothing.
        QSignalSpy commands(&window.Button(kWebsiteListButton), &CStaticMenu::Command);
        QTest::mouseClick(&window.Button(kWebsiteListButton), Qt::LeftButton);
        QCOMPARE(commands.count(), 0);
    }

    void clickedLinksReachTheDispatcher()
    {
        CMainDlg window;
        QVERIFY(window.Open(OptionsFor(*environment_)).proceed);
        QVERIFY(WaitForPage(window));
        QSignalSpy dispatched(&window, &CMainDlg::LinkDispatched);

        // The first link of the website list page, activated from the keyboard, opens the website dialog.
        {
            // Rejects the website dialog as soon as it shows, so the test goes on, and records
            // what was shown.
            ModalAnswer answer(ModalAnswer::Answer::Reject);
            window.View().setFocus();
            // Tab moves focus to the page's first link and Return follows it.
            QTest::keyClick(window.View().focusProxy(), Qt::Key_Tab);
            QTest::keyClick(window.View().focusProxy(), Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(!answer.Seen().isEmpty(), kPageTimeoutMs);
            QVERIFY(answer.Seen().first().startsWith(QStringLiteral("corvane::CEditWebsite|")));
        }
        QCOMPARE(dispatched.count(), 1);
        // The dispatcher saw the command link itself, not a page loaded from it.
        QCOMPARE(dispatched.first().first().toUrl(), QUrl(QStringLiteral("http://corvane.invalid/addwebsite")));

        // A mouse click on a command link runs the command: the about page disables its button.
        const std::u16string_view linkPage =
            u"<html><body style='margin:0'><a href='http://corvane.invalid/closedetails' "
            u"style='display:block;width:100vw;height:100vh'>list</a></body></html>";
        // Still on the website list page after the dialog was rejected.
        QVERIFY(window.Button(kWebsiteListButton).isEnabled() == false);
        QTest::mouseClick(&window.Button(kAboutButton), Qt::LeftButton);
        QVERIFY(Show(window, linkPage));
        QSignalSpy listShown(&window.View(), &PageView::PageShown);
        // The first dispatch was the keyboard one, so a count of 2 means the mouse click arrived.
        QVERIFY(ClickPageUntil(window, [&] { return dispatched.count() == 2; }));
        QCOMPARE(ButtonStates(window), QStringLiteral("011"));
        // The closedetails command shows the website list page, so another page load follows the
        // button change.
        QTRY_VERIFY_WITH_TIMEOUT(!listShown.isEmpty(), kPageTimeoutMs);

        // Any other link goes to the system's browser, and stays out of the view.
        QVERIFY(Show(window,
                     u"<html><body style='margin:0'><a href='https://example.org/a?b=1' "
                     u"style='display:block;width:100vw;height:100vh'>out</a></body></html>"));
        // Kept so the check below can prove the click did not move the view away.
        const QUrl shown = window.View().url();
        QVERIFY(ClickPageUntil(window, [&] { return catcher_->opened.size() == 1; }));
        QCOMPARE(catcher_->opened.first(), QUrl(QStringLiteral("https://example.org/a?b=1")));
        QCOMPARE(window.View().url(), shown);
    }

    void aCrawlStartedFromAPageEndsOnItsReport()
    {
        FixtureSite site;
        // gone.html is never added to the site, so its link is the broken one the report must
        // list.
        site.Add("/", {200, "text/html", "<title>Home</title><a href=\"a.html\">a</a><a href=\"gone.html\">x</a>", ""});
        site.Add("/a.html", {200, "text/html", "<title>A</title>", ""});
        const WebsiteSettings website = SavedWebsite(*environment_, u"Fixture", site.Url16("/"));

        CMainDlg window;
        QVERIFY(window.Open(OptionsFor(*environment_)).proceed);
        QVERIFY(WaitForPage(window));
        // The query is an index into the website list, and the only saved website is the fixture
        // one.
        QVERIFY(Show(window,
                     u"<html><body style='margin:0'><a href='http://corvane.invalid/runwebsite?0' "
                     u"style='display:block;width:100vw;height:100vh'>run</a></body></html>"));

        // Made before the click so its timer is already polling when the modal crawl window
        // appears.
        CrawlWindowDriver driver;
        QSignalSpy shown(&window.View(), &PageView::PageShown);
        // The dispatcher runs the modal window inside the click's handling, so the crawl may be over here.
        QVERIFY(ClickPageUntil(window, [&] { return driver.started; }));
        QTRY_VERIFY_WITH_TIMEOUT(driver.closed, kPageTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kPageTimeoutMs);

        // The report sits next to the project file, with ".report.html" appended to the file's
        // full name.
        const std::filesystem::path report = std::filesystem::path(website.projectFilePath) += ".report.html";
        QVERIFY(std::filesystem::exists(report));
        // With a report showing, all three page buttons are enabled.
        QCOMPARE(ButtonStates(window), QStringLiteral("111"));
        QVERIFY(shown.first().first().toBool());
        // The main report lists the broken link.
        QVERIFY(PageHasText(window, QStringLiteral("gone.html")));
    }

    void aCrawlRunningElsewhereKeepsTheCrawlWindowShut()
    {
        // Saved only so that index 0 of runwebsite names a website.
        SavedWebsite(*environment_, u"Refused", u"http://127.0.0.1:9/");
        CMainDlg window;
        QVERIFY(window.Open(OptionsFor(*environment_)).proceed);
        QVERIFY(WaitForPage(window));

        // Another process's crawl: a lock object of its own conflicts as one in another process would.
        WorkspaceLock other;
        std::string holder;
        // The holder text is filled in by the call but not used here.
        QCOMPARE(WorkspaceLock::LockForCrawl(environment_->Workspace().Path(), other, holder),
                 WorkspaceLock::Outcome::Locked);
        ModalAnswer answer(ModalAnswer::Answer::Accept);
        // Dispatched directly; the call returns only after the message box has been accepted.
        window.Dispatcher().Dispatch(u"http://corvane.invalid/runwebsite?0");
        // The message alone: a crawl window would have been answered too.
        QCOMPARE(answer.Seen(), QStringList{QStringLiteral("QMessageBox|Website check")});
        const QString text = answer.MessageTexts().value(0);
        QVERIFY2(text.startsWith(QStringLiteral("Another website check is running in this folder")), qPrintable(text));
        // The holder named in the message is this test's own process, since it holds the lock.
        QVERIFY2(text.endsWith(QStringLiteral("\nProcess: %1").arg(::getpid())), qPrintable(text));
    }

    void theCommandLineDoesNotCrawlWhileTheDesktopCrawls()
    {
        FixtureSite site;
        site.Add("/", {200, "text/html", "<title>Home</title>", ""});
        const WebsiteSettings website = SavedWebsite(*environment_, u"Shared", site.Url16("/"));

        CMainDlg window;
        QVERIFY(window.Open(OptionsFor(*environment_)).proceed);
        QVERIFY(WaitForPage(window));

        // The command line's crawl of the same website, right after Start.
        CommandLineRun meanwhile;
        // The command line runs while the crawl window is open, so the desktop holds the lock for
        // the whole run.
        CrawlWindowDriver driver([&] {
            meanwhile = RunCommandLine(*environment_, {QStringLiteral("crawl"), QStringLiteral("1")});
        });
        // Dispatch returns only once the modal crawl window has been closed, so the driver's flags
        // can be checked right after without waiting.
        window.Dispatcher().Dispatch(u"http://corvane.invalid/runwebsite?0");
        QVERIFY(driver.closed);
        // 2 is the exit code the command line gives when the crawl lock is held.
        QCOMPARE(meanwhile.exitCode, 2);
        QVERIFY2(meanwhile.errors.contains(QStringLiteral("a crawl is already running")), qPrintable(meanwhile.errors));
        QVERIFY2(meanwhile.errors.contains(QStringLiteral("(process %1)").arg(::getpid())),
                 qPrintable(meanwhile.errors));
        QVERIFY(std::filesystem::exists(std::filesystem::path(website.projectFilePath) += ".report.html"));

        // With the window closed the command line crawls.
        const CommandLineRun after =
            RunCommandLine(*environment_, {QStringLiteral("crawl"), QStringLiteral("1"), QStringLiteral("--quiet")});
        QVERIFY2(after.exitCode == 0, qPrintable(after.errors));
    }

    void damagedFilesShowWhatTheyCan()
    {
        WebsiteSettings website;
        CreateNew(website, environment_->Workspace().Path());
        website.NAME = u"Never crawled";
        website.URI = u"http://127.0.0.1:9/";
        QVERIFY(Save(website));
        // A project file of garbage and a report cut off in the middle of a character.
        {
            // Written as raw bytes, so no text conversion changes them.
            std::ofstream garbage(environment_->Workspace() / "garbage.kvel", std::ios::binary);
            garbage << std::string("\xff\xfe[WEB\x00\x00\x01\x02\x03", 11);
        }
        WebsiteSettings cut;
        CreateNew(cut, environment_->Workspace().Path());
        cut.NAME = u"Cut";
        QVERIFY(Save(cut));
        {
            // Each character of the text is followed by a zero byte, and pop_back drops the final
            // zero, so the file ends on an odd number of bytes.
            std::string bytes = "\xff\xfe";
            for (const char c : std::string_view("<html>CUT-HERE<p>"))
                bytes += {c, '\0'};
            bytes.pop_back();
            std::ofstream report(std::filesystem::path(cut.projectFilePath) += ".report.html", std::ios::binary);
            report << bytes;
        }

        CMainDlg window;
        QVERIFY(window.Open(OptionsFor(*environment_)).proceed);
        QVERIFY(WaitForPage(window));
        // The list page still shows the valid website next to the damaged files.
        QVERIFY(PageHasText(window, QStringLiteral("Never crawled")));

        // Every website the session loaded is visited by index, damaged ones included, and each
        // report must still be shown with a true flag.
        const std::size_t count = window.Session().websites.size();
        for (std::size_t index = 0; index < count; ++index) {
            QSignalSpy shown(&window.View(), &PageView::PageShown);
            window.Dispatcher().Dispatch(u"http://corvane.invalid/reportwebsite?" + ToU16(index));
            QVERIFY(shown.wait(kPageTimeoutMs));
            QVERIFY(shown.first().first().toBool());
            if (window.Session().website.NAME == u"Never crawled")
                QVERIFY(PageHasText(window, QStringLiteral("ERROR: CANNOT LOAD FILE:")));
            if (window.Session().website.NAME == u"Cut")
                QVERIFY(PageHasText(window, QStringLiteral("CUT-HERE")));
        }
        // No damaged file closed the window.
        QVERIFY(window.isVisible());
    }

    void pagesCannotStartCommandsByThemselves_data()
    {
        QTest::addColumn<QString>("html");
        // Each row tries to reach a command or an outside page without a click by the user, except
        // the last, whose click runs only script.
        QTest::newRow("meta refresh") << QStringLiteral(
            "<html><head><meta http-equiv='refresh' content='0;url=http://corvane.invalid/addwebsite'></head></html>");
        QTest::newRow("script") << QStringLiteral(
            "<html><body><script>location.href='http://corvane.invalid/addwebsite'</script></body></html>");
        QTest::newRow("iframe") << QStringLiteral(
            "<html><body><iframe src='http://corvane.invalid/addwebsite'></iframe></body></html>");
        QTest::newRow("refresh to an outside page") << QStringLiteral(
            "<html><head><meta http-equiv='refresh' content='0;url=https://example.org/'></head></html>");
        QTest::newRow("javascript link clicked") << QStringLiteral(
            "<html><body style='margin:0'><a href='javascript:location.href=\"http://corvane.invalid/addwebsite\"' "
            "style='display:block;width:100vw;height:100vh'>x</a></body></html>");
    }

    void pagesCannotStartCommandsByThemselves()
    {
        QFETCH(QString, html);
        CMainDlg window;
        QVERIFY(window.Open(OptionsFor(*environment_)).proceed);
        QVERIFY(WaitForPage(window));
        ModalAnswer answer(ModalAnswer::Answer::Reject);
        QSignalSpy dispatched(&window, &CMainDlg::LinkDispatched);

        // Views the QString's own UTF-16 buffer without copying; html outlives the call.
        QVERIFY(Show(window, std::u16string_view(reinterpret_cast<const char16_t*>(html.utf16()), html.size())));
        const QUrl page = window.View().url();
        // The click matters only for the javascript link, which covers the whole page; on the
        // other pages it hits nothing.
        QTest::mouseClick(window.View().focusProxy(), Qt::LeftButton, {}, window.View().rect().center());
        // Gives refreshes, scripts and frames time to act before the checks below.
        ProcessEventsFor(1500);

        QVERIFY(answer.Seen().isEmpty());
        QVERIFY(catcher_->opened.isEmpty());
        QCOMPARE(window.View().url(), page);
        // Only the clicked javascript: link reached the dispatcher, which handed nothing to the system.
        QVERIFY(dispatched.count() <= 1);
        for (const QList<QVariant>& call : dispatched)
            QCOMPARE(call.first().toUrl().scheme(), QStringLiteral("javascript"));
    }

    void showsPagesOfManyMegabytes()
    {
        CMainDlg window;
        QVERIFY(window.Open(OptionsFor(*environment_)).proceed);
        QVERIFY(WaitForPage(window));
        // Shaped like the full internal list of a crawl of 100,000 pages, about 45 MB. The table is not
        // laid out (the engine needs minutes for that here): this is about getting the text into the view.
        std::u16string html = u"<!DOCTYPE html><html><head>" + HeadBlock(window.Session().ProgramFolderText()) +
            u"<title>big</title></head><body><table class=\"tab\" style=\"display:none\">\n";
        const std::u16string row =
            u"<tr><td style=\"width:10%;\">200 OK</td><td style=\"width:20%;\">text/html</td>"
            u"<td style=\"width:10%;\">12.345</td><td style=\"width:5%;\">3</td>"
            u"<td style=\"width:55%;\"><a href=\"https://example.org/some/path/of/a/page-0.html\">"
            u"https://example.org/some/path/of/a/page-0.html</a></td></tr>\n";
        // size counts char16_t units, not bytes, so the loop stops at the first row that passes 45
        // million units.
        while (html.size() < 45'000'000)
            html += row;
        html += u"</table><p>END-OF-PAGE</p></body></html>";
        QVERIFY(Show(window, html));
        // The title from the head proves that the start of the page was parsed and not only the
        // end.
        QCOMPARE(window.View().title(), QStringLiteral("big"));
        QVERIFY(PageHasText(window, QStringLiteral("END-OF-PAGE")));
    }

    void placementIsSavedAndRestored()
    {
        // Left 40, top 30, width 900, height 640: the saved bottom is 30 + 640 = 670.
        const QRect placed(40, 30, 900, 640);
        {
            CMainDlg window;
            QVERIFY(window.Open(OptionsFor(*environment_)).proceed);
            // The placement must be in the configuration file by the end of this block, since it
            // is read back from disk below.
            window.setGeometry(placed);
            window.close();
        }
        const ProfileFile config = [&] {
            ProfileFile file;
            file.Load(environment_->Application().paths.configFile);
            return file;
        }();
        QCOMPARE(config.GetInt(u"WINDOW", u"LEFT", 0), 40);
        QCOMPARE(config.GetInt(u"WINDOW", u"BOTTOM", 0), 670);
        // A second window on the same configuration must come back at exactly the saved geometry.
        CMainDlg reopened;
        QVERIFY(reopened.Open(OptionsFor(*environment_)).proceed);
        QCOMPARE(reopened.geometry(), placed);
        // Smaller than the minimum is refused.
        reopened.resize(300, 200);
        // Any smaller size is raised to 770 by 570.
        QCOMPARE(reopened.size(), QSize(770, 570));
    }

    // Escape is the window's cancel command wherever the focus is: on the page or on the window itself.
    void escapeClosesTheWindow_data()
    {
        QTest::addColumn<bool>("onThePage");
        QTest::newRow("focus on the page") << true;
        QTest::newRow("focus on the window") << false;
    }
    void escapeClosesTheWindow()
    {
        QFETCH(bool, onThePage);
        CMainDlg window;
        QVERIFY(window.Open(OptionsFor(*environment_)).proceed);
        QVERIFY(WaitForPage(window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The page case uses the web view's focus proxy, the widget that really holds the focus
        // inside the view.
        QWidget* target = onThePage ? window.View().focusProxy() : static_cast<QWidget*>(&window);
        QVERIFY(target != nullptr);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Escape);
        QTRY_VERIFY(!window.isVisible());
    }

    // A second start finds the first whatever its runtime and temporary folders are (a cron job, another
    // shell, sudo -E), and leaves the first reachable for the starts after it.
    void secondStartBringsTheFirstToTheFront_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<bool>("set");
        QTest::newRow("same environment") << QByteArray() << false;
        QTest::newRow("another runtime folder") << QByteArray("XDG_RUNTIME_DIR") << true;
        QTest::newRow("no runtime folder") << QByteArray("XDG_RUNTIME_DIR") << false;
        QTest::newRow("another temporary folder") << QByteArray("TMPDIR") << true;
    }
    void secondStartBringsTheFirstToTheFront()
    {
        QFETCH(QByteArray, variable);
        QFETCH(bool, set);
        // The process id keeps the name apart from other runs of this test at the same time.
        const QString name = QStringLiteral("corvane-test-%1").arg(::getpid());
        SingleInstance first(name);
        QVERIFY(first.Acquire());
        CMainDlg window;
        QVERIFY(window.Open(OptionsFor(*environment_)).proceed);
        connect(&first, &SingleInstance::ShowRequested, &window, &CMainDlg::BringToFront);
        QSignalSpy shown(&first, &SingleInstance::ShowRequested);

        // Two later starts: the first in the changed environment, the second in the normal one, to
        // prove the first instance is still reachable afterwards.
        for (int start = 0; start < 2; ++start) {
            window.showMinimized();
            QTRY_VERIFY(window.isMinimized());
            const int before = shown.count();
            {
                // The first of the two later starts runs in the other environment.
                TempFolder elsewhere;
                // Saved, with whether it was set at all, so the variable can be put back exactly
                // as it was.
                const QByteArray saved = qgetenv(variable.constData());
                const bool hadIt = qEnvironmentVariableIsSet(variable.constData());
                if (start == 0 && !variable.isEmpty()) {
                    if (set)
                        qputenv(variable.constData(), QByteArray::fromStdString(elsewhere.Path().string()));
                    else
                        qunsetenv(variable.constData());
                }
                // A second instance with the same name in this process stands for a second start
                // of the program.
                SingleInstance second(name);
                const bool acquired = second.Acquire();
                const bool delivered = second.NotifyRunning();
                // Put back before the checks, as a failing QVERIFY returns at once and would leave
                // the environment changed for the following rows.
                if (!variable.isEmpty()) {
                    if (hadIt)
                        qputenv(variable.constData(), saved);
                    else
                        qunsetenv(variable.constData());
                }
                QVERIFY(!acquired);
                QVERIFY(delivered);
            }
            // Each later start must deliver exactly one request to the first instance.
            QTRY_COMPARE(shown.count(), before + 1);
            QTRY_VERIFY(!window.isMinimized());
            QVERIFY(window.isVisible());
        }
    }

    // A start that cannot reach the running one says so, naming its process, and ends with 1; so does a
    // start whose lock folder another user could write in.
    void aStartThatCannotReachTheRunningOneSaysSo()
    {
        const QString name = QStringLiteral("corvane-test-unreached-%1").arg(::getpid());
        SingleInstance first(name);
        QVERIFY(first.Acquire());
        // The first still holds its lock, so the second cannot become the first instance and
        // cannot reach it either.
        QVERIFY(QFile::remove(first.SocketPath()));  // the first listens on, where no one can reach it
        SingleInstance second(name);
        QVERIFY(!second.Acquire());
        {
            ModalAnswer answer(ModalAnswer::Answer::Accept);
            // 1 is the exit code for a start that cannot hand over.
            QCOMPARE(HandOverToRunningInstance(second), 1);
            QCOMPARE(answer.Seen(), QStringList{QStringLiteral("QMessageBox|Vardel Corvane")});
            QVERIFY2(answer.MessageTexts().first().contains(QStringLiteral("process %1").arg(::getpid())),
                     qPrintable(answer.MessageTexts().first()));
        }

        TempFolder open;
        // Permissions for everyone, so other users could write in the lock folder given as the
        // second argument.
        std::filesystem::permissions(open.Path(), std::filesystem::perms::all);
        SingleInstance unsafe(name, QString::fromStdString(open.Path().string()));
        QVERIFY(!unsafe.Acquire());
        ModalAnswer answer(ModalAnswer::Answer::Accept);
        QCOMPARE(HandOverToRunningInstance(unsafe), 1);
        QVERIFY2(answer.MessageTexts().first().contains(QString::fromStdString(open.Path().string())),
                 qPrintable(answer.MessageTexts().first()));
        // No lock file is made in a folder others can write in.
        QVERIFY(!std::filesystem::exists(open / (name.toStdString() + ".lock")));
    }

    void missingLanguageFileEndsWithTheCriticalError()
    {
        TempFolder program;
        // The program folder has an empty res folder, so the language file is missing.
        std::filesystem::create_directories(program / "res");
        ModalAnswer answer(ModalAnswer::Answer::Accept);
        CMainDlg window;
        const StartUpResult result = window.Open({program.Path(), environment_->Workspace().Path()});
        QVERIFY(!result.proceed);
        // The start stops without proceeding, yet ends with 0 and not with an error code.
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(answer.Seen(), QStringList{QStringLiteral("QMessageBox|Critical Error")});
        QVERIFY(!window.isVisible());
    }

private:
    // Made afresh in init and dropped in cleanup, so no test sees another's files.
    std::unique_ptr<DesktopTestEnvironment> environment_;
    std::unique_ptr<UrlCatcher> catcher_;
};

int main(int argc, char** argv)
{
    // Called before the QApplication exists, which QTEST_MAIN would not allow; Qt WebEngine takes
    // scheme registrations only before that point.
    RegisterPageScheme();
    QApplication application(argc, argv);
    CMainDlgTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CMainDlgTest.moc"
