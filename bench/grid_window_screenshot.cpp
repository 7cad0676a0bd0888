// Not a timing: shows the grid window over a generated crawl result, selects a row and saves a picture of
// the window, and pictures of its search and CSV options dialogs beside it (OUTPUT-search.png,
// OUTPUT-csv.png), for looking at the layout (run it under Xvfb or with QT_QPA_PLATFORM=offscreen).
// Usage: grid_window_screenshot OUTPUT.png [english.lang|deutsch.lang] [PAGES] [WIDTHxHEIGHT]
#include "BenchFolder.h"
#include "desktop/CGridCSVOptions.h"
#include "desktop/CGridDlg.h"
#include "desktop/CGridSearch.h"
#include "grid_window_pages.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [LANGUAGE FILE] [PAGES] [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    const std::string language = argc > 2 ? argv[2] : "english.lang";
    const auto pages = static_cast<std::uint32_t>(argc > 3 ? std::stoul(argv[3]) : 200);
    int width = 1100;
    int height = 700;
    if (argc > 4)
        std::sscanf(argv[4], "%dx%d", &width, &height);

    BenchFolder folder;
    const corvane::ApplicationState application = gridbench::StartedProgram(folder.Path(), gridbench::Widen(language));
    const corvane::WebsiteSettings website = gridbench::GeneratedWebsite(folder.Path(), pages);
    corvane::PageTable table;
    corvane::CGridDlg window(nullptr, website, application, table);
    window.resize(width, height);
    window.show();
    if (!QTest::qWaitFor([&window] { return !window.Busy(); }, 60'000))
        return 1;
    auto* view = window.findChild<QTableView*>(QStringLiteral("rows"));
    view->selectRow(3);
    QTest::qWait(300);
    const QString output = QString::fromLocal8Bit(argv[1]);
    const auto save = [&output](QWidget& widget, const QString& suffix) {
        widget.show();
        QTest::qWait(200);
        QString path = output;
        path.insert(path.lastIndexOf(u'.'), suffix);
        std::printf("%s\n", qPrintable(path));
        return widget.grab().save(path);
    };
    if (!save(window, {}))
        return 1;
    corvane::CGridSearch search(&window, {u"blog/", u"", u"", u""});
    corvane::CGridCSVOptions options(&window, {u';', u"utf-8"});
    return save(search, QStringLiteral("-search")) && save(options, QStringLiteral("-csv")) ? 0 : 1;
}
