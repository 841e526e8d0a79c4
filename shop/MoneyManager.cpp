#include "shop/MoneyManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/LogText.h"
#include "mixing/ShopTutorialLink.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/prefs.h"
#include "platform/ui/RectTransform.h"
#include "shop/GainMoneyEffect.h"

namespace silicone {

ENG_REGISTER(MoneyManager)

void MoneyManager::Awake() {
    if (!eng::PlayerPrefs::HasKey(PREF_KEY))
        eng::PlayerPrefs::SetInt(PREF_KEY, MyMoney);
    else
        MyMoney = eng::PlayerPrefs::GetInt(PREF_KEY, MyMoney);
}

void MoneyManager::Start() {
    instance_ = this;
    MoneyUpgrade();
}

void MoneyManager::OnDestroy() {
    if (instance_ == this) instance_.reset();
}

void MoneyManager::OnApplicationFocus(bool) {
    Store();
}

void MoneyManager::OnApplicationQuit() {
    Store();
}

void MoneyManager::Store() const {
    eng::PlayerPrefs::SetInt(PREF_KEY, MyMoney);
}

int32_t MoneyManager::Payment(float value, float rate) {
    const float paid = rate * value / 100.0f;
    // Truncated toward zero; an amount beyond the balance's range pays its end (NaN pays nothing).
    if (!(paid == paid)) return 0;
    if (paid >= 2147483647.0f) return INT32_MAX;
    if (paid <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(paid);
}

int32_t MoneyManager::Saturated(int64_t balance) {
    return static_cast<int32_t>(std::clamp<int64_t>(balance, INT32_MIN, INT32_MAX));
}

void MoneyManager::MoneyAdd(float value, float rate) {
    if (GainMoneyEffect* effect = GainMoneyEffect::Instance()) effect->EffectStart();
    eng::Log::Info("MatchRate = " + LogText::Of(rate));
    MyMoney = Saturated(static_cast<int64_t>(MyMoney) + Payment(value, rate));
    MoneyUpgrade();
    ShopTutorialLink* tutorial = ShopTutorialLink::Running();
    if (!tutorial) return;
    if (MyMoney >= kUnlockCharacterFrom && MyMoney <= kUnlockCharacterTo) {
        tutorial->UnlockCharacterFunc();
    } else if (MyMoney > kUnlockCharacterTo && tutorial->RedCustomerCounter() > kLastCustomersIdleAbove) {
        // Starts the last customers. Once they have started a payout does not restart them: a queue
        // place calls its next customer only after a serve, so with one place every well-served
        // customer would set the count back and the tutorial would never end.
        tutorial->SetRedCustomerCounter(1);
    }
}

bool MoneyManager::MoneyTakeOut(int32_t amount) {
    if (static_cast<int64_t>(MyMoney) - amount < 0) return false;
    MyMoney = Saturated(static_cast<int64_t>(MyMoney) - amount);
    MoneyUpgrade();
    return true;
}

void MoneyManager::MoneyUpgrade() {
    if (eng::Text* label = MoneyText.get()) {
        label->SetText(std::to_string(MyMoney));
        FitMoneyText(*label);
    }
    Store();
}

void MoneyManager::FitMoneyText(eng::Text& label) {
    // The designer's size is the largest; a balance wider than the label gets a smaller font.
    if (moneyFontSize_ <= 0.0f) moneyFontSize_ = label.fontSize;
    label.fontSize = moneyFontSize_;
    const auto* rect = label.gameObject().GetComponent<eng::RectTransform>();
    if (!rect) return;
    const float room = rect->size().x;
    const float width = label.preferredSize().x;
    if (room <= 0.0f || width <= room) return;
    // Glyph widths do not scale exactly with the size: take the whole size below and step down.
    float size = std::floor(moneyFontSize_ * room / width);
    label.fontSize = size;
    while (size > 1.0f && label.preferredSize().x > room) label.fontSize = --size;
}

}  // namespace silicone
