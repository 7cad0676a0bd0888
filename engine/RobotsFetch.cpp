/*
 * Fetches one host's robots file with a worker's HTTP client. It loops over redirect hops and maps
 * the final status to parsed rules, allow-all or disallow-all.
 */
#include "engine/RobotsFetch.h"

#include "engine/FetchSupport.h"
#include "engine/FetchWorker.h"
#include "engine/UriCanonical.h"
#include "text/Utf16Text.h"

namespace corvane {

namespace {

constexpr int kMaxRedirects = 5;

}  // namespace

std::optional<RobotsRules> FetchRobotsRules(HttpClient& client, std::u16string_view robotsUri,
                                            const WebsiteSettings& settings, const std::atomic<bool>& abort,
                                            FetchFailure* unanswered)
{
    client.Configure(EffectiveTimeoutSeconds(settings.TIMEOUT), UserAgentText(settings.USERAGENT));
    std::u16string uri(robotsUri);
    // hop runs from 0 through kMaxRedirects, so at most six requests are made: the first plus five
    // redirects. A sixth 3xx falls out of the loop.
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        const std::optional<HttpResponse> answer = client.Get(uri, abort);
        // Abort is checked after each request and before its answer is judged, so an aborted
        // reading never yields rules.
        if (abort.load(std::memory_order_relaxed))
            return std::nullopt;
        if (!answer) {
            if (unanswered)
                *unanswered = client.LastFailure();
            return RobotsRules::DisallowAll();
        }
        const std::int32_t code = answer->statusCode;
        if (code >= 200 && code <= 299)
            return RobotsRules::Parse(ToUtf8(answer->body), RobotsProductToken(settings.USERAGENT));
        if (code >= 300 && code <= 399) {
            // A 3xx without a Location, or one whose resolved target is empty, ends the chase as
            // an unavailable file.
            uri = answer->location ? Resolve(uri, *answer->location) : std::u16string();
            if (uri.empty())
                return RobotsRules::AllowAll();
            continue;
        }
        if (code >= 400 && code <= 499 && code != 429)
            return RobotsRules::AllowAll();
        return RobotsRules::DisallowAll();
    }
    return RobotsRules::AllowAll();  // too many redirects: the file counts as unavailable
}

}  // namespace corvane
