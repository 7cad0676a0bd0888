/*
 * Carries crawl snapshots from the crawl thread to the window and lets the window's buttons act
 * only in the controller states where they are enabled. The crawl thread calls OnSnapshot, which
 * swaps a copy into a single slot. The window's timer calls Refresh, which empties that slot and
 * hands the snapshot to the view, getting back the cells to repaint.
 */
#include "ui/CrawlWindowModel.h"

#include "ui/FetchFailureTexts.h"

namespace corvane {

void LatestCrawlSnapshot::OnSnapshot(const CrawlSnapshot& snapshot)
{
    // Copy outside the lock and free the replaced snapshot outside it too: the crawl thread never waits
    // on the window for longer than a swap.
    std::optional<CrawlSnapshot> fresh(snapshot);
    {
        std::lock_guard lock(mutex_);
        latest_.swap(fresh);
    }
}

std::optional<CrawlSnapshot> LatestCrawlSnapshot::Take()
{
    std::optional<CrawlSnapshot> taken;
    {
        std::lock_guard lock(mutex_);
        // Swapping leaves the slot empty, so a second Take before the next snapshot returns
        // nothing and Refresh reports no changes.
        taken.swap(latest_);
    }
    return taken;
}

CrawlWindowModel::CrawlWindowModel(WebsiteSettings& settings, CrawlController::CompletionHook onComplete)
    : settings_(settings), controller_(settings, &latest_, std::move(onComplete)),
      view_(controller_.Settings(), controller_.SlotsInUse())
{
    controller_.SetFailureTexts(FetchFailureTextsFromLanguage());
    // This first Refresh applies any snapshot the controller published while it was being built,
    // before the window shows anything.
    Refresh();
}

CrawlWindowChanges CrawlWindowModel::Refresh()
{
    std::optional<CrawlSnapshot> snapshot = latest_.Take();
    return snapshot ? view_.Apply(*snapshot) : CrawlWindowChanges{};
}

void CrawlWindowModel::Start()
{
    const CrawlState state = controller_.State();
    if (state == CrawlState::Ready || state == CrawlState::Paused)
        controller_.Start();
}

void CrawlWindowModel::Stop()
{
    if (controller_.State() == CrawlState::Running)
        controller_.Stop();
}

void CrawlWindowModel::Reset()
{
    const CrawlState state = controller_.State();
    if (state == CrawlState::Running || state == CrawlState::Paused || state == CrawlState::Complete)
        controller_.Reset();
}

bool CrawlWindowModel::Close()
{
    if (controller_.State() != CrawlState::Complete)
        return false;
    result_ = CrawlWindowResult::Ok;
    return true;
}

bool CrawlWindowModel::Cancel()
{
    // Finishing is the one state in which Cancel is refused, so the crawl and the settings reset
    // are left alone while that phase runs.
    if (controller_.State() == CrawlState::Finishing)
        return false;
    controller_.Cancel();
    settings_.Reset();
    result_ = CrawlWindowResult::Cancel;
    return true;
}

}  // namespace corvane
