// The price tag's storage key and stored amount, and the machines' restore half a second after the
// first frame: bought machines come to life with white silicone, the next tag is offered.
#include <gtest/gtest.h>

#include <cmath>

#include "MixFixture.h"
#include "mixing/ColorMixer.h"
#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "mixing/VertexAnimationPlayer.h"
#include "platform/codecs.h"
#include "platform/prefs.h"
#include "shop/BuyControl.h"
#include "shop/MachineActive.h"

using namespace silicone;
using eng::json;

namespace {

// Builds a shop of three buy controls, one per machine. Each test puts stored amounts in place
// before the shop is made, because a buy control reads its amount when it is created.
class PurchaseTest : public mixtest::MixTest {
protected:
    // Stored values do not belong to the fixture's engine, so they are cleared before the test and
    // again after it. Otherwise a machine bought in one test would be found bought in the next.
    PurchaseTest() { eng::PlayerPrefs::DeleteAll(); }
    ~PurchaseTest() override { eng::PlayerPrefs::DeleteAll(); }

    // A buy control with (0) the machine, (1) the price tag, (2) the confetti.
    static json BuyMachine(int i, float activeValue, float amount, bool itemActive) {
        json b = json::parse(
            R"({"components": [{"type": "BuyControl", "fields": {"objectName": 0, "stageNumb": 0}}],
            "children": [
              {"name": "Machine", "components": [{"type": "RollingMachine", "fields": {"siliconRollWaitTime": 0.2}}],
               "children": [{"name": "Front"}, {"name": "Back"},
                 {"name": "Lump", "components": [{"type": "RollingSilicone"}],
                  "children": [{"name": "Sheet", "components": [{"type": "MeshFilter"},
                    {"type": "VertexAnimationPlayer", "fields": {"_meshes": ["primitive:Box", "primitive:Sphere"], "_framerate": 10}}]}]}]},
              {"name": "PriceTag", "active": false},
              {"name": "Confetti"}]})");
        // All three copies end up in one object tree, where references go by id, so each id
        // carries the machine's number.
        b["name"] = "Buy" + std::to_string(i);
        b["id"] = "buy" + std::to_string(i);
        b["components"][0]["id"] = "bc" + std::to_string(i);
        auto& f = b["components"][0]["fields"];
        f["ObjectNum"] = i;
        f["ActiveValue"] = activeValue;
        f["Amount"] = amount;
        b["children"][0]["id"] = "m" + std::to_string(i);
        b["children"][0]["components"][0]["id"] = "rm" + std::to_string(i);
        const std::string n = std::to_string(i);
        auto& machine = b["children"][0];
        auto& mf = machine["components"][0]["fields"];
        mf["machineID"] = i;
        machine["children"][0]["id"] = "front" + n;
        machine["children"][1]["id"] = "back" + n;
        // The inner braces hold a key and a value, so the JSON library builds the object {"ref":
        // "front0"} for machine 0 and not an array.
        mf["_rollerFront"] = {{"ref", "front" + n}};
        mf["_rollerBack"] = {{"ref", "back" + n}};
        auto& lump = machine["children"][2];
        lump["components"][0]["id"] = "lump" + n;
        mf["_rollingSilicone"] = {{"ref", "lump" + n}};
        auto& sheet = lump["children"][0];
        sheet["components"][0]["id"] = "sf" + n;
        sheet["components"][1]["id"] = "sheet" + n;
        sheet["components"][1]["fields"]["_meshFilter"] = {{"ref", "sf" + n}};
        lump["components"][0]["fields"] = {{"_rollUnwind", {{"ref", "sheet" + n}}}};
        // A machine that is not bought is both inactive and has its component disabled, so
        // bringing it to life takes two separate switches, and the tests check both.
        b["children"][0]["components"][0]["enabled"] = itemActive;
        b["children"][0]["active"] = itemActive;
        return b;
    }
    eng::GameObject* MakeShop() {
        json root = json::parse(R"({"name": "Shop",
            "components": [{"type": "MachineActive", "fields": {"buyControlList": [{"ref": "bc0"}, {"ref": "bc1"}, {"ref": "bc2"}]}},
                           {"type": "GameManager", "fields": {"_rollingMachine": [{"ref": "rm0"}, {"ref": "rm1"}, {"ref": "rm2"}],
                                                              "_colorMixer": {"ref": "mixer"}}},
                           {"type": "ColorMixer", "id": "mixer"}]})");
        // A control counts as bought once its value reaches its amount: machine 0 starts with 1 of
        // 1 and is bought, the others with 0 of 150 and 0 of 300 are not. Storing 150 for machine
        // 1 beforehand makes it bought too.
        root["children"] = json::array(
            {BuyMachine(0, 1, 1, true), BuyMachine(1, 0, 150, false), BuyMachine(2, 0, 300, false)});
        return Make(root);
    }
    static BuyControl* Control(eng::GameObject* shop, int i) {
        return shop->transform().GetChild(i)->gameObject().GetComponent<BuyControl>();
    }
    // Takes the child positions set in BuyMachine(): 0 is the machine, 1 the price tag, 2 the
    // confetti.
    static eng::GameObject& Part(eng::GameObject* shop, int i, int child) {
        return shop->transform().GetChild(i)->GetChild(child)->gameObject();
    }
    static RollingMachine* MachineOf(eng::GameObject* shop, int i) {
        return Part(shop, i, 0).GetComponent<RollingMachine>();
    }
    static VertexAnimationPlayer* SheetOf(eng::GameObject* shop, int i) {
        return Part(shop, i, 0).GetComponentInChildren<VertexAnimationPlayer>(true);
    }
};

// The key is the kind's word followed by ObjectNum and stageNumb with nothing between them: 1 and
// 0 give 10, 3 and 12 give 312. Amounts are stored under this text, so a change to its form would
// leave earlier purchases unfound.
TEST_F(PurchaseTest, StorageKeyJoinsKindAndBothNumbers) {
    eng::GameObject* go = Make(json::parse(R"({"name": "Tag", "components": [{"type": "BuyControl",
        "fields": {"objectName": 0, "ObjectNum": 1, "stageNumb": 0}}]})"));
    EXPECT_EQ(go->GetComponent<BuyControl>()->StorageKey(), "Active_machine_10");
    BuyControl* c = go->GetComponent<BuyControl>();
    // The fields are changed after creation and the key follows, so it is worked out from their
    // current values on each call.
    Set(*c, "objectName", 2);
    Set(*c, "ObjectNum", 3);
    Set(*c, "stageNumb", 12);
    EXPECT_EQ(c->StorageKey(), "Active_color_312");
}

TEST_F(PurchaseTest, AtCreationAStoredAmountWinsElseTheDesignerAmountIsStored) {
    eng::GameObject* a = Make(json::parse(R"({"name": "A", "components": [{"type": "BuyControl",
        "fields": {"objectName": 0, "ObjectNum": 2, "ActiveValue": 1, "Amount": 300}}]})"));
    // The fallback of -1 would show that nothing was stored, so reading 1 proves that creation
    // saved the designer's value. One of 300 paid is not yet a purchase.
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat("Active_machine_20", -1.0f), 1.0f);
    EXPECT_FALSE(a->GetComponent<BuyControl>()->IsBought());

    // Stored before the control exists, because the amount is read at creation. The 120 wins over
    // the designer's 0 and reaches the amount of 120, so the control is bought.
    eng::PlayerPrefs::SetFloat("Active_queue_10", 120.0f);
    eng::GameObject* b = Make(json::parse(R"({"name": "B", "components": [{"type": "BuyControl",
        "fields": {"objectName": 1, "ObjectNum": 1, "ActiveValue": 0, "Amount": 120}}]})"));
    EXPECT_FLOAT_EQ(b->GetComponent<BuyControl>()->ActiveValue, 120.0f);
    EXPECT_TRUE(b->GetComponent<BuyControl>()->IsBought());
}

TEST_F(PurchaseTest, RestoreHalfASecondAfterTheFirstFrameFeedsBoughtMachinesAndOffersTheNext) {
    eng::GameObject* shop = MakeShop();
    Frames(2);  // first frame: the game manager starts, the restore is scheduled
    EXPECT_FALSE(MachineOf(shop, 0)->HasWhiteSilicone());
    // The fully transparent colour is what a machine holds before it has been given silicone.
    EXPECT_EQ(MachineOf(shop, 0)->currentColor, eng::Color(0, 0, 0, 0));
    // With the two frames above this is 56 frames, about 0.47 s; the next wait leads to 68 frames,
    // about 0.57 s. The two checks enclose the restore at half a second.
    Wait(0.45f);
    EXPECT_EQ(MachineOf(shop, 0)->currentColor, eng::Color(0, 0, 0, 0)) << "not before half a second";
    Wait(0.1f);
    EXPECT_EQ(MachineOf(shop, 0)->currentColor, eng::Color::white()) << "machine 0 takes white silicone";
    EXPECT_FALSE(Part(shop, 0, 1).activeSelf()) << "a bought machine's tag is hidden";
    EXPECT_TRUE(Part(shop, 1, 1).activeSelf()) << "the next machine's tag is offered";
    EXPECT_FALSE(Part(shop, 2, 1).activeSelf()) << "machine 2 waits for machine 1";
    EXPECT_FALSE(Part(shop, 1, 0).activeSelf());
    EXPECT_FALSE(MachineOf(shop, 1)->enabled());
    // Turning white and having the silicone are two moments: the load takes another 0.2 s after
    // the restore, so it is over by now.
    Wait(0.3f);
    EXPECT_TRUE(MachineOf(shop, 0)->HasWhiteSilicone());
}

TEST_F(PurchaseTest, AMachineFoundBoughtComesToLifeAndFiresItsEventAgain) {
    eng::PlayerPrefs::SetFloat("Active_machine_10", 150.0f);
    eng::GameObject* shop = MakeShop();
    int fired = 0;
    // No frame has run since the shop was made, so the listener is in place before the restore
    // fires the event.
    Control(shop, 1)->completeEvent.AddListener(this, [&] { ++fired; });
    Wait(0.6f);
    EXPECT_TRUE(Part(shop, 1, 0).activeSelf());
    EXPECT_TRUE(MachineOf(shop, 1)->enabled());
    EXPECT_EQ(MachineOf(shop, 1)->currentColor, eng::Color::white()) << "machine 1 takes white silicone";
    EXPECT_FALSE(Part(shop, 1, 1).activeSelf());
    // With machine 1 bought, the offer moves on to the next one: only the first machine not yet
    // bought shows its tag.
    EXPECT_TRUE(Part(shop, 2, 1).activeSelf());
    EXPECT_EQ(fired, 1);
}

TEST_F(PurchaseTest, MachinesMadeActiveAfterTheFirstFrameTurnTheirRollers) {
    eng::PlayerPrefs::SetFloat("Active_machine_10", 150.0f);
    eng::GameObject* shop = MakeShop();
    Frames(2);
    EXPECT_EQ(Get(*MachineOf(shop, 0), "_rollFrontTW"), true) << "active from the start";
    // Machine 1 is bought but still inactive at this point, so its rollers cannot have started
    // with the first frame as those of machine 0 did. The restore has to start them.
    EXPECT_EQ(Get(*MachineOf(shop, 1), "_rollFrontTW"), false);
    Wait(0.6f);
    RollingMachine* restored = MachineOf(shop, 1);
    EXPECT_EQ(Get(*restored, "_rollFrontTW"), true) << "restored as bought";
    EXPECT_EQ(Get(*restored, "_rollBackTW"), true);

    // A purchase later on goes the same way: the machine is shown and takes its white silicone.
    Part(shop, 2, 0).SetActive(true);
    // The machine is shown and enabled before it is fed, and the rollers are checked with no frame
    // in between, so the feeding call itself starts them.
    MachineOf(shop, 2)->SetEnabled(true);
    GameManager::Instance()->OnBigSiliconeFall(2);
    EXPECT_EQ(Get(*MachineOf(shop, 2), "_rollFrontTW"), true) << "bought";
    const eng::Quaternion before = Part(shop, 2, 0).transform().GetChild(0)->rotation();
    Wait(0.5f);
    // The dot product is the cosine of half the angle between the two rotations, so a value below
    // 0.9999 means a turn of more than about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(Part(shop, 2, 0).transform().GetChild(0)->rotation(), before)), 0.9999f)
        << "the front roller turns";
}

// The restore fires machine 1's completion event once more; wired to the machine's feeding (as a
// purchase is), it must not feed the machine a second time.
TEST_F(PurchaseTest, TheRestoresSecondFiringDoesNotFeedMachineOneTwice) {
    eng::PlayerPrefs::SetFloat("Active_machine_10", 150.0f);
    eng::GameObject* shop = MakeShop();
    // This wiring makes the restore reach the feeding by two ways, once directly and once through
    // the event it fires.
    Control(shop, 1)->completeEvent.AddListener(this, [] { GameManager::Instance()->OnBigSiliconeFall(1); });
    // At 0.55 s the restore has just happened and the 0.2 s sheet animation is still playing, so
    // its listeners can be counted. A second feeding would show up as a count of 2.
    Wait(0.55f);
    EXPECT_EQ(MachineOf(shop, 1)->currentColor, eng::Color::white());
    EXPECT_EQ(SheetOf(shop, 1)->OnAnimationStoppedEvent.Count(), 1u) << "one feeding listens to the sheet";
    Wait(0.5f);  // the sheet's two frames have played
    EXPECT_FALSE(SheetOf(shop, 1)->IsPlaying());
    // The feeding's listener must take itself off when the sheet stops, or listeners would pile up
    // and a later feeding would be answered more than once.
    EXPECT_EQ(SheetOf(shop, 1)->OnAnimationStoppedEvent.Count(), 0u) << "no listener left behind";
    EXPECT_TRUE(MachineOf(shop, 1)->HasWhiteSilicone());
}

}  // namespace
