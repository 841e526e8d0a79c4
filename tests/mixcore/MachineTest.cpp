// The machine's cooldown and gauge, and the lump's choice between a sweep and a swirl, its render
// order, its rolling loop under the stop trigger, and the product colour.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MixFixture.h"
#include "app/SiliconeDirector.h"
#include "mixing/ColorMixer.h"
#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "mixing/RollingSilicone.h"
#include "mixing/SiliconeInclusion.h"
#include "mixing/TwistOutPut.h"
#include "platform/codecs.h"
#include "platform/render.h"
#include "platform/ui/Image.h"

using namespace silicone;
using eng::Color;
using eng::json;

namespace {

// The test colours use only channel values 0 and 1, so colours that are stored unmixed can be
// compared with exact equality, while mixed results use a tolerance or halves.
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kYellow{1, 1, 0, 1};

// Each test gets a fresh machine whose children are found by position: 0 is the gauge with the
// fill image inside it, 1 the mixing badge, 2 the ready badge. Shown() and the fill lookup depend
// on that order, so a child inserted before them in the JSON would shift what the tests look at.
class MachineTest : public mixtest::MixTest {
protected:
    MachineTest() {
        // The rate is set through a static call and not on an object of this fixture, so it is set
        // again here to give every test the same value whichever test ran before.
        SiliconeDirector::SetColorErrorRate(0.15f);
        // The machine's JSON holds no reference to this mixer, yet tests that change the mixer's
        // fields see the effect in the machine's colour.
        mixer = eng::GameObject::Create("Mixer")->AddComponent<ColorMixer>();
        mixer->Setup(Color::white());
        machine = Make(json::parse(R"({
          "name": "Machine",
          "components": [{"type": "RollingMachine", "fields": {
            "fillImage": {"ref": "fill"}, "MixerFill": {"ref": "gauge"}, "mixHolder": {"ref": "mix"},
            "readyHolder": {"ref": "ready"}, "siliconRollWaitTime": 0.5}}],
          "children": [
            {"name": "Gauge", "id": "gauge", "active": false,
             "children": [{"name": "Fill", "components": [{"type": "Image", "id": "fill"}]}]},
            {"name": "Mix", "id": "mix", "active": false},
            {"name": "Ready", "id": "ready"}
          ]})"))
                      ->GetComponent<RollingMachine>();
        fill = machine->transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<eng::Image>();
    }
    // activeSelf is the child's own flag, which is what the machine switches.
    bool Shown(int child) const { return machine->transform().GetChild(child)->gameObject().activeSelf(); }

    // Seconds from now until the cooldown is over, with the gauge's fill amount at each change.
    double TimeCoolDown(std::vector<float>* fills = nullptr) {
        const double start = Now();
        if (fills) fills->push_back(fill->fillAmount());
        // The bound of 1200 frames is 10 s at 120 frames a second, twice the longest cooldown of 5
        // s. A cooldown that never ends therefore gives a wrong time and a failed check instead of
        // a test that hangs.
        for (int i = 0; i < 1200 && machine->hasCoolDown; ++i) {
            Frames(1);
            // Only changes are recorded, so a gauge that holds a value for 12 frames between two
            // steps of 0.1 s adds one entry. The first entry is read before any frame runs and
            // shows the step taken at the moment the cube was added.
            if (fills && fill->fillAmount() != fills->back()) fills->push_back(fill->fillAmount());
        }
        return Now() - start;
    }

    ColorMixer* mixer = nullptr;
    RollingMachine* machine = nullptr;
    eng::Image* fill = nullptr;
};

// Covers both moments at which a cube is ignored: before any white silicone was asked for, and
// during the 0.5 s load. The waits are 54 and then 12 frames, so the second cube comes at 0.45 s
// and the load is checked at 0.55 s. The colour turns white at once, long before
// HasWhiteSilicone() does.
TEST_F(MachineTest, CubesWhileLoadingChangeNothing) {
    machine->AddColor(kRed);
    EXPECT_FALSE(machine->hasCoolDown);
    machine->AddWhiteSilicone();
    EXPECT_EQ(machine->currentColor, Color::white());
    Wait(0.45f);
    machine->AddColor(kRed);
    EXPECT_FALSE(machine->hasCoolDown) << "still loading";
    Wait(0.1f);
    EXPECT_TRUE(machine->HasWhiteSilicone());
}

TEST_F(MachineTest, FirstCubeAndSameColourCoolDownForOneAndAHalfSecondsWithTheGaugeRunningDown) {
    machine->AddWhiteSilicone();
    // The load takes 0.5 s, and a cube added before it ends would be ignored, so the tests that
    // need a ready machine wait 0.6 s first.
    Wait(0.6f);
    machine->AddColor(kRed);
    EXPECT_TRUE(machine->hasCoolDown);
    EXPECT_TRUE(Shown(0)) << "gauge shown";
    EXPECT_FALSE(Shown(1)) << "the mixing badge is for long cooldowns only";
    EXPECT_FALSE(Shown(2)) << "ready badge hidden";
    EXPECT_EQ(machine->currentColor, kRed);

    std::vector<float> fills;
    const double t = TimeCoolDown(&fills);
    // The short cooldown counts from 14 in steps of 0.1 s, the first one at once: 13 at 0 s, 0 at
    // 1.3 s, -1 at 1.4 s, and the end at 1.5 s. The tolerance is one frame, since the end is only
    // seen at a frame boundary.
    EXPECT_NEAR(t, 1.5, 1.0 / 120 + 1e-6);
    // 13/14 ... 1/14, 0, and the last step of -1/14 that the filled image shows as empty.
    std::vector<float> want;
    for (int k = 13; k >= 0; --k) want.push_back(static_cast<float>(k) / 14.0f);
    // The size is asserted, not just expected, because the loop below indexes both lists by the
    // same number.
    ASSERT_EQ(fills.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(fills[i], want[i], 1e-6f) << i;
    // The count runs one step past zero before the cooldown ends, which is why 14 steps' worth of
    // gauge takes 15 intervals.
    EXPECT_EQ(machine->coolDownTime, -1.0f);
    EXPECT_FALSE(Shown(0));

    machine->AddColor(kRed);  // the silicone's own colour: another short one
    EXPECT_NEAR(TimeCoolDown(), 1.5, 1.0 / 120 + 1e-6);
}

// The second cube comes with about 1 s of the short cooldown left. The remaining time is dropped,
// not added: the measured time depends on the newly drawn length T alone.
TEST_F(MachineTest, ANewColourDuringACooldownRestartsItLongFromAFullGauge) {
    machine->AddWhiteSilicone();
    Wait(0.6f);
    machine->AddColor(kRed);
    Wait(0.5f);
    machine->AddColor(kBlue);
    EXPECT_TRUE(Shown(1)) << "mixing badge";
    const float T = machine->coolDownTime + 1.0f;  // one step already taken
    EXPECT_GE(T, 35.0f);
    EXPECT_LT(T, 50.0f);
    // The gauge is refilled for the new length before its first step, so for T = 35 it shows
    // 34/35, about 0.971, and not a value carried on from the short cooldown.
    EXPECT_NEAR(fill->fillAmount(), (T - 1.0f) / T, 1e-6f);
    const double t = TimeCoolDown();
    // T + 1 intervals of 0.1 s, as with the short cooldown: T = 35 gives 3.6 s and T = 49 gives
    // 5.0 s, the two limits checked below.
    EXPECT_NEAR(t, (T + 1.0f) * 0.1, 1.0 / 120 + 1e-6);
    EXPECT_GE(t, 3.6 - 0.01);
    EXPECT_LE(t, 5.0 + 0.01);
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(machine->hasCoolDown);
}

TEST_F(MachineTest, ChangeCooldownsSpreadOverTheWholeRange) {
    machine->AddWhiteSilicone();
    Wait(0.6f);
    machine->AddColor(kRed);
    // Both start outside the possible range, so the first draw replaces each of them.
    int lo = 100, hi = 0;
    // No frame runs inside the loop, so each cube restarts a cooldown that has only taken its
    // first step. With 15 possible lengths, 200 draws are ample to meet both ends, and the
    // fixture's fixed seed makes the draws repeat from run to run.
    for (int i = 0; i < 200; ++i) {
        machine->AddColor(i % 2 ? kRed : kBlue);
        // The step taken at once has already lowered the count by one, so adding 1 gives back the
        // drawn length: 34 left means 35 drawn.
        const int T = static_cast<int>(machine->coolDownTime) + 1;
        lo = std::min(lo, T);
        hi = std::max(hi, T);
        machine->currentColor = kYellow;  // every next cube changes the colour again
    }
    EXPECT_EQ(lo, 35);
    EXPECT_EQ(hi, 49);
}

TEST_F(MachineTest, TheMixedColourComesFromTheSharedMixer) {
    Set(*mixer, "_colorBlend", 0.5);
    machine->AddWhiteSilicone();
    Wait(0.6f);
    machine->AddColor(Color(0, 1, 1, 1));
    // The first cube replaced the white outright, so this one blends with (0, 1, 1) at one half:
    // red (0 + 1) / 2 = 0.5, green 1, blue (1 + 0) / 2 = 0.5. It is accepted although the first
    // cube's cooldown is still running.
    machine->AddColor(Color(1, 1, 0, 1));
    EXPECT_EQ(machine->currentColor, Color(0.5f, 1, 0.5f, 1));
}

// Under FullAvg each toy averages its own cubes only: a machine's fresh white silicone starts a new
// history, and two machines mixing at once do not share cubes.
TEST_F(MachineTest, UnderFullAvgEachMachineAveragesOnlyTheCubesOfItsCurrentSilicone) {
    Set(*mixer, "_mixType", 3);
    RollingMachine* other = Make(json::parse(R"({"name": "Other", "components": [{"type": "RollingMachine",
        "fields": {"machineID": 1, "siliconRollWaitTime": 0.5}}]})"))
                                ->GetComponent<RollingMachine>();
    // With white at weight 0.33 the total weight is 2.33: red and blue are each (0.33 + 1) / 2.33
    // = 0.57082, green is 0.33 / 2.33 = 0.14163.
    const Color redThenBlue(0.57082f, 0.14163f, 0.57082f, 1);  // white weighted 0.33, red, blue
    // The expected channels are rounded to five decimals, so exact equality would fail. Alpha is
    // not compared.
    auto near = [](Color a, Color b) {
        return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f;
    };
    machine->AddWhiteSilicone();
    other->AddWhiteSilicone();
    Wait(0.6f);
    machine->AddColor(kRed);
    // The yellow cubes are added between this machine's red and blue. If the history were shared
    // they would raise green well above 0.14163.
    other->AddColor(kYellow);
    other->AddColor(kYellow);
    machine->AddColor(kBlue);
    EXPECT_TRUE(near(machine->currentColor, redThenBlue)) << "the other machine's yellow cubes stay out";

    // The next toy: fresh white silicone forgets the first toy's cubes.
    machine->ResetSilicone();
    // ResetSilicone() starts the loading itself: no AddWhiteSilicone() call follows, but the cubes
    // below are ignored unless the 0.5 s load is over.
    Wait(0.6f);
    machine->AddColor(kRed);
    // A first cube gives its own colour exactly. The weight of the white only shows once a second
    // cube makes an average.
    EXPECT_EQ(machine->currentColor, kRed);
    machine->AddColor(kBlue);
    EXPECT_TRUE(near(machine->currentColor, redThenBlue));
}

TEST_F(MachineTest, ACubeLandingSquashesTheLumpAndSplashesInItsColour) {
    // A second machine is made here because the fixture's one has neither lump nor particles. The
    // effect neither plays on its own nor emits over time, so the particles counted below can only
    // come from the landing.
    eng::GameObject* go = Make(json::parse(R"({"name": "Landing",
        "components": [{"type": "RollingMachine", "fields": {"_rollingSilicone": {"ref": "lump"},
                                                             "splashEffect": {"ref": "fx"}}}],
        "children": [{"name": "Lump", "components": [{"type": "RollingSilicone", "id": "lump"}]},
                     {"name": "Splash", "components": [{"type": "ParticleSystem", "id": "fx",
                       "fields": {"playOnAwake": false, "looping": false, "rateOverTime": 0}}]}]})"));
    auto* landing = go->GetComponent<RollingMachine>();
    eng::Transform& lump = go->transform().GetChild(0)->gameObject().transform();
    auto* fx = go->transform().GetChild(1)->gameObject().GetComponent<eng::ParticleSystem>();
    landing->OnCubeLanded(kRed);
    EXPECT_GT(fx->particleCount(), 5);
    EXPECT_EQ(fx->startColor, kRed);
    // The squash is looked at twice: in the middle at 0.1 s, and at 0.5 s, when the scale must be
    // back at 1.
    Wait(0.1f);
    EXPECT_LT(lump.localScale().y, 0.98f) << "squashed";
    Wait(0.4f);
    EXPECT_NEAR(lump.localScale().y, 1.0f, 1e-4f) << "back at rest";
}

// Sending a cube already sets hasCoolDown, before anything has landed. The flag therefore has two
// possible reasons, a cube on its way or a running cooldown, and a lost cube may clear it only
// when neither is left.
TEST_F(MachineTest, ALostCubeEndsTheWaitOnlyWhenNoOtherCubeIsOnItsWayAndNoCooldownRuns) {
    machine->AddWhiteSilicone();
    Wait(0.6f);
    machine->CubeSent();
    machine->CubeSent();
    machine->CubeLost();
    EXPECT_TRUE(machine->hasCoolDown) << "the second cube is still on its way";
    machine->CubeLost();
    EXPECT_FALSE(machine->hasCoolDown) << "nothing is coming: the machine answers taps again";

    // A cube arrives and starts its cooldown; a second one is lost meanwhile: the cooldown runs on.
    machine->CubeSent();
    machine->CubeSent();
    // The count goes from 2 to 1 here and to 0 with the loss below. The flag must survive that
    // zero, because AddColor() has started a real cooldown in between.
    machine->CubeArrived();
    machine->AddColor(kRed);
    machine->CubeLost();
    EXPECT_EQ(machine->CubesOnTheWay(), 0);
    EXPECT_TRUE(machine->hasCoolDown);
    // No frame has passed since AddColor(), so the full 1.5 s are still ahead and the loss has not
    // shortened them.
    EXPECT_NEAR(TimeCoolDown(), 1.5, 0.02);
}

// A lump with its turning part, model and wall, a feeding sheet, a twist with its outlet, and swirls.
class LumpTest : public mixtest::MixTest {
protected:
    // The settings, materials and swirl template are written before Make(), so the paths named in
    // the JSON can be loaded. Tests reach the children by position: 0 is the turning part, 1 the
    // sheet, 2 the twist. Both players have two frames at 10 a second, so each animation takes 0.2
    // s. On return the lump is set up and already rolling.
    LumpTest() {
        WriteAsset("settings/Rolling.json", json::parse(R"({"_rotateTime": 4})"));
        WriteLumpAssets();
        eng::GameObject* go = Make(json::parse(R"({
          "name": "Lump",
          "components": [{"type": "RollingSilicone", "fields": {
            "_settings": "settings/Rolling.json", "_rollingSilicone": {"ref": "turn"},
            "_siliconeModel": {"ref": "model"}, "_siliconRenderer": {"ref": "main"},
            "_siliconWallRenderer": {"ref": "wall"}, "_inclusionPrefab": "templates/Swirl.json",
            "_rollUnwind": {"ref": "sheet"}, "_rollTwist": {"ref": "twistPlayer"},
            "_rollTwistRenderer": {"ref": "twistRenderer"}, "_rollTwistTransform": {"ref": "twist"}}}],
          "children": [
            {"name": "Turning", "id": "turn", "children": [
              {"name": "Model", "id": "model",
               "components": [{"type": "MeshFilter", "fields": {"mesh": "primitive:Cylinder"}},
                 {"type": "MeshRenderer", "id": "main", "fields": {"materials": ["materials/Lump.json"]}}],
               "children": [{"name": "Wall",
                 "components": [{"type": "MeshFilter", "fields": {"mesh": "primitive:Cylinder"}},
                   {"type": "MeshRenderer", "id": "wall", "fields": {"materials": ["materials/Solid.json"]}}]}]}]},
            {"name": "Sheet", "components": [{"type": "MeshFilter", "id": "sheetFilter"},
              {"type": "VertexAnimationPlayer", "id": "sheet", "fields": {"_meshFilter": {"ref": "sheetFilter"},
                "_meshes": ["primitive:Box", "primitive:Sphere"], "_framerate": 10}}]},
            {"name": "Twist", "id": "twist", "components": [
              {"type": "MeshFilter", "id": "twistFilter", "fields": {"mesh": "primitive:Capsule"}},
              {"type": "MeshRenderer", "id": "twistRenderer", "fields": {"materials": ["materials/Solid.json"]}},
              {"type": "VertexAnimationPlayer", "id": "twistPlayer", "fields": {"_meshFilter": {"ref": "twistFilter"},
                "_meshes": ["primitive:Capsule", "primitive:Capsule"], "_framerate": 10}},
              {"type": "TwistOutPut", "fields": {"outPutMeshRenderer": {"ref": "twistRenderer"}}}]}
          ]})"));
        lump = go->GetComponent<RollingSilicone>();
        turning = &go->transform().GetChild(0)->gameObject();
        lump->Setup();
        lump->RollingAnimation();
    }
    // Swirls are searched for under the turning part, so an empty result means that none is
    // attached to it any more.
    std::vector<SiliconeInclusion*> Swirls() const {
        return turning->GetComponentsInChildren<SiliconeInclusion>(true);
    }
    eng::Color MainColor() const { return lump->MainMaterial()->GetColor("_MainColor"); }

    RollingSilicone* lump = nullptr;
    eng::GameObject* turning = nullptr;
};

// A colour sweeps when no change is running; a colour that comes during a change becomes a swirl,
// drawn one place later in the queue. Red sweeps at 3000, blue at 0.5 s gets 3001 and yellow at 1
// s gets 3002, so newer colours cover older ones.
TEST_F(LumpTest, ColoursDuringAChangeBecomeSwirlsInRenderOrderAndTheNextSettledOneSweepsAgain) {
    lump->AddColor(kRed, kRed);
    EXPECT_TRUE(lump->SweepRunning());
    EXPECT_EQ(lump->InclussionOrder(), 3000);
    EXPECT_TRUE(Swirls().empty());
    EXPECT_EQ(lump->AddedColor(), kRed);

    Wait(0.5f);
    lump->AddColor(kBlue, kBlue);
    Wait(0.5f);
    lump->AddColor(kYellow, kYellow);
    EXPECT_EQ(lump->InclussionOrder(), 3002);
    const auto swirls = Swirls();
    // Asserted because swirls.back() below needs a non-empty list.
    ASSERT_EQ(swirls.size(), 2u);
    EXPECT_EQ(lump->RunningInclusions(), 2);
    std::vector<int> queues;
    // The first renderer found is the swirl's main one only because the template lists Main before
    // Wall.
    for (auto* s : swirls)
        queues.push_back(
            s->gameObject().GetComponentsInChildren<eng::MeshRenderer>()[0]->material()->renderQueue());
    std::sort(queues.begin(), queues.end());
    EXPECT_EQ(queues, (std::vector<int>{3001, 3002}));
    EXPECT_EQ(lump->SiliconInclusion(), &swirls.back()->gameObject());

    // The sweep ends at 2 s; each swirl lasts 2 s; the last one leaves its colour on the lump.
    Wait(2.2f);
    EXPECT_EQ(lump->RunningInclusions(), 0);
    // A finished swirl stops counting as running before its object is gone; one more frame lets it
    // leave the tree.
    Frames(1);
    EXPECT_TRUE(Swirls().empty());
    EXPECT_EQ(MainColor(), kYellow);
    EXPECT_EQ(lump->MixedColor(), kYellow);
    EXPECT_FALSE(lump->SweepRunning());

    lump->AddColor(kRed, kRed);
    EXPECT_TRUE(lump->SweepRunning());
    // With nothing running, the next colour starts the order again at 3000, so the queue numbers
    // do not grow from one change to the next.
    EXPECT_EQ(lump->InclussionOrder(), 3000);
    Wait(2.1f);
    EXPECT_EQ(MainColor(), kRed);
    // When a sweep ends its colour is in _MainColor and the progress goes back to 0, ready for the
    // next sweep.
    EXPECT_EQ(lump->MainMaterial()->GetFloat("_ProgressBlur"), 0.0f);
}

TEST_F(LumpTest, SweepSpreadsFromTheLumpAngleAndPaintsTheWallLater) {
    turning->transform().SetEulerAngles({0.0f, 0.0f, 140.0f});
    // No frame runs between setting the angle and adding the colour, because the lump is rolling
    // and would turn away from 140 degrees. The two colours differ so that the checks can tell
    // them apart: the second goes to _BlurColor, the first is the one the wall ends in.
    lump->AddColor(kBlue, Color(0, 1, 1, 1));
    eng::Material* main = lump->MainMaterial();
    EXPECT_NEAR(main->GetFloat("_Angle"), 90.0f / 360.0f, 1e-3f);  // (140 - 50) / 360
    EXPECT_EQ(main->GetColor("_BlurColor"), Color(0, 1, 1, 1));
    Wait(1.0f);
    // One second is half of the 2 s sweep.
    EXPECT_NEAR(main->GetFloat("_ProgressBlur"), 0.5f, 0.01f);
    EXPECT_NE(lump->WallMaterial()->GetColor("_MainColor"), Color::white());
    Wait(1.1f);
    EXPECT_EQ(lump->WallMaterial()->GetColor("_MainColor"), kBlue);
}

// 20 - 50 is -30, which must become 330 degrees, or about 0.917 of a turn, so that the shader
// value stays between 0 and 1.
TEST_F(LumpTest, AngleBelowFiftyDegreesWrapsRound) {
    lump->ResetColor();
    turning->transform().SetEulerAngles({0.0f, 0.0f, 20.0f});
    lump->AddColor(kBlue, kBlue);
    EXPECT_NEAR(lump->MainMaterial()->GetFloat("_Angle"), (360.0f - 30.0f) / 360.0f, 1e-3f);
}

// The trigger does not stop the roll by itself: it is looked at when a step ends, together with
// the running swirls. At 2 s blue's swirl is still running, so another step starts; at 4 s nothing
// is left and the loop ends.
TEST_F(LumpTest, WithTheStopTriggerTheLoopRunsOnWhileSwirlsRunAndEndsAtTheNextStepEnd) {
    // A rolling step lasts 2 s, starting now.
    lump->RollingAnimation();
    Wait(1.5f);
    lump->AddColor(kRed, kRed);
    Wait(0.1f);
    lump->AddColor(kBlue, kBlue);  // a swirl until 3.6 s
    lump->SetStopTrigger(true);
    Wait(2.3f);  // 3.9 s: the step that started at 2 s still runs
    EXPECT_TRUE(lump->IsRolling());
    EXPECT_EQ(lump->RunningInclusions(), 0);
    Wait(0.2f);  // 4.1 s: that step ended with no swirl left
    EXPECT_FALSE(lump->IsRolling());
}

TEST_F(LumpTest, WithoutTheStopTriggerTheLoopNeverEnds) {
    // Nine seconds cover four full steps of 2 s, so the loop has passed four points where it could
    // have ended.
    Wait(9.0f);
    EXPECT_TRUE(lump->IsRolling());
}

TEST_F(LumpTest, TwistShowsTheProductInTheMixedColourAndSelectsIt_BlackBecomesWhite) {
    std::vector<TwistOutPut*> selected;
    // The event is static and outlives this test, while the handler refers to a local list, so it
    // is removed again below under the same key.
    GameManager::OnMouseDownProduct.Add(this, [&](TwistOutPut* p) { selected.push_back(p); });
    lump->AddColor(Color::black(), Color::black());
    // The 2 s sweep has to finish before the twist, so that black is the settled colour and the
    // white on the product is the twist's own replacement for it.
    Wait(2.1f);
    lump->TwistSilicone();
    eng::GameObject* twist = &lump->transform().GetChild(2)->gameObject();
    EXPECT_TRUE(twist->activeSelf());
    EXPECT_FALSE(lump->SiliconeModel()->activeSelf());
    EXPECT_EQ(twist->GetComponent<eng::MeshRenderer>()->material()->GetColor("_MainColor"), Color::white());
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], twist->GetComponent<TwistOutPut>());
    EXPECT_NEAR(twist->transform().localPosition().x, -1.03f, 1e-6f);
    GameManager::OnMouseDownProduct.Remove(this);

    // After the twist (two frames at 10 a second) the product slides to x -1.2 over 2 s.
    Wait(0.3f + 2.0f);
    EXPECT_NEAR(twist->transform().localPosition().x, -1.2f, 1e-4f);
    EXPECT_NEAR(twist->transform().localEulerAngles().z, 180.0f, 1e-2f);
}

TEST_F(LumpTest, ResetColorDropsSwirlsAndPutsEverythingBackToWhite) {
    // Taken before any frame runs, so it is the rotation that ResetColor() has to restore after
    // half a second of rolling.
    const eng::Quaternion start = turning->transform().rotation();
    lump->AddColor(kRed, kRed);
    // Added while red is still sweeping, so it becomes a swirl: the reset has to stop both kinds
    // of colour change at once.
    lump->AddColor(kBlue, kBlue);
    Wait(0.5f);
    lump->ResetColor();
    Frames(1);
    EXPECT_TRUE(Swirls().empty());
    EXPECT_FALSE(lump->IsRolling());
    EXPECT_FALSE(lump->SweepRunning());
    EXPECT_EQ(MainColor(), Color::white());
    EXPECT_EQ(lump->MainMaterial()->GetColor("_BlurColor"), Color::white());
    EXPECT_EQ(lump->WallMaterial()->GetColor("_MainColor"), Color::white());
    EXPECT_EQ(lump->MixedColor(), Color::white());
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared: 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(turning->transform().rotation(), start)), 1.0f, 1e-5f);
    // Longer than the 2 s of a sweep or swirl, so any change that survived the reset would have
    // painted its colour by now.
    Wait(3.0f);
    EXPECT_EQ(MainColor(), Color::white()) << "no tween left to paint it";
}

TEST_F(LumpTest, FeedingShowsTheSheetThenTheModelAndRollsOn) {
    // The fixture leaves the lump rolling. ResetColor() ends that, so the rolling seen at the end
    // of this test must have been started by the feeding.
    lump->ResetColor();
    lump->Setup();
    eng::GameObject* sheet = &lump->transform().GetChild(1)->gameObject();
    lump->ShowUnwind();
    EXPECT_TRUE(sheet->activeSelf());
    EXPECT_FALSE(lump->SiliconeModel()->activeSelf());
    EXPECT_NEAR(sheet->transform().localScale().x, 0.825f, 1e-6f);
    Wait(0.3f);  // two frames at 10 a second
    EXPECT_FALSE(sheet->activeSelf());
    EXPECT_TRUE(lump->SiliconeModel()->activeSelf());
    Wait(3.0f);
    EXPECT_TRUE(lump->IsRolling());
}

}  // namespace
