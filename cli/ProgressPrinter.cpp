#include "cli/ProgressPrinter.h"

#include "text/Utf16Text.h"

#include <cstdio>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <unistd.h>

namespace corvane::cli {

namespace {

std::string Grouped(std::int64_t value) { return ToUtf8(GroupDigits(value)); }

constexpr const char* kStatisticLabels[17] = {
    "Records",
    "Checked",
    "Not yet checked",
    "Internal",
    "External",
    "Size of checked internal URIs",
    "Size of internal HTML and CSS",
    "Internal 2xx",
    "Internal 3xx",
    "Internal 4xx",
    "Internal 5xx",
    "Internal with failed requests",
    "External 2xx",
    "External 3xx",
    "External 4xx",
    "External 5xx",
    "External with failed requests",
};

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
        if (snapshot.state == CrawlState::Running)
            started_ = true;
        ended_ = started_ && (snapshot.state == CrawlState::Paused || snapshot.state == CrawlState::Complete);
    }
    changed_.notify_all();
}

bool ProgressPrinter::WaitForEnd(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return ended_; });
}

void ProgressPrinter::Tick()
{
    if (!enabled_)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!terminal_ && now - lastLine_ < std::chrono::seconds(5))
        return;
    lastLine_ = now;
    CrawlSnapshot snapshot;
    {
        std::lock_guard lock(mutex_);
        snapshot = latest_;
    }
    const double seconds = std::chrono::duration<double>(now - begin_).count();
    const auto rate = static_cast<std::int64_t>(seconds > 0 ? snapshot.fetchesDone / seconds : 0);
    const CrawlStatistics& s = snapshot.statistics;
    std::ostringstream line;
    line << "records " << Grouped(s.records) << "  checked " << Grouped(s.checked) << "  running "
         << snapshot.running << "  retries " << Grouped(s.internalWithErrors + s.externalWithErrors) << "  "
         << Grouped(rate) << " URI/s";
    const std::string text = line.str();
    if (terminal_) {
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
    lastLine_ = {};
    Tick();
    if (terminal_)
        err_ << '\n' << std::flush;
}

void PrintStatistics(std::ostream& out, const CrawlStatistics& statistics)
{
    const auto rows = statistics.Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        out << std::left << std::setw(32) << kStatisticLabels[i] << std::right << std::setw(16) << Grouped(rows[i])
            << '\n';
}

}  // namespace corvane::cli
