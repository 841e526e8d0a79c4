#include <gtest/gtest.h>

#include "platform/render/FrameBudget.h"

namespace eng::test {
namespace {

// Frame times that add up exactly, so that periods close on the frame that ends them.
constexpr double kSlowMs = 31.25, kFastMs = 7.8125, kMinimisedMs = 250.0;

// Frames of frameMs for `seconds`; the number of step-downs asked for.
int Frames(FrameBudget& b, double seconds, double frameMs, bool paused = false) {
    int steps = 0;
    const int frames = int(seconds * 1000.0 / frameMs + 0.5);
    for (int i = 0; i < frames; ++i) steps += b.Record(frameMs / 1000.0, paused);
    return steps;
}

TEST(FrameBudget, StepsDownAfterTheStartPeriodsWhenFramesKeepMissing) {
    FrameBudget b(1.0, 16.7, 2);
    EXPECT_EQ(Frames(b, 2.0, kSlowMs), 0) << "the start-up's periods are not judged";
    EXPECT_EQ(Frames(b, 1.0, kSlowMs), 0) << "one missed period is not a row";
    EXPECT_EQ(Frames(b, 1.0, kSlowMs), 1);
    EXPECT_NEAR(b.lastP95Ms(), kSlowMs, 1e-3);
    EXPECT_EQ(Frames(b, 1.0, kSlowMs), 0) << "the period after a change is not judged";
    EXPECT_EQ(Frames(b, 2.0, kSlowMs), 1);
    EXPECT_EQ(Frames(b, 10.0, kFastMs), 0) << "frames within the budget";
}

TEST(FrameBudget, FramesWhilePausedOrMinimisedNeverStepDown) {
    FrameBudget b(1.0, 16.7, 2);
    EXPECT_EQ(Frames(b, 3.0, kFastMs), 0);
    // Minimised: a window that is not shown may present slowly (or at a crawl) for as long as it is.
    EXPECT_EQ(Frames(b, 30.0, kMinimisedMs, true), 0);
    // Back: the first frame spans the pause, the first period warms the scene up again.
    EXPECT_FALSE(b.Record(30.0, false));
    EXPECT_EQ(Frames(b, 1.0, kSlowMs), 0);
    EXPECT_EQ(Frames(b, 5.0, kFastMs), 0);
    EXPECT_NEAR(b.lastP95Ms(), kFastMs, 1e-3);

    // Paused in the middle of a slow period: what came before the pause is dropped, and a pause
    // breaks a row of misses.
    EXPECT_EQ(Frames(b, 1.0, kSlowMs), 0) << "one miss";
    EXPECT_EQ(Frames(b, 0.5, kSlowMs), 0);
    EXPECT_EQ(Frames(b, 5.0, kMinimisedMs, true), 0);
    EXPECT_FALSE(b.Record(5.0, false));
    EXPECT_EQ(Frames(b, 1.0, kSlowMs), 0) << "the settling period";
    EXPECT_EQ(Frames(b, 1.0, kSlowMs), 0) << "a first miss again";
    EXPECT_EQ(Frames(b, 1.0, kSlowMs), 1) << "a machine that stays slow still steps down";
}

TEST(FrameBudget, APauseDuringTheStartUpStillLeavesItsPeriodsOut) {
    FrameBudget b(1.0, 16.7, 1);
    EXPECT_EQ(Frames(b, 1.0, kSlowMs), 0);
    EXPECT_EQ(Frames(b, 2.0, kMinimisedMs, true), 0);
    b.Record(2.0, false);
    EXPECT_EQ(Frames(b, 1.0, kSlowMs), 0) << "the second start period";
    EXPECT_EQ(Frames(b, 1.0, kSlowMs), 1);
}

}  // namespace
}  // namespace eng::test
