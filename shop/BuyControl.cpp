#include "shop/BuyControl.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "mixing/ShopTutorialLink.h"
#include "mixing/SoundManagerLink.h"
#include "platform/codecs.h"
#include "platform/prefs.h"
#include "shop/GainMoneyEffect.h"
#include "shop/MoneyManager.h"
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
    // The NaN default makes a missing entry fail the finite test and read as 0.
    const float v = eng::PlayerPrefs::GetFloat(StorageKey(), std::numeric_limits<float>::quiet_NaN());
    return std::isfinite(v) && v >= 0.0f ? v : 0.0f;
}

float BuyControl::AdjustedPrice(float designerPrice, int32_t remoteChange) {
    // A change that would bring the price to 0 or below is ignored: 100 with -30 gives 70, but 100
    // with -120 stays 100.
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
    bought_ = eng::PlayerPrefs::GetInt(BoughtKey(), 0) == 1;
    if (ObjectNum == 0) return;
    AdjustPrice();
    // A store written before the mark existed: an amount that covers a real price is a purchase, and
    // gets its mark now, so that a later price rise keeps it. A price of 0 (no remote value yet) is no
    // purchase to keep.
    if (!bought_ && Amount > 0.0f && ActiveValue >= Amount) {
        bought_ = true;
        eng::PlayerPrefs::SetInt(BoughtKey(), 1);
    }
    if (eng::Transform* tag = buyTransform.get()) buyCanvasLocalScale = tag->localScale();
    RefreshDisplay();
}

void BuyControl::OnDestroy() {
    puncTween.Kill();
}

void BuyControl::AdjustPrice() {
    switch (objectName) {
        case ObjectName::machine:
            // Only index 1 takes a remote price, which replaces the designer's instead of adding
            // to it.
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
        // Truncated toward zero, as an integer cast would; nothing is left to pay for a bought item.
        const double rest =
            bought_ ? 0.0 : std::trunc(static_cast<double>(Amount) - static_cast<double>(ActiveValue));
        text->SetText(std::to_string(static_cast<long long>(rest)));
    }
    if (eng::Image* fill = FillImage.get())
        fill->SetFillAmount(!bought_ && Amount > 0.0f ? ActiveValue / Amount : 1.0f);
}

int32_t BuyControl::Price(float amount) {
    const double whole = std::trunc(static_cast<double>(amount));
    if (!(whole > 0.0)) return 0;  // a negative (or NaN) price charges nothing rather than paying out
    // Casting a double beyond the int32 range is undefined, so large prices are capped first.
    return whole >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(whole);
}

void BuyControl::TryPurchaseItem() {
    // A tag tapped again before its controller hid it: the item is bought once.
    if (IsBought()) return;
    MoneyManager* money = MoneyManager::Instance();
    if (!money || !money->MoneyTakeOut(Price(Amount))) {
        if (puncTween.IsActive()) return;
        if (GainMoneyEffect* effect = GainMoneyEffect::Instance()) effect->ShakeMoneyImage();
        // A tag with ObjectNum 0 never recorded its scale: only the money icon answers.
        eng::Transform* tag = buyTransform.get();
        if (!tag || ObjectNum == 0) return;
        tag->SetLocalScale(buyCanvasLocalScale);
        puncTween = eng::Tweens::PunchScale(*tag, buyCanvasLocalScale * kPunchFactor, kPunchTime, 10, 1.0f);
        return;
    }
    SoundManagerLink::PlayEffectNow(SoundManagerLink::kPurchase);
    completeEvent.Invoke();
    isComplete = true;
    ActiveValue = Amount;
    bought_ = true;
    eng::PlayerPrefs::SetFloat(StorageKey(), ActiveValue);
    eng::PlayerPrefs::SetInt(BoughtKey(), 1);
    // The balance and the item reach the disk together, in one transaction.
    eng::PlayerPrefs::Save();
    if (ShopTutorialLink* tutorial = ShopTutorialLink::Running())
        tutorial->HideHint(ShopTutorialLink::Hint::UnlockYellow);
}

}  // namespace silicone
