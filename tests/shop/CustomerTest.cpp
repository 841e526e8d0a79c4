/*
 * Follows one customer from its arrival at a queue place until it leaves, either served or out of
 * patience. The fixture builds the scene from JSON, sends the customer to its place and lets 0.95
 * s pass, so tests begin with it standing, its bubble showing and its patience running. GiveColor
 * then settles the outcome: a match rate above 85 pays through the money manager, a lower one pays
 * nothing, and the place is freed in both cases. The number, the toy and the removal of the
 * customer follow on timers, which is why the tests wait before looking at them.
 */
#include <gtest/gtest.h>

#include "shop/CharacterControllerGame.h"
#include "shop/FloatingText.h"
#include "shop/MatchRateEffect.h"
#include "shop/MoneyManager.h"
#include "shop/QueueArea.h"
#include "tests/shop/ShopFixture.h"

namespace shoptest {
namespace {

using silicone::CharacterControllerGame;
using silicone::MoneyManager;
using silicone::QueueArea;

// A customer with its bubble (swatch, value, animator), patience bar and carried toy, a queue place,
// the money manager and the match-rate effect on a screen canvas.
class CustomerTest : public ShopTest {
protected:
    // Built in the order things depend on each other: assets, the animation system, camera and
    // canvas, the place, and last the customer that is sent to it.
    CustomerTest() {
        // The clips have no curves, since the tests read the animator's state and speed and not a
        // pose. Their lengths and loop flags still matter for the state changes.
        WriteAsset("anim/Pulse.json", {{"length", 1.0}, {"loop", true}, {"curves", eng::json::array()}});
        WriteAsset("anim/Pop.json", {{"length", 0.25}, {"loop", false}, {"curves", eng::json::array()}});
        // Pop goes back to Pulse by itself when its clip has played to the end (exitTime 1.0, no
        // blending), 0.25 s after it starts at normal speed.
        WriteAsset("anim/Bubble.json",
                   {{"defaultState", "Pulse"},
                    {"states", eng::json::array({{{"name", "Pulse"}, {"clip", "anim/Pulse.json"}},
                                                 {{"name", "Pop"}, {"clip", "anim/Pop.json"}}})},
                    {"transitions",
                     eng::json::array({{{"from", "Pop"}, {"to", "Pulse"}, {"exitTime", 1.0}, {"duration", 0.0}}})}});
        WriteAsset("materials/Toy.json", {{"shader", "Lit"}});
        WriteAsset("templates/FloatingText.json",
                   {{"root",
                     {{"name", "FloatingText"},
                      {"components", eng::json::array({Comp("RectTransform"), Comp("Text", nullptr, "t"),
                                                       Comp("FloatingText", {{"valueText", Ref("t")}})})}}}});
        eng::AnimationSystem::Install(engine);
        Make({{"name", "Main Camera"},
              {"position", {{"x", 0}, {"y", 5}, {"z", -8}}},
              {"components", eng::json::array({Comp("Camera")})}});
        ui = Make(
            {{"name", "UI"},
             {"components", eng::json::array({Comp("RectTransform", nullptr, "ui"), Comp("Canvas")})},
             {"children",
              eng::json::array(
                  {{{"name", "Money"},
                    {"components",
                     eng::json::array({Comp("RectTransform"), Comp("Text", nullptr, "money")})}},
                   {{"name", "Match"},
                    {"active", false},
                    {"components",
                     eng::json::array({Comp("RectTransform"), Comp("Text", nullptr, "match")})}},
                   {{"name", "Effects"},
                    {"components",
                     eng::json::array({Comp("MoneyManager", {{"MyMoney", 0}, {"MoneyText", Ref("money")}}),
                                       Comp("MatchRateEffect",
                                            {{"MatchText", Ref("match")},
                                             {"CanvasRect1", Ref("ui")},
                                             {"FloatingTextPrefab", "templates/FloatingText.json"}})})}}})}});
        ui->transform().SetLocalScale(eng::Vector3(1.0f));
        // The place starts as taken because the customer is handed to it by hand. The delay of 100
        // s is longer than these tests run, so the place does not call a customer of its own after
        // being freed.
        place = Make({{"name", "Place"},
                      {"components",
                       eng::json::array({Comp("QueueArea", {{"queue_free", false}, {"delayTime", 100}})})}})
                    ->GetComponent<QueueArea>();
        // Panel must stay the first child, because the fixture fetches it by index. Frame starts
        // hidden and holds the patience fill directly below it, which is how BarFrame finds it as
        // the fill's parent.
        eng::json bubble = {
            {"name", "Bubble"},
            {"id", "bubbleObj"},
            {"components",
             eng::json::array({Comp("RectTransform"), Comp("Canvas", {{"renderMode", 2}}),
                               Comp("Animator", {{"controller", "anim/Bubble.json"}}, "anim")})},
            {"children",
             eng::json::array(
                 {{{"name", "Panel"},
                   {"components", eng::json::array({Comp("RectTransform"), Comp("Image")})},
                   {"children",
                    eng::json::array(
                        {{{"name", "Swatch"},
                          {"components",
                           eng::json::array({Comp("RectTransform"), Comp("Image", nullptr, "swatch")})}},
                         {{"name", "Value"},
                          {"components",
                           eng::json::array({Comp("RectTransform"), Comp("Text", nullptr, "value")})}}})}},
                  {{"name", "Frame"},
                   {"active", false},
                   {"components", eng::json::array({Comp("RectTransform")})},
                   {"children",
                    eng::json::array(
                        {{{"name", "Fill"},
                          {"components", eng::json::array({Comp("RectTransform"),
                                                           Comp("Image", {{"type", 3}}, "fill")})}}})}}})}};
        eng::json toy = {{"name", "Toy"},
                         {"id", "toyObj"},
                         {"active", false},
                         {"components",
                          eng::json::array({Comp("MeshFilter", {{"mesh", "primitive:Sphere"}}),
                                            Comp("MeshRenderer", {{"materials", {"materials/Toy.json"}}})})}};
        customer = Make({{"name", "Customer"},
                         {"position", {{"x", 0}, {"y", 0}, {"z", 4}}},
                         {"components", eng::json::array({Comp("CharacterControllerGame",
                                                               {{"TargetColorCanvas", Ref("bubbleObj")},
                                                                {"TargetColorImage", Ref("swatch")},
                                                                {"ChangeValueText", Ref("value")},
                                                                {"fill_image", Ref("fill")},
                                                                {"emptySilicone", Ref("toyObj")},
                                                                {"targetColorAnimator", Ref("anim")}})})},
                         {"children", eng::json::array({bubble, toy})}})
                       ->GetComponent<CharacterControllerGame>();
        // The children keep the order of the JSON list, bubble at 0 and toy at 1. Changing that
        // list means changing these indices.
        bubbleObj = &customer->transform().GetChild(0)->gameObject();
        toyObj = &customer->transform().GetChild(1)->gameObject();
        customer->TargetColorCanvas = bubbleObj;
        customer->emptySilicone = toyObj;
        // Waiting time, colour and offer are what the generator would otherwise hand over.
        // UpdateTargetColor comes after them, since it carries the colour and the value into the
        // bubble.
        customer->wait_time = 20.0f;
        customer->requestColor = eng::Color(0.2f, 0.9f, 0.4f, 1.0f);
        customer->ChangeValue = 51;
        customer->UpdateTargetColor();
        Frames(1);
        customer->MoveToTargetFunc(&place->transform(), true, place);
        // No agent: it stands at once, the bar shows 0.35 s after the half-second wait. On the way the
        // bubble's panel is watched: hidden while walking, and how it shows on arrival.
        panel = &bubbleObj->transform().GetChild(0)->gameObject();
        // Rounded rather than cut, because 0.95 / kDt can come out just below a whole number and
        // would then lose a frame. Stepping single frames lets the loop catch the very frame of
        // arrival.
        for (int i = 0, n = static_cast<int>(std::lround(0.95f / kDt)); i < n; ++i) {
            // Read before the frame runs: not in the queue before and in it afterwards marks the
            // one frame on which the customer arrives.
            const bool arrived = customer->inQueue;
            Frames(1);
            if (!customer->inQueue) {
                // One frame with a visible panel is enough to keep this flag true, and in the same
                // way one frame with a hidden bubble keeps the next one false.
                panelWhileWalking = panelWhileWalking || panel->activeInHierarchy();
                bubbleWhileWalking = bubbleWhileWalking && bubbleObj->activeInHierarchy();
            } else if (!arrived) {
                panelOnArrival = panel->activeInHierarchy();
                poppedOnArrival = customer->targetColorAnimator->IsInState("Pop");
            }
        }
    }

    MoneyManager* Money() const { return MoneyManager::Instance(); }
    // The bubble's playback speed shows how impatient the customer is: 1 at first, then 1.5, then
    // 3.
    float BubbleSpeed() const { return customer->targetColorAnimator->speed; }
    eng::GameObject* BarFrame() const { return &customer->fill_image->transform().parent()->gameObject(); }
    // Searches below the canvas, inactive objects included. It gives null for none and also for
    // more than one, so a test that needs the number fails as well when it appears twice.
    silicone::FloatingText* Number() const {
        auto all = ui->GetComponentsInChildren<silicone::FloatingText>(true);
        return all.size() == 1 ? all[0] : nullptr;
    }

    CharacterControllerGame* customer = nullptr;
    QueueArea* place = nullptr;
    eng::GameObject* bubbleObj = nullptr;
    eng::GameObject* panel = nullptr;  // the drawn bubble: swatch and value
    // bubbleWhileWalking starts true because it is combined with "and" over the frames; the others
    // start false and must be set by something seen.
    bool panelWhileWalking = false, bubbleWhileWalking = true, panelOnArrival = false, poppedOnArrival = false;
    eng::GameObject* toyObj = nullptr;
    eng::GameObject* ui = nullptr;
};

// Walking in it shows no speech bubble (its tap area stays, to be served on the way); the bubble pops
// up the moment it stands at its place, then breathes.
TEST_F(CustomerTest, ItsBubblePopsUpWhenItArrivesNotWhileItWalksIn) {
    EXPECT_FALSE(panelWhileWalking);
    EXPECT_TRUE(bubbleWhileWalking);
    EXPECT_TRUE(panelOnArrival);
    EXPECT_TRUE(poppedOnArrival);
    EXPECT_TRUE(panel->activeInHierarchy());
    // By the end of the setup Pop has run its 0.25 s and handed over to Pulse.
    EXPECT_TRUE(customer->targetColorAnimator->IsInState("Pulse"));
}

TEST_F(CustomerTest, ArrivesShowsItsRequestAndWaits) {
    EXPECT_TRUE(customer->inQueue);
    EXPECT_TRUE(customer->timer_active);
    EXPECT_TRUE(BarFrame()->activeSelf());
    EXPECT_NEAR(customer->transform().eulerAngles().y, 180.0f, 0.01f);
    // The green of 0.9 is 229.5 / 255 and has no exact 8-bit value, so the swatch would not equal
    // the unrounded request. The comparison therefore rounds it the same way.
    EXPECT_EQ(customer->TargetColorImage->color,
              CharacterControllerGame::RoundTo8Bits(customer->requestColor));
    EXPECT_EQ(customer->ChangeValueText->text, "+51");
}

// 0.5 x 255 = 127.5 goes up to the even 128, 2.5 goes down to 2 and 3.5 up to 4, while values
// outside 0 to 1 are clamped. Plain rounding of halves upwards would turn 2.5 into 3.
TEST_F(CustomerTest, RoundsTheSwatchTo8BitsWithHalvesToEven) {
    const struct {
        float in, out;
    } cases[] = {{-0.5f, 0.0f},
                 {1.5f, 1.0f},
                 {0.5f, 128.0f / 255.0f},
                 {2.5f / 255.0f, 2.0f / 255.0f},
                 {3.5f / 255.0f, 4.0f / 255.0f},
                 {0.2f, 51.0f / 255.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CharacterControllerGame::RoundTo8Bits(eng::Color(c.in, 0, 0, 1)).r, c.out) << c.in;
}

// 85 is the limit itself and still counts as a poor match. The number then shows the whole offer
// as lost, -51, although the balance stays at 0.
TEST_F(CustomerTest, EightyFiveIsUnhappyAndPaysNothing) {
    customer->GiveColor(85.0f);
    EXPECT_EQ(Money()->MyMoney, 0);
    EXPECT_TRUE(place->queue_free);  // freed at the moment of serving
    EXPECT_FALSE(customer->inQueue);
    EXPECT_FALSE(bubbleObj->activeSelf());
    EXPECT_FALSE(BarFrame()->activeSelf());
    EXPECT_EQ(Number(), nullptr);
    Wait(1.05f);  // Leave: the minus number
    silicone::FloatingText* number = Number();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->valueText->text, "-51");
    EXPECT_EQ(number->valueText->color, eng::Color(1, 0, 0, 1));
    // The two outcomes differ in this value as well: -400 for a lost offer, 200 for a paid one.
    EXPECT_FLOAT_EQ(number->movePosY, -400.0f);
    // A Ref turns false once its object is destroyed. The plain pointer would not show that, and
    // reading through it afterwards would be invalid.
    eng::Ref<CharacterControllerGame> handle(customer);
    // 1.05 + 2.85 = 3.9 s after serving it must still exist, and at 4.1 s it must be gone: 1 s
    // until it begins to leave, then 3 s.
    Wait(2.85f);
    EXPECT_TRUE(handle);
    Wait(0.2f);  // destroyed 3 s after it began to leave
    EXPECT_FALSE(handle);
}

TEST_F(CustomerTest, AboveEightyFivePaysOnceAndCarriesTheRequestedColour) {
    customer->GiveColor(85.01f);
    EXPECT_EQ(Money()->MyMoney, 43);  // 85.01 x 51 / 100 = 43.35
    EXPECT_TRUE(place->queue_free);
    // A second serving at the full rate would add 51. The unchanged 43, in the balance and in the
    // store, shows that the customer pays once.
    customer->GiveColor(100.0f);
    EXPECT_EQ(Money()->MyMoney, 43);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("PlayerMoney"), 43);
    Wait(1.35f);  // HappyLeave after 1 s, the toy 0.3 s later
    ASSERT_TRUE(toyObj->activeSelf());
    // The toy takes the exact requested colour, not the 8-bit version shown on the swatch.
    EXPECT_EQ(toyObj->GetComponent<eng::Renderer>()->material()->color(), customer->requestColor);
    silicone::FloatingText* number = Number();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->valueText->text, "51");  // the full offer, not the 43 paid
    EXPECT_EQ(number->valueText->color, eng::Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(number->movePosY, 200.0f);
}

TEST_F(CustomerTest, ServedCustomerTapsAreIgnored) {
    customer->GiveColor(90.0f);
    // This flag is also true after patience has run out, as the next test shows, so it means that
    // the customer is finished and not that it has paid.
    EXPECT_TRUE(customer->GiveColorColorBool());
    const int paid = Money()->MyMoney;
    customer->GiveColor(90.0f);
    EXPECT_EQ(Money()->MyMoney, paid);
}

// The bubble speeds up when fewer than 15 s are left and again below 6 s. Each limit is checked
// from both sides, for example at 15.1 s and at 14.9 s.
TEST_F(CustomerTest, PatienceSpeedsTheBubbleUpThenTheCustomerLeavesWithTheMinusNumber) {
    EXPECT_FLOAT_EQ(BubbleSpeed(), 1.0f);
    // The wait is worked out from the running timer, because part of the 20 s has already passed
    // during the setup.
    Wait(customer->timer - 15.1f);
    EXPECT_FLOAT_EQ(BubbleSpeed(), 1.0f);
    Wait(0.2f);  // 14.9 s left
    EXPECT_FLOAT_EQ(BubbleSpeed(), 1.5f);
    Wait(customer->timer - 6.1f);
    EXPECT_FLOAT_EQ(BubbleSpeed(), 1.5f);
    Wait(0.2f);  // 5.9 s left
    EXPECT_FLOAT_EQ(BubbleSpeed(), 3.0f);
    EXPECT_FALSE(place->queue_free);
    // With 5.9 s left this ends 0.1 s after patience runs out. The minus number is already there,
    // so it does not come with the one-second pause that follows a poor match.
    Wait(6.0f);
    EXPECT_TRUE(place->queue_free);
    EXPECT_TRUE(customer->GiveColorColorBool());
    EXPECT_FALSE(bubbleObj->activeSelf());
    ASSERT_NE(Number(), nullptr);
    EXPECT_EQ(Number()->valueText->text, "-51");
    EXPECT_EQ(Money()->MyMoney, 0);
}

}  // namespace
}  // namespace shoptest
