// A crawl of one page with N links whose targets all answer 404 to HEAD, against an in-process server:
// after the first page every fetch is one HEAD request, so the crawl thread's own work per result
// sets the pace. Prints wall time, requests per second and the process CPU per run, and the median.
// Usage: one_page_links_crawl [LINKS...] [--runs R] [--threads T]
#include "engine/CrawlController.h"
#include "support/TestServer.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Run {
    double seconds;
    double requestsPerSecond;
    double cpuSeconds;
};

Run CrawlOnce(int links, int threads)
{
    corvane::test::TestServer server;
    // Every worker keeps its connection alive, so the server needs a thread per worker.
    server.http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads) + 4); };
    // Short links, so that 1,000,000 of them stay under the client's body limit of 16 MiB.
    std::string page = "<html><body>";
    page.reserve(static_cast<std::size_t>(links) * 16 + 32);
    for (int i = 0; i < links; ++i)
        page += "<a href=" + std::to_string(i) + ">";
    page += "</body></html>";
    // Sent with its length from a provider, which the server does not compress: compressing the
    // page would take seconds and is not what is measured.
    server.http.Get("/", [&page](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(page.size(), "text/html",
                                      [&page](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                          return sink.write(page.data() + offset, length);
                                      });
    });
    server.http.Get("/[0-9]+", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    server.Start();

    corvane::WebsiteSettings settings;
    settings.URI = server.Url16("/");
    settings.THREADS = threads;
    corvane::CrawlController crawl(settings);
    const double cpuBefore = ProcessCpuSeconds();
    const auto begin = std::chrono::steady_clock::now();
    crawl.Start();
    crawl.Wait();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    const corvane::CrawlSnapshot snapshot = crawl.Snapshot();
    if (snapshot.state != corvane::CrawlState::Complete || snapshot.statistics.records != links + 1 ||
        snapshot.statistics.internalStatus4xx != links) {
        std::fprintf(stderr, "crawl of %d links did not complete as expected: %lld records, %lld with 4xx\n", links,
                     static_cast<long long>(snapshot.statistics.records),
                     static_cast<long long>(snapshot.statistics.internalStatus4xx));
        std::exit(1);
    }
    return {seconds, static_cast<double>(snapshot.fetchesDone) / seconds, cpu};
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    int runs = 3;
    int threads = 20;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (arg == "--threads" && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {100000, 300000};
    for (int links : sizes) {
        std::vector<double> seconds, rates, cpus;
        for (int r = 0; r < runs; ++r) {
            const Run run = CrawlOnce(links, threads);
            std::printf("%d links, run %d: %.2f s, %.0f requests/s, %.2f s CPU\n", links, r + 1, run.seconds,
                        run.requestsPerSecond, run.cpuSeconds);
            std::fflush(stdout);
            seconds.push_back(run.seconds);
            rates.push_back(run.requestsPerSecond);
            cpus.push_back(run.cpuSeconds);
        }
        std::printf("%d links, median of %d: %.2f s, %.0f requests/s, %.2f s CPU\n", links, runs, Median(seconds),
                    Median(rates), Median(cpus));
    }
    return 0;
}
