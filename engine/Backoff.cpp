#include "engine/Backoff.h"

#include "text/Utf16Text.h"

#include <curl/curl.h>

#include <algorithm>
#include <random>

namespace corvane {

std::optional<std::chrono::milliseconds> RetryAfterWait(const std::u16string& value,
                                                        std::chrono::system_clock::time_point now)
{
    const std::string text = ToUtf8(Trim(value));
    if (text.empty())
        return std::nullopt;
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Anything beyond a day is capped later anyway; this keeps the number in range.
        const long long seconds = text.size() > 6 ? 999'999 : std::stoll(text);
        return std::chrono::seconds(seconds);
    }
    // Every form of an HTTP date holds a time of day; curl's parser would take far more than dates.
    if (text.find(':') == std::string::npos)
        return std::nullopt;
    const time_t when = curl_getdate(text.c_str(), nullptr);
    if (when < 0)
        return std::nullopt;
    const auto wait =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::from_time_t(when) - now);
    return std::max(wait, std::chrono::milliseconds::zero());
}

std::chrono::milliseconds BackoffWait(const std::u16string& retryAfter, int retry, std::chrono::milliseconds base)
{
    const std::chrono::milliseconds cap = kMaxBackoffWait;
    if (const auto asked = RetryAfterWait(retryAfter, std::chrono::system_clock::now()))
        return std::min(*asked, cap);
    thread_local std::minstd_rand random{std::random_device{}()};
    std::uniform_real_distribution<double> jitter(0.5, 1.5);
    const double doubled = static_cast<double>(base.count()) * static_cast<double>(1LL << std::clamp(retry - 1, 0, 20));
    return std::min(std::chrono::milliseconds(static_cast<long long>(doubled * jitter(random))), cap);
}

}  // namespace corvane
