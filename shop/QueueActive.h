// Turns the queue places' bought state into scenery: restores bought places half a second after
// its first frame, shows a place when it is bought and offers the next place's price tag.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene.h"
#include "platform/schedule.h"

namespace silicone {

class BuyControl;

class QueueActive final : public eng::Component {
    ENG_COMPONENT(QueueActive, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("buyControlList", &QueueActive::buyControlList);
        t.Method("UpdateList", &QueueActive::UpdateList);
        t.Method("QueueActiveOnList", &QueueActive::QueueActiveOnList);
        t.Method("UnlockCustomerArea2", &QueueActive::UnlockCustomerArea2);
    }

    static constexpr float kRestoreDelay = 0.5f;
    // Where place 0 stands once place 1 is open beside it.
    static constexpr eng::Vector3 kPlace0Moved{-0.65f, 4.24f, -0.27f};

    std::vector<eng::Ref<BuyControl>> buyControlList;

    static QueueActive* Instance() { return instance_.get(); }

    void UpdateList();
    // Completion events of the places' price tags.
    void QueueActiveOnList(int32_t i);
    // Called by the shop tutorial: offers place 1.
    void UnlockCustomerArea2();
    // Called when the shop tutorial finishes: offers the places it held back (1 and 2).
    void OfferHeldBack();

    void Start() override;
    void OnDestroy() override;

private:
    // Child i of the buy control's object: 0 the place, 1 the price tag, 3 the place's confetti.
    eng::GameObject* Part(size_t i, int child) const;
    void ShowTag(size_t i, bool on);
    bool Bought(size_t i) const;
    void MovePlace0();

    static inline eng::Ref<QueueActive> instance_;
};

}  // namespace silicone
