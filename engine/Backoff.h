// How long a crawl waits before it asks a host again after an answer 429 or 503: the Retry-After
// value (seconds or an HTTP date), else a doubling wait with jitter; never longer than kMaxBackoffWait.
// Pure functions apart from the random jitter; any thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace corvane {

// Retries of one record after 429 or 503 before it keeps the answer.
inline constexpr int kMaxBackoffRetries = 3;
inline constexpr std::chrono::seconds kMaxBackoffWait{60};

// The wait a Retry-After value asks for, counted from `now`; zero for a date in the past; nullopt when
// the value is neither a number of seconds nor an HTTP date.
std::optional<std::chrono::milliseconds> RetryAfterWait(const std::u16string& value,
                                                        std::chrono::system_clock::time_point now);

// The wait before retry number `retry` (1, 2, ...): what `retryAfter` asks for, else `base` doubled
// for each earlier retry and multiplied by a random factor between 0.5 and 1.5.
std::chrono::milliseconds BackoffWait(const std::u16string& retryAfter, int retry, std::chrono::milliseconds base);

}  // namespace corvane
