// Makes the shop's customers: one per call of a free queue place, with a request colour picked from
// weighted colour tables chosen by the number of unlocked cube colours, and an earning value from the
// earning range. While the shop tutorial runs, a fixed script chooses the first customers instead.
#pragma once

#include <cstdint>
#include <vector>

#include "mixing/ColorAndChance.h"
#include "platform/assets.h"
#include "platform/prefab.h"
#include "platform/scene.h"
#include "platform/schedule.h"
#include "shop/CustomerColorTable.h"

namespace silicone {

class CharacterControllerGame;
class QueueArea;

class CustomerGenerator final : public eng::Component {
    ENG_COMPONENT(CustomerGenerator, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    static constexpr int kStageTables = 8;
    // The tutorial's mixed colour (its third colour), compared with the shared colour equality.
    static constexpr float kMergeChannel = 127.0f / 255.0f;
    // Customers at places closer than this (across the floor) stand side by side.
    static constexpr float kBesideDistance = 1.6f;

    struct Pick {
        eng::Color color;
        int32_t chance = 0;
        float gain = 0.0f;
    };

    std::vector<ColorAndChance> colorAndChancesStage1, colorAndChancesStage2, colorAndChancesStage3,
        colorAndChancesStage4, colorAndChancesStage5, colorAndChancesStage6, colorAndChancesStage7,
        colorAndChancesStage8;
    eng::Asset<eng::Prefab> customer_prefab;
    eng::Ref<eng::Transform> customerPoolTransform;
    eng::Ref<eng::Transform> leave_target;
    std::vector<eng::Ref<eng::Transform>> Queue_Transforms;
    std::vector<eng::Ref<eng::GameObject>> Customer_Objects;
    float queue_spedd = 3.0f;
    float ElementCount = 0.0f;
    static constexpr int32_t kDefaultGainMoneyMin = 70;
    static constexpr int32_t kDefaultGainMoneyMax = 91;
    static inline int32_t gainMoneyMin = kDefaultGainMoneyMin;
    static inline int32_t gainMoneyMax = kDefaultGainMoneyMax;
    float customerWaitTime = 15.0f;
    // The tutorial's last lessons (rule F): their requests need three cubes, so a designer may give
    // them longer than the 15 seconds a plain request gets.
    float lastTutorialWaitTime = 15.0f;
    int32_t blueCounter = 0;
    bool sendYellow = true;
    bool sendGreen = true;

    static CustomerGenerator* Instance() { return instance_.get(); }

    // Creates one customer walking to the place; null when the template gives no customer.
    CharacterControllerGame* CustomerCaller(QueueArea* place);
    Pick GetRandomColor();
    const std::vector<ColorAndChance>& GetColorListOnCurrentStage() const;
    void Stage2WaitTime();
    void Instantiate_object_AddList(eng::GameObject* customer);
    void ActiveObjectToPool(eng::GameObject* customer);

    // Reads the remote earning bases (a value of 0 keeps the one in force).
    static void ApplyRemoteEarningRange(int32_t remoteMax, int32_t remoteMin);

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The tutorial script (rules A to F): sets the customer's wait time, request and earning value.
    void TutorialScript(CharacterControllerGame& customer, int32_t baseEarning, eng::Color& request,
                        int32_t& earning);
    const ColorAndChance* TutorialColor(int index) const;
    // Dresses a new customer for the place unlike the customers beside it and, as far as can be, unlike
    // everyone else in the shop. Outfits come from a generator of their own (seeded from the run's
    // seed), so that they leave the requests' draws as they are.
    void Dress(CharacterControllerGame& customer, const QueueArea& place);

    static inline eng::Ref<CustomerGenerator> instance_;
    bool stage2Subscribed_ = false;
    std::vector<eng::Ref<CharacterControllerGame>> present_;  // customers made and not yet gone
    eng::Random outfits_;
    bool outfitsSeeded_ = false;
};

template <class B>
void CustomerGenerator::Reflect(B& t) {
    using G = CustomerGenerator;
    // Tables are checked as they are read (channels 0..1, chances not negative).
#define SILICONE_TABLE(N)                                                                                    \
    t.Property(                                                                                              \
        "colorAndChancesStage" #N, [](const G& g) { return CustomerColorTable{g.colorAndChancesStage##N}; }, \
        [](G& g, CustomerColorTable v) { g.colorAndChancesStage##N = std::move(v.entries); });
    SILICONE_TABLE(1)
    SILICONE_TABLE(2)
    SILICONE_TABLE(3)
    SILICONE_TABLE(4)
    SILICONE_TABLE(5)
    SILICONE_TABLE(6)
    SILICONE_TABLE(7)
    SILICONE_TABLE(8)
#undef SILICONE_TABLE
    t.Field("customer_prefab", &G::customer_prefab);
    t.Field("customerPoolTransform", &G::customerPoolTransform);
    t.Field("leave_target", &G::leave_target);
    t.Field("Queue_Transforms", &G::Queue_Transforms);
    t.Field("Customer_Objects", &G::Customer_Objects);
    t.Field("queue_spedd", &G::queue_spedd);
    t.Field("ElementCount", &G::ElementCount);
    t.Property(
        "gainMoneyMin", [](const G&) { return G::gainMoneyMin; }, [](G&, int32_t v) { G::gainMoneyMin = v; });
    t.Property(
        "gainMoneyMax", [](const G&) { return G::gainMoneyMax; }, [](G&, int32_t v) { G::gainMoneyMax = v; });
    t.Field("customerWaitTime", &G::customerWaitTime);
    t.Field("lastTutorialWaitTime", &G::lastTutorialWaitTime);
    t.Field("blueCounter", &G::blueCounter);
    t.Field("sendYellow", &G::sendYellow);
    t.Field("sendGreen", &G::sendGreen);
}

}  // namespace silicone
