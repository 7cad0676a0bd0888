// What the crawl progress window shows, as texts and states computed from the crawl's snapshots:
// title, statistics rows, worker rows, progress position, button states and how the crawl ended. Plain data, no
// threads; the user-interface thread owns one per window and the window only renders it.
#pragma once

#include "engine/CrawlController.h"

#include <string>
#include <vector>

namespace corvane {

inline constexpr int kStatisticsRowCount = 17;

// One row of a two-column list.
struct CrawlWindowRow {
    std::u16string first;
    std::u16string second;
    bool operator==(const CrawlWindowRow&) const = default;
};

// What a snapshot changed, so the window touches only those cells.
struct CrawlWindowChanges {
    std::vector<int> statisticsRows;  // rows whose value text changed
    std::vector<int> workerRows;      // rows whose activity text changed
    bool progress = false;
    bool buttons = false;  // a button's or the window's enabled state
    bool outcome = false;
    bool Any() const { return !statisticsRows.empty() || !workerRows.empty() || progress || buttons || outcome; }
};

// Texts that stay as they were when the window opened.
struct CrawlWindowTexts {
    std::u16string title;
    std::u16string startTooltip;
    std::u16string stopTooltip;
    std::u16string resetTooltip;
    std::u16string closeCaption;
    std::u16string statisticsLabelHeader;
    std::u16string statisticsValueHeader;
    std::u16string workerNumberHeader;
    std::u16string workerActivityHeader;
};

class CrawlWindowView {
public:
    // The window as it opens, before any snapshot: statistic labels with empty values, one worker row
    // per slot in use, the first announcing the start URI.
    CrawlWindowView(const WebsiteSettings& settings, int slotsInUse);

    CrawlWindowChanges Apply(const CrawlSnapshot& snapshot);

    const CrawlWindowTexts& Texts() const { return texts_; }
    const std::vector<CrawlWindowRow>& StatisticsRows() const { return statistics_; }
    const std::vector<CrawlWindowRow>& WorkerRows() const { return workers_; }
    int Progress() const { return progress_; }  // 0..100
    // Empty until the crawl is complete; then whether it ran to its end or a budget ended it.
    const std::u16string& Outcome() const { return outcome_; }
    bool EndedAtBudget() const { return endedAtBudget_; }
    const CrawlButtons& Buttons() const { return buttons_; }
    CrawlState State() const { return state_; }

private:
    CrawlWindowTexts texts_;
    std::vector<CrawlWindowRow> statistics_;
    std::vector<CrawlWindowRow> workers_;
    int progress_ = 0;
    std::u16string outcome_;
    bool endedAtBudget_ = false;
    CrawlButtons buttons_{.start = true};
    CrawlState state_ = CrawlState::Ready;
};

// The label of statistics row `row` (0..16): a language text, empty while no language file set it.
const std::u16string& StatisticLabel(int row);

// "Crawl complete", or "Stopped at a crawl budget: N records not fetched" when the snapshot of a complete
// crawl counts records a budget left unfetched; empty before the crawl is complete.
std::u16string CrawlOutcomeText(const CrawlSnapshot& snapshot);

// The text of column 1 of a worker row.
std::u16string WorkerActivityText(const WorkerRow& row);

}  // namespace corvane
