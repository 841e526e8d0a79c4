/*
 * Fills the debug panel once, on waking: Awake reads seven integer keys through RemoteConfig, logs
 * each one and writes it to the label paired with it. Awake also claims the shared instance, and
 * OnDestroy gives it up.
 */
#include "shop/RemoteManager.h"

#include <string>

#include "platform/codecs.h"
#include "platform/sdk.h"
#include "shop/RemoteConfig.h"

namespace silicone {

ENG_REGISTER(RemoteManager)

void RemoteManager::Awake() {
    if (!instance_) instance_ = this;
    // The instance is already claimed here, so a panel that wakes too early is still registered,
    // with its labels untouched.
    if (!RemoteConfig::IsAdMediationInitialized()) return;
    eng::PublisherAnalytics& log = eng::Sdk::Get().publisher();
    log.Log(RemoteConfig::IsAdMediationInitialized() ? "True" : "False");
    const std::pair<const char*, eng::Ref<eng::Text>*> keys[] = {
        {"MinEarningRange", &MinEarningRangeText},
        {"MaxEarningRange", &MaxEarningRangeText},
        {"MachineUnlockMoney1", &MachineUnlockMoney1Text},
        {"MachineUnlockMoney2", &MachineUnlockMoney2Text},
        {"MachineUnlockMoney3", &MachineUnlockMoney3Text},
        {"ColorBallMoneyChange", &ColorBallMoneyChangeText},
        {"CustomerMoneyChange", &CustomerMoneyChangeText},
    };
    for (const auto& [key, label] : keys) {
        const int32_t value = RemoteConfig::LoadRemoteData<int32_t>(key);
        log.Log(key + std::to_string(value));
        if (eng::Text* text = label->get()) text->SetText(std::string(key) + " = " + std::to_string(value));
    }
}

void RemoteManager::OnDestroy() {
    // Destroying a second panel must not unregister the first.
    if (instance_ == this) instance_.reset();
}

}  // namespace silicone
