// How responsive the crawl window stays while it crawls: a 10 ms timer on the user-interface thread
// notes how late each of its ticks comes, first for two seconds while CWorkDlg (opened modally, as the
// program opens it) waits idle, the baseline of the machine, then while it runs a crawl from Start until
// Close is enabled (analysis, save and reports included). Prints the crawl's time and, per phase, the
// lateness of the ticks (median, 99th percentile, worst, how many over 50 ms) and what the
// user-interface thread did meanwhile: its own CPU time, and the time it was ready but had no core.
//
// Usage: ui_latency [START_URI] [--threads N] [--screenshot FILE [--at CHECKED]]
//   START_URI   default http://127.0.0.1:18080/ (the benchmark kit's site, bench/ui_latency.sh)
//   --threads   workers, default 50
//   --screenshot  saves the window as a PNG once CHECKED records (default 1000) are checked
#include "desktop/CStaticMenu.h"
#include "desktop/CWorkDlg.h"
#include "desktop/Resources.h"
#include "store/ProjectFile.h"
#include "store/StartUp.h"

#include "../BenchFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace corvane;

namespace {

constexpr int kTickMs = 10;
constexpr int kIdleMs = 2000;

struct Options {
    QString start = QStringLiteral("http://127.0.0.1:18080/");
    int threads = 50;
    QString screenshot;
    int screenshotAt = 1000;
};

Options ReadOptions(const QStringList& arguments)
{
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--threads") && hasValue)
            options.threads = arguments[++i].toInt();
        else if (argument == QLatin1String("--screenshot") && hasValue)
            options.screenshot = arguments[++i];
        else if (argument == QLatin1String("--at") && hasValue)
            options.screenshotAt = arguments[++i].toInt();
        else
            options.start = argument;
    }
    return options;
}

// What the user-interface thread did between two ticks, to tell why a tick came late: work on this
// thread (CPU time), or ready to run while other threads held the cores (time in the run queue, and
// how often it was preempted).
struct ThreadUsage {
    double cpuMs = 0;
    double queuedMs = 0;
    long preempted = 0;

    static ThreadUsage Now()
    {
        ThreadUsage now;
        // Linux: nanoseconds on the CPU, nanoseconds waiting in a run queue, time slices.
        if (std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r")) {
            unsigned long long running = 0, waiting = 0;
            if (std::fscanf(file, "%llu %llu", &running, &waiting) == 2) {
                now.cpuMs = static_cast<double>(running) / 1e6;
                now.queuedMs = static_cast<double>(waiting) / 1e6;
            }
            std::fclose(file);
        }
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        now.preempted = usage.ru_nivcsw;
        return now;
    }
    ThreadUsage operator-(const ThreadUsage& o) const
    {
        return {cpuMs - o.cpuMs, queuedMs - o.queuedMs, preempted - o.preempted};
    }
};

struct Tick {
    double atMs = 0;    // since the probe started
    double lateMs = 0;  // beyond the interval
    ThreadUsage usage;  // of the user-interface thread since the previous tick
};

// The lateness of every tick of a repeating timer, from the moment it is started.
class LatenessProbe {
public:
    LatenessProbe()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kTickMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            const ThreadUsage usage = ThreadUsage::Now();
            ticks_.push_back({now / 1e6, (now - previous_) / 1e6 - kTickMs, usage - previousUsage_});
            previous_ = now;
            previousUsage_ = usage;
        });
    }
    void Start()
    {
        clock_.start();
        previous_ = 0;
        previousUsage_ = ThreadUsage::Now();
        timer_.start();
    }
    void Stop() { timer_.stop(); }
    // Latest first.
    std::vector<Tick> ByLateness() const
    {
        std::vector<Tick> sorted = ticks_;
        std::sort(sorted.begin(), sorted.end(), [](const Tick& a, const Tick& b) { return a.lateMs > b.lateMs; });
        return sorted;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 previous_ = 0;
    ThreadUsage previousUsage_;
    std::vector<Tick> ticks_;
};

// Of ticks sorted latest first: the lateness that `share` of them stay under.
double Percentile(const std::vector<Tick>& latestFirst, double share)
{
    if (latestFirst.empty())
        return 0;
    const auto fromEnd = static_cast<std::size_t>(share * static_cast<double>(latestFirst.size()));
    return latestFirst[latestFirst.size() - 1 - std::min(latestFirst.size() - 1, fromEnd)].lateMs;
}

// Between two ticks the thread runs, waits for a core, or sleeps; sleeping longer than the interval
// means it was blocked on something other than its own timer (a lock, or threads it waits for).
double Blocked(const Tick& t)
{
    return std::max(0.0, kTickMs + t.lateMs - t.usage.cpuMs - t.usage.queuedMs - kTickMs);
}

void PrintTicks(const char* phase, const LatenessProbe& probe)
{
    const std::vector<Tick> ticks = probe.ByLateness();
    const auto over = std::count_if(ticks.begin(), ticks.end(), [](const Tick& t) { return t.lateMs > 50; });
    double busiest = 0;
    double blocked = 0;
    ThreadUsage total;
    for (const Tick& t : ticks) {
        blocked += Blocked(t);
        busiest = std::max(busiest, t.usage.cpuMs);
        total = {total.cpuMs + t.usage.cpuMs, total.queuedMs + t.usage.queuedMs, total.preempted + t.usage.preempted};
    }
    std::printf("%s: %zu ticks of %d ms, lateness median %.2f ms, 99th percentile %.2f ms, worst %.2f ms, %ld over "
                "50 ms\n",
                phase, ticks.size(), kTickMs, Percentile(ticks, 0.5), Percentile(ticks, 0.99),
                ticks.empty() ? 0.0 : ticks.front().lateMs, static_cast<long>(over));
    std::printf("  user-interface thread: %.0f ms on the CPU (at most %.2f ms between two ticks), %.0f ms ready but "
                "waiting for a core, %.0f ms blocked, preempted %ld times\n",
                total.cpuMs, busiest, total.queuedMs, blocked, total.preempted);
    std::printf(
        "  latest ticks: at ms, late ms; the thread's CPU ms, ms waiting for a core, ms blocked, preemptions\n");
    for (std::size_t i = 0; i < std::min<std::size_t>(3, ticks.size()); ++i) {
        const Tick& t = ticks[i];
        std::printf("  %8.0f  %7.2f;  %6.2f  %6.2f  %6.2f  %4ld\n", t.atMs, t.lateMs, t.usage.cpuMs, t.usage.queuedMs,
                    Blocked(t), t.usage.preempted);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const Options options = ReadOptions(application.arguments());

    BenchFolder workspace;
    ApplicationState state;
    state.paths.programFolder = std::filesystem::path(CORVANE_SOURCE_DIR) / "";
    state.paths.workspaceFolder = workspace.Path() / "";
    state.paths.configFile = workspace.Path() / "config.ini";
    if (!LoadConfiguredLanguageFile(state.paths.ResourceFolder(), u"english.lang")) {
        std::fprintf(stderr, "cannot read the language file in %s\n", state.paths.ResourceFolder().c_str());
        return 1;
    }
    SetResourceFolder(state.paths.ResourceFolder());

    WebsiteSettings website;
    if (!CreateNew(website, state.paths.workspaceFolder)) {
        std::fprintf(stderr, "cannot create a project file in %s\n", workspace.Path().c_str());
        return 1;
    }
    website.NAME = u"Benchmark";
    website.URI = options.start.toStdU16String();
    website.THREADS = options.threads;
    Save(website);

    // First the open window with nothing to do, as the baseline of this machine, then the crawl.
    LatenessProbe idle;
    LatenessProbe crawling;
    QElapsedTimer clock;
    double crawlSeconds = 0;
    QString records;
    bool started = false;
    bool shot = options.screenshot.isEmpty();
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CWorkDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        const auto button = [dialog](CWorkDlg::Command id) {
            return dialog->findChild<CStaticMenu*>(QStringLiteral("button%1").arg(id));
        };
        const auto* statistics = dialog->findChild<QTableView*>(QStringLiteral("statistics"));
        if (!clock.isValid()) {
            clock.start();
            idle.Start();
        } else if (!started && clock.elapsed() >= kIdleMs) {
            started = true;
            idle.Stop();
            crawling.Start();
            clock.restart();
            QTest::mouseClick(button(CWorkDlg::kStart), Qt::LeftButton);
        } else if (started && !shot &&
                   statistics->model()->index(1, 1).data().toString().remove(u'.').toInt() >= options.screenshotAt) {
            shot = true;
            dialog->grab().save(options.screenshot);
        } else if (started && button(CWorkDlg::kClose)->isEnabled()) {
            crawling.Stop();
            crawlSeconds = clock.elapsed() / 1000.0;
            records = statistics->model()->index(0, 1).data().toString();
            QTest::mouseClick(button(CWorkDlg::kClose), Qt::LeftButton);
        }
    });
    driver.start(50);

    if (!CWorkDlg::Run(nullptr, website, state)) {
        std::fprintf(stderr, "the crawl did not end with Close\n");
        return 1;
    }
    std::printf("crawl of %s records with %d workers: %.2f s, analysis, save and reports included\n",
                qPrintable(records), options.threads, crawlSeconds);
    PrintTicks("idle window", idle);
    PrintTicks("crawling", crawling);
    return 0;
}
