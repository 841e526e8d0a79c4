/*
 * Checks the mathematics under the tweens: easing functions against a table of reference numbers,
 * animation curves at and between their keys, and the callable wrapper InlineFunction. The tests
 * call these directly on plain values, with no engine or frame stepping, and share only the
 * constant table. The expected numbers are fixed or computed in the test, so a change to a formula
 * shows up as a mismatch at a named ease and time.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "platform/tween.h"

using namespace eng;

namespace {

// One row of the table. The values belong by index to the times in the test's ts array, so the two
// must keep the same order: for InQuad, values[1] is 0.25 * 0.25 = 0.0625.
struct EaseRow {
    Ease ease;
    const char* name;
    std::array<float, 5> values;  // at t = 0.1, 0.25, 0.5, 0.75, 0.9
};

// Reference values from Penner's equations (InOut variants composed from In and Out), computed in
// double precision outside this code base.
const EaseRow kEases[] = {
    {Ease::Linear, "Linear", {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}},
    {Ease::InSine, "InSine", {0.0123116594f, 0.0761204675f, 0.292893219f, 0.617316568f, 0.843565535f}},
    {Ease::OutSine, "OutSine", {0.156434465f, 0.382683432f, 0.707106781f, 0.923879533f, 0.987688341f}},
    {Ease::InOutSine, "InOutSine", {0.0244717419f, 0.146446609f, 0.5f, 0.853553391f, 0.975528258f}},
    {Ease::InQuad, "InQuad", {0.01f, 0.0625f, 0.25f, 0.5625f, 0.81f}},
    {Ease::OutQuad, "OutQuad", {0.19f, 0.4375f, 0.75f, 0.9375f, 0.99f}},
    {Ease::InOutQuad, "InOutQuad", {0.02f, 0.125f, 0.5f, 0.875f, 0.98f}},
    {Ease::InCubic, "InCubic", {0.001f, 0.015625f, 0.125f, 0.421875f, 0.729f}},
    {Ease::OutCubic, "OutCubic", {0.271f, 0.578125f, 0.875f, 0.984375f, 0.999f}},
    {Ease::InOutCubic, "InOutCubic", {0.004f, 0.0625f, 0.5f, 0.9375f, 0.996f}},
    {Ease::InQuart, "InQuart", {0.0001f, 0.00390625f, 0.0625f, 0.31640625f, 0.6561f}},
    {Ease::OutQuart, "OutQuart", {0.3439f, 0.68359375f, 0.9375f, 0.99609375f, 0.9999f}},
    {Ease::InOutQuart, "InOutQuart", {0.0008f, 0.03125f, 0.5f, 0.96875f, 0.9992f}},
    {Ease::InQuint, "InQuint", {1e-05f, 0.0009765625f, 0.03125f, 0.237304688f, 0.59049f}},
    {Ease::OutQuint, "OutQuint", {0.40951f, 0.762695312f, 0.96875f, 0.999023438f, 0.99999f}},
    {Ease::InOutQuint, "InOutQuint", {0.00016f, 0.015625f, 0.5f, 0.984375f, 0.99984f}},
    {Ease::InExpo, "InExpo", {0.001953125f, 0.00552427173f, 0.03125f, 0.176776695f, 0.5f}},
    {Ease::OutExpo, "OutExpo", {0.5f, 0.823223305f, 0.96875f, 0.994475728f, 0.998046875f}},
    {Ease::InOutExpo, "InOutExpo", {0.001953125f, 0.015625f, 0.5f, 0.984375f, 0.998046875f}},
    {Ease::InCirc, "InCirc", {0.00501256289f, 0.0317541634f, 0.133974596f, 0.338562172f, 0.564110106f}},
    {Ease::OutCirc, "OutCirc", {0.435889894f, 0.661437828f, 0.866025404f, 0.968245837f, 0.994987437f}},
    {Ease::InOutCirc, "InOutCirc", {0.0101020514f, 0.0669872981f, 0.5f, 0.933012702f, 0.989897949f}},
    {Ease::InElastic, "InElastic", {0.001953125f, -0.00552427173f, -0.015625f, 0.0883883476f, -0.25f}},
    {Ease::OutElastic, "OutElastic", {1.25f, 0.911611652f, 1.015625f, 1.00552427f, 0.998046875f}},
    {Ease::InOutElastic, "InOutElastic", {0.000339156597f, 0.0119694444f, 0.5f, 0.988030556f, 0.999660843f}},
    {Ease::InBack, "InBack", {-0.01431422f, -0.0641365625f, -0.0876975f, 0.182590312f, 0.59117202f}},
    {Ease::OutBack, "OutBack", {0.40882798f, 0.817409688f, 1.0876975f, 1.06413656f, 1.01431422f}},
    {Ease::InOutBack, "InOutBack", {-0.037518552f, -0.0996818437f, 0.5f, 1.09968184f, 1.03751855f}},
    {Ease::InBounce, "InBounce", {0.011875f, 0.02734375f, 0.234375f, 0.52734375f, 0.924375f}},
    {Ease::OutBounce, "OutBounce", {0.075625f, 0.47265625f, 0.765625f, 0.97265625f, 0.988125f}},
    {Ease::InOutBounce, "InOutBounce", {0.03f, 0.1171875f, 0.5f, 0.8828125f, 0.97f}},
};

// Walks through the table for each ease. The values are compared as they are and not checked for a
// 0 to 1 range, because Back and Elastic leave it on purpose: OutBack is 1.0876975 at t = 0.5.
TEST(Ease, EachEaseMatchesItsFormulaAtKeyPoints) {
    const float ts[5] = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};
    for (const EaseRow& row : kEases) {
        // Adds the ease's name to a failure message; without it only the time would be known.
        SCOPED_TRACE(row.name);
        // The end points are the same for each ease, so they are checked here and left out of the
        // table.
        EXPECT_NEAR(EvaluateEase(row.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EvaluateEase(row.ease, 1.0f), 1.0f, 1e-6f);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(EvaluateEase(row.ease, ts[i]), row.values[i], 2e-6f) << "t=" << ts[i];
    }
}

TEST(Ease, UnsetIsTheDefaultOutQuadAndParametersReshapeBackAndElastic) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    // Several times are compared, because two different eases may agree at a single one.
    for (float t : {0.1f, 0.3f, 0.6f, 0.95f})
        EXPECT_FLOAT_EQ(EvaluateEase(Ease::Unset, t), EvaluateEase(Ease::OutQuad, t));
    // Overshoot 0.5: 0.25 * (1.5 * 0.5 - 0.5) at t = 0.5.
    EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 0.5f), 0.0625f, 1e-6f);
    // Amplitude 2, period 0.4 at t = 0.1: 2 * 2^-1 * sin((0.1 - s) * 2pi / 0.4) + 1, s = 0.4/(2pi) *
    // asin(0.5).
    const float s = 0.4f / (2.0f * 3.14159265f) * std::asin(0.5f);
    // At t = 0.1 the decay factor is 2^-1, which cancels the amplitude of 2. That is why only the
    // sine and the added 1 remain in the expected value.
    EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.1f, 2.0f, 0.4f),
                1.0f + std::sin((0.1f - s) * 2.0f * 3.14159265f / 0.4f), 1e-5f);
}

TEST(AnimationCurve, HermiteSegmentsClampedOutsideTheKeys) {
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    // The line rises by 2 over one unit of time, so 0.25 gives 0.5. Outside the keys the curve
    // holds its end values instead of going on: -1 gives 0 and 3 gives 2, not 6.
    EXPECT_NEAR(line.Evaluate(0.25f), 0.5f, 1e-6f);
    EXPECT_NEAR(line.Evaluate(-1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(line.Evaluate(3.0f), 2.0f, 1e-6f);
    // Flat tangents: smoothstep.
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Smoothstep is 3t² - 2t³; at 0.25 that is 0.1875 - 0.03125 = 0.15625, clearly different from
    // the 0.25 of a straight line.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
    // Three keys: the middle one is hit exactly.
    const AnimationCurve bump({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(bump.Evaluate(0.5f), 1.0f, 1e-6f);
    // Half way through the second segment, which falls from 1 to 0 with flat tangents, so by
    // symmetry the value is 0.5.
    EXPECT_NEAR(bump.Evaluate(0.75f), 0.5f, 1e-6f);
    // A curve without keys has nothing to interpolate and must return 0 instead of reading a key.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST(InlineFunction, SmallCallablesStayInPlaceLargeOnesMoveToTheHeap) {
    int calls = 0;
    InlineFunction<void()> small = [&calls] { ++calls; };
    EXPECT_FALSE(small.onHeap());
    std::array<char, 128> big{};
    // A marker other than zero: getting 3 back after the move shows that the captured array came
    // along and was not replaced by an empty one.
    big[5] = 3;
    // The array is captured by value, so the callable itself is at least 128 bytes, too big for
    // the in-place storage.
    InlineFunction<int()> large = [big] { return int(big[5]); };
    EXPECT_TRUE(large.onHeap());
    InlineFunction<int()> moved = std::move(large);
    // Moving leaves the source empty, so it tests as false and must not be called any more.
    EXPECT_FALSE(large);
    EXPECT_EQ(moved(), 3);
    small();
    InlineFunction<void()> other;
    // Move assignment of a callable stored in place, into an object that was empty before. One
    // call before and one after the move make the count 2, both through the same captured
    // reference.
    other = std::move(small);
    other();
    EXPECT_EQ(calls, 2);
    // An empty std::function has to become an empty InlineFunction. If it were wrapped as an
    // ordinary callable, the result would test as true and throw when called.
    InlineFunction<void()> empty = std::function<void()>();
    EXPECT_FALSE(empty);
}

}  // namespace
