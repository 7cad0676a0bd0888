/*
 * Checks that RetryAfterWait reads Retry-After as whole seconds and as the three date forms, and
 * that BackoffWait honours such a value, caps it, and otherwise doubles a base wait per retry with
 * jitter.
 */
#include "engine/Backoff.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(Backoff, RetryAfterInSecondsOrAsAnHttpDate)
{
    // 1994-11-06 08:49:37 UTC, the date of RFC 9110's examples, in its three forms.
    const auto now = std::chrono::system_clock::from_time_t(784111777) - seconds(5);
    struct Case {
        std::u16string value;
        std::optional<milliseconds> wait;
    };
    const Case cases[] = {
        {u"1", seconds(1)},
        {u" 120 ", seconds(120)},
        {u"0", seconds(0)},
        {u"99999999999999999999", seconds(999'999)},
        {u"Sun, 06 Nov 1994 08:49:37 GMT", seconds(5)},
        {u"Sunday, 06-Nov-94 08:49:37 GMT", seconds(5)},
        {u"Sun Nov  6 08:49:37 1994", seconds(5)},
        {u"Sat, 05 Nov 1994 08:49:37 GMT", seconds(0)},  // in the past: at once
        {u"", std::nullopt},
        {u"-5", std::nullopt},
        {u"soon", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RetryAfterWait(c.value, now), c.wait) << std::string(c.value.begin(), c.value.end());
}

TEST(Backoff, WaitsAreBoundedAndDoubleWithJitterWithoutRetryAfter)
{
    EXPECT_EQ(BackoffWait(u"2", 1, milliseconds(1000)), seconds(2));
    // A day's wait is cut down to kMaxBackoffWait.
    EXPECT_EQ(BackoffWait(u"86400", 1, milliseconds(1000)), kMaxBackoffWait);
    for (int retry = 1; retry <= 3; ++retry) {
        // Retry r expects the base times 2^(r-1), plus or minus half: retry 3 gives 4000 ms, so
        // any draw from 2000 to 6000 ms passes.
        const milliseconds doubled = milliseconds(1000) * (1 << (retry - 1));
        // Fifty draws per retry, so that the random part is exercised.
        for (int draw = 0; draw < 50; ++draw) {
            const milliseconds wait = BackoffWait(u"", retry, milliseconds(1000));
            EXPECT_GE(wait, doubled / 2) << retry;
            EXPECT_LE(wait, doubled * 3 / 2) << retry;
        }
    }
    // The doubling for retry 30 lands far above the cap.
    EXPECT_EQ(BackoffWait(u"", 30, milliseconds(1000)), kMaxBackoffWait);
}

}  // namespace
}  // namespace corvane
