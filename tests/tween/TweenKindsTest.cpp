// Moves, rotations, scales, punches, shakes, jumps and paths on transforms.
#include <algorithm>
#include <cmath>
#include <vector>

#include "TweenFixture.h"

using namespace eng;

namespace {

using Kinds = TweenFixture;

// The absolute value treats q and -q, which are the same rotation, as zero degrees apart, and the
// clamp keeps acos from giving NaN when rounding lifts the dot just above 1. For a 90 degree turn
// the dot is cos 45, about 0.707, and twice its acos gives 90 back.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(1.0f, std::fabs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

TEST_F(Kinds, MovesReachWorldAndLocalTargetsAndOneAxisMovesCombine) {
    GameObject* parent = Make("parent");
    parent->transform().SetPosition(Vector3(10, 0, 0));
    parent->transform().SetLocalScale(Vector3(2.0f));
    GameObject* child = Make("child", &parent->transform());
    Tweens::Move(child->transform(), Vector3(0, 4, 0), 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    // The child starts on its parent at world (10, 0, 0), so half way to (0, 4, 0) is (5, 2, 0).
    // The parent's offset and scale of 2 would show here if the target were taken as a local
    // position.
    ExpectNear(child->transform().position(), Vector3(5, 2, 0));
    Step(0.5f);
    ExpectNear(child->transform().position(), Vector3(0, 4, 0));

    GameObject* go = Make("go");
    Tweens::MoveX(go->transform(), 3.0f, 1.0f);
    Tweens::MoveY(go->transform(), -2.0f, 0.5f);
    Tweens::MoveLocalZ(go->transform(), 1.0f, 2.0f);
    // Eight steps make 2 s, the longest of the three durations. The y move ends at 0.5 s and the x
    // move at 1 s, and their axes must keep those values while z is still moving.
    Step(0.25f, 8);
    ExpectNear(go->transform().position(), Vector3(3, -2, 1));
}

TEST_F(Kinds, RotateModesTakeTheShortWayGoPast360OrAddInLocalAxes) {
    GameObject* a = Make("a");
    a->transform().SetLocalEulerAngles(Vector3(0, 0, 350));
    Tweens::RotateLocal(a->transform(), Vector3(0, 0, 10), 1.0f).SetEase(Ease::Linear);
    Step(0.5f);  // 350 -> 10 through 0, not back through 180
    EXPECT_LT(AngleBetween(a->transform().localRotation(), QuaternionIdentity()), 0.1f);
    Step(0.5f);
    EXPECT_LT(AngleBetween(a->transform().localRotation(), QuaternionFromEuler(Vector3(0, 0, 10))), 0.1f);

    GameObject* b = Make("b");
    Tweens::RotateLocal(b->transform(), Vector3(0, 0, 720), 1.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    GameObject* c = Make("c");
    Tweens::RotateLocal(c->transform(), Vector3(0, 0, 720), 1.0f, RotateMode::Fast).SetEase(Ease::Linear);
    // An eighth of 720 degrees is 90, which shows only if the angles themselves are tweened: as
    // orientations, 0 and 720 are equal.
    Step(0.125f);
    EXPECT_LT(AngleBetween(b->transform().localRotation(), QuaternionFromEuler(Vector3(0, 0, 90))), 0.1f);
    EXPECT_LT(AngleBetween(c->transform().localRotation(), QuaternionIdentity()), 0.1f);  // 720 is no turn

    GameObject* d = Make("d");
    GameObject* e = Make("e");
    const Quaternion start = QuaternionFromEuler(Vector3(0, 90, 0));
    d->transform().SetRotation(start);
    e->transform().SetRotation(start);
    Tweens::RotateLocal(d->transform(), Vector3(0, 0, 90), 1.0f, RotateMode::LocalAxisAdd);
    Tweens::Rotate(e->transform(), Vector3(0, 0, 90), 1.0f, RotateMode::WorldAxisAdd);
    Step(1.0f);
    const Quaternion turn = QuaternionFromEuler(Vector3(0, 0, 90));
    // With start on the left the turn happens about the object's own axes; with turn on the left
    // it happens about the world's. Neither object has a parent, so local and world rotation agree
    // and only the mode matters.
    EXPECT_LT(AngleBetween(d->transform().rotation(), start * turn), 0.1f);
    EXPECT_LT(AngleBetween(e->transform().rotation(), turn * start), 0.1f);
    // The two products are 120 degrees apart, so a mode that used the wrong order could not pass
    // the checks above.
    EXPECT_GT(AngleBetween(start * turn, turn * start), 10.0f);  // the two modes differ here
}

TEST_F(Kinds, ScalesByVectorUniformAndOneAxis) {
    GameObject* go = Make("go");
    Tweens::Scale(go->transform(), Vector3(1, 2, 3), 0.5f);
    Step(0.5f);
    ExpectNear(go->transform().localScale(), Vector3(1, 2, 3));
    Tweens::ScaleZ(go->transform(), 0.5f, 0.5f);
    Step(0.5f);
    // Only z changes; x and y must keep what the vector scale left there.
    ExpectNear(go->transform().localScale(), Vector3(1, 2, 0.5f));
    Tweens::Scale(go->transform(), 4.0f, 0.5f);
    Step(0.5f);
    ExpectNear(go->transform().localScale(), Vector3(4.0f));
}

TEST_F(Kinds, PunchOscillatesAroundTheStartAndEndsExactlyOnIt) {
    GameObject* go = Make("bin");
    go->transform().SetLocalScale(Vector3(1.0f));
    Tweens::PunchScale(go->transform(), Vector3(0.5f), 0.3f, 10, 1.0f);
    float maxX = 1.0f, minX = 1.0f;
    // 36 steps of 1/120 s are the punch's whole 0.3 s, so the checks after the loop see it
    // finished.
    for (int i = 0; i < 36; ++i) {
        Step(1.0f / 120.0f);
        maxX = std::max(maxX, go->transform().localScale().x);
        minX = std::min(minX, go->transform().localScale().x);
    }
    EXPECT_NEAR(maxX, 1.5f, 0.01f);                       // first swing: the full punch
    EXPECT_NEAR(minX, 1.0f - 0.5f * 2.0f / 3.0f, 0.01f);  // back past the start, a third weaker
    // Compared exactly, so an offset left over from the last swing would fail, however small.
    EXPECT_EQ(go->transform().localScale(), Vector3(1.0f));
    EXPECT_FALSE(tweens.IsTweening(*go));

    go->transform().SetLocalPosition(Vector3(2, 3, 4));
    Tweens::PunchPosition(go->transform(), Vector3(0, 1, 0), 0.5f, 4, 0.5f);
    bool moved = false;
    // 70 steps run about 0.58 s, past the 0.5 s punch. The flag remembers that y once rose more
    // than half the punch above 3, since by the end it is back at 3.
    for (int i = 0; i < 70; ++i) {
        Step(1.0f / 120.0f);
        moved = moved || go->transform().localPosition().y > 3.5f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(go->transform().localPosition(), Vector3(2, 3, 4));
}

// Seeds the engine's generator and resets the position before each shake, so two calls with equal
// arguments must give equal samples. The 130 steps last about 1.08 s against a shake of 1 s, so
// the last sample is the resting position and no shake runs on into the next call on the same
// transform.
std::vector<Vector3> ShakeSamples(TweenFixture& f, Transform& t, uint32_t seed, bool snapping,
                                  float strength) {
    f.engine.random.Seed(seed);
    t.SetLocalPosition(Vector3(1, 2, 3));
    Tweens::ShakePosition(t, 1.0f, strength, 10, 90.0f, snapping, true);
    std::vector<Vector3> out;
    for (int i = 0; i < 130; ++i) {
        f.tweens.Animate(1.0f / 120.0f, 1.0f / 120.0f);
        out.push_back(t.localPosition());
    }
    return out;
}

TEST_F(Kinds, ShakeStaysWithinItsStrengthRepeatsWithTheSeedAndEndsWhereItStarted) {
    GameObject* cam = Make("camera");
    const auto a = ShakeSamples(*this, cam->transform(), 7, false, 0.3f);
    float furthest = 0.0f;
    for (const Vector3& p : a) furthest = std::max(furthest, glm::length(p - Vector3(1, 2, 3)));
    // The lower bound proves that the camera really shook; without it a shake that did nothing
    // would pass the limit below.
    EXPECT_GT(furthest, 0.1f);
    EXPECT_LE(furthest, 0.3f + 1e-4f);
    EXPECT_EQ(a.back(), Vector3(1, 2, 3));
    EXPECT_EQ(ShakeSamples(*this, cam->transform(), 7, false, 0.3f), a);
    EXPECT_NE(ShakeSamples(*this, cam->transform(), 8, false, 0.3f), a);

    // Strength 3 is needed here: the start is on whole numbers, and offsets of at most 0.3 would
    // round straight back to it, leaving no snapped movement to check.
    for (const Vector3& p : ShakeSamples(*this, cam->transform(), 7, true, 3.0f)) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        EXPECT_EQ(p.z, std::round(p.z));
    }
}

TEST_F(Kinds, JumpReachesItsApexAndLandsExactlyOnTheEnd) {
    GameObject* cube = Make("cube");
    Tweens::Jump(cube->transform(), Vector3(4, 0, 2), 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    float apex = 0.0f;
    // Steps of 0.125 add up without rounding in binary, so the fourth lands exactly on 0.5 and
    // samples the very top of the arc.
    for (int i = 0; i < 4; ++i) {
        Step(0.125f);
        apex = std::max(apex, cube->transform().position().y);
    }
    ExpectNear(cube->transform().position(), Vector3(2, 2, 1));  // half way: straight across, top of the arc
    for (int i = 0; i < 4; ++i) {
        Step(0.125f);
        apex = std::max(apex, cube->transform().position().y);
    }
    EXPECT_FLOAT_EQ(apex, 2.0f);
    EXPECT_EQ(cube->transform().position(), Vector3(4, 0, 2));

    // Two jumps touch down half way; a raised end is reached exactly.
    cube->transform().SetPosition(Vector3(0.0f));
    Tweens::Jump(cube->transform(), Vector3(2, 1, 0), 3.0f, 2, 1.0f).SetEase(Ease::Linear);
    Step(0.25f);
    // A quarter of the way is the top of the first of two jumps, so the arc gives its full 3. The
    // rise of 1 to the raised end follows an out-quad curve even under the linear ease: 1 - 0.75 *
    // 0.75 = 0.4375, or 3.4375 in all.
    EXPECT_NEAR(cube->transform().position().y, 3.0f + 1.0f * (1.0f - 0.75f * 0.75f), 1e-4f);
    Step(0.25f);
    EXPECT_NEAR(cube->transform().position().y, 0.75f, 1e-4f);  // only the spread height change
    Step(0.5f);
    EXPECT_EQ(cube->transform().position(), Vector3(2, 1, 0));

    // With the default ease the apex comes early, where out-quad reaches one half.
    cube->transform().SetPosition(Vector3(0.0f));
    Tweens::Jump(cube->transform(), Vector3(0, 0, 0), 1.0f, 1, 1.0f);
    // Out-quad is 1 - (1 - t)^2, which equals 0.5 at t = 1 - sqrt(0.5), about 0.293 s. Start and
    // end are the same point, so y is the arc alone.
    Step(1.0f - std::sqrt(0.5f));
    EXPECT_NEAR(cube->transform().position().y, 1.0f, 1e-4f);
}

TEST_F(Kinds, LinearPathPassesThroughItsWaypointsAtConstantSpeed) {
    GameObject* hand = Make("hand");
    const Vector3 points[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The path begins at the hand's own position, the origin, which is not in the list. That makes
    // three legs of length 1 in 1.5 s, or 0.5 units for every 0.25 s.
    Tweens::Path(hand->transform(), points, 1.5f, PathType::Linear).SetEase(Ease::Linear);
    Step(0.25f);
    ExpectNear(hand->transform().position(), Vector3(0.5f, 0, 0));
    Step(0.25f);
    ExpectNear(hand->transform().position(), Vector3(1, 0, 0));
    Step(0.5f);
    ExpectNear(hand->transform().position(), Vector3(1, 1, 0));
    Step(0.5f);
    EXPECT_EQ(hand->transform().position(), Vector3(0, 1, 0));
}

TEST_F(Kinds, CatmullRomPathCurvesThroughEveryWaypoint) {
    GameObject* hand = Make("hand");
    const Vector3 points[] = {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    Tweens::Path(hand->transform(), points, 2.0f, PathType::CatmullRom, PathMode::Full3D, 20)
        .SetEase(Ease::Linear);
    float nearest[3] = {1e9f, 1e9f, 1e9f};
    float offLine = 0.0f;
    // Matches the hand's starting point, so the first measured step is a real one and does not
    // upset the minimum or maximum.
    Vector3 prev(0.0f);
    float minStep = 1e9f, maxStep = 0.0f;
    for (int i = 0; i < 480; ++i) {
        Step(1.0f / 240.0f);
        const Vector3 p = hand->transform().position();
        for (int k = 0; k < 3; ++k) nearest[k] = std::min(nearest[k], glm::length(p - points[k]));
        // Distance from the polyline's first leg (the x axis from 0 to 2), while on it.
        if (p.x > 0.2f && p.x < 1.8f && p.y < 1.0f) offLine = std::max(offLine, std::fabs(p.y));
        const float stepLength = glm::length(p - prev);
        minStep = std::min(minStep, stepLength);
        maxStep = std::max(maxStep, stepLength);
        prev = p;
    }
    // The straight legs total 6 units, so one of the 480 steps covers roughly 0.0125, and a curve
    // that crosses a waypoint leaves a sample well within 0.02 of it.
    for (int k = 0; k < 3; ++k) EXPECT_LT(nearest[k], 0.02f) << "waypoint " << k;
    EXPECT_GT(offLine, 0.01f);            // a curve, not the straight legs
    EXPECT_LT(maxStep, minStep * 1.25f);  // near constant speed from the length table
    EXPECT_EQ(hand->transform().position(), points[2]);
}

}  // namespace
