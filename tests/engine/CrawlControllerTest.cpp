/*
 * Runs CrawlController against a local FixtureSite, which serves fixed answers and records each
 * request it gets, then checks the records in the controller's table, its snapshot and the
 * requests the site saw. Each test builds settings, constructs a controller, sets client options
 * or failure texts before starting when it needs them, and calls Start and then Wait, which
 * returns once the crawl thread ends. The tests cover link extraction, redirects, international
 * hosts, fetch order with one thread, retries and timeouts, Stop and Reset during a crawl, and
 * settings brought into range.
 */
#include "engine/CrawlController.h"

#include "engine/FetchWorker.h"
#include "engine/UriCanonical.h"
#include "support/FixtureSite.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <thread>

namespace corvane {
namespace {

using test::FixturePage;
using test::FixtureSite;
using test::RefusedUrl;

// Four threads by default and a 5 second timeout; tests that check request order pass a thread
// count of one.
WebsiteSettings SettingsFor(const FixtureSite& site, int threads = 4)
{
    WebsiteSettings settings;
    settings.URI = site.Url16("/");
    settings.THREADS = threads;
    settings.TIMEOUT = 5;
    return settings;
}

// Polls `condition` for up to 20 seconds.
template <typename Condition>
bool WaitUntil(Condition condition)
{
    // The deadline is taken once, so a condition that never holds fails the caller after 20
    // seconds instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // A 5 ms pause between polls keeps the loop from calling the condition back to back while
        // the crawl threads run.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs a crawl from Start to the end of its crawl thread.
void CrawlToEnd(CrawlController& crawl)
{
    // Wait after Start means every check that follows reads a table no crawl thread is still
    // changing.
    crawl.Start();
    crawl.Wait();
}

const PageRecord& At(CrawlController& crawl, const std::u16string& uri)
{
    // Throwing makes a missing record fail the test instead of dereferencing null; the message
    // narrows each UTF-16 unit to one byte, which reads correctly only for ASCII URIs.
    const PageRecord* record = crawl.Table().Find(uri);
    if (!record)
        throw std::runtime_error("no record for " + std::string(uri.begin(), uri.end()));
    return *record;
}

TEST(Crawl, ASmallSiteIsCrawledCompletely)
{
    FixtureSite site;
    // The start page links a fragment, a root-relative stylesheet, an external host, a mailto URI
    // and a page the site does not serve.
    site.Add("/",
             {200, "text/html; charset=UTF-8",
              "<html><head><title>Home</title><meta name=\"description\" content=\"Don't miss\"></head><body>"
              "<a href=\"a.html#intro\">a</a> <a href='/style.css'>css</a> <a href=\"http://other.invalid/x\">x</a>"
              "<a href=\"mailto:someone@example.com\">mail</a> <a href=\"missing.html\">gone</a></body></html>",
              ""});
    site.Add("/a.html",
             {200, "text/html", "<html><body><h1 id=\"intro\">A</h1><a href=\"/\">home</a></body></html>", ""});
    // The stylesheet's url() reference makes a record as well, one level deeper than the
    // stylesheet.
    site.Add("/style.css", {200, "text/css", "body { background: url('img/bg.png') }", ""});
    site.Add("/img/bg.png", {200, "image/png", "PNG", ""});

    int completions = 0;
    // The completion callback receives the table; it must run exactly once and see every record
    // checked.
    CrawlController crawl(SettingsFor(site), nullptr, [&](PageTable& table) {
        ++completions;
        EXPECT_TRUE(table.AllChecked());
    });
    CrawlToEnd(crawl);

    EXPECT_EQ(crawl.State(), CrawlState::Complete);
    EXPECT_EQ(completions, 1);
    // Seven records: /, /a.html, /style.css, the external URI, the mailto URI, /missing.html and
    // /img/bg.png.
    EXPECT_EQ(crawl.Table().size(), 7u);

    const PageRecord& home = At(crawl, site.Url16("/"));
    EXPECT_EQ(home.statusCode, 200);
    EXPECT_EQ(home.statusText, u"OK");
    // The stored content type has its charset in lower case, though the fixture sent UTF-8.
    EXPECT_EQ(home.contentType, u"text/html; charset=utf-8");
    EXPECT_EQ(home.title, u"Home");
    EXPECT_EQ(home.description, u"Don't miss");
    // Only the length of the digest text is checked, never its value.
    EXPECT_EQ(home.md5.size(), 24u);
    // Every link of the page names a record by the time it is collected, the first with its fragment.
    EXPECT_EQ(home.outLinks.Targets(),
              (std::vector<const PageRecord*>{&At(crawl, site.Url16("/a.html")), &At(crawl, site.Url16("/style.css")),
                                              &At(crawl, u"http://other.invalid/x"),
                                              &At(crawl, u"mailto:someone@example.com"),
                                              &At(crawl, site.Url16("/missing.html"))}));
    // /a.html links back to /, so it is the start page's only referrer.
    ASSERT_EQ(home.referrers.size(), 1u);
    EXPECT_EQ(home.referrers[0]->uri, site.Url16("/a.html"));

    const PageRecord& a = At(crawl, site.Url16("/a.html"));
    EXPECT_EQ(a.depth, 1);
    // An anchor entry joins the fragment and the page that used it with ||LF||: here #intro and
    // the start page.
    EXPECT_EQ(a.anchors, (TextList{u"#intro||LF||" + site.Url16("/")}));
    // The h1 with id intro on /a.html is what defines the fragment.
    EXPECT_TRUE(a.body.Defines(u"#intro"));

    // Depth 2 follows the chain / to /style.css (1) to /img/bg.png (2).
    EXPECT_EQ(At(crawl, site.Url16("/img/bg.png")).depth, 2);
    EXPECT_EQ(At(crawl, site.Url16("/img/bg.png")).statusCode, 200);
    EXPECT_EQ(At(crawl, site.Url16("/missing.html")).statusCode, 404);
    EXPECT_TRUE(At(crawl, u"http://other.invalid/x").external);
    EXPECT_EQ(At(crawl, u"http://other.invalid/x").statusCode, 0);  // skipped, never requested
    EXPECT_TRUE(At(crawl, u"mailto:someone@example.com").checked);

    // An image is asked for its headers only; HTML and CSS get a GET as well.
    EXPECT_EQ(site.Count("HEAD /img/bg.png"), 1u);
    EXPECT_EQ(site.Count("GET /img/bg.png"), 0u);
    EXPECT_EQ(site.Count("GET /style.css"), 1u);

    const CrawlSnapshot snapshot = crawl.Snapshot();
    // A finished crawl reports progress 100 and offers only reset and close.
    EXPECT_EQ(snapshot.progress, 100);
    EXPECT_EQ(snapshot.buttons, (CrawlButtons{.reset = true, .close = true}));
    EXPECT_EQ(snapshot.statistics.records, 7);
    // /missing.html is the only internal page that answered with a 4xx.
    EXPECT_EQ(snapshot.statistics.internalStatus4xx, 1);
}

// Links are what a browser follows: resolved against the base element, character references decoded,
// quoted values whole, and nothing taken from script content.
TEST(Crawl, LinksAreReadAsABrowserReadsThem)
{
    FixtureSite site;
    // The base element moves relative links under /docs/, a space in a link becomes %20, the
    // character references decode to hyphens, and the anchor text inside the script is no link.
    site.Add("/",
             {200, "text/html",
              "<html><head><base href=\"/docs/\"><title>Home</title></head><body>"
              "<a href=\"a.html\">a</a> <a href=\"my file.html\">f</a> <a href=\"git&#45;&#45;x.html\">g</a>"
              "<script>h += \"<a href='\"; h += sponsors[i].href;</script></body></html>",
              ""});
    // The fixture serves the resolved forms, so a 200 proves each link was resolved as expected.
    for (const char* path : {"/docs/a.html", "/docs/my%20file.html", "/docs/git--x.html"})
        site.Add(path, {200, "text/html", "<p>", ""});
    CrawlController crawl(SettingsFor(site), nullptr);
    CrawlToEnd(crawl);

    for (const char* path : {"/docs/a.html", "/docs/my%20file.html", "/docs/git--x.html"})
        EXPECT_EQ(At(crawl, site.Url16(path)).statusCode, 200) << path;
    // Four records: the start page and its three links; anything read from the script would make a
    // fifth.
    EXPECT_EQ(crawl.Table().size(), 4u);
}

// Redirect targets are bounded like the links of a page: one longer than the longest link is no record.
TEST(Crawl, ARedirectTargetLongerThanAnyLinkIsNotTaken)
{
    FixtureSite site;
    site.Add("/", {200, "text/html", "<a href=\"/long\">l</a> <a href=\"/short\">s</a>", ""});
    // longTarget is the base URL plus kMaxUriLength characters, so it is always longer than the
    // limit.
    const std::string longTarget = site.Url("/") + std::string(kMaxUriLength, 'x');
    // longestTarget pads the base URL to exactly kMaxUriLength characters, the longest a target
    // may be and still be taken.
    const std::string longestTarget = site.Url("/") + std::string(kMaxUriLength - site.Url("/").size(), 'y');
    site.Add("/long", {301, "text/html", "", longTarget});
    site.Add("/short", {301, "text/html", "", longestTarget});
    CrawlController crawl(SettingsFor(site), nullptr);
    CrawlToEnd(crawl);

    const PageRecord& tooLong = At(crawl, site.Url16("/long"));
    EXPECT_EQ(tooLong.statusCode, 301);
    EXPECT_EQ(tooLong.statusText, u"Moved Permanently");
    // The redirect keeps its status and text but gets no out-link and makes no record.
    EXPECT_TRUE(tooLong.outLinks.empty());
    const std::u16string longest(longestTarget.begin(), longestTarget.end());
    EXPECT_EQ(At(crawl, site.Url16("/short")).outLinks.Targets(),
              (std::vector<const PageRecord*>{&At(crawl, longest)}));
    // Four records: /, /long, /short and the longest target; the longer one is missing.
    EXPECT_EQ(crawl.Table().size(), 4u);
}

TEST(Crawl, AStartPageThatAnswers404EndsAfterOneUri)
{
    // Nothing is added to the site, so the start page answers 404.
    FixtureSite site;
    CrawlController crawl(SettingsFor(site), nullptr);
    CrawlToEnd(crawl);
    ASSERT_EQ(crawl.Table().size(), 1u);
    const PageRecord& start = *crawl.Table().begin();
    EXPECT_TRUE(start.checked);
    EXPECT_EQ(start.statusCode, 404);
    EXPECT_TRUE(start.outLinks.empty());
    // The 404 answer to HEAD still leads to one GET and nothing more.
    EXPECT_EQ(site.Requests(), (std::vector<std::string>{"HEAD /", "GET /"}));
}

TEST(Crawl, AnUnreachableStartUriIsRetriedMaxRetriesTimesThenGivenUp)
{
    // RefusedUrl gives the crawl a start URI whose connection fails, as the status text checked
    // below shows.
    const std::u16string uri = FromUtf8(RefusedUrl());
    // The largest count a hand-edited file can hold must neither overflow nor retry for days.
    for (const auto& [retries, attempts] : {std::pair{1, 2}, std::pair{2147483647, 11}}) {
        WebsiteSettings settings;
        settings.URI = uri;
        settings.MAXRETRIES = retries;
        CrawlController crawl(settings, nullptr);
        CrawlToEnd(crawl);
        EXPECT_EQ(crawl.State(), CrawlState::Complete);
        const PageRecord& start = *crawl.Table().begin();
        EXPECT_TRUE(start.checked);
        EXPECT_EQ(start.statusCode, 0);
        // Attempts are the retries plus the first try: 1 retry gives 2, and the largest int is
        // held to 10 retries, giving 11, as the range test below also shows.
        EXPECT_EQ(start.errorCount, attempts);
        EXPECT_EQ(start.statusText, u"No connection to the server");
        EXPECT_TRUE(start.contentType.empty());
    }
}

TEST(Crawl, APageGivenUpForSilenceSaysSoInTheCallersLanguage)
{
    FixtureSite site;
    site.Add("/", {200, "text/html", "<a href=\"late\"></a>", ""});
    // /late holds its answer for 30 seconds, far past the one-second timeout set below.
    site.Add("/late", {200, "text/html", "", "", std::chrono::seconds(30)});
    WebsiteSettings settings = SettingsFor(site);
    settings.TIMEOUT = 1;
    // With no retries the first timeout gives the page up.
    settings.MAXRETRIES = 0;
    FetchFailureTexts texts = EnglishFetchFailureTexts();
    // Failure texts are indexed by FetchFailure; only the read-timeout text is replaced, the rest
    // stay English.
    texts[std::size_t(FetchFailure::ReadTimeOut)] = u"Keine Antwort";
    CrawlController crawl(settings, nullptr);
    // The texts are set before Start so the crawl uses them for its failures.
    crawl.SetFailureTexts(texts);
    CrawlToEnd(crawl);
    site.Release();
    const PageRecord& late = At(crawl, site.Url16("/late"));
    EXPECT_TRUE(late.checked);
    EXPECT_EQ(late.statusCode, 0);
    EXPECT_EQ(late.statusText, u"Keine Antwort");
    // The start page answered, so its text is still OK; only failure texts come from the replaced
    // set.
    EXPECT_EQ(At(crawl, site.Url16("/")).statusText, u"OK");
}

// Every spelling of an international host is one record under its IDNA name, which is what is
// asked for; the fixture answers for that name through the client's connect-to list.
TEST(Crawl, ASiteOnAnInternationalHostIsFoundUnderEverySpelling)
{
    FixtureSite site;
    // Three spellings of one host, raw UTF-8, the xn-- form and percent-encoded mixed case with a
    // fragment, plus a relative link.
    site.Add("/",
             {200, "text/html; charset=utf-8",
              "<a href=\"http://b\xC3\xBC"
              "cher.example/a.html\"></a>"
              "<a href=\"http://xn--bcher-kva.example/b.html\"></a>"
              "<a href=\"http://B%C3%BC"
              "cher.example/a.html#x\"></a><a href=\"c.html\"></a>",
              ""});
    site.Add("/a.html", {200, "text/html", "<p id=\"x\"></p>", ""});
    site.Add("/b.html", {200, "text/html", "", ""});
    site.Add("/c.html", {200, "text/html", "", ""});
    WebsiteSettings settings;
    settings.URI = u"http://b\u00FCcher.example/";  // as a project file from before could hold it
    HttpClientOptions options;
    // The connect-to entry sends the IDNA host on port 80 to the fixture's local port.
    options.connectTo = {"xn--bcher-kva.example:80:127.0.0.1:" + std::to_string(site.Port())};
    CrawlController crawl(settings, nullptr);
    crawl.SetClientOptions(options);
    CrawlToEnd(crawl);

    // Four records: /, a.html, b.html and c.html; the two spellings of a.html make one record.
    EXPECT_EQ(crawl.Table().size(), 4u);
    for (const char16_t* path : {u"", u"a.html", u"b.html", u"c.html"}) {
        const PageRecord& page = At(crawl, u"http://xn--bcher-kva.example/" + std::u16string(path));
        EXPECT_EQ(page.statusCode, 200);
        EXPECT_FALSE(page.external);
    }
    // The #x link on the third spelling gives a.html its one anchor.
    EXPECT_EQ(At(crawl, u"http://xn--bcher-kva.example/a.html").anchors.size(), 1u);
    // a.html is named by two spellings yet fetched once.
    EXPECT_EQ(site.Count("GET /a.html"), 1u);
}

// A host from a Location header is recorded as a link's: a redirect to the raw spelling of a host is
// the record its links made, a look-alike in another script shows as its IDNA name, and a host that is
// no valid name (a right-to-left override) is escaped rather than shown as written.
TEST(Crawl, HostsOfRedirectTargetsAreRecordedAsTheHostsOfLinks)
{
    FixtureSite site;
    site.Add("/",
             {200, "text/html",
              "<a href=\"a.html\"></a><a href=\"moved\"></a><a href=\"rlo\"></a>"
              "<a href=\"cyrillic\"></a>",
              ""});
    site.Add("/a.html", {200, "text/html", "", ""});
    site.Add("/moved",
             {301, "text/html", "",
              "http://b\xC3\xBC"
              "cher.example/a.html"});
    site.Add("/rlo",
             {302, "text/html", "",
              "http://evil\xE2\x80\xAE"
              "elpmaxe.com/x"});
    // A redirect to a look-alike host, recorded under its IDNA name below.
    site.Add("/cyrillic", {302, "text/html", "", "http://\xD0\xB0pple.example/"});
    WebsiteSettings settings;
    settings.URI = u"http://xn--bcher-kva.example/";
    settings.SKIPEXTERNAL = true;  // the other hosts are recorded, never asked
    HttpClientOptions options;
    options.connectTo = {"xn--bcher-kva.example:80:127.0.0.1:" + std::to_string(site.Port())};
    CrawlController crawl(settings, nullptr);
    crawl.SetClientOptions(options);
    CrawlToEnd(crawl);

    const PageRecord& a = At(crawl, u"http://xn--bcher-kva.example/a.html");
    EXPECT_EQ(a.statusCode, 200);
    // a.html has two referrers: the start page's link and the redirect from /moved.
    EXPECT_EQ(a.referrers.size(), 2u);
    EXPECT_EQ(At(crawl, u"http://xn--bcher-kva.example/moved").outLinks.Targets(),
              (std::vector<const PageRecord*>{&a}));
    // The override character in the host is percent-escaped in the record's URI.
    EXPECT_TRUE(At(crawl, u"http://evil%E2%80%AEelpmaxe.com/x").external);
    EXPECT_TRUE(At(crawl, u"http://xn--pple-43d.example/").external);
    // Seven records: /, a.html, moved, rlo, cyrillic and the two external hosts.
    EXPECT_EQ(crawl.Table().size(), 7u);
    EXPECT_EQ(site.Count("GET /a.html"), 1u);
}

TEST(Crawl, OneThreadFetchesInAscendingUriOrder)
{
    FixtureSite site;
    // Links are written c, a, b, but one thread fetches them in ascending URI order.
    site.Add("/", {200, "text/html", "<a href=\"c\"></a><a href=\"a\"></a><a href=\"b\"></a>", ""});
    site.Add("/a", {200, "text/html", "<a href=\"0\"></a>", ""});
    site.Add("/b", {200, "text/plain", "", ""});
    site.Add("/c", {200, "text/plain", "", ""});
    site.Add("/0", {200, "text/plain", "", ""});
    // One thread makes the order of requests deterministic.
    CrawlController crawl(SettingsFor(site, 1), nullptr);
    CrawlToEnd(crawl);
    // /0 is found on /a and sorts before /b, so it is fetched next.
    EXPECT_EQ(site.Requests(),
              (std::vector<std::string>{"HEAD /", "GET /", "HEAD /a", "GET /a", "HEAD /0", "HEAD /b", "HEAD /c"}));
}

TEST(Crawl, DepthZeroFetchesOnlyTheStartPage)
{
    FixtureSite site;
    site.Add("/", {200, "text/html", "<a href=\"next\">n</a>", ""});
    WebsiteSettings settings = SettingsFor(site);
    // At depth 0 the start page's link is never recorded, so the table keeps one record.
    settings.MAXDEPTH = 0;
    CrawlController crawl(settings, nullptr);
    CrawlToEnd(crawl);
    EXPECT_EQ(crawl.Table().size(), 1u);
    EXPECT_EQ(crawl.State(), CrawlState::Complete);
}

TEST(Crawl, StopAbortsRunningFetchesWhichStartFetchesAgain)
{
    FixtureSite site;
    site.Add("/", {200, "text/html", "<a href=\"slow1\"></a><a href=\"slow2\"></a>", ""});
    // Both pages hold their answers for 60 seconds, so both fetches are still running when Stop
    // comes.
    site.Add("/slow1", {200, "text/plain", "", "", std::chrono::seconds(60)});
    site.Add("/slow2", {200, "text/plain", "", "", std::chrono::seconds(60)});
    WebsiteSettings settings = SettingsFor(site);
    settings.MAXRETRIES = 0;  // an aborted attempt must not count as a failure, or these would be given up
    // A 60 second timeout keeps a timeout from firing before Stop does.
    settings.TIMEOUT = 60;
    CrawlController crawl(settings, nullptr);
    crawl.Start();
    // Stop is called only once both slow fetches are running.
    ASSERT_TRUE(WaitUntil([&] { return crawl.Snapshot().running == 2; }));

    const auto stopAt = std::chrono::steady_clock::now();
    crawl.Stop();
    crawl.Wait();
    // Stop must abort the running fetches within 5 seconds rather than wait for the 60 second
    // answers.
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, std::chrono::seconds(5));
    EXPECT_EQ(crawl.State(), CrawlState::Paused);
    // A paused crawl offers start and reset, but not close.
    EXPECT_EQ(crawl.Snapshot().buttons, (CrawlButtons{.start = true, .reset = true}));
    for (const PageRecord& record : crawl.Table()) {
        EXPECT_FALSE(record.inProgress);
        EXPECT_EQ(record.errorCount, 0);
        // Aborted fetches leave no status text; only the start page has OK.
        EXPECT_EQ(record.statusText, record.uri == site.Url16("/") ? u"OK" : u"");
    }
    EXPECT_FALSE(At(crawl, site.Url16("/slow1")).checked);
    EXPECT_TRUE(At(crawl, site.Url16("/")).checked);

    // Release comes before the second run, which fetches only the unchecked records.
    site.Release();
    CrawlToEnd(crawl);
    EXPECT_EQ(crawl.State(), CrawlState::Complete);
    EXPECT_EQ(At(crawl, site.Url16("/slow1")).statusCode, 200);
    // The start page was checked before Stop, so its GET is not sent again.
    EXPECT_EQ(site.Count("GET /"), 1u);  // checked records are not fetched again
}

TEST(Crawl, ResetDuringACrawlLeavesOnlyTheStartRecord)
{
    FixtureSite site;
    site.Add("/", {200, "text/html", "<a href=\"x\"></a>", ""});
    // Every answer is held for 60 seconds, so the start page's fetch is still running when Reset
    // comes.
    site.SetDelay(std::chrono::seconds(60));
    CrawlController crawl(SettingsFor(site), nullptr);
    crawl.Start();
    ASSERT_TRUE(WaitUntil([&] { return crawl.Snapshot().running == 1; }));
    // Reset during a fetch returns the crawl to Ready with only an unchecked start record and no
    // errors.
    crawl.Reset();
    EXPECT_EQ(crawl.State(), CrawlState::Ready);
    ASSERT_EQ(crawl.Table().size(), 1u);
    EXPECT_FALSE(crawl.Table().begin()->checked);
    EXPECT_EQ(crawl.Table().begin()->errorCount, 0);
    EXPECT_EQ(crawl.Snapshot().buttons, (CrawlButtons{.start = true}));
}

TEST(Crawl, OutOfRangeSettingsFromAHandEditedFileAreBroughtIntoRange)
{
    WebsiteSettings settings;
    settings.URI = u"http://127.0.0.1:9/";
    // THREADS is held to 1..50 and MAXRETRIES to 0..10.
    settings.THREADS = 500;
    EXPECT_EQ(CrawlController(settings, nullptr).SlotsInUse(), 50);
    settings.THREADS = 0;
    EXPECT_EQ(CrawlController(settings, nullptr).SlotsInUse(), 1);
    settings.MAXRETRIES = -3;
    EXPECT_EQ(CrawlController(settings, nullptr).Settings().MAXRETRIES, 0);
    settings.MAXRETRIES = 2147483647;
    EXPECT_EQ(CrawlController(settings, nullptr).Settings().MAXRETRIES, 10);
    // A timeout of 0 or 500 gives 5 seconds; 1 and 120 are kept as given.
    for (const auto& [setting, seconds] : {std::pair{0, 5}, std::pair{500, 5}, std::pair{1, 1}, std::pair{120, 120}})
        EXPECT_EQ(EffectiveTimeoutSeconds(setting), seconds);
}

}  // namespace
}  // namespace corvane
