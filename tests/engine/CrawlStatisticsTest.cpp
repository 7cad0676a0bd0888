// The crawl keeps its statistics as records are added and collected; at every snapshot they must
// equal a count over the whole table, through retries, Stop and Start, Reset and the completion hook.
#include "engine/CrawlController.h"

#include "support/FixtureSite.h"

#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <thread>

namespace corvane {
namespace {

using test::FixturePage;
using test::FixtureSite;

// Compares every snapshot with a full count of the table, on the thread that publishes it (the crawl
// thread while one runs, which alone may read the table then).
class RecountingObserver final : public CrawlObserver {
public:
    void Watch(CrawlController& crawl) { crawl_ = &crawl; }

    void OnSnapshot(const CrawlSnapshot& snapshot) override
    {
        if (!crawl_)
            return;
        const CrawlStatistics counted = ComputeStatistics(crawl_->Table());
        std::optional<int> progress;
        if (counted.records > 0)
            progress = static_cast<int>(counted.checked * 100 / counted.records);
        std::lock_guard lock(mutex_);
        ++compared_;
        if ((snapshot.statistics != counted || snapshot.progress != progress) && firstMismatch_.empty())
            firstMismatch_ = "snapshot " + std::to_string(compared_) + ": kept " + Text(snapshot.statistics) +
                ", counted " + Text(counted);
    }

    int Compared()
    {
        std::lock_guard lock(mutex_);
        return compared_;
    }
    std::string FirstMismatch()
    {
        std::lock_guard lock(mutex_);
        return firstMismatch_;
    }

private:
    static std::string Text(const CrawlStatistics& statistics)
    {
        std::string text;
        for (std::int64_t value : statistics.Rows())
            text += std::to_string(value) + " ";
        return text;
    }

    CrawlController* crawl_ = nullptr;
    std::mutex mutex_;
    int compared_ = 0;
    std::string firstMismatch_;
};

// A site drawn from `seed`: HTML pages linking at random to each other, to fragments, to 404s, 500s,
// redirects, CSS, plain text, pages slower than the time-out (retried, then given up), and to
// external targets that answer 2xx..5xx, refuse connections or are mailto: links.
struct RandomSite {
    FixtureSite site;
    FixtureSite other;
    std::string refused;

    explicit RandomSite(unsigned seed)
    {
        {
            FixtureSite closed;
            refused = closed.Url("/gone");
        }  // the port is free again: connections are refused
        std::mt19937 random(seed);
        const auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        other.Add("/ok", {200, "text/html", "x", ""});
        other.Add("/moved", {301, "text/html", "", "/ok"});
        other.Add("/broken", {500, "text/plain", "", ""});
        const int pages = 30;
        for (int i = 0; i < pages; ++i) {
            const std::string path = "/p" + std::to_string(i);
            switch (pick(8)) {
            case 0: site.Add(path, {500, "text/html", "error", ""}); break;
            case 1: site.Add(path, {301, "text/html", "", "/p" + std::to_string(pick(pages))}); break;
            case 2:
                site.Add(path, {200, "text/css", "a { background: url(p" + std::to_string(pick(pages)) + ") }", ""});
                break;
            case 3:
                site.Add(path, {200, "text/plain", std::string(static_cast<std::size_t>(pick(500)), 'x'), ""});
                break;
            case 4: site.Add(path, {200, "text/plain", "", "", std::chrono::milliseconds(1500)}); break;
            case 5: break;  // not added: 404
            default: {
                std::string body;
                for (int link = pick(8); link > 0; --link) {
                    switch (pick(6)) {
                    case 0:
                        body +=
                            "<a href=\"" + other.Url(pick(2) ? "/ok" : (pick(2) ? "/moved" : "/broken")) + "\">e</a>";
                        break;
                    case 1: body += "<a href=\"" + refused + "\">r</a>"; break;
                    case 2: body += "<a href=\"mailto:a" + std::to_string(pick(3)) + "@example.com\">m</a>"; break;
                    case 3:
                        body +=
                            "<a href=\"p" + std::to_string(pick(pages)) + "#f" + std::to_string(pick(2)) + "\">f</a>";
                        break;
                    default: body += "<a href=\"p" + std::to_string(pick(pages)) + "\">p</a>"; break;
                    }
                }
                site.Add(path, {200, "text/html", body, ""});
            }
            }
        }
        // The start page reaches one of each kind, so that every seed fills the rows.
        site.Add("/slow", {200, "text/plain", "", "", std::chrono::milliseconds(1500)});
        std::string start =
            "<a href=\"slow\">s</a><a href=\"" + refused + "\">r</a><a href=\"mailto:b@example.com\">m</a>";
        for (const char* path : {"/ok", "/moved", "/broken"})
            start += "<a href=\"" + other.Url(path) + "\">e</a>";
        for (int i = 0; i < pages; i += 3)
            start += "<a href=\"p" + std::to_string(i) + "\">p</a>";
        site.Add("/", {200, "text/html", start, ""});
    }
};

class KeptStatistics : public testing::TestWithParam<unsigned> {};

TEST_P(KeptStatistics, KeptCountersEqualAFullCountAtEverySnapshot)
{
    RandomSite random(GetParam());
    WebsiteSettings settings;
    settings.URI = random.site.Url16("/");
    settings.THREADS = 3;
    settings.TIMEOUT = 1;
    settings.MAXRETRIES = 1;
    settings.SKIPEXTERNAL = false;
    RecountingObserver observer;
    // The completion hook may rewrite fields that the statistics count (the analysis fills in empty
    // content types); the last snapshot shows the table as the hook left it.
    CrawlController crawl(settings, &observer, [](PageTable& table) {
        for (PageRecord& record : table) {
            if (record.contentType.empty()) {
                record.contentType = u"text/html";
                record.size = 1;
            }
        }
    });
    crawl.SetSnapshotInterval(std::chrono::milliseconds(0));  // a snapshot at every pass that changed something
    observer.Watch(crawl);

    std::mt19937 steps(GetParam() + 1);
    for (int step = 0; step < 8; ++step) {
        crawl.Start();
        const std::int64_t target = crawl.Snapshot().fetchesDone + 1 + static_cast<int>(steps() % 6);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (crawl.Snapshot().fetchesDone < target && crawl.State() == CrawlState::Running &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        crawl.Stop();
        crawl.Wait();
        if (crawl.State() == CrawlState::Complete)
            break;
        if (step == 2)
            crawl.Reset();
    }
    crawl.Start();
    crawl.Wait();

    EXPECT_EQ(crawl.State(), CrawlState::Complete);
    EXPECT_EQ(observer.FirstMismatch(), "");
    EXPECT_GT(observer.Compared(), 20);
    const CrawlStatistics kept = crawl.Snapshot().statistics;
    // The site has something in most rows, so the comparison covers them.
    EXPECT_GT(kept.internalStatus2xx, 0);
    EXPECT_GT(kept.internalWithErrors, 0);
    EXPECT_GT(kept.externalWithErrors, 0);
    EXPECT_GT(kept.externalStatus2xx, 0);
    EXPECT_GT(kept.externalStatus5xx, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeptStatistics, testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace corvane
