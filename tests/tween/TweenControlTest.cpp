// Time, callbacks, handles and control by target, on plain values bound to objects.
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace eng;

namespace {

using Control = TweenFixture;

TEST_F(Control, FloatTweenFollowsItsEaseAndCompletesOnce) {
    GameObject* go = Make("a");
    float v = 0.0f;
    int done = 0;
    Tween t = Tweens::To<float>(
                  go, [&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++done; });
    // A quarter of the way from 0 to 10 is 2.5; the next step brings the time to 0.75 s and the
    // value to 7.5.
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 2.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 7.5f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.75f);
    // The time is now 1.25 s in a tween of 1 s. The value must stop at exactly 10 and not run on
    // to 12.5.
    Step(0.5f);
    EXPECT_EQ(v, 10.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.IsActive());
    // A finished handle does nothing.
    t.Complete();
    t.Kill(true);
    // A value the tween did not write: if the finished tween still called its setter, the 3 would
    // be overwritten in the next step.
    v = 3.0f;
    Step(1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(v, 3.0f);
}

TEST_F(Control, DefaultEaseIsOutQuad) {
    float v = 0.0f;
    Tweens::Float(nullptr, 0.0f, 10.0f, 1.0f, [&](float x) { v = x; });
    // OutQuad at half time is 1 - 0.5² = 0.75, so 7.5; a linear default would give 5.
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 7.5f);
}

TEST_F(Control, CurveEaseEndsOnTheCurvesLastValue) {
    float v = -1.0f;
    const AnimationCurve bump({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    Tweens::Float(nullptr, 2.0f, 4.0f, 1.0f, [&](float x) { v = x; }).SetEase(bump);
    // The curve is 1 at 0.5, so the value is 2 + (4 - 2) * 1 = 4, the end value already at half
    // time.
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 4.0f);
    // The curve's last key is 0, so the tween finishes on its start value 2. Setting the end value
    // 4 on completion would make it jump.
    Step(0.6f);
    EXPECT_FLOAT_EQ(v, 2.0f);
}

TEST_F(Control, ZeroDurationAppliesAtOnceAndCompletesAtTheNextStep) {
    GameObject* go = Make("a");
    std::vector<std::string> log;
    go->transform().SetLocalScale(Vector3(3.0f));
    // The callback is attached only after Scale has returned. Completion therefore waits for the
    // next step, or the callback would be missed.
    Tween t = Tweens::Scale(go->transform(), 0.0f, 0.0f).OnComplete([&] { log.push_back("done"); });
    ExpectNear(go->transform().localScale(), Vector3(0.0f));  // in the same call
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(log.empty());
    Step(0.01f);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_FALSE(t.IsActive());

    // Given a delay before its first step, it is put back and applied after the delay.
    go->transform().SetLocalScale(Vector3(3.0f));
    Tweens::Scale(go->transform(), 1.0f, 0.0f).SetDelay(0.5f);
    ExpectNear(go->transform().localScale(), Vector3(3.0f));
    // 0.3 s is still within the delay of 0.5 s; the second 0.3 s makes 0.6 s and passes it.
    Step(0.3f);
    ExpectNear(go->transform().localScale(), Vector3(3.0f));
    Step(0.3f);
    ExpectNear(go->transform().localScale(), Vector3(1.0f));
}

TEST_F(Control, StartValueIsReadWhenTheDelayEnds) {
    GameObject* go = Make("a");
    float v = 0.0f;
    Tweens::To<float>(
        go, [&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(1.0f);
    Step(0.5f);
    EXPECT_EQ(v, 0.0f);
    v = 6.0f;  // changed by something else during the delay
    // The delay of 1 s ends with this step, and only now is the getter read, giving 6. Half a
    // second later the value is 6 + 0.5 * (10 - 6) = 8.
    Step(0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 8.0f);  // half way from 6 to 10
}

TEST_F(Control, CallbacksRunInStartOrderAndDelaysShiftThem) {
    std::vector<std::string> log;
    auto tween = [&](const char* name, float duration, float delay) {
        // The name is captured by value because the callback runs long after this lambda has
        // returned; the log outlives the steps and can be captured by reference.
        Tweens::Delay(nullptr, duration, [&log, name] { log.push_back(name); }).SetDelay(delay);
    };
    tween("a", 0.3f, 0.0f);
    tween("b", 0.1f, 0.25f);  // ends at 0.35
    tween("c", 0.2f, 0.0f);
    tween("d", 0.05f, 0.0f);
    // At 0.1 s only d (0.05 s) is due, and at 0.2 s c follows, although a and b were started
    // before it.
    Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"d"}));
    Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"d", "c"}));
    Step(0.2f);  // a (0.3) and b (0.35) in the same step: start order
    EXPECT_EQ(log, (std::vector<std::string>{"d", "c", "a", "b"}));
}

TEST_F(Control, LeftoverTimeCarriesIntoTweensStartedByTheCallback) {
    // A loop of 0.25 s tweens stepped by 0.1875 s: with the carry the loop keeps real time
    // (12 rounds in 3 s); dropping the leftover would give 8.
    int rounds = 0;
    float v = 0.0f;
    // The callback starts a tween that has the same callback again. It captures itself by
    // reference, so the variable has to outlive each step that may call it.
    std::function<void()> next = [&] {
        ++rounds;
        Tweens::Float(nullptr, 0.0f, 1.0f, 0.25f, [&](float x) { v = x; })
            .SetEase(Ease::Linear)
            .OnComplete(next);
    };
    Tweens::Float(nullptr, 0.0f, 1.0f, 0.25f, [&](float x) { v = x; }).SetEase(Ease::Linear).OnComplete(next);
    // 16 * 0.1875 is exactly 3 s, or 12 rounds of 0.25 s. Both lengths are exact in binary, so
    // rounding cannot push the last round past the end. Without the carry each round would need
    // two steps, which gives 8.
    Step(0.1875f, 16);
    EXPECT_EQ(rounds, 12);
    Step(0.1875f);  // 3.1875 s: 0.1875 into round 13
    // 0.1875 / 0.25 = 0.75 of the current round.
    EXPECT_NEAR(v, 0.75f, 1e-4f);
}

TEST_F(Control, KillAndCompleteByTarget) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    int doneA = 0, doneB = 0;
    Tweens::Move(a->transform(), Vector3(10, 0, 0), 1.0f).OnComplete([&] { ++doneA; });
    Tweens::Scale(a->transform(), 2.0f, 1.0f).OnComplete([&] { ++doneA; });
    Tweens::MoveLocal(b->transform(), Vector3(0, 4, 0), 1.0f).OnComplete([&] { ++doneB; });
    Step(0.5f);
    // Remembered so that the check after the kill can prove that the object neither went on nor
    // jumped to its end.
    const Vector3 aAt = a->transform().position();
    EXPECT_TRUE(tweens.IsTweening(*a));
    EXPECT_TRUE(tweens.IsTweening(a->transform()));  // an object and its transform are one target

    // The move and the scale both count, as they share the target. A plain kill runs no callback,
    // so doneA stays 0.
    EXPECT_EQ(tweens.KillTarget(*a), 2);
    EXPECT_FALSE(tweens.IsTweening(a->transform()));
    EXPECT_TRUE(tweens.IsTweening(*b));
    Step(1.0f);
    ExpectNear(a->transform().position(), aAt);  // stopped where it was
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);

    Tweens::MoveLocal(b->transform(), Vector3(0, -4, 0), 1.0f).OnComplete([&] { ++doneB; });
    Step(0.1f);
    // Completing puts the object on its end position after only 0.1 s and runs the callback,
    // raising doneB from 1 to 2. The tween is then gone, so completing b again finds 0.
    EXPECT_EQ(tweens.CompleteTarget(b->transform()), 1);
    ExpectNear(b->transform().localPosition(), Vector3(0, -4, 0));
    EXPECT_EQ(doneB, 2);
    EXPECT_EQ(tweens.CompleteTarget(*b), 0);

    // Kill with completion on a handle.
    Tween t = Tweens::Scale(a->transform(), 5.0f, 1.0f).OnComplete([&] { ++doneA; });
    // Unlike KillTarget above, this sets the end value 5 and runs the callback before the tween is
    // dropped.
    t.Kill(true);
    ExpectNear(a->transform().localScale(), Vector3(5.0f));
    EXPECT_EQ(doneA, 1);
}

TEST_F(Control, CompleteAllRunsEachCallbackOnceThenKillAllStopsTheLoopsTheyStarted) {
    GameObject* rays = Make("rays");
    int turns = 0, others = 0;
    // Each finished turn starts the next, a loop without an end. This is the case in which
    // completing everything could run for ever.
    std::function<void()> again = [&] {
        ++turns;
        Tweens::RotateLocal(rays->transform(), Vector3(0, 0, 90), 1.0f, RotateMode::LocalAxisAdd)
            .OnComplete(again);
    };
    Tweens::RotateLocal(rays->transform(), Vector3(0, 0, 90), 1.0f, RotateMode::LocalAxisAdd)
        .OnComplete(again);
    float v = 0.0f;
    Tweens::Float(nullptr, 0.0f, 1.0f, 5.0f, [&](float x) { v = x; }).OnComplete([&] { ++others; });
    // Only the two tweens present at the call are completed. The turn started by the callback is
    // left alone, so turns is 1 and one tween remains active.
    EXPECT_EQ(tweens.CompleteAll(), 2);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 1u);  // the next turn
    EXPECT_EQ(tweens.KillAll(), 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // Twice the length of a turn, so a turn that had survived KillAll would have raised the count.
    Step(2.0f);
    EXPECT_EQ(turns, 1);
}

TEST_F(Control, DestroyedTargetsEndTheirTweensWithoutCallbacks) {
    GameObject* a = Make("a");
    GameObject* parent = Make("parent");
    GameObject* child = Make("child", &parent->transform());
    int callbacks = 0;
    Tween onA = Tweens::Move(a->transform(), Vector3(1, 0, 0), 0.1f).OnComplete([&] { ++callbacks; });
    Tween onChild = Tweens::Scale(child->transform(), 2.0f, 0.1f).OnComplete([&] { ++callbacks; });
    Tween delayed = Tweens::Delay(a, 0.05f, [&] { ++callbacks; });

    // Destroy is deferred to the end of the frame, but the object already counts as gone.
    Destroy(a);
    // The child is not destroyed by name here; its tween must end because its parent goes.
    Destroy(parent);
    // Longer than each of the three tweens (0.1, 0.1 and 0.05 s), so the callbacks would have run
    // if the targets still counted.
    Step(0.2f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(onA.IsActive());
    EXPECT_FALSE(onChild.IsActive());
    EXPECT_FALSE(delayed.IsActive());

    GameObject* b = Make("b");
    Tween onB = Tweens::Move(b->transform(), Vector3(1, 0, 0), 1.0f).OnComplete([&] { ++callbacks; });
    DestroyImmediate(b);
    // Completing through a handle must not reach the setter or the callback of a target that is
    // already gone.
    onB.Complete();
    Step(2.0f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Control, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    GameObject* go = Make("button");
    float scaled = 0.0f, unscaled = 0.0f;
    Tweens::Float(go, 0.0f, 1.0f, 0.5f, [&](float x) { scaled = x; }).SetEase(Ease::Linear);
    Tweens::Float(go, 0.0f, 1.0f, 0.5f, [&](float x) { unscaled = x; }).SetEase(Ease::Linear).SetUnscaled();
    engine.time.timeScale = 0.0f;
    // 30 / 120 = 0.25 s is half of the 0.5 s tween. The real frame is used instead of Step because
    // the time scale is applied there.
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 120.0f);  // 0.25 s through the real frame
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 120.0f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(scaled, 0.0f);
    // At double speed 30 frames give 0.25 s of real time but 0.5 s of scaled time, just the full
    // length of the waiting tween.
    engine.time.timeScale = 2.0f;
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 120.0f);
    EXPECT_EQ(scaled, 1.0f);
}

TEST_F(Control, CallbacksMayStartKillAndCompleteTweens) {
    std::vector<std::string> log;
    float later = 0.0f, fresh = 0.0f, other = 0.0f;
    // The handles are declared first so that the callback can refer to them; they are filled
    // before the first step runs it.
    Tween laterTween, otherTween, self;
    // It is started first, so in the shared step it runs before laterTween, which ends at the same
    // 0.1 s. Swapping the two would let laterTween finish before it could be killed.
    self = Tweens::Delay(nullptr, 0.1f, [&] {
        log.push_back("first");
        self.Kill();            // itself: already finished, nothing happens
        laterTween.Kill();      // due in this very step: must not run
        otherTween.Complete();  // runs its callback now, once
        Tweens::Float(nullptr, 0.0f, 1.0f, 0.1f, [&](float x) { fresh = x; })
            .SetEase(Ease::Linear)
            .OnComplete([&] { log.push_back("fresh"); });
    });
    laterTween = Tweens::Float(nullptr, 0.0f, 1.0f, 0.1f, [&](float x) { later = x; }).OnComplete([&] {
        log.push_back("later");
    });
    otherTween = Tweens::Float(nullptr, 0.0f, 1.0f, 5.0f, [&](float x) { other = x; }).OnComplete([&] {
        log.push_back("other");
    });
    Step(0.15f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "other"}));
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(later, 0.0f);  // killed before its turn in the step
    // The new tween starts with the 0.05 s left over; it was not stepped again in that step.
    EXPECT_EQ(fresh, 0.0f);
    // 0.05 s carried over plus 0.02 s makes 0.07 of 0.1 s, hence 0.7. Without the carry it would
    // be 0.2.
    Step(0.02f);
    EXPECT_NEAR(fresh, 0.7f, 1e-4f);
    Step(0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "other", "fresh"}));

    // KillAll from inside a callback stops the rest of the step.
    int runs = 0;
    Tweens::Delay(nullptr, 0.1f, [&] {
        ++runs;
        tweens.KillAll();
    });
    Tweens::Delay(nullptr, 0.1f, [&] { ++runs; });
    // Both delays are due in this step. The first one kills the second before its turn, so runs
    // stays at 1.
    Step(0.2f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Control, HandlesAreWeakAcrossSlotReuseAndEngines) {
    float v = 0.0f;
    Tween old = Tweens::Float(nullptr, 0.0f, 1.0f, 0.1f, [&](float x) { v = x; });
    Step(0.2f);
    Step(0.0f);
    // Read after the finished tween's slot has been given free, so that an unchanged size below
    // means reuse and not growth.
    const size_t pool = tweens.PoolSize();
    float w = 0.0f;
    Tween fresh = Tweens::Float(nullptr, 0.0f, 1.0f, 1.0f, [&](float x) { w = x; });
    EXPECT_EQ(tweens.PoolSize(), pool);  // the finished slot was reused
    // The old handle may now point at the slot that fresh occupies. Killing or completing through
    // it must leave the new tween alone, which a handle made of the slot number alone could not
    // ensure.
    old.Kill();
    old.Complete();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old == fresh);

    Tween fromDeadEngine;
    {
        // A tween started while this second engine lives belongs to it and ends with it at the
        // closing brace. The captured x goes too, so completing the handle afterwards must not
        // call the setter.
        Engine other;
        float x = 0.0f;
        fromDeadEngine = Tweens::Float(nullptr, 0.0f, 1.0f, 1.0f, [&x](float y) { x = y; });
        EXPECT_TRUE(fromDeadEngine.IsActive());
    }
    EXPECT_FALSE(fromDeadEngine.IsActive());
    fromDeadEngine.Complete();
    EXPECT_TRUE(fresh.IsActive());
}

TEST_F(Control, ASetterThatThrowsIsLoggedAndEndsOnlyItsTween) {
    std::vector<std::string> logged;
    int key = 0;
    // The address of key identifies this listener. The same address is needed for Remove at the
    // end, since the handler refers to locals that are gone once the test returns.
    Log::messageReceived().Add(&key, [&](const std::string& m, const std::string&, LogType type) {
        if (type == LogType::Exception) logged.push_back(m);
    });
    float v = 0.0f;
    Tween bad =
        Tweens::Float(nullptr, 0.0f, 1.0f, 1.0f, [](float) { throw std::runtime_error("bad setter"); });
    Tweens::Float(nullptr, 0.0f, 1.0f, 0.5f, [&](float x) { v = x; });
    // The exception must not leave Step: the throwing tween ends and is logged once, and the other
    // one goes on to finish after two steps of 0.25 s.
    Step(0.25f);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(logged, std::vector<std::string>{"bad setter"});
    Step(0.25f);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    Log::messageReceived().Remove(&key);
}

TEST_F(Control, RelativeEndValuesAddToTheStart) {
    GameObject* go = Make("a");
    go->transform().SetPosition(Vector3(1, 2, 3));
    // The end is start plus offset, (1, 2, 3) + (0, 5, 0) = (1, 7, 3). Taken as an absolute
    // position it would be (0, 5, 0).
    Tweens::Move(go->transform(), Vector3(0, 5, 0), 1.0f).SetRelative();
    Step(1.0f);
    ExpectNear(go->transform().position(), Vector3(1, 7, 3));
}

}  // namespace
