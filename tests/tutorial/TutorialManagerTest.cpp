/*
 * Runs the shop tutorial in small simulated scenes and checks which hints are active and which
 * progress keys are stored. Most tests build the scene through MakeTutorial, call the step methods
 * that the game would call, let simulated time pass and then look at the hint objects and
 * PlayerPrefs. The built tree is kept in the fixture's root, which the queue helpers search, so
 * they work on the tutorial built last. Stored progress has to be written before MakeTutorial,
 * since the tutorial's flags come from it. The money tests add a balance whose growth triggers the
 * customer-place hint and the final red customers. The last two tests use scenes of their own, for
 * the scene check and for the motion of a hint.
 */
#include <gtest/gtest.h>

#include "mixing/GameManager.h"
#include "platform/codecs.h"
#include "shop/BuyControl.h"
#include "shop/CharacterControllerGame.h"
#include "shop/CustomerGenerator.h"
#include "shop/MoneyManager.h"
#include "shop/QueueArea.h"
#include "tests/shop/ShopFixture.h"
#include "tutorial/TutorialManager2.h"
#include "tutorial/TutorialSceneCheck.h"

namespace tuttest {

namespace {

using silicone::ShopTutorialLink;
using silicone::TutorialManager2;
using Hint = ShopTutorialLink::Hint;

// MakeTutorial uses each string three times: as the object's name, as its id and as the name of
// the tutorial field that refers to it. An entry therefore has to match the field name exactly.
constexpr const char* kHints[] = {"ChooseBlue",   "ReleaseToMachine", "CutSilicone",    "ThrowToMan",
                                  "ChooseYellow", "UnlockYellow",     "UnlockCharacter"};

// Builds one element of the generator's colour list. Alpha, chance and gainVal are the same in
// each element, so elements differ only in their colour.
eng::json Entry(float r, float g, float b) {
    return {{"color", {{"r", r}, {"g", g}, {"b", b}, {"a", 1}}}, {"chance", 1}, {"gainVal", 0}};
}

// Fixture that holds one tutorial tree at a time. MakeTutorial overwrites root, so a test that
// needs a second tutorial destroys the first one and runs a frame before building again.
class TutorialTest : public shoptest::ShopTest {
protected:
    // A tutorial with its seven hints (hidden), the second colour's unpaid tag and a queue controller.
    TutorialManager2* MakeTutorial() {
        eng::json children = eng::json::array();
        // These refs name component ids that are added to the tree further down: the unpaid tag
        // and the queue controller. Renaming an id there means changing it here too.
        eng::json fields = {{"unlockYellowBuyControl", {{"ref", "tag"}}},
                            {"queueActive", {{"ref", "queue"}}}};
        for (const char* h : kHints) {
            // Hints start inactive, so a hint that Shown reports as visible must have been
            // switched on by the tutorial.
            children.push_back({{"name", h}, {"id", h}, {"active", false}});
            fields[h] = {{"ref", h}};
        }
        // 0 of 200 is paid here. The unlock test later raises ActiveValue to 200 to turn this same
        // tag into a paid one.
        children.push_back(
            {{"name", "Tag"},
             {"components", eng::json::array({{{"type", "BuyControl"},
                                               {"id", "tag"},
                                               {"fields", {{"ActiveValue", 0}, {"Amount", 200}}}}})}});
        // Queue places 0 and 1, each a price tag holding its place and its tag; place 0 is bought.
        eng::json places = eng::json::array();
        // For i = 0 this gives 500 of 500 with an active Place child; for i = 1 it gives 0 of 500
        // with an inactive one. Both price tags start hidden, so an offer shows up as a change.
        for (int i = 0; i < 2; ++i)
            places.push_back(
                {{"name", "BuyQueue" + std::to_string(i)},
                 {"components",
                  eng::json::array({{{"type", "BuyControl"},
                                     {"id", "q" + std::to_string(i)},
                                     {"fields", {{"ActiveValue", i == 0 ? 500 : 0}, {"Amount", 500}}}}})},
                 {"children", eng::json::array({{{"name", "Place"}, {"active", i == 0}},
                                                {{"name", "PriceTag"}, {"active", false}}})}});
        // The list order is the queue order: q0 is the bought place and q1 the one whose tag
        // Offered looks at.
        children.push_back(
            {{"name", "Queue"},
             {"children", places},
             {"components",
              eng::json::array(
                  {{{"type", "QueueActive"},
                    {"id", "queue"},
                    {"fields",
                     {{"buyControlList", eng::json::array({{{"ref", "q0"}}, {{"ref", "q1"}}})}}}}})}});
        root = Make({{"name", "Tutorial"},
                     {"children", children},
                     {"components", eng::json::array({{{"type", "TutorialManager2"}, {"fields", fields}}})}});
        // One frame runs before the component is handed out, so tests see the state after its
        // first frame.
        Frames(1);
        return root->GetComponent<TutorialManager2>();
    }
    // A hint object that is null counts as not shown, so a negative check alone does not prove
    // that the hint exists. The tests pair it with a positive check where that matters.
    bool Shown(const TutorialManager2& t, Hint h) const {
        eng::GameObject* go = t.HintObject(h);
        return go && go->activeSelf();
    }
    // Whether place 1's price tag is offered.
    bool Offered() const {
        // The path starts below root and relies on the names given in MakeTutorial. If it finds
        // nothing, the result is false, the same as for a hidden tag.
        eng::Transform* tag = root->transform().Find("Queue/BuyQueue1/PriceTag");
        return tag && tag->gameObject().activeSelf();
    }
    // Hides the tag again so that a later Offered tells whether a second offer was made. It needs
    // the tree from MakeTutorial, because the found transform is used without a null check.
    void WithdrawOffer() {
        root->transform().Find("Queue/BuyQueue1/PriceTag")->gameObject().SetActive(false);
    }

    // Null until MakeTutorial has run. Offered and WithdrawOffer dereference it, so they must come
    // after that call.
    eng::GameObject* root = nullptr;
};

TEST_F(TutorialTest, RegistersAndLoadsTheStoredSteps) {
    // The stored values cover 1, 0 and a non-zero number other than 1, while newColorDone is left
    // unset to cover a key that does not exist.
    eng::PlayerPrefs::SetInt("cutSilicone", 1);
    eng::PlayerPrefs::SetInt("colorMixDone", 0);
    eng::PlayerPrefs::SetInt("throwManDone", 7);
    TutorialManager2* t = MakeTutorial();
    EXPECT_EQ(TutorialManager2::Instance(), t);
    EXPECT_EQ(ShopTutorialLink::Running(), t);
    EXPECT_TRUE(t->cutSilicone);
    EXPECT_FALSE(t->colorMixDone);
    EXPECT_TRUE(t->throwManDone);
    EXPECT_FALSE(t->newColorDone);
    EXPECT_EQ(t->tutList.size(), 7u);
    EXPECT_EQ(t->redCustomerCounter, 5);
    EXPECT_TRUE(t->ColorMergeBool);
    EXPECT_TRUE(t->sendRedCustomer);
    // Destroy takes effect at the end of the frame, so a frame has to pass before the link can be
    // expected to be empty.
    eng::Destroy(root);
    Frames(1);
    EXPECT_EQ(ShopTutorialLink::Current(), nullptr);
}

TEST_F(TutorialTest, StoredTutorialDoneReadsNonZeroAsDone) {
    // Only 0 reads as not done; 2 and -1 are there to catch a comparison with 1 or a test for
    // positive values.
    const struct {
        int stored;
        bool done;
    } cases[] = {{1, true}, {0, false}, {2, true}, {-1, true}};
    for (const auto& c : cases) {
        eng::PlayerPrefs::SetInt("TutorialDone", c.stored);
        TutorialManager2* t = MakeTutorial();
        EXPECT_EQ(t->isTutorialDone, c.done) << c.stored;
        // boolValue keeps the raw number: a stored 2 stays 2 here, although isTutorialDone is just
        // true.
        EXPECT_EQ(t->boolValue, c.stored);
        // Both sides are booleans, so this demands that Running is null exactly when the tutorial
        // is done.
        EXPECT_EQ(ShopTutorialLink::Running() == nullptr, c.done) << c.stored;
        eng::Destroy(root);
        Frames(1);
    }
}

TEST_F(TutorialTest, ClosingHidesTheOtherHintsAtOnceAndItsOwnSixSecondsLater) {
    TutorialManager2* t = MakeTutorial();
    t->ChooseBlueFunc();
    EXPECT_TRUE(Shown(*t, Hint::ChooseBlue));
    t->ReleaseToMachineFunc();  // the player presses the cube
    EXPECT_FALSE(Shown(*t, Hint::ChooseBlue));
    EXPECT_TRUE(Shown(*t, Hint::ReleaseToMachine));
    t->ReleaseToMachineFunc();  // a second press of the same cube changes nothing
    Wait(2.0f);
    // The clock stands at about 2.0 s. The hint comes 0.15 s after this call, so it is still
    // hidden at 2.1 s and visible at 2.2 s.
    t->CutSiliconeFunc();
    Wait(0.1f);
    EXPECT_FALSE(Shown(*t, Hint::CutSilicone));  // 0.15 s after the drop
    Wait(0.1f);
    EXPECT_TRUE(Shown(*t, Hint::CutSilicone));
    EXPECT_FALSE(Shown(*t, Hint::ReleaseToMachine));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("cutSilicone", 0), 1);
    EXPECT_FALSE(t->cutSilicone);  // written, not reloaded in this run
    // 2.2 + 5.7 gives 7.9 s, just before the six seconds from 2.15 s are over at 8.15 s. The next
    // wait reaches 8.2 s, just after.
    Wait(5.7f);                    // shown at 2.15 s
    EXPECT_TRUE(Shown(*t, Hint::CutSilicone));
    Wait(0.3f);
    EXPECT_FALSE(Shown(*t, Hint::CutSilicone));
    // Once per scene: a second drop shows nothing.
    t->CutSiliconeFunc();
    // Longer than the 0.15 s delay, so a hint that was wrongly scheduled again would be visible by
    // now.
    Wait(0.5f);
    EXPECT_FALSE(Shown(*t, Hint::CutSilicone));
}

TEST_F(TutorialTest, StoredStepsAreSkippedAfterARestart) {
    eng::PlayerPrefs::SetInt("cutSilicone", 1);
    eng::PlayerPrefs::SetInt("throwManDone", 1);
    TutorialManager2* t = MakeTutorial();
    t->CutSiliconeFunc();
    t->ThrowToManFunc();
    Wait(0.5f);
    EXPECT_FALSE(Shown(*t, Hint::CutSilicone));
    EXPECT_FALSE(Shown(*t, Hint::ThrowToMan));
    // The merge guidance still waits on a cube falling in, which the drop reports.
    t->ColorMergeBool = false;
    t->GetColorMerge();
    Wait(0.6f);
    EXPECT_TRUE(Shown(*t, Hint::ChooseBlue));
    // Reports the drop that the merge guidance waits for. One frame later the yellow hint replaces
    // the blue one, the step is stored and ColorMergeBool is true again, which blocks another
    // start.
    t->SetNextColor(true);
    Frames(1);
    EXPECT_TRUE(Shown(*t, Hint::ChooseYellow));
    EXPECT_FALSE(Shown(*t, Hint::ChooseBlue));
    EXPECT_TRUE(t->ColorMergeBool);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("colorMixDone", 0), 1);
}

TEST_F(TutorialTest, ColourMergeWaitsForItsGuardAndRunsOnce) {
    TutorialManager2* t = MakeTutorial();
    t->GetColorMerge();  // ColorMergeBool starts true: nothing
    Wait(1.0f);
    EXPECT_FALSE(Shown(*t, Hint::ChooseBlue));
    // HasKey tells a key that was never written from a stored 0, which GetInt with a default of 0
    // could not do.
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("colorMixDone"));
    t->ColorMergeBool = false;
    t->nextColor = true;  // a drop before the guidance starts does not count
    t->GetColorMerge();
    Wait(0.6f);
    EXPECT_FALSE(t->nextColor);
    EXPECT_TRUE(Shown(*t, Hint::ChooseBlue));
    // With nextColor cleared, the guidance has to keep waiting however much time passes; the
    // yellow hint may follow only once the flag is set again below.
    Wait(1.0f);
    EXPECT_FALSE(Shown(*t, Hint::ChooseYellow));
    t->nextColor = true;
    Frames(1);
    EXPECT_TRUE(Shown(*t, Hint::ChooseYellow));

    // Second half: the step is already stored when the new tutorial loads, so opening the guard is
    // no longer enough to start the guidance.
    eng::PlayerPrefs::SetInt("colorMixDone", 1);
    eng::Destroy(root);
    Frames(1);
    t = MakeTutorial();
    t->ColorMergeBool = false;
    t->GetColorMerge();
    Wait(1.0f);
    EXPECT_FALSE(Shown(*t, Hint::ChooseBlue));
}

TEST_F(TutorialTest, UnlockColourHintOnlyWhileTheSecondColourIsUnpaid) {
    TutorialManager2* t = MakeTutorial();
    t->GetNewColor();
    Frames(1);
    EXPECT_TRUE(Shown(*t, Hint::UnlockYellow));
    // Together with the next wait this brackets the display time: still visible after about 3.4 s,
    // gone after about 3.6 s.
    Wait(3.4f);
    EXPECT_TRUE(Shown(*t, Hint::UnlockYellow));
    Wait(0.2f);
    EXPECT_FALSE(Shown(*t, Hint::UnlockYellow));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("newColorDone", 0), 1);
    eng::Destroy(root);
    Frames(1);

    // The first half stored this step as done. Without deleting the key, the new tutorial would
    // load it as finished and the paid tag would not be what keeps the hint away.
    eng::PlayerPrefs::DeleteKey("newColorDone");
    t = MakeTutorial();
    t->unlockYellowBuyControl->ActiveValue = 200.0f;  // paid before rule B fires
    t->GetNewColor();
    Frames(2);
    EXPECT_FALSE(Shown(*t, Hint::UnlockYellow));
    // The step is stored as done even though its hint was not shown, since the colour is already
    // paid for.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("newColorDone", 0), 1);
}

class TutorialMoneyTest : public TutorialTest {
protected:
    // Creates a money manager with the given balance and runs one frame before returning it, so
    // that MoneyAdd works on a started component.
    silicone::MoneyManager* MakeMoney(int start) {
        auto* m = Make({{"name", "Money"},
                        {"components",
                         eng::json::array({{{"type", "MoneyManager"}, {"fields", {{"MyMoney", start}}}}})}})
                      ->GetComponent<silicone::MoneyManager>();
        Frames(1);
        return m;
    }
};

TEST_F(TutorialMoneyTest, CustomerPlaceHintFromABalanceOf250) {
    TutorialManager2* t = MakeTutorial();
    silicone::MoneyManager* money = MakeMoney(200);
    money->MoneyAdd(49, 100);  // 249
    EXPECT_FALSE(Shown(*t, Hint::UnlockCharacter));
    EXPECT_FALSE(Offered());
    // The threshold is inclusive: 249 shows nothing and exactly 250 shows the hint and offers
    // place 1.
    money->MoneyAdd(1, 100);  // 250
    EXPECT_TRUE(Shown(*t, Hint::UnlockCharacter));
    EXPECT_TRUE(Offered());
    EXPECT_EQ(eng::PlayerPrefs::GetInt("unlockCharacterDone", 0), 1);
    WithdrawOffer();
    // The balance of 260 is still above the threshold, so only the once-per-scene rule keeps the
    // offer from coming back.
    money->MoneyAdd(10, 100);  // once per scene
    EXPECT_FALSE(Offered());
    // 260 does not exceed 400, so the count for the last red customers has not begun.
    EXPECT_EQ(t->redCustomerCounter, 5);
}

TEST_F(TutorialTest, FinishingOffersTheQueuePlaceItHeldBack) {
    TutorialManager2* t = MakeTutorial();
    Frames(80);  // the queue's restore hides place 1's tag while the tutorial runs
    EXPECT_FALSE(Offered());
    auto* place0 =
        root->transform().Find("Queue/BuyQueue0")->gameObject().GetComponent<silicone::BuyControl>();
    // Sets the place to fully paid, whatever the 80 frames before left in ActiveValue.
    place0->ActiveValue = place0->Amount;  // place 0 is open
    t->SetTutorialDone(true);
    EXPECT_TRUE(Offered());
    WithdrawOffer();
    t->SetTutorialDone(true);  // once, when it finishes
    EXPECT_FALSE(Offered());
}

TEST_F(TutorialMoneyTest, PayoutAbove400BetweenTheLastCustomersKeepsTheCount) {
    TutorialManager2* t = MakeTutorial();
    silicone::MoneyManager* money = MakeMoney(300);
    // The generator creates customers from this template, so the path must be the same as the one
    // in customer_prefab and the file must exist before the first CustomerCaller.
    WriteAsset("templates/Customer.json",
               {{"root",
                 {{"name", "Customer"},
                  {"components", eng::json::array({{{"type", "CharacterControllerGame"}}})}}}});
    auto* generator =
        Make({{"name", "Generator"},
              {"components",
               eng::json::array({{{"type", "CustomerGenerator"},
                                  {"fields", {{"customer_prefab", "templates/Customer.json"}}}}})}})
            ->GetComponent<silicone::CustomerGenerator>();
    auto* place = Make({{"name", "Place"}, {"components", eng::json::array({{{"type", "QueueArea"}}})}})
                      ->GetComponent<silicone::QueueArea>();
    Set(*generator, "colorAndChancesStage1",
        eng::json::array(
            {Entry(0, 1, 1), Entry(1, 1, 0), Entry(127.0f / 255.0f, 1, 127.0f / 255.0f), Entry(1, 0, 0)}));
    Frames(1);
    // Equal to the last entry of the colour list, with the alpha of 1 that Entry sets.
    const eng::Color red(1, 0, 0, 1);
    for (int i = 0; i < 5; ++i) generator->CustomerCaller(place);    // the scripted customers up to the merge
    EXPECT_NE(generator->CustomerCaller(place)->requestColor, red);  // counter 5: weighted pick

    // 300 + 101 gives 401, just past the limit of 400, and moves the counter from 5 to 1. From
    // there the generator hands out red customers.
    money->MoneyAdd(101, 100);  // 401
    EXPECT_EQ(t->redCustomerCounter, 1);
    EXPECT_EQ(generator->CustomerCaller(place)->requestColor, red);
    // The first red customer is served: its payment leaves more than 400 again, which must not
    // restart the count (with one queue place every serve comes before the next call).
    money->MoneyAdd(50, 100);
    // The call above moved the count from 1 to 2. The balance is now 451, and a payout that
    // started the count anew would show 1 here.
    EXPECT_EQ(t->redCustomerCounter, 2);
    EXPECT_FALSE(t->isTutorialDone);
    EXPECT_EQ(generator->CustomerCaller(place)->requestColor, red);
    // The second red customer ends the tutorial: the flag is set, the stored value becomes 1 and
    // Running returns null.
    EXPECT_TRUE(t->isTutorialDone);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TutorialDone", 0), 1);
    EXPECT_EQ(ShopTutorialLink::Running(), nullptr);
}

}  // namespace
}  // namespace tuttest

namespace tuttest {
namespace {

// A scene with a GameManager but no tutorial must be refused with a runtime_error. Adding a
// TutorialManager2 to the very same scene makes the check pass, so the missing tutorial was the
// only reason.
TEST_F(TutorialTest, ShopSceneWithoutATutorialFailsItsCheck) {
    eng::Scene* scene = engine.scenes.CreateScene("Game");
    eng::GameObject::CreateInScene("GameManager", *scene)->AddComponent<silicone::GameManager>();
    EXPECT_THROW(silicone::CheckShopTutorial(*scene), std::runtime_error);
    eng::GameObject::CreateInScene("Tutorial", *scene)->AddComponent<TutorialManager2>();
    EXPECT_NO_THROW(silicone::CheckShopTutorial(*scene));
}

}  // namespace
}  // namespace tuttest

namespace tuttest {
namespace {

// A shown hint springs away from its target along its direction and back: it is never nearer the
// target than where it rests, and it reaches the full amplitude.
TEST_F(TutorialTest, HintSpringsAwayFromItsTargetAndBack) {
    eng::GameObject* hint =
        Make({{"name", "Hint"},
              {"position", {{"x", 1}, {"y", 2}, {"z", 3}}},
              {"components",
               eng::json::array(
                   {{{"type", "HintBounce"},
                     {"fields", {{"amplitude", 0.2}, {"direction", {{"x", 1}, {"y", 0}, {"z", 0}}}}}}})}});
    const eng::Vector3 rest(1, 2, 3);
    float furthest = 0.0f;
    // The loop has to be long enough to contain a full swing, since the peak is checked only
    // afterwards.
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        const eng::Vector3 off = hint->transform().localPosition() - rest;
        EXPECT_NEAR(off.y, 0.0f, 1e-5f);
        EXPECT_NEAR(off.z, 0.0f, 1e-5f);
        EXPECT_GE(off.x, -1e-5f) << "towards the target at frame " << i;
        furthest = std::max(furthest, off.x);
    }
    // The position is sampled once per frame and can miss the exact peak, hence the wider
    // tolerance of 0.01 here.
    EXPECT_NEAR(furthest, 0.2f, 0.01f);
    // Switching the hint off and on must put it back to x = 1 wherever the swing stood. Otherwise
    // each showing would start from a shifted position and the hint would drift.
    hint->SetActive(false);
    hint->SetActive(true);  // shown again: from its rest position
    EXPECT_NEAR(hint->transform().localPosition().x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace tuttest
