// Start-up to the first page: how long the desktop program takes from a fresh process to the website
// list page on the screen, split into the web engine's own start (a bare view loading an empty page)
// and the program's part (start-up steps, window, first page) on the started engine.
// Usage: startup_time [RUNS]   (offscreen; prints each phase's median in milliseconds)
#include "desktop/CMainDlg.h"
#include "desktop/PageScheme.h"
#include "desktop/PageView.h"
#include "store/ProfileFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QElapsedTimer process;
    process.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    corvane::RegisterPageScheme();
    QApplication application(argc, argv);
    const double applicationMs = process.nsecsElapsed() / 1e6;

    // The engine's own start: its first view and first empty page.
    QElapsedTimer engine;
    engine.start();
    {
        QWebEngineView view;
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.setHtml(QStringLiteral("<html></html>"));
        loaded.wait(60000);
    }
    const double engineMs = engine.nsecsElapsed() / 1e6;

    const std::filesystem::path workspace = std::filesystem::temp_directory_path() / "corvane-startup-bench";
    std::filesystem::create_directories(workspace);
    corvane::ProfileFile config;
    config.SetText(u"CONFIG", u"UPDATESERVER", u"http://127.0.0.1:9");
    config.SetText(u"WINDOW", u"TOP", u"0");  // not a first run
    config.Save(workspace / "config.ini");

    std::vector<double> startUp;
    std::vector<double> firstPage;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        corvane::CMainDlg window;
        if (!window.Open({std::filesystem::path(CORVANE_SOURCE_DIR), workspace}).proceed)
            return 1;
        startUp.push_back(timer.nsecsElapsed() / 1e6);
        QSignalSpy shown(&window.View(), &corvane::PageView::PageShown);
        shown.wait(60000);
        firstPage.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::filesystem::remove_all(workspace);
    std::printf("application object          %8.1f ms\n", applicationMs);
    std::printf("web engine's own start       %8.1f ms (first view, empty page)\n", engineMs);
    std::printf("start-up steps and window    %8.1f ms (median of %d)\n", Median(startUp), runs);
    std::printf("to the first page shown      %8.1f ms (median of %d, engine started)\n", Median(firstPage), runs);
    return 0;
}
