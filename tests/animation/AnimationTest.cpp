/*
 * Tests animation from the bottom up: clips parsed from inline JSON and sampled at chosen times,
 * then a bare state machine stepped by hand, then an Animator on a small character driven by whole
 * engine frames. The state machine tests take their clips from a map, while the last fixture loads
 * the customer controller from the source tree. Malformed input is checked by looking for a JSON
 * path or message in the error text. Time moves in fixed steps, so checks close to a boundary
 * leave a margin of about one step.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/animation.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/engine.h"

using namespace eng;

namespace {

// Parses a clip that is expected to be valid. A fatal assertion cannot be used in a function that
// returns a value, so a failed parse is recorded with its error text and the null pointer still
// reaches the caller.
std::shared_ptr<AnimationClip> Clip(const char* text) {
    std::string error;
    auto clip = AnimationClip::Parse(json::parse(text), error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

TEST(AnimationClipTest, SamplesKeysByInterpolationAndWrapsLoopingTime) {
    // The order of the curves here gives the indices used below: 0 is position with the default
    // interpolation, 1 is smooth scale, 2 is stepped rotation.
    auto clip = Clip(R"({"loop": true, "curves": [
        {"path": "A", "property": "position", "keys": [[0, 0, 0, 0], [1, 10, 0, -4], [2, 10, 2, 0]]},
        {"path": "A", "property": "scale", "interpolation": "smooth", "keys": [[0, 1, 1, 1], [1, 2, 2, 2]]},
        {"path": "", "property": "rotation", "interpolation": "step", "keys": [[0, 0, 0, 0], [0.5, 0, 90, 0]]}]})");
    ASSERT_TRUE(clip);
    // No length is given, so the clip is as long as its latest key, at 2 s on the position curve.
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    const auto& pos = clip->curves()[0];
    // A quarter of the way from (0, 0, 0) to (10, 0, -4).
    EXPECT_EQ(pos.Sample(0.25f), Vector3(2.5f, 0, -1));
    // Halfway between the second key (10, 0, -4) and the third (10, 2, 0).
    EXPECT_EQ(pos.Sample(1.5f), Vector3(10, 1, -2));
    EXPECT_EQ(pos.Sample(5.0f), Vector3(10, 2, 0));                   // held past the last key
    EXPECT_NEAR(clip->curves()[1].Sample(0.25f).x, 1.15625f, 1e-6f);  // 3u^2 - 2u^3 at u = 1/4
    // A stepped curve holds the earlier key right up to the time of the next one, and takes the
    // new value exactly at that time.
    EXPECT_EQ(clip->curves()[2].Sample(0.49f), Vector3(0.0f));
    EXPECT_EQ(clip->curves()[2].Sample(0.5f), Vector3(0, 90, 0));
    // Two whole loops of 2 s are taken off 4.5 s, which leaves 0.5 s.
    EXPECT_FLOAT_EQ(clip->LocalTime(4.5f), 0.5f);

    // The explicit length outlasts the single key at time 0. Without looping, time past the end is
    // held at the length, so 4.5 s becomes 3 s.
    auto once =
        Clip(R"({"length": 3, "curves": [{"path": "A", "property": "scale", "keys": [[0, 1, 1, 1]]}]})");
    EXPECT_FLOAT_EQ(once->LocalTime(4.5f), 3.0f);
}

TEST(AnimationClipTest, MalformedClipsSayWhereAndWhat) {
    // Each second text is a fragment to be found in the error, so some cases pin the whole message
    // and others only the path. Two keys at the same time count as not ascending, and the number 1
    // does not pass for a boolean.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"curves": 3})", "/curves: expected a list of curves"},
        {R"({"curves": [{"path": "A", "property": "colour", "keys": [[0,0,0,0]]}]})", "/curves/0/property"},
        {R"({"curves": [{"path": "A", "property": "scale", "keys": [[0,1,1,1], [0,2,2,2]]}]})",
         "/curves/0/keys/1: expected [time, x, y, z] with times ascending"},
        {R"({"curves": [{"path": "A", "property": "scale", "keys": [[0,1,1]]}]})", "/curves/0/keys/0"},
        {R"({"loop": 1, "curves": []})", "/loop: expected boolean"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(AnimationClip::Parse(json::parse(text), error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

// A controller with two one-second clips: "loop" loops, "once" does not.
class StateMachineTest : public ::testing::Test {
protected:
    // Builds a controller whose clip names are looked up in a local map. With errorOut the caller
    // takes the error text and judges it; without it a failed parse fails the test. The result can
    // be null either way.
    std::shared_ptr<AnimatorController> Load(const char* text, std::string* errorOut = nullptr) {
        std::map<std::string, std::shared_ptr<AnimationClip>> clips = {
            {"loop",
             Clip(
                 R"({"loop": true, "curves": [{"path": "", "property": "scale", "keys": [[0,1,1,1],[1,2,2,2]]}]})")},
            {"once",
             Clip(R"({"curves": [{"path": "", "property": "position", "keys": [[0,0,0,0],[1,1,0,0]]}]})")},
        };
        std::string error;
        auto c = AnimatorController::Parse(
            json::parse(text),
            [&](const std::string& path, std::string& why) -> std::shared_ptr<const AnimationClip> {
                auto it = clips.find(path);
                // The reason given here comes back in brackets inside the controller's own error,
                // which the missing-clip case below relies on.
                if (it == clips.end()) why = "no such clip";
                return it == clips.end() ? nullptr : it->second;
            },
            error);
        if (errorOut)
            *errorOut = error;
        else
            EXPECT_TRUE(c) << error;
        return c;
    }
    static void Run(AnimatorStateMachine& m, float seconds) {
        // Steps of 0.01 s. Adding 0.5 before the cast rounds to the nearest count, since the float
        // product may fall just under a whole number; 0.15 s gives 15 updates.
        for (int i = 0; i < int(seconds * 100.0f + 0.5f); ++i) m.Update(0.01f);
    }
};

TEST_F(StateMachineTest, TransitionsFollowTheirParameters) {
    // Every duration is 0, so a transition is complete within one Update and the new state can be
    // checked straight after it.
    auto c = Load(R"({
      "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Jump", "type": "trigger"},
                     {"name": "Mood", "type": "int", "default": 1}],
      "defaultState": "Idle",
      "states": [{"name": "Idle", "clip": "loop"}, {"name": "Walk", "clip": "loop"},
                 {"name": "Jump", "clip": "once"}, {"name": "Sulk", "clip": "loop"}],
      "transitions": [
        {"from": "*", "to": "Jump", "duration": 0, "conditions": [{"parameter": "Jump", "mode": "if"}]},
        {"from": "Idle", "to": "Walk", "duration": 0, "conditions": [{"parameter": "Walk", "mode": "if"}]},
        {"from": "Walk", "to": "Idle", "duration": 0, "conditions": [{"parameter": "Walk", "mode": "ifNot"}]},
        {"from": "Idle", "to": "Sulk", "duration": 0, "conditions": [{"parameter": "Mood", "mode": "less", "value": 0}]},
        {"from": "Sulk", "to": "Idle", "duration": 0, "conditions": [{"parameter": "Mood", "mode": "greater", "value": 0}]},
        {"from": "Jump", "to": "Idle", "duration": 0, "exitTime": 1}]})");
    ASSERT_TRUE(c);
    AnimatorStateMachine m(c);
    EXPECT_EQ(m.currentStateName(), "Idle");
    // The declared default is in force before anything is set. At 1 it is not below 0, so Idle
    // does not lead to Sulk during the run that follows.
    EXPECT_EQ(m.GetInteger("Mood"), 1);
    Run(m, 0.5f);
    EXPECT_EQ(m.currentStateName(), "Idle");

    ASSERT_TRUE(m.SetBool("Walk", true));
    m.Update(0.01f);
    EXPECT_EQ(m.currentStateName(), "Walk");
    // The clip loops and the parameter stays true, so a full second must not end the state.
    Run(m, 1.0f);
    EXPECT_EQ(m.currentStateName(), "Walk");
    m.SetBool("Walk", false);
    m.Update(0.01f);
    EXPECT_EQ(m.currentStateName(), "Idle");

    ASSERT_TRUE(m.SetInteger("Mood", 0));
    m.Update(0.01f);
    EXPECT_EQ(m.currentStateName(), "Idle");  // neither less than 0 nor greater
    m.SetInteger("Mood", -2);
    m.Update(0.01f);
    EXPECT_EQ(m.currentStateName(), "Sulk");

    // A trigger fires one transition and is used up; the any-state one never restarts itself.
    ASSERT_TRUE(m.SetTrigger("Jump"));
    m.Update(0.01f);
    EXPECT_EQ(m.currentStateName(), "Jump");
    EXPECT_FALSE(m.GetTrigger("Jump"));
    Run(m, 0.5f);
    EXPECT_EQ(m.currentStateName(), "Jump");
    // The margin is a little over one step of 0.01 s on a clip one second long.
    EXPECT_NEAR(m.normalizedTime(), 0.5f, 0.011f);
    // This takes the clip just past its end and no further. Mood is still -2, so a longer run
    // would carry the machine on from Idle to Sulk.
    Run(m, 0.51f);
    EXPECT_EQ(m.currentStateName(), "Idle");

    // Wrong names or kinds change nothing.
    EXPECT_FALSE(m.SetBool("Mood", true));
    EXPECT_FALSE(m.SetTrigger("Walk"));
    EXPECT_FALSE(m.SetInteger("Nope", 3));
    EXPECT_FALSE(m.Play("Nope"));
    // Play takes effect at once, with no Update in between, and starts the one-second clip at its
    // midpoint.
    ASSERT_TRUE(m.Play("Jump", 0.5f));
    EXPECT_EQ(m.currentStateName(), "Jump");
    EXPECT_NEAR(m.normalizedTime(), 0.5f, 1e-6f);
}

TEST_F(StateMachineTest, ExitTimesOnLoopsRecurAndCrossFadesBlend) {
    // There is no defaultState, so the machine starts in the first state listed, Idle.
    auto c = Load(R"({
      "parameters": [{"name": "Bored", "type": "int"}],
      "states": [{"name": "Idle", "clip": "loop"}, {"name": "Fidget", "clip": "once"}],
      "transitions": [
        {"from": "Idle", "to": "Fidget", "exitTime": 1, "duration": 0.2,
         "conditions": [{"parameter": "Bored", "mode": "equals", "value": 1}]},
        {"from": "Fidget", "to": "Idle", "exitTime": 1, "duration": 0.2}]})");
    ASSERT_TRUE(c);
    AnimatorStateMachine m(c);
    Run(m, 0.5f);
    m.SetInteger("Bored", 1);
    Run(m, 0.4f);  // condition holds but the loop has not reached its exit point
    EXPECT_EQ(m.currentStateName(), "Idle");
    EXPECT_FALSE(m.inTransition());
    // The loop stood at 0.9 s; 0.15 s more takes it to 1.05 s, past the exit point at 1 s and well
    // inside the 0.2 s fade.
    Run(m, 0.15f);
    ASSERT_TRUE(m.inTransition());
    EXPECT_EQ(c->states()[m.nextState()].name, "Fidget");
    Run(m, 0.05f);  // the fade began at the exit point, 1.0 s in: 0.1 s of 0.2 s done
    // One step of 0.01 s is 0.05 of this fade, so the margin allows for being one step off.
    EXPECT_NEAR(m.blend(), 0.5f, 0.06f);
    // This ends at about 1.21 s, just after the fade is over at 1.2 s. Only then does the current
    // state become Fidget.
    Run(m, 0.11f);
    EXPECT_FALSE(m.inTransition());
    EXPECT_EQ(m.currentStateName(), "Fidget");

    // Back to idle after the fidget; with the condition false at the exit point it stays, and it
    // takes the next loop's exit point once the condition holds again.
    m.SetInteger("Bored", 0);
    // Long enough for the rest of the one-second fidget and the 0.2 s fade back.
    Run(m, 1.5f);
    EXPECT_EQ(m.currentStateName(), "Idle");
    EXPECT_FALSE(m.inTransition());
    // A whole second must pass one exit point of the one-second loop, and with Bored at 0 nothing
    // may start there.
    Run(m, 1.0f);
    EXPECT_EQ(m.currentStateName(), "Idle");
    m.SetInteger("Bored", 1);
    // Dropping the whole loops leaves the position within the current one. At 2.3, for example,
    // 0.7 of a loop remains, which is 0.7 s because the clip lasts one second.
    const float untilExit = 1.0f - (m.normalizedTime() - std::floor(m.normalizedTime()));
    Run(m, untilExit - 0.05f);
    EXPECT_FALSE(m.inTransition());
    // The run before stopped 0.05 s short of the exit point; this one ends 0.05 s after it, while
    // the fade is still going on.
    Run(m, 0.1f);
    EXPECT_TRUE(m.inTransition());
}

TEST_F(StateMachineTest, MalformedControllersSayWhereAndWhat) {
    // Each case breaks one rule, and the fragment names the offending element by its JSON path,
    // counted from zero: /states/1/name is the second of two states called A. The transition to
    // the unknown state B has an exit time so that the missing-conditions rule does not come into
    // play.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"states": []})", "/states: expected a list of states"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name: expected a name not used before"},
        {R"({"states": [{"name": "A", "clip": "missing"}]})",
         "/states/0/clip: expected a loadable clip (no such clip)"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "/defaultState"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "/transitions/0/to"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "/transitions/0: expected conditions or an exit time"},
        {R"({"parameters": [{"name": "N", "type": "int"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "N", "mode": "if"}]}]})",
         "/transitions/0/conditions/0/mode"},
        {R"({"parameters": [{"name": "N", "type": "float"}], "states": [{"name": "A"}]})",
         "/parameters/0/type"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        // Passing a string stops Load from reporting the failure itself, since failure is what is
        // wanted here.
        EXPECT_FALSE(Load(text, &error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

// The customer controller in the assets, on a character built from primitives.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root has to be set before SetController below, which names its file relative to it.
        AssetDatabase::SetRoot(std::filesystem::path(SILICONE_SOURCE_DIR) / "assets");
        AnimationSystem::Install(engine);
        model = GameObject::Create("Model");
        // Body hangs from the model, and the head and arms hang from the body, so a jump of the
        // body carries them along while the legs stay with the model.
        body = Child("Body", model, {0, 0.95f, 0});
        head = Child("Head", body, {0, 0.55f, 0});
        Child("ArmL", body, {-0.28f, 0.35f, 0});
        Child("ArmR", body, {0.28f, 0.35f, 0});
        legL = Child("LegL", model, {-0.12f, 0.55f, 0});
        Child("LegR", model, {0.12f, 0.55f, 0});
        animator = model->AddComponent<Animator>();
        animator->SetController("animation/Customer.json");
    }
    static Transform* Child(const char* name, GameObject* parent, Vector3 at) {
        return Child(name, &parent->transform(), at);
    }
    static Transform* Child(const char* name, Transform* parent, Vector3 at) {
        GameObject* go = GameObject::Create(name, parent);
        // The position is relative to the parent: the head at 0.55 on a body at 0.95 rests 1.5
        // above the model.
        go->transform().SetLocalPosition(at);
        return &go->transform();
    }
    void Frames(float seconds) {
        // Whole engine frames at 120 per second, rounded to the nearest count: 0.3 s is 36 frames.
        for (int i = 0; i < int(seconds * 120.0f + 0.5f); ++i) engine.Frame(1.0f / 120.0f);
    }
    // Rotation about the x axis relative to the parent, in degrees.
    static float Pitch(const Transform* t) { return glm::degrees(glm::pitch(t->localRotation())); }

    Engine engine;
    // These only point at objects made in SetUp; the fixture does not free them.
    GameObject* model = nullptr;
    Transform *body = nullptr, *head = nullptr, *legL = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, CustomerWalksIdlesCheersAndFidgets) {
    ASSERT_TRUE(animator->hasController());
    Frames(0.1f);
    EXPECT_TRUE(animator->IsInState("Idle"));

    animator->SetBool("Walk", true);
    Frames(0.3f);
    EXPECT_TRUE(animator->IsInState("Walk"));
    // The legs swing: 25 degrees either way over the 0.8 s cycle.
    float low = 0, high = 0;
    // 96 frames of 1/120 s make exactly one 0.8 s cycle, so both extremes of the swing are met
    // wherever in the cycle the loop begins.
    for (int i = 0; i < 96; ++i) {
        Frames(1.0f / 120.0f);
        low = std::min(low, Pitch(legL));
        high = std::max(high, Pitch(legL));
    }
    EXPECT_NEAR(low, -25.0f, 1.0f);
    EXPECT_NEAR(high, 25.0f, 1.0f);

    // Stopping: Walk off alone is not enough, the Idle1 trigger completes it.
    animator->SetBool("Walk", false);
    Frames(0.2f);
    EXPECT_TRUE(animator->IsInState("Walk"));
    animator->SetTrigger("Idle1");
    Frames(0.3f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(Pitch(legL), 0.0f, 0.01f);  // the idle clip leaves the legs at rest

    // Happy from any state, back to idle when its clip ends; the body jumps meanwhile.
    animator->SetTrigger("Happy");
    float top = 0;
    // Half a second sampled frame by frame, because the peak of the jump lies somewhere inside it
    // and a single look at the end could miss it.
    for (int i = 0; i < 60; ++i) {
        Frames(1.0f / 120.0f);
        top = std::max(top, body->localPosition().y);
    }
    EXPECT_TRUE(animator->IsInState("Happy"));
    // The body rests at 0.95, so this asks for a rise of more than 0.2.
    EXPECT_GT(top, 1.15f);
    Frames(0.8f);
    EXPECT_TRUE(animator->IsInState("Idle"));

    // Bored 1 at the end of an idle loop: the head looks around, then returns to rest.
    animator->SetInteger("Bored", 1);
    bool fidgeted = false;
    float yaw = 0;
    for (int i = 0; i < 120 * 3; ++i) {
        Frames(1.0f / 120.0f);
        // Kept once seen, since the fidget may begin and end within these three seconds.
        fidgeted = fidgeted || animator->IsInState("Bored1");
        yaw = std::max(yaw, glm::degrees(glm::yaw(head->localRotation())));
    }
    EXPECT_TRUE(fidgeted);
    EXPECT_NEAR(yaw, 40.0f, 1.0f);
    // Cleared so that the end of the next idle loop does not start another fidget; the frames that
    // follow let the current one finish.
    animator->SetInteger("Bored", 0);
    Frames(2.5f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(glm::degrees(glm::yaw(head->localRotation())), 0.0f, 0.01f);
}

TEST_F(AnimatorTest, PlayedStatesSpeedAndBadNames) {
    animator->Play("Angry");
    EXPECT_TRUE(animator->IsInState("Angry"));
    Frames(0.3f);
    const Quaternion during = head->localRotation();
    animator->speed = 0.0f;
    Frames(0.5f);
    // Compared exactly: at speed 0, half a second of frames must not move the head at all.
    EXPECT_EQ(head->localRotation(), during);
    EXPECT_TRUE(animator->IsInState("Angry"));
    animator->speed = 2.0f;
    Frames(0.6f);  // 1.2 s of clip: done
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->IsInTransition());

    // Names the controller lacks leave it as it is (and warn once).
    int warnings = 0;
    // The handler refers to a local variable, so it has to be removed before the test returns; the
    // fixture pointer is the key it is removed by.
    Log::messageReceived().Add(
        this, [&](const std::string&, const std::string&, LogType t) { warnings += t == LogType::Warning; });
    animator->SetBool("Run", true);
    animator->SetBool("Run", true);
    animator->SetTrigger("Walk");
    animator->Play("Dance");
    Log::messageReceived().Remove(this);
    // One for Run although it was set twice, one for Walk, which is no trigger, and one for the
    // unknown state Dance.
    EXPECT_EQ(warnings, 3);
    EXPECT_FALSE(animator->GetBool("Walk"));

    // A controller that cannot load leaves the animator inert, with an error.
    int errors = 0;
    Log::messageReceived().Add(
        this, [&](const std::string&, const std::string&, LogType t) { errors += t == LogType::Error; });
    animator->SetController("animation/Missing.json");
    Log::messageReceived().Remove(this);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(animator->hasController());
    // No check follows: running frames without a controller must simply do no harm.
    Frames(0.1f);
}

}  // namespace
