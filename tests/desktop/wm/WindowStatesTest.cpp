// Window states that only a window manager gives: run under a virtual X server with openbox
// (with-window-manager.sh), not on the offscreen platform, where every state is taken as set.
#include "desktop/CGridDlg.h"
#include "desktop/CMainDlg.h"
#include "desktop/CWorkDlg.h"
#include "desktop/PageScheme.h"
#include "model/PageTable.h"
#include "store/CrawlResultFile.h"
#include "store/PathText.h"
#include "store/ProfileFile.h"
#include "store/ProjectFile.h"
#include "store/WindowPlacement.h"
#include "support/DesktopTestEnvironment.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// Keeps the file's other keys, points update checks at the refusing loopback port and writes the
// rectangle into `section`. Each test writes it before creating its window.
void StoreRect(const std::filesystem::path& configFile, std::u16string_view section, const WindowRect& rect)
{
    ProfileFile config;
    config.Load(configFile);
    config.SetText(u"CONFIG", u"UPDATESERVER", u"http://127.0.0.1:9");
    config.SetInt(section, u"LEFT", rect.left);
    config.SetInt(section, u"TOP", rect.top);
    config.SetInt(section, u"RIGHT", rect.right);
    config.SetInt(section, u"BOTTOM", rect.bottom);
    config.Save(configFile);
}

// Reads the rectangle back the way the program does, through ReadWindowRect.
WindowRect StoredRect(const std::filesystem::path& configFile, std::u16string_view section)
{
    ProfileFile config;
    config.Load(configFile);
    return ReadWindowRect(config, section);
}

// Maximised as the window manager sees it: the state, and the frame over the whole work area.
bool FillsTheScreen(const QWidget& window)
{
    // The available geometry leaves out panels; >= allows for a frame that reaches past the work
    // area.
    const QRect available = window.screen()->availableGeometry();
    return window.isMaximized() && window.frameGeometry().width() >= available.width() &&
        window.frameGeometry().height() >= available.height();
}

// Runs a modal window the way the program does, over a shown owner, and tells whether it opened maximised.
bool OpensMaximised(const std::function<void(QWidget& owner)>& run)
{
    // run blocks in the program's modal loop, so a timer inside that loop checks the window every
    // 100 ms. It closes the window once it is maximised, or after 100 polls of a visible window
    // (about ten seconds), so run returns either way.
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    bool maximised = false;
    int polls = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr || !window->isVisible())
            return;
        maximised = FillsTheScreen(*window);
        if (maximised || ++polls == 100)
            window->close();
    });
    poll.start(100);
    run(owner);
    return maximised;
}

}  // namespace

class WindowStatesTest : public QObject {
    Q_OBJECT

private slots:
    // Each test function gets a fresh environment, with its own config file and workspace.
    void init() { environment_ = std::make_unique<DesktopTestEnvironment>(); }
    void cleanup() { environment_.reset(); }

    void mainWindowStoredMaximisedReopensMaximised()
    {
        const std::filesystem::path config = environment_->Application().paths.configFile;
        StoreRect(config, kMainWindowSection, kMaximisedMark);
        {
            CMainDlg window;
            QVERIFY(window.Open({std::filesystem::path(CORVANE_SOURCE_DIR), environment_->Workspace().Path()}).proceed);
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Polled for up to ten seconds, because the window manager applies the maximised state
            // after the window shows.
            QTRY_VERIFY_WITH_TIMEOUT(FillsTheScreen(window), 10000);
            // Closed and destroyed inside the block, so whatever it writes on closing or
            // destruction is in the file before it is read back.
            window.close();
        }
        QVERIFY(StoredRect(config, kMainWindowSection) == kMaximisedMark);
    }

    void crawlWindowStoredMaximisedReopensMaximised()
    {
        const std::filesystem::path config = environment_->Application().paths.configFile;
        StoreRect(config, kCrawlWindowSection, kMaximisedMark);
        WebsiteSettings website;
        QVERIFY(CreateNew(website, environment_->Application().paths.workspaceFolder));
        // The refusing port: the crawl window only has to open, not to reach anything.
        website.URI = u"http://127.0.0.1:9/";
        QVERIFY(Save(website));
        QVERIFY(OpensMaximised([&](QWidget& owner) { CWorkDlg::Run(&owner, website, environment_->Application()); }));
    }

    void gridWindowStoredMaximisedReopensMaximised()
    {
        const std::filesystem::path config = environment_->Application().paths.configFile;
        StoreRect(config, kGridWindowSection, kMaximisedMark);
        WebsiteSettings website;
        website.projectFilePath = TextFromPath(environment_->Workspace() / "example.kvel");
        website.URI = u"https://example.test/";
        PageTable table;
        auto page = std::make_unique<PageRecord>();
        page->uri = website.URI;
        page->checked = true;
        page->statusCode = 200;
        table.InsertSorted(std::move(page));
        // A one-page crawl result saved for the grid window to open.
        QVERIFY(SaveCrawlResult(table, website, false));
        // Cleared after saving, so the table handed to the grid starts empty.
        table.Clear();
        QVERIFY(OpensMaximised(
            [&](QWidget& owner) { CGridDlg::Run(&owner, website, environment_->Application(), table); }));
    }

private:
    std::unique_ptr<DesktopTestEnvironment> environment_;
};

int main(int argc, char** argv)
{
    // Registered before the QApplication is constructed, as the tour does too.
    RegisterPageScheme();
    QApplication application(argc, argv);
    WindowStatesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowStatesTest.moc"
