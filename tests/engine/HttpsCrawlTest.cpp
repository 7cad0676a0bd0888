/*
 * Tests crawls of an HTTPS site against local fixture servers and checks the page records left in
 * the crawl's table. The fixture builds client options that trust a test certificate authority and
 * route site.test's ports 443 and 80 to loopback ports. It also supplies default settings with a 5
 * s time-out and no retries, and a helper that runs a crawl to completion. The tests cover
 * crawling a small page tree, links between the http and https forms of the site with HTTPANDS on
 * or off, certificates rejected for each reason, and time-outs for a silent handshake, a late
 * answer and a trickle.
 */
#include "engine/CrawlController.h"

#include "support/FixtureSite.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace corvane {
namespace {

using test::FixtureSite;
using test::TestCertificate;
using test::TestCertificateAuthority;

// Crawls of "site.test" on the default ports, which reach fixture servers on 127.0.0.1 through the
// client's connect-to list; the certificate check still sees the name site.test.
class HttpsCrawl : public testing::Test {
protected:
    // An httpPort of 0 adds no mapping for port 80, so http links to site.test then have no local
    // server to reach.
    HttpClientOptions Options(int httpsPort, int httpPort = 0) const
    {
        HttpClientOptions options;
        // Only certificates issued by this fixture's authority verify; ones from any other
        // TestCertificateAuthority are untrusted.
        options.trustedCertificatesPem = authority.Pem();
        options.connectTo.push_back("site.test:443:127.0.0.1:" + std::to_string(httpsPort));
        if (httpPort)
            options.connectTo.push_back("site.test:80:127.0.0.1:" + std::to_string(httpPort));
        return options;
    }

    // No retries, so a failing page is tried once and its record shows errorCount 1, as
    // BadCertificate expects.
    static WebsiteSettings Settings()
    {
        WebsiteSettings settings;
        settings.URI = u"https://site.test/";
        settings.TIMEOUT = 5;
        settings.MAXRETRIES = 0;
        return settings;
    }

    // Start launches the crawl and Wait blocks until it ends; an ASSERT failure here returns only
    // from this helper, so the calling test goes on and reports its own failures too.
    static void Crawl(CrawlController& crawl, const HttpClientOptions& options)
    {
        crawl.SetClientOptions(options);
        crawl.Start();
        crawl.Wait();
        ASSERT_EQ(crawl.State(), CrawlState::Complete);
    }

    // Throws instead of returning null, so a missing record fails the test with its URI in the
    // message rather than dereferencing null.
    static const PageRecord& At(CrawlController& crawl, std::u16string_view uri)
    {
        const PageRecord* record = crawl.Table().Find(std::u16string(uri));
        if (!record)
            throw std::runtime_error("no record for " + std::string(uri.begin(), uri.end()));
        return *record;
    }

    TestCertificateAuthority authority;
    // Issued in a member initializer, which needs authority to be constructed first; keep
    // authority declared above this field.
    TestCertificate siteCertificate = authority.Issue({"site.test"});
};

TEST_F(HttpsCrawl, ASiteIsCrawledOverHttps)
{
    FixtureSite site(siteCertificate);
    site.Add("/",
             {200, "text/html",
              "<html><head><title>Home</title><link rel=stylesheet href=\"/s.css\"></head>"
              "<body><a href=\"a.html\">a</a></body></html>",
              ""});
    site.Add("/a.html",
             {200, "text/html",
              "<html><head><title>A</title></head><body><a href=\"https://site.test/\">home</a></body>", ""});
    site.Add("/s.css", {200, "text/css", "body { background: url(bg.png) }", ""});
    site.Add("/bg.png", {200, "image/png", "PNG", ""});
    CrawlController crawl(Settings(), nullptr);
    Crawl(crawl, Options(site.Port()));

    // Four records: the start page, a.html, s.css and bg.png; a.html's absolute link back to the
    // start page matches the existing record and adds none.
    EXPECT_EQ(crawl.Table().size(), 4u);
    for (const PageRecord& record : crawl.Table()) {
        EXPECT_EQ(record.statusCode, 200) << std::string(record.uri.begin(), record.uri.end());
        EXPECT_FALSE(record.external);
    }
    EXPECT_EQ(At(crawl, u"https://site.test/").title, u"Home");
    EXPECT_EQ(At(crawl, u"https://site.test/a.html").title, u"A");
    // bg.png is found in s.css's url(), one link below s.css, which is itself linked from the
    // start page.
    EXPECT_EQ(At(crawl, u"https://site.test/bg.png").depth, 2);
}

// With HTTPANDS a link to the http form of the site is internal and fetched in full; its links lead
// back to https. Without it, the http page is external and, as external pages are skipped, not asked.
class HttpAndHttps : public HttpsCrawl, public testing::WithParamInterface<bool> {};

TEST_P(HttpAndHttps, LinksCrossBothSchemes)
{
    const bool both = GetParam();
    FixtureSite secure(siteCertificate);
    FixtureSite plain;
    secure.Add("/", {200, "text/html", "<a href=\"http://site.test/plain.html\">plain</a>", ""});
    secure.Add("/back.html", {200, "text/html", "", ""});
    plain.Add("/plain.html",
              {200, "text/html", "<a href=\"deeper.html\"></a><a href=\"https://site.test/back.html\"></a>", ""});
    plain.Add("/deeper.html", {200, "text/html", "", ""});
    WebsiteSettings settings = Settings();
    settings.HTTPANDS = both;
    CrawlController crawl(settings, nullptr);
    // Both servers run at once: secure serves site.test:443 and plain serves site.test:80.
    Crawl(crawl, Options(secure.Port(), plain.Port()));

    const PageRecord& plainPage = At(crawl, u"http://site.test/plain.html");
    // The http page is recorded either way, but it counts as internal only when HTTPANDS is set.
    EXPECT_EQ(plainPage.external, !both);
    if (both) {
        EXPECT_EQ(plainPage.statusCode, 200);
        EXPECT_EQ(plain.Count("GET /plain.html"), 1u);
        EXPECT_EQ(At(crawl, u"http://site.test/deeper.html").statusCode, 200);
        EXPECT_EQ(At(crawl, u"https://site.test/back.html").statusCode, 200);
        // Start page, plain.html, deeper.html and back.html; back.html comes only through the http
        // page, so it proves links lead back from http to https.
        EXPECT_EQ(crawl.Table().size(), 4u);
    } else {
        EXPECT_TRUE(plain.Requests().empty());
        // Only the start page and the external plain.html are recorded; plain.html is never
        // fetched, so deeper.html and back.html are never found.
        EXPECT_EQ(crawl.Table().size(), 2u);
    }
}

// The name generator gives test names ending in /Set and /Cleared instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(Setting, HttpAndHttps, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Set" : "Cleared"; });

// Certificates are checked as before (the system's authorities, here the test's); a page whose
// certificate fails gets no status code, and its status text says which way it failed.
struct CertificateCase {
    const char* name;
    std::vector<std::string> names;
    // validFrom and validUntil are passed to Issue; the cases below treat them as hours from now,
    // so negative values lie in the past.
    std::chrono::hours validFrom;
    std::chrono::hours validUntil;
    bool byTrustedAuthority;
    std::u16string statusText;
};

// gtest calls this to print a parameter in failure messages, which shows the case's name rather
// than a dump of its bytes.
void PrintTo(const CertificateCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadCertificate : public HttpsCrawl, public testing::WithParamInterface<CertificateCase> {};

TEST_P(BadCertificate, IsRecordedWithTheReason)
{
    const CertificateCase& c = GetParam();
    // A second authority that the client options never trust, used by the ByAnUnknownAuthority
    // case.
    TestCertificateAuthority stranger;
    const TestCertificate certificate =
        (c.byTrustedAuthority ? authority : stranger).Issue(c.names, c.validFrom, c.validUntil);
    FixtureSite site(certificate);
    site.Add("/", {200, "text/html", "<a href=\"a.html\"></a>", ""});
    CrawlController crawl(Settings(), nullptr);
    Crawl(crawl, Options(site.Port()));

    // Only the start record exists, because a page that fails its handshake is never read and its
    // link to a.html is never seen.
    ASSERT_EQ(crawl.Table().size(), 1u);
    const PageRecord& start = *crawl.Table().begin();
    EXPECT_EQ(start.statusCode, 0);
    EXPECT_EQ(start.statusText, c.statusText);
    EXPECT_EQ(start.errorCount, 1);
    // The TLS handshake fails before any HTTP request reaches the server.
    EXPECT_TRUE(site.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Certificates, BadCertificate,
                         testing::Values(CertificateCase{"ForAnotherHost",
                                                         {"other.test", "127.0.0.1"},
                                                         std::chrono::hours(-1),
                                                         std::chrono::hours(24),
                                                         true,
                                                         u"Certificate does not match the host name"},
                                         CertificateCase{"Expired",
                                                         {"site.test"},
                                                         std::chrono::hours(-48),
                                                         std::chrono::hours(-24),
                                                         true,
                                                         u"Certificate expired or not yet valid"},
                                         CertificateCase{"NotYetValid",
                                                         {"site.test"},
                                                         std::chrono::hours(24),
                                                         std::chrono::hours(48),
                                                         true,
                                                         u"Certificate expired or not yet valid"},
                                         CertificateCase{"ByAnUnknownAuthority",
                                                         {"site.test"},
                                                         std::chrono::hours(-1),
                                                         std::chrono::hours(24),
                                                         false,
                                                         u"Certificate not trusted"}),
                         [](const testing::TestParamInfo<CertificateCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HttpsCrawl, AServerThatNeverAnswersTheHandshakeTimesOutAsAConnection)
{
    // Connections complete in the listen queue, but nobody ever reads the TLS greeting.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address has port 0, so bind lets the system pick a free port, which getsockname
    // reads back.
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    // The system completes TCP connections into this backlog without accept, so the client
    // connects but its TLS greeting is never answered.
    ASSERT_EQ(listen(listener, 8), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    WebsiteSettings settings = Settings();
    settings.TIMEOUT = 1;
    CrawlController crawl(settings, nullptr);
    Crawl(crawl, Options(ntohs(address.sin_port)));
    // Closed only after the crawl, so the pending connections stay open while the client waits.
    close(listener);

    const PageRecord& start = *crawl.Table().begin();
    EXPECT_EQ(start.statusCode, 0);
    // A stalled TLS handshake counts against the connection time-out, not the read time-out.
    EXPECT_EQ(start.statusText, u"No connection within the time-out");
}

TEST_F(HttpsCrawl, AnAnswerThatNeverComesOverTlsTimesOutAsARead)
{
    FixtureSite site(siteCertificate);
    site.Add("/", {200, "text/html", "<a href=\"late.html\"></a>", ""});
    // The fifth field holds this answer back for 30 s, well past the 1 s time-out; Release is
    // called only after the crawl.
    site.Add("/late.html", {200, "text/html", "", "", std::chrono::seconds(30)});
    WebsiteSettings settings = Settings();
    settings.TIMEOUT = 1;
    CrawlController crawl(settings, nullptr);
    Crawl(crawl, Options(site.Port()));
    site.Release();

    // The start page still succeeds; only the late page's record carries the error.
    EXPECT_EQ(At(crawl, u"https://site.test/").statusCode, 200);
    const PageRecord& late = At(crawl, u"https://site.test/late.html");
    EXPECT_EQ(late.statusCode, 0);
    EXPECT_EQ(late.statusText, u"No answer within the time-out");
}

// The rule against trickles, with a window of 1 s at 1000 bytes a second: a page that sends 20 bytes
// every 100 ms, never silent for the time-out, is cut.
TEST_F(HttpsCrawl, ATrickleOverTlsIsCutAndSaysSo)
{
    // Lets the content provider stop once the crawl is over, so server.Stop does not wait on an
    // endless stream.
    std::atomic<bool> stopping{false};
    test::TestServer server(siteCertificate);
    server.http.Get("/", [&](const httplib::Request&, httplib::Response& response) {
        // httplib compresses text/ types and would hold the small pieces back; the client trims the space.
        response.set_chunked_content_provider(" text/html", [&](std::size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Each call writes 20 bytes after 100 ms, about 200 bytes a second, well under the
            // 1000 needed per 1 s window; the stream is never silent for the 1 s time-out, so only
            // the rate rule can cut it.
            return !stopping && sink.write("<p>drip, drip, drip</p>", 20);
        });
    });
    server.Start();
    HttpClientOptions options = Options(server.Port());
    options.slowWindow = std::chrono::seconds(1);
    // A minimum of 1000 bytes in a 1 s window; the expected status text reports it as 1 KB/s.
    options.slowMinBytes = 1000;
    WebsiteSettings settings = Settings();
    settings.TIMEOUT = 1;
    CrawlController crawl(settings, nullptr);
    Crawl(crawl, options);
    stopping = true;
    server.Stop();

    const PageRecord& start = *crawl.Table().begin();
    EXPECT_EQ(start.statusCode, 0);
    EXPECT_EQ(start.statusText, u"Answer cut off: slower than 1 KB/s");
}

}  // namespace
}  // namespace corvane
