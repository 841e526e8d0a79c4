#include "shop/BuyControl.h"

#include <cmath>
#include <limits>

#include "platform/codecs.h"
#include "platform/prefs.h"
#include "shop/RemoteConfig.h"

namespace silicone {

ENG_REGISTER(BuyControl)

const char* BuyControl::NameOf(ObjectName name) {
    switch (name) {
        case ObjectName::machine:
            return "machine";
        case ObjectName::queue:
            return "queue";
        case ObjectName::color:
            return "color";
    }
    return "machine";
}

std::string BuyControl::StorageKey() const {
    return std::string("Active_") + NameOf(objectName) + "_" + std::to_string(ObjectNum) +
           std::to_string(stageNumb);
}

float BuyControl::StoredActiveValue() const {
    const float v = eng::PlayerPrefs::GetFloat(StorageKey(), std::numeric_limits<float>::quiet_NaN());
    return std::isfinite(v) && v >= 0.0f ? v : 0.0f;
}

float BuyControl::AdjustedPrice(float designerPrice, int32_t remoteChange) {
    const float sum = designerPrice + static_cast<float>(remoteChange);
    return sum > 0.0f ? sum : designerPrice;
}

void BuyControl::Awake() {
    AmountValue = 20.0f;
    const std::string key = StorageKey();
    if (eng::PlayerPrefs::HasKey(key))
        ActiveValue = StoredActiveValue();
    else
        eng::PlayerPrefs::SetFloat(key, ActiveValue);
    if (ObjectNum == 0) return;
    AdjustPrice();
    if (eng::Transform* tag = buyTransform.get()) buyCanvasLocalScale = tag->localScale();
    RefreshDisplay();
}

void BuyControl::OnDestroy() {
    puncTween.Kill();
}

void BuyControl::AdjustPrice() {
    switch (objectName) {
        case ObjectName::machine:
            if (index == 1)
                Amount = static_cast<float>(RemoteConfig::LoadRemoteData<int32_t>("MachineUnlockMoney1"));
            break;
        case ObjectName::queue:
            Amount = AdjustedPrice(Amount, RemoteConfig::LoadRemoteData<int32_t>("CustomerMoneyChange"));
            break;
        case ObjectName::color:
            Amount = AdjustedPrice(Amount, RemoteConfig::LoadRemoteData<int32_t>("ColorBallMoneyChange"));
            break;
    }
}

void BuyControl::RefreshDisplay() {
    ActiveValue = StoredActiveValue();
    if (eng::Text* text = AmountText.get()) {
        // Truncated toward zero, as an integer cast would.
        const double rest = std::trunc(static_cast<double>(Amount) - static_cast<double>(ActiveValue));
        text->SetText(std::to_string(static_cast<long long>(rest)));
    }
    if (eng::Image* fill = FillImage.get()) fill->SetFillAmount(Amount > 0.0f ? ActiveValue / Amount : 1.0f);
}

void BuyControl::TryPurchaseItem() {
    // The whole price through the money manager (comes with the money).
}

}  // namespace silicone
