/*
 * Drives whole crawls against local scripted HTTP hosts and checks how politely the controller
 * fetches. It retries 429 and 503 answers under back-off, goes on with other hosts while one
 * waits, reads robots.txt before any page and obeys it, and treats refusals by external hosts as
 * unverified. Each ScriptedHost routes every request through one handler that appends to a shared
 * RequestLog and passes the test's script the number of earlier identical requests, so an answer
 * can change from one attempt to the next. Crawl builds the settings, runs the controller to its
 * end and looks up records by URI. The assertions then compare the log with the records and the
 * snapshot.
 */
#include "engine/CrawlController.h"

#include "model/LinkVerdict.h"
#include "support/TestServer.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace corvane {
namespace {

// Requests of several hosts in arrival order, as "PORT METHOD PATH".
class RequestLog {
public:
    // Called from the servers' handler threads, so both vectors grow under one lock; index i of
    // Agents always belongs to the same request as index i of Entries, which the re-check test
    // relies on to find the User-Agent of one request.
    void Add(int port, const httplib::Request& request)
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::to_string(port) + ' ' + request.method + ' ' + request.target);
        agents_.push_back(request.get_header_value("User-Agent"));
    }
    // Returns a copy taken under the lock, so a caller can scan it while hosts keep logging.
    std::vector<std::string> Entries() const
    {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<std::string> Agents() const
    {
        std::lock_guard lock(mutex_);
        return agents_;
    }
    // Counts exact matches of a whole "PORT METHOD PATH" string, e.g. two HEAD requests of /x on
    // port 8080 make Count("8080 HEAD /x") equal 2; a request never made counts 0.
    std::size_t Count(const std::string& entry) const
    {
        const auto entries = Entries();
        return static_cast<std::size_t>(std::count(entries.begin(), entries.end(), entry));
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
    std::vector<std::string> agents_;
};

// A host on a port of its own whose answers the test writes; `asked` counts earlier requests of the
// same method and path.
class ScriptedHost {
public:
    using Script = std::function<void(const httplib::Request&, httplib::Response&, int asked)>;
    // The ".*" pattern catches every path; the tests expect HEAD requests in the log as well,
    // which reach this handler through the server's GET routing.
    ScriptedHost(RequestLog& log, Script script) : log_(log), script_(std::move(script))
    {
        server_.http.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            log_.Add(server_.Port(), request);
            // The counter is read and bumped under its own lock because requests arrive on server
            // threads; the first request of a method and path sees 0 and the second sees 1, and
            // HEAD and GET of the same path count separately.
            int asked = 0;
            {
                std::lock_guard lock(mutex_);
                asked = counts_[request.method + ' ' + request.target]++;
            }
            // The script runs after the lock is released, so a script that sleeps does not hold up
            // the counting of other requests.
            script_(request, response, asked);
        });
        // Started only after the route is registered, so no request can reach a server without its
        // handler.
        server_.Start();
    }
    std::string Url(const std::string& path) const { return server_.Url(path); }
    std::u16string Url16(const std::string& path) const { return server_.Url16(path); }
    // "PORT METHOD PATH" as the log writes it.
    std::string Entry(const std::string& method, const std::string& path) const
    {
        return std::to_string(server_.Port()) + ' ' + method + ' ' + path;
    }

private:
    RequestLog& log_;
    Script script_;
    std::mutex mutex_;
    std::map<std::string, int> counts_;
    // Declared last, so among the members its destructor runs first, before those of the script
    // and the counts that the handler uses.
    test::TestServer server_;
};

// The crawler parses an HTML answer for links; status is 200 unless a test passes another code,
// such as 403, 404 or 999, to fake a refusal.
void Html(httplib::Response& response, const std::string& body, int status = 200)
{
    response.status = status;
    response.set_content(body, "text/html");
}

// Not HTML, so that a fetch is one HEAD request.
void Plain(httplib::Response& response, int status)
{
    response.status = status;
    response.set_content("x", "text/plain");
}

// One anchor per target, in the given order, which sets the order in which the start page reveals
// links; an empty list gives a page without links.
std::string LinksTo(const std::vector<std::string>& targets)
{
    std::string body = "<html><body>";
    for (const std::string& target : targets)
        body += "<a href=\"" + target + "\">x</a>";
    return body + "</body></html>";
}

// The defaults every test starts from: four threads, a five-second time-out and external links
// checked; `set` runs last, so a test's own values override these.
WebsiteSettings SettingsFor(const std::u16string& start, const std::function<void(WebsiteSettings&)>& set)
{
    WebsiteSettings settings;
    settings.URI = start;
    settings.THREADS = 4;
    settings.TIMEOUT = 5;
    settings.SKIPEXTERNAL = false;
    set(settings);
    return settings;
}

// A crawl from `start` with the settings that `set` changes, run to its end.
struct Crawl {
    // The constructor runs the whole crawl: a 10 ms back-off base keeps retry waits short, Start
    // begins the crawl and Wait blocks until it ends, so the records are final when the test body
    // reads them.
    Crawl(const std::u16string& start, const std::function<void(WebsiteSettings&)>& set)
        : controller(SettingsFor(start, set))
    {
        controller.SetBackoffBase(std::chrono::milliseconds(10));
        controller.Start();
        controller.Wait();
        EXPECT_EQ(controller.State(), CrawlState::Complete);
    }
    // Throws when the URI has no record, so a page that never got one fails the test with an
    // exception instead of a null dereference.
    const PageRecord& At(const std::u16string& uri)
    {
        const PageRecord* record = controller.Table().Find(uri);
        if (!record)
            throw std::runtime_error("no record");
        return *record;
    }
    CrawlController controller;
};

// /limited answers 429 with Retry-After 1 to its first two HEADs and 200 from then on. With
// back-off the crawler asks three times (asked 0, 1, 2), ends at 200 and counts two throttled
// answers. Without back-off the first 429 is final and counted once, and because the link is
// internal it is Broken rather than treated as a robot wall.
TEST(CrawlManners, A429WithRetryAfterIsRetriedWithBackOffAndTakenAsItComesWithout)
{
    for (const bool backoff : {false, true}) {
        SCOPED_TRACE(backoff ? "back-off" : "no back-off");
        RequestLog log;
        ScriptedHost site(log, [](const httplib::Request& request, httplib::Response& response, int asked) {
            if (request.target == "/")
                return Html(response, LinksTo({"/limited"}));
            // asked counts per method and path, so only the third HEAD of /limited (asked 2) gets
            // a 200 and no Retry-After.
            if (asked < 2)
                response.set_header("Retry-After", "1");
            Plain(response, asked < 2 ? 429 : 200);
        });
        Crawl crawl(site.Url16("/"), [&](WebsiteSettings& s) { s.BACKOFF = backoff; });
        const PageRecord& limited = crawl.At(site.Url16("/limited"));
        EXPECT_EQ(limited.statusCode, backoff ? 200 : 429);
        EXPECT_EQ(log.Count(site.Entry("HEAD", "/limited")), backoff ? 3u : 1u);
        EXPECT_EQ(crawl.controller.Snapshot().throttled, backoff ? 2 : 1);
        EXPECT_EQ(VerdictOf(limited), backoff ? LinkVerdict::Ok : LinkVerdict::Broken);  // internal: not a robot wall
    }
}

// /down answers 503 to every request. With back-off the crawler stops after four HEADs and keeps
// the last answer with its reason phrase. Every 503 it receives counts as throttled, so the total
// is 4 with back-off and 1 without.
TEST(CrawlManners, A503ForeverIsRetriedABoundedNumberOfTimesAndKeepsTheLastAnswer)
{
    for (const bool backoff : {false, true}) {
        SCOPED_TRACE(backoff ? "back-off" : "no back-off");
        RequestLog log;
        ScriptedHost site(log, [](const httplib::Request& request, httplib::Response& response, int) {
            if (request.target == "/")
                return Html(response, LinksTo({"/down"}));
            Plain(response, 503);
        });
        Crawl crawl(site.Url16("/"), [&](WebsiteSettings& s) { s.BACKOFF = backoff; });
        const PageRecord& down = crawl.At(site.Url16("/down"));
        EXPECT_EQ(down.statusCode, 503);
        EXPECT_EQ(down.statusText, u"Service Unavailable");
        const std::size_t asked = backoff ? 4u : 1u;  // the first answer and three retries
        EXPECT_EQ(log.Count(site.Entry("HEAD", "/down")), asked);
        EXPECT_EQ(crawl.controller.Snapshot().throttled, static_cast<std::int64_t>(asked));
    }
}

TEST(CrawlManners, WhileOneHostBacksOffTheOthersGoOn)
{
    RequestLog log;
    // "/a" asks to wait two seconds the first time; everything else answers at once.
    const auto script = [](const httplib::Request& request, httplib::Response& response, int asked) {
        // Only the first request of /a is refused, so a second request of /a finds it answering
        // 200.
        const bool wait = request.target == "/a" && asked == 0;
        if (wait)
            response.set_header("Retry-After", "2");
        Plain(response, wait ? 429 : 200);
    };
    ScriptedHost first(log, script);
    ScriptedHost second(log, script);
    // The waiting host is the one whose URIs come first, so that only the back-off can put the other first.
    const bool firstSortsFirst = first.Url("/") < second.Url("/");
    ScriptedHost& slow = firstSortsFirst ? first : second;
    ScriptedHost& quick = firstSortsFirst ? second : first;
    // The start page lists /a first, then the quick host's two pages; with one thread that is the
    // order the crawl meets them.
    ScriptedHost site(log, [&](const httplib::Request&, httplib::Response& response, int) {
        Html(response, LinksTo({slow.Url("/a"), quick.Url("/1"), quick.Url("/2")}));
    });
    Crawl crawl(site.Url16("/"), [&](WebsiteSettings& s) {
        s.THREADS = 1;
        s.BACKOFF = true;
    });
    // /a is refused first, both quick pages are fetched while the slow host waits out its two
    // seconds, then /a is asked again and answers 200.
    const std::vector<std::string> expected = {slow.Entry("HEAD", "/a"), quick.Entry("HEAD", "/1"),
                                               quick.Entry("HEAD", "/2"), slow.Entry("HEAD", "/a")};
    std::vector<std::string> entries = log.Entries();
    entries.erase(entries.begin(), entries.begin() + 2);  // HEAD and GET of the start page
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(crawl.At(slow.Url16("/a")).statusCode, 200);
}

// With ROBOTS on, robots.txt is the first request logged and is fetched once. The disallowed
// /private/a.html is never requested, yet it still gets a record that is checked, has status 0, no
// error, the excluded text and the Excluded verdict, so it adds no internal errors. With ROBOTS
// off the same page is fetched and comes back OK.
TEST(CrawlManners, RobotsTxtIsReadOnceFirstAndWhatItDisallowsIsNeverRequested)
{
    for (const bool robots : {false, true}) {
        SCOPED_TRACE(robots ? "robots" : "no robots");
        RequestLog log;
        ScriptedHost site(log, [](const httplib::Request& request, httplib::Response& response, int) {
            if (request.target == "/robots.txt") {
                response.status = 200;
                return response.set_content("User-agent: *\nDisallow: /private/\n", "text/plain");
            }
            if (request.target == "/")
                return Html(response, LinksTo({"/private/a.html", "/public.html", "/private/b.css"}));
            // Every other page links back to the start, so several pages are reached more than
            // once; the counts of 1 below check that such repeats are not fetched again.
            Html(response, LinksTo({"/"}));
        });
        Crawl crawl(site.Url16("/"), [&](WebsiteSettings& s) { s.ROBOTS = robots; });
        const std::vector<std::string> entries = log.Entries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(log.Count(site.Entry("GET", "/robots.txt")), robots ? 1u : 0u);
        if (robots) {
            EXPECT_EQ(entries.front(), site.Entry("GET", "/robots.txt"));
        }
        EXPECT_EQ(log.Count(site.Entry("HEAD", "/private/a.html")), robots ? 0u : 1u);
        EXPECT_EQ(log.Count(site.Entry("HEAD", "/public.html")), 1u);
        const PageRecord& excluded = crawl.At(site.Url16("/private/a.html"));
        EXPECT_TRUE(excluded.checked);
        EXPECT_EQ(excluded.statusCode, robots ? 0 : 200);
        EXPECT_EQ(excluded.errorCount, 0);
        EXPECT_EQ(excluded.statusText, robots ? std::u16string(kRobotsExcludedText) : u"OK");
        EXPECT_EQ(VerdictOf(excluded), robots ? LinkVerdict::Excluded : LinkVerdict::Ok);
        EXPECT_EQ(crawl.controller.Snapshot().statistics.internalWithErrors, 0);
    }
}

// Each case sets how robots.txt answers and which agent the crawl sends; startFetched says whether
// the start page may be requested. A 404 allows everything, and 503 or 429 forbid everything. The
// same named group blocks the crawl with USERAGENT u"GB" but not with u"N". With u"M", a Disallow
// under a named group blocks even though the * group allows all.
TEST(CrawlManners, TheRobotsTxtAnswerDecidesForTheWholeHost)
{
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::u16string userAgent;
        bool startFetched;
    };
    const Case cases[] = {
        {"404 allows all", 404, "", u"N", true},
        {"503 disallows all", 503, "", u"N", false},
        {"429 disallows all", 429, "", u"N", false},
        {"googlebot group for GB", 200, "User-agent: Googlebot\nDisallow: /\n", u"GB", false},
        {"googlebot group not for N", 200, "User-agent: Googlebot\nDisallow: /\n", u"N", true},
        {"own group", 200, "User-agent: *\nAllow: /\n\nUser-agent: VardelCorvane\nDisallow: /\n", u"M", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestLog log;
        ScriptedHost site(log, [&](const httplib::Request& request, httplib::Response& response, int) {
            if (request.target == "/robots.txt") {
                response.status = c.status;
                return response.set_content(c.body, "text/plain");
            }
            Html(response, "<html></html>");
        });
        Crawl crawl(site.Url16("/"), [&](WebsiteSettings& s) {
            s.ROBOTS = true;
            s.USERAGENT = c.userAgent;
        });
        // When robots.txt forbids the start page it is never requested, and its record keeps
        // status 0.
        EXPECT_EQ(log.Count(site.Entry("HEAD", "/")), c.startFetched ? 1u : 0u);
        EXPECT_EQ(crawl.At(site.Url16("/")).statusCode, c.startFetched ? 200 : 0);
    }
}

// A robots.txt that never gives a whole answer disallows everything (RFC 9309 2.3.1.4), but the site is
// then not checked at all: its pages count as never answered, so the crawl fails instead of passing with
// every page excluded.
TEST(CrawlManners, ARobotsTxtWithoutAnswerFailsItsPagesInsteadOfExcludingThem)
{
    RequestLog log;
    ScriptedHost site(log, [](const httplib::Request& request, httplib::Response& response, int) {
        if (request.target == "/robots.txt")
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // beyond the time-out of 1 s
        Html(response, "<html></html>");
    });
    Crawl crawl(site.Url16("/"), [](WebsiteSettings& s) {
        s.ROBOTS = true;
        s.TIMEOUT = 1;
    });
    // The crawl still completes, but the start page is never asked for. Its status text must begin
    // with the unanswered prefix and carry more detail after it.
    EXPECT_EQ(log.Count(site.Entry("HEAD", "/")), 0u);
    const PageRecord& start = crawl.At(site.Url16("/"));
    EXPECT_EQ(start.statusCode, 0);
    // The streamed ToUtf8 text shows the actual status text when the prefix check fails.
    EXPECT_TRUE(start.statusText.starts_with(kRobotsUnansweredPrefix)) << ToUtf8(start.statusText);
    EXPECT_GT(start.statusText.size(), kRobotsUnansweredPrefix.size());
    EXPECT_EQ(VerdictOf(start), LinkVerdict::Broken);
    // The start page is the only page, so exactly one internal error.
    EXPECT_EQ(crawl.controller.Snapshot().statistics.internalWithErrors, 1);
}

// There are four external hosts. One refuses HEAD with 403 but serves GET, one answers 999, one
// sends a cf-mitigated challenge header with a 403, and one gives a plain 404. The refusals end as
// Unverified and the 404 as Broken. With RECHECK on, the 403 and 999 links are asked again and
// both are marked kNoteRechecked; the 403 host turns Ok through its GET, while the 999 keeps its
// refusal.
TEST(CrawlManners, RobotRefusalsOfExternalHostsAreUnverifiedAndCanBeRechecked)
{
    for (const bool recheck : {false, true}) {
        SCOPED_TRACE(recheck ? "re-check" : "no re-check");
        RequestLog log;
        // 403 to HEAD, 200 to GET.
        ScriptedHost picky(log, [](const httplib::Request& request, httplib::Response& response, int) {
            Html(response, "x", request.method == "HEAD" ? 403 : 200);
        });
        ScriptedHost social(
            log, [](const httplib::Request&, httplib::Response& response, int) { Html(response, "x", 999); });
        ScriptedHost walled(log, [](const httplib::Request&, httplib::Response& response, int) {
            response.set_header("cf-mitigated", "challenge");
            Html(response, "x", 403);
        });
        ScriptedHost gone(log,
                          [](const httplib::Request&, httplib::Response& response, int) { Html(response, "x", 404); });
        ScriptedHost site(log, [&](const httplib::Request&, httplib::Response& response, int) {
            Html(response, LinksTo({picky.Url("/p"), social.Url("/s"), walled.Url("/w"), gone.Url("/g")}));
        });
        Crawl crawl(site.Url16("/"), [&](WebsiteSettings& s) { s.RECHECK = recheck; });

        const PageRecord& p = crawl.At(picky.Url16("/p"));
        EXPECT_EQ(p.statusCode, recheck ? 200 : 403);
        EXPECT_EQ(VerdictOf(p), recheck ? LinkVerdict::Ok : LinkVerdict::Unverified);
        EXPECT_EQ((p.notes & kNoteRechecked) != 0, recheck);
        const PageRecord& s = crawl.At(social.Url16("/s"));
        EXPECT_EQ(s.statusCode, 999);
        EXPECT_EQ(VerdictOf(s), LinkVerdict::Unverified);
        EXPECT_EQ((s.notes & kNoteRechecked) != 0, recheck);  // re-checked, the refusal kept
        const PageRecord& w = crawl.At(walled.Url16("/w"));
        EXPECT_TRUE(w.notes & kNoteChallenge);
        EXPECT_EQ(VerdictOf(w), LinkVerdict::Unverified);
        const PageRecord& g = crawl.At(gone.Url16("/g"));
        EXPECT_EQ(VerdictOf(g), LinkVerdict::Broken);
        EXPECT_EQ(g.notes & kNoteRechecked, 0);  // a plain 404 is no robot wall
        EXPECT_EQ(log.Count(picky.Entry("GET", "/p")), recheck ? 1u : 0u);
        if (recheck) {
            const std::vector<std::string> entries = log.Entries();
            const std::vector<std::string> agents = log.Agents();
            // Entries and Agents share indexes, so the position of the re-check GET in one gives
            // its User-Agent in the other; that agent must contain the substring checked below.
            const auto get = std::find(entries.begin(), entries.end(), picky.Entry("GET", "/p")) - entries.begin();
            EXPECT_NE(agents[static_cast<std::size_t>(get)].find("Chrome/"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace corvane
