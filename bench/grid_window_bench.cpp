// The grid window over a crawl result of 1,000,000 generated pages, offscreen: the time from opening the
// window to its first rows painted, from a header click (sort by title) and from a filter toggle (redirects
// off) to the rows painted again, from the close to the window gone; and meanwhile the longest stall of the
// user-interface thread, seen by a 5 ms timer measuring its own lateness. For comparison, the time the crawl
// result file alone takes to load, without a window.
// Usage: grid_window_bench [PAGES] [RUNS]   (defaults 1000000 and 5); prints the median of each figure.
#include "BenchFolder.h"
#include "desktop/CGridDlg.h"
#include "desktop/CStaticMenu.h"
#include "grid_window_pages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace corvane;

// The user-interface thread's longest stall: a timer due every 5 ms notes how late each tick comes, and how
// much processor time the thread itself spent in the longest gap (little means the thread was kept
// waiting by the machine, not by its own work).
class StallMeter {
public:
    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kIntervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            const qint64 cpu = ThreadCpuNs();
            if (now - last_ - kIntervalMs * 1'000'000LL > longest_) {
                longest_ = now - last_ - kIntervalMs * 1'000'000LL;
                longestCpu_ = cpu - lastCpu_;
            }
            last_ = now;
            lastCpu_ = cpu;
        });
        clock_.start();
        timer_.start();
    }
    void Restart()
    {
        last_ = clock_.nsecsElapsed();
        lastCpu_ = ThreadCpuNs();
        longest_ = 0;
        longestCpu_ = 0;
    }
    double LongestMs() const { return static_cast<double>(longest_) / 1e6; }
    double LongestCpuMs() const { return static_cast<double>(longestCpu_) / 1e6; }

private:
    static qint64 ThreadCpuNs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
    }
    static constexpr int kIntervalMs = 5;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 lastCpu_ = 0;
    qint64 longest_ = 0;
    qint64 longestCpu_ = 0;
};

// Notes when the table's rows have been painted after the window became idle again.
class PaintWatcher : public QObject {
public:
    explicit PaintWatcher(CGridDlg& window)
    {
        view_ = window.findChild<QTableView*>(QStringLiteral("rows"));
        view_->viewport()->installEventFilter(this);
        QObject::connect(&window, &CGridDlg::Idle, [this] { awaiting_ = true; });
    }
    // Starts a phase; Wait returns once the rows are painted after the next Idle.
    void Arm()
    {
        awaiting_ = false;
        painted_ = false;
    }
    void Wait() const
    {
        while (!painted_)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QTableView& View() const { return *view_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && awaiting_ && view_->model()->rowCount() > 0) {
            awaiting_ = false;
            // Runs once this paint has finished.
            QTimer::singleShot(0, [this] { painted_ = true; });
        }
        return false;
    }

private:
    QTableView* view_ = nullptr;
    bool awaiting_ = false;
    bool painted_ = false;
};

struct Figure {
    std::vector<double> ms;
    std::vector<double> stallMs;
    std::vector<double> stallCpuMs;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Action, typename Done>
void Measure(Figure& figure, StallMeter& stalls, Action action, Done done)
{
    QElapsedTimer clock;
    stalls.Restart();
    clock.start();
    action();
    done();
    figure.ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    figure.stallMs.push_back(stalls.LongestMs());
    figure.stallCpuMs.push_back(stalls.LongestCpuMs());
}

}  // namespace

int main(int argc, char** argv)
{
    mallopt(M_ARENA_MAX, 1);  // as the program sets it (desktop/main.cpp)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto pages = static_cast<std::uint32_t>(argc > 1 ? std::stoul(argv[1]) : 1'000'000);
    const int runs = argc > 2 ? std::stoi(argv[2]) : 5;

    BenchFolder folder;
    const ApplicationState application = gridbench::StartedProgram(folder.Path(), u"english.lang");
    QElapsedTimer generation;
    generation.start();
    const WebsiteSettings website = gridbench::GeneratedWebsite(folder.Path(), pages);
    std::printf("%u pages generated and saved in %.1f s\n", pages, static_cast<double>(generation.elapsed()) / 1e3);

    std::map<std::string, Figure> figures;
    StallMeter stalls;
    for (int run = 0; run < runs; ++run) {
        {
            // What opening cannot beat: the crawl result file read into a table, without a window.
            PageTable alone;
            Measure(
                figures["LoadCrawlResult alone"], stalls, [&] { LoadCrawlResult(website, alone); }, [] {});
        }
        PageTable table;
        CGridDlg window(nullptr, website, application, table);
        window.resize(1280, 800);
        PaintWatcher watcher(window);
        const auto painted = [&watcher] { watcher.Wait(); };

        watcher.Arm();
        Measure(
            figures["open to first rows painted"], stalls, [&window] { window.show(); }, painted);

        QHeaderView* header = watcher.View().horizontalHeader();
        constexpr int kTitleColumn = 10;
        watcher.View().scrollTo(watcher.View().model()->index(0, kTitleColumn));
        const QPoint title(header->sectionViewportPosition(kTitleColumn) + 20, header->height() / 2);
        watcher.Arm();
        Measure(
            figures["header click, sort by title"], stalls,
            [&] { QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title); }, painted);

        auto* redirects = window.findChild<CStaticMenu*>(QStringLiteral("button1011"));
        watcher.Arm();
        Measure(
            figures["filter toggle, redirects off"], stalls, [&] { QTest::mouseClick(redirects, Qt::LeftButton); },
            painted);
        const std::size_t shown = window.Model().RowCount();

        Measure(
            figures["close, table released"], stalls, [&window] { window.close(); },
            [&window] {
                while (window.isVisible())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            });
        std::printf("run %d done (%zu rows after the toggle, table %s)\n", run + 1, shown,
                    table.empty() ? "released" : "NOT released");
    }

    std::printf("\n%u pages, median of %d runs:\n%-32s %10s %18s %22s\n", pages, runs, "phase", "time ms",
                "longest stall ms", "its UI-thread CPU ms");
    for (const char* phase : {"LoadCrawlResult alone", "open to first rows painted", "header click, sort by title",
                              "filter toggle, redirects off", "close, table released"}) {
        const Figure& figure = figures[phase];
        std::printf("%-32s %10.0f %18.1f %22.1f\n", phase, Median(figure.ms), Median(figure.stallMs),
                    Median(figure.stallCpuMs));
    }
    return 0;
}
