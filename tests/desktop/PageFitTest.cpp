// Pages read whole at the smallest window and at the program's own size, in both languages: measured in the
// web view, where a cell cut to an ellipsis is wider inside than out.
#include "desktop/CMainDlg.h"
#include "desktop/PageScheme.h"
#include "desktop/PageView.h"
#include "report/ScreenPages.h"
#include "store/Configuration.h"
#include "store/ProfileFile.h"
#include "store/ProjectFile.h"
#include "support/DesktopTestEnvironment.h"

#include <QSignalSpy>
#include <QWebEngineScript>
#include <QtTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// One minute, both for a page to show and for a script's answer.
constexpr int kPageTimeoutMs = 60000;

// Runs `script` in the page's own world (the pages' scripts stay off) and returns its text result.
QString Evaluate(PageView& view, const QString& script)
{
    QString result;
    bool done = false;
    view.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
        result = value.toString();
        done = true;
    });
    // qWaitFor spins the event loop so the callback can run. On timeout it only warns and returns
    // an empty text, which the callers' checks then reject.
    if (!QTest::qWaitFor([&] { return done; }, kPageTimeoutMs))
        qWarning("no answer from the page");
    return result;
}

}  // namespace

class PageFitTest : public QObject {
    Q_OBJECT

private slots:
    void websiteDetailsReadWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");  // empty: the program's own size
        // Each language is tried at the smallest window, 770 x 570, and at the window's own size.
        for (const char* language : {"english.lang", "deutsch.lang"}) {
            QTest::addRow("%s at 770 x 570", language) << language << QSize(770, 570);
            QTest::addRow("%s at the program's size", language) << language << QSize();
        }
    }
    void websiteDetailsReadWhole()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        DesktopTestEnvironment environment(language.toStdU16String());
        ApplicationState& application = environment.Application();
        {
            ProfileFile config;
            config.SetText(u"CONFIG", u"UPDATESERVER", u"http://127.0.0.1:9");
            config.Save(application.paths.configFile);
        }
        WriteLanguageFile(application.paths.configFile, language.toStdU16String());
        WebsiteSettings website;
        QVERIFY(CreateNew(website, application.paths.workspaceFolder));
        website.NAME = u"Shop";
        website.URI = u"http://shop.example/";
        QVERIFY(Save(website));

        CMainDlg window;
        QVERIFY(window.Open({std::filesystem::path(CORVANE_SOURCE_DIR), environment.Workspace().Path()}).proceed);
        // An invalid QSize leaves the window at the size it opens with.
        if (size.isValid())
            window.resize(size);
        QSignalSpy shown(&window.View(), &PageView::PageShown);
        WebsiteSettings current;
        window.ShowHtml(BuildWebsiteDetailsPage(application.paths, website.projectFilePath, current).html);
        // Waits for a PageShown signal whose first argument is true.
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty() && shown.last().first().toBool(), kPageTimeoutMs);
        // The page's innerWidth must match the view's width before measuring, or the cells would
        // be laid out for an earlier size.
        QTRY_COMPARE(Evaluate(window.View(), QStringLiteral("String(window.innerWidth)")).toInt(),
                     window.View().width());

        // A cell whose content is wider than its box, scrollWidth over clientWidth, is cut. The
        // texts of such cells have their whitespace collapsed and are joined with " | ", so an
        // empty result means none was cut.
        const QString cut = Evaluate(window.View(), QStringLiteral(R"(
            Array.from(document.querySelectorAll('td'))
                .filter(cell => cell.scrollWidth > cell.clientWidth)
                .map(cell => cell.innerText.replace(/\s+/g, ' ').trim()).join(' | '))"));
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 wide, cut: %2").arg(window.width()).arg(cut)));
    }
};

// A main of its own instead of QTEST_MAIN: RegisterPageScheme is called before the QApplication is
// constructed.
int main(int argc, char** argv)
{
    RegisterPageScheme();
    QApplication application(argc, argv);
    PageFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PageFitTest.moc"
