/*
 * Checks how customers are made for a queue place: which colour table is in force, how a weighted
 * draw picks an entry, and what offer and waiting time the customer gets. The first fixture builds
 * one generator and one place from JSON; its tests fill the tables, set ElementCount and read the
 * result from the customer that CustomerCaller returns. While a tutorial object exists and is not
 * done, a fixed script replaces the draw, so the order of calls matters there. A second fixture
 * puts a navigation mesh under the customers and watches them walk to their place.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "mixing/GameManager.h"
#include "platform/app.h"
#include "platform/navigation.h"
#include "shop/CharacterControllerGame.h"
#include "shop/CustomerGenerator.h"
#include "shop/QueueArea.h"
#include "tests/shop/ShopFixture.h"

namespace shoptest {
namespace {

using silicone::CharacterControllerGame;
using silicone::ColorAndChance;
using silicone::CustomerGenerator;
using silicone::QueueArea;

// One table entry in the shape the field's setter reads. Alpha is fixed at 1, and gain defaults to
// 0 so that tests about colour or the base earning range can leave it out.
eng::json Entry(float r, float g, float b, int chance, int gain = 0) {
    return {{"color", {{"r", r}, {"g", g}, {"b", b}, {"a", 1}}}, {"chance", chance}, {"gainVal", gain}};
}

// One generator and one queue place without a navigation mesh. The customer template carries no
// agent, so nothing here depends on a path being found.
class GeneratorTest : public ShopTest {
protected:
    // The template is written before the generator that names it is made. The frame at the end
    // runs ahead of each test body, so the waits in the tests count from after it.
    GeneratorTest() {
        WriteAsset("templates/Customer.json",
                   {{"root",
                     {{"name", "Customer"},
                      {"components", eng::json::array({{{"type", "CharacterControllerGame"}}})}}}});
        generator =
            Make({{"name", "Generator"},
                  {"components",
                   eng::json::array({{{"type", "CustomerGenerator"},
                                      {"fields", {{"customer_prefab", "templates/Customer.json"}}}}})}})
                ->GetComponent<CustomerGenerator>();
        // The 2 s delay is what the timer test below measures: no call after 1.9 s, a call by 2.05
        // s.
        place = Make({{"name", "Place"},
                      {"position", {{"x", 1}, {"y", 0}, {"z", 4}}},
                      {"components",
                       eng::json::array({{{"type", "QueueArea"}, {"fields", {{"delayTime", 2.0}}}}})}})
                    ->GetComponent<QueueArea>();
        Frames(1);
    }
    // Every stage table i+1 holds one entry of its own colour (r = i / 10).
    void DistinctTables() {
        // The gain is i as well, so either the colour or the gain tells which table was read:
        // stage 3 gives r 0.3 and gain 3.
        for (int i = 1; i <= 8; ++i)
            Set(*generator, ("colorAndChancesStage" + std::to_string(i)).c_str(),
                eng::json::array({Entry(static_cast<float>(i) / 10.0f, 0, 0, 1, i)}));
    }
    // Goes through the entry point that settles colour, offer and waiting time together, so a test
    // can read all three from the returned customer.
    CharacterControllerGame* Call() { return generator->CustomerCaller(place); }

    CustomerGenerator* generator = nullptr;
    QueueArea* place = nullptr;
};

// Counts 0 to 7 in whole steps select tables 1 to 8. The other values tried, above 7, fractional
// or negative, fall through to table 8: 2.5 gives r 0.8, not 0.3 or 0.4, so the count is not
// rounded.
TEST_F(GeneratorTest, StageTableFollowsElementCount) {
    DistinctTables();
    const struct {
        float count;
        int stage;
    } cases[] = {{0, 1}, {1, 2}, {5, 6}, {6, 7}, {7, 8}, {8, 8}, {100, 8}, {2.5f, 8}, {-1, 8}};
    for (const auto& c : cases) {
        generator->ElementCount = c.count;
        const auto& table = generator->GetColorListOnCurrentStage();
        // Asserted rather than expected, because the next line indexes entry 0.
        ASSERT_EQ(table.size(), 1u);
        EXPECT_FLOAT_EQ(table[0].color.r, static_cast<float>(c.stage) / 10.0f) << "ElementCount " << c.count;
        // Count 0 is left out because the request then takes the first colour without its gain, as
        // the test for ElementCount 0 shows. For the other counts the table's single entry is the
        // only one that can be drawn.
        if (c.count != 0) EXPECT_EQ(generator->GetRandomColor().gain, static_cast<float>(c.stage));
    }
}

// The chances 0, 5, 0, 5 add up to 10. A draw up to 4 must land on the second entry and a higher
// one on the fourth, and a draw of 0 must pass over the leading entry with chance 0.
TEST_F(GeneratorTest, WeightedPickSkipsZeroChances) {
    Set(*generator, "colorAndChancesStage2",
        eng::json::array(
            {Entry(0.1f, 0, 0, 0), Entry(0.2f, 0, 0, 5, 3), Entry(0.3f, 0, 0, 0), Entry(0.4f, 0, 0, 5, 4)}));
    generator->ElementCount = 1;
    // Named after the entry indices 1 and 3. Both must end above zero, or the 60 seeds would have
    // tried only one side of the split.
    int seen1 = 0, seen3 = 0;
    for (uint32_t seed = 0; seed < 60; ++seed) {
        // A separate generator with the same seed gives the expected number in advance. This works
        // only while Range(0, 10) is the first thing GetRandomColor takes from engine.random after
        // the seeding.
        eng::Random probe(seed);
        const int r = probe.Range(0, 10);  // the draw the pick will make
        engine.random.Seed(seed);
        const CustomerGenerator::Pick pick = generator->GetRandomColor();
        // The running sum reaches 5 at the second entry, so 4 is its last draw and 5 is the first
        // that goes to the fourth.
        const bool first = r <= 4;
        EXPECT_FLOAT_EQ(pick.color.r, first ? 0.2f : 0.4f) << "r " << r;
        EXPECT_EQ(pick.chance, 5);
        EXPECT_EQ(pick.gain, first ? 3.0f : 4.0f);
        (first ? seen1 : seen3)++;
    }
    EXPECT_GT(seen1, 0);
    EXPECT_GT(seen3, 0);
}

TEST_F(GeneratorTest, EmptyOrAllZeroTableAsksForWhiteWithNoGain) {
    generator->ElementCount = 3;
    // No entry can win in either table: one has none, the other has only chances of 0. Count 3
    // makes the generator read stage 4, which is the table set here.
    for (const eng::json& table :
         {eng::json::array(), eng::json::array({Entry(1, 0, 0, 0, 50), Entry(0, 1, 0, 0, 50)})}) {
        Set(*generator, "colorAndChancesStage4", table);
        const CustomerGenerator::Pick pick = generator->GetRandomColor();
        EXPECT_EQ(pick.color, eng::Color::white());
        EXPECT_EQ(pick.gain, 0.0f);
        CharacterControllerGame* customer = Call();
        ASSERT_NE(customer, nullptr);
        EXPECT_EQ(customer->requestColor, eng::Color::white());
        // The second table's entries carry a gain of 50, which would lift the offer to 120 or
        // more. Staying within the base range shows that the gain of an entry that did not win is
        // not added.
        EXPECT_GE(customer->ChangeValue, 70);
        EXPECT_LE(customer->ChangeValue, 91);
    }
}

// The second entry outweighs the first by 100 to 1, so 300 weighted draws would almost surely show
// it. Getting the first colour each time proves that position, not chance, decides at count 0, and
// the low of 70 shows that the gain of 40 is not added.
TEST_F(GeneratorTest, ElementCountZeroAsksForTheFirstColourInTheBaseRange) {
    Set(*generator, "colorAndChancesStage1",
        eng::json::array({Entry(0, 1, 1, 1, 40), Entry(1, 1, 0, 100, 40)}));
    // Both start outside the possible offers, so the first customer replaces them.
    int low = 1000, high = 0;
    for (int i = 0; i < 300; ++i) {
        CharacterControllerGame* customer = Call();
        ASSERT_NE(customer, nullptr);
        EXPECT_EQ(customer->requestColor, eng::Color(0, 1, 1, 1));
        low = std::min(low, customer->ChangeValue);
        high = std::max(high, customer->ChangeValue);
        eng::Destroy(&customer->gameObject());
    }
    // The draw is cut to a whole number, which leaves 70 to 90 as 21 results. With 300 customers
    // both ends are practically sure to turn up.
    EXPECT_EQ(low, 70);
    EXPECT_EQ(high, 90);  // 91 itself only on an exact draw of the upper end
}

// The first argument is the upper base and the second the lower, and a 0 leaves that base alone.
// So (120, 0) keeps the 70 and moves only the upper end.
TEST_F(GeneratorTest, RemoteRangeReplacesOnlyNonZeroBases) {
    CustomerGenerator::ApplyRemoteEarningRange(120, 0);
    EXPECT_EQ(CustomerGenerator::gainMoneyMin, 70);
    EXPECT_EQ(CustomerGenerator::gainMoneyMax, 120);
    Set(*generator, "colorAndChancesStage2", eng::json::array({Entry(1, 0, 0, 1, 10)}));
    generator->ElementCount = 1;
    int high = 0, low = 1000;
    for (int i = 0; i < 300; ++i) {
        CharacterControllerGame* customer = Call();
        low = std::min(low, customer->ChangeValue);
        high = std::max(high, customer->ChangeValue);
        eng::Destroy(&customer->gameObject());
    }
    // The entry's gain of 10 is added to both bases: 70 + 10 at the bottom and 120 + 10 at the
    // top.
    EXPECT_GE(low, 80);
    EXPECT_LE(high, 130);
    EXPECT_GT(high, 101);  // well beyond the built-in upper base
}

// The customer gets customerWaitTime plus 5: 20 at first, which means a base of 15, and 23 + 5 =
// 28 once the stage 2 event has raised the base.
TEST_F(GeneratorTest, EveryCustomerWaitsFiveSecondsMoreAndStageTwoMakesThemPatient) {
    CharacterControllerGame* before = Call();
    EXPECT_FLOAT_EQ(before->wait_time, 20.0f);
    silicone::GameManager::Stage2Caller.Invoke();
    EXPECT_FLOAT_EQ(generator->customerWaitTime, 23.0f);
    EXPECT_FLOAT_EQ(Call()->wait_time, 28.0f);
}

// A table is taken whole or not at all. In the first case entry 0 is valid and only entry 1 is
// bad, yet nothing may be stored; the error path begins with the index of the bad entry.
TEST_F(GeneratorTest, BadTableEntriesAreRefusedByField) {
    const struct {
        eng::json table;
        const char* where;
    } cases[] = {
        {eng::json::array({Entry(0, 1, 1, 1), Entry(1.2f, 0, 0, 1)}),
         "/1/color: expected colour channels from 0 to 1"},
        {eng::json::array({Entry(0, -0.1f, 1, 1)}), "/0/color: expected colour channels from 0 to 1"},
        {eng::json::array({Entry(0, 1, 1, -3)}), "/0/chance: expected a chance of 0 or more"},
    };
    const eng::FieldInfo* field = CustomerGenerator::StaticType().FindField("colorAndChancesStage3");
    ASSERT_NE(field, nullptr);
    for (const auto& c : cases) {
        eng::CodecContext ctx;
        // The setter is called directly with a context of its own, so that both the false result
        // and the message can be read.
        EXPECT_FALSE(field->set(CustomerGenerator::StaticType().downcast(generator), c.table, ctx));
        EXPECT_EQ(ctx.Describe(), c.where);
    }
    // The fixture does not fill this table, so an entry found here could only come from one of the
    // refused loads.
    EXPECT_TRUE(generator->colorAndChancesStage3.empty());
}

// queue_free is the flag the place and its customers share: it goes false when the place calls
// someone, and the test sets it back by hand as a departing customer would.
TEST_F(GeneratorTest, QueuePlaceCallsOnItsTimerAndAgainRightAfterALongStay) {
    // The place's first call comes delayTime after its first step.
    Wait(1.9f);
    EXPECT_TRUE(place->queue_free);
    Wait(0.15f);
    EXPECT_FALSE(place->queue_free);
    // Occupied for longer than delayTime: freed, it calls within one fixed step.
    Wait(3.0f);
    place->queue_free = true;
    Frames(3);  // 3 frames at 120 Hz span one 0.02 s fixed step
    EXPECT_FALSE(place->queue_free);
    // Freed again at once: the next call waits out the delay counted from the last call.
    place->queue_free = true;
    Wait(1.9f);
    EXPECT_TRUE(place->queue_free);
    Wait(0.15f);
    EXPECT_FALSE(place->queue_free);
}

// ---- tutorial script --------------------------------------------------------------------------

TEST_F(GeneratorTest, TutorialScriptSendsTheTeachingColoursInOrder) {
    // Must exist before the first call, since without a tutorial manager the generator treats the
    // tutorial as done.
    FakeTutorial tutorial;
    Set(*generator, "colorAndChancesStage1",
        eng::json::array({Entry(0, 1, 1, 1), Entry(1, 1, 0, 1), Entry(127.0f / 255.0f, 1, 127.0f / 255.0f, 1),
                          Entry(1, 0, 0, 1)}));
    // The colours are compared for exact equality, so mint repeats the division 127 / 255 used in
    // the table instead of a rounded decimal.
    const eng::Color cyan(0, 1, 1, 1), yellow(1, 1, 0, 1), mint(127.0f / 255.0f, 1, 127.0f / 255.0f, 1),
        red(1, 0, 0, 1);
    eng::Log::SetEnabled(true);
    std::vector<std::string> logs;
    auto& log = eng::Log::messageReceived();
    // The handler writes to a local vector, so it has to be removed again before the test returns;
    // this serves as the key for that.
    log.Add(this, [&logs](const std::string& m, const std::string&, eng::LogType) { logs.push_back(m); });

    // Takes the next customer and checks its colour, its offer (both bounds included) and its
    // waiting time. Each call moves the script on, so the calls below cannot be reordered.
    auto next = [&](eng::Color want, int lo, int hi, float wait) {
        CharacterControllerGame* c = Call();
        EXPECT_EQ(c->requestColor, want);
        EXPECT_GE(c->ChangeValue, lo);
        EXPECT_LE(c->ChangeValue, hi);
        EXPECT_FLOAT_EQ(c->wait_time, wait);
    };
    // The first two offers are fixed at 51. A wait of 5005 is 5000 plus the 5 s each customer gets
    // on top.
    next(cyan, 51, 51, 5005.0f);
    next(cyan, 51, 51, 5005.0f);
    EXPECT_FALSE(generator->sendYellow);
    // The table's gains are 0, so the script adds its own: 10 on the base range 70 to 91 gives 80
    // to 101 here, 30 gives mint's 100 to 121 and 40 gives red's 110 to 131.
    next(yellow, 80, 101, 5005.0f);
    EXPECT_EQ(tutorial.calls.back(), "GetNewColor");
    next(yellow, 61, 61, 5005.0f);
    next(mint, 100, 121, 5005.0f);
    EXPECT_FALSE(tutorial.colorMergeBool);
    // Rule C asks for the merge hint, and so does the mint request itself.
    EXPECT_EQ(std::count(tutorial.calls.begin(), tutorial.calls.end(), "GetColorMerge"), 2);
    // With redCustomerCounter 5 the weighted pick follows (ElementCount 0: the first colour).
    next(cyan, 70, 91, 5005.0f);
    // A queue place bought during the tutorial inserts one weighted-pick customer.
    tutorial.sendRedCustomer = false;
    next(cyan, 70, 91, 5005.0f);
    // The generator sets the flag back itself, which keeps the extra customer from being inserted
    // again on the next call.
    EXPECT_TRUE(tutorial.sendRedCustomer);
    // A payout above 400 lowers the counter to 1: two red customers, the second ends the tutorial.
    tutorial.redCustomerCounter = 1;
    next(red, 110, 131, 20.0f);
    EXPECT_FALSE(tutorial.done);
    // The stored flag has to appear together with the second red customer and not with the first.
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("TutorialDone"));
    next(red, 110, 131, 20.0f);
    EXPECT_TRUE(tutorial.done);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TutorialDone"), 1);
    // Done: no script any more.
    next(cyan, 70, 91, 20.0f);

    log.Remove(this);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Customer BlueCounter0"), 1);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Customer BlueCounter1"), 1);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Customer BlueCounter8"), 1);
}

// The remote bases would put the offer at 400 or more. Seeing 51 shows that the first scripted
// customer does not use the range at all.
TEST_F(GeneratorTest, FirstTutorialCustomerOffers51WhateverTheRemoteRange) {
    FakeTutorial tutorial;
    Set(*generator, "colorAndChancesStage1", eng::json::array({Entry(0, 1, 1, 1)}));
    CustomerGenerator::ApplyRemoteEarningRange(500, 400);
    EXPECT_EQ(Call()->ChangeValue, 51);
}

// The same table would give 51 and 5005 s under the script. Here the base range and 20 s apply,
// and blueCounter stays 0 because no script step runs.
TEST_F(GeneratorTest, WithoutATutorialManagerTheTutorialCountsAsDone) {
    Set(*generator, "colorAndChancesStage1", eng::json::array({Entry(0, 1, 1, 1)}));
    CharacterControllerGame* c = Call();
    EXPECT_FLOAT_EQ(c->wait_time, 20.0f);
    EXPECT_GE(c->ChangeValue, 70);
    EXPECT_EQ(generator->blueCounter, 0);
}

}  // namespace
}  // namespace shoptest

namespace shoptest {
namespace {

// Customers on a real navigation mesh: a 6 x 6 floor around the origin.
class WalkTest : public ShopTest {
protected:
    // The navigation system is installed before the surface and agents exist, and the floor has
    // its final place and size before Rebuild, because the mesh is built from the scene as it
    // stands then.
    WalkTest() {
        eng::NavigationSystem::Install(engine);
        // This template carries an agent, tied to the controller's agent field by id. That is what
        // makes the customer walk instead of standing at its place at once.
        WriteAsset("templates/Walker.json",
                   {{"root",
                     {{"name", "Walker"},
                      {"components", eng::json::array({{{"type", "NavMeshAgent"}, {"id", "agent"}},
                                                       {{"type", "CharacterControllerGame"},
                                                        {"fields", {{"agent", {{"ref", "agent"}}}}}}})}}}});
        eng::GameObject* floor = eng::GameObject::Create("Floor");
        // With a height of 1 centred on y = -0.5, the top of the floor lies at y = 0, level with
        // the queue places.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->transform().SetLocalScale({6, 1, 6});
        floor->AddComponent<eng::NavMeshSurface>();
        EXPECT_TRUE(eng::NavMesh::Rebuild());
        generator = Make({{"name", "Generator"},
                          {"components",
                           eng::json::array({{{"type", "CustomerGenerator"},
                                              {"fields", {{"customer_prefab", "templates/Walker.json"}}}}})}})
                        ->GetComponent<CustomerGenerator>();
        eng::Log::SetEnabled(true);
        eng::Log::messageReceived().Add(this,
                                        [this](const std::string& m, const std::string&, eng::LogType t) {
                                            if (t == eng::LogType::Warning) warnings.push_back(m);
                                        });
        Frames(1);
    }
    // The message event is static and outlives the fixture, while the handler captures this, so it
    // must be taken off here.
    ~WalkTest() override { eng::Log::messageReceived().Remove(this); }

    // The delay of 1000 s keeps the place from calling customers of its own, so the test's
    // customer is the only one.
    QueueArea* PlaceAt(float x, float z) {
        return Make({{"name", "Place"},
                     {"position", {{"x", x}, {"y", 0}, {"z", z}}},
                     {"components",
                      eng::json::array({{{"type", "QueueArea"}, {"fields", {{"delayTime", 1000}}}}})}})
            ->GetComponent<QueueArea>();
    }

    CustomerGenerator* generator = nullptr;
    std::vector<std::string> warnings;
};

TEST_F(WalkTest, WalksToAPlaceOnTheMeshAndStandsFacingThePlayer) {
    QueueArea* place = PlaceAt(2, 1);
    CharacterControllerGame* c = generator->CustomerCaller(place);
    ASSERT_NE(c, nullptr);
    // Checked twice: after 0.3 s it must be moving and not yet in the queue, after 3.3 s it must
    // have arrived.
    Wait(0.3f);
    EXPECT_GT(glm::length(c->agent->velocity()), 0.5f);
    EXPECT_FALSE(c->inQueue);
    Wait(3.0f);
    EXPECT_TRUE(c->inQueue);
    EXPECT_LT(glm::length(c->transform().position() - place->transform().position()), 0.3f);
    EXPECT_NEAR(c->transform().eulerAngles().y, 180.0f, 0.01f);
    EXPECT_TRUE(warnings.empty());
}

// The floor ends at x = 3, so x = 20 cannot be reached. The warning comes from within
// CustomerCaller, before a frame has run, and 0.6 s later the customer stands exactly on the place
// without a second one.
TEST_F(WalkTest, APlaceOffTheMeshWarnsOnceAndPlacesTheCustomerThere) {
    QueueArea* place = PlaceAt(20, 0);
    CharacterControllerGame* c = generator->CustomerCaller(place);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no path to"), std::string::npos);
    Wait(0.6f);
    EXPECT_TRUE(c->inQueue);
    EXPECT_LT(glm::length(c->transform().position() - place->transform().position()), 1e-4f);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace shoptest
