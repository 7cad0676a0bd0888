// One HTTP/HTTPS client per fetch worker, on libcurl: HEAD and GET without following redirects,
// gzip/deflate accepted, connect and read time-outs, keep-alive between requests of the same host.
// Owned and used by one worker thread; only Wake() may be called from another thread.
#pragma once

#include "engine/BodyBudget.h"
#include "model/FetchFailure.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// What no website setting holds: the rule against answers that trickle, and, for tests, the trusted
// certificate authorities and the connections to make for host names.
struct HttpClientOptions {
    // An answer is cut when less than slowMinBytes arrived during the last slowWindow (or the read
    // time-out, when that is longer); the first window starts with the first byte of the answer.
    std::chrono::milliseconds slowWindow{30000};
    std::size_t slowMinBytes = 30 * 1024;
    // PEM certificates trusted in place of the system's store; empty for the system's store.
    std::string trustedCertificatesPem;
    // Where to connect instead of the URI's host and port, each as "host:port:to-host:to-port"
    // (curl's connect-to list); the request and the certificate check still name the URI's host.
    std::vector<std::string> connectTo;
    // Shared by the clients of one crawl, so that together they hold a bounded amount of body; none
    // bounds only each body by itself.
    std::shared_ptr<BodyBudget> bodyBudget;
};

struct HttpResponse {
    std::int32_t statusCode = 0;
    std::u16string statusText;                  // reason phrase of the status line
    std::optional<std::u16string> contentType;  // raw Content-Type value; nullopt when absent
    std::optional<std::u16string> location;     // raw Location value; nullopt when absent
    std::int64_t contentLength = 0;             // declared Content-Length; 0 when absent
    std::optional<std::u16string> retryAfter;   // raw Retry-After value; nullopt when absent
    bool challenge = false;                     // a bot challenge announced in a header (cf-mitigated and the like)
    // A large body's share of the budget; declared before the body, so it is returned after the body is freed.
    BodyBudget::Ticket bodyTicket;
    std::u16string body;         // GET with a 2xx status only: decoded by DecodeBody (CharsetDecoder.h)
    bool bodyTruncated = false;  // the body went beyond kMaxBodyBytes; the rest was not read
};

class HttpClient {
public:
    // Largest body read, in bytes after decompression; what lies beyond is not read.
    static constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;

    explicit HttpClient(const HttpClientOptions& options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Connect and read time-outs in seconds (t, at least 1; 5 until configured), and the User-Agent
    // text (control characters are dropped). The connect time-out covers connecting and the TLS
    // handshake. The read time-out gives up when no byte arrived for t seconds since the request was
    // sent or since the last byte. An answer that keeps coming at a reasonable rate is never cut;
    // one below the rate of HttpClientOptions is (a slow drip ends too).
    // Keeps the open connection.
    void Configure(int timeoutSeconds, const std::u16string& userAgent);

    // nullopt when no response was received: connection or DNS failure, time-out, `abort` set,
    // a transfer error before or after the headers (a body that was not read in full), more than
    // 256 KiB of header lines, or a scheme other than http and https. A body cut at kMaxBodyBytes
    // is a response with bodyTruncated set. `abort` is checked at least every 20 ms. LastFailure()
    // then tells why. The body of an answer other than 2xx is read to its end but not kept. Waiting
    // for the budget's ticket (HttpClientOptions) counts neither as a read time-out nor as slow.
    std::optional<HttpResponse> Head(const std::u16string& uri, const std::atomic<bool>& abort);
    std::optional<HttpResponse> Get(const std::u16string& uri, const std::atomic<bool>& abort);

    // Why the last request gave no response; None after a response.
    FetchFailure LastFailure() const;

    // Thread-safe: makes a running request look at its abort flag at once.
    void Wake();
    // Closes the kept-alive connection; the next request opens a new one.
    void CloseConnections();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace corvane
