// The grid window over a small crawl result in a temporary workspace, driven through its header, its
// toolbar buttons, its dialogs and its context menu.
#include "desktop/CGridDlg.h"
#include "desktop/CStaticMenu.h"
#include "desktop/GridCellDelegate.h"
#include "desktop/GridExportShell.h"
#include "desktop/QtText.h"
#include "desktop/Resources.h"
#include "store/CrawlResultFile.h"
#include "store/PathText.h"
#include "store/ProfileFile.h"
#include "store/TextFileReading.h"
#include "support/ChildWidgets.h"
#include "support/DesktopTestEnvironment.h"
#include "support/UrlCatcher.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

using namespace corvane;
using corvane::test::Child;
using corvane::test::InNextModal;

namespace {

// Six pages in URI order, their ids their positions: a home page linking to the other five.
void AddPage(PageTable& table, const std::u16string& uri, std::function<void(PageRecord&)> set)
{
    auto page = std::make_unique<PageRecord>();
    // The id is the table size before insertion, so the pages get ids 0 to 5 in the order of the
    // calls.
    page->id = static_cast<std::int32_t>(table.size());
    page->uri = uri;
    // The defaults describe a checked 200 text/html page at depth 1 that page 0 links to. The
    // callback then overrides what differs.
    page->checked = true;
    page->statusCode = 200;
    page->statusText = u"OK";
    page->contentType = u"text/html";
    page->depth = 1;
    page->linksIn = {0};
    set(*page);
    table.InsertSorted(std::move(page));
}

// Any failure to save stops the whole test run, because every test opens this result.
void WriteCrawlResult(WebsiteSettings& website)
{
    PageTable table;
    AddPage(table, u"https://example.test/", [](PageRecord& p) {
        p.size = 1500;
        p.title = u"Home page";
        p.depth = 0;
        p.linksIn = {};
        // The home page has depth 0, no incoming links, and links out to ids 1 to 5.
        p.linksOut = {1, 2, 3, 4, 5};
    });
    AddPage(table, u"https://example.test/about", [](PageRecord& p) {
        p.size = 999;
        p.title = u"About us";
        p.linksOut = {0};
    });
    AddPage(table, u"https://example.test/missing", [](PageRecord& p) {
        p.statusCode = 404;
        p.statusText = u"Not Found";
        p.size = 120;
        // The quotes and the semicolon make the CSV export quote this title and double its quotes.
        p.title = u"Not \"found\"; sorry";
    });
    AddPage(table, u"https://example.test/old", [](PageRecord& p) {
        p.statusCode = 301;
        p.statusText = u"Moved Permanently";
    });
    AddPage(table, u"https://example.test/style.css", [](PageRecord& p) {
        p.contentType = u"text/css";
        p.size = 5000;
    });
    // This external page has status 0 and empty status and content-type texts. Like /old, its size
    // stays 0.
    AddPage(table, u"https://other.test/", [](PageRecord& p) {
        p.external = true;
        p.statusCode = 0;
        p.statusText.clear();
        p.contentType.clear();
    });
    if (!SaveCrawlResult(table, website, false))
        qFatal("cannot write the crawl result");
}

bool WaitIdle(const CGridDlg& window)
{
    // Processes events while polling for up to 20 s. It returns false on timeout, so callers check
    // the result.
    return QTest::qWaitFor([&window] { return !window.Busy(); }, 20'000);
}

QTableView& Table(const CGridDlg& window)
{
    return *Child<QTableView>(window, QStringLiteral("rows"));
}

QString Information(const CGridDlg& window)
{
    return Child<QLabel>(window, QStringLiteral("information"))->text();
}

void ClickButton(const CGridDlg& window, int id)
{
    // Toolbar buttons are CStaticMenu widgets named "button" followed by their id.
    QTest::mouseClick(Child<CStaticMenu>(window, QStringLiteral("button%1").arg(id)), Qt::LeftButton);
}

void ClickHeader(const CGridDlg& window, int section)
{
    QTableView& view = Table(window);
    QHeaderView* header = view.horizontalHeader();
    // Scrolling brings the section into the viewport first. Otherwise a far column such as 20
    // could lie outside it and the click would miss.
    view.scrollTo(view.model()->index(0, section));
    const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

void ClickRow(const CGridDlg& window, int row, bool twice = false)
{
    QTableView& view = Table(window);
    const QPoint point = view.visualRect(view.model()->index(row, 0)).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
    // The single click selects the row before the double click acts on it.
    if (twice)
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, point);
}

QStringList Uris(const CGridDlg& window)
{
    QStringList uris;
    // Rows() gives the pages in the order shown, after filters and sort.
    for (const PageRecord* row : window.Model().Rows())
        uris << ToQString(row->uri);
    return uris;
}

QList<qint64> Sizes(const CGridDlg& window)
{
    QList<qint64> sizes;
    for (const PageRecord* row : window.Model().Rows())
        sizes << row->size;
    return sizes;
}

QByteArray ReadBytes(const std::filesystem::path& file)
{
    // Read in binary so that a BOM and CRLF line ends reach the comparison unchanged.
    std::ifstream in(file, std::ios::binary);
    return QByteArray::fromStdString(std::string{std::istreambuf_iterator<char>(in), {}});
}

// The export dialogs of the window, with the save dialog and the opening of the file answered here; the
// CSV options dialog is the real one.
class AnsweringExportShell : public GridExportShell {
public:
    AnsweringExportShell(QWidget* owner, std::filesystem::path answer)
        : GridExportShell(owner), answer_(std::move(answer))
    {
    }
    // Records the request and returns the preset path without showing a dialog.
    std::optional<std::filesystem::path> AskSaveFilePath(const SaveFileRequest& request) override
    {
        asked = request;
        return answer_;
    }
    bool AskYesNo(std::u16string_view, std::u16string_view) override { return false; }  // text sitemap
    // Records the file instead of opening it.
    void OpenFile(const std::filesystem::path& file) override { opened = file; }
    // Lets a test change the path between two exports.
    void Answer(std::filesystem::path answer) { answer_ = std::move(answer); }
    // Keeps the last error text so a test can check that none was shown.
    void ShowError(std::u16string_view text, std::u16string_view) override { error = text; }

    std::optional<SaveFileRequest> asked;
    std::filesystem::path opened;
    std::u16string error;

private:
    std::filesystem::path answer_;
};

}  // namespace

class CGridDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test: a fresh environment and a website whose project file in the new
    // workspace holds the six-page result.
    void init()
    {
        environment_ = std::make_unique<test::DesktopTestEnvironment>();
        // Clears whatever settings the previous test left behind.
        website_ = {};
        website_.projectFilePath = TextFromPath(environment_->Workspace() / "example.kvel");
        website_.NAME = u"Example";
        website_.URI = u"https://example.test/";
        WriteCrawlResult(website_);
    }
    void cleanup()
    {
        // The window goes first, since it was built over table_ and the environment's application.
        window_.reset();
        table_.Clear();
        environment_.reset();
    }

    void opensWithEveryPageOfTheCrawlResult()
    {
        // The window is not shown yet, so the busy state can be seen right after show().
        CGridDlg& window = Open(false);
        // Checks the model's consistency while rows arrive and while the test goes on.
        QAbstractItemModelTester tester(Table(window).model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.show();
        QVERIFY(window.Busy() && !window.isEnabled());  // loading on the worker thread
        QVERIFY(WaitIdle(window));
        QVERIFY(window.isEnabled());
        QCOMPARE(window.windowTitle(), Text(500) + QStringLiteral(" - Example"));
        // The window loads into the test's own table_.
        QCOMPARE(table_.size(), std::size_t{6});
        QCOMPARE(Uris(window),
                 (QStringList{"https://example.test/", "https://example.test/about", "https://example.test/missing",
                              "https://example.test/old", "https://example.test/style.css", "https://other.test/"}));
        QCOMPARE(Table(window).model()->columnCount(), 21);
        QCOMPARE(Information(window), Text(534) + QStringLiteral(" Example | 6 ") + Text(973));
        QVERIFY(window.minimumWidth() >= 770 && window.minimumHeight() == 570);

        QString toggles;
        // Reads the on state of these toggle buttons in this order. All start on except the last
        // one.
        for (int id : {1008, 1009, 1010, 1011, 1013, 1015, 1021})
            toggles += Child<CStaticMenu>(window, QStringLiteral("button%1").arg(id))->IsOn() ? u'1' : u'0';
        QCOMPARE(toggles, QStringLiteral("1111110"));
        QCOMPARE(Child<CStaticMenu>(window, QStringLiteral("button1016"))->Tip(), Text(627));
        QCOMPARE(Child<CStaticMenu>(window, QStringLiteral("button1018"))->Caption(), Text(520));
    }

    void headerClicksSortAndTheSecondClickFlips()
    {
        CGridDlg& window = Open();
        ClickHeader(window, 4);  // size
        QVERIFY(WaitIdle(window));
        // The first click sorts ascending. /old and the external page both have size 0.
        QCOMPARE(Sizes(window), (QList<qint64>{0, 0, 120, 999, 1500, 5000}));
        QCOMPARE(Table(window).horizontalHeader()->sortIndicatorSection(), 4);

        ClickHeader(window, 4);
        QVERIFY(WaitIdle(window));
        QCOMPARE(Sizes(window), (QList<qint64>{5000, 1500, 999, 120, 0, 0}));
        QCOMPARE(Table(window).horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

        const QStringList before = Uris(window);
        ClickHeader(window, 20);  // the blank column sorts nothing
        QVERIFY(WaitIdle(window));
        QCOMPARE(Uris(window), before);
        // The blank column is still recorded as the sort, even though the row order is unchanged.
        QVERIFY(window.Model().SortState() == (GridSortState{GridColumn::Blank, SortDirection::Ascending}));
    }

    void toggleClicksFilterAndResetTurnsThemOn()
    {
        CGridDlg& window = Open();
        ClickButton(window, 1009);  // external pages off
        QVERIFY(WaitIdle(window));
        QVERIFY(!Child<CStaticMenu>(window, QStringLiteral("button1009"))->IsOn());
        QCOMPARE(Uris(window).size(), 5);
        QVERIFY(!Uris(window).contains(QStringLiteral("https://other.test/")));

        ClickButton(window, 1010);  // status below 300 off
        QVERIFY(WaitIdle(window));
        // With external pages and status below 300 hidden, only the 404 and the 301 remain.
        QCOMPARE(Uris(window), (QStringList{"https://example.test/missing", "https://example.test/old"}));

        ClickButton(window, 1018);  // reset
        QVERIFY(WaitIdle(window));
        QCOMPARE(Uris(window).size(), 6);
        QVERIFY(Child<CStaticMenu>(window, QStringLiteral("button1009"))->IsOn());
        QVERIFY(Child<CStaticMenu>(window, QStringLiteral("button1010"))->IsOn());
    }

    void theInformationLineCountsRowsAndSaysWhenTogglesHidePages()
    {
        CGridDlg& window = Open();
        ClickButton(window, 1009);  // external pages off
        QVERIFY(WaitIdle(window));
        // Once toggles hide rows, the line starts with another text and gives both the shown count
        // and the total of 6.
        QCOMPARE(Information(window), Text(970) + QStringLiteral(" Example | 5 ") + Text(971) + " 6 " + Text(973));
        ClickButton(window, 1008);  // internal pages off too: nothing is left
        QVERIFY(WaitIdle(window));
        QCOMPARE(Uris(window).size(), 0);
        QCOMPARE(Information(window), Text(970) + QStringLiteral(" Example | 0 ") + Text(971) + " 6 " + Text(973));
    }

    void aToggleKeepsTheSortThatTheHeaderShows()
    {
        CGridDlg& window = Open();
        ClickHeader(window, 4);  // size
        QVERIFY(WaitIdle(window));
        ClickHeader(window, 4);
        QVERIFY(WaitIdle(window));
        ClickButton(window, 1009);  // external pages off
        QVERIFY(WaitIdle(window));
        // Still descending by size after the toggle, with the size-0 external page gone.
        QCOMPARE(Sizes(window), (QList<qint64>{5000, 1500, 999, 120, 0}));
        const QHeaderView* header = Table(window).horizontalHeader();
        QCOMPARE(header->sortIndicatorSection(), 4);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    void longUrisKeepTheirEnds()
    {
        CGridDlg& window = Open();
        const QTableView& view = Table(window);
        QVERIFY(qobject_cast<GridCellDelegate*>(view.itemDelegate()) != nullptr);
        // The middle of a URI is elided so its host and its end stay visible. A title is cut at
        // the right.
        QCOMPARE(GridCellDelegate::ElideModeOf(view.model()->index(0, 0)), Qt::ElideMiddle);  // URI
        QCOMPARE(GridCellDelegate::ElideModeOf(view.model()->index(0, 10)), Qt::ElideRight);  // title
        // At the opening width the URI column shows a whole address of a few path segments.
        const QString uri = QStringLiteral("https://www.example.org/blog/2024/post-101.html");
        QVERIFY(view.fontMetrics().horizontalAdvance(uri) + 24 < view.horizontalHeader()->sectionSize(0));
    }

    void toolbarCaptionsAreReadable_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("bitmap");  // the picture the button rests on, without its caption
        // One row per language and button. The bitmap is the button's picture without a caption.
        for (const char* language : {"english.lang", "deutsch.lang"}) {
            for (const auto& [button, bitmap] : {std::pair{1008, 179}, {1009, 176}, {1016, 198}, {1018, 196}})
                QTest::addRow("%s %d", language, button) << QString::fromLatin1(language) << button << bitmap;
        }
    }

    void toolbarCaptionsAreReadable()
    {
        QFETCH(QString, language);
        QFETCH(int, button);
        QFETCH(int, bitmap);
        // Replaces the environment from init with one in the row's language.
        environment_ = std::make_unique<test::DesktopTestEnvironment>(language.toStdU16String());
        CGridDlg& window = Open(false);
        const QImage drawn = Child<CStaticMenu>(window, QStringLiteral("button%1").arg(button))->grab().toImage();
        // Converting to the same format makes the pixel comparison compare like with like.
        const QImage plain = Bitmap(bitmap).toImage().convertToFormat(drawn.format());
        QCOMPARE(drawn.size(), plain.size());
        // The rows where the caption changed the picture: the height of its letters.
        int top = drawn.height();
        int bottom = -1;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) != plain.pixel(x, y)) {
                    top = std::min(top, y);
                    bottom = y;
                }
            }
        }
        // The caption's letters must span at least 8 pixel rows.
        QVERIFY2(bottom - top + 1 >= 8, qPrintable(QStringLiteral("%1 px").arg(bottom - top + 1)));
    }

    void searchThroughTheDialogFiltersUntilClosed()
    {
        CGridDlg& window = Open();
        // The handler must be set up before the click, because the click opens the dialog modally.
        InNextModal([](QWidget& dialog) {
            // Uppercase "ABOUT" still finds /about, so the search here ignores case.
            QTest::keyClicks(Child<QLineEdit>(dialog, QStringLiteral("uri")), QStringLiteral("ABOUT"));
            QTest::mouseClick(Child<QAbstractButton>(dialog, QStringLiteral("ok")), Qt::LeftButton);
        });
        ClickButton(window, 1016);
        QVERIFY(WaitIdle(window));
        QCOMPARE(Uris(window), QStringList{"https://example.test/about"});
        QCOMPARE(Information(window), Text(535) + QStringLiteral(" ABOUT | 1 ") + Text(971) + " 6 " + Text(973));

        ClickButton(window, 1017);  // close search
        QVERIFY(WaitIdle(window));
        QCOMPARE(Uris(window).size(), 6);
        QCOMPARE(Information(window), Text(534) + QStringLiteral(" Example | 6 ") + Text(973));
    }

    void linksInNeedsASelectedRow()
    {
        CGridDlg& window = Open();
        QString shownText;
        QString shownCaption;
        // With no row selected, the button shows a message box. Its text and title are captured
        // and the box is accepted.
        InNextModal([&](QWidget& dialog) {
            auto& box = dynamic_cast<QMessageBox&>(dialog);
            shownText = box.text();
            shownCaption = box.windowTitle();
            box.accept();
        });
        ClickButton(window, 1019);
        QVERIFY(WaitIdle(window));
        QCOMPARE(shownText, Text(553));
        QCOMPARE(shownCaption, Text(552));
        QCOMPARE(Uris(window).size(), 6);
        QCOMPARE(Information(window), Text(534) + QStringLiteral(" Example | 6 ") + Text(973));

        ClickRow(window, 1);  // about, which the home page links to
        ClickButton(window, 1019);
        QVERIFY(WaitIdle(window));
        // Shows the pages that link to the selected one: only the home page links to /about.
        QCOMPARE(Uris(window), QStringList{"https://example.test/"});
        QCOMPARE(Information(window),
                 Text(550) + QStringLiteral(" https://example.test/about | 1 ") + Text(971) + " 6 " + Text(973));
    }

    void doubleClickAndContextMenuUseTheSelectedRow()
    {
        CGridDlg& window = Open();
        QList<QUrl> opened;
        {
            // The catcher takes https opens while it lives. It is scoped so it is gone before the
            // menu part.
            const test::UrlCatcher catcher({QStringLiteral("https")});
            ClickRow(window, 1, true);
            opened = catcher.opened;
        }
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.test/about"))});

        // A known clipboard value proves that the menu really copied.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QStringList items;
        // A zero timer fires once the context menu's own event loop runs. It lists the entries by
        // object name, with separators as "-", then triggers "copy uri".
        QTimer::singleShot(0, [&items] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                qFatal("no context menu is open");
            for (QAction* action : menu->actions())
                items << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
            menu->setActiveAction(menu->findChild<QAction*>(QStringLiteral("copy uri")));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTableView& view = Table(window);
        // Emits the signal for row 1's cell directly instead of right-clicking.
        emit view.customContextMenuRequested(view.visualRect(view.model()->index(1, 0)).center());
        QCOMPARE(items,
                 (QStringList{"copy uri", "-", "open uri", "-", "linkin", "linkout", "search", "-", "close search", "-",
                              "verdict"}));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://example.test/about"));
    }

    void theContextMenuFiltersByVerdictAndResetShowsEveryVerdict()
    {
        CGridDlg& window = Open();
        ChooseVerdict(window, 3);  // broken
        QVERIFY(WaitIdle(window));
        QCOMPARE(Uris(window), QStringList{"https://example.test/missing"});
        // The information line names the active verdict filter.
        QVERIFY(Information(window).contains(Text(955)));

        ChooseVerdict(window, 2);  // redirect
        QVERIFY(WaitIdle(window));
        QCOMPARE(Uris(window), QStringList{"https://example.test/old"});

        ClickButton(window, 1018);  // reset
        QVERIFY(WaitIdle(window));
        QCOMPARE(Uris(window).size(), 6);
    }

    void csvExportWritesTheShownRowsInTheirOrder()
    {
        CGridDlg& window = Open();
        const std::filesystem::path file = environment_->Workspace() / "rows.csv";
        // Replaces the window's shell so that the save dialog and the file opening are answered
        // here.
        auto shell = std::make_unique<AnsweringExportShell>(&window, file);
        AnsweringExportShell& answers = *shell;
        window.SetExportShell(std::move(shell));
        ClickButton(window, 1009);  // external off
        QVERIFY(WaitIdle(window));
        ClickButton(window, 1010);  // below 300 off: the 404 and the 301 stay
        QVERIFY(WaitIdle(window));
        ClickHeader(window, 4);  // by size
        QVERIFY(WaitIdle(window));

        InNextModal([](QWidget& dialog) {
            auto* semicolon = Child<QCheckBox>(dialog, QStringLiteral("semicolon"));
            // Clicks near the left edge of the check box, at x 6.
            QTest::mouseClick(semicolon, Qt::LeftButton, {}, QPoint(6, semicolon->height() / 2));
            auto* charsets = Child<QComboBox>(dialog, QStringLiteral("charset"));
            charsets->setCurrentIndex(charsets->findText(QStringLiteral("utf-8")));
            QTest::mouseClick(Child<QAbstractButton>(dialog, QStringLiteral("ok")), Qt::LeftButton);
        });
        ClickButton(window, 1023);
        QVERIFY(answers.asked.has_value());
        QCOMPARE(ToQString(answers.asked->defaultFileName), QStringLiteral("export.csv"));
        QVERIFY(answers.opened == file);
        QVERIFY(answers.error.empty());

        // UTF-8 brings a BOM, the box brings semicolons, and lines end in CRLF. IDs count the
        // exported rows from 1, so /old, sorted by size 0, is 1 and /missing (120) is 2. The title
        // is quoted with its quotes doubled.
        const std::string expected = "\xEF\xBB\xBF"
                                     "ID;URI;Statuscode;Status-Text;Title;Content-Type;Charset;Size;Description;"
                                     "Keywords;Link-Depth;Links-In;Links-Out;META-Redirect;META-Robots;Canonical;"
                                     "Checksum\r\n"
                                     "1;https://example.test/old;301;Moved Permanently;;text/html;;0;;;1;1;0;;;;\r\n"
                                     "2;https://example.test/missing;404;Not Found;\"Not \"\"found\"\"; sorry\";"
                                     "text/html;;120;;;1;1;0;;;;\r\n";
        QCOMPARE(ReadBytes(file), QByteArray::fromStdString(expected));

        // The options chosen in the dialog are stored in the configuration file.
        ProfileFile config;
        config.Load(environment_->Application().paths.configFile);
        QCOMPARE(ToQString(config.GetText(u"CONFIG", u"CSVDEL")), QStringLiteral(";"));
        QCOMPARE(ToQString(config.GetText(u"CONFIG", u"CSVCHARSET")), QStringLiteral("utf-8"));
    }

    void uriListAndSitemapExportTheShownRowsAndTheLoadedTable()
    {
        CGridDlg& window = Open();
        auto shell = std::make_unique<AnsweringExportShell>(&window, environment_->Workspace() / "uris.txt");
        AnsweringExportShell& answers = *shell;
        window.SetExportShell(std::move(shell));
        ClickButton(window, 1010);  // below 300 off
        QVERIFY(WaitIdle(window));
        ClickButton(window, 1022);
        // The URI list holds only the shown rows, each ending in CRLF.
        QCOMPARE(ReadBytes(environment_->Workspace() / "uris.txt"),
                 QByteArray("https://example.test/missing\r\nhttps://example.test/old\r\n"));

        // A new path for the sitemap. AskYesNo answering no gives the text form.
        answers.Answer(environment_->Workspace() / "sitemap.txt");
        ClickButton(window, 1024);
        QVERIFY(answers.opened == environment_->Workspace() / "sitemap.txt");
        // No page has a digest, so the sitemap holds the start URI alone.
        QCOMPARE(ReadBytes(answers.opened), QByteArray("https://example.test/\r\n"));
        // Exporting leaves the loaded table intact.
        QCOMPARE(table_.size(), std::size_t{6});
    }

    void closingStoresWidthsAndPlacementAndReleasesTheTable()
    {
        CGridDlg& first = Open();
        const int defaultWidth = Table(first).horizontalHeader()->sectionSize(4);
        Table(first).horizontalHeader()->resizeSection(0, 333);
        Table(first).horizontalHeader()->resizeSection(4, 40);  // too narrow to be taken back
        first.setGeometry(40, 30, 1000, 640);
        QTest::keyClick(&first, Qt::Key_Escape);
        // Escape closes the window, and closing empties table_.
        QVERIFY(QTest::qWaitFor([&first] { return !first.isVisible(); }, 20'000));
        QVERIFY(table_.empty());

        ProfileFile config;
        config.Load(environment_->Application().paths.configFile);
        // Keys count columns from 1, so C1 is section 0 and C5 is section 4.
        QCOMPARE(config.GetInt(u"GRID", u"C1", 0), 333);
        QCOMPARE(config.GetInt(u"GRID", u"C5", 0), 40);
        QCOMPARE(config.GetInt(u"GRID", u"LEFT", 0), 40);
        // 670 is the top of 30 plus the height of 640.
        QCOMPARE(config.GetInt(u"GRID", u"BOTTOM", 0), 670);

        CGridDlg& second = Open();
        QCOMPARE(Table(second).horizontalHeader()->sectionSize(0), 333);
        // Section 4 comes back at its default width even though 40 was stored.
        QCOMPARE(Table(second).horizontalHeader()->sectionSize(4), defaultWidth);
        QCOMPARE(second.geometry(), QRect(40, 30, 1000, 640));
    }

private:
    // A fresh window over the test's table, shown and loaded unless asked otherwise.
    // Opens the row context menu, then its verdict submenu, and chooses the entry at `index` there.
    void ChooseVerdict(CGridDlg& window, int index)
    {
        // The outer timer finds the open context menu and opens the verdict submenu with the Right
        // key. The inner timer then chooses the entry once the submenu is showing.
        QTimer::singleShot(0, [index] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                qFatal("no context menu is open");
            QAction* verdicts = menu->findChild<QAction*>(QStringLiteral("verdict"));
            QMenu* submenu = verdicts ? verdicts->menu() : nullptr;
            if (submenu == nullptr)
                qFatal("the context menu has no verdict submenu");
            menu->setActiveAction(verdicts);
            QTest::keyClick(menu, Qt::Key_Right);
            QTimer::singleShot(0, [submenu, index] {
                submenu->setActiveAction(submenu->actions().at(index));
                QTest::keyClick(submenu, Qt::Key_Return);
            });
        });
        QTableView& view = Table(window);
        // Requests the menu at row 0's cell. The menu's entry picks the verdict filter, not the
        // row.
        emit view.customContextMenuRequested(view.visualRect(view.model()->index(0, 0)).center());
    }

    CGridDlg& Open(bool show = true)
    {
        // Builds a window over website_, the environment's application and table_.
        window_ = std::make_unique<CGridDlg>(nullptr, website_, environment_->Application(), table_);
        if (show) {
            window_->show();
            // Stops the run if loading does not finish within 20 s.
            if (!WaitIdle(*window_))
                qFatal("the grid did not load");
        }
        return *window_;
    }

    // Its workspace and application are recreated by init for each test.
    std::unique_ptr<test::DesktopTestEnvironment> environment_;
    WebsiteSettings website_;
    // The page table the window loads into and empties when it closes.
    PageTable table_;
    std::unique_ptr<CGridDlg> window_;
};

// Creates the application and runs every private slot as a test, with init and cleanup around each
// one.
QTEST_MAIN(CGridDlgTest)
#include "CGridDlgTest.moc"
