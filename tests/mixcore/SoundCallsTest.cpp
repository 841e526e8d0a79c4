// Every tap and every step of a toy that a player should hear plays its catalogue sound: the cube
// tap, the jump into the machine, the cut, the landing in the bin, fresh silicone rolling in.
#include <gtest/gtest.h>

#include <vector>

#include "MixFixture.h"
#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "mixing/SiliconeCube.h"
#include "mixing/SoundManagerLink.h"
#include "mixing/TrashController.h"
#include "mixing/TwistOutPut.h"

using namespace silicone;
using eng::json;

namespace {

// Stands in for the game's sound link and records what is asked of it instead of playing it.
// Sounds tied to an audio source and free effects go to separate lists, each in call order, so a
// test can check both the latest id and the number of calls.
class Sounds final : public SoundManagerLink {
public:
    void PlaySound(int sound, eng::AudioSource* source, bool) override {
        // A call with a null source leaves no entry, so the later counts also prove that the
        // caller had its AudioSource wired.
        if (source) onSource.push_back(sound);
    }
    void PlayEffect(int sound, bool ignoreTime, float) override {
        effects.push_back(sound);
        // Counts the calls made with ignoreTime false; zero at the end means each effect asked to
        // skip the time limit.
        throttled += ignoreTime ? 0 : 1;
    }
    std::vector<int> effects, onSource;
    int throttled = 0;
};

class SoundCallsTest : public mixtest::MixTest {
protected:
    SoundCallsTest() {
        // Installed before the scene is built, so sounds requested while its components start up
        // reach the recorder too.
        SoundManagerLink::SetCurrent(&sounds);
        eng::GameObject* shop = Make(json::parse(R"({"name": "Shop",
          "components": [{"type": "GameManager", "fields": {"_rollingMachine": [{"ref": "m"}],
             "_siliconeAS": {"ref": "squish"}}}],
          "children": [
            {"name": "Squish", "components": [{"type": "AudioSource", "id": "squish"}]},
            {"name": "Machine", "components": [{"type": "RollingMachine", "id": "m",
               "fields": {"siliconRollWaitTime": 0.1, "twistOut": {"ref": "out"}}}],
             "children": [{"name": "Twist", "components": [{"type": "TwistOutPut", "id": "out",
               "fields": {"canClick": true}}]}]},
            {"name": "Slot", "children": [{"name": "Cube", "components": [{"type": "SiliconeCube"}]}]},
            {"name": "Bin", "components": [{"type": "TrashController"}]}]})"));
        Frames(1);
        gm = shop->GetComponent<GameManager>();
        // The child indices follow the order in the JSON above: Squish 0, Machine 1, Slot 2, Bin
        // 3.
        machine = shop->transform().GetChild(1)->gameObject().GetComponent<RollingMachine>();
        cube = shop->transform().GetChild(2)->GetChild(0)->gameObject().GetComponent<SiliconeCube>();
        bin = shop->transform().GetChild(3)->gameObject().GetComponent<TrashController>();
    }
    // The recorder dies before the base fixture is torn down, so the global pointer must be
    // cleared first or it would dangle.
    ~SoundCallsTest() override { SoundManagerLink::SetCurrent(nullptr); }

    Sounds sounds;
    GameManager* gm = nullptr;
    RollingMachine* machine = nullptr;
    SiliconeCube* cube = nullptr;
    TrashController* bin = nullptr;
};

TEST_F(SoundCallsTest, EachStepOfAToyIsHeard) {
    gm->OnBigSiliconeFall(0);
    EXPECT_EQ(sounds.onSource, (std::vector<int>{SoundManagerLink::kSiliconeRolling})) << "fresh silicone";
    // Outlasts the 0.1 s siliconRollWaitTime set in the fixture.
    Wait(0.2f);

    gm->OnDownCube(cube);
    EXPECT_EQ(sounds.effects, (std::vector<int>{SoundManagerLink::kButtonClick})) << "cube tap";
    gm->CubeToMachine(0);
    EXPECT_EQ(sounds.effects.back(), SoundManagerLink::kDeformation) << "the jump";
    ASSERT_EQ(sounds.effects.size(), 2u);

    // The same CubeToMachine(0) call must now give the cut instead of the jump, so the machine's
    // state is set by hand in between.
    machine->hasCoolDown = false;
    machine->currentColor = eng::Color(0, 1, 1, 1);
    gm->CubeToMachine(0);
    EXPECT_EQ(sounds.effects.back(), SoundManagerLink::kSiliconeCut) << "the cut";
    ASSERT_EQ(sounds.effects.size(), 3u);

    gm->OnDownProduct(machine->twistOut.get());
    gm->ProductToTrash(bin);
    EXPECT_EQ(sounds.effects.size(), 3u) << "not before it lands";
    // The effects should now read click, deformation, cut, deformation: the fourth entry may come
    // only after the throw has had time to land.
    Wait(0.35f);
    ASSERT_EQ(sounds.effects.size(), 4u);
    EXPECT_EQ(sounds.effects.back(), SoundManagerLink::kDeformation) << "the landing in the bin";
    // The first entry came from OnBigSiliconeFall at the top of the test.
    EXPECT_EQ(sounds.onSource.size(), 2u) << "the machine's fresh silicone after the throw";
    EXPECT_EQ(sounds.throttled, 0) << "taps are answered every time";
}

}  // namespace
