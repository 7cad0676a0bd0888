// Shows a crawl's progress on a stream: a line rewritten in place on a terminal, a plain line every
// few seconds otherwise. Receives snapshots on the crawl thread; prints on the main thread.
#pragma once

#include "engine/CrawlController.h"

#include <chrono>
#include <condition_variable>
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

namespace corvane::cli {

class ProgressPrinter final : public CrawlObserver {
public:
    ProgressPrinter(std::ostream& err, bool enabled);

    void OnSnapshot(const CrawlSnapshot& snapshot) override;

    // Waits up to `timeout`; true once the crawl thread has left the running and finishing states.
    bool WaitForEnd(std::chrono::milliseconds timeout);
    // Prints the progress line when it is due.
    void Tick();
    // Ends the progress line.
    void Finish();

private:
    std::ostream& err_;
    const bool enabled_;
    const bool terminal_;
    std::mutex mutex_;
    std::condition_variable changed_;
    CrawlSnapshot latest_;
    bool ended_ = false;
    bool started_ = false;
    std::chrono::steady_clock::time_point begin_;
    std::chrono::steady_clock::time_point lastLine_{};
    std::size_t lineWidth_ = 0;
};

// A count printed after the statistics, in the same columns.
struct StatisticsRow {
    std::u16string label;
    std::int64_t value = 0;
};

// The 17 statistics as a two-column table, labelled as the crawl window labels them (the loaded language
// texts), in English where no language file set a label; then `moreRows`.
void PrintStatistics(std::ostream& out, const CrawlStatistics& statistics,
                     const std::vector<StatisticsRow>& moreRows = {});

}  // namespace corvane::cli
