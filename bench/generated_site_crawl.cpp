// A full crawl of the generated site (bench/site_generator, started here as a process of its own so
// that its CPU and memory are not ours): the crawl, then analysis, the crawl result file and the
// eight report files, each step timed, with the peak memory of this process after each step and a
// count of what the table holds just before the analysis.
// Usage: generated_site_crawl [PAGES...] [--threads T] [--max-pages N] [--max-time S]
#include "engine/CrawlController.h"
#include "report/Analysis.h"
#include "report/ReportFiles.h"
#include "store/CrawlResultFile.h"
#include "store/ProjectFile.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Passed to posix_spawn, so the server inherits this process's environment.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point begin)
{
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

// Peak and current resident memory of this process, in MiB.
std::pair<double, double> PeakAndCurrentMiB()
{
    // Reads the status file word by word; the kB values divided by 1024 give MiB, and if the file
    // cannot be read both stay 0.
    std::ifstream status("/proc/self/status");
    std::string key;
    double peak = 0, current = 0;
    while (status >> key) {
        if (key == "VmHWM:")
            status >> peak;
        else if (key == "VmRSS:")
            status >> current;
    }
    return {peak / 1024, current / 1024};
}

// The heap bytes that glibc hands out for a request of `bytes` (header and rounding included).
std::size_t HeapBytes(std::size_t bytes)
{
    // Example: a request of 20 bytes gives (20 + 8 + 15) / 16 * 16 = 32 bytes; a request of 0
    // costs nothing.
    return bytes == 0 ? 0 : (bytes + 8 + 15) / 16 * 16;
}

std::size_t TextHeap(const std::u16string& text)
{
    // Texts of up to 7 code units live inside the string object.
    return text.capacity() > 7 ? HeapBytes((text.capacity() + 1) * 2) : 0;
}

template <typename T>
std::size_t VectorHeap(const std::vector<T>& items)
{
    // Counts only the element array, not what the elements themselves own.
    return HeapBytes(items.capacity() * sizeof(T));
}

std::size_t TextListHeap(const std::vector<std::u16string>& list)
{
    // The list's array plus each text's own heap block.
    std::size_t bytes = VectorHeap(list);
    for (const std::u16string& text : list)
        bytes += TextHeap(text);
    return bytes;
}

// What the records of a crawled table hold, estimated from capacities.
void PrintTableMemory(const corvane::PageTable& table)
{
    std::size_t uris = 0, referrers = 0, outLinks = 0, anchors = 0, anchorTargets = 0, texts = 0;
    // Only sums are kept, so the order of the visit does not matter.
    table.VisitInAnyOrder([&](const corvane::PageRecord& r) {
        uris += TextHeap(r.uri);
        referrers += VectorHeap(r.referrers);
        outLinks += VectorHeap(r.outLinks.Targets()) + TextListHeap(r.outLinks.Texts());
        anchors += TextListHeap(r.anchors);
        anchorTargets += r.body.MemoryBytes();
        for (const std::u16string* text : {&r.contentType, &r.md5, &r.statusText, &r.title, &r.charset, &r.description,
                                           &r.keywords, &r.metaRefresh, &r.robots, &r.canonical})
            texts += TextHeap(*text);
    });
    const double n = static_cast<double>(table.size());
    // Each record counts as one heap block of its own size plus one pointer that the table holds
    // to it.
    const std::size_t records = table.size() * (HeapBytes(sizeof(corvane::PageRecord)) + sizeof(void*));
    std::printf("  table of %zu records, bytes per record: record objects %.0f (sizeof %zu), URIs %.0f, outgoing "
                "links %.0f, referrer lists %.0f, anchor entries %.0f, anchor targets %.0f, other texts %.0f; "
                "sum %.0f MiB\n",
                table.size(), records / n, sizeof(corvane::PageRecord), uris / n, outLinks / n, referrers / n,
                anchors / n, anchorTargets / n, texts / n,
                static_cast<double>(records + uris + outLinks + referrers + anchors + anchorTargets + texts) /
                    (1 << 20));
}

struct Server {
    // The pid stays -1 and the stream null until StartServer fills them in.
    pid_t pid = -1;
    int port = 0;
    FILE* out = nullptr;
};

// Starts the generator with the page count as its only argument and its standard output on a pipe;
// the first thing it writes must be "port N", and any failure ends this whole program.
Server StartServer(const std::string& program, long pages)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the write end becomes standard output and the read end is closed, so the child
    // holds only the write end.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string count = std::to_string(pages);
    char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(count.c_str()), nullptr};
    Server server;
    if (posix_spawn(&server.pid, program.c_str(), &actions, nullptr, args, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        std::exit(1);
    }
    // Closing the parent's write end lets reads see end of file once the server exits.
    close(pipeEnds[1]);
    server.out = fdopen(pipeEnds[0], "r");
    if (std::fscanf(server.out, "port %d", &server.port) != 1) {
        std::fprintf(stderr, "%s did not report its port\n", program.c_str());
        std::exit(1);
    }
    return server;
}

std::string StopServer(Server& server)
{
    // After SIGTERM, whatever the server still writes up to the pipe's end is collected as its
    // counts, then waitpid reaps the child.
    kill(server.pid, SIGTERM);
    char line[256] = {};
    std::string counts;
    while (std::fgets(line, sizeof line, server.out))
        counts += line;
    std::fclose(server.out);
    waitpid(server.pid, nullptr, 0);
    // Strips newlines from both ends, one character per pass: a trailing one first, otherwise a
    // leading one.
    while (!counts.empty() && (counts.back() == '\n' || counts.front() == '\n'))
        counts.erase(counts.back() == '\n' ? counts.size() - 1 : 0, 1);
    return counts;
}

struct Options {
    std::vector<long> sizes;
    // Zero limits are passed to the settings as they are.
    int threads = 50;
    std::int32_t maxPages = 0;
    std::int32_t maxTime = 0;
};

void CrawlOnce(const std::string& serverProgram, long pages, const Options& options)
{
    Server server = StartServer(serverProgram, pages);
    // Each size gets a fresh server and a workspace named after this process id, removed at the
    // end of the size's run.
    const std::filesystem::path workspace =
        std::filesystem::temp_directory_path() / ("corvane-generated-crawl-" + std::to_string(getpid()));
    std::filesystem::create_directories(workspace);
    corvane::WebsiteSettings settings;
    if (!corvane::CreateNew(settings, workspace)) {
        std::fprintf(stderr, "cannot create a project file in %s\n", workspace.c_str());
        std::exit(1);
    }
    const std::string uri = "http://127.0.0.1:" + std::to_string(server.port) + "/";
    settings.URI = std::u16string(uri.begin(), uri.end());
    settings.NAME = settings.URI;
    settings.THREADS = options.threads;
    settings.MAXPAGES = options.maxPages;
    settings.MAXTIME = options.maxTime;

    // The callback writes these values; they are read only after Wait returns.
    double crawlSeconds = 0, analysis = 0, save = 0, reports = 0;
    bool saved = false, reported = false;
    const Clock::time_point begin = Clock::now();
    // The callback gets the crawled table and runs analysis, the save and the reports in that
    // order, timing each and printing peak memory after it.
    corvane::CrawlController crawl(settings, nullptr, [&](corvane::PageTable& table) {
        crawlSeconds = Since(begin);
        const auto [peak, current] = PeakAndCurrentMiB();
        std::printf("%ld pages: crawl done, peak RSS %.0f MiB, now %.0f MiB\n", pages, peak, current);
        PrintTableMemory(table);
        Clock::time_point step = Clock::now();
        corvane::AnalysePageTable(table, u"-");
        analysis = Since(step);
        std::printf("  analysis %.2f s, peak RSS %.0f MiB\n", analysis, PeakAndCurrentMiB().first);
        step = Clock::now();
        saved = corvane::SaveCrawlResult(table, settings, false);
        save = Since(step);
        std::printf("  crawl result file %.2f s, peak RSS %.0f MiB\n", save, PeakAndCurrentMiB().first);
        step = Clock::now();
        reported = corvane::GenerateReportFiles(table, settings, u"");
        reports = Since(step);
        std::printf("  eight report files %.2f s, peak RSS %.0f MiB\n", reports, PeakAndCurrentMiB().first);
    });
    crawl.Start();
    // Wait blocks until the crawl has ended, so the callback has finished before the snapshot and
    // the checks below.
    crawl.Wait();
    const corvane::CrawlSnapshot snapshot = crawl.Snapshot();
    // The server is stopped and reaped before the check, so even a failed run leaves no child
    // behind.
    const std::string served = StopServer(server);
    if (snapshot.state != corvane::CrawlState::Complete || !saved || !reported) {
        std::fprintf(stderr, "%ld pages: the crawl did not complete with its files\n", pages);
        std::exit(1);
    }
    // The fetch rate divides by the crawl time alone, not by the total time.
    std::printf("  %lld records, %lld fetches in %.1f s: %.0f fetches/s; server: %s\n",
                static_cast<long long>(snapshot.statistics.records), static_cast<long long>(snapshot.fetchesDone),
                crawlSeconds, static_cast<double>(snapshot.fetchesDone) / crawlSeconds, served.c_str());
    std::uintmax_t fileBytes = 0;
    // Adds up only the files directly inside the workspace.
    for (const auto& entry : std::filesystem::directory_iterator(workspace))
        fileBytes += entry.file_size();
    std::printf("  total %.1f s, files %.0f MiB, peak RSS %.0f MiB\n", Since(begin),
                static_cast<double>(fileBytes) / (1 << 20), PeakAndCurrentMiB().first);
    std::fflush(stdout);
    std::filesystem::remove_all(workspace);
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each step as it ends, also into a file
    Options options;
    // Each flag takes the next argument as its value; any other argument, including a flag with no
    // value after it, is read by atol as a page count.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--threads" && i + 1 < argc)
            options.threads = std::atoi(argv[++i]);
        else if (arg == "--max-pages" && i + 1 < argc)
            options.maxPages = std::atoi(argv[++i]);
        else if (arg == "--max-time" && i + 1 < argc)
            options.maxTime = std::atoi(argv[++i]);
        else
            options.sizes.push_back(std::atol(argv[i]));
    }
    if (options.sizes.empty())
        options.sizes = {10000};
    // The generator must lie in the same folder as this program.
    const std::string serverProgram = (std::filesystem::path(argv[0]).parent_path() / "site_generator").string();
    for (long pages : options.sizes)
        CrawlOnce(serverProgram, pages, options);
    return 0;
}
