/*
 * Asks the maker's server for the newest published version and reports a first run, each time with
 * one uncached GET through libcurl. FetchFresh is the shared request path: it checks the scheme,
 * builds the URL from the server's base and a path, caps the body through AppendBody, and returns
 * the body only for a 2xx answer. FetchUpdateInfo reads that body byte for byte into text and
 * passes it to ParseUpdateInfo. OfferUpdate compares the result with the running version before it
 * asks the user. Product and language codes must pass IsCode before any request is built.
 */
#include "store/UpdateCheck.h"

#include "store/LanguageTexts.h"
#include "text/Utf16Text.h"

#include <curl/curl.h>

#include <algorithm>
#include <optional>

namespace corvane {

namespace {

// Language texts of the offer.
constexpr int kDownloadPageAddress = 23;
constexpr int kUpdateCaption = 40;
constexpr int kUpdateQuestion = 42;

void InitCurlOnce()
{
    // The function-local static runs curl_global_init on the first call only, even when several
    // threads arrive at once; later calls just see the stored result.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)result;
}

size_t AppendBody(char* data, size_t size, size_t count, void* userData)
{
    auto* body = static_cast<std::string*>(userData);
    const size_t bytes = size * count;
    // Checked before appending, so the body never grows past kMaxUpdateAnswerBytes; for example,
    // with 65000 bytes held, a chunk of 1000 would reach 66000, which is above 65536, so the
    // transfer fails.
    if (body->size() + bytes > kMaxUpdateAnswerBytes)
        return CURL_WRITEFUNC_ERROR;  // ends the transfer as failed
    body->append(data, bytes);
    return bytes;
}

bool IsCode(std::u16string_view code)
{
    // Only ASCII letters and digits, at least one, so a code cannot add a slash, dot or query to
    // the request path.
    return !code.empty() && std::all_of(code.begin(), code.end(), [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}

// One fresh GET without caches, redirects or any scheme but http and https; the body of a 2xx answer,
// or nullopt.
std::optional<std::string> FetchFresh(const UpdateServer& server, std::u16string_view path)
{
    if (!StartsWithNoCase(server.baseUrl, u"http://") && !StartsWithNoCase(server.baseUrl, u"https://"))
        return std::nullopt;
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return std::nullopt;
    std::u16string base = server.baseUrl;
    // Trailing slashes are trimmed so that joining with "/" gives exactly one: a base ending in
    // "/" plus "download/x.txt" still has a single slash between them.
    while (base.ends_with(u'/'))
        base.pop_back();
    const std::string url = ToUtf8(base + u"/" + std::u16string(path));

    std::string body;
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, server.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, server.totalTimeoutMs);
    // Refuses an answer that announces a larger size up front; AppendBody catches one that does
    // not announce it.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxUpdateAnswerBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // The header list is freed only after the handle is cleaned up, since the handle uses it until
    // then.
    curl_slist_free_all(headers);
    if (result != CURLE_OK || status < 200 || status > 299)
        return std::nullopt;
    return body;
}

// The answer is read as 8-bit text; every byte keeps its value, which leaves tags and digits intact.
std::u16string FromSingleBytes(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (char c : bytes)
        text.push_back(static_cast<unsigned char>(c));
    return text;
}

std::optional<std::int32_t> TaggedNumber(std::u16string_view text, std::u16string_view open, std::u16string_view close)
{
    const std::size_t openAt = text.find(open);
    const std::size_t closeAt = text.find(close);
    // Uses the first occurrence of each tag; a closing tag before the opening one, or right after
    // it as in "<V></V>", gives no number. For "<V>2</V>" the value starts at 3 and has length 1.
    if (openAt == std::u16string_view::npos || closeAt == std::u16string_view::npos || closeAt <= openAt + open.size())
        return std::nullopt;
    const std::size_t valueAt = openAt + open.size();
    return ParseInt32(text.substr(valueAt, closeAt - valueAt));
}

}  // namespace

UpdateInfo ParseUpdateInfo(std::u16string_view answer)
{
    // Upper-casing lets lower-case tags such as "<v>" match too.
    const std::u16string text = ToUpperAscii(answer);
    const std::optional<std::int32_t> v = TaggedNumber(text, u"<V>", u"</V>");
    const std::optional<std::int32_t> m = TaggedNumber(text, u"<M>", u"</M>");
    const std::optional<std::int32_t> b = TaggedNumber(text, u"<B>", u"</B>");
    if (!v || !m || !b || *v < 0 || *m < 0 || *b < 0)
        return {};
    return {*v, *m, *b};
}

bool FetchUpdateInfo(UpdateInfo& info, const UpdateServer& server, std::u16string_view productCode)
{
    if (!IsCode(productCode))
        return false;
    const std::optional<std::string> answer =
        FetchFresh(server, u"download/online-update-" + std::u16string(productCode) + u".txt");
    if (!answer)
        return false;
    info = ParseUpdateInfo(FromSingleBytes(*answer));
    return info.IsSet();
}

bool OfferUpdate(const UpdateInfo& info, UpdateShell& shell)
{
    // Value weighs the fields so that 1.2.2 gives 10202, which is newer than the running 10201,
    // while 1.2.1 gives 10201 and is not offered.
    if (!info.IsSet() || info.Value() <= kRunningVersionValue)
        return false;
    if (shell.AskYesNo(LanguageText(kUpdateQuestion), LanguageText(kUpdateCaption))) {
        const std::u16string& page = LanguageText(kDownloadPageAddress);
        if (IsOpenableMakerAddress(page))
            shell.OpenUrl(page);
    }
    return true;
}

bool NotifyFirstRun(const UpdateServer& server, std::u16string_view productCode, std::u16string_view languageCode)
{
    if (!IsCode(productCode) || !IsCode(languageCode))
        return false;
    const std::optional<std::string> answer =
        FetchFresh(server, u"install/" + std::u16string(productCode) + u"-" + std::u16string(languageCode));
    return answer && !answer->empty();
}

}  // namespace corvane
