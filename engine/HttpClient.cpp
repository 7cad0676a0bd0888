#include "engine/HttpClient.h"

#include "text/LenientUtf8.h"
#include "text/RequestUri.h"

#include "engine/CharsetDecoder.h"
#include "engine/IdnaHost.h"
#include "text/Utf16Text.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <deque>
#include <mutex>
#include <string_view>
#include <utility>

namespace corvane {

namespace {

// How often a running request looks at its abort flag when nobody wakes it.
constexpr int kAbortCheckMilliseconds = 20;
// All header lines of one response together, 1xx blocks included; a server that sends more is
// treated as sending no response.
constexpr std::size_t kMaxHeaderBytes = 256 * 1024;

void InitCurlOnce()
{
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)result;
}

std::string_view TrimBytes(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

bool EqualsNoCaseBytes(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return AsciiLower(static_cast<unsigned char>(x)) == AsciiLower(static_cast<unsigned char>(y));
    });
}

using Clock = std::chrono::steady_clock;

// Bot walls that say so in a header field: Cloudflare's managed challenge and AWS WAF's challenge
// and CAPTCHA actions. The body is never needed to recognise them.
bool IsChallengeField(std::string_view name, std::string_view value)
{
    if (EqualsNoCaseBytes(name, "cf-mitigated"))
        return EqualsNoCaseBytes(value, "challenge");
    if (EqualsNoCaseBytes(name, "x-amzn-waf-action"))
        return EqualsNoCaseBytes(value, "challenge") || EqualsNoCaseBytes(value, "captcha");
    return false;
}

// Header fields of the last header block and the body bytes of one request, filled by curl's callbacks.
struct Transfer {
    Clock::time_point started = Clock::now();
    Clock::time_point lastByte = started;
    Clock::time_point firstByte = started;
    std::size_t received = 0;  // header and body bytes of the answer
    bool statusSeen = false;
    std::int32_t statusCode = 0;
    std::string reason;
    std::optional<std::string> contentType;
    std::optional<std::string> location;
    std::optional<std::string> contentLength;
    std::optional<std::string> retryAfter;
    bool challenge = false;
    std::size_t headerBytes = 0;
    std::string body;           // kept for a 2xx answer only
    std::size_t bodyBytes = 0;  // read, kept or not
    bool bodyTruncated = false;
    // Bytes of the answer received by moments of the current rate window, oldest first.
    std::deque<std::pair<Clock::time_point, std::size_t>> rateSamples;
    BodyBudget* budget = nullptr;
    const std::atomic<bool>* abort = nullptr;
    BodyBudget::Ticket ticket;
    bool stoppedWaiting = false;  // `abort` came while the body waited for a ticket

    void Received(std::size_t bytes)
    {
        lastByte = Clock::now();
        if (received == 0)
            firstByte = lastByte;
        received += bytes;
    }

    bool KeepsBody() const { return statusCode >= 200 && statusCode <= 299; }

    // Whether the kept body may grow to `size` bytes; waits for a ticket of the budget when it needs one.
    bool MayHold(std::size_t size)
    {
        if (size <= BodyBudget::kFreeBytes || ticket || !budget)
            return true;
        const Clock::time_point waitStart = Clock::now();
        ticket = budget->Acquire(*abort);
        if (!ticket) {
            stoppedWaiting = true;
            return false;
        }
        Paused(Clock::now() - waitStart);
        return true;
    }

    // The server was not slow while we waited: every moment the time-out and rate rules measure from
    // moves on by the wait.
    void Paused(Clock::duration wait)
    {
        started += wait;
        firstByte += wait;
        lastByte += wait;
        for (auto& sample : rateSamples)
            sample.first += wait;
    }

    void StartHeaderBlock(std::string_view statusLine)
    {
        statusSeen = false;
        statusCode = 0;
        reason.clear();
        contentType.reset();
        location.reset();
        contentLength.reset();
        retryAfter.reset();
        challenge = false;
        // "HTTP/1.1 404 Not Found": version, code, optional reason phrase.
        const std::size_t space = statusLine.find(' ');
        if (space == std::string_view::npos)
            return;
        const std::string_view rest = TrimBytes(statusLine.substr(space + 1));
        const std::string_view code = rest.substr(0, 3);
        if (code.size() != 3 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return;
        std::from_chars(code.data(), code.data() + code.size(), statusCode);
        reason = TrimBytes(rest.substr(3));
        statusSeen = true;
    }

    void TakeField(std::string_view line)
    {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return;
        const std::string_view name = TrimBytes(line.substr(0, colon));
        const std::string value(TrimBytes(line.substr(colon + 1)));
        // The first field of a name counts, as with a lookup by name.
        if (EqualsNoCaseBytes(name, "Content-Type") && !contentType)
            contentType = value;
        else if (EqualsNoCaseBytes(name, "Location") && !location)
            location = value;
        else if (EqualsNoCaseBytes(name, "Content-Length") && !contentLength)
            contentLength = value;
        else if (EqualsNoCaseBytes(name, "Retry-After") && !retryAfter)
            retryAfter = value;
        else if (IsChallengeField(name, value))
            challenge = true;
    }
};

// Frees what the last request read. Assigning a fresh Transfer would not: a string moved from one
// without heap memory keeps the buffer it had, and a 16 MiB body would stay with the client for good.
void Restart(Transfer& transfer)
{
    const Transfer done = std::move(transfer);
    transfer = Transfer();
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    transfer.Received(length);
    transfer.headerBytes += length;
    if (transfer.headerBytes > kMaxHeaderBytes)
        return 0;  // makes curl give up
    const std::string_view line(data, length);
    if (line.starts_with("HTTP/"))
        transfer.StartHeaderBlock(line);
    else
        transfer.TakeField(line);
    return length;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    transfer.Received(length);
    // Curl hands over decompressed data in small pieces, so a compressed bomb stops at the limit too.
    const std::size_t taken = std::min(length, HttpClient::kMaxBodyBytes - transfer.bodyBytes);
    if (transfer.KeepsBody()) {
        if (!transfer.MayHold(transfer.body.size() + taken))
            return 0;  // makes curl give up
        transfer.body.append(data, taken);
    }
    transfer.bodyBytes += taken;
    if (taken < length) {
        transfer.bodyTruncated = true;
        return 0;
    }
    return length;
}

std::int64_t ParseContentLength(const std::optional<std::string>& value)
{
    if (!value)
        return 0;
    std::int64_t length = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), length);
    return (error == std::errc() && end == value->data() + value->size() && length >= 0) ? length : 0;
}

// A user agent from the settings may hold anything; line breaks would start new header fields.
std::string HeaderSafe(const std::u16string& text)
{
    std::string bytes = ToUtf8(text);
    std::erase_if(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    return bytes;
}

CURLM* NewMulti()
{
    CURLM* multi = curl_multi_init();
    if (multi) {
        curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 1L);
        curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, 1L);
        curl_multi_setopt(multi, CURLMOPT_PIPELINING, long(CURLPIPE_NOTHING));
    }
    return multi;
}

bool IsTlsError(CURLcode code)
{
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT: return true;
    default: return false;
    }
}

}  // namespace

struct HttpClient::Impl {
    CURL* easy = nullptr;
    // The multi handle holds the connection cache; Wake() may use it from another thread while the
    // owner replaces it in CloseConnections(), hence the lock (held only for those two steps).
    std::mutex multiMutex;
    CURLM* multi = nullptr;
    Transfer transfer;
    std::chrono::seconds readTimeout{5};
    HttpClientOptions options;
    curl_slist* connectTo = nullptr;
    FetchFailure failure = FetchFailure::None;

    std::optional<HttpResponse> Perform(const std::u16string& uri, bool head, const std::atomic<bool>& abort);
    // The curl result of the transfer, or nullopt when it gave the transfer up itself (`failure` says why).
    std::optional<CURLcode> Drive(const std::atomic<bool>& abort);
    bool ReadTimedOut() const;
    bool TooSlow();
    FetchFailure Classify(CURLcode code) const;
    FetchFailure CertificateFailure() const;
};

HttpClient::HttpClient(const HttpClientOptions& options) : impl_(std::make_unique<Impl>())
{
    impl_->options = options;
    InitCurlOnce();
    impl_->multi = NewMulti();
    CURL* easy = impl_->easy = curl_easy_init();
    if (!easy)
        return;
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // HTTP/2 has no reason phrase.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_MAXCONNECTS, 1L);
    // The URI is already in canonical form; ask for exactly that one.
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &impl_->transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &impl_->transfer);
    if (!options.trustedCertificatesPem.empty()) {
        curl_blob pem{const_cast<char*>(options.trustedCertificatesPem.data()), options.trustedCertificatesPem.size(),
                      CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &pem);
    }
    for (const std::string& entry : options.connectTo)
        impl_->connectTo = curl_slist_append(impl_->connectTo, entry.c_str());
    if (impl_->connectTo)
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, impl_->connectTo);
    Configure(5, u"");
}

HttpClient::~HttpClient()
{
    {
        const std::lock_guard lock(impl_->multiMutex);
        if (impl_->multi)
            curl_multi_cleanup(impl_->multi);
        impl_->multi = nullptr;
    }
    if (impl_->easy)
        curl_easy_cleanup(impl_->easy);
    curl_slist_free_all(impl_->connectTo);
}

void HttpClient::Configure(int timeoutSeconds, const std::u16string& userAgent)
{
    CURL* easy = impl_->easy;
    if (!easy)
        return;
    const long seconds = std::max(1, timeoutSeconds);
    impl_->readTimeout = std::chrono::seconds(seconds);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, seconds);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, HeaderSafe(userAgent).c_str());
}

std::optional<HttpResponse> HttpClient::Head(const std::u16string& uri, const std::atomic<bool>& abort)
{
    return impl_->Perform(uri, true, abort);
}

std::optional<HttpResponse> HttpClient::Get(const std::u16string& uri, const std::atomic<bool>& abort)
{
    return impl_->Perform(uri, false, abort);
}

FetchFailure HttpClient::LastFailure() const
{
    return impl_->failure;
}

void HttpClient::Wake()
{
    const std::lock_guard lock(impl_->multiMutex);
    if (impl_->multi)
        curl_multi_wakeup(impl_->multi);
}

void HttpClient::CloseConnections()
{
    CURLM* fresh = NewMulti();
    const std::lock_guard lock(impl_->multiMutex);
    if (impl_->multi)
        curl_multi_cleanup(impl_->multi);
    impl_->multi = fresh;
}

std::optional<CURLcode> HttpClient::Impl::Drive(const std::atomic<bool>& abort)
{
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    std::optional<CURLcode> result = CURLE_FAILED_INIT;
    for (;;) {
        if (abort.load(std::memory_order_relaxed)) {
            failure = FetchFailure::Stopped;
            result.reset();
            break;
        }
        if (ReadTimedOut()) {
            failure = FetchFailure::ReadTimeOut;
            result.reset();
            break;
        }
        if (TooSlow()) {
            failure = FetchFailure::TooSlow;
            result.reset();
            break;
        }
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        if (running == 0) {
            int left = 0;
            while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                    result = message->data.result;
            }
            break;
        }
        // Sleeps until the socket has news, curl's own timer is due, Wake() is called, or the
        // abort check is due; a silent server costs next to no CPU.
        if (curl_multi_poll(multi, nullptr, 0, kAbortCheckMilliseconds, nullptr) != CURLM_OK)
            break;
    }
    // Removing an unfinished transfer closes its connection; a finished one stays for reuse.
    curl_multi_remove_handle(multi, easy);
    return result;
}

// No byte for readTimeout since the request went out or since the last byte. Connecting (with the
// TLS handshake) has its own time-out in curl, as with a client that times each phase.
bool HttpClient::Impl::ReadTimedOut() const
{
    curl_off_t sentAfterMicroseconds = 0;
    curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &sentAfterMicroseconds);
    if (sentAfterMicroseconds <= 0)
        return false;
    const Clock::time_point sent = transfer.started + std::chrono::microseconds(sentAfterMicroseconds);
    return Clock::now() - std::max(sent, transfer.lastByte) > readTimeout;
}

// Less than the lowest rate arrived during the last window. The first window starts with the first
// byte, so waiting for the answer to begin is left to the read time-out; a window never shorter
// than the read time-out keeps this rule from cutting what that time-out would still allow.
bool HttpClient::Impl::TooSlow()
{
    if (transfer.received == 0 || options.slowWindow.count() <= 0)
        return false;
    const Clock::duration window = std::max<Clock::duration>(options.slowWindow, readTimeout);
    const auto minBytes = static_cast<std::size_t>(static_cast<double>(options.slowMinBytes) * window.count() /
                                                   Clock::duration(options.slowWindow).count());
    const Clock::time_point now = Clock::now();
    auto& rateSamples = transfer.rateSamples;
    if (rateSamples.empty())
        rateSamples.emplace_back(transfer.firstByte, 0);
    if (now - rateSamples.back().first >= window / 32)
        rateSamples.emplace_back(now, transfer.received);
    if (now - transfer.firstByte < window)
        return false;
    // The newest sample at least a window old holds the count the window began with.
    const Clock::time_point windowStart = now - window;
    while (rateSamples.size() > 1 && rateSamples[1].first <= windowStart)
        rateSamples.pop_front();
    return transfer.received - rateSamples.front().second < minBytes;
}

// Curl tells only that the peer's certificate failed; OpenSSL's verdict says which way. Curl checks
// the host name itself once OpenSSL accepted the chain, and then leaves an unspecified verdict.
FetchFailure HttpClient::Impl::CertificateFailure() const
{
    long verdict = X509_V_OK;
    curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verdict);
    switch (verdict) {
    case X509_V_OK:
    case X509_V_ERR_UNSPECIFIED:
    case X509_V_ERR_HOSTNAME_MISMATCH: return FetchFailure::CertificateNameMismatch;
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID: return FetchFailure::CertificateExpired;
    default: return FetchFailure::CertificateUntrusted;
    }
}

FetchFailure HttpClient::Impl::Classify(CURLcode code) const
{
    switch (code) {
    case CURLE_URL_MALFORMAT: return FetchFailure::BadAddress;
    case CURLE_COULDNT_RESOLVE_HOST: return FetchFailure::HostNotFound;
    case CURLE_COULDNT_CONNECT: return FetchFailure::NoConnection;
    case CURLE_OPERATION_TIMEDOUT:  // only connecting has a time-out of curl's own
        return FetchFailure::ConnectTimeOut;
    case CURLE_PEER_FAILED_VERIFICATION: return CertificateFailure();
    case CURLE_UNSUPPORTED_PROTOCOL:  // the scheme was checked before, so this is an HTTP/0.9 answer
    case CURLE_WEIRD_SERVER_REPLY: return FetchFailure::NotHttp;
    case CURLE_WRITE_ERROR:
        return transfer.headerBytes > kMaxHeaderBytes ? FetchFailure::HeadersTooLarge : FetchFailure::ConnectionBroken;
    case CURLE_OUT_OF_MEMORY:  // what curl says of a single header line beyond its own limit
        return FetchFailure::HeadersTooLarge;
    default: return IsTlsError(code) ? FetchFailure::TlsFailed : FetchFailure::ConnectionBroken;
    }
}

std::optional<HttpResponse> HttpClient::Impl::Perform(const std::u16string& uri, bool head,
                                                      const std::atomic<bool>& abort)
{
    failure = FetchFailure::BadAddress;
    // Also keeps curl from guessing a scheme for a text without one.
    if (!easy || !multi || !(StartsWithNoCase(uri, u"http://") || StartsWithNoCase(uri, u"https://")))
        return std::nullopt;
    Restart(transfer);
    transfer.budget = options.bodyBudget.get();
    transfer.abort = &abort;
    // An international host goes in its IDNA form: a Location value enters the crawl as the server
    // sent it, not canonicalised.
    const std::string url = RequestUriBytes(UriWithAsciiHost(uri));
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    if (head) {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    const std::optional<CURLcode> result = Drive(abort);
    // A body cut at kMaxBodyBytes ends the transfer with a write error but was read as far as we
    // want it. Any other failure, also one after the headers (time-out or reset mid-body), means
    // the page was not read, so it counts as no response.
    const bool received = result && (*result == CURLE_OK || (*result == CURLE_WRITE_ERROR && transfer.bodyTruncated));
    if (!received || !transfer.statusSeen) {
        if (transfer.stoppedWaiting)
            failure = FetchFailure::Stopped;
        else if (result)
            failure = received ? FetchFailure::NotHttp : Classify(*result);
        Restart(transfer);
        return std::nullopt;
    }
    failure = FetchFailure::None;

    HttpResponse response;
    response.statusCode = transfer.statusCode;
    response.statusText = DecodeUtf8OrWindows1252(transfer.reason);
    if (transfer.contentType)
        response.contentType = DecodeUtf8OrWindows1252(*transfer.contentType);
    if (transfer.location)
        response.location = DecodeUtf8OrWindows1252(*transfer.location);
    response.contentLength = ParseContentLength(transfer.contentLength);
    if (transfer.retryAfter)
        response.retryAfter = DecodeUtf8OrWindows1252(*transfer.retryAfter);
    response.challenge = transfer.challenge;
    if (!head)
        response.body = DecodeBody(transfer.body, response.contentType.value_or(std::u16string()));
    response.bodyTruncated = transfer.bodyTruncated;
    response.bodyTicket = std::move(transfer.ticket);
    Restart(transfer);
    return response;
}

}  // namespace corvane
