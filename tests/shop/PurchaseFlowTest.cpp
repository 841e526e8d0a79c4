// Price tags and the three list controllers: remote price changes, the price still to pay, paying
// the whole price or a refused purchase, and what each controller shows at load and on a purchase.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mixing/GameManager.h"
#include "platform/codecs.h"
#include "platform/haptics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdk.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/BuyControl.h"
#include "shop/ColorPurchaseController.h"
#include "shop/CustomerGenerator.h"
#include "shop/MoneyManager.h"
#include "shop/QueueActive.h"
#include "shop/QueuePurchaseController.h"
#include "shop/RemoteConfig.h"
#include "tests/sdk/SdkFixture.h"
#include "tests/shop/ShopFixture.h"

namespace shoptest {
namespace {

using eng::json;
using namespace silicone;

// Adds an SDK with a directory of its own and haptics whose pulses can be counted. The SDK is not
// started here: tests that need remote prices call StartSdk before making their tags, since a tag
// reads its price only when it is created.
class PurchaseFlowTest : public ShopTest {
protected:
    PurchaseFlowTest() {
        // The directory is named after the running test and emptied first, so neither remote
        // values nor analytics lines from an earlier run can reach it.
        dir_ = std::filesystem::path(SILICONE_BINARY_DIR) / "test-output" / "shop-purchase" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Both options name the same directory: the remote values are placed there for the SDK to
        // read, and the analytics lines are read back from it.
        sdk = engine.AddSystem(
            std::make_unique<eng::Sdk>(engine, eng::SdkOptions{dir_.string(), dir_.string()}));
        haptics =
            engine.AddSystem(std::make_unique<eng::Haptics>(engine, eng::HapticsSettings{false, false}));
    }

    void StartSdk(const std::string& serverValues) {
        // The temporary stream is closed at the end of this statement, so the values are on disk
        // before InitializeSdk runs.
        std::ofstream(dir_ / "remote_values.json") << serverValues;
        sdk->adMediation().SetSdkKey(std::string(eng::AdMediation::kSdkKeyLength, 'K'));
        sdk->adMediation().InitializeSdk();
        // Initialisation is not finished when InitializeSdk returns; it needs this number of
        // frames.
        Frames(eng::AdMediation::kInitFrames);
        ASSERT_TRUE(sdk->adMediation().IsInitialized());
    }

    // A price tag of the given kind: (0) the item, (1) the price tag with a fill and a label,
    // (2) the confetti, (3) the queue places' confetti.
    static json Tag(const std::string& id, int kind, int objectNum, float amount, int index = 0) {
        // The indices used below follow the order in this literal: the price tag is child 1, with
        // the fill and the label as its children 0 and 1. In both of these the RectTransform comes
        // first, so the part that is referenced is component 1.
        json b = json::parse(
            R"({"components": [{"type": "BuyControl", "fields": {"stageNumb": 0, "ActiveValue": 0}}],
            "children": [
              {"name": "Item", "active": false},
              {"name": "PriceTag", "active": false, "scale": {"x": 0.01, "y": 0.01, "z": 0.01},
               "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"renderMode": 2}}],
               "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"type": 3}}]},
                            {"name": "Amount", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
              {"name": "Confetti", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]},
              {"name": "PlaceConfetti", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]}]})");
        b["name"] = id;
        b["components"][0]["id"] = id;
        auto& f = b["components"][0]["fields"];
        // The kind selects the stored key and the remote price: 0 goes with Active_machine_, 1
        // with Active_queue_ and 2 with Active_color_.
        f["objectName"] = kind;
        f["ObjectNum"] = objectNum;
        f["Amount"] = amount;
        f["index"] = index;
        // The inner ids are built from the tag's own id, so several tags in one scene do not share
        // references.
        b["children"][1]["id"] = id + ".tag";
        b["children"][1]["children"][0]["components"][1]["id"] = id + ".fill";
        b["children"][1]["children"][1]["components"][1]["id"] = id + ".text";
        f["buyTransform"] = {{"ref", id + ".tag"}};
        f["FillImage"] = {{"ref", id + ".fill"}};
        f["AmountText"] = {{"ref", id + ".text"}};
        return b;
    }
    BuyControl* MakeTag(const std::string& id, int kind, int objectNum, float amount, int index = 0) {
        return Make(Tag(id, kind, objectNum, amount, index))->GetComponent<BuyControl>();
    }
    static eng::GameObject& Child(BuyControl* c, int i) { return c->transform().GetChild(i)->gameObject(); }
    static std::string Label(BuyControl* c) { return c->AmountText->text; }
    // The balance is set after the first frame, because the manager loads a stored one when it
    // starts and would replace an earlier value.
    MoneyManager* MakeMoney(int balance) {
        auto* m = Make(json::parse(R"({"name": "Money", "components": [{"type": "MoneyManager"}]})"))
                      ->GetComponent<MoneyManager>();
        Frames(1);
        m->MyMoney = balance;
        return m;
    }
    // Each line of the file is one JSON object. The file is read afresh on each call, and a
    // missing file gives an empty list.
    std::vector<json> Analytics() const {
        std::vector<json> out;
        std::ifstream in(dir_ / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }

    eng::Sdk* sdk = nullptr;
    eng::Haptics* haptics = nullptr;
    std::filesystem::path dir_;
};

// A change that would bring the price to 0 or below is dropped as a whole and not clamped: 100 -
// 100 and 100 - 150 both stay at 100, while 100 - 30 becomes 70.
TEST(BuyControlPrice, ARemoteChangeAppliesOnlyWhileThePriceStaysAboveZero) {
    const struct {
        float price;
        int32_t change;
        float expected;
    } cases[] = {{100, -30, 70}, {100, -100, 100}, {100, -150, 100},
                 {100, 25, 125}, {100, 0, 100},    {0.5f, -1, 0.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(BuyControl::AdjustedPrice(c.price, c.change), c.expected)
            << c.price << " + " << c.change;
    // The amount charged is cut to whole money, so 150.9 costs 150. NaN needs a rule of its own,
    // since converting it to an integer is undefined.
    EXPECT_EQ(BuyControl::Price(150.9f), 150);
    EXPECT_EQ(BuyControl::Price(-40.0f), 0) << "a negative price charges nothing";
    EXPECT_EQ(BuyControl::Price(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(PurchaseFlowTest, AtCreationTagsTakeTheirRemotePriceAndShowWhatIsLeftToPay) {
    // Has to come before the tags are made. The values are strings in the file and still act as
    // numbers.
    StartSdk(
        R"({"CustomerMoneyChange": "-30", "ColorBallMoneyChange": "-150", "MachineUnlockMoney1": "450"})");
    // The key is the kind, the ObjectNum and a final 0, so Active_queue_10 belongs to place 1 and
    // not to place 10.
    eng::PlayerPrefs::SetFloat("Active_queue_10", 20.0f);
    BuyControl* queue = MakeTag("Queue1", 1, 1, 100);
    BuyControl* color = MakeTag("Color1", 2, 1, 100);
    BuyControl* machine1 = MakeTag("Machine1", 0, 1, 999, 1);
    BuyControl* machine2 = MakeTag("Machine2", 0, 2, 300, 2);
    BuyControl* free = MakeTag("Queue0", 1, 0, 100);
    EXPECT_FLOAT_EQ(queue->Amount, 70);
    EXPECT_EQ(Label(queue), "50") << "70 less the 20 already paid";
    // The fill is the paid share of the adjusted price, 20 of 70, and not of the 100 the tag was
    // made with.
    EXPECT_FLOAT_EQ(queue->FillImage->fillAmount(), 20.0f / 70.0f);
    EXPECT_FLOAT_EQ(color->Amount, 100) << "a change that would take the price to 0 or below is ignored";
    EXPECT_FLOAT_EQ(machine1->Amount, 450) << "machine index 1 costs exactly the remote price";
    EXPECT_EQ(Label(machine1), "450");
    EXPECT_FLOAT_EQ(machine2->Amount, 300);
    EXPECT_FLOAT_EQ(free->Amount, 100) << "ObjectNum 0: no adjustment";
    EXPECT_EQ(free->buyCanvasLocalScale, eng::Vector3(1.0f)) << "nor a recorded scale";
    EXPECT_EQ(queue->buyCanvasLocalScale, eng::Vector3(0.01f));
}

// Without a remote value the machine with index 1 has the price 0 whatever Amount it was given,
// while a queue tag keeps its own. Starting the SDK afterwards changes neither.
TEST_F(PurchaseFlowTest, ATagMadeBeforeTheSdkIsUpKeepsZeroForTheSecondMachine) {
    BuyControl* machine1 = MakeTag("Machine1", 0, 1, 999, 1);
    BuyControl* queue = MakeTag("Queue1", 1, 1, 100);
    EXPECT_FLOAT_EQ(machine1->Amount, 0);
    EXPECT_FLOAT_EQ(queue->Amount, 100);
    StartSdk(R"({"MachineUnlockMoney1": "450"})");
    EXPECT_FLOAT_EQ(machine1->Amount, 0) << "values are read at creation only";
}

// Only a finite, non-negative float counts as a payment. The text and the integer both say 150,
// which would cover the price, but they have the wrong type and are treated as nothing paid.
TEST_F(PurchaseFlowTest, AStoredAmountThatIsNotAPaymentCountsAsNotBought) {
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        // A std::function, because some of these lambdas capture and so cannot become plain
        // function pointers.
        std::function<void(const std::string&)> store;
        bool bought;
    } cases[] = {
        {"NaN", [&](const std::string& k) { eng::PlayerPrefs::SetFloat(k, nan); }, false},
        {"negative", [](const std::string& k) { eng::PlayerPrefs::SetFloat(k, -5.0f); }, false},
        {"infinite", [&](const std::string& k) { eng::PlayerPrefs::SetFloat(k, inf); }, false},
        {"text", [](const std::string& k) { eng::PlayerPrefs::SetString(k, "150"); }, false},
        {"integer", [](const std::string& k) { eng::PlayerPrefs::SetInt(k, 150); }, false},
        {"paid", [](const std::string& k) { eng::PlayerPrefs::SetFloat(k, 150.0f); }, true},
    };
    int n = 1;
    for (const auto& c : cases) {
        // Each case has an item number of its own, so what one case stores cannot affect the next;
        // the third uses Active_color_30.
        const std::string key = "Active_color_" + std::to_string(n) + "0";
        c.store(key);
        BuyControl* tag = MakeTag("C" + std::to_string(n), 2, n, 150);
        EXPECT_EQ(tag->IsBought(), c.bought) << c.name;
        EXPECT_EQ(Label(tag), c.bought ? "0" : "150") << c.name;
        ++n;
    }
}

// The first tap takes 150 from 150 and stores both the item and the new balance. The second finds
// the item bought, so it neither fires the event again nor is refused for lack of money.
TEST_F(PurchaseFlowTest, ABalanceOfExactlyThePriceBuysOnceAndStoresBoth) {
    MoneyManager* money = MakeMoney(150);
    BuyControl* tag = MakeTag("Queue1", 1, 1, 150);
    int fired = 0;
    tag->completeEvent.AddListener(this, [&] { ++fired; });
    tag->pointerDown();
    tag->pointerDown();  // a second tap before the tag is hidden
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(money->MyMoney, 0);
    EXPECT_TRUE(tag->IsBought());
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat("Active_queue_10"), 150.0f);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("PlayerMoney", -1), 0);
    tag->pointerUp();
    EXPECT_TRUE(tag->isComplete);
}

// A purchase is kept whatever the price does later; each tag below is the same item at a later launch.
TEST_F(PurchaseFlowTest, APaidItemStaysBoughtWhenItsPriceRises) {
    MoneyManager* money = MakeMoney(220);
    BuyControl* first = MakeTag("Queue1", 1, 1, 220);
    first->pointerDown();
    ASSERT_EQ(money->MyMoney, 0);
    // The purchase mark is a key of its own beside the amount. It is what keeps the item bought
    // later, when the 220 paid no longer covers a price of 250.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Active_queue_10_bought"), 1);
    money->MyMoney = 1000;
    int fired = 0;
    // The name differs, but the stored keys depend on kind and ObjectNum, so this tag finds the
    // purchase made by the first.
    BuyControl* later = MakeTag("Queue1b", 1, 1, 250);
    later->completeEvent.AddListener(this, [&] { ++fired; });
    EXPECT_TRUE(later->IsBought());
    EXPECT_FLOAT_EQ(later->ActiveValue, 220.0f) << "the amount paid stays as it was";
    EXPECT_EQ(Label(later), "0");
    // Full although 220 / 250 would be 0.88: once an item is bought, the fill no longer follows
    // the price.
    EXPECT_FLOAT_EQ(later->FillImage->fillAmount(), 1.0f);
    later->pointerDown();
    EXPECT_EQ(money->MyMoney, 1000) << "no second charge";
    EXPECT_EQ(fired, 0);

    // A store from before the mark: an amount that covers today's price is a purchase and keeps it.
    eng::PlayerPrefs::SetFloat("Active_color_10", 100.0f);
    // The order of these two lines matters. Making the tag at 100 recognises the stored amount and
    // writes the mark, and the mark then carries the purchase over to the price of 130.
    EXPECT_TRUE(MakeTag("Color1", 2, 1, 100)->IsBought());
    EXPECT_TRUE(MakeTag("Color1b", 2, 1, 130)->IsBought());
    // One that does not is not bought, and a price of 0 (no remote value yet) marks nothing.
    eng::PlayerPrefs::SetFloat("Active_color_20", 90.0f);
    EXPECT_FALSE(MakeTag("Color2", 2, 2, 100)->IsBought());
    // With the price at 0, nothing paid already covers it, so the machine reads as bought. Storing
    // the mark now would keep it bought even after its real price had arrived.
    EXPECT_TRUE(MakeTag("Machine1", 0, 1, 999, 1)->IsBought());
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("Active_machine_10_bought"));
}

TEST_F(PurchaseFlowTest, ARefusalPunchesTheTagAndTapsDuringThePunchAreIgnored) {
    MoneyManager* money = MakeMoney(149);
    BuyControl* tag = MakeTag("Queue1", 1, 1, 150);
    // The tag is inactive in the JSON, so it is switched on here as it would be when offered.
    Child(tag, 1).SetActive(true);
    int fired = 0;
    tag->completeEvent.AddListener(this, [&] { ++fired; });
    eng::Transform& tr = Child(tag, 1).transform();

    tag->pointerDown();
    EXPECT_TRUE(tag->puncTween.IsActive());
    // Six frames are 0.05 s at 120 Hz: long enough for the scale to have left 0.01 and well before
    // the punch ends.
    Frames(6);
    const eng::Vector3 mid = tr.localScale();
    EXPECT_NE(mid, eng::Vector3(0.01f)) << "the tag is punching";
    tag->pointerDown();  // ignored: the scale is not reset, no new punch
    EXPECT_EQ(tr.localScale(), mid);
    // Together with the six frames this makes 0.3 s, by which time the punch must be over and the
    // next tap must count again.
    Wait(0.25f);
    EXPECT_FALSE(tag->puncTween.IsActive());
    // The return to the normal scale matters because later punches start from it; a remainder
    // would add up over repeated refusals.
    EXPECT_NEAR(tr.localScale().x, 0.01f, 1e-6f) << "back to its normal scale";
    tag->pointerDown();
    EXPECT_TRUE(tag->puncTween.IsActive()) << "a new refusal punches again";
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(money->MyMoney, 149);
    EXPECT_FALSE(tag->IsBought());
}

class QueueListTest : public PurchaseFlowTest {
protected:
    // Five places, the first n bought.
    QueueActive* MakeQueue(int bought) {
        // The list refers to the places by id and in order, so the position in buyControlList
        // equals the place's ObjectNum.
        json root = json::parse(R"({"name": "Queue", "components": [{"type": "QueueActive"}]})");
        for (int i = 0; i < 5; ++i) {
            root["components"][0]["fields"]["buyControlList"].push_back({{"ref", "Q" + std::to_string(i)}});
            root["children"].push_back(Tag("Q" + std::to_string(i), 1, i, 100));
            // Stored before the scene is made, because the tags read what was paid when they are
            // created.
            if (i < bought) eng::PlayerPrefs::SetFloat("Active_queue_" + std::to_string(i) + "0", 100.0f);
        }
        // Gives the item of place 0 a known start position, so that its move to kPlace0Moved can
        // be seen.
        root["children"][0]["children"][0]["position"] = {{"x", 0}, {"y", 0}, {"z", 0}};
        return Make(root)->GetComponent<QueueActive>();
    }
    static bool TagShown(QueueActive* q, int i) { return Child(q->buyControlList[i].get(), 1).activeSelf(); }
    static bool PlaceShown(QueueActive* q, int i) {
        return Child(q->buyControlList[i].get(), 0).activeSelf();
    }
};

TEST_F(QueueListTest, RestoreShowsBoughtPlacesAndOffersTheNextWithItsLogLines) {
    struct Case {
        int bought;
        std::vector<bool> tags;
        std::vector<std::string> logs;
    };
    // Each case holds the number of places bought, the tags that must be showing and the log lines
    // in order. Places are bought from 0 upwards, so with n bought the tag on offer is the one of
    // place n.
    const Case cases[] = {
        {1, {false, true, false, false, false}, {"UpdateList  21"}},
        {2, {false, false, true, false, false}, {"UpdateList  22"}},
        {3, {false, false, false, true, false}, {"UpdateList2"}},  // place 3's tag comes from place 2
        {4, {false, false, false, false, true}, {"UpdateList2", "UpdateList3", "UpdateList  24"}},
    };
    for (const Case& c : cases) {
        // Clears the amounts and purchase marks of the previous case, so that only the first
        // c.bought places count as paid.
        eng::PlayerPrefs::DeleteAll();
        sdktest::LogCapture log;
        QueueActive* q = MakeQueue(c.bought);
        // The pulse counter runs on through all cases, so each case is measured from its own
        // starting value.
        const int64_t pulses = haptics->count(eng::HapticType::RigidImpact);
        // Restoring is not done at the moment of loading; the tags and logs are read once it has
        // had time to finish.
        Wait(0.6f);
        std::vector<bool> tags;
        std::vector<std::string> logs;
        for (int i = 0; i < 5; ++i) tags.push_back(TagShown(q, i));
        for (const auto& e : log.entries)
            if (e.second.rfind("UpdateList", 0) == 0) logs.push_back(e.second);
        EXPECT_EQ(tags, c.tags) << c.bought << " bought";
        EXPECT_EQ(logs, c.logs) << c.bought << " bought";
        EXPECT_EQ(haptics->count(eng::HapticType::RigidImpact) - pulses, c.bought)
            << "one pulse per place shown";
        for (int i = 0; i < 5; ++i) EXPECT_EQ(PlaceShown(q, i), i < c.bought) << i;
        const eng::Vector3 p0 = Child(q->buyControlList[0].get(), 0).transform().localPosition();
        EXPECT_EQ(p0 == QueueActive::kPlace0Moved, c.bought >= 2)
            << "place 0 steps aside once place 1 is open";
        // The old queue is removed and a frame is run, so that its controller takes no part in the
        // next case.
        eng::Destroy(&q->gameObject());
        Frames(1);
    }
}

TEST_F(QueueListTest, BuyingAPlaceShowsItOffersTheNextAndTellsAnalytics) {
    QueueActive* q = MakeQueue(1);
    Wait(0.6f);
    sdktest::LogCapture log;
    // Sets by hand what a paid tap leaves behind, the stored amount and ActiveValue, and then
    // calls the handler directly. No money manager is needed for that.
    eng::PlayerPrefs::SetFloat("Active_queue_10", 100.0f);
    q->buyControlList[1]->ActiveValue = 100.0f;
    q->QueueActiveOnList(1);
    EXPECT_TRUE(PlaceShown(q, 1));
    EXPECT_FALSE(TagShown(q, 1));
    EXPECT_TRUE(TagShown(q, 2)) << "with the tutorial done place 2 is offered at once";
    EXPECT_TRUE(log.Contains("ActiveOnList1"));
    EXPECT_TRUE(Child(q->buyControlList[1].get(), 3).GetComponent<eng::ParticleSystem>()->isPlaying());
    EXPECT_EQ(Child(q->buyControlList[0].get(), 0).transform().localPosition(), QueueActive::kPlace0Moved);
    const auto events = Analytics();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["eventId"], "Customer_1_Unlocked");
    // The unlock event of a place carries no value field, unlike that of a colour, which sends 1.
    EXPECT_FALSE(events.back().contains("value"));

    // Opens places 2 and 3 first, so that the purchase of place 4 meets a place 3 that is already
    // bought and must not be offered again.
    for (int i : {2, 3}) {
        eng::PlayerPrefs::SetFloat("Active_queue_" + std::to_string(i) + "0", 100.0f);
        q->buyControlList[i]->ActiveValue = 100.0f;
        q->QueueActiveOnList(i);
    }
    q->buyControlList[4]->ActiveValue = 100.0f;
    q->QueueActiveOnList(4);
    EXPECT_FALSE(TagShown(q, 3)) << "no second offer for place 3, which is open";
}

TEST_F(QueueListTest, WhileTheTutorialRunsPlaces1And2StayHidden) {
    FakeTutorial tutorial;
    QueueActive* q = MakeQueue(2);
    Wait(0.6f);
    // With two places bought, place 2 would be next, but it is held back and nothing else is
    // offered in its stead.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(TagShown(q, i)) << i;
    q->buyControlList[2]->ActiveValue = 100.0f;
    q->QueueActiveOnList(2);
    EXPECT_FALSE(TagShown(q, 2));
    // The restriction covers places 1 and 2 only: buying place 2 offers place 3 even though the
    // tutorial is still running.
    EXPECT_TRUE(TagShown(q, 3));
    // A false flag is what makes the generator insert one extra weighted-pick customer during the
    // tutorial, so the purchase has to leave it false.
    EXPECT_FALSE(tutorial.sendRedCustomer);
}

// The marking starts at scale 0 and grows back, so the controller has to know the original scale
// before setting it to zero. The renderer starts disabled and must be enabled by the reveal.
TEST_F(QueueListTest, ARevealGrowsTheFloorMarkingBackToItsScale) {
    eng::GameObject* go =
        Make(json::parse(R"({"name": "Place", "components": [{"type": "QueuePurchaseController",
        "fields": {"QueueMesh": {"ref": "mark"}, "BuyCanvas": {"ref": "canvas"}, "QueueTarget": {"ref": "target"}}}],
        "children": [{"name": "Mark", "scale": {"x": 2, "y": 0.01, "z": 2},
                      "components": [{"type": "MeshFilter", "fields": {"mesh": "primitive:Cylinder"}},
                                     {"type": "MeshRenderer", "id": "mark", "enabled": false}]},
                     {"name": "Canvas", "id": "canvas"}, {"name": "Target", "id": "target", "active": false}]})"));
    auto* reveal = go->GetComponent<QueuePurchaseController>();
    eng::Transform& mark = *go->transform().GetChild(0);
    reveal->QueueActive();
    EXPECT_TRUE(reveal->QueueMesh->enabled());
    EXPECT_EQ(mark.localScale(), eng::Vector3(0.0f));
    EXPECT_FALSE(go->transform().GetChild(1)->gameObject().activeSelf());
    EXPECT_TRUE(go->transform().GetChild(2)->gameObject().activeSelf());
    Wait(0.25f);
    EXPECT_GT(mark.localScale().x, 0.0f);
    EXPECT_LT(mark.localScale().x, 2.0f);
    Wait(0.3f);
    // Compared exactly, with the flat y of 0.01 included: the growth must end on the original
    // scale and not merely close to it.
    EXPECT_EQ(mark.localScale(), eng::Vector3(2.0f, 0.01f, 2.0f));
}

class ColorListTest : public PurchaseFlowTest {
protected:
    ColorPurchaseController* MakeColors(int bought) {
        json root = json::parse(R"({"name": "Colors", "components": [{"type": "ColorPurchaseController",
            "fields": {"customerGenerator": {"ref": "gen"}}}],
            "children": [{"name": "Generator", "components": [{"type": "CustomerGenerator", "id": "gen"}]}]})");
        for (int i = 0; i < 6; ++i) {
            root["components"][0]["fields"]["buyControlList"].push_back({{"ref", "C" + std::to_string(i)}});
            json t = Tag("C" + std::to_string(i), 2, i, 100);
            // Start positions that differ from the final layout in x and z, so the rows checked
            // later are the controller's work. The height of 1.5 is the part that must be kept.
            t["position"] = {{"x", i}, {"y", 1.5}, {"z", 0}};
            root["children"].push_back(t);
            if (i < bought) eng::PlayerPrefs::SetFloat("Active_color_" + std::to_string(i) + "0", 100.0f);
        }
        // Added before the scene is made, so that a call during the restore would be counted too.
        GameManager::Stage2Caller.Add(this, [this] { ++stage2; });
        return Make(root)->GetComponent<ColorPurchaseController>();
    }
    // The event is static and outlives the fixture, while its listener captures this, so it has to
    // be removed here.
    ~ColorListTest() override { GameManager::Stage2Caller.Remove(this); }
    static eng::GameObject& Part(ColorPurchaseController* c, int i, int child) {
        return Child(c->buyControlList[i].get(), child);
    }
    int stage2 = 0;
};

TEST_F(ColorListTest, RestoreShowsBoughtColoursAndTheFourthMovesToStage2WithoutConfetti) {
    ColorPurchaseController* c = MakeColors(4);
    // The restore takes effect about half a second after loading: nothing at 0.45 s, done by 0.55
    // s.
    Wait(0.45f);
    EXPECT_EQ(stage2, 0);
    Wait(0.1f);
    EXPECT_EQ(stage2, 1);
    // The count equals the number of colours bought. It also selects the generator's table, so
    // four colours lead to stage 5.
    EXPECT_FLOAT_EQ(c->customerGenerator->ElementCount, 4.0f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Part(c, i, 0).activeSelf(), i < 4) << i;
        EXPECT_EQ(Part(c, i, 1).activeSelf(), i == 4) << i;
        EXPECT_FALSE(Part(c, i, 2).GetComponent<eng::ParticleSystem>()->isPlaying()) << i;
        // two rows: four at the back, the rest in front, each at its height
        const eng::Vector3 p = c->buyControlList[i]->transform().localPosition();
        // The columns start at x = 1.47 and go down by 1.1. Colour 2 stands at 1.47 - 2.2 = -0.73
        // in the back row, and colour 5, the second in front, at 0.37.
        const eng::Vector3 want = i < 4 ? eng::Vector3(1.47f - 1.1f * i, 1.5f, -3.0f)
                                        : eng::Vector3(1.47f - 1.1f * (i - 4), 1.5f, -1.8f);
        EXPECT_NEAR(p.x, want.x, 1e-5f) << i;
        EXPECT_NEAR(p.y, want.y, 1e-5f) << i;
        EXPECT_NEAR(p.z, want.z, 1e-5f) << i;
    }
}

TEST_F(ColorListTest, BuyingAColourShowsItRaisesTheRequestsAndTheFourthCallsStage2) {
    ColorPurchaseController* c = MakeColors(1);
    Wait(0.6f);
    EXPECT_FLOAT_EQ(c->customerGenerator->ElementCount, 1.0f);
    EXPECT_TRUE(Part(c, 1, 1).activeSelf());
    EXPECT_FALSE(Part(c, 2, 1).activeSelf());
    for (int i = 1; i <= 3; ++i) {
        // Only ActiveValue is set, as a paid tap would have done; the handler is then called
        // directly for each colour in turn.
        c->buyControlList[i]->ActiveValue = 100.0f;
        c->ColorActiveOnList(i);
        EXPECT_TRUE(Part(c, i, 0).activeSelf()) << i;
        EXPECT_FALSE(Part(c, i, 1).activeSelf()) << i;
        EXPECT_TRUE(Part(c, i + 1, 1).activeSelf()) << i;
        // Colour 3 is the fourth one, counting from 0. Its purchase calls stage 2 and plays no
        // confetti of its own, while colours 1 and 2 do play theirs.
        EXPECT_EQ(Part(c, i, 2).GetComponent<eng::ParticleSystem>()->isPlaying(), i != 3) << i;
        EXPECT_EQ(stage2, i == 3 ? 1 : 0) << i;
    }
    EXPECT_FLOAT_EQ(c->customerGenerator->ElementCount, 4.0f);
    const auto events = Analytics();
    ASSERT_GE(events.size(), 3u);
    for (int i = 1; i <= 3; ++i) {
        // Counts from the end, so events sent earlier do not matter: with five events the indices
        // are 2, 3 and 4. With exactly three, 3 - 4 wraps in unsigned arithmetic and adding i
        // brings it back to 0, 1 and 2.
        const json& e = events[events.size() - 4 + i];
        EXPECT_EQ(e["eventId"], "Color_" + std::to_string(i) + "_Unlocked");
        EXPECT_EQ(e["value"], 1.0);
    }
}

TEST_F(ColorListTest, WhileTheTutorialRunsColour2StaysHidden) {
    FakeTutorial tutorial;
    ColorPurchaseController* c = MakeColors(1);
    Wait(0.6f);
    // Colour 1 is still offered during the tutorial; only the offer that would follow its purchase
    // is held back.
    EXPECT_TRUE(Part(c, 1, 1).activeSelf());
    c->buyControlList[1]->ActiveValue = 100.0f;
    c->ColorActiveOnList(1);
    EXPECT_FALSE(Part(c, 2, 1).activeSelf()) << "the tutorial offers colour 2 itself";
}

TEST_F(ColorListTest, WhileTheTutorialRunsColour2StaysHiddenAtLoad) {
    FakeTutorial tutorial;
    ColorPurchaseController* c = MakeColors(2);  // colours 0 and 1 bought in an earlier run
    Wait(0.6f);
    EXPECT_TRUE(Part(c, 1, 0).activeSelf());
    EXPECT_FALSE(Part(c, 2, 1).activeSelf()) << "the tutorial offers colour 2 itself";
    // Holding back colour 2 must not move the offer on to colour 3.
    EXPECT_FALSE(Part(c, 3, 1).activeSelf());
    tutorial.done = true;
    // The held-back tag appears through this call once the tutorial is done, without loading the
    // scene again.
    c->OfferHeldBack();
    EXPECT_TRUE(Part(c, 2, 1).activeSelf());
}

}  // namespace
}  // namespace shoptest
