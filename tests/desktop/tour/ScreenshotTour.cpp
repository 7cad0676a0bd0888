// A tour through every window and dialog of the program in one language, saving a picture of each
// (scripts/screenshots.sh runs it under a virtual X server, once per language). It drives the real windows
// in-process over a crawl of a loopback website, and stops with an error when a screen does not come up.
//
// Usage: desktop_screenshot_tour WORKSPACE OUTPUT_FOLDER english.lang|deutsch.lang
#include "desktop/CEditArray.h"
#include "desktop/CEditWebsite.h"
#include "desktop/CGridCSVOptions.h"
#include "desktop/CGridDlg.h"
#include "desktop/CGridSearch.h"
#include "desktop/CMainDlg.h"
#include "desktop/CMinMaxDefault.h"
#include "desktop/CStaticMenu.h"
#include "desktop/CUserAgentDlg.h"
#include "desktop/CWorkDlg.h"
#include "desktop/PageScheme.h"
#include "desktop/PageView.h"
#include "report/CommandUrls.h"
#include "store/Configuration.h"
#include "store/ProfileFile.h"
#include "store/ProjectFile.h"
#include "text/Utf16Text.h"
#include "tour/ScreenGrabber.h"
#include "tour/TourSite.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace corvane;
using namespace corvane::test;

namespace {

// One bound for every wait in the tour; when it runs out, a Require turns that into an error which
// ends the tour.
constexpr int kTimeoutMs = 60000;
const QSize kMainWindowSize(1100, 720);
const QSize kCrawlWindowSize(1000, 620);  // the worker list's two columns fit
const QSize kGridWindowSize(1060, 680);

// A failure throws rather than returning, so main's catch prints the message and exits with 1,
// whichever step failed.
void Require(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// The existing file is loaded first so that keys not set here are kept. main calls this before the
// Tour is built, because the Tour's CMainDlg member comes into being with it.
void WriteConfig(const std::filesystem::path& configFile, std::u16string_view languageFile)
{
    ProfileFile config;
    config.Load(configFile);
    config.SetText(kConfigSection, kLanguageFileKey, languageFile);
    // Nothing leaves the machine: a port on loopback that refuses at once.
    config.SetText(kConfigSection, kUpdateServerKey, u"http://127.0.0.1:9");
    Require(config.Save(configFile), "cannot write config.ini");
}

// The returned project file path is how the tour recognises this website later in the session's
// website list.
std::u16string NewWebsite(const std::filesystem::path& workspace, std::u16string name, std::u16string uri, int threads)
{
    WebsiteSettings website;
    CreateNew(website, workspace);
    website.NAME = std::move(name);
    website.URI = std::move(uri);
    website.THREADS = threads;
    // These entries give the list editor something to show.
    website.EXCLUDES = {u"/cart/", u"/login", u"?sessionid="};
    website.SKIPEXTERNAL = false;  // the external site is on loopback too
    Require(Save(website), "cannot write a project file");
    return website.projectFilePath;
}

// Bitmap buttons are found by the object name "button<id>"; a missing one ends the tour instead of
// returning null.
CStaticMenu& Button(const QWidget& window, int id)
{
    auto* button = window.findChild<CStaticMenu*>(QStringLiteral("button%1").arg(id));
    Require(button != nullptr, "a bitmap button is missing");
    return *button;
}

// A worker row counts as busy when its text begins with "http", that is, when it shows an address;
// with four threads and three of them fetching, the result is 3.
int BusyWorkers(const CWorkDlg& dialog)
{
    const auto& rows = dialog.Model().View().WorkerRows();
    return static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                          [](const CrawlWindowRow& row) { return row.second.starts_with(u"http"); }));
}

class Tour {
public:
    // Members are built in declaration order, so site_ is serving before window_, the main window,
    // is constructed.
    Tour(const std::filesystem::path& workspace, ScreenGrabber& grabber) : workspace_(workspace), grabber_(grabber) {}

    // The order matters: both websites are written before Open so the list shows them, the crawl
    // comes before the reports, which show its results, and the delete question is answered No so
    // that Grid can still load shop_.
    void Run()
    {
        shop_ = NewWebsite(workspace_, u"Green Thumb Garden Supplies", site_.StartUri(), 4);
        // Points at the refusing port; it is only there to give the website list a second entry.
        NewWebsite(workspace_, u"Staging server", u"http://127.0.0.1:9/staging/", 2);
        // Open takes the source folder and the workspace; proceed is false when start-up did not
        // get through.
        Require(window_.Open({std::filesystem::path(CORVANE_SOURCE_DIR), workspace_}).proceed, "start-up failed");
        window_.setGeometry(QRect(QPoint(90, 40), kMainWindowSize));
        Require(QTest::qWaitForWindowExposed(&window_), "the main window did not show");
        // Shown again: the first showing may have ended while the window came up.
        ShowPage([this] { window_.Dispatcher().ShowWebsiteListPage(); });

        Grab(window_, "website-list");
        ShowPage([this] { window_.Dispatcher().ShowAboutPage(); });
        Grab(window_, "about");
        ShowPage([this] { window_.Dispatcher().ShowDetailsPage(shop_); });
        Grab(window_, "website-details");
        GrabFurtherDown("website-details-further-down");
        SettingDialogs();
        Crawl();
        Reports();
        DeleteQuestion();
        Grid();
    }

private:
    // Runs `show` and waits until the page it shows is loaded.
    void ShowPage(const std::function<void()>& show)
    {
        // The spy is set up before show() runs, so a PageShown that is emitted at once is not
        // missed.
        QSignalSpy shown(&window_.View(), &PageView::PageShown);
        show();
        // The first argument of the first PageShown must be true; a page that reports a failed
        // load counts as not loaded.
        Require(shown.wait(kTimeoutMs) && shown.first().first().toBool(), "a page did not load");
    }

    void Dispatch(std::u16string_view command)
    {
        // Capturing by reference is enough, because ShowPage calls the lambda before it returns.
        ShowPage([&] { window_.Dispatcher().Dispatch(CommandUrl(command)); });
    }

    void Grab(const QWidget& window, const char* what)
    {
        Require(grabber_.Grab(window, QString::fromLatin1(what)), "a picture could not be saved");
    }

    // The page shown, one screen further down.
    void GrabFurtherDown(const char* what)
    {
        // The key goes to the view's focus proxy, the widget that takes its keyboard input.
        QTest::keyClick(window_.View().focusProxy(), Qt::Key_PageDown);
        Grab(window_, what);
    }

    // Shows `dialog` without a modal loop, centred over `owner`, takes its picture and closes it.
    void GrabDialog(QDialog& dialog, const QWidget& owner, const char* what)
    {
        // show() rather than exec(), so no modal loop blocks the tour; CentreOver follows show()
        // so that it works with the dialog's shown size, and reject() closes the dialog again.
        dialog.show();
        CentreOver(dialog, owner);
        Require(QTest::qWaitForWindowExposed(&dialog), "a dialog did not show");
        Grab(dialog, what);
        dialog.reject();
    }

    void SettingDialogs()
    {
        // The session's website is the one the details page showed, shop_.
        const WebsiteSettings& website = window_.Session().website;
        CEditWebsite edit(OpenWebsiteDialog(website.NAME, website.URI), &window_);
        GrabDialog(edit, window_, "edit-website");
        CEditArray list(ListKind::Excludes, website.EXCLUDES, &window_);
        GrabDialog(list, window_, "list-editor");
        // Opens the dialog for the first entry of NumericSettingUses(); its picture is stored as
        // "threads".
        CMinMaxDefault threads(OpenNumericSettingDialog(NumericSettingUses()[0], website), &window_);
        GrabDialog(threads, window_, "threads");
        CUserAgentDlg agent(website.USERAGENT, &window_);
        GrabDialog(agent, window_, "user-agent");
    }

    // The crawl window on the website of the details page, as the details page's check link opens it.
    void Crawl()
    {
        // Built directly and shown without a modal loop, so the tour can click its buttons and
        // wait on its model.
        CWorkDlg dialog(window_.Session().website, window_.Session().application, &window_);
        dialog.show();
        CentreOver(dialog, window_, kCrawlWindowSize);
        Require(QTest::qWaitForWindowExposed(&dialog), "the crawl window did not show");
        QTest::mouseClick(&Button(dialog, CWorkDlg::kStart), Qt::LeftButton);
        // The shop's pages answer only after a delay, so with four threads the window stays in
        // this state long enough: at least three busy workers and some progress before the picture
        // is taken.
        Require(QTest::qWaitFor([&] { return BusyWorkers(dialog) >= 3 && dialog.Model().View().Progress() >= 15; },
                                kTimeoutMs),
                "the crawl did not get going");
        Grab(dialog, "crawl-running");
        // Ends the page delays so that the rest of the crawl finishes quickly.
        site_.Release();
        // The window offers its Close button once the crawl is done.
        Require(QTest::qWaitFor([&] { return dialog.Model().View().Buttons().close; }, kTimeoutMs),
                "the crawl did not finish");
        Grab(dialog, "crawl-finished");
        QTest::mouseClick(&Button(dialog, CWorkDlg::kClose), Qt::LeftButton);
        Require(dialog.Model().Result() == CrawlWindowResult::Ok, "the crawl window did not close with OK");
    }

    // The zero-based position of shop_ in the session's website list, as text, which the report
    // and delete commands take as their argument; "1" when shop_ is second.
    std::u16string ShopIndex()
    {
        const auto& paths = window_.Session().websites.paths;
        const auto found = std::find(paths.begin(), paths.end(), shop_);
        Require(found != paths.end(), "the website is not in the list");
        return ToText(found - paths.begin());
    }

    void Reports()
    {
        ShowPage([this] { window_.Dispatcher().ShowWebsiteListPage(); });
        Dispatch(u"reportwebsite?" + ShopIndex());
        Grab(window_, "main-report");
        GrabFurtherDown("main-report-further-down");
        Dispatch(u"reportbrokenlinks");
        Grab(window_, "broken-links");
        Dispatch(u"reportanchors");
        Grab(window_, "missing-anchors");
        ShowPage([this] { window_.Dispatcher().ShowReportListPage(); });
        Grab(window_, "report-list");
        ShowPage([this] { window_.Dispatcher().ShowWebsiteListPage(); });
        Grab(window_, "website-list-after-check");
    }

    // The question before a website is deleted, answered No once its picture is taken.
    void DeleteQuestion()
    {
        // Dispatch runs the question's modal loop and does not return until it is answered, so the
        // answer has to come from a timer that fires inside that loop. asked stops a second grab,
        // because Grab processes events and the timer can fire again meanwhile.
        bool asked = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || asked || !box->isVisible())
                return;
            asked = true;
            Grab(*box, "delete-question");
            // Clicking No ends the modal loop, and Dispatch then returns.
            box->button(QMessageBox::No)->click();
        });
        answer.start(50);
        window_.Dispatcher().Dispatch(CommandUrl(u"deletewebsite?" + ShopIndex()));
        // Also fails when Dispatch returned without the question ever showing.
        Require(asked, "the delete question did not show");
    }

    void Grid()
    {
        // Fresh settings loaded from the project file, so the grid sees what the crawl saved.
        WebsiteSettings website;
        Require(Load(website, shop_), "cannot load the website");
        PageTable table;
        CGridDlg grid(&window_, website, window_.Session().application, table);
        // The spy comes before show() so that an Idle emitted early is caught.
        QSignalSpy idle(&grid, &CGridDlg::Idle);
        grid.show();
        CentreOver(grid, window_, kGridWindowSize);
        // The site has more than ten pages (twelve product pages alone), so ten rows or fewer
        // means the result was not loaded.
        Require(idle.wait(kTimeoutMs) && grid.Model().Rows().size() > 10, "the grid did not load");
        Grab(grid, "grid");

        CGridSearch search(&grid, GridSearchTexts{u"/products/", u"Green Thumb", u"", u""});
        GrabDialog(search, grid, "grid-search");
        CGridCSVOptions options(&grid, CsvOptions{u';', u"utf-8"});
        GrabDialog(options, grid, "csv-options");
        grid.reject();
        // Waits until the grid's work has ended before grid and table, both locals, are destroyed.
        Require(QTest::qWaitFor([&] { return !grid.Busy(); }, kTimeoutMs), "the grid did not close");
    }

    std::filesystem::path workspace_;
    ScreenGrabber& grabber_;
    TourSite site_;
    std::u16string shop_;
    CMainDlg window_;
};

// An empty result marks any other language file, which main reports as wrong usage; the short name
// becomes the prefix of each picture's file name.
QString ShortName(const QString& languageFile)
{
    if (languageFile == u"english.lang")
        return QStringLiteral("en");
    if (languageFile == u"deutsch.lang")
        return QStringLiteral("de");
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    // Attributes of this kind must be set before the QApplication exists, which is why this comes
    // first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    RegisterPageScheme();
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    // Exactly three arguments after the program name; wrong usage exits with 2, unlike a failed
    // tour, which exits with 1.
    if (arguments.size() != 4 || ShortName(arguments[3]).isEmpty()) {
        std::fprintf(stderr, "usage: desktop_screenshot_tour WORKSPACE OUTPUT_FOLDER english.lang|deutsch.lang\n");
        return 2;
    }
    const std::filesystem::path workspace = arguments[1].toStdString();
    try {
        // The config is written before the Tour, and so before the main window, is built, so that
        // the window starts in the chosen language.
        WriteConfig(workspace / "config.ini", arguments[3].toStdU16String());
        ScreenGrabber grabber(arguments[2], ShortName(arguments[3]));
        Tour tour(workspace, grabber);
        tour.Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "desktop_screenshot_tour: %s\n", error.what());
        return 1;
    }
    return 0;
}
