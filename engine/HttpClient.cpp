#include "engine/HttpClient.h"

#include "text/LenientUtf8.h"
#include "text/RequestUri.h"

#include "engine/CharsetDecoder.h"
#include "text/Utf16Text.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <mutex>
#include <string_view>

namespace corvane {

namespace {

// How often a running request looks at its abort flag when nobody wakes it.
constexpr int kAbortCheckMilliseconds = 20;
// All header lines of one response together, 1xx blocks included; a server that sends more is
// treated as sending no response.
constexpr std::size_t kMaxHeaderBytes = 256 * 1024;

// One request may last at most this long in all, even when bytes keep trickling in just fast
// enough to pass the read time-out. (Curl's low-speed limit would not do: it averages over several
// seconds, so it fires late after a burst and, for t = 1, early on a slow but steady start.)
long OverallCapSeconds(int timeoutSeconds) { return std::max(60L, 6L * timeoutSeconds); }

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
    bool statusSeen = false;
    std::int32_t statusCode = 0;
    std::string reason;
    std::optional<std::string> contentType;
    std::optional<std::string> location;
    std::optional<std::string> contentLength;
    std::optional<std::string> retryAfter;
    bool challenge = false;
    std::size_t headerBytes = 0;
    std::string body;
    bool bodyTruncated = false;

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

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    transfer.lastByte = Clock::now();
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
    transfer.lastByte = Clock::now();
    const std::size_t room = HttpClient::kMaxBodyBytes - transfer.body.size();
    if (length > room) {
        // Curl hands over decompressed data in small pieces, so a compressed bomb stops here too.
        transfer.body.append(data, room);
        transfer.bodyTruncated = true;
        return 0;
    }
    transfer.body.append(data, length);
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

}  // namespace

struct HttpClient::Impl {
    CURL* easy = nullptr;
    // The multi handle holds the connection cache; Wake() may use it from another thread while the
    // owner replaces it in CloseConnections(), hence the lock (held only for those two steps).
    std::mutex multiMutex;
    CURLM* multi = nullptr;
    Transfer transfer;
    std::chrono::seconds readTimeout{5};

    std::optional<HttpResponse> Perform(const std::u16string& uri, bool head, const std::atomic<bool>& abort);
    // The curl result of the transfer, or nullopt when it was given up for `abort`.
    std::optional<CURLcode> Drive(const std::atomic<bool>& abort);
    bool ReadTimedOut() const;
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>())
{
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
}

void HttpClient::Configure(int timeoutSeconds, const std::u16string& userAgent)
{
    CURL* easy = impl_->easy;
    if (!easy)
        return;
    const long seconds = std::max(1, timeoutSeconds);
    impl_->readTimeout = std::chrono::seconds(seconds);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, seconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, OverallCapSeconds(int(seconds)));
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
            result.reset();
            break;
        }
        if (ReadTimedOut()) {
            result = CURLE_OPERATION_TIMEDOUT;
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

std::optional<HttpResponse> HttpClient::Impl::Perform(const std::u16string& uri, bool head,
                                                      const std::atomic<bool>& abort)
{
    // Also keeps curl from guessing a scheme for a text without one.
    if (!easy || !multi || !(StartsWithNoCase(uri, u"http://") || StartsWithNoCase(uri, u"https://")))
        return std::nullopt;
    transfer = Transfer();
    const std::string url = RequestUriBytes(uri);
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
        transfer = Transfer();
        return std::nullopt;
    }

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
    transfer = Transfer();  // frees the raw body
    return response;
}

}  // namespace corvane
