// A machine, a lump or a swirl destroyed on its own while the objects its tweens move live on: the
// tweens end with it, and none of their callbacks runs on the freed component (the sanitizer build
// reports a use-after-free otherwise).
#include <gtest/gtest.h>

#include "MixFixture.h"
#include "app/SiliconeDirector.h"
#include "mixing/ColorMixer.h"
#include "mixing/RollingMachine.h"
#include "mixing/RollingSilicone.h"
#include "mixing/SiliconeInclusion.h"
#include "platform/codecs.h"
#include "platform/render.h"

using namespace silicone;
using eng::Color;
using eng::json;

namespace {

class StarterGone : public mixtest::MixTest {
protected:
    StarterGone() {
        WriteAsset("settings/Rolling.json", json::parse(R"({"_rotateTime": 0.5})"));
        WriteLumpAssets();
        SiliconeDirector::SetColorErrorRate(0.15f);
        eng::GameObject::Create("Mixer")->AddComponent<ColorMixer>()->Setup(Color::white());
    }

    RollingMachine* MakeMachine() {
        return Make(json::parse(R"({
          "name": "Machine",
          "components": [{"type": "RollingMachine", "fields": {"_settings": "settings/Rolling.json",
            "_rollerFront": {"ref": "front"}, "_rollerBack": {"ref": "back"}}}],
          "children": [{"name": "Front", "id": "front"}, {"name": "Back", "id": "back"}]})"))
            ->GetComponent<RollingMachine>();
    }

    RollingSilicone* MakeLump() {
        eng::GameObject* go = Make(json::parse(R"({
          "name": "Lump",
          "components": [{"type": "RollingSilicone", "fields": {
            "_settings": "settings/Rolling.json", "_rollingSilicone": {"ref": "turn"},
            "_siliconeModel": {"ref": "model"}, "_siliconRenderer": {"ref": "main"},
            "_siliconWallRenderer": {"ref": "wall"}, "_inclusionPrefab": "templates/Swirl.json"}}],
          "children": [
            {"name": "Turning", "id": "turn", "children": [
              {"name": "Model", "id": "model",
               "components": [{"type": "MeshFilter", "fields": {"mesh": "primitive:Cylinder"}},
                 {"type": "MeshRenderer", "id": "main", "fields": {"materials": ["materials/Lump.json"]}}],
               "children": [{"name": "Wall",
                 "components": [{"type": "MeshFilter", "fields": {"mesh": "primitive:Cylinder"}},
                   {"type": "MeshRenderer", "id": "wall", "fields": {"materials": ["materials/Solid.json"]}}]}]}]}
          ]})"));
        auto* lump = go->GetComponent<RollingSilicone>();
        lump->Setup();
        return lump;
    }

    static eng::Transform& Child(eng::Component& c, int i) { return *c.transform().GetChild(i); }
};

TEST_F(StarterGone, AMachineDestroyedAloneStopsItsRollerLoops) {
    RollingMachine* machine = MakeMachine();
    eng::Transform& front = Child(*machine, 0);
    eng::Transform& back = Child(*machine, 1);
    machine->StartRolling();
    Wait(0.7f);  // past the first loop step: the completion restarted it
    ASSERT_TRUE(eng::Tweens::IsTweening(front));
    eng::Destroy(machine);
    Frames(1);
    const eng::Quaternion f = front.localRotation(), b = back.localRotation();
    Wait(1.5f);  // three loop steps, whose completions would run on the freed machine
    EXPECT_FALSE(eng::Tweens::IsTweening(front));
    EXPECT_FALSE(eng::Tweens::IsTweening(back));
    EXPECT_EQ(front.localRotation(), f);
    EXPECT_EQ(back.localRotation(), b);
}

TEST_F(StarterGone, ALumpDestroyedAloneEndsItsRollAndSweepButItsSwirlFinishes) {
    RollingSilicone* lump = MakeLump();
    eng::Transform& turning = Child(*lump, 0);
    eng::Material* main = lump->MainMaterial();
    lump->RollingAnimation();
    lump->AddColor(Color{1, 0, 0, 1}, Color{1, 0, 0, 1});  // a sweep
    lump->AddColor(Color{0, 0, 1, 1}, Color{0, 0, 1, 1});  // and a swirl on top of it
    ASSERT_EQ(turning.childCount(), 2);                    // the model and the swirl
    Frames(6);
    eng::Destroy(lump);
    Frames(1);
    const eng::Quaternion r = turning.localRotation();
    const float progress = main->GetFloat("_ProgressBlur");
    EXPECT_GT(progress, 0.0f);
    Wait(1.0f);
    EXPECT_EQ(turning.localRotation(), r);
    EXPECT_EQ(main->GetFloat("_ProgressBlur"), progress) << "the sweep's completion would reset it";
    // The swirl is its own starter: it ran to its end and destroyed itself; its end event found no lump.
    EXPECT_EQ(turning.childCount(), 1);
}

TEST_F(StarterGone, ASwirlDestroyedAloneLeavesItsMaterialsAsTheyWere) {
    RollingSilicone* lump = MakeLump();
    lump->AddColor(Color{1, 0, 0, 1}, Color{1, 0, 0, 1});
    lump->AddColor(Color{0, 0, 1, 1}, Color{0, 0, 1, 1});
    eng::Transform& swirlObject = *Child(*lump, 0).GetChild(1);
    auto* swirl = swirlObject.gameObject().GetComponent<SiliconeInclusion>();
    ASSERT_NE(swirl, nullptr);
    Frames(6);
    eng::Destroy(swirl);
    Frames(1);
    const float progress =
        swirlObject.gameObject().GetComponentInChildren<eng::MeshRenderer>()->material()->GetFloat(
            "_Progress");
    Wait(1.0f);
    EXPECT_EQ(Child(*lump, 0).childCount(), 2) << "its object stays";
    EXPECT_EQ(swirlObject.gameObject().GetComponentInChildren<eng::MeshRenderer>()->material()->GetFloat(
                  "_Progress"),
              progress);
}

}  // namespace
