/*
 * Feeds a frame timer made-up intervals in seconds and checks its reports, whose percentile and
 * worst frame are in milliseconds. Record returns true on the frame that closes a period, after
 * which report() holds the finished one; Peek() reads the period still running.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/render/FrameTimer.h"

namespace eng::test {
namespace {

TEST(FrameTimer, ReportsFramesPerSecondAndTheNearestRank95thPercentileEachPeriod) {
    FrameTimer t(1.0);
    // 95 frames of 5 ms and 5 of 100 ms: the 95th percentile is the 95th-smallest frame (5 ms); one
    // slow frame more moves it to 100 ms.
    bool closed = false;
    for (int i = 0; i < 95; ++i) closed |= t.Record(0.005);
    for (int i = 0; i < 5; ++i) closed |= t.Record(0.100);
    EXPECT_FALSE(closed) << "0.975 s is short of the period";
    FrameTimer::Report peek = t.Peek();
    EXPECT_EQ(peek.frames, 100);
    EXPECT_NEAR(peek.p95Ms, 5.0, 1e-4);
    EXPECT_NEAR(peek.worstMs, 100.0, 1e-4);
    // The total is now 1.075 s. Of 101 frames, 0.95 * 101 = 95.95 rounds up to rank 96, the first
    // slow one.
    EXPECT_TRUE(t.Record(0.100)) << "the period closes on the frame that reaches it";
    const FrameTimer::Report& r = t.report();
    EXPECT_EQ(r.frames, 101);
    EXPECT_NEAR(r.seconds, 1.075, 1e-9);
    EXPECT_NEAR(r.fps, 101 / 1.075, 1e-6);
    EXPECT_NEAR(r.p95Ms, 100.0, 1e-4);
    EXPECT_EQ(t.Peek().frames, 0) << "the next period starts empty";

    // Order does not matter, and bad intervals are not frames.
    FrameTimer u(0.05);
    EXPECT_FALSE(u.Record(-1.0));
    EXPECT_FALSE(u.Record(std::numeric_limits<double>::quiet_NaN()));
    // Eighteen frames of 1 ms and one of 20 ms make 38 ms; the next 20 ms passes the 50 ms period.
    for (int i = 0; i < 19; ++i) u.Record(i == 7 ? 0.020 : 0.001);
    EXPECT_TRUE(u.Record(0.020));
    EXPECT_EQ(u.report().frames, 20);
    EXPECT_NEAR(u.report().p95Ms, 20.0, 1e-4) << "19th of 20 sorted";
}

TEST(FrameTimer, APeriodLongerThanItsCapacityKeepsTheLatestFrames) {
    // A period this long does not close here, so the result is read with Peek().
    FrameTimer t(1e9);
    for (size_t i = 0; i < FrameTimer::kCapacity; ++i) t.Record(0.050);
    for (size_t i = 0; i < FrameTimer::kCapacity; ++i) t.Record(0.001);
    const FrameTimer::Report r = t.Peek();
    EXPECT_EQ(r.frames, int(2 * FrameTimer::kCapacity));
    EXPECT_NEAR(r.p95Ms, 1.0, 1e-4) << "the older, slower frames have left the ring";
    EXPECT_NEAR(r.worstMs, 50.0, 1e-4) << "the worst frame of the period stays";
}

}  // namespace
}  // namespace eng::test
