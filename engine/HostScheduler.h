// The crawl's queue of records waiting to be fetched, kept per host: a request rate per host (one
// request every 1/R seconds, never two within that spacing after a late wake-up beyond one catch-up),
// a cap on parallel requests per host, and holds that keep a host waiting (robots.txt, back-off).
// Among the hosts that may take a request now, the record with the smallest URI comes first, so
// without limits the order is the plain ascending URI order of the whole table.
// Used by the crawl thread only; records must outlive their place in the queue.
#pragma once

#include "engine/RobotsTxt.h"
#include "model/FetchFailure.h"
#include "model/PageRecord.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace corvane {

// "scheme://host:port" of an absolute URI in lower case, the user information left out; the key under
// which rate, connections, robots.txt and back-off are kept. Empty for a text without "://".
std::u16string HostKeyOf(std::u16string_view uri);

class HostScheduler {
public:
    using Clock = std::chrono::steady_clock;
    struct Host;

    // `requestsPerSecond` 0 is no limit; `connectionsPerHost` at least 1; with `readRobots` every new
    // host starts with its robots.txt still to be read. Records of file: URIs and those that begin with
    // `localPrefix` (when not empty) are read from disk: they share one host that none of the limits hold.
    HostScheduler(std::int32_t requestsPerSecond, int connectionsPerHost, bool readRobots,
                  std::u16string localPrefix = {});
    ~HostScheduler();
    HostScheduler(const HostScheduler&) = delete;
    HostScheduler& operator=(const HostScheduler&) = delete;

    // Forgets every waiting record; hosts keep their rate, holds and robots.txt.
    void ClearPending();
    void Add(PageRecord& record);
    bool Empty() const { return pendingCount_ == 0; }

    // The host that may send a request now and has the smallest waiting URI, or nullptr.
    Host* NextHost(Clock::time_point now);
    // Takes the host's first waiting record (without counting a request).
    PageRecord& PopFront(Host& host, Clock::time_point now);
    // A fetch from the host starts that may send up to `requests` HTTP requests (a page's HEAD and
    // GET): counts against its connections and takes that many turns of its rate.
    void StartRequest(Host& host, Clock::time_point now, int requests = 1);
    // Gives back the turns of a started fetch that it did not use (a page that needed no GET).
    void ReturnTurns(Host& host, int turns, Clock::time_point now);
    // A request to the host has ended.
    void EndRequest(Host& host, Clock::time_point now);
    // No request to the host before `until`.
    void Hold(Host& host, Clock::time_point until, Clock::time_point now);
    // From now on at least `spacing` between two requests to the host (the rate's spacing if longer).
    void SetMinimumSpacing(Host& host, Clock::duration spacing, Clock::time_point now);
    // Keeps the host from taking requests until Release (while its robots.txt is read).
    void Block(Host& host);
    void Release(Host& host, Clock::time_point now);

    // Another cap on parallel requests per host; call it while no record is waiting.
    void SetConnectionsPerHost(int connections) { connectionsPerHost_ = std::max(1, connections); }

    // When a host held back by time becomes ready; nullopt when none is.
    std::optional<Clock::time_point> NextWake() const;

private:
    Host& HostOf(const std::u16string& uri);
    void Unplace(Host& host);
    void Place(Host& host, Clock::time_point now);

    const Clock::duration rateSpacing_;
    int connectionsPerHost_;
    const bool readRobots_;
    const std::u16string localPrefix_;
    Host* localHost_ = nullptr;
    std::unordered_map<std::u16string, std::unique_ptr<Host>> hosts_;
    struct ByFirstPending {
        bool operator()(const Host* a, const Host* b) const;
    };
    std::set<Host*, ByFirstPending> ready_;
    std::set<std::pair<Clock::time_point, Host*>> waiting_;
    std::int64_t pendingCount_ = 0;
    Host* lastHost_ = nullptr;
};

struct HostScheduler::Host {
    struct ByUri {
        bool operator()(const PageRecord* a, const PageRecord* b) const { return a->uri < b->uri; }
    };
    std::u16string key;
    std::set<PageRecord*, ByUri> pending;
    int active = 0;
    bool blocked = false;
    bool local = false;  // read from disk: no rate, no cap on parallel reads, no robots.txt
    Clock::duration spacing{};
    Clock::time_point nextRequest{};  // the rate allows the next request from here on
    Clock::time_point heldUntil{};
    // Where the host stands: in ready_, in waiting_ (at waitingAt), or in neither.
    enum class Place { None, Ready, Waiting } place = Place::None;
    Clock::time_point waitingAt{};
    // Kept here for the crawl: whether this host's robots.txt is still to be read, and its rules.
    enum class Robots { Unused, Needed, Reading, Known } robotsState = Robots::Unused;
    RobotsRules robots;
    // Set when robots.txt gave no whole answer: its pages are then recorded as unanswered, not as excluded.
    std::optional<FetchFailure> robotsUnanswered;
};

}  // namespace corvane
