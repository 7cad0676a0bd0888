/*
 * Queues the page records to fetch per host and decides which host may send next. Each host sits
 * in at most one of two sets: ready_, ordered by its first pending URI, or waiting_, ordered by
 * the time it may send. Every change to a host goes Unplace, change, Place, because the fields it
 * changes are the sets' sort keys. Per-host spacing comes from the requests-per-second setting and
 * can only grow; file: and local-prefix URIs share one host exempt from the connection limit.
 */
#include "engine/HostScheduler.h"

#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

std::u16string HostKeyOf(std::u16string_view uri)
{
    const std::size_t schemeEnd = uri.find(u"://");
    if (schemeEnd == std::u16string_view::npos)
        return {};
    const std::size_t authorityStart = schemeEnd + 3;
    std::size_t authorityEnd = uri.find_first_of(u"/?#", authorityStart);
    if (authorityEnd == std::u16string_view::npos)
        authorityEnd = uri.size();
    std::u16string_view authority = uri.substr(authorityStart, authorityEnd - authorityStart);
    if (const std::size_t at = authority.rfind(u'@'); at != std::u16string_view::npos)
        authority.remove_prefix(at + 1);
    return ToLowerAscii(uri.substr(0, authorityStart)) + ToLowerAscii(authority);
}

bool HostScheduler::ByFirstPending::operator()(const Host* a, const Host* b) const
{
    // Only placed hosts are compared, and Place admits only hosts with pending records, so begin()
    // is dereferenceable.
    const std::u16string& first = (*a->pending.begin())->uri;
    const std::u16string& second = (*b->pending.begin())->uri;
    if (first != second)
        return first < second;
    // Ties are broken by address so two hosts never count as equal and both stay in ready_.
    return a < b;
}

// Spacing is one second divided by the rate, e.g. 4 per second gives 250 ms; zero or a negative
// rate means no spacing, and fewer than one connection per host is raised to one.
HostScheduler::HostScheduler(std::int32_t requestsPerSecond, int connectionsPerHost, bool readRobots,
                             std::u16string localPrefix)
    : rateSpacing_(requestsPerSecond > 0
                       ? std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / requestsPerSecond
                       : Clock::duration::zero()),
      connectionsPerHost_(std::max(1, connectionsPerHost)), readRobots_(readRobots),
      localPrefix_(std::move(localPrefix))
{
}

HostScheduler::~HostScheduler() = default;

// Drops every pending record and empties both sets; hosts keep their spacing, holds, active counts
// and robots state.
void HostScheduler::ClearPending()
{
    ready_.clear();
    waiting_.clear();
    for (auto& [key, host] : hosts_) {
        host->pending.clear();
        host->place = Host::Place::None;
    }
    pendingCount_ = 0;
}

HostScheduler::Host& HostScheduler::HostOf(const std::u16string& uri)
{
    // The local host gets no robots state and skips the connection limit in Place.
    if (StartsWithNoCase(uri, u"file:") || (!localPrefix_.empty() && uri.starts_with(localPrefix_))) {
        if (!localHost_) {
            auto host = std::make_unique<Host>();
            host->local = true;
            localHost_ = host.get();
            // No URI has this key, so no other host can be taken for it.
            hosts_.emplace(u" local", std::move(host));
        }
        return *localHost_;
    }
    // Most records of a crawl share one host: a URI that begins with the last key and a separator
    // has that key, which spares building the key and a look-up.
    if (lastHost_) {
        const std::u16string& key = lastHost_->key;
        if (uri.starts_with(key) &&
            (uri.size() == key.size() ||
             std::u16string_view(u"/?#").find(uri[key.size()]) != std::u16string_view::npos))
            return *lastHost_;
    }
    std::u16string key = HostKeyOf(uri);
    auto [it, created] = hosts_.try_emplace(key);
    if (created) {
        it->second = std::make_unique<Host>();
        it->second->key = std::move(key);
        it->second->spacing = rateSpacing_;
        // Only hosts created after construction with robots reading on start as Needed; the local
        // host never does.
        if (readRobots_)
            it->second->robotsState = Host::Robots::Needed;
    }
    lastHost_ = it->second.get();
    return *lastHost_;
}

void HostScheduler::Add(PageRecord& record)
{
    Host& host = HostOf(record.uri);
    // Inserting can change the host's first pending URI, the ready_ key, so the host must be out
    // of the set first; a record already pending is ignored and not counted twice.
    Unplace(host);
    if (host.pending.insert(&record).second)
        ++pendingCount_;
    // A record added while nothing else runs may be taken at once; the clock is read when it is.
    Place(host, Clock::time_point::min());
}

HostScheduler::Host* HostScheduler::NextHost(Clock::time_point now)
{
    // Each host taken from waiting_ is placed again at `now`, which puts it in ready_ or nowhere,
    // so the loop ends.
    while (!waiting_.empty() && waiting_.begin()->first <= now) {
        Host& host = *waiting_.begin()->second;
        Unplace(host);
        Place(host, now);
    }
    return ready_.empty() ? nullptr : *ready_.begin();
}

// Requires a pending record; it does not count a request as active, which is StartRequest's job.
PageRecord& HostScheduler::PopFront(Host& host, Clock::time_point now)
{
    Unplace(host);
    PageRecord& record = **host.pending.begin();
    host.pending.erase(host.pending.begin());
    --pendingCount_;
    Place(host, now);
    return record;
}

void HostScheduler::StartRequest(Host& host, Clock::time_point now, int requests)
{
    Unplace(host);
    ++host.active;
    if (host.spacing > Clock::duration::zero()) {
        // Keeps to the schedule after a wake-up less than one spacing late; after a longer pause the
        // schedule starts again from now, so that a pause earns no burst.
        if (now - host.nextRequest < host.spacing)
            host.nextRequest += host.spacing;
        else
            host.nextRequest = now + host.spacing;
        // Several requests reserve one spacing each, e.g. 3 requests push the next turn two
        // spacings further.
        host.nextRequest += host.spacing * (requests - 1);
    }
    Place(host, now);
}

void HostScheduler::ReturnTurns(Host& host, int turns, Clock::time_point now)
{
    if (host.spacing == Clock::duration::zero() || turns <= 0)
        return;
    Unplace(host);
    // Never into the past: a turn not taken in time is gone, as after any pause.
    host.nextRequest = std::max(host.nextRequest - host.spacing * turns, now);
    Place(host, now);
}

void HostScheduler::EndRequest(Host& host, Clock::time_point now)
{
    Unplace(host);
    // A host at its connection limit can be placed again once a request ends.
    --host.active;
    Place(host, now);
}

void HostScheduler::Hold(Host& host, Clock::time_point until, Clock::time_point now)
{
    Unplace(host);
    // A hold can only be lengthened, never shortened by a later, earlier time.
    host.heldUntil = std::max(host.heldUntil, until);
    Place(host, now);
}

void HostScheduler::SetMinimumSpacing(Host& host, Clock::duration spacing, Clock::time_point now)
{
    Unplace(host);
    // Spacing only grows, so a server's request for slower fetching is never undone here.
    host.spacing = std::max(host.spacing, spacing);
    Place(host, now);
}

void HostScheduler::Block(Host& host)
{
    // A blocked host stays out of both sets, since Place refuses it, until Release is called.
    Unplace(host);
    host.blocked = true;
}

void HostScheduler::Release(Host& host, Clock::time_point now)
{
    host.blocked = false;
    Place(host, now);
}

std::optional<HostScheduler::Clock::time_point> HostScheduler::NextWake() const
{
    if (waiting_.empty())
        return std::nullopt;
    // The earliest time a waiting host may send; nullopt when none waits, even if hosts are ready.
    return waiting_.begin()->first;
}

void HostScheduler::Unplace(Host& host)
{
    if (host.place == Host::Place::Ready)
        ready_.erase(&host);
    else if (host.place == Host::Place::Waiting)
        waiting_.erase({host.waitingAt, &host});
    host.place = Host::Place::None;
}

void HostScheduler::Place(Host& host, Clock::time_point now)
{
    // A host turned away here returns only through a later Place, from Add, EndRequest, Release or
    // another change.
    if (host.pending.empty() || host.blocked || (host.active >= connectionsPerHost_ && !host.local))
        return;
    const Clock::time_point readyAt = std::max(host.nextRequest, host.heldUntil);
    // A host never scheduled or held has readyAt at the clock's epoch and is ready whatever `now`
    // is, which is how Add's minimum time still readies it.
    if (readyAt <= now || readyAt == Clock::time_point{}) {
        ready_.insert(&host);
        host.place = Host::Place::Ready;
    } else {
        host.waitingAt = readyAt;
        waiting_.insert({readyAt, &host});
        host.place = Host::Place::Waiting;
    }
}

}  // namespace corvane
