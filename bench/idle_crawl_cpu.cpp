// CPU used by a crawl while all its workers wait on a server that does not answer: the crawl thread
// and the worker threads must sleep, not poll. Prints the share of one core over a few seconds.
#include "engine/CrawlController.h"
#include "support/FixtureSite.h"

#include <sys/resource.h>

#include <cstdio>
#include <thread>

namespace {

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main()
{
    corvane::test::FixtureSite site;
    std::string links;
    for (int i = 0; i < 40; ++i)
        links += "<a href=\"slow" + std::to_string(i) + "\">x</a>";
    site.Add("/", {200, "text/html", links, ""});

    corvane::WebsiteSettings settings;
    settings.URI = site.Url16("/");
    settings.THREADS = 20;
    settings.TIMEOUT = 60;
    corvane::CrawlController crawl(settings);
    crawl.Start();
    while (crawl.Snapshot().statistics.records < 41)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    site.SetDelay(std::chrono::seconds(120));
    while (crawl.Snapshot().running < 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    const double seconds = 5;
    const double before = ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double used = ProcessCpuSeconds() - before;
    std::printf("20 workers waiting on a silent server: %.2f%% of one core over %.0f s\n", 100 * used / seconds,
                seconds);

    site.Release();
    crawl.Stop();
    crawl.Wait();
    return 0;
}
