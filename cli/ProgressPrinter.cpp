/*
 * Follows a crawl through the snapshots that the crawl thread hands to OnSnapshot. Each snapshot
 * is stored under a mutex, and waiters on the condition variable are woken. The main thread
 * alternates WaitForEnd with a timeout and Tick, then calls Finish for a last line.
 * PrintStatistics formats the crawl statistics as a label and value table, with English fallback
 * labels.
 */
#include "cli/ProgressPrinter.h"

#include "text/Utf16Text.h"
#include "ui/CrawlWindowView.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <unistd.h>

namespace corvane::cli {

namespace {

std::string Grouped(std::int64_t value)
{
    return ToUtf8(GroupDigits(value));
}

// Used for a row whose label no language file set, as on a machine without the program's res/ folder.
constexpr const char16_t* kEnglishStatisticLabels[kStatisticsRowCount] = {
    u"Records",
    u"Checked",
    u"Not yet checked",
    u"Internal",
    u"External",
    u"Size of checked internal URIs",
    u"Size of internal HTML and CSS",
    u"Internal 2xx",
    u"Internal 3xx",
    u"Internal 4xx",
    u"Internal 5xx",
    u"Internal with failed requests",
    u"External 2xx",
    u"External 3xx",
    u"External 4xx",
    u"External 5xx",
    u"External with failed requests",
};

// The crawl window's label of the row, so both front ends name the rows alike.
std::u16string_view Label(int row)
{
    // row indexes both the language labels and the English array, so it must be in
    // 0..kStatisticsRowCount - 1.
    const std::u16string& text = StatisticLabel(row);
    return text.empty() ? kEnglishStatisticLabels[row] : std::u16string_view(text);
}

}  // namespace

ProgressPrinter::ProgressPrinter(std::ostream& err, bool enabled)
    : err_(err), enabled_(enabled), terminal_(::isatty(STDERR_FILENO) == 1), begin_(std::chrono::steady_clock::now())
{
}

void ProgressPrinter::OnSnapshot(const CrawlSnapshot& snapshot)
{
    {
        std::lock_guard lock(mutex_);
        latest_ = snapshot;
        // ended_ needs started_, so a Paused or Complete snapshot before any Running one does not
        // end the wait. It is recomputed each time, so a later Running snapshot clears it again.
        if (snapshot.state == CrawlState::Running)
            started_ = true;
        ended_ = started_ && (snapshot.state == CrawlState::Paused || snapshot.state == CrawlState::Complete);
    }
    changed_.notify_all();
}

bool ProgressPrinter::WaitForEnd(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // The predicate is checked on wake-ups and at the timeout, so the result is false only when
    // the time ran out before the end.
    return changed_.wait_for(lock, timeout, [this] { return ended_; });
}

void ProgressPrinter::Tick()
{
    if (!enabled_)
        return;
    const auto now = std::chrono::steady_clock::now();
    // A terminal is updated on every call; other streams get a line at most every 5 seconds.
    if (!terminal_ && now - lastLine_ < std::chrono::seconds(5))
        return;
    lastLine_ = now;
    CrawlSnapshot snapshot;
    {
        std::lock_guard lock(mutex_);
        snapshot = latest_;
    }
    const double seconds = std::chrono::duration<double>(now - begin_).count();
    // Average over the whole time since construction: 1200 fetches in 60 seconds gives 20 URI/s.
    const auto rate = static_cast<std::int64_t>(seconds > 0 ? snapshot.fetchesDone / seconds : 0);
    const CrawlStatistics& s = snapshot.statistics;
    std::ostringstream line;
    line << "records " << Grouped(s.records) << "  checked " << Grouped(s.checked) << "  running " << snapshot.running
         << "  retries " << Grouped(s.internalWithErrors + s.externalWithErrors) << "  " << Grouped(rate) << " URI/s";
    const std::string text = line.str();
    if (terminal_) {
        // '\r' returns to the line's start, and blanks cover what a longer previous line left.
        // Example: a 50-character line followed by a 47-character one needs 3 blanks.
        err_ << '\r' << text << std::string(lineWidth_ > text.size() ? lineWidth_ - text.size() : 0, ' ') << std::flush;
        lineWidth_ = text.size();
    } else {
        err_ << text << '\n' << std::flush;
    }
}

void ProgressPrinter::Finish()
{
    if (!enabled_)
        return;
    // Resetting to the clock's epoch makes the 5-second check pass, so the final line is always
    // printed.
    lastLine_ = {};
    Tick();
    if (terminal_)
        err_ << '\n' << std::flush;
}

void PrintStatistics(std::ostream& out, const CrawlStatistics& statistics, const std::vector<StatisticsRow>& moreRows)
{
    std::vector<StatisticsRow> rows;
    const auto values = statistics.Rows();
    for (int row = 0; row < kStatisticsRowCount; ++row)
        rows.push_back({std::u16string(Label(row)), values[static_cast<std::size_t>(row)]});
    rows.insert(rows.end(), moreRows.begin(), moreRows.end());
    // Padded by characters, not bytes, so labels with umlauts line up too.
    std::size_t width = 0;
    // The width is counted in UTF-16 code units, so a label with a surrogate pair counts it as
    // two.
    for (const StatisticsRow& row : rows)
        width = std::max(width, row.label.size());
    for (const StatisticsRow& row : rows)
        out << ToUtf8(row.label) << std::string(width - row.label.size(), ' ') << std::setw(16) << Grouped(row.value)
            << '\n';
}

}  // namespace corvane::cli
