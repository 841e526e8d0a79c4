// The shop's money balance: shown on a label and kept under "PlayerMoney" in the persistent store.
#pragma once

#include <cstdint>

#include "platform/scene.h"
#include "platform/ui/Text.h"

namespace silicone {

class MoneyManager final : public eng::Component {
    ENG_COMPONENT(MoneyManager, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("EarningAmount", &MoneyManager::EarningAmount);
        t.Field("MyMoney", &MoneyManager::MyMoney);
        t.Field("MoneyText", &MoneyManager::MoneyText);
        t.Method("MoneyUpgrade", &MoneyManager::MoneyUpgrade);
    }

    static constexpr const char* PREF_KEY = "PlayerMoney";
    // Tutorial steps driven by the balance.
    static constexpr int32_t kUnlockCharacterFrom = 250;
    static constexpr int32_t kUnlockCharacterTo = 400;
    // The tutorial's count of its last customers has not started while it is above this.
    static constexpr int32_t kLastCustomersIdleAbove = 3;

    float EarningAmount = 20.0f;
    int32_t MyMoney = 0;
    eng::Ref<eng::Text> MoneyText;

    static MoneyManager* Instance() { return instance_.get(); }

    // Pays a served customer: rate x value / 100, truncated.
    void MoneyAdd(float value, float rate);
    // False (and no change) when the balance does not cover the amount.
    bool MoneyTakeOut(int32_t amount);
    void MoneyUpgrade();

    // What a serve pays, in 32-bit floats as the game computes it.
    static int32_t Payment(float value, float rate);
    // A balance held within the 32-bit range: it stops at either end rather than wrapping.
    static int32_t Saturated(int64_t balance);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void Store() const;
    // Keeps the balance on one line inside the label's rectangle.
    void FitMoneyText(eng::Text& label);

    float moneyFontSize_ = 0.0f;

    static inline eng::Ref<MoneyManager> instance_;
};

}  // namespace silicone
