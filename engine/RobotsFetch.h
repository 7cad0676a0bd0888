// Reads the robots.txt of one host for a crawl, with the answers of RFC 9309 2.3.1: a 2xx file is
// parsed, up to five redirects are followed, a 4xx (but 429) allows everything, a 5xx, a 429 or no
// answer disallows everything. Runs on a worker's thread with that worker's client.
#pragma once

#include "engine/HttpClient.h"
#include "engine/RobotsTxt.h"
#include "model/WebsiteSettings.h"

#include <atomic>
#include <optional>
#include <string_view>

namespace corvane {

// `robotsUri`: the host's "/robots.txt". nullopt when `abort` ended the reading: the file is then still unread.
// When no whole answer came (no connection, a time-out, a body cut off as too slow), the rules disallow
// everything and `unanswered` (if given) receives why.
std::optional<RobotsRules> FetchRobotsRules(HttpClient& client, std::u16string_view robotsUri,
                                            const WebsiteSettings& settings, const std::atomic<bool>& abort,
                                            FetchFailure* unanswered = nullptr);

}  // namespace corvane
