/*
 * Checks the shop's balance: how a payment follows from offer and match rate, how the balance is
 * loaded, stored and capped, and what it sets off while a tutorial runs. Payment is a static
 * calculation and is tested alone. The other tests make a manager in a scene and compare MyMoney,
 * the stored PlayerMoney value, the tutorial's calls or the label after a change.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Text.h"
#include "shop/MoneyManager.h"
#include "tests/shop/ShopFixture.h"

namespace shoptest {
namespace {

using silicone::MoneyManager;

// The result is cut, not rounded: 51 x 86 / 100 = 43.86 pays 43, and 80 at 90.5 is 72.4 and pays
// 72.
TEST(MoneyPayment, TruncatesTheScaledOffer) {
    const struct {
        float value, rate;
        int paid;
    } cases[] = {{51, 86, 43}, {80, 90.5f, 72}, {90, 100, 90}, {51, 85.01f, 43}, {0, 99, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MoneyManager::Payment(c.value, c.rate), c.paid) << c.value << " at " << c.rate;
}

// 3e9 is already beyond an int32, and 1e38 x 99 exceeds even the range of a float. Converting such
// a value to an integer is undefined in C++, so the cap has to come before the conversion.
TEST(MoneyPayment, AnOfferBeyondTheLargestBalancePaysTheLargest) {
    EXPECT_EQ(MoneyManager::Payment(3e9f, 100.0f), 2147483647);
    EXPECT_EQ(MoneyManager::Payment(1e38f, 99.0f), 2147483647);
}

class MoneyTest : public ShopTest {
protected:
    // The start value counts only when no balance is stored yet. Tests that need a certain balance
    // later on therefore set MyMoney after this call.
    MoneyManager* MakeManager(int start) {
        auto* m = Make({{"name", "Money"},
                        {"components",
                         eng::json::array({{{"type", "MoneyManager"}, {"fields", {{"MyMoney", start}}}}})}})
                      ->GetComponent<MoneyManager>();
        Frames(1);
        return m;
    }
};

TEST_F(MoneyTest, FreshInstallStoresTheStartBalanceAndLaterRunsLoadIt) {
    MoneyManager* first = MakeManager(35);
    // The default of -1 tells a missing key from a stored balance of 0.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("PlayerMoney", -1), 35);
    EXPECT_EQ(MoneyManager::Instance(), first);
    eng::PlayerPrefs::SetInt("PlayerMoney", 120);
    EXPECT_EQ(MakeManager(35)->MyMoney, 120);
}

// A price one above the balance is refused and changes nothing, while a price equal to it is
// accepted and leaves 0.
TEST_F(MoneyTest, TakeOutCoversTheBalanceExactly) {
    MoneyManager* m = MakeManager(150);
    EXPECT_FALSE(m->MoneyTakeOut(151));
    EXPECT_EQ(m->MyMoney, 150);
    EXPECT_TRUE(m->MoneyTakeOut(150));
    EXPECT_EQ(m->MyMoney, 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("PlayerMoney", -1), 0);
}

// 2147483600 + 80 would pass the largest int32 by 33. The balance must stop at 2147483647 instead
// of wrapping to a negative number, also when money is added at the cap.
TEST_F(MoneyTest, APayoutAtTheTopOfTheBalanceSaturates) {
    MoneyManager* m = MakeManager(2147483600);
    m->MoneyAdd(80.0f, 100.0f);
    EXPECT_EQ(m->MyMoney, 2147483647);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("PlayerMoney", -1), 2147483647);
    m->MoneyAdd(80.0f, 100.0f);
    EXPECT_EQ(m->MyMoney, 2147483647);
    EXPECT_TRUE(m->MoneyTakeOut(47));
    EXPECT_EQ(m->MyMoney, 2147483600);
}

// After the payment the balances are 249, 250, 400, 401 and 451. UnlockCharacter is called at 250
// and at 400 but not at 249 or 401, where the counter takes over.
TEST_F(MoneyTest, TutorialStepsFollowTheBalance) {
    FakeTutorial tutorial;
    // Each pays 1 (rate 100 of 1). Above 400 the last customers start, but a count already under way
    // (1 or 2) is left as it is.
    const struct {
        int before;
        int counterBefore;
        int unlocks;
        int counter;
    } cases[] = {{248, 5, 0, 5}, {249, 5, 1, 5}, {399, 5, 1, 5},
                 {400, 5, 0, 1}, {450, 2, 0, 2}, {450, 1, 0, 1}};
    for (const auto& c : cases) {
        tutorial.calls.clear();
        tutorial.redCustomerCounter = c.counterBefore;
        MoneyManager* m = MakeManager(0);
        // Set after creation, because a balance stored by the previous case would win over a start
        // value.
        m->MyMoney = c.before;
        m->MoneyAdd(1.0f, 100.0f);
        EXPECT_EQ(std::count(tutorial.calls.begin(), tutorial.calls.end(), "UnlockCharacter"), c.unlocks)
            << "balance " << m->MyMoney;
        EXPECT_EQ(tutorial.redCustomerCounter, c.counter) << "balance " << m->MyMoney;
    }
    // Once the tutorial is done the balance drives nothing.
    tutorial.done = true;
    tutorial.calls.clear();
    MoneyManager* m = MakeManager(0);
    m->MyMoney = 300;
    m->MoneyAdd(10.0f, 100.0f);
    EXPECT_TRUE(tutorial.calls.empty());
}

TEST_F(MoneyTest, AnyBalanceFitsOneLineOfTheLabel) {
    eng::GameObject* ui = Make(
        {{"name", "UI"},
         {"components", eng::json::array({Comp("RectTransform"), Comp("Canvas")})},
         {"children",
          eng::json::array(
              {{{"name", "Label"},
                {"components",
                 eng::json::array(
                     {Comp("RectTransform", {{"sizeDelta", {{"x", 120}, {"y", 76}}}}),
                      Comp("Text", {{"fontSize", 52}, {"enableWordWrapping", false}}, "label")})}},
               {{"name", "Money"},
                {"components", eng::json::array({Comp("MoneyManager", {{"MoneyText", Ref("label")}})})}}})}});
    Frames(1);
    auto* label = ui->transform().GetChild(0)->gameObject().GetComponent<eng::Text>();
    MoneyManager* m = ui->transform().GetChild(1)->gameObject().GetComponent<MoneyManager>();
    ASSERT_TRUE(label && m);
    // The height of a one-digit balance is the measure for one line; a longer number that wrapped
    // would come out taller.
    const float lineHeight = [&] {
        m->MyMoney = 7;
        m->MoneyUpgrade();
        return label->preferredSize().y;
    }();
    EXPECT_EQ(label->fontSize, 52.0f) << "a short balance keeps the designer's size";
    // Five, six and ten digits in a label 120 wide. The last is the largest balance there can be,
    // so no longer number has to fit.
    for (int32_t balance : {15000, 999999, 2147483647}) {
        m->MyMoney = balance;
        m->MoneyUpgrade();
        EXPECT_EQ(label->text, std::to_string(balance));
        EXPECT_LT(label->fontSize, 52.0f) << balance;
        EXPECT_LE(label->preferredSize().x, 120.0f) << balance;
        EXPECT_LE(label->preferredSize().y, lineHeight) << balance << " on more than one line";
    }
    m->MyMoney = 51;
    m->MoneyUpgrade();
    EXPECT_EQ(label->fontSize, 52.0f) << "the size comes back when the balance shrinks";
}

}  // namespace
}  // namespace shoptest
