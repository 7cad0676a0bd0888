/*
 * Runs a crawl. A crawl thread (RunCrawlThread) holds the page table, the statistics and the host
 * scheduler while it runs. It hands jobs to long-lived worker threads through per-index WorkerSlot
 * state and a per-worker condition variable, then collects each result once the slot's finished
 * flag is set. Workers and the control calls wake the crawl thread through SignalEvent, which
 * raises an event counter; the crawl thread reads that counter before each pass and sleeps only if
 * it has not changed. Start launches a run, Stop pauses it, and Reset and the destructor cancel it
 * and join.
 */
#include "engine/CrawlController.h"

#include "engine/Backoff.h"
#include "engine/FetchWorker.h"
#include "engine/HttpClient.h"
#include "engine/IdnaHost.h"
#include "engine/LinkIntegration.h"
#include "engine/RobotsFetch.h"
#include "engine/SiteFolder.h"
#include "model/LinkVerdict.h"

#include <algorithm>

namespace corvane {

namespace {

bool InRange(std::int32_t code, std::int32_t low, std::int32_t high)
{
    return code >= low && code <= high;
}

bool Contains(const std::u16string& text, std::u16string_view part)
{
    return text.find(part) != std::u16string::npos;
}

using Clock = std::chrono::steady_clock;

// A robots.txt Crawl-delay beyond this is taken as this, so that one line cannot stall a crawl.
constexpr double kMaxCrawlDelaySeconds = 30;

bool IsThrottled(std::int32_t code)
{
    return code == 429 || code == 503;
}

}  // namespace

// A long-lived thread with its own HTTP client, fetching whatever its slot is given.
struct CrawlController::Worker {
    explicit Worker(const HttpClientOptions& options) : client(options) {}
    HttpClient client;
    std::mutex mutex;
    std::condition_variable signal;
    bool hasJob = false;
    bool quit = false;
    Job job = Job::Page;
    std::optional<RobotsRules> robots;  // the result of a robots.txt job
    std::optional<FetchFailure> robotsUnanswered;
    std::thread thread;
};

// The seventeen values always come in this fixed order.
std::array<std::int64_t, 17> CrawlStatistics::Rows() const
{
    return {records,           checked,           unchecked,
            internal,          external,          internalCheckedSize,
            internalPageSize,  internalStatus2xx, internalStatus3xx,
            internalStatus4xx, internalStatus5xx, internalWithErrors,
            externalStatus2xx, externalStatus3xx, externalStatus4xx,
            externalStatus5xx, externalWithErrors};
}

// Adds (sign 1) or removes (sign -1) one record's share of the totals. Callers remove a record
// before changing it and add it back afterwards, which keeps the totals in step with the table.
// Example: an internal 404 record counted with sign -1 lowers internal and internalStatus4xx by
// one each.
void CrawlStatistics::Count(const PageRecord& r, int sign)
{
    records += sign;
    (r.checked ? checked : unchecked) += sign;
    const std::int32_t code = r.statusCode;
    if (r.external) {
        external += sign;
        externalStatus2xx += sign * InRange(code, 200, 299);
        externalStatus3xx += sign * InRange(code, 300, 399);
        externalStatus4xx += sign * InRange(code, 400, 499);
        externalStatus5xx += sign * InRange(code, 500, 599);
        externalWithErrors += sign * (r.errorCount > 0);
    } else {
        internal += sign;
        // Only checked internal records add their size to internalCheckedSize.
        if (r.checked)
            internalCheckedSize += sign * r.size;
        // A substring test, so "text/html; charset=utf-8" also counts toward internalPageSize.
        if (Contains(r.contentType, u"text/html") || Contains(r.contentType, u"text/css"))
            internalPageSize += sign * r.size;
        internalStatus2xx += sign * InRange(code, 200, 299);
        internalStatus3xx += sign * InRange(code, 300, 399);
        internalStatus4xx += sign * InRange(code, 400, 499);
        internalStatus5xx += sign * InRange(code, 500, 599);
        internalWithErrors += sign * (r.errorCount > 0);
    }
}

CrawlStatistics ComputeStatistics(const PageTable& table)
{
    CrawlStatistics s;
    // A full recount from scratch, used after something outside the controller may have changed
    // the records.
    table.VisitInAnyOrder([&s](const PageRecord& r) { s.Count(r, 1); });
    return s;
}

namespace {

// Values only a hand-edited project file can hold are brought into a range the crawl can run with.
WebsiteSettings CrawlSettings(const WebsiteSettings& settings)
{
    WebsiteSettings crawl = settings;
    // THREADS sets slotsInUse_, and through it the number of workers and rows.
    crawl.THREADS = kThreadsRange.Clamp(settings.THREADS);
    // A negative count would never dispatch anything, a huge one retry a dead URI for days.
    crawl.MAXRETRIES = kMaxRetriesRange.Clamp(settings.MAXRETRIES);
    // A start URI stored before international host names were converted: its links come out converted.
    // A folder's pages are recorded under the address it is deployed at, when it has one.
    crawl.URI = IsFolderWebsite(settings) ? SiteAddress(settings) : UriWithAsciiHost(settings.URI);
    return crawl;
}

}  // namespace

CrawlController::CrawlController(const WebsiteSettings& settings, CrawlObserver* observer, CompletionHook onComplete)
    : settings_(CrawlSettings(settings)), folder_(SiteFolder::Of(settings)), slotsInUse_(settings_.THREADS),
      observer_(observer), onComplete_(std::move(onComplete))
{
    // Initialise fills the table, statistics and scheduler before the rows are sized from
    // slotsInUse_.
    Initialise();
    rows_.assign(static_cast<std::size_t>(slotsInUse_), WorkerRow{});
    // Only the first row shows the start URI, as starting; the other rows stay default rows.
    rows_.front() = WorkerRow{WorkerRowKind::Starting, settings_.URI};
    // Forced, so the observer receives a first snapshot before any Start.
    Publish(true);
}

CrawlController::~CrawlController()
{
    // cancel_ is set and the fetches are aborted before the join, so the crawl thread leaves its
    // loop. The workers are told to quit only after that, since FinishCrawlThread waits on their
    // slots.
    cancel_.store(true);
    AbortAll();
    JoinCrawlThread();
    for (auto& worker : workers_) {
        {
            std::lock_guard lock(worker->mutex);
            worker->quit = true;
        }
        worker->signal.notify_one();
        worker->thread.join();
    }
}

void CrawlController::Initialise()
{
    table_.Clear();
    // A fresh table holds one record, the start URI, which is counted in the statistics at once.
    auto start = std::make_unique<PageRecord>();
    start->uri = settings_.URI;
    statistics_ = CrawlStatistics{};
    statistics_.Count(table_.InsertSorted(std::move(start)), 1);
    fetchesDone_ = 0;
    throttled_ = 0;
    backoffs_.clear();
    rechecking_ = false;
    // The per-host connection limit is HOSTCONNECTIONS capped at the slot count, or the slot count
    // when HOSTCONNECTIONS is zero or less; a negative RATE becomes zero. Example: HOSTCONNECTIONS
    // 8 with 4 slots gives 4.
    scheduler_ = std::make_unique<HostScheduler>(
        std::max(0, settings_.RATE),
        settings_.HOSTCONNECTIONS > 0 ? std::min(settings_.HOSTCONNECTIONS, slotsInUse_) : slotsInUse_,
        settings_.ROBOTS, folder_ ? folder_->Address() : std::u16string());
    pagesFetched_ = 0;
    neverFetched_ = 0;
    timeUp_ = false;
    // crawledBefore_ holds the time of earlier runs since the last reset; the time budget adds it
    // to the current run.
    crawledBefore_ = {};
    buttons_ = CrawlButtons{.start = true};
    state_.store(CrawlState::Ready, std::memory_order_release);
}

void CrawlController::Start()
{
    // A second Start while running does nothing. A finished crawl thread is joined first, because
    // assigning to a std::thread that is still joinable terminates the program.
    if (State() == CrawlState::Running)
        return;
    JoinCrawlThread();
    // After a complete crawl buttons_.start is false, so only Reset makes the crawl startable
    // again.
    if (!buttons_.start)
        return;
    buttons_ = CrawlButtons{.stop = true, .reset = true};
    stop_.store(false);
    cancel_.store(false);
    finishEarly_.store(false);
    startedAt_ = std::chrono::steady_clock::now();
    state_.store(CrawlState::Running, std::memory_order_release);
    // One body budget is shared by every worker's client; it is created once and kept across later
    // Starts.
    if (!clientOptions_.bodyBudget)
        clientOptions_.bodyBudget = BodyBudget::Create();
    // Workers are created only until slotsInUse_ exist and are kept across pauses; worker i always
    // serves slots_[i].
    while (static_cast<int>(workers_.size()) < slotsInUse_) {
        auto worker = std::make_unique<Worker>(clientOptions_);
        Worker* w = worker.get();
        WorkerSlot* slot = &slots_[workers_.size()];
        w->thread = std::thread([this, w, slot] {
            for (;;) {
                {
                    std::unique_lock lock(w->mutex);
                    // The worker sleeps until it has a job or is told to quit; hasJob is cleared
                    // under the lock so the next StartJob is not missed.
                    w->signal.wait(lock, [w] { return w->hasJob || w->quit; });
                    if (w->quit)
                        return;
                    w->hasJob = false;
                }
                switch (w->job) {
                case Job::Page:
                    RunFetch(*slot, w->client, settings_, folder_ ? &*folder_ : nullptr,
                             clientOptions_.bodyBudget.get());
                    break;
                case Job::Robots: {
                    FetchFailure failure = FetchFailure::None;
                    w->robots = FetchRobotsRules(w->client, slot->uri, settings_, slot->abort, &failure);
                    w->robotsUnanswered = failure == FetchFailure::None ? std::nullopt : std::optional(failure);
                    break;
                }
                case Job::Recheck: RunRecheck(*slot, w->client, settings_); break;
                }
                // The release store comes after the results are written and pairs with the acquire
                // load in CollectFinished, so the crawl thread reads complete results.
                slot->finished.store(true, std::memory_order_release);
                SignalEvent();
            }
        });
        workers_.push_back(std::move(worker));
    }
    crawlThread_ = std::thread([this] { RunCrawlThread(); });
}

void CrawlController::Stop()
{
    // Running fetches are aborted; their records are queued again by RebuildPending at the next
    // Start.
    stop_.store(true);
    AbortAll();
}

void CrawlController::FinishEarly()
{
    // Running fetches go on. DispatchAllowed turns false, so the loop ends once nothing runs and
    // marks the rest as never fetched.
    finishEarly_.store(true);
    SignalEvent();
}

void CrawlController::Reset()
{
    // The crawl thread must be joined before Initialise, which replaces the table and scheduler
    // that the thread uses.
    cancel_.store(true);
    AbortAll();
    JoinCrawlThread();
    Initialise();
    SetRows(WorkerRowKind::Idle);
    Publish(true);
}

void CrawlController::Cancel()
{
    Reset();
}

void CrawlController::Wait()
{
    JoinCrawlThread();
}

void CrawlController::JoinCrawlThread()
{
    if (crawlThread_.joinable())
        crawlThread_.join();
}

void CrawlController::AbortAll()
{
    // Sets every slot's abort flag, wakes each worker's client and wakes the crawl thread, so that
    // none of them stays in a wait.
    for (int i = 0; i < slotsInUse_; ++i)
        slots_[i].abort.store(true);
    for (auto& worker : workers_)
        worker->client.Wake();
    SignalEvent();
}

void CrawlController::SignalEvent()
{
    {
        std::lock_guard lock(eventMutex_);
        // The counter changes under the mutex that WaitForEvent's predicate reads, so a signal
        // cannot fall between the check and the wait.
        ++events_;
    }
    eventSignal_.notify_one();
}

std::uint64_t CrawlController::EventCount()
{
    std::lock_guard lock(eventMutex_);
    return events_;
}

void CrawlController::WaitForEvent(std::uint64_t seen, std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(eventMutex_);
    // Returns at once when something happened after `seen` was read, so no wake-up is lost.
    eventSignal_.wait_until(lock, deadline, [&] { return events_ != seen || stop_ || cancel_; });
}

void CrawlController::MarkPending(PageRecord& record)
{
    // A record is queued only while it is unchecked, not being fetched and within MAXRETRIES + 1
    // errors.
    if (!record.checked && !record.inProgress && record.errorCount <= settings_.MAXRETRIES + 1)
        scheduler_->Add(record);
}

void CrawlController::RebuildPending()
{
    // The pending set is rebuilt from the table at each Start, since a stopped run leaves
    // unchecked records that are no longer queued.
    scheduler_->ClearPending();
    rechecking_ = false;
    scheduler_->SetConnectionsPerHost(settings_.HOSTCONNECTIONS > 0 ? std::min(settings_.HOSTCONNECTIONS, slotsInUse_)
                                                                    : slotsInUse_);
    for (PageRecord& record : table_)
        MarkPending(record);
}

void CrawlController::RunCrawlThread()
{
    RebuildPending();
    running_ = 0;
    Publish(true);
    bool complete = false;
    for (;;) {
        if (stop_ || cancel_)
            break;
        // The event count is read before any work, so an event during this pass makes WaitForEvent
        // return at once.
        const std::uint64_t seen = EventCount();
        if (!timeUp_ && TimeBudgetEnd() && Clock::now() >= *TimeBudgetEnd())
            StopAtTimeBudget();
        const bool dispatched = DispatchOne();
        const bool collected = CollectFinished();
        // Complete means every record is checked. The recheck pass then queues unverified external
        // records, which keeps the loop going.
        complete = statistics_.checked == statistics_.records;
        if (complete && settings_.RECHECK && !rechecking_)
            StartRecheck();
        if (complete && running_ == 0 && scheduler_->Empty())
            break;
        // Nothing is running and no more may start (a limit was reached, or FinishEarly): the
        // waiting records are closed as never fetched, and the crawl counts as complete.
        if (running_ == 0 && !DispatchAllowed()) {
            MarkNeverFetched();
            complete = true;
            break;
        }
        changedSincePublish_ |= dispatched || collected;
        if (changedSincePublish_)
            Publish(false);
        // While work moves on, the loop goes round again without sleeping.
        if (dispatched || collected)
            continue;
        if (running_ == 0 && scheduler_->Empty())
            break;  // nothing left that may be fetched: end as if stopped rather than spin
        // Sleep until a worker finishes or a host may take its next request; wake in time to show a
        // change that the snapshot rate held back.
        auto deadline = changedSincePublish_ ? lastPublish_ + snapshotInterval_ : Clock::now() + std::chrono::hours(1);
        // With every slot busy, only a finishing worker can start the next request.
        const std::optional<Clock::time_point> wake = scheduler_->NextWake();
        if (wake && running_ < slotsInUse_)
            deadline = std::min(deadline, *wake);
        // Nothing holds the crawl past its time: not a host's Crawl-delay or Retry-After, not a fetch.
        if (const auto budgetEnd = TimeBudgetEnd(); budgetEnd && !timeUp_)
            deadline = std::min(deadline, *budgetEnd);
        WaitForEvent(seen, deadline);
    }
    // complete stays false after a stop or cancel, so the crawl ends paused.
    FinishCrawlThread(complete);
}

bool CrawlController::DispatchAllowed() const
{
    // A budget of zero or less means no limit.
    const auto limited = [](std::int32_t budget, std::int64_t used) { return budget > 0 && used >= budget; };
    const auto crawled = crawledBefore_ + (std::chrono::steady_clock::now() - startedAt_);
    // MAXPAGES also counts running fetches: with 10 allowed, 8 fetched and 2 running, nothing more
    // is dispatched. For MAXTIME, 50 s from earlier runs plus 10 s now reach a budget of 60.
    return !finishEarly_.load() && !limited(settings_.MAXRECORDS, statistics_.records) &&
        !limited(settings_.MAXPAGES, pagesFetched_ + running_) &&
        !limited(settings_.MAXTIME, std::chrono::duration_cast<std::chrono::seconds>(crawled).count());
}

std::optional<Clock::time_point> CrawlController::TimeBudgetEnd() const
{
    if (settings_.MAXTIME <= 0)
        return std::nullopt;
    // Example: with MAXTIME 300 and 120 s crawled before, the budget ends 180 s after this Start.
    return startedAt_ + std::chrono::seconds(settings_.MAXTIME) -
        std::chrono::duration_cast<Clock::duration>(crawledBefore_);
}

void CrawlController::StopAtTimeBudget()
{
    // A fetch may run for hours against a server that trickles just fast enough; at the time budget
    // it is stopped, and its record completes as never fetched.
    timeUp_ = true;
    for (int i = 0; i < slotsInUse_; ++i) {
        if (!slots_[i].busy.load(std::memory_order_relaxed))
            continue;
        // The flag makes Collect treat the result as interrupted, so the fetch does not use up a
        // retry.
        jobs_[static_cast<std::size_t>(i)].stoppedAtBudget = true;
        slots_[i].abort.store(true);
        workers_[static_cast<std::size_t>(i)]->client.Wake();
    }
}

void CrawlController::MarkNeverFetched()
{
    // Once, at the end: the records still waiting are completed as they are, marked, so that the
    // analysis and the reports can run on a table where every record is checked.
    scheduler_->ClearPending();
    for (PageRecord& record : table_) {
        if (record.checked)
            continue;
        // Removed from the statistics and counted back in after the change.
        statistics_.Count(record, -1);
        record.checked = true;
        record.neverFetched = true;
        statistics_.Count(record, 1);
        ++neverFetched_;
    }
}

bool CrawlController::DispatchOne()
{
    if (scheduler_->Empty() || stop_ || cancel_ || !DispatchAllowed())
        return false;
    int free = 0;
    // Takes the first free slot; if every slot is busy, nothing is dispatched.
    while (free < slotsInUse_ && slots_[free].busy.load(std::memory_order_relaxed))
        ++free;
    if (free == slotsInUse_)
        return false;
    const Clock::time_point now = Clock::now();
    bool excluded = false;
    // A host that has to wait gives its turn to the next one; only what robots.txt excludes is passed over.
    while (HostScheduler::Host* host = scheduler_->NextHost(now)) {
        // A host's robots.txt is read before its pages. The host is blocked meanwhile, so its
        // pages wait until CollectRobots releases it.
        if (host->robotsState == HostScheduler::Host::Robots::Needed) {
            host->robotsState = HostScheduler::Host::Robots::Reading;
            scheduler_->StartRequest(*host, now);
            scheduler_->Block(*host);
            StartJob(free, Job::Robots, *host, host->key + u"/robots.txt", nullptr);
            return true;
        }
        PageRecord& record = scheduler_->PopFront(*host, now);
        // During the recheck pass robots.txt is not applied.
        if (host->robotsState == HostScheduler::Host::Robots::Known && !rechecking_ &&
            !host->robots.Allowed(RobotsPathOf(record.uri))) {
            Exclude(record, *host);
            excluded = true;
            continue;
        }
        // An internal page may need a GET after its HEAD: both count against the host's rate.
        const int turns = rechecking_ || record.external || host->local ? 1 : 2;
        scheduler_->StartRequest(*host, now, turns);
        StartJob(free, rechecking_ ? Job::Recheck : Job::Page, *host, record.uri, &record);
        jobs_[static_cast<std::size_t>(free)].turns = turns;
        record.inProgress = true;
        return true;
    }
    // An exclusion counts as progress, so the loop runs again instead of sleeping.
    return excluded;
}

void CrawlController::StartJob(int slotIndex, Job job, HostScheduler::Host& host, const std::u16string& uri,
                               const PageRecord* record)
{
    WorkerSlot& slot = slots_[slotIndex];
    slot.external = record && record->external;
    // These relaxed stores reach the worker through the worker mutex taken below.
    slot.busy.store(true, std::memory_order_relaxed);
    slot.finished.store(false, std::memory_order_relaxed);
    slot.abort.store(false, std::memory_order_relaxed);
    slot.uri = uri;
    slot.ClearResults();
    slot.errorCount = record ? record->errorCount : 0;
    // linkDepth is the depth that links found on this page will get.
    slot.linkDepth = record ? record->depth + 1 : 0;
    jobs_[static_cast<std::size_t>(slotIndex)] = SlotJob{job, &host};
    ++running_;
    rows_[static_cast<std::size_t>(slotIndex)] = WorkerRow{WorkerRowKind::Fetching, slot.uri};
    Worker& worker = *workers_[static_cast<std::size_t>(slotIndex)];
    {
        std::lock_guard lock(worker.mutex);
        worker.job = job;
        worker.hasJob = true;
    }
    worker.signal.notify_one();
}

void CrawlController::Exclude(PageRecord& record, const HostScheduler::Host& host)
{
    statistics_.Count(record, -1);
    record.statusCode = 0;
    record.checked = true;
    if (host.robotsUnanswered) {
        // RFC 9309 2.3.1.4: an unreachable robots.txt disallows everything. That is the server failing,
        // not the site's wish, so the page counts as one that never answered rather than passing as excluded.
        record.statusText = kRobotsUnansweredPrefix;
        record.statusText += failureTexts_[std::size_t(*host.robotsUnanswered)];
        // errorCount is set past MAXRETRIES, so the record counts as given up and MarkPending
        // never queues it again.
        record.errorCount = settings_.MAXRETRIES + 1;
    } else {
        record.statusText = kRobotsExcludedText;
        record.errorCount = 0;
        record.notes |= kNoteRobotsExcluded;
    }
    statistics_.Count(record, 1);
}

void CrawlController::StartRecheck()
{
    // From here on dispatch creates Recheck jobs, skips robots.txt and sends one request per host
    // at a time.
    rechecking_ = true;
    // One request at a time per host, as a person clicking through the links would.
    scheduler_->SetConnectionsPerHost(1);
    for (PageRecord& record : table_) {
        // Only external records that are unverified and not rechecked yet are queued.
        if (record.external && !(record.notes & kNoteRechecked) && VerdictOf(record) == LinkVerdict::Unverified)
            scheduler_->Add(record);
    }
}

bool CrawlController::CollectFinished()
{
    bool collected = false;
    for (int i = 0; i < slotsInUse_; ++i) {
        WorkerSlot& slot = slots_[i];
        // A slot is collected only when it is both busy and finished; the acquire load pairs with
        // the worker's release store.
        if (!slot.busy.load(std::memory_order_relaxed) || !slot.finished.load(std::memory_order_acquire))
            continue;
        const SlotJob job = jobs_[static_cast<std::size_t>(i)];
        const Clock::time_point now = Clock::now();
        scheduler_->EndRequest(*job.host, now);
        // Example: 2 turns reserved but only a HEAD sent (requestsSent 1) gives one turn back to
        // the host.
        if (job.job == Job::Page && job.turns > slot.requestsSent)
            scheduler_->ReturnTurns(*job.host, job.turns - slot.requestsSent, now);
        if (job.job == Job::Robots)
            CollectRobots(i, job);
        else
            Collect(slot, job);
        slot.busy.store(false, std::memory_order_relaxed);
        slot.finished.store(false, std::memory_order_relaxed);
        --running_;
        ++fetchesDone_;
        rows_[static_cast<std::size_t>(i)] = WorkerRow{};
        collected = true;
    }
    return collected;
}

void CrawlController::Collect(WorkerSlot& slot, const SlotJob& job)
{
    PageRecord* record = table_.Find(slot.uri);
    // A result whose URI is no longer in the table is dropped.
    if (!record)
        return;
    record->inProgress = false;
    // A result counts as fetched only when its slot was not aborted.
    const bool fetched = !slot.abort.load(std::memory_order_relaxed);
    const bool interrupted = stop_ || cancel_ || job.stoppedAtBudget;
    if (job.job == Job::Recheck) {
        if (!interrupted)
            CollectRecheck(*record, slot, fetched);
        return;
    }
    // A 429 or 503 may be retried through BackOff instead of being recorded.
    if (fetched && IsThrottled(slot.statusCode)) {
        ++throttled_;
        if (BackOff(*record, slot, *job.host))
            return;
    }
    statistics_.Count(*record, -1);
    if (fetched) {
        TakeResults(*record, slot);
        ++pagesFetched_;
    } else {
        TakeFailedAttempt(*record, slot, interrupted);
    }
    statistics_.Count(*record, 1);
    if (!LinkCanStillFail(*record))
        record->referrerSites.Release();
    // An aborted or failed attempt is queued again if its retries allow it; it has no links to
    // add.
    if (!fetched) {
        MarkPending(*record);
        return;
    }
    const std::vector<std::u16string> links = slot.links.Take();
    const std::vector<LinkSite> sites = slot.links.TakeSites();
    // Links are integrated only after a completed fetch; the callback counts and queues each
    // record it adds.
    IntegrateLinks(
        table_, links, *record, slot.linkDepth, settings_,
        [this](PageRecord& added) {
            statistics_.Count(added, 1);
            MarkPending(added);
        },
        &record->outLinks, &sites);
}

bool CrawlController::BackOff(PageRecord& record, const WorkerSlot& slot, HostScheduler::Host& host)
{
    if (!settings_.BACKOFF)
        return false;
    // Retries are counted per record and cleared by Initialise. With kMaxBackoffRetries 3, the
    // fourth throttled answer is kept as the record's result.
    int& retries = backoffs_[&record];
    if (retries >= kMaxBackoffRetries)
        return false;  // the record keeps this last answer
    ++retries;
    const Clock::time_point now = Clock::now();
    // The whole host waits; other hosts go on meanwhile.
    scheduler_->Hold(host, now + BackoffWait(slot.retryAfter, retries, backoffBase_), now);
    scheduler_->Add(record);
    return true;
}

void CrawlController::CollectRecheck(PageRecord& record, WorkerSlot& slot, bool answered)
{
    statistics_.Count(record, -1);
    // The record is marked even when the answer changes nothing, so StartRecheck never queues it
    // again.
    record.notes |= kNoteRechecked;
    PageRecord answer;
    answer.external = true;
    answer.statusCode = slot.statusCode;
    answer.notes = slot.challenge ? kNoteChallenge : 0;
    // The browser's answer counts when it says something definite; a refusal again changes nothing.
    if (answered && slot.statusCode != 0 && VerdictOf(answer) != LinkVerdict::Unverified) {
        record.statusCode = slot.statusCode;
        record.statusText = std::move(slot.statusText);
        record.contentType = std::move(slot.contentType);
        record.size = slot.size;
        record.errorCount = 0;
        record.notes &= static_cast<std::uint8_t>(~kNoteChallenge);
    }
    statistics_.Count(record, 1);
    if (!LinkCanStillFail(record))
        record.referrerSites.Release();
}

void CrawlController::CollectRobots(int slotIndex, const SlotJob& job)
{
    Worker& worker = *workers_[static_cast<std::size_t>(slotIndex)];
    HostScheduler::Host& host = *job.host;
    const Clock::time_point now = Clock::now();
    // An aborted job or a missing result leaves robots.txt to be read again.
    if (!worker.robots || slots_[slotIndex].abort.load(std::memory_order_relaxed)) {
        host.robotsState = HostScheduler::Host::Robots::Needed;  // stopped: read it at the next Start
    } else {
        host.robots = std::move(*worker.robots);
        host.robotsUnanswered = worker.robotsUnanswered;
        host.robotsState = HostScheduler::Host::Robots::Known;
        // The Crawl-delay is capped: a delay of 120 s becomes 30 s of spacing between this host's
        // requests.
        if (const std::optional<double> delay = host.robots.CrawlDelaySeconds())
            scheduler_->SetMinimumSpacing(host,
                                          std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(std::min(*delay, kMaxCrawlDelaySeconds))),
                                          now);
    }
    worker.robots.reset();
    // Unblocks the host that DispatchOne blocked when the robots job started.
    scheduler_->Release(host, now);
}

void CrawlController::TakeFailedAttempt(PageRecord& record, const WorkerSlot& slot, bool interrupted)
{
    record.size = 0;
    record.statusCode = 0;
    // A stopped fetch is tried again later (or, at the time budget, never) and has nothing to tell.
    if (interrupted)
        record.statusText.clear();
    else
        record.statusText = slot.failureText.empty() ? failureTexts_[std::size_t(slot.failure)] : slot.failureText;
    record.md5.clear();
    record.contentType.clear();
    record.charset.clear();
    record.description.clear();
    record.keywords.clear();
    record.metaRefresh.clear();
    record.robots.clear();
    record.canonical.clear();
    // An interrupted attempt resets errorCount to zero. Example: with MAXRETRIES 2, a record
    // becomes checked once errorCount reaches 3.
    record.errorCount = interrupted ? 0 : slot.errorCount;
    record.checked = record.errorCount > settings_.MAXRETRIES;  // given up
}

void CrawlController::TakeResults(PageRecord& record, WorkerSlot& slot)
{
    record.contentType = std::move(slot.contentType);
    record.md5 = std::move(slot.md5);
    record.size = slot.size;
    record.statusCode = slot.statusCode;
    record.statusText = std::move(slot.statusText);
    record.title = std::move(slot.title);
    record.charset = std::move(slot.charset);
    record.description = std::move(slot.description);
    record.keywords = std::move(slot.keywords);
    record.metaRefresh = std::move(slot.metaRefresh);
    record.robots = std::move(slot.robots);
    record.canonical = std::move(slot.canonical);
    record.checked = true;
    record.errorCount = 0;
    record.body = std::move(slot.body);
    // The challenge note follows this answer and is set or cleared each time.
    if (slot.challenge)
        record.notes |= kNoteChallenge;
    else
        record.notes &= static_cast<std::uint8_t>(~kNoteChallenge);
}

void CrawlController::FinishCrawlThread(bool complete)
{
    // Let every running fetch give up, then drop what was not collected: those URIs are fetched again.
    for (int i = 0; i < slotsInUse_; ++i) {
        // Each busy slot is aborted and then awaited, with a timed wait of at most one second that
        // checks again after each event.
        if (slots_[i].busy.load(std::memory_order_relaxed))
            slots_[i].abort.store(true);
    }
    for (auto& worker : workers_)
        worker->client.Wake();
    for (int i = 0; i < slotsInUse_; ++i) {
        WorkerSlot& slot = slots_[i];
        for (;;) {
            const std::uint64_t seen = EventCount();
            if (!slot.busy.load(std::memory_order_relaxed) || slot.finished.load(std::memory_order_acquire))
                break;
            WaitForEvent(seen, std::chrono::steady_clock::now() + std::chrono::seconds(1));
        }
    }
    // Uncollected results are discarded; clearing inProgress lets those records be queued and
    // fetched again.
    for (PageRecord& record : table_)
        record.inProgress = false;
    const Clock::time_point now = Clock::now();
    // Uncollected jobs end their host requests. A robots job sets its host back to Needed and
    // releases it, so a later Start reads robots.txt again.
    for (int i = 0; i < slotsInUse_; ++i) {
        if (!slots_[i].busy.load(std::memory_order_relaxed))
            continue;
        const SlotJob& job = jobs_[static_cast<std::size_t>(i)];
        scheduler_->EndRequest(*job.host, now);
        if (job.job == Job::Robots) {
            job.host->robotsState = HostScheduler::Host::Robots::Needed;
            workers_[static_cast<std::size_t>(i)]->robots.reset();
            scheduler_->Release(*job.host, now);
        }
    }
    for (int i = 0; i < slotsInUse_; ++i) {
        slots_[i].busy.store(false, std::memory_order_relaxed);
        slots_[i].finished.store(false, std::memory_order_relaxed);
        slots_[i].ClearResults();
    }
    running_ = 0;
    // The time of this run is added for the time budget across pauses.
    crawledBefore_ += std::chrono::steady_clock::now() - startedAt_;
    SetRows(WorkerRowKind::Idle);

    // onComplete_ runs on the crawl thread while the state shows Finishing; afterwards the
    // statistics are recounted from the table.
    if (complete) {
        buttons_ = CrawlButtons{.windowEnabled = false};
        state_.store(CrawlState::Finishing, std::memory_order_release);
        SetRows(WorkerRowKind::Finishing);
        Publish(true);
        if (onComplete_) {
            onComplete_(table_);
            statistics_ = ComputeStatistics(table_);  // the hook may have rewritten records
        }
        SetRows(WorkerRowKind::Idle);
        buttons_ = CrawlButtons{.reset = true, .close = true};
        state_.store(CrawlState::Complete, std::memory_order_release);
    } else {
        buttons_ = CrawlButtons{.start = true, .reset = true};
        state_.store(CrawlState::Paused, std::memory_order_release);
    }
    Publish(true);
}

void CrawlController::SetRows(WorkerRowKind kind)
{
    for (WorkerRow& row : rows_)
        row = WorkerRow{kind, {}};
}

CrawlSnapshot CrawlController::MakeSnapshot() const
{
    CrawlSnapshot snapshot;
    snapshot.state = State();
    snapshot.buttons = buttons_;
    snapshot.workers = rows_;
    snapshot.statistics = statistics_;
    if (!table_.empty())
        snapshot.progress = static_cast<int>(snapshot.statistics.checked * 100 / snapshot.statistics.records);
    snapshot.running = running_;
    snapshot.fetchesDone = fetchesDone_;
    snapshot.throttled = throttled_;
    snapshot.neverFetched = neverFetched_;
    return snapshot;
}

void CrawlController::Publish(bool force)
{
    const auto now = std::chrono::steady_clock::now();
    // Publishes that are not forced happen at most once per snapshotInterval_.
    if (!force && now - lastPublish_ < snapshotInterval_)
        return;
    lastPublish_ = now;
    changedSincePublish_ = false;
    CrawlSnapshot snapshot = MakeSnapshot();
    {
        std::lock_guard lock(snapshotMutex_);
        // Guarded because Snapshot() reads lastSnapshot_ under the same mutex.
        lastSnapshot_ = snapshot;
    }
    // The observer is called on the publishing thread: the crawl thread during a run, the caller's
    // thread from the constructor and Reset.
    if (observer_)
        observer_->OnSnapshot(snapshot);
}

CrawlSnapshot CrawlController::Snapshot() const
{
    std::lock_guard lock(snapshotMutex_);
    return lastSnapshot_;
}

}  // namespace corvane
