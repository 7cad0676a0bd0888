/*
 * Tests the ticket pool that bounds how many large response bodies fetches hold at once. It checks
 * the pool alone, HttpClient taking a ticket only for a kept body larger than kFreeBytes and only
 * while that response lives, and whole crawls with fewer tickets than workers. The crawl tests
 * check that waiting for tickets neither changes the records nor keeps Stop from ending a crawl.
 */
#include "engine/BodyBudget.h"
#include "engine/CrawlController.h"
#include "engine/HttpClient.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <thread>

namespace corvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Bound that only catches a hang: a Stop is noticed within 20 ms, a fetch gives up after 60 s.
constexpr auto kStopEndsWithin = 5s;

// An abort flag that never turns true, for waits that may only end with a ticket.
const std::atomic<bool> kNoAbort{false};

// More than a fetch may hold without a ticket.
const std::size_t kLargeBody = BodyBudget::kFreeBytes + 256 * 1024;

TEST(BodyBudget, AWaitEndsWhenATicketIsReturnedOrWhenAborted)
{
    // One ticket in the pool; taking it leaves none free.
    const std::shared_ptr<BodyBudget> budget = BodyBudget::Create(1);
    std::optional<BodyBudget::Ticket> held = budget->Acquire(kNoAbort);
    ASSERT_TRUE(*held);
    EXPECT_EQ(budget->FreeTickets(), 0);

    std::atomic<bool> abort{false};
    bool gotOne = true;
    // No ticket is free, so this Acquire can only end through abort. gotOne starts true, so a
    // false result really comes from Acquire.
    std::thread stopped([&] { gotOne = static_cast<bool>(budget->Acquire(abort)); });
    abort = true;
    stopped.join();
    EXPECT_FALSE(gotOne);

    BodyBudget::Ticket next;
    std::thread waiting([&] { next = budget->Acquire(kNoAbort); });
    // Giving back the held ticket lets the waiting thread take it.
    held.reset();
    waiting.join();
    EXPECT_TRUE(next);
    // The ticket has moved to next, so none is free.
    EXPECT_EQ(budget->FreeTickets(), 0);
    // Overwriting next with an empty Ticket gives its ticket back.
    next = BodyBudget::Ticket();
    EXPECT_EQ(budget->FreeTickets(), 1);
}

class BodyBudgetClientTest : public testing::Test {
protected:
    void SetUp() override
    {
        // One handler for both paths; a status parameter chooses the answer's status. /small is
        // half of kFreeBytes and needs no ticket, /large is over it.
        server.http.Get("/(small|large)", [](const httplib::Request& request, httplib::Response& response) {
            response.status = request.has_param("status") ? std::stoi(request.get_param_value("status")) : 200;
            const std::size_t size = request.path == "/large" ? kLargeBody : BodyBudget::kFreeBytes / 2;
            response.set_content(std::string(size, 'x'), "text/plain");
        });
        server.Start();
    }

    std::optional<HttpResponse> Get(HttpClient& client, const std::string& path)
    {
        return client.Get(server.Url16(path), kNoAbort);
    }

    std::shared_ptr<BodyBudget> budget = BodyBudget::Create(1);
    test::TestServer server;
};

TEST_F(BodyBudgetClientTest, OnlyAKeptLargeBodyHoldsATicketAndOnlyWhileItsResponseLives)
{
    HttpClientOptions options;
    options.bodyBudget = budget;
    HttpClient client(options);

    std::optional<HttpResponse> small = Get(client, "/small");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->body.size(), BodyBudget::kFreeBytes / 2);
    EXPECT_EQ(budget->FreeTickets(), 1);

    std::optional<HttpResponse> large = Get(client, "/large");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->body.size(), kLargeBody);
    // The kept large body holds the only ticket until its response is destroyed.
    EXPECT_EQ(budget->FreeTickets(), 0);
    large.reset();
    EXPECT_EQ(budget->FreeTickets(), 1);

    // An error page is read to its end, but nothing reads its body.
    const std::optional<HttpResponse> missing = Get(client, "/large?status=404");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->statusCode, 404);
    EXPECT_TRUE(missing->body.empty());
    EXPECT_EQ(budget->FreeTickets(), 1);
}

TEST_F(BodyBudgetClientTest, WaitingForATicketIsNeitherATimeOutNorASlowAnswer)
{
    HttpClientOptions options;
    options.bodyBudget = budget;
    // With a 200 ms window and a 1 MiB minimum, a fetch would count as slow if waiting were timed
    // like reading.
    options.slowWindow = 200ms;
    options.slowMinBytes = 1024 * 1024;
    HttpClient client(options);
    client.Configure(1, u"test");

    std::optional<BodyBudget::Ticket> held = budget->Acquire(kNoAbort);
    std::thread returner([&] {
        std::this_thread::sleep_for(1500ms);  // longer than the read time-out and the rate window
        held.reset();
    });
    // Blocks for about 1.5 s until the returner frees the ticket; LastFailure staying None shows
    // the wait was counted neither as a time-out nor as a slow answer.
    const std::optional<HttpResponse> large = Get(client, "/large");
    returner.join();
    ASSERT_TRUE(large);
    EXPECT_EQ(large->body.size(), kLargeBody);
    EXPECT_EQ(client.LastFailure(), FetchFailure::None);
}

TEST_F(BodyBudgetClientTest, AbortWhileWaitingForATicketIsAStop)
{
    HttpClientOptions options;
    options.bodyBudget = budget;
    HttpClient client(options);
    // Held for the whole test, so the fetch can only wait until the abort flag turns true after
    // 100 ms.
    const BodyBudget::Ticket held = budget->Acquire(kNoAbort);

    std::atomic<bool> abort{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(100ms);
        abort = true;
    });
    const std::optional<HttpResponse> large = client.Get(server.Url16("/large"), abort);
    stopper.join();
    EXPECT_FALSE(large);
    EXPECT_EQ(client.LastFailure(), FetchFailure::Stopped);
}

// Pages larger than a fetch may hold on its own, each with a title, links, anchors and an id.
class LargePagesSite {
public:
    static constexpr int kPages = 12;

    LargePagesSite()
    {
        // Every worker keeps its connection alive, so the server needs a thread per worker.
        server.http.new_task_queue = [] { return new httplib::ThreadPool(kWorkerSlotCount + 4); };
        std::string start = "<html><body>";
        for (int i = 0; i < kPages; ++i)
            start += "<a href=\"/p" + std::to_string(i) + "\">" + std::to_string(i) + "</a>";
        server.http.Get("/", [start](const httplib::Request&, httplib::Response& response) {
            response.set_content(start, "text/html");
        });
        server.http.Get("/p([0-9]+)", [](const httplib::Request& request, httplib::Response& response) {
            // matches[1] is the page number taken from the path.
            response.set_content(Page(std::stoi(request.matches[1])), "text/html; charset=utf-8");
        });
        server.Start();
    }

    static std::string Page(int i)
    {
        const std::string n = std::to_string(i);
        // The next page wraps round, so page 11 links back to page 0; each link aims at the anchor
        // that the next page's heading defines.
        const std::string next = std::to_string((i + 1) % kPages);
        std::string page = "<html><head><title>Page " + n +
            " caf\xC3\xA9</title><meta name=\"description\" content=\"D" + n + "\"></head><body><h1 id=\"top" + n +
            "\">" + n + "</h1><a href=\"/p" + next + "#top" + next + "\">next</a>\n";
        // Each page grows to at least kLargeBody plus i·1000 bytes, so every page needs a ticket
        // and the sizes differ; page 3 is at least kLargeBody + 3000.
        while (page.size() < kLargeBody + static_cast<std::size_t>(i) * 1000)
            page += "<p class=\"filler\">Text to fill the page <a href=\"/p" + next + "\">again</a></p>\n";
        // This link comes only at the very end, so its record appears only when the body was read
        // to the end; no /end page is served.
        return page + "<a href=\"/end" + n + "\">end</a></body></html>";
    }

    test::TestServer server;
};

// The digits are plain ASCII, so widening them one char at a time is enough.
std::u16string Number(std::int64_t value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Everything a fetch records of a page, as one text.
std::u16string Summary(const PageRecord& r)
{
    std::u16string text = r.uri + u"|" + Number(r.statusCode) + u" " + r.statusText + u"|" + Number(r.size) + u"|" +
        r.md5 + u"|" + r.title + u"|" + r.description + u"|" + r.contentType;
    // For a page ending in /p7 this asks whether its body defines #top7.
    if (!r.uri.empty() && r.body.Defines(u"#top" + r.uri.substr(r.uri.find_last_of(u'p') + 1)))
        text += u"|defines its anchor";
    // A link that resolved to a record adds that record's address; otherwise the link text as
    // found.
    r.outLinks.ForEach([&text](const PageRecord* target, std::u16string_view link) {
        text += u"|";
        text += target ? std::u16string_view(target->uri) : link;
    });
    for (const std::u16string& anchor : r.anchors)
        text += u"|#" + anchor;
    return text;
}

// One worker per slot and `tickets` tickets; Wait blocks until the crawl ends, and the records
// come in table order, so two runs can be compared item by item.
std::vector<std::u16string> CrawlWithTickets(const LargePagesSite& site, int tickets)
{
    WebsiteSettings settings;
    settings.URI = site.server.Url16("/");
    settings.THREADS = kWorkerSlotCount;
    settings.TIMEOUT = 60;
    CrawlController crawl(settings);
    HttpClientOptions options;
    options.bodyBudget = BodyBudget::Create(tickets);
    crawl.SetClientOptions(options);
    crawl.Start();
    crawl.Wait();
    EXPECT_EQ(crawl.State(), CrawlState::Complete);
    std::vector<std::u16string> records;
    for (const PageRecord& record : crawl.Table())
        records.push_back(Summary(record));
    return records;
}

TEST(CrawlBodyBudget, MoreLargePagesThanTicketsGiveTheSameRecordsAsEnoughTickets)
{
    LargePagesSite site;
    const std::vector<std::u16string> bounded = CrawlWithTickets(site, 2);
    const std::vector<std::u16string> unbounded = CrawlWithTickets(site, kWorkerSlotCount);
    // 25 records: the start page, twelve pages and one /end link per page.
    ASSERT_EQ(bounded.size(), 1u + 2 * LargePagesSite::kPages);
    EXPECT_EQ(bounded, unbounded);
    // The pages were read whole: the link at the end of each was found.
    const std::u16string last = site.server.Url16("/end" + std::to_string(LargePagesSite::kPages - 1));
    EXPECT_TRUE(
        std::any_of(bounded.begin(), bounded.end(), [&](const std::u16string& r) { return r.starts_with(last); }));
}

TEST(CrawlBodyBudget, StopWhileFetchesWaitForTicketsEndsTheCrawl)
{
    constexpr int kPages = 6;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<int> started{0};
    test::TestServer server;
    // Ends the handlers' waits before the server stops, also when the test fails early.
    struct Releaser {
        std::function<void()> release;
        ~Releaser() { release(); }
    } releaser{[&] {
        {
            const std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    }};
    server.http.new_task_queue = [] { return new httplib::ThreadPool(kWorkerSlotCount + 4); };
    std::string start;
    for (int i = 0; i < kPages; ++i)
        start += "<a href=\"/big" + std::to_string(i) + "\"></a>";
    server.http.Get("/", [start](const httplib::Request&, httplib::Response& response) {
        response.set_content(start, "text/html");
    });
    // The first half of each page at once, the second only once released, so the fetch holding the
    // ticket keeps it and the others wait. Sent with its length, which the server does not compress
    // (it would hold a compressed part back).
    server.http.Get("/big[0-9]", [&](const httplib::Request& request, httplib::Response& response) {
        // A HEAD request gets an empty answer and is not counted as a start.
        if (request.method == "HEAD")
            return response.set_content("", "text/html");
        ++started;
        // Two chunks of kLargeBody each: the first at offset 0 goes out at once, and the second
        // waits for release. A fetch that has the ticket keeps it in the middle of its body, and
        // the others wait for it.
        response.set_content_provider(2 * kLargeBody, "text/html",
                                      [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          if (offset != 0) {
                                              std::unique_lock lock(mutex);
                                              released.wait(lock, [&] { return release; });
                                          }
                                          return sink.write(std::string(kLargeBody, 'x').data(), kLargeBody);
                                      });
    });
    server.Start();

    WebsiteSettings settings;
    settings.URI = server.Url16("/");
    settings.THREADS = kWorkerSlotCount;
    settings.TIMEOUT = 60;
    // No retries, so a fetch cut off by Stop is not tried again within this run.
    settings.MAXRETRIES = 0;
    CrawlController crawl(settings);
    HttpClientOptions options;
    options.bodyBudget = BodyBudget::Create(1);
    crawl.SetClientOptions(options);
    crawl.Start();
    const auto deadline = Clock::now() + 20s;
    // Waits up to 20 s for all six fetches to start and for the one ticket to be taken: one fetch
    // stuck mid-body, five waiting.
    while ((started < kPages || options.bodyBudget->FreeTickets() != 0) && Clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(started, kPages);
    ASSERT_EQ(options.bodyBudget->FreeTickets(), 0);

    const auto stopAt = Clock::now();
    // Stop has to end both the fetch holding the ticket and those waiting for one.
    crawl.Stop();
    crawl.Wait();
    EXPECT_LT(Clock::now() - stopAt, kStopEndsWithin);
    EXPECT_EQ(crawl.State(), CrawlState::Paused);
    // After the stop the ticket is back, no page has an error, and all six big pages are still
    // unchecked for the next start.
    EXPECT_EQ(options.bodyBudget->FreeTickets(), 1);
    int unchecked = 0;
    for (const PageRecord& record : crawl.Table()) {
        EXPECT_EQ(record.errorCount, 0);
        unchecked += !record.checked;
    }
    EXPECT_EQ(unchecked, kPages);

    // From here on each body is sent whole, so the resumed crawl can complete; the destructor's
    // second release only sets the flag again.
    releaser.release();
    crawl.Start();
    crawl.Wait();
    EXPECT_EQ(crawl.State(), CrawlState::Complete);
    for (const PageRecord& record : crawl.Table()) {
        // Each big page is counted at its full 2 · kLargeBody bytes.
        if (record.uri != settings.URI) {
            EXPECT_EQ(record.size, std::int64_t(2 * kLargeBody)) << std::string(record.uri.begin(), record.uri.end());
        }
    }
}

}  // namespace
}  // namespace corvane
