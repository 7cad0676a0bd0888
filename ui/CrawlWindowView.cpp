/*
 * Turns crawl snapshots into the texts and states of the progress window, and keeps the last shown
 * value of every cell so that Apply can report only what changed. The constructor builds the
 * opening state from language texts: statistic labels with empty values, and one worker row per
 * slot in use, the first announcing the start URI. Apply then compares each snapshot's statistics,
 * worker activities, progress, outcome and buttons with the kept values and stores the new ones.
 */
#include "ui/CrawlWindowView.h"

#include "store/LanguageTexts.h"
#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

namespace {

// Statistics row r takes language text 307 + r, so row 0 uses 307 and row 16 uses 323.
constexpr int kFirstStatisticLabel = 307;

// Entering Ready or Finishing puts the bar back to 0; a complete crawl fills it, so that the end does not look
// like a crawl that never started. While a crawl runs or pauses it shows the share of checked records, and a
// snapshot without one leaves it alone.
int ProgressFor(const CrawlSnapshot& snapshot, int shown)
{
    switch (snapshot.state) {
    case CrawlState::Ready:
    case CrawlState::Finishing: return 0;
    case CrawlState::Complete: return 100;
    case CrawlState::Running:
    case CrawlState::Paused: break;
    }
    // A running or paused snapshot without a progress value keeps the shown position, so a bar at
    // 40 stays at 40.
    return snapshot.progress.value_or(shown);
}

}  // namespace

const std::u16string& StatisticLabel(int row)
{
    return LanguageText(kFirstStatisticLabel + row);
}

std::u16string CrawlOutcomeText(const CrawlSnapshot& snapshot)
{
    if (snapshot.state != CrawlState::Complete)
        return {};
    if (snapshot.neverFetched == 0)
        return LanguageText(974);
    return LanguageText(975) + u" " + GroupDigits(snapshot.neverFetched) + u" " + LanguageText(976);
}

std::u16string WorkerActivityText(const WorkerRow& row)
{
    switch (row.kind) {
    case WorkerRowKind::Fetching: return row.uri;
    case WorkerRowKind::Starting: return LanguageText(328) + u" " + row.uri;
    case WorkerRowKind::Finishing: return LanguageText(327);
    case WorkerRowKind::Idle: break;
    }
    return LanguageText(304);
}

CrawlWindowView::CrawlWindowView(const WebsiteSettings& settings, int slotsInUse)
{
    texts_ = CrawlWindowTexts{
        .title = LanguageText(300) + u" - " + settings.NAME,
        .startTooltip = LanguageText(324),
        .stopTooltip = LanguageText(325),
        .resetTooltip = LanguageText(326),
        .closeCaption = LanguageText(303),
        .statisticsLabelHeader = LanguageText(305),
        .statisticsValueHeader = LanguageText(306),
        .workerNumberHeader = LanguageText(301),
        .workerActivityHeader = LanguageText(302),
    };
    for (int i = 0; i < kStatisticsRowCount; ++i)
        statistics_.push_back({StatisticLabel(i), {}});
    // Rows are numbered from 1, so three slots give the rows "1", "2" and "3", each starting with
    // the activity text of a default WorkerRow.
    for (int i = 1; i <= slotsInUse; ++i)
        workers_.push_back({ToText(i), WorkerActivityText({})});
    if (!workers_.empty())
        workers_.front().second = WorkerActivityText({WorkerRowKind::Starting, settings.URI});
}

CrawlWindowChanges CrawlWindowView::Apply(const CrawlSnapshot& snapshot)
{
    CrawlWindowChanges changes;
    const auto values = snapshot.statistics.Rows();
    for (int i = 0; i < kStatisticsRowCount; ++i) {
        std::u16string value = GroupDigits(values[static_cast<std::size_t>(i)]);
        std::u16string& shown = statistics_[static_cast<std::size_t>(i)].second;
        if (value != shown) {
            shown = std::move(value);
            changes.statisticsRows.push_back(i);
        }
    }
    // Only indices present in both lists are compared: snapshot workers beyond the window's rows
    // are ignored, and window rows without a matching worker keep their text.
    const std::size_t rows = std::min(workers_.size(), snapshot.workers.size());
    for (std::size_t i = 0; i < rows; ++i) {
        std::u16string text = WorkerActivityText(snapshot.workers[i]);
        if (text != workers_[i].second) {
            workers_[i].second = std::move(text);
            changes.workerRows.push_back(static_cast<int>(i));
        }
    }
    const int progress = ProgressFor(snapshot, progress_);
    // The flag compares against the position shown before this call, and progress_ then becomes
    // the base for the next snapshot's fallback.
    changes.progress = progress != progress_;
    progress_ = progress;
    std::u16string outcome = CrawlOutcomeText(snapshot);
    changes.outcome = outcome != outcome_;
    outcome_ = std::move(outcome);
    // The outcome text is non-empty only for a complete crawl, so this is true only when a
    // complete crawl left records unfetched.
    endedAtBudget_ = !outcome_.empty() && snapshot.neverFetched > 0;
    changes.buttons = snapshot.buttons != buttons_;
    buttons_ = snapshot.buttons;
    state_ = snapshot.state;
    return changes;
}

}  // namespace corvane
