// Runs one crawl of a website: the page table, up to 50 worker slots (each with a long-lived worker
// thread and HTTP client, so connections stay alive), the crawl thread that dispatches URIs in
// ascending order (among the hosts that the rate, connection, robots.txt and back-off rules let take
// a request now) and merges results, and Start/Stop/Reset/Cancel.
// Call the public operations from one thread (the user-interface thread). Observers are called on
// the crawl thread or on that calling thread; they get snapshots and must not block.
#pragma once

#include "engine/HostScheduler.h"
#include "engine/HttpClient.h"
#include "engine/SiteFolder.h"
#include "model/FetchFailure.h"
#include "model/PageTable.h"
#include "model/WebsiteSettings.h"
#include "model/WorkerSlot.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace corvane {

inline constexpr int kWorkerSlotCount = 50;

enum class CrawlState { Ready, Running, Paused, Finishing, Complete };

// What one row of the worker list shows.
enum class WorkerRowKind {
    Idle,       // the idle text
    Fetching,   // the slot's URI
    Starting,   // the "start URI" text followed by the URI (first row before the first Start)
    Finishing,  // the text shown while analysis, save and reports run
};
struct WorkerRow {
    WorkerRowKind kind = WorkerRowKind::Idle;
    std::u16string uri;
    bool operator==(const WorkerRow&) const = default;
};

// The 17 statistics rows, in row order.
struct CrawlStatistics {
    std::int64_t records = 0;
    std::int64_t checked = 0;
    std::int64_t unchecked = 0;
    std::int64_t internal = 0;
    std::int64_t external = 0;
    std::int64_t internalCheckedSize = 0;
    std::int64_t internalPageSize = 0;  // internal HTML and CSS
    std::int64_t internalStatus2xx = 0;
    std::int64_t internalStatus3xx = 0;
    std::int64_t internalStatus4xx = 0;
    std::int64_t internalStatus5xx = 0;
    std::int64_t internalWithErrors = 0;
    std::int64_t externalStatus2xx = 0;
    std::int64_t externalStatus3xx = 0;
    std::int64_t externalStatus4xx = 0;
    std::int64_t externalStatus5xx = 0;
    std::int64_t externalWithErrors = 0;

    std::array<std::int64_t, 17> Rows() const;
    // Adds one record's share (sign 1) or takes it away (sign -1); the crawl keeps its statistics this
    // way, taking a record's share away before a counted field of it changes and adding it back after.
    void Count(const PageRecord& record, int sign);
    bool operator==(const CrawlStatistics&) const = default;
};
// Counts over the whole table.
CrawlStatistics ComputeStatistics(const PageTable& table);

struct CrawlButtons {
    bool start = false;
    bool stop = false;
    bool reset = false;
    bool close = false;
    bool windowEnabled = true;
    bool operator==(const CrawlButtons&) const = default;
};

struct CrawlSnapshot {
    CrawlState state = CrawlState::Ready;
    CrawlButtons buttons;
    std::vector<WorkerRow> workers;  // one per slot in use
    CrawlStatistics statistics;
    std::optional<int> progress;    // 0..100; unset while the table is empty
    std::int64_t running = 0;       // busy slots
    std::int64_t fetchesDone = 0;   // collected fetches since the crawl was initialised
    std::int64_t throttled = 0;     // answers 429 and 503 since the crawl was initialised
    std::int64_t neverFetched = 0;  // records left unfetched when a budget ended the crawl
};

// Status text of a record that robots.txt kept from being requested.
inline constexpr std::u16string_view kRobotsExcludedText = u"Excluded by robots.txt";
// Begins the status text of a record not requested because its host's robots.txt gave no answer; the
// reason of that failure follows.
inline constexpr std::u16string_view kRobotsUnansweredPrefix = u"Not requested, robots.txt did not answer: ";

class CrawlObserver {
public:
    virtual ~CrawlObserver() = default;
    // At most about ten times a second while running, and at every change of state.
    virtual void OnSnapshot(const CrawlSnapshot& snapshot) = 0;
};

class CrawlController {
public:
    // Runs on the crawl thread once every record is checked: analysis, save and reports.
    using CompletionHook = std::function<void(PageTable&)>;

    // `settings` are copied; THREADS is brought into 1..50.
    CrawlController(const WebsiteSettings& settings, CrawlObserver* observer = nullptr, CompletionHook onComplete = {});
    ~CrawlController();
    CrawlController(const CrawlController&) = delete;
    CrawlController& operator=(const CrawlController&) = delete;

    void Start();
    void Stop();    // returns at once; the crawl thread ends on its own
    void Reset();   // waits for the crawl thread, then initialises the crawl again
    void Cancel();  // as Reset; the caller then closes its window
    // Ends the crawl as a reached page or record budget does: nothing more is dispatched, the running
    // fetches finish, and the crawl completes with the records not yet fetched marked as never fetched.
    // The time budget (MAXTIME) ends it the same way but does not wait: waits for a host are cut and the
    // running fetches (robots.txt and re-checks too) are stopped and marked as never fetched.
    void FinishEarly();
    // Blocks until the crawl thread has ended (completed, stopped or cancelled).
    void Wait();

    // While running, snapshots come at most once per `interval` (100 ms unless set); set it before Start.
    void SetSnapshotInterval(std::chrono::milliseconds interval) { snapshotInterval_ = interval; }
    // The first wait of the back-off without Retry-After (1 s unless set); set it before Start.
    void SetBackoffBase(std::chrono::milliseconds base) { backoffBase_ = base; }
    // The status texts of records that got no response (English unless set); set them before Start.
    void SetFailureTexts(const FetchFailureTexts& texts) { failureTexts_ = texts; }
    // Options of the workers' HTTP clients; set them before the first Start. Without a body budget of
    // their own the workers share one with BodyBudget::kDefaultTickets.
    void SetClientOptions(const HttpClientOptions& options) { clientOptions_ = options; }

    CrawlState State() const { return state_.load(std::memory_order_acquire); }
    int SlotsInUse() const { return slotsInUse_; }
    const WebsiteSettings& Settings() const { return settings_; }
    // The page table; read it only while no crawl thread runs.
    PageTable& Table() { return table_; }
    // The snapshot last given to the observer; safe on any thread.
    CrawlSnapshot Snapshot() const;

private:
    struct Worker;
    enum class Job { Page, Robots, Recheck };
    // What a busy slot was given, for its collection.
    struct SlotJob {
        Job job = Job::Page;
        HostScheduler::Host* host = nullptr;
        int turns = 1;                 // turns of the host's rate taken at the start
        bool stoppedAtBudget = false;  // aborted because the time budget ran out
    };

    void Initialise();
    void JoinCrawlThread();
    void AbortAll();
    void RunCrawlThread();
    bool DispatchOne();
    void StartJob(int slotIndex, Job job, HostScheduler::Host& host, const std::u16string& uri,
                  const PageRecord* record);
    void Exclude(PageRecord& record, const HostScheduler::Host& host);
    bool CollectFinished();
    void Collect(WorkerSlot& slot, const SlotJob& job);
    void CollectRobots(int slotIndex, const SlotJob& job);
    bool BackOff(PageRecord& record, const WorkerSlot& slot, HostScheduler::Host& host);
    void CollectRecheck(PageRecord& record, WorkerSlot& slot, bool answered);
    void StartRecheck();
    void TakeResults(PageRecord& record, WorkerSlot& slot);
    void TakeFailedAttempt(PageRecord& record, const WorkerSlot& slot, bool interrupted);
    std::optional<std::chrono::steady_clock::time_point> TimeBudgetEnd() const;
    void StopAtTimeBudget();
    void FinishCrawlThread(bool complete);
    void MarkPending(PageRecord& record);
    bool DispatchAllowed() const;
    void MarkNeverFetched();
    void RebuildPending();
    void Publish(bool force);
    std::uint64_t EventCount();
    void WaitForEvent(std::uint64_t seen, std::chrono::steady_clock::time_point deadline);
    void SignalEvent();
    void SetRows(WorkerRowKind kind);
    CrawlSnapshot MakeSnapshot() const;

    const WebsiteSettings settings_;
    const std::optional<SiteFolder> folder_;  // where internal pages are read from instead of the web
    const int slotsInUse_;
    CrawlObserver* observer_;
    CompletionHook onComplete_;

    PageTable table_;
    std::array<WorkerSlot, kWorkerSlotCount> slots_;
    std::vector<std::unique_ptr<Worker>> workers_;

    // Crawl-thread state.
    std::unique_ptr<HostScheduler> scheduler_;
    std::array<SlotJob, kWorkerSlotCount> jobs_{};
    std::unordered_map<const PageRecord*, int> backoffs_;  // 429 and 503 answers retried, per record
    bool rechecking_ = false;
    std::int64_t throttled_ = 0;
    std::chrono::milliseconds backoffBase_{1000};
    CrawlStatistics statistics_;  // kept up to date as records are added and collected
    std::int64_t running_ = 0;
    std::int64_t fetchesDone_ = 0;
    std::int64_t pagesFetched_ = 0;  // fetches that got an answer, for the page budget
    std::int64_t neverFetched_ = 0;
    bool timeUp_ = false;  // the time budget ran out and the running fetches were stopped
    std::chrono::steady_clock::duration crawledBefore_{};  // crawl time of earlier Starts
    std::chrono::steady_clock::time_point startedAt_{};
    std::vector<WorkerRow> rows_;
    std::chrono::milliseconds snapshotInterval_{100};
    FetchFailureTexts failureTexts_ = EnglishFetchFailureTexts();
    HttpClientOptions clientOptions_;
    std::chrono::steady_clock::time_point lastPublish_{};
    bool changedSincePublish_ = false;

    std::atomic<bool> stop_{false};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finishEarly_{false};
    std::atomic<CrawlState> state_{CrawlState::Ready};
    CrawlButtons buttons_;
    std::thread crawlThread_;

    mutable std::mutex snapshotMutex_;
    CrawlSnapshot lastSnapshot_;

    // Wakes the crawl thread when a worker finishes or a flag changes.
    std::mutex eventMutex_;
    std::condition_variable eventSignal_;
    std::uint64_t events_ = 0;
};

}  // namespace corvane
