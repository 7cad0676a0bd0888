// Peak memory of a crawl whose pages are small compressed bodies that inflate to 64 MiB each: a start
// page links to N such pages (gzip or brotli), crawled with T workers against an in-process server.
// Prints the wall time and the process's peak resident set (getrusage), server included.
// Usage: inflating_pages_crawl [--pages N] [--threads T] [--encoding gzip|br] [--tickets K]
#include "engine/CrawlController.h"
#include "support/TestServer.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kInflatedBytes = 64u * 1024 * 1024;

// An HTML page of kInflatedBytes, compressed; built piece by piece so the plain page is never held whole.
std::string CompressedPage(httplib::detail::compressor& compressor)
{
    const std::string head = "<html><head><title>Inflating page</title></head><body>\n";
    std::string piece;
    while (piece.size() < 1024 * 1024)
        piece += "<p class=\"filler\">Nothing to see here, only text that compresses well.</p>\n";
    std::string compressed;
    const auto append = [&](const char* data, std::size_t length) {
        compressed.append(data, length);
        return true;
    };
    compressor.compress(head.data(), head.size(), false, append);
    for (std::size_t written = head.size(); written < kInflatedBytes;) {
        const std::size_t length = std::min(piece.size(), kInflatedBytes - written);
        written += length;
        compressor.compress(piece.data(), length, written == kInflatedBytes, append);
    }
    return compressed;
}

long PeakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv)
{
    int pages = 50;
    int threads = 50;
    std::string encoding = "gzip";
    int tickets = corvane::BodyBudget::kDefaultTickets;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--pages") == 0)
            pages = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--threads") == 0)
            threads = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--encoding") == 0)
            encoding = argv[i + 1];
        else if (std::strcmp(argv[i], "--tickets") == 0)
            tickets = std::atoi(argv[i + 1]);
    }
    std::unique_ptr<httplib::detail::compressor> compressor;
    if (encoding == "br")
        compressor = std::make_unique<httplib::detail::brotli_compressor>();
    else
        compressor = std::make_unique<httplib::detail::gzip_compressor>();
    const std::string body = CompressedPage(*compressor);

    corvane::test::TestServer server;
    server.http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads) + 4); };
    std::string start = "<html><body>";
    for (int i = 0; i < pages; ++i)
        start += "<a href=\"/big/" + std::to_string(i) + "\">page</a>\n";
    start += "</body></html>";
    server.http.Get("/", [&start](const httplib::Request&, httplib::Response& response) {
        response.set_content(start, "text/html");
    });
    // From a provider with its length, which the server sends as it is.
    server.http.Get("/big/[0-9]+", [&](const httplib::Request&, httplib::Response& response) {
        response.set_header("Content-Encoding", encoding);
        response.set_content_provider(body.size(), "text/html",
                                      [&body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                          return sink.write(body.data() + offset, length);
                                      });
    });
    server.Start();
    const long baseKiB = PeakRssKiB();

    corvane::WebsiteSettings settings;
    settings.URI = server.Url16("/");
    settings.THREADS = threads;
    settings.TIMEOUT = 60;
    corvane::CrawlController crawl(settings);
    corvane::HttpClientOptions options;
    options.bodyBudget = corvane::BodyBudget::Create(tickets);
    crawl.SetClientOptions(options);
    const auto begin = std::chrono::steady_clock::now();
    crawl.Start();
    crawl.Wait();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    int read = 0;
    crawl.Table().VisitInAnyOrder([&read](const corvane::PageRecord& record) {
        read += record.statusCode == 200 && record.size == std::int64_t(corvane::HttpClient::kMaxBodyBytes) &&
            record.title == u"Inflating page";
    });
    std::printf("%d pages of %zu compressed bytes (%s) inflating to %zu MiB, %d threads, %d large-body tickets: %.2f "
                "s, %d pages read "
                "to the limit; peak RSS %.0f MB (%.0f MB before the crawl)\n",
                pages, body.size(), encoding.c_str(), kInflatedBytes >> 20, threads, tickets, seconds, read,
                PeakRssKiB() / 1024.0, baseKiB / 1024.0);
    server.Stop();
    return read == pages ? 0 : 1;
}
