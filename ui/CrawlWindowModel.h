// The crawl progress window without its widgets: it owns the crawl of the current website, keeps the
// latest snapshot the crawl thread hands over, turns it into what the window shows when the window
// pulls it (on a timer), and says what each button does and how the window ends.
// Every public member is for the user-interface thread; only the crawl's own observer call runs on the
// crawl thread, and it does no more than swap the snapshot in under a short lock.
#pragma once

#include "ui/CrawlWindowView.h"

#include <mutex>
#include <optional>

namespace corvane {

enum class CrawlWindowResult { Ok, Cancel };

// The newest snapshot, waiting for the window to take it. Older ones are dropped unseen.
class LatestCrawlSnapshot final : public CrawlObserver {
public:
    void OnSnapshot(const CrawlSnapshot& snapshot) override;
    // The snapshot handed over since the last call, if any.
    std::optional<CrawlSnapshot> Take();

private:
    std::mutex mutex_;
    std::optional<CrawlSnapshot> latest_;
};

class CrawlWindowModel {
public:
    // Opens on `settings`, the current website, which must outlive the model; the crawl runs on a copy.
    // `onComplete` runs on the crawl thread once every record is checked (analysis, save, reports).
    CrawlWindowModel(WebsiteSettings& settings, CrawlController::CompletionHook onComplete = {});

    // Applies the newest snapshot, if one came; call it from the window's timer.
    CrawlWindowChanges Refresh();
    const CrawlWindowView& View() const { return view_; }

    // The buttons. Each does nothing in a state in which its button is disabled.
    void Start();
    void Stop();
    void Reset();  // waits for the crawl thread to end
    // Close is enabled only after a crawl ran to its end; true when the window closes, with OK.
    bool Close();
    // The close box and Escape: ends the crawl, waits for its thread and resets the current website's
    // settings. Refused (false) while analysis, save and reports run, when the window is disabled.
    bool Cancel();

    // OK only when the window was closed with Close.
    CrawlWindowResult Result() const { return result_; }

    // The crawl itself; its page table may be read only while no crawl thread runs.
    CrawlController& Controller() { return controller_; }

private:
    WebsiteSettings& settings_;
    LatestCrawlSnapshot latest_;  // before the controller, which publishes while it is constructed
    CrawlController controller_;
    CrawlWindowView view_;
    CrawlWindowResult result_ = CrawlWindowResult::Cancel;
};

}  // namespace corvane
