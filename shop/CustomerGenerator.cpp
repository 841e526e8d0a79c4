/*
 * Creates customers for queue places and decides what each one wants, pays and wears.
 * CustomerCaller is the main path: it instantiates the prefab, sends it walking, dresses it
 * through Dress, draws a colour and an earning, and lets TutorialScript override these while the
 * shop tutorial runs. The colour table follows ElementCount, which the colour purchases raise, and
 * the base patience changes when Stage2Caller fires. The earning bounds are static, so they are
 * shared by all generators and reset for each run.
 */
#include "shop/CustomerGenerator.h"

#include <charconv>
#include <glm/geometric.hpp>
#include <cmath>
#include <string>

#include "app/LogText.h"
#include "mixing/GameManager.h"
#include "mixing/ShopTutorialLink.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/sdk.h"
#include "shop/CharacterControllerGame.h"
#include "shop/CustomerLook.h"
#include "shop/QueueArea.h"
#include "shop/RandomCharacterAnimator.h"
#include "shop/RemoteConfig.h"

namespace silicone {

ENG_REGISTER(CustomerGenerator)

namespace {
// The remote earning range of one run.
const bool kGainRangePerRun = eng::PerRunState::Register([] {
    CustomerGenerator::gainMoneyMin = CustomerGenerator::kDefaultGainMoneyMin;
    CustomerGenerator::gainMoneyMax = CustomerGenerator::kDefaultGainMoneyMax;
});
}  // namespace

void CustomerGenerator::OnEnable() {
    if (stage2Subscribed_) return;  // subscribed once, for the generator's whole life
    GameManager::Stage2Caller.Add(this, &CustomerGenerator::Stage2WaitTime);
    stage2Subscribed_ = true;
}

void CustomerGenerator::Start() {
    // The latest generator to start takes over the instance.
    instance_ = this;
    ApplyRemoteEarningRange(RemoteConfig::LoadRemoteData<int32_t>("MaxEarningRange"),
                            RemoteConfig::LoadRemoteData<int32_t>("MinEarningRange"));
}

void CustomerGenerator::OnDestroy() {
    // The action skips handlers of destroyed objects; removing keeps the list short across scene loads.
    if (stage2Subscribed_) GameManager::Stage2Caller.Remove(this, &CustomerGenerator::Stage2WaitTime);
    if (instance_ == this) instance_.reset();
}

// Zero leaves a bound as it is, so a remote value can't set either bound to 0.
void CustomerGenerator::ApplyRemoteEarningRange(int32_t remoteMax, int32_t remoteMin) {
    if (remoteMax != 0) gainMoneyMax = remoteMax;
    if (remoteMin != 0) gainMoneyMin = remoteMin;
}

void CustomerGenerator::Stage2WaitTime() {
    // Read when a customer is created, so those already in the shop keep their patience. Outside
    // the tutorial, new ones get 23 + 5 = 28.
    customerWaitTime = 23.0f;
}

const std::vector<ColorAndChance>& CustomerGenerator::GetColorListOnCurrentStage() const {
    const std::vector<ColorAndChance>* tables[kStageTables - 1] = {
        &colorAndChancesStage1, &colorAndChancesStage2, &colorAndChancesStage3, &colorAndChancesStage4,
        &colorAndChancesStage5, &colorAndChancesStage6, &colorAndChancesStage7};
    // Counts 0 to 6 select tables 1 to 7 by exact match; any other value, such as 7 or more, falls
    // through to the eighth.
    for (int i = 0; i < kStageTables - 1; ++i)
        if (ElementCount == static_cast<float>(i)) return *tables[i];
    return colorAndChancesStage8;
}

CustomerGenerator::Pick CustomerGenerator::GetRandomColor() {
    // Before any colour is counted, the first entry is returned without a draw and with no extra
    // gain, whatever its chance.
    if (ElementCount == 0.0f) {
        if (colorAndChancesStage1.empty()) return {eng::Color::white(), 0, 0.0f};
        return {colorAndChancesStage1[0].color, colorAndChancesStage1[0].chance, 0.0f};
    }
    const std::vector<ColorAndChance>& table = GetColorListOnCurrentStage();
    int64_t total = 0;
    for (const ColorAndChance& e : table) total += e.chance;
    const int r = total > 0 ? engine().random.Range(0, static_cast<int>(total)) : 0;
    int64_t sum = 0;
    // Weighted pick by running sum. With chances 50, 30 and 20 and r = 50, the first sum 50 is
    // below 51 and the second, 80, reaches it, so the second entry wins. Entries with chance 0
    // can't win, and an empty or all-zero table ends in white.
    for (const ColorAndChance& e : table) {
        sum += e.chance;
        if (sum >= static_cast<int64_t>(r) + 1) return {e.color, e.chance, static_cast<float>(e.gainVal)};
    }
    return {eng::Color::white(), 0, 0.0f};
}

// Null when the first stage's table is shorter than the index; TutorialScript then asks for white.
const ColorAndChance* CustomerGenerator::TutorialColor(int index) const {
    return index < static_cast<int>(colorAndChancesStage1.size()) ? &colorAndChancesStage1[index] : nullptr;
}

CharacterControllerGame* CustomerGenerator::CustomerCaller(QueueArea* place) {
    if (!place || !customer_prefab) return nullptr;
    eng::Transform* pool = customerPoolTransform.get();
    const eng::Vector3 spawn = pool ? pool->position() : transform().position();
    eng::GameObject* go = eng::InstantiatePrefab(customer_prefab, spawn, eng::QuaternionIdentity());
    CharacterControllerGame* customer = go ? go->GetComponent<CharacterControllerGame>() : nullptr;
    if (!customer) {
        // Removes the half-made object, so a wrong template leaves no stray in the scene.
        if (go) eng::Destroy(go);
        eng::Log::Error("CustomerGenerator: the customer template has no CharacterControllerGame");
        return nullptr;
    }
    // Set before TutorialScript, which replaces it; the extra 5 comes after, so it is added to
    // scripted waits too.
    customer->wait_time = customerWaitTime;
    go->transform().SetPosition(spawn);
    place->gameObject().SetActive(true);
    customer->MoveToTargetFunc(&place->transform(), true, place);
    if (auto* animator = go->GetComponent<RandomCharacterAnimator>()) animator->ResetCharacter();
    Dress(*customer, *place);

    const Pick pick = GetRandomColor();
    const float low = pick.gain + static_cast<float>(gainMoneyMin);
    const float high = pick.gain + static_cast<float>(gainMoneyMax);
    // The cast drops the fraction. A gain of 10 with bounds 5 and 15 draws between 15 and 25, and
    // 17.8 pays 17.
    const int32_t baseEarning = static_cast<int32_t>(engine().random.Range(low, high));

    eng::Color request = pick.color;
    int32_t earning = baseEarning;
    if (ShopTutorialLink::Running()) TutorialScript(*customer, baseEarning, request, earning);
    customer->wait_time += 5.0f;
    // Compared exactly, alpha included, and before the request's alpha is forced to 1.
    const eng::Color merge(kMergeChannel, 1.0f, kMergeChannel, 1.0f);
    if (ShopTutorialLink* tutorial = ShopTutorialLink::Running(); tutorial && request == merge)
        tutorial->GetColorMerge();

    request.a = 1.0f;
    customer->requestColor = request;
    customer->ChangeValue = earning;
    customer->UpdateTargetColor();
    return customer;
}

void CustomerGenerator::Dress(CharacterControllerGame& customer, const QueueArea& place) {
    // Drops customers that have since been destroyed; the loop below dereferences every entry
    // without a test.
    std::erase_if(present_, [](const eng::Ref<CharacterControllerGame>& c) { return !c; });
    auto lookOf = [](const CharacterControllerGame& c) -> CustomerLook* {
        const auto* animator = c.gameObject().GetComponent<RandomCharacterAnimator>();
        return animator ? animator->Look.get() : nullptr;
    };
    if (CustomerLook* look = lookOf(customer)) {
        if (!outfitsSeeded_) {
            // Outfits have their own random stream, so choosing one doesn't shift the engine draws
            // that decide colours and earnings.
            outfits_.Seed(engine().options.seed ^ 0x5eed0f17u);
            outfitsSeeded_ = true;
        }
        const eng::Vector3 here = place.transform().position();
        std::vector<const CustomerLook*> beside, others;
        for (const auto& ref : present_) {
            const CustomerLook* other = lookOf(*ref);
            if (!other) continue;
            const QueueArea* at = ref->queue_target_script.get();
            // A customer without a place counts as very far away and so lands among the others,
            // not beside.
            const eng::Vector3 d = at ? at->transform().position() - here : eng::Vector3(1e6f);
            // Height is ignored: just the distance along the floor decides who stands beside.
            const bool near = at == &place || glm::length(eng::Vector3(d.x, 0.0f, d.z)) <= kBesideDistance;
            (near ? beside : others).push_back(other);
        }
        look->Wear(look->Choose(outfits_, beside, others));
    }
    // Recorded after the choice, so a customer isn't compared with itself.
    present_.emplace_back(&customer);
}

// Must be called while the tutorial is running, since the link is used without a test. Each call
// moves the script one step through the counters and flags. From blueCounter 0 the branches run A,
// A, B, A, C, D, then F: colour 0 twice, colour 1 twice, colour 2, a weighted pick, then colour 3.
void CustomerGenerator::TutorialScript(CharacterControllerGame& customer, int32_t baseEarning,
                                       eng::Color& request, int32_t& earning) {
    ShopTutorialLink* tutorial = ShopTutorialLink::Running();
    customer.wait_time = 5000.0f;
    auto tutorialColor = [this](int k) {
        const ColorAndChance* e = TutorialColor(k);
        return e ? e->color : eng::Color::white();
    };
    if (blueCounter < 2 || blueCounter == 8) {  // A
        eng::Log::Info("Customer BlueCounter" + LogText::Of(blueCounter));
        if (blueCounter == 8) {
            sendGreen = false;
            request = tutorialColor(1);
            earning = 61;
            // 21 matches neither test of branch A, so the following calls move on to the later
            // branches.
            blueCounter = 21;
        } else {
            request = tutorialColor(0);
            earning = 51;
            // Clearing the flag on the second customer is what sends the third into branch B.
            if (blueCounter == 1) sendYellow = false;
            blueCounter += 1;
        }
    } else if (!sendYellow) {  // B
        request = tutorialColor(1);
        sendYellow = true;
        blueCounter = 8;
        tutorial->GetNewColor();
        sendGreen = false;
        earning = baseEarning + 10;
    } else if (!sendGreen) {  // C
        request = tutorialColor(2);
        sendGreen = true;
        tutorial->GetColorMerge();
        tutorial->SetColorMergeBool(false);
        earning = baseEarning + 30;
    } else if (!tutorial->SendRedCustomer()) {  // D
        tutorial->SetSendRedCustomer(true);
        earning = baseEarning;                        // the request stays the weighted pick
    } else if (tutorial->RedCustomerCounter() > 3) {  // E
        earning = baseEarning;
    } else {  // F
        request = tutorialColor(3);
        customer.wait_time = lastTutorialWaitTime;
        tutorial->SetRedCustomerCounter(tutorial->RedCustomerCounter() + 1);
        // Tested after the increment: counting from 0, the third customer of this branch marks the
        // tutorial done, both on the link and in the saved preferences.
        if (tutorial->RedCustomerCounter() == 3) {
            tutorial->SetTutorialDone(true);
            eng::PlayerPrefs::SetInt("TutorialDone", 1);
        }
        earning = baseEarning + 40;
    }
}

void CustomerGenerator::Instantiate_object_AddList(eng::GameObject* customer) {
    if (!customer) return;
    customer->SetActive(false);
    Customer_Objects.emplace_back(customer);
}

// Parks the customer at the pool position and switches it off; without a pool it is switched off
// where it stands. It isn't added to Customer_Objects here.
void CustomerGenerator::ActiveObjectToPool(eng::GameObject* customer) {
    if (!customer) return;
    if (eng::Transform* pool = customerPoolTransform.get())
        customer->transform().SetPosition(pool->position());
    customer->SetActive(false);
}

}  // namespace silicone
