// Banknotes that fly to the money icon when a customer pays.
#pragma once

#include <vector>

#include "platform/scene.h"
#include "platform/tween.h"

namespace silicone {

class GainMoneyEffect final : public eng::Component {
    ENG_COMPONENT(GainMoneyEffect, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("MoneyList", &GainMoneyEffect::MoneyList);
        t.Field("BanknoteTarget", &GainMoneyEffect::BanknoteTarget);
    }

    static constexpr float kFlightTime = 0.5f;
    static constexpr float kIconPunchTime = 0.15f;

    std::vector<eng::Ref<eng::GameObject>> MoneyList;
    eng::Ref<eng::Transform> BanknoteTarget;

    static GainMoneyEffect* Instance() { return instance_.get(); }

    // Flies the first idle banknote; when all are in flight, none (the payment is made regardless).
    void EffectStart();
    void ShakeMoneyImage();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline eng::Ref<GainMoneyEffect> instance_;
};

}  // namespace silicone
