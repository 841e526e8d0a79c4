/*
 * Checks the timed shop effects by stepping simulated time past the moments where their state
 * should change: banknotes flying to the money icon, the payment that goes with them, the camera
 * shake and the match label. The canvas is built only when a test calls MakeMoney, which has to
 * come before any use of effect or ui. A last test stands apart from the fixture: it builds its
 * own data world and checks that the currency label follows the level mode's balance and gives up
 * its subscription when destroyed.
 */
#include <gtest/gtest.h>

#include "app/EventsManager.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "shop/CurrencyUIE.h"
#include "shop/GainMoneyEffect.h"
#include "shop/MainCameraShake.h"
#include "shop/MatchRateEffect.h"
#include "shop/MoneyManager.h"
#include "tests/data/DataFixture.h"
#include "tests/shop/ShopFixture.h"

namespace shoptest {
namespace {

using silicone::GainMoneyEffect;

// Short form for objects with a name, components and children. Objects that need an id, a position
// or an inactive start are written out in full.
eng::json Obj(const char* name, eng::json components, eng::json children = eng::json::array()) {
    return {{"name", name}, {"components", components}, {"children", children}};
}

class EffectsTest : public ShopTest {
protected:
    // A screen canvas with the money icon, two banknotes and the money manager.
    void MakeMoney() {
        // Two notes are few enough for a test to use them all up. They start inactive, and Flying
        // relies on that.
        eng::json notes = eng::json::array();
        for (int i = 0; i < 2; ++i)
            notes.push_back(
                {{"name", "Note" + std::to_string(i)},
                 {"id", "note" + std::to_string(i)},
                 {"active", false},
                 {"components", eng::json::array({{{"type", "RectTransform"}}, {{"type", "Image"}}})}});
        ui = Make(
            Obj("UI", eng::json::array({{{"type", "RectTransform"}}, {{"type", "Canvas"}}}),
                eng::json::array(
                    {{{"name", "Icon"},
                      {"id", "icon"},
                      {"position", {{"x", 600}, {"y", 1200}, {"z", 0}}},
                      {"components", eng::json::array({{{"type", "RectTransform"}}, {{"type", "Image"}}})}},
                     Obj("Effect",
                         eng::json::array({{{"type", "RectTransform"}},
                                           {{"type", "GainMoneyEffect"},
                                            {"fields",
                                             {{"MoneyList", {{{"ref", "note0"}}, {{"ref", "note1"}}}},
                                              {"BanknoteTarget", {{"ref", "icon"}}}}}}}),
                         notes),
                     Obj("Money",
                         eng::json::array({{{"type", "MoneyManager"}, {"fields", {{"MyMoney", 10}}}}}))})));
        Frames(1);
        effect = GainMoneyEffect::Instance();
        ASSERT_NE(effect, nullptr);
    }
    // A note is active only during its flight, so counting active notes counts flights.
    int Flying() const {
        int n = 0;
        for (const auto& note : effect->MoneyList) n += note->activeSelf() ? 1 : 0;
        return n;
    }

    eng::GameObject* ui = nullptr;
    GainMoneyEffect* effect = nullptr;
};

TEST_F(EffectsTest, BanknotesFlyToTheIconWhichPopsBack) {
    MakeMoney();
    eng::Transform* icon = effect->BanknoteTarget.get();
    effect->EffectStart();
    EXPECT_EQ(Flying(), 1);
    // The flight takes about half a second. Some 0.15 s after it the icon is near the top of its
    // pop at 1.2, and 0.2 s later it is back at exactly 1.
    Wait(0.51f);
    EXPECT_EQ(Flying(), 0);
    Wait(0.15f);
    EXPECT_NEAR(icon->localScale().x, 1.2f, 0.02f);
    Wait(0.2f);
    EXPECT_FLOAT_EQ(icon->localScale().x, 1.0f);
}

TEST_F(EffectsTest, PaymentIsMadeWhenEveryBanknoteIsInFlight) {
    MakeMoney();
    silicone::MoneyManager* money = silicone::MoneyManager::Instance();
    // Three payments meet two notes. The third finds no idle note but is still added: 10 + 3 x 50
    // = 160.
    money->MoneyAdd(50, 100);
    money->MoneyAdd(50, 100);
    money->MoneyAdd(50, 100);
    EXPECT_EQ(Flying(), 2);
    EXPECT_EQ(money->MyMoney, 160);
}

TEST_F(EffectsTest, GKeyPlaysTheBanknoteFlight) {
    MakeMoney();
    // A queued key is taken up by the next frame, so the count comes after one.
    engine.input.QueueKey("G", true);
    Frames(1);
    EXPECT_EQ(Flying(), 1);
}

TEST_F(EffectsTest, CameraShakeReturnsToItsPlace) {
    auto* shake = Make(Obj("Cam", eng::json::array({{{"type", "Camera"}}, {{"type", "MainCameraShake"}}})))
                      ->GetComponent<silicone::MainCameraShake>();
    // The resting place is away from the origin, so a shake that ended at zero would be caught.
    shake->transform().SetLocalPosition({1, 2, 3});
    Frames(1);
    ASSERT_EQ(silicone::MainCameraShake::Instance(), shake);
    shake->CameraShakePosition();
    Wait(0.1f);
    EXPECT_GT(glm::length(shake->transform().localPosition() - eng::Vector3(1, 2, 3)), 1e-4f);
    Wait(0.25f);
    // The comparison is exact: a small offset left behind would add up over repeated shakes.
    EXPECT_EQ(shake->transform().localPosition(), eng::Vector3(1, 2, 3));
}

TEST_F(EffectsTest, MatchLabelPopsThenHides) {
    MakeMoney();
    Make(Obj("Main Camera", eng::json::array({{{"type", "Camera"}}})));
    eng::GameObject* label =
        Make({{"name", "Match"},
              {"active", false},
              {"components", eng::json::array({{{"type", "RectTransform"}}, {{"type", "Text"}}})}},
             &ui->transform());
    auto* match = Make(Obj("Effect", eng::json::array({{{"type", "MatchRateEffect"}}})))
                      ->GetComponent<silicone::MatchRateEffect>();
    match->MatchText = label->GetComponent<eng::Text>();
    match->MyCamera = eng::Camera::main();
    match->CanvasRect1 = ui->GetComponent<eng::RectTransform>();
    // In Single mode topLeft colours the whole label. Only that corner is set here, yet
    // bottomRight is expected to be red.
    match->redType.colorMode = eng::ColorGradient::Mode::Single;
    match->redType.topLeft = eng::Color(1, 0, 0, 1);
    Frames(1);
    eng::GameObject* customer = eng::GameObject::Create("Customer");
    // 66.9 is shown as 66: the rate is cut, not rounded.
    match->MatchRateShow(66.9f, customer, false);
    EXPECT_TRUE(label->activeSelf());
    EXPECT_EQ(match->MatchText->text, "<size=40><#E5E2E2>Match</color></size> %66");
    EXPECT_EQ(match->MatchText->colorGradient.bottomRight, eng::Color(1, 0, 0, 1));
    // The label has grown to twice its size after about 1 s and is hidden again by 1.86 s.
    Wait(1.01f);
    EXPECT_NEAR(label->transform().localScale().x, 2.0f, 1e-3f);
    Wait(0.85f);
    EXPECT_FALSE(label->activeSelf());
}

}  // namespace
}  // namespace shoptest

// The level mode's balance comes from the progress facade.
namespace silicone {
namespace {

TEST(CurrencyUIE, FollowsTheLevelModeBalanceWhileItLives) {
    test::DataWorld w("currency-label");
    w.data->LoadData();
    w.AddGameInfo({});
    GameInfo::User::AddMoney(7);
    eng::GameObject* go = eng::GameObject::Create("Currency");
    eng::Text* label = go->AddComponent<eng::Text>();
    go->AddComponent<CurrencyUIE>()->_starsTMP = label;
    w.engine.Frame(1.0f / 120.0f);
    EXPECT_EQ(label->text, "7");
    GameInfo::User::AddMoney(5);
    // No frame runs between the change and the check, so the new text can only come from this
    // event.
    EventsManager::SendCurrencyChanged();
    EXPECT_EQ(label->text, "12");
    // Counted while the label is subscribed. Once the destruction has gone through in a frame
    // there must be exactly one listener fewer, or the event would call into a destroyed label.
    const size_t before = EventsManager::OnCurrencyChanged.Count();
    eng::Destroy(go);
    w.engine.Frame(1.0f / 120.0f);
    EXPECT_EQ(EventsManager::OnCurrencyChanged.Count(), before - 1);
}

}  // namespace
}  // namespace silicone
