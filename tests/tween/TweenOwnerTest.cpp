// Tweens owned by the component that starts them: they end with it even while their target lives on,
// and no callback, getter or setter runs on it once it is gone.
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/codecs.h"

using namespace eng;

namespace {

int g_calls = 0;  // every callback, getter and setter below, counted outside the owner

// A component that starts tweens on another object and keeps their callbacks' effects in itself, as
// game components do (a freed one is a use-after-free under the sanitizer build).
class Starter : public Component {
    ENG_COMPONENT(Starter, Component)
public:
    template <class B>
    static void Reflect(B&) {}
    int completions = 0;
    float value = 0.0f;
    void Done() {
        ++completions;
        ++g_calls;
    }
};
ENG_REGISTER(Starter)

struct Kind {
    const char* name;
    std::function<Tween(Starter&, GameObject& target)> start;
};

// The kinds the game starts: rotations, moves, scales, jumps, punches, property tweens and delays.
const std::vector<Kind>& AllKinds() {
    static const std::vector<Kind> kinds = {
        {"RotateLocal",
         [](Starter& s, GameObject& t) {
             return Tweens::By(s).RotateLocal(t.transform(), Vector3(0, 0, 90), 0.5f,
                                              RotateMode::LocalAxisAdd);
         }},
        {"Move",
         [](Starter& s, GameObject& t) { return Tweens::By(s).Move(t.transform(), Vector3(1, 2, 3), 0.5f); }},
        {"MoveY", [](Starter& s, GameObject& t) { return Tweens::By(s).MoveY(t.transform(), 2.0f, 0.5f); }},
        {"MoveLocalX",
         [](Starter& s, GameObject& t) { return Tweens::By(s).MoveLocalX(t.transform(), 2.0f, 0.5f); }},
        {"Scale", [](Starter& s, GameObject& t) { return Tweens::By(s).Scale(t.transform(), 0.0f, 0.5f); }},
        {"ScaleX", [](Starter& s, GameObject& t) { return Tweens::By(s).ScaleX(t.transform(), 2.0f, 0.5f); }},
        {"Jump",
         [](Starter& s, GameObject& t) {
             return Tweens::By(s).Jump(t.transform(), Vector3(1, 0, 0), 2.0f, 1, 0.5f);
         }},
        {"PunchScale",
         [](Starter& s, GameObject& t) {
             return Tweens::By(s).PunchScale(t.transform(), Vector3(0.5f), 0.5f);
         }},
        {"To (property)",
         [](Starter& s, GameObject& t) {
             Starter* self = &s;
             return Tweens::By(s).To<float>(
                 &t,
                 [self] {
                     ++g_calls;
                     return self->value;
                 },
                 [self](float v) {
                     ++g_calls;
                     self->value = v;
                 },
                 1.0f, 0.5f);
         }},
        {"Owned helper",
         [](Starter& s, GameObject& t) {
             Starter* self = &s;
             return Tweens::Owned(s, [&] {
                 return Tweens::Float(&t, 0.0f, 1.0f, 0.5f, [self](float v) {
                     ++g_calls;
                     self->value = v;
                 });
             });
         }},
        {"Delay", [](Starter& s, GameObject& t) { return Tweens::By(s).Delay(&t, 0.5f, nullptr); }},
    };
    return kinds;
}

class Owner : public TweenFixture, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override { g_calls = 0; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    // A starter on its own object, and a target object that outlives it.
    Starter* starter = Make("starter")->AddComponent<Starter>();
    GameObject* target = Make("target");
    Tween Start() {
        Starter* s = starter;
        return GetParam().start(*s, *target).OnComplete([s] { s->Done(); });
    }
};

TEST_P(Owner, DestroyingOnlyTheStarterEndsItsTweenWhileTheTargetLives) {
    Tween t = Start();
    EXPECT_EQ(t.owner(), starter->id());
    Frames(3);
    EXPECT_TRUE(t.IsActive());
    Destroy(starter);  // the component alone; its object and the target stay
    EXPECT_FALSE(t.IsActive()) << "an owner waiting to be destroyed runs nothing more";
    const Vector3 where = target->transform().localPosition();
    const Vector3 size = target->transform().localScale();
    g_calls = 0;
    Frames(60);
    EXPECT_EQ(g_calls, 0);
    EXPECT_FALSE(Tweens::IsTweening(*target));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    ExpectNear(target->transform().localPosition(), where);
    ExpectNear(target->transform().localScale(), size);
    t.Complete();  // a handle to it completes nothing
    EXPECT_EQ(g_calls, 0);
}

TEST_P(Owner, WithItsOwnerAliveItRunsToItsCompletion) {
    Tween t = Start();
    Frames(60);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(starter->completions, 1);
}

TEST_P(Owner, DestroyingTheOwnersObjectEndsItToo) {
    Tween t = Start();
    Frames(3);
    Destroy(&starter->gameObject());
    g_calls = 0;
    Frames(60);
    EXPECT_EQ(g_calls, 0);
    EXPECT_FALSE(t.IsActive());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Owner, ::testing::ValuesIn(AllKinds()), [](const auto& info) {
    std::string n;
    for (const char c : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(c))) n += c;
    return n;
});

TEST_F(TweenFixture, OwnedTweensLiveThroughTheOwnerBeingDisabledAndStartedInsideAreUnowned) {
    Starter* s = Make("starter")->AddComponent<Starter>();
    GameObject* target = Make("target");
    Tween unowned;
    Tween owned = Tweens::By(*s).Scale(target->transform(), 2.0f, 0.0f).OnComplete([s] { s->Done(); });
    // Started from the at-once value of an owned tween: not the owner's unless it says so.
    Tweens::Owned(*s, [&] {
        return Tweens::Float(target, 0.0f, 1.0f, 0.0f,
                             [&](float) { unowned = Tweens::Move(target->transform(), Vector3(1), 0.1f); });
    });
    EXPECT_EQ(owned.owner(), s->id());
    EXPECT_TRUE(unowned.IsActive());
    EXPECT_EQ(unowned.owner(), ObjectId{});
    s->SetEnabled(false);  // disabling is not destroying: the tween completes
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(s->completions, 1);
    EXPECT_EQ(Tweens::Move(target->transform(), Vector3(0), 0.1f).owner(), ObjectId{});
}

}  // namespace
