// The crawl progress window against a loopback site, driven through clicks on its bitmap buttons and
// keys: a crawl to its end, Stop, Reset and the two ways of cancelling, the worker rows, the layout,
// and the column widths and placement kept in config.ini.
#include "desktop/CWorkDlg.h"
#include "desktop/CStaticMenu.h"
#include "desktop/QtText.h"
#include "store/ProfileFile.h"
#include "store/ProjectFile.h"
#include "store/WindowPlacement.h"
#include "store/Workspace.h"
#include "support/DesktopTestEnvironment.h"
#include "support/FixtureSite.h"
#include "text/Utf16Text.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace corvane;
using test::DesktopTestEnvironment;
using test::FixtureSite;

namespace {

// Twenty seconds: the limit for one whole crawl of the fixture site, given to the single-shot
// watchdog in the first test.
constexpr int kCrawlTimeoutMs = 20000;

// Buttons are found by object name, "button" followed by the command's number. qFatal ends the
// whole test program when one is missing, so a renamed button shows up with its id and not as a
// null pointer used later.
CStaticMenu* Button(const QWidget& dialog, CWorkDlg::Command id)
{
    auto* button = dialog.findChild<CStaticMenu*>(QStringLiteral("button%1").arg(id));
    if (button == nullptr)
        qFatal("no button %d", id);
    return button;
}

// QTest clicks at the widget's centre. A disabled button ignores the click, which the Stop click
// before Start relies on.
void Click(const QWidget& dialog, CWorkDlg::Command id)
{
    QTest::mouseClick(Button(dialog, id), Qt::LeftButton);
}

// Looks a table up by object name, "statistics" or "workers" here, and aborts like Button when it
// is absent.
QTableView* List(const QWidget& dialog, const char* name)
{
    auto* list = dialog.findChild<QTableView*>(QLatin1String(name));
    if (list == nullptr)
        qFatal("no list %s", name);
    return list;
}

// Reads the display text of a cell from the model, not what the view paints.
QString Cell(const QTableView* list, int row, int column)
{
    return list->model()->index(row, column).data().toString();
}

// An empty model gives an empty list.
QStringList Column(const QTableView* list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        texts << Cell(list, row, column);
    return texts;
}

// Which of Start, Stop, Reset and Close can be clicked, in that order: "+---" is Start alone.
QString Enabled(const QWidget& dialog)
{
    QString state;
    // The loop order sets each character's position, so "-++-" means Stop and Reset only.
    for (const auto id : {CWorkDlg::kStart, CWorkDlg::kStop, CWorkDlg::kReset, CWorkDlg::kClose})
        state += Button(dialog, id)->isEnabled() ? QChar(u'+') : QChar(u'-');
    return state;
}

// A website with its project file in the workspace, crawling `site` with `threads` workers.
WebsiteSettings NewWebsite(DesktopTestEnvironment& env, const FixtureSite& site, int threads)
{
    // The name, start address and thread count are set after CreateNew and only then saved, so the
    // project file on disk carries them.
    WebsiteSettings website;
    if (!CreateNew(website, env.Application().paths.workspaceFolder))
        qFatal("cannot create a project file");
    website.NAME = u"Fixture";
    website.URI = site.Url16("/");
    website.THREADS = threads;
    if (!Save(website))
        qFatal("cannot save the project file");
    return website;
}

bool Exists(const WebsiteSettings& website, WebsiteFile file)
{
    return std::filesystem::exists(ToUtf8(WebsiteFilePath(website.projectFilePath, file)));
}

// Reads a key of section "WORK" in config.ini. The tests find the worker column widths under C1
// and C2 and the window rectangle under LEFT, TOP, RIGHT and BOTTOM.
std::u16string Stored(DesktopTestEnvironment& env, std::u16string_view key)
{
    return ReadProfileText(env.Application().paths.configFile, u"WORK", key);
}

// Writes the comma-separated `values` to `keys` of section "WORK", in order.
bool StoreInWork(const std::filesystem::path& config, const QString& values,
                 std::initializer_list<std::u16string_view> keys)
{
    // part picks the n-th comma-separated field. For "30,40,930,690" with LEFT, TOP, RIGHT and
    // BOTTOM, LEFT gets "30" and BOTTOM gets "690". A key past the last field gets an empty text.
    int part = 0;
    for (const std::u16string_view key : keys) {
        // The first failed write stops the loop, and later keys stay unwritten.
        if (!WriteProfileText(config, u"WORK", key, values.section(u',', part, part).toStdU16String()))
            return false;
        ++part;
    }
    return true;
}

// Keys go where the user's keys go: to the widget with the focus, or else to the window.
void Press(QWidget& dialog, Qt::Key key)
{
    QWidget* focus = dialog.focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &dialog, key);
}

}  // namespace

// Qt runs these private slots in declaration order, and each _data slot feeds rows to the slot of
// the same name.
class CWorkDlgTest : public QObject {
    Q_OBJECT

private slots:
    void aCrawlRunsToItsEndAndClosesWithOk();
    void stopResetAndCancelDuringACrawl_data();
    void stopResetAndCancelDuringACrawl();
    void oneWorkerRowPerThread_data();
    void oneWorkerRowPerThread();
    void layoutFollowsTheWindowSize();
    void columnWidthsAndPlacementAreKept_data();
    void columnWidthsAndPlacementAreKept();
};

void CWorkDlgTest::aCrawlRunsToItsEndAndClosesWithOk()
{
    DesktopTestEnvironment env;
    FixtureSite site;
    // The start page links to an ordinary page, a redirect, a large page, a missing page and
    // another host. That gives 6 records: 5 internal (/, a, old, big, gone) and 1 external.
    site.Add("/",
             {200, "text/html",
              "<a href=\"a.html\">a</a><a href=\"old.html\">old</a><a href=\"big.html\">big</a>"
              "<a href=\"gone.html\">gone</a><a href=\"http://other.invalid/x\">x</a>",
              ""});
    site.Add("/a.html", {200, "text/html", "<p>A</p>", ""});
    // The fourth field is the redirect target. It points to /a.html, which the start page already
    // links, so it adds no record of its own.
    site.Add("/old.html", {301, "text/html", "", "/a.html"});
    // 2000 'x' plus tags make the body over 2,000 bytes, so the size statistic in row 6 needs a
    // thousands separator.
    site.Add("/big.html", {200, "text/html", "<p>" + std::string(2000, 'x') + "</p>", ""});
    site.Add("/gone.html", {404, "text/plain", "gone", ""});
    // Two workers, so the worker column at the end holds two "idle" rows.
    WebsiteSettings website = NewWebsite(env, site, 2);

    // The modal window is driven from its own event loop: Start once it shows, Close once it is enabled.
    struct Seen {
        // An empty title means Start has not been clicked yet. The first tick that finds the
        // dialog fills it in, and later ticks only wait for the end.
        QString title;
        QString buttonsAtOpen;
        QString buttonsAtEnd;
        QStringList statistics;
        QStringList workers;
        // Stays -1 if the end state was never reached, so the progress check fails with a clear
        // value.
        int progress = -1;
        QString outcome;
    } seen;
    // Run blocks in the dialog's modal loop, so the dialog is driven by a timer whose ticks run
    // inside that loop.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // activeModalWidget is null before Run shows the dialog and after it closes, and those
        // ticks do nothing.
        auto* dialog = qobject_cast<CWorkDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        if (seen.title.isEmpty()) {
            seen.title = dialog->windowTitle();
            seen.buttonsAtOpen = Enabled(*dialog);
            Click(*dialog, CWorkDlg::kStart);
        } else if (Button(*dialog, CWorkDlg::kClose)->isEnabled()) {
            seen.buttonsAtEnd = Enabled(*dialog);
            seen.statistics = Column(List(*dialog, "statistics"), 1);
            seen.workers = Column(List(*dialog, "workers"), 1);
            seen.progress = dialog->findChild<QProgressBar*>()->value();
            seen.outcome = dialog->findChild<QLabel*>(QStringLiteral("outcome"))->text();
            Click(*dialog, CWorkDlg::kClose);
        }
    });
    driver.start(20);
    QTimer watchdog;  // a crawl that never ends fails below instead of hanging
    watchdog.setSingleShot(true);
    // Closing the window lets Run return instead of failing here. seen then stays partly empty,
    // and the comparisons below report what never happened.
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    watchdog.start(kCrawlTimeoutMs);

    QVERIFY(CWorkDlg::Run(nullptr, website, env.Application()));

    QCOMPARE(seen.title, QStringLiteral("Website check - Fixture"));
    QCOMPARE(seen.buttonsAtOpen, QStringLiteral("+---"));
    // At the end only Reset and Close can be clicked.
    QCOMPARE(seen.buttonsAtEnd, QStringLiteral("--++"));
    QCOMPARE(seen.progress, 100);
    QCOMPARE(seen.outcome, Text(974));
    QCOMPARE(seen.workers, QStringList({"idle", "idle"}));
    // 17 rows, the same count the layout test expects from a window that never crawled.
    QCOMPARE(seen.statistics.size(), 17);
    // records, checked, not checked, internal, external; internal 2xx, 3xx, 4xx
    QCOMPARE(seen.statistics.mid(0, 5), QStringList({"6", "6", "0", "5", "1"}));
    // Rows 7 to 9: 3 answers with 2xx (/, a.html, big.html), 1 with 3xx (old.html) and 1 with 4xx
    // (gone.html).
    QCOMPARE(seen.statistics.mid(7, 3), QStringList({"3", "1", "1"}));
    QVERIFY2(seen.statistics[6].contains(u'.'), qPrintable(seen.statistics[6]));  // over 2.000 bytes, grouped

    QVERIFY(Exists(website, WebsiteFile::CrawlResult));
    QVERIFY(Exists(website, WebsiteFile::MainReport));
    QVERIFY(Exists(website, WebsiteFile::BrokenLinks));
    QCOMPARE(website.NAME, u"Fixture");
    // Nothing was stored before this run, so these are the defaults, the same 100 and 500 the
    // "nothing stored" row expects; closing also writes the placement.
    QCOMPARE(Stored(env, u"C1"), u"100");
    QCOMPARE(Stored(env, u"C2"), u"500");
    QVERIFY(!Stored(env, u"LEFT").empty());
}

void CWorkDlgTest::stopResetAndCancelDuringACrawl_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("close box") << false;
}

void CWorkDlgTest::stopResetAndCancelDuringACrawl()
{
    QFETCH(bool, escape);
    DesktopTestEnvironment env;
    FixtureSite site;
    site.Add("/", {200, "text/html", "<html><body><a href=\"a.html\">a</a></body></html>", ""});
    // With every answer delayed, the first worker stays on the start address while the buttons are
    // tried.
    site.SetDelay(std::chrono::seconds(30));  // every fetch hangs until the buttons end it
    WebsiteSettings website = NewWebsite(env, site, 2);
    const QString start = ToQString(site.Url16("/"));

    CWorkDlg dialog(website, env.Application());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QTableView* workers = List(dialog, "workers");
    const QTableView* statistics = List(dialog, "statistics");
    // Before Start, worker 1 shows "Ready to start: " and the start address, and every other
    // worker shows "idle".
    QCOMPARE(Column(workers, 1), QStringList({"Ready to start: " + start, "idle"}));

    Click(dialog, CWorkDlg::kStop);  // disabled: nothing happens
    Click(dialog, CWorkDlg::kStart);
    // QTRY_COMPARE polls until worker 1 shows the address it is fetching.
    QTRY_COMPARE(Column(workers, 1), QStringList({start, "idle"}));
    // While crawling, only Stop and Reset can be clicked.
    QCOMPARE(Enabled(dialog), QStringLiteral("-++-"));
    // Enter and Return must not end the dialog during a crawl, and the next check proves it is
    // still shown.
    Press(dialog, Qt::Key_Enter);
    Press(dialog, Qt::Key_Return);
    QVERIFY(dialog.isVisible());

    Click(dialog, CWorkDlg::kStop);
    // After Stop, Start can continue and Reset is still offered, while Close stays disabled.
    QTRY_COMPARE(Enabled(dialog), QStringLiteral("+-+-"));
    QTRY_COMPARE(Column(workers, 1), QStringList({"idle", "idle"}));
    // Still 0, because the only fetch never finished.
    QCOMPARE(Cell(statistics, 1, 1), QStringLiteral("0"));   // checked
    QCOMPARE(Cell(statistics, 11, 1), QStringLiteral("0"));  // a stopped fetch is no failed attempt

    Click(dialog, CWorkDlg::kStart);
    QTRY_COMPARE(Cell(workers, 0, 1), start);
    // Reset runs while a fetch is pending, and the buttons return to those of a fresh window.
    Click(dialog, CWorkDlg::kReset);
    QTRY_COMPARE(Enabled(dialog), QStringLiteral("+---"));
    QCOMPARE(Column(workers, 1), QStringList({"idle", "idle"}));
    // Row 0 still counts 1 record, the start address, after Reset.
    QCOMPARE(Cell(statistics, 0, 1), QStringLiteral("1"));

    Click(dialog, CWorkDlg::kStart);
    QTRY_COMPARE(Cell(workers, 0, 1), start);
    if (escape)
        Press(dialog, Qt::Key_Escape);
    else
        dialog.close();
    // Either way of cancelling hides the dialog with a rejected result.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.Model().Result(), CrawlWindowResult::Cancel);
    QVERIFY(website.projectFilePath.empty());  // the current website is given up
    QVERIFY(!Exists(website, WebsiteFile::CrawlResult));
    // The linked page was never requested, because the start page never arrived.
    QCOMPARE(site.Count("GET /a.html") + site.Count("HEAD /a.html"), std::size_t{0});
    // Column widths are written on cancel as well.
    QCOMPARE(Stored(env, u"C1"), u"100");
    site.Release();
}

void CWorkDlgTest::oneWorkerRowPerThread_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("1") << 1;
    QTest::newRow("50") << 50;
}

// The window is neither shown nor started; the loopback address only fills the first row.
void CWorkDlgTest::oneWorkerRowPerThread()
{
    QFETCH(int, threads);
    DesktopTestEnvironment env;
    WebsiteSettings website;
    website.URI = u"http://127.0.0.1:9/";
    website.THREADS = threads;
    CWorkDlg dialog(website, env.Application());
    const QTableView* workers = List(dialog, "workers");

    QCOMPARE(workers->model()->rowCount(), threads);
    // The last row's number column reads the thread count, for example "50" with 50 workers.
    QCOMPARE(Column(workers, 0).last(), QString::number(threads));
    QCOMPARE(Cell(workers, 0, 1), QStringLiteral("Ready to start: http://127.0.0.1:9/"));
    // With one worker there is no idle row to check.
    if (threads > 1)
        QCOMPARE(Cell(workers, threads - 1, 1), QStringLiteral("idle"));
}

void CWorkDlgTest::layoutFollowsTheWindowSize()
{
    DesktopTestEnvironment env;
    WebsiteSettings website;
    website.URI = u"http://127.0.0.1:9/";
    CWorkDlg dialog(website, env.Application());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    const QTableView* statistics = List(dialog, "statistics");
    const QTableView* workers = List(dialog, "workers");
    const QWidget* progress = dialog.findChild<QProgressBar*>();
    const QRect start = Button(dialog, CWorkDlg::kStart)->geometry();
    const QRect stop = Button(dialog, CWorkDlg::kStop)->geometry();
    const QRect reset = Button(dialog, CWorkDlg::kReset)->geometry();

    // Six Start buttons and 9 pixels each wide, unless the labels need more in the list's font.
    QHeaderView* statisticsColumns = statistics->horizontalHeader();
    // If Start were 60 pixels wide, this gives (60 + 9) * 6 = 414 pixels, unless the header's
    // length plus both frames is larger.
    const int statisticsWidth =
        std::max((start.width() + 9) * 6, statisticsColumns->length() + 2 * statistics->frameWidth());
    // The dialog ends at 770 x 570 instead, so that is its smallest size.
    dialog.resize(400, 300);
    QCOMPARE(dialog.size(), QSize(770, 570));
    // The larger size comes first, and the loop then returns to the minimum, where the same layout
    // must still hold.
    for (const QSize size : {QSize(1000, 700), QSize(770, 570)}) {
        dialog.resize(size);
        const QRect close = Button(dialog, CWorkDlg::kClose)->geometry();
        const QRect buttons = Button(dialog, CWorkDlg::kStart)->geometry();
        // The progress bar spans the full width along the bottom edge, and the buttons sit
        // directly above it.
        QCOMPARE(progress->geometry().bottom(), size.height() - 1);
        QCOMPARE(progress->width(), size.width());
        QCOMPARE(buttons.bottom() + 1, progress->y());
        QCOMPARE(buttons.left(), 0);
        // Stop starts 2 pixels after Start and Reset 1 pixel after Stop. With 60-pixel buttons,
        // Start ends at 59, Stop starts at 61 and Reset at 61 + 60 + 1 = 122.
        QCOMPARE(Button(dialog, CWorkDlg::kStop)->x(), buttons.right() + 2);
        QCOMPARE(Button(dialog, CWorkDlg::kReset)->x(), buttons.right() + 2 + stop.width() + 1);
        QCOMPARE(close.right(), size.width() - 1);
        QCOMPARE(close.y(), buttons.y());
        // The statistics table keeps its width at every window size and ends one pixel above the
        // buttons.
        QCOMPARE(statistics->geometry(), QRect(0, 0, statisticsWidth, buttons.y() - 1));
        // The workers table starts one pixel right of the statistics table and fills the rest of
        // the width.
        QCOMPARE(workers->geometry(),
                 QRect(statistics->width() + 1, 0, size.width() - statistics->width() - 1, buttons.y() - 1));
    }
    QCOMPARE(stop.size(), start.size());
    QCOMPARE(reset.size(), start.size());

    QCOMPARE(statistics->model()->rowCount(), 17);
    QVERIFY(statisticsColumns->sectionSize(0) >= 3 * start.width() + 2);
    // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, so it is
    // called through the base class.
    const QAbstractItemView* statisticsView = statistics;
    QVERIFY(statisticsColumns->sectionSize(0) >= statisticsView->sizeHintForColumn(0));  // no label cut short
    // The value column is exactly three Start widths plus 2, while the label column may grow past
    // that.
    QCOMPARE(statisticsColumns->sectionSize(1), 3 * start.width() + 2);
    QCOMPARE(Cell(statistics, 0, 0), QStringLiteral("Addresses found"));
    // Values are right-aligned, so the flag is tested with a mask, allowing other alignment bits
    // as well.
    const auto alignment = statistics->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    QVERIFY(alignment & Qt::AlignRight);
    QCOMPARE(statistics->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
    QCOMPARE(workers->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Worker"));
    QVERIFY(statistics->showGrid());
    QCOMPARE(workers->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(Button(dialog, CWorkDlg::kStart)->Tip(), QStringLiteral("Start or continue the check"));
    QCOMPARE(Button(dialog, CWorkDlg::kClose)->Caption(), QStringLiteral("Close"));
}

void CWorkDlgTest::columnWidthsAndPlacementAreKept_data()
{
    QTest::addColumn<QString>("storedWidths");
    QTest::addColumn<QSize>("shownWidths");
    QTest::addColumn<QString>("storedRect");  // LEFT,TOP,RIGHT,BOTTOM
    QTest::addColumn<QRect>("shownRect");     // empty: centred on the screen
    QTest::addColumn<bool>("maximised");
    // With nothing stored, the worker columns are 100 and 500 wide and the window is centred.
    QTest::newRow("nothing stored") << QString() << QSize(100, 500) << QString() << QRect() << false;
    // A first width of 50 is refused and both widths fall back to 100 and 500. The stored edges
    // 30,40,930,690 give 900 x 650 at (30, 40).
    QTest::newRow("50 is too narrow") << "50,50" << QSize(100, 500) << "30,40,930,690" << QRect(30, 40, 900, 650)
                                      << false;
    // 51 is accepted. Edges 10,20,790,600 give 780 x 580.
    QTest::newRow("wider ones apply") << "51,640" << QSize(51, 640) << "10,20,790,600" << QRect(10, 20, 780, 580)
                                      << false;
    // Edges 10,20,700,600 give a width of 690, below the 770 minimum, so the stored rectangle is
    // dropped and the window is centred.
    QTest::newRow("too small a window") << "120,300" << QSize(120, 300) << "10,20,700,600" << QRect() << false;
    QTest::newRow("maximised") << "120,300" << QSize(120, 300) << "1,1,1,1" << QRect() << true;
}

void CWorkDlgTest::columnWidthsAndPlacementAreKept()
{
    QFETCH(QString, storedWidths);
    QFETCH(QSize, shownWidths);
    QFETCH(QString, storedRect);
    QFETCH(QRect, shownRect);
    QFETCH(bool, maximised);
    DesktopTestEnvironment env;
    const std::filesystem::path config = env.Application().paths.configFile;
    // An empty field leaves the keys unwritten, so the dialog finds no stored value.
    if (!storedWidths.isEmpty())
        QVERIFY(StoreInWork(config, storedWidths, {u"C1", u"C2"}));
    if (!storedRect.isEmpty())
        QVERIFY(StoreInWork(config, storedRect, {u"LEFT", u"TOP", u"RIGHT", u"BOTTOM"}));
    WebsiteSettings website;
    website.URI = u"http://127.0.0.1:9/";
    CWorkDlg dialog(website, env.Application());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QHeaderView* columns = List(dialog, "workers")->horizontalHeader();
    QCOMPARE(QSize(columns->sectionSize(0), columns->sectionSize(1)), shownWidths);
    if (maximised) {
        QTRY_VERIFY(dialog.isMaximized());
    } else if (!shownRect.isNull()) {
        QCOMPARE(dialog.geometry(), shownRect);
    } else {
        // Up to 2 pixels off centre, summed over both axes, still counts as centred.
        const QPoint offCentre = dialog.geometry().center() - dialog.screen()->geometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 2, qPrintable(QString("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    }

    // New widths and placement are set so the values written on Escape can be told apart from the
    // stored ones.
    columns->resizeSection(0, 130);
    columns->resizeSection(1, 420);
    // showNormal comes first, so that in the maximised row setGeometry applies to a normal window.
    dialog.showNormal();
    dialog.setGeometry(50, 60, 800, 600);
    // The window system may apply the geometry later, hence the polling.
    QTRY_COMPARE(dialog.geometry(), QRect(50, 60, 800, 600));
    Press(dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(Stored(env, u"C1"), u"130");
    QCOMPARE(Stored(env, u"C2"), u"420");
    ProfileFile file;
    QVERIFY(file.Load(config));
    // The rectangle is stored as edges, 50 + 800 = 850 and 60 + 600 = 660, not as width and
    // height.
    QVERIFY(ReadWindowRect(file, u"WORK") == (WindowRect{50, 60, 850, 660}));
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CWorkDlgTest)
#include "CWorkDlgTest.moc"
