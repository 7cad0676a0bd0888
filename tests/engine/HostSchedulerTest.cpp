#include "engine/HostScheduler.h"

#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <deque>

namespace corvane {
namespace {

using Clock = HostScheduler::Clock;
using std::chrono::milliseconds;

class HostSchedulerTest : public ::testing::Test {
protected:
    PageRecord& Record(std::u16string uri)
    {
        records_.emplace_back();
        records_.back().uri = std::move(uri);
        return records_.back();
    }
    // Takes the next record the way the crawl does and counts a request as started.
    const PageRecord* Take(HostScheduler& scheduler, Clock::time_point now)
    {
        HostScheduler::Host* host = scheduler.NextHost(now);
        if (!host)
            return nullptr;
        PageRecord& record = scheduler.PopFront(*host, now);
        scheduler.StartRequest(*host, now);
        lastHost_ = host;
        return &record;
    }

    std::deque<PageRecord> records_;
    HostScheduler::Host* lastHost_ = nullptr;
    const Clock::time_point t0_ = Clock::now();
};

TEST(HostKey, SchemeHostAndPortInLowerCaseWithoutUserInformation)
{
    EXPECT_EQ(HostKeyOf(u"HTTP://User:pw@Example.ORG:8080/A?b#c"), u"http://example.org:8080");
    EXPECT_EQ(HostKeyOf(u"https://a.test"), u"https://a.test");
    EXPECT_EQ(HostKeyOf(u"https://a.test?q"), u"https://a.test");
    EXPECT_EQ(HostKeyOf(u"mailto:x@y.test"), u"");
}

TEST_F(HostSchedulerTest, RecordsReadFromDiskKeepNoRateNoConnectionCapAndNoRobots)
{
    // One request a second, one at a time, robots.txt first: none of it holds for a folder's files
    // (under the local prefix, or any file: URI), while the web host beside them keeps every limit.
    HostScheduler scheduler(1, 1, true, u"https://docs.test/v1/");
    for (const char16_t* uri :
         {u"https://docs.test/v1/a", u"https://docs.test/v1/b", u"file:///etc/passwd", u"https://docs.test/v2/c"})
        scheduler.Add(Record(uri));
    std::vector<std::u16string> taken;
    while (HostScheduler::Host* host = scheduler.NextHost(t0_)) {
        if (host->robotsState == HostScheduler::Host::Robots::Needed)
            break;
        taken.push_back(scheduler.PopFront(*host, t0_).uri);
        scheduler.StartRequest(*host, t0_);
    }
    EXPECT_EQ(
        taken,
        (std::vector<std::u16string>{u"file:///etc/passwd", u"https://docs.test/v1/a", u"https://docs.test/v1/b"}));
    EXPECT_FALSE(scheduler.Empty());  // the web host's record waits for its robots.txt
}

TEST_F(HostSchedulerTest, WithoutLimitsRecordsComeInAscendingUriOrderAcrossHosts)
{
    HostScheduler scheduler(0, 50, false);
    for (const char16_t* uri : {u"http://b.test/2", u"http://a.test/3", u"http://b.test/1", u"http://a.test/1"})
        scheduler.Add(Record(uri));
    std::vector<std::u16string> order;
    while (const PageRecord* record = Take(scheduler, t0_))
        order.push_back(record->uri);
    EXPECT_EQ(
        order,
        (std::vector<std::u16string>{u"http://a.test/1", u"http://a.test/3", u"http://b.test/1", u"http://b.test/2"}));
    EXPECT_TRUE(scheduler.Empty());
    EXPECT_FALSE(scheduler.NextWake());
}

TEST_F(HostSchedulerTest, ARateLimitedHostGivesItsTurnToAnotherAndWakesOnTime)
{
    HostScheduler scheduler(10, 50, false);  // one request every 100 ms per host
    for (const char16_t* uri : {u"http://a.test/1", u"http://a.test/2", u"http://a.test/3", u"http://b.test/1"})
        scheduler.Add(Record(uri));
    EXPECT_EQ(Take(scheduler, t0_)->uri, u"http://a.test/1");
    EXPECT_EQ(Take(scheduler, t0_)->uri, u"http://b.test/1");  // a.test must wait; b.test need not
    EXPECT_EQ(Take(scheduler, t0_), nullptr);
    ASSERT_TRUE(scheduler.NextWake());
    EXPECT_EQ(*scheduler.NextWake(), t0_ + milliseconds(100));
    EXPECT_EQ(Take(scheduler, t0_ + milliseconds(99)), nullptr);
    EXPECT_EQ(Take(scheduler, t0_ + milliseconds(100))->uri, u"http://a.test/2");
    // Woken 30 ms late: the next request keeps to the schedule instead of waiting a full spacing.
    EXPECT_EQ(Take(scheduler, t0_ + milliseconds(230))->uri, u"http://a.test/3");
    EXPECT_EQ(scheduler.NextWake(), std::nullopt);
}

TEST_F(HostSchedulerTest, APageThatMayNeedAGetTakesTwoTurnsAndGivesBackTheOneItDidNotUse)
{
    HostScheduler scheduler(10, 50, false);  // one request every 100 ms
    for (const char16_t* uri : {u"http://a.test/1", u"http://a.test/2", u"http://a.test/3"})
        scheduler.Add(Record(uri));
    HostScheduler::Host* host = scheduler.NextHost(t0_);
    scheduler.PopFront(*host, t0_);
    scheduler.StartRequest(*host, t0_, 2);  // HEAD at t0, GET right after it
    EXPECT_EQ(*scheduler.NextWake(), t0_ + milliseconds(200));

    // The page at 200 ms turns out to need no GET: the next may go 100 ms after its HEAD.
    ASSERT_EQ(scheduler.NextHost(t0_ + milliseconds(200)), host);
    scheduler.PopFront(*host, t0_ + milliseconds(200));
    scheduler.StartRequest(*host, t0_ + milliseconds(200), 2);
    scheduler.EndRequest(*host, t0_ + milliseconds(210));
    scheduler.ReturnTurns(*host, 1, t0_ + milliseconds(210));
    EXPECT_EQ(*scheduler.NextWake(), t0_ + milliseconds(300));
    // A turn given back late is not taken in the past.
    scheduler.ReturnTurns(*host, 5, t0_ + milliseconds(250));
    EXPECT_EQ(scheduler.NextHost(t0_ + milliseconds(250)), host);
}

TEST_F(HostSchedulerTest, APauseEarnsNoBurst)
{
    HostScheduler scheduler(10, 50, false);
    for (int i = 0; i < 5; ++i)
        scheduler.Add(Record(u"http://a.test/" + std::u16string(1, char16_t(u'0' + i))));
    ASSERT_NE(Take(scheduler, t0_), nullptr);
    const Clock::time_point later = t0_ + std::chrono::seconds(10);
    ASSERT_NE(Take(scheduler, later), nullptr);
    EXPECT_EQ(Take(scheduler, later), nullptr);  // at most one request per spacing after the pause
    EXPECT_NE(Take(scheduler, later + milliseconds(100)), nullptr);
}

TEST_F(HostSchedulerTest, RequestsPerSecondNeverExceedTheRateInAnySecond)
{
    // Requests taken whenever the scheduler allows, at uneven wake-ups, over five seconds.
    HostScheduler scheduler(200, 50, false);
    for (int i = 0; i < 2000; ++i)
        scheduler.Add(Record(u"http://a.test/" + ToText(i)));
    std::vector<Clock::time_point> sent;
    Clock::time_point now = t0_;
    int step = 0;
    while (now < t0_ + std::chrono::seconds(5)) {
        while (Take(scheduler, now)) {
            sent.push_back(now);
            scheduler.EndRequest(*lastHost_, now);  // answers come at once; only the rate holds back
        }
        now += std::chrono::microseconds(700 + 500 * (step++ % 7));
    }
    for (std::size_t first = 0, last = 0; first < sent.size(); ++first) {
        while (last < sent.size() && sent[last] < sent[first] + std::chrono::seconds(1))
            ++last;
        ASSERT_LE(last - first, 201u) << "window from request " << first;
    }
    EXPECT_GE(sent.size(), 990u);  // and close to the rate over five seconds
}

TEST_F(HostSchedulerTest, ConnectionsPerHostCapParallelRequests)
{
    HostScheduler scheduler(0, 1, false);
    for (const char16_t* uri : {u"http://a.test/1", u"http://a.test/2", u"http://b.test/1"})
        scheduler.Add(Record(uri));
    EXPECT_EQ(Take(scheduler, t0_)->uri, u"http://a.test/1");
    HostScheduler::Host* a = lastHost_;
    EXPECT_EQ(Take(scheduler, t0_)->uri, u"http://b.test/1");
    EXPECT_EQ(Take(scheduler, t0_), nullptr);
    EXPECT_FALSE(scheduler.NextWake());  // waiting for a request to end, not for time
    scheduler.EndRequest(*a, t0_);
    EXPECT_EQ(Take(scheduler, t0_)->uri, u"http://a.test/2");
}

TEST_F(HostSchedulerTest, HostsThatShareTheBeginningOfTheirNameAreDistinct)
{
    HostScheduler scheduler(0, 1, false);
    for (const char16_t* uri : {u"http://a.test/1", u"http://a.test:8080/1", u"http://a.testing/1", u"http://a.test?q"})
        scheduler.Add(Record(uri));
    std::vector<std::u16string> taken;
    while (const PageRecord* record = Take(scheduler, t0_))
        taken.push_back(record->uri);
    // One request at a time per host: the second record of http://a.test waits.
    EXPECT_EQ(taken, (std::vector<std::u16string>{u"http://a.test/1", u"http://a.test:8080/1", u"http://a.testing/1"}));
}

TEST_F(HostSchedulerTest, HoldsAndBlocksKeepOnlyTheirHostWaiting)
{
    HostScheduler scheduler(0, 50, true);
    for (const char16_t* uri : {u"http://a.test/1", u"http://a.test/2", u"http://b.test/1"})
        scheduler.Add(Record(uri));
    HostScheduler::Host* a = scheduler.NextHost(t0_);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->robotsState, HostScheduler::Host::Robots::Needed);
    scheduler.Block(*a);
    EXPECT_EQ(Take(scheduler, t0_)->uri, u"http://b.test/1");
    EXPECT_EQ(Take(scheduler, t0_), nullptr);
    scheduler.Release(*a, t0_);
    scheduler.Hold(*a, t0_ + std::chrono::seconds(2), t0_);
    EXPECT_EQ(Take(scheduler, t0_ + std::chrono::seconds(1)), nullptr);
    EXPECT_EQ(scheduler.NextWake(), t0_ + std::chrono::seconds(2));
    EXPECT_EQ(Take(scheduler, t0_ + std::chrono::seconds(2))->uri, u"http://a.test/1");
}

TEST_F(HostSchedulerTest, ALongerSpacingSlowsOneHost)
{
    HostScheduler scheduler(0, 50, false);
    for (const char16_t* uri : {u"http://a.test/1", u"http://a.test/2"})
        scheduler.Add(Record(uri));
    scheduler.SetMinimumSpacing(*scheduler.NextHost(t0_), std::chrono::seconds(2), t0_);
    ASSERT_NE(Take(scheduler, t0_), nullptr);
    EXPECT_EQ(Take(scheduler, t0_ + std::chrono::seconds(1)), nullptr);
    EXPECT_NE(Take(scheduler, t0_ + std::chrono::seconds(2)), nullptr);
}

}  // namespace
}  // namespace corvane
