/*
 * Tests HttpClient against two loopback servers: the httplib-based TestServer for ordinary
 * exchanges, and RawServer, which writes hand-made bytes for odd status lines, 1xx blocks, broken
 * framing and stalls. Each test calls Head or Get with an abort flag and checks the returned
 * HttpResponse, or, when nothing comes back, the FetchFailure from LastFailure. Handlers that hang
 * poll a stopping flag, which TearDown or the RawServer destructor sets before waiting on the
 * server, so no server thread stays blocked. Configure(1, ...) sets the 1 s time-out the hostile
 * cases rely on.
 */
#include "engine/HttpClient.h"
#include "engine/FetchSupport.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace corvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Bounds that only catch a hang: every request below that must give up does so after a 1 s
// time-out or an abort, far below these.
constexpr auto kGivesUpWithin = 20s;
// The abort tests raise their flag after 200 ms, so without Wake() the client's periodic check
// must notice it well inside this bound.
constexpr auto kAbortNoticedWithin = 5s;

// Sleeps in 10 ms steps, so a handler pacing its output returns soon after stopping is set and the
// server thread can be joined.
void SleepUnlessStopping(const std::atomic<bool>& stopping, std::chrono::milliseconds duration)
{
    const auto end = Clock::now() + duration;
    while (!stopping && Clock::now() < end)
        std::this_thread::sleep_for(10ms);
}

// Plays a server that says nothing: it returns only once the test is tearing down.
void WaitUntilStopping(const std::atomic<bool>& stopping)
{
    while (!stopping)
        std::this_thread::sleep_for(10ms);
}

// Writes all of `data` unless the peer goes away or the server stops; never blocks for long.
bool SendAll(int socket, std::string_view data, const std::atomic<bool>& stopping)
{
    // Each pass waits at most 20 ms for the socket to become writable, then rechecks stopping. A
    // client that stops reading therefore cannot hold the server thread.
    while (!data.empty()) {
        if (stopping)
            return false;
        pollfd writable{socket, POLLOUT, 0};
        if (poll(&writable, 1, 20) <= 0)
            continue;
        // MSG_NOSIGNAL keeps a write to a socket the client has already closed from raising
        // SIGPIPE, which would end the test process. MSG_DONTWAIT keeps a full send buffer from
        // blocking past the stop check.
        const ssize_t sent = send(socket, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        // EAGAIN and EINTR are retried; any other error means the client closed or reset the
        // connection, and the caller's loop ends.
        if (sent < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // A partial send drops only the bytes that went out; the rest is retried on the next pass.
        if (sent > 0)
            data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// A loopback server that answers each connection, one at a time, with whatever its handler writes
// to the socket. For what httplib cannot send: own reason phrases, 1xx blocks, broken framing.
class RawServer {
public:
    using Handler = std::function<void(int socket, const std::atomic<bool>& stopping)>;

    // The zeroed address leaves the port at 0, so the kernel picks a free port and getsockname
    // reads it back. The thread starts last so Serve sees listen_ and port_ already set.
    explicit RawServer(Handler handler) : handler_(std::move(handler))
    {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listen_, 8) != 0 || getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("raw server: cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // stopping_ is set first so Serve and any running handler return; joining before closing keeps
    // Serve from polling a closed descriptor.
    ~RawServer()
    {
        stopping_ = true;
        thread_.join();
        close(listen_);
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    // The text is pure ASCII, so widening each byte to one UTF-16 unit is exact.
    std::u16string Url(std::string_view path = "/") const
    {
        const std::string url = "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
        return std::u16string(url.begin(), url.end());
    }

private:
    // Connections are served one at a time and each is closed once its handler returns, so a body
    // without a declared length ends when the connection closes.
    void Serve()
    {
        while (!stopping_) {
            pollfd readable{listen_, POLLIN, 0};
            if (poll(&readable, 1, 20) <= 0)
                continue;
            const int connection = accept(listen_, nullptr, nullptr);
            if (connection < 0)
                continue;
            if (ReadRequestHead(connection))
                handler_(connection, stopping_);
            close(connection);
        }
    }

    // Reads until the blank line that ends the request head, 64 KiB, or a stop, and ignores
    // whatever follows. It returns false when the client closes first, so the handler never runs
    // on a dead connection.
    bool ReadRequestHead(int connection)
    {
        std::string head;
        char buffer[4096];
        while (!stopping_ && head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            pollfd readable{connection, POLLIN, 0};
            if (poll(&readable, 1, 20) <= 0)
                continue;
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                return false;
            head.append(buffer, static_cast<std::size_t>(got));
        }
        return !stopping_;
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    // Atomic because Serve and the handlers read it on the server thread while the destructor sets
    // it on the test's thread.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A value a handler records on the server's thread for the test to read afterwards.
template <class T>
class Recorded {
public:
    // The handler writes on the server thread and the test reads afterwards on its own, so both
    // sides take the mutex.
    void Set(T value)
    {
        const std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    T Get() const
    {
        const std::lock_guard lock(mutex_);
        return value_;
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

// The response is captured by value, so it outlives the caller's string. It is sent once, after
// which Serve closes the connection.
RawServer::Handler Reply(std::string response)
{
    return [response](int socket, const std::atomic<bool>& stopping) { SendAll(socket, response, stopping); };
}

// One compress call with the last flag set gives a complete gzip stream; the callback returns true
// so every chunk is appended.
std::string GzipOf(const std::string& data)
{
    httplib::detail::gzip_compressor compressor;
    std::string compressed;
    compressor.compress(data.data(), data.size(), true, [&](const char* chunk, std::size_t length) {
        compressed.append(chunk, length);
        return true;
    });
    return compressed;
}

class HttpClientTest : public testing::Test {
protected:
    // The handlers must return before Stop can finish, and the client's kept-alive connection is
    // closed so the server is not left waiting on it.
    void TearDown() override
    {
        // Handlers that hang watch this flag, and the server would wait for a kept-alive connection.
        stopping = true;
        client.CloseConnections();
        server.Stop();
    }

    std::atomic<bool> stopping{false};
    // Never set: passed wherever a request should run without abort.
    std::atomic<bool> noAbort{false};
    test::TestServer server;
    HttpClient client;
};

// "café" in UTF-8; the two-byte é must come back as one UTF-16 unit in decoded bodies.
const std::string kPageUtf8 = "<p>caf\xC3\xA9</p>";

// Both requests reach the Get route, so the method string recorded there proves Head sent HEAD and
// Get sent GET, in that order.
TEST_F(HttpClientTest, HeadReadsHeadersAndGetReadsTheDecodedBody)
{
    Recorded<std::string> methods;
    server.http.Get("/page", [&](const httplib::Request& request, httplib::Response& response) {
        methods.Set(methods.Get() + request.method + " ");
        response.set_content(kPageUtf8, "text/html; charset=utf-8");
    });
    server.Start();

    const std::optional<HttpResponse> head = client.Head(server.Url16("/page"), noAbort);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->statusCode, 200);
    EXPECT_EQ(head->statusText, u"OK");
    EXPECT_EQ(head->contentType, u"text/html; charset=utf-8");
    EXPECT_GT(head->contentLength, 0);
    EXPECT_EQ(head->location, std::nullopt);
    EXPECT_EQ(head->body, u"");

    const std::optional<HttpResponse> get = client.Get(server.Url16("/page"), noAbort);
    ASSERT_TRUE(get);
    EXPECT_EQ(get->statusCode, 200);
    // The declared length, which is the compressed one here: the same for HEAD and GET.
    EXPECT_EQ(get->contentLength, head->contentLength);
    EXPECT_EQ(get->body, u"<p>café</p>");
    EXPECT_FALSE(get->bodyTruncated);
    EXPECT_EQ(methods.Get(), "HEAD GET ");
}

// Both methods are tried; targetHits staying 0 shows the client never requested the Location
// target itself.
TEST_F(HttpClientTest, RedirectIsReturnedNotFollowed)
{
    std::atomic<int> targetHits{0};
    server.http.Get("/old", [](const httplib::Request&, httplib::Response& response) {
        response.status = 301;
        response.set_header("Location", "/new");
        response.set_content("moved", "text/html");
    });
    server.http.Get("/new", [&](const httplib::Request&, httplib::Response& response) {
        ++targetHits;
        response.set_content("here", "text/html");
    });
    server.Start();

    for (const bool head : {true, false}) {
        const std::optional<HttpResponse> response =
            head ? client.Head(server.Url16("/old"), noAbort) : client.Get(server.Url16("/old"), noAbort);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->statusCode, 301);
        EXPECT_EQ(response->statusText, u"Moved Permanently");
        EXPECT_EQ(response->location, u"/new");
    }
    EXPECT_EQ(targetHits, 0);
}

// A 405 to HEAD comes back as an ordinary response, not a failure, and the same URL still answers
// a later GET with 200.
TEST_F(HttpClientTest, ServerRefusingHeadStillAnswersGet)
{
    server.http.Get("/nohead", [](const httplib::Request& request, httplib::Response& response) {
        if (request.method == "HEAD") {
            response.status = 405;
            response.set_content("no HEAD here", "text/html");
            return;
        }
        response.set_content("<title>t</title>", "text/html");
    });
    server.Start();

    const std::optional<HttpResponse> head = client.Head(server.Url16("/nohead"), noAbort);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->statusCode, 405);
    EXPECT_EQ(head->statusText, u"Method Not Allowed");
    EXPECT_EQ(head->contentType, u"text/html");

    const std::optional<HttpResponse> get = client.Get(server.Url16("/nohead"), noAbort);
    ASSERT_TRUE(get);
    EXPECT_EQ(get->statusCode, 200);
    EXPECT_EQ(get->body, u"<title>t</title>");
}

TEST_F(HttpClientTest, GzipBodyIsDecompressedAndDeclaredLengthKept)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "line " + std::to_string(i) +
            " gr\xC3\xBC\xC3\x9F"
            "e\n";
    const std::string compressed = GzipOf(text);
    // Compression must shrink the body well, so the contentLength check can tell the compressed
    // size from the decoded one.
    ASSERT_LT(compressed.size(), text.size() / 4);
    Recorded<std::string> acceptEncoding;
    server.http.Get("/gzipped", [&](const httplib::Request& request, httplib::Response& response) {
        acceptEncoding.Set(request.get_header_value("Accept-Encoding"));
        response.set_header("Content-Encoding", "gzip");
        // A type httplib does not compress by itself, so the body is gzipped exactly once.
        response.set_content(compressed, "application/x-test; charset=utf-8");
    });
    server.Start();

    const std::optional<HttpResponse> get = client.Get(server.Url16("/gzipped"), noAbort);
    ASSERT_TRUE(get);
    EXPECT_NE(acceptEncoding.Get().find("gzip"), std::string::npos);
    EXPECT_EQ(get->contentLength, std::int64_t(compressed.size()));
    ASSERT_EQ(get->body.size(), text.size() - 2 * 5000);  // ü and ß are two bytes, one unit each
    EXPECT_EQ(get->body.substr(0, 13), u"line 0 grüße\n");
}

// Up to 100 requests may share one server connection. Distinct remote ports count client
// connections: six requests on one port show reuse, and a second port appears only after
// CloseConnections.
TEST_F(HttpClientTest, ConnectionIsKeptAliveUntilClosed)
{
    std::set<int> clientPorts;
    std::mutex mutex;
    server.http.set_keep_alive_max_count(100);
    server.http.Get("/ka.*", [&](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        clientPorts.insert(request.remote_port);
        response.set_content("<p>x</p>", "text/html");
    });
    server.Start();

    for (const char* path : {"/ka1", "/ka2", "/ka1"}) {
        ASSERT_TRUE(client.Head(server.Url16(path), noAbort));
        ASSERT_TRUE(client.Get(server.Url16(path), noAbort));
    }
    {
        const std::lock_guard lock(mutex);
        EXPECT_EQ(clientPorts.size(), 1u);
    }

    client.CloseConnections();
    ASSERT_TRUE(client.Head(server.Url16("/ka3"), noAbort));
    const std::lock_guard lock(mutex);
    EXPECT_EQ(clientPorts.size(), 2u);
}

TEST_F(HttpClientTest, SendsTheUserAgentWithoutLineBreaks)
{
    server.http.Get("/ua", [](const httplib::Request& request, httplib::Response& response) {
        const std::string injected = request.has_header("X-Injected") ? " +injected header" : "";
        response.set_content(request.get_header_value("User-Agent") + injected, "text/plain; charset=utf-8");
    });
    server.Start();

    // Each pair is the agent configured and the text the server saw. CR and LF are stripped, so
    // the injected text stays inside User-Agent instead of becoming a header of its own.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {UserAgentText(u"N"), UserAgentText(u"N")},
        {UserAgentText(u"GBM"), UserAgentText(u"GBM")},
        {u"Prüfbot/1.0", u"Prüfbot/1.0"},
        {u"Bot\r\nX-Injected: yes", u"BotX-Injected: yes"},
    };
    for (const auto& [agent, received] : cases) {
        client.Configure(5, agent);
        const std::optional<HttpResponse> get = client.Get(server.Url16("/ua"), noAbort);
        ASSERT_TRUE(get);
        EXPECT_EQ(get->body, received);
    }
}

TEST_F(HttpClientTest, PathIsSentPercentEncoded)
{
    Recorded<std::string> target;
    server.http.Get("/.*", [&](const httplib::Request& request, httplib::Response& response) {
        target.Set(request.target);
        response.set_content("ok", "text/plain");
    });
    server.Start();

    // Non-ASCII characters in path and query go out as percent-encoded UTF-8 bytes, and the space
    // becomes %20.
    ASSERT_TRUE(client.Head(server.Url16("/caf") + u"é/a b?q=ü", noAbort));
    EXPECT_EQ(target.Get(), "/caf%C3%A9/a%20b?q=%C3%BC");
}

TEST_F(HttpClientTest, BodiesAreDecodedWithoutLosingBytes)
{
    server.http.Get("/latin", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("caf\xE9 \x93quoted\x94", "text/html");
    });
    server.http.Get("/unknown", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("caf\xE9", "text/html; charset=x-no-such-charset");
    });
    server.http.Get("/sjis", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("\x93\xFA\x96{\x8C\xEA", "text/html; charset=Shift_JIS");
    });
    server.Start();

    // With no charset, 0x93 and 0x94 come out as curly quotes, as in Windows-1252. An unknown
    // charset falls back the same way, and a declared Shift_JIS is honoured.
    const std::pair<const char*, std::u16string> cases[] = {
        {"/latin", u"café \u201Cquoted\u201D"}, {"/unknown", u"café"}, {"/sjis", u"日本語"}};
    for (const auto& [path, text] : cases) {
        const std::optional<HttpResponse> get = client.Get(server.Url16(path), noAbort);
        ASSERT_TRUE(get) << path;
        EXPECT_EQ(get->body, text) << path;
    }
}

// The provider writes 64 KiB chunks until the sink refuses or the test stops. The body is cut at
// kMaxBodyBytes code units (one per ASCII byte) and marked truncated rather than reported as a
// failure.
TEST_F(HttpClientTest, EndlessBodyStopsAtTheLimit)
{
    server.http.Get("/endless", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [&](std::size_t, httplib::DataSink& sink) {
            const std::string chunk(64 * 1024, 'a');
            while (!stopping && sink.write(chunk.data(), chunk.size())) {}
            return false;
        });
    });
    server.http.Get("/page", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(kPageUtf8, "text/html; charset=utf-8");
    });
    server.Start();

    const std::optional<HttpResponse> get = client.Get(server.Url16("/endless"), noAbort);
    ASSERT_TRUE(get);
    EXPECT_EQ(get->statusCode, 200);
    EXPECT_TRUE(get->bodyTruncated);
    ASSERT_EQ(get->body.size(), HttpClient::kMaxBodyBytes);
    EXPECT_EQ(get->body.back(), u'a');

    // The cut connection is not reused for the next request.
    const std::optional<HttpResponse> next = client.Get(server.Url16("/page"), noAbort);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->body, u"<p>café</p>");
}

// The limit applies to the decoded size, not to the bytes on the wire. Each zero byte decodes to
// one U+0000 unit, so the body must be nothing but those.
TEST_F(HttpClientTest, DecompressionBombStopsAtTheLimit)
{
    server.http.Get("/bomb", [&](const httplib::Request&, httplib::Response& response) {
        response.set_header("Content-Encoding", "gzip");
        auto compressor = std::make_shared<httplib::detail::gzip_compressor>();
        response.set_chunked_content_provider(
            "application/octet-stream", [&, compressor](std::size_t, httplib::DataSink& sink) {
                // Each megabyte of zeros becomes about a kilobyte on the wire, for ever.
                const std::string zeros(1024 * 1024, '\0');
                bool open = true;
                while (open && !stopping) {
                    compressor->compress(zeros.data(), zeros.size(), false, [&](const char* data, std::size_t length) {
                        open = open && sink.write(data, length);
                        return open;
                    });
                }
                return false;
            });
    });
    server.Start();

    const std::optional<HttpResponse> get = client.Get(server.Url16("/bomb"), noAbort);
    ASSERT_TRUE(get);
    EXPECT_TRUE(get->bodyTruncated);
    ASSERT_EQ(get->body.size(), HttpClient::kMaxBodyBytes);
    EXPECT_EQ(get->body.find_first_not_of(u'\0'), std::u16string::npos);
}

TEST_F(HttpClientTest, UnreachableOrForbiddenTargetsGiveNoResponse)
{
    // A port that was just free: nothing listens there.
    const int closedPort = [] {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(probe, reinterpret_cast<sockaddr*>(&address), length);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        close(probe);
        return int(ntohs(address.sin_port));
    }();
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
    // Only the refused port reaches the network and gives NoConnection. A non-HTTP scheme, an
    // empty host and a string that is no URI all end as BadAddress. Each call sets LastFailure
    // anew, so it is checked after Head and again after Get.
    const struct {
        std::u16string target;
        FetchFailure failure;
    } cases[] = {{std::u16string(refused.begin(), refused.end()), FetchFailure::NoConnection},
                 {u"file:///etc/hostname", FetchFailure::BadAddress},
                 {u"ftp://127.0.0.1/", FetchFailure::BadAddress},
                 {u"http://", FetchFailure::BadAddress},
                 {u"not a uri", FetchFailure::BadAddress}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target.begin(), c.target.end()));
        EXPECT_FALSE(client.Head(c.target, noAbort));
        EXPECT_EQ(client.LastFailure(), c.failure);
        EXPECT_FALSE(client.Get(c.target, noAbort));
        EXPECT_EQ(client.LastFailure(), c.failure);
    }
}

struct RawCase {
    const char* name;
    std::string response;
    bool head;
    std::int32_t statusCode;
    std::u16string statusText;
    std::optional<std::u16string> contentType;
    std::optional<std::u16string> location;
    std::int64_t contentLength;
    std::u16string body;
};

// Prints only the case name in gtest output instead of dumping the raw response bytes.
void PrintTo(const RawCase& c, std::ostream* os)
{
    *os << c.name;
}

class RawResponseTest : public testing::TestWithParam<RawCase> {};

// A fresh server and client per case keep one response's framing from leaking into the next.
TEST_P(RawResponseTest, ReadsTheLastHeaderBlock)
{
    const RawCase& c = GetParam();
    RawServer raw(Reply(c.response));
    HttpClient client;
    const std::atomic<bool> noAbort{false};
    const std::optional<HttpResponse> response =
        c.head ? client.Head(raw.Url(), noAbort) : client.Get(raw.Url(), noAbort);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->statusCode, c.statusCode);
    EXPECT_EQ(response->statusText, c.statusText);
    EXPECT_EQ(response->contentType, c.contentType);
    EXPECT_EQ(response->location, c.location);
    EXPECT_EQ(response->contentLength, c.contentLength);
    EXPECT_EQ(response->body, c.body);
}

// The trailing space of a reason phrase is trimmed, and a missing one gives empty text. Headers in
// 1xx blocks are dropped, so the 404 shows neither text/css nor /early. Lengths above 32 bits
// survive. Header names match in any case and the first duplicate wins. Location's 0xE9 reads as
// é. An HTTP/1.0 body without a length runs until close and reports contentLength 0.
INSTANTIATE_TEST_SUITE_P(
    Responses, RawResponseTest,
    testing::Values(
        RawCase{"OwnReasonPhrase", "HTTP/1.1 299 Totally Fine, Thanks \r\nContent-Length: 0\r\n\r\n", true, 299,
                u"Totally Fine, Thanks", std::nullopt, std::nullopt, 0, u""},
        RawCase{"NoReasonPhrase", "HTTP/1.1 204\r\nContent-Type: text/html\r\n\r\n", true, 204, u"", u"text/html",
                std::nullopt, 0, u""},
        RawCase{"InformationalBlocksFirst",
                "HTTP/1.1 100 Continue\r\nContent-Type: text/css\r\n\r\n"
                "HTTP/1.1 103 Early Hints\r\nLocation: /early\r\n\r\n"
                "HTTP/1.1 404 Not Here\r\nContent-Type: text/html\r\nContent-Length: 2\r\n\r\nno",
                false, 404, u"Not Here", u"text/html", std::nullopt, 2, u""},  // an error page's body is not kept
        RawCase{"LengthBeyond32Bits",
                "HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: 5000000000\r\n\r\n", true, 200, u"OK",
                u"video/mp4", std::nullopt, 5000000000LL, u""},
        RawCase{"NamesInAnyCaseFirstFieldCounts",
                "HTTP/1.1 301 Moved\r\nlocation: /caf\xE9\r\nCONTENT-TYPE:Text/HTML\r\ncontent-type: text/css\r\n"
                "content-length: 0\r\n\r\n",
                true, 301, u"Moved", u"Text/HTML", u"/café", 0, u""},
        RawCase{"RedirectWithoutType",
                "HTTP/1.1 301 Moved Permanently\r\nLocation: http://other.example/x\r\nContent-Length: 0\r\n\r\n", true,
                301, u"Moved Permanently", std::nullopt, u"http://other.example/x", 0, u""},
        RawCase{"BodyEndsWithTheConnection", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nuntil close", false,
                200, u"OK", u"text/plain", std::nullopt, 0, u"until close"}),
    [](const testing::TestParamInfo<RawCase>& info) { return std::string(info.param.name); });

struct HostileCase {
    const char* name;
    RawServer::Handler handler;
    bool head;
    FetchFailure failure;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Declares 1000 bytes, so any shorter body is cut off mid-stream.
const std::string kHeadersOfLongBody = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 1000\r\n\r\n";

class HostileServerTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileServerTest, GivesNoResponseInBoundedTime)
{
    // Configure(1, ...) gives the 1 s time-out that each hanging case must hit; kGivesUpWithin
    // only catches a client that never gives up.
    RawServer raw(GetParam().handler);
    HttpClient client;
    client.Configure(1, u"test");
    const std::atomic<bool> noAbort{false};
    const auto start = Clock::now();
    const std::optional<HttpResponse> response =
        GetParam().head ? client.Head(raw.Url(), noAbort) : client.Get(raw.Url(), noAbort);
    EXPECT_FALSE(response);
    EXPECT_EQ(client.LastFailure(), GetParam().failure);
    EXPECT_LT(Clock::now() - start, kGivesUpWithin);
}

// The header limit covers a single huge line, endless lines, and endless 100 Continue blocks
// alike. Garbage instead of a status line is NotHttp. Ten bytes then a close is ConnectionBroken,
// while ten bytes then silence is ReadTimeOut. One byte every 2.5 s also times out, since each gap
// exceeds 1 s.
INSTANTIATE_TEST_SUITE_P(
    Servers, HostileServerTest,
    testing::Values(
        HostileCase{"SilentAfterTheRequest",
                    [](int, const std::atomic<bool>& stopping) { WaitUntilStopping(stopping); }, true,
                    FetchFailure::ReadTimeOut},
        HostileCase{"MegabyteHeader", Reply("HTTP/1.1 200 OK\r\nX-Big: " + std::string(1 << 20, 'a') + "\r\n\r\n"),
                    true, FetchFailure::HeadersTooLarge},
        HostileCase{"EndlessHeaderLines",
                    [](int socket, const std::atomic<bool>& stopping) {
                        if (!SendAll(socket, "HTTP/1.1 200 OK\r\n", stopping))
                            return;
                        // Keeps adding header lines until SendAll fails because the client closed
                        // the connection or the test stopped.
                        for (int i = 0; SendAll(socket, "X-Filler-" + std::to_string(i) + ": x\r\n", stopping); ++i) {}
                    },
                    true, FetchFailure::HeadersTooLarge},
        HostileCase{"EndlessContinueBlocks",
                    [](int socket, const std::atomic<bool>& stopping) {
                        while (SendAll(socket, "HTTP/1.1 100 Continue\r\n\r\n", stopping)) {}
                    },
                    false, FetchFailure::HeadersTooLarge},
        HostileCase{"NotHttp", Reply("garbage\r\n\r\n"), false, FetchFailure::NotHttp},
        HostileCase{"ResetMidBody", Reply(kHeadersOfLongBody + "only ten b"), false, FetchFailure::ConnectionBroken},
        HostileCase{"StalledMidBody",
                    [](int socket, const std::atomic<bool>& stopping) {
                        SendAll(socket, kHeadersOfLongBody + "only ten b", stopping);
                        WaitUntilStopping(stopping);
                    },
                    false, FetchFailure::ReadTimeOut},
        HostileCase{"DripSlowerThanTheTimeOut",
                    [](int socket, const std::atomic<bool>& stopping) {
                        SendAll(socket, kHeadersOfLongBody, stopping);
                        // Each gap of 2.5 s is longer than the 1 s time-out, although bytes keep
                        // arriving.
                        while (SendAll(socket, "x", stopping))
                            SleepUnlessStopping(stopping, 2500ms);
                    },
                    false, FetchFailure::ReadTimeOut}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Eight bytes, one every 400 ms, take about 3.2 s in all. Each gap stays under the 1 s time-out,
// so the time-out bounds silence between reads, not the whole request.
TEST(HttpClientReadTimeOutTest, SlowButSteadyBodyIsReadInFull)
{
    // Longer in all than the time-out, but never silent for that long.
    RawServer raw([](int socket, const std::atomic<bool>& stopping) {
        if (!SendAll(socket, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 8\r\n\r\n", stopping))
            return;
        for (const char c : std::string_view("steadily")) {
            SleepUnlessStopping(stopping, 400ms);
            if (!SendAll(socket, std::string_view(&c, 1), stopping))
                return;
        }
    });
    HttpClient client;
    client.Configure(1, u"test");
    const std::atomic<bool> noAbort{false};
    const std::optional<HttpResponse> get = client.Get(raw.Url(), noAbort);
    ASSERT_TRUE(get);
    EXPECT_EQ(get->body, u"steadily");
}

// The rate rule with a 2 s window at 1000 bytes a second: an answer that keeps coming in pieces, each
// well within the read time-out, for longer than the window.
struct RateCase {
    const char* name;
    std::size_t pieceBytes;  // sent every 100 ms
    // Whether the whole body is expected, or a TooSlow failure.
    bool readInFull;
};

void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.name;
}

class SlowAnswerTest : public testing::TestWithParam<RateCase> {};

// The options ask for 2000 bytes per 2 s window, i.e. 1000 bytes a second. Pieces of 500 bytes
// every 100 ms give 5000 a second and the 20000-byte body is read in full. Pieces of 20 bytes give
// 400 bytes per window, below 2000, so the answer is cut.
TEST_P(SlowAnswerTest, OnlyAnAnswerBelowTheRateIsCut)
{
    constexpr int kPieces = 40;  // 4 s, twice the window
    const std::size_t piece = GetParam().pieceBytes;
    const std::string headers =
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(piece * kPieces) +
        "\r\n\r\n";
    RawServer raw([&](int socket, const std::atomic<bool>& stopping) {
        if (!SendAll(socket, headers, stopping))
            return;
        for (int i = 0; i < kPieces; ++i) {
            SleepUnlessStopping(stopping, 100ms);
            if (!SendAll(socket, std::string(piece, 'x'), stopping))
                return;
        }
    });
    HttpClientOptions options;
    options.slowWindow = 2s;
    options.slowMinBytes = 2000;
    HttpClient client(options);
    client.Configure(1, u"test");
    const std::atomic<bool> noAbort{false};
    const std::optional<HttpResponse> get = client.Get(raw.Url(), noAbort);
    if (GetParam().readInFull) {
        ASSERT_TRUE(get);
        EXPECT_EQ(get->body.size(), piece * kPieces);
        EXPECT_EQ(client.LastFailure(), FetchFailure::None);
    } else {
        EXPECT_FALSE(get);
        EXPECT_EQ(client.LastFailure(), FetchFailure::TooSlow);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, SlowAnswerTest,
                         testing::Values(RateCase{"FiveTimesTheRate", 500, true},
                                         RateCase{"FifthOfTheRate", 20, false}),
                         [](const testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

// The HEAD opens the connection and the silent GET reuses it (one port). The 1 s read time-out
// must still end that GET on the reused connection.
TEST_F(HttpClientTest, ReadTimeOutHoldsOnAReusedConnection)
{
    std::set<int> clientPorts;
    std::mutex mutex;
    server.http.Get("/.*", [&](const httplib::Request& request, httplib::Response& response) {
        {
            const std::lock_guard lock(mutex);
            clientPorts.insert(request.remote_port);
        }
        if (request.path == "/silent")
            WaitUntilStopping(stopping);
        response.set_content("x", "text/plain");
    });
    server.Start();
    client.Configure(1, u"test");

    ASSERT_TRUE(client.Head(server.Url16("/page"), noAbort));
    const auto start = Clock::now();
    EXPECT_FALSE(client.Get(server.Url16("/silent"), noAbort));
    EXPECT_LT(Clock::now() - start, kGivesUpWithin);
    const std::lock_guard lock(mutex);
    EXPECT_EQ(clientPorts.size(), 1u);
}

// Abort set by another thread while the server says nothing; with Wake() or found by the periodic check.
class AbortTest : public HttpClientTest, public testing::WithParamInterface<bool> {};

// Configure(60, ...) means no time-out can end the request within kAbortNoticedWithin, so only the
// abort does. The later successful Get shows the client recovers after an abort.
TEST_P(AbortTest, AbortEndsASilentRequestAndTheClientStaysUsable)
{
    const bool wake = GetParam();
    server.http.Get("/silent", [&](const httplib::Request&, httplib::Response& response) {
        WaitUntilStopping(stopping);
        response.set_content("late", "text/html");
    });
    server.http.Get("/page", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(kPageUtf8, "text/html; charset=utf-8");
    });
    server.Start();
    client.Configure(60, u"test");

    std::atomic<bool> abort{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(200ms);
        abort = true;
        if (wake)
            client.Wake();
    });
    const auto start = Clock::now();
    const std::optional<HttpResponse> response = client.Get(server.Url16("/silent"), abort);
    const auto elapsed = Clock::now() - start;
    // Joined before the checks, so the thread never outlives abort or client.
    stopper.join();
    EXPECT_FALSE(response);
    EXPECT_EQ(client.LastFailure(), FetchFailure::Stopped);
    EXPECT_LT(elapsed, kAbortNoticedWithin);

    const std::optional<HttpResponse> next = client.Get(server.Url16("/page"), noAbort);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->body, u"<p>café</p>");
}

INSTANTIATE_TEST_SUITE_P(WakeOrNot, AbortTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "Wake" : "PeriodicCheck";
});

// With abort already set, neither call sends a request, which hits staying 0 confirms.
TEST_F(HttpClientTest, AbortSetBeforehandSendsNothing)
{
    std::atomic<int> hits{0};
    server.http.Get("/page", [&](const httplib::Request&, httplib::Response& response) {
        ++hits;
        response.set_content(kPageUtf8, "text/html");
    });
    server.Start();

    const std::atomic<bool> abort{true};
    EXPECT_FALSE(client.Head(server.Url16("/page"), abort));
    EXPECT_FALSE(client.Get(server.Url16("/page"), abort));
    EXPECT_EQ(hits, 0);
}

}  // namespace
}  // namespace corvane
