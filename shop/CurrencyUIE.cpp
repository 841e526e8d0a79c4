/*
 * Shows the user's money as plain text, rewriting the label whenever the currency event fires
 * between Awake and OnDestroy.
 */
#include "shop/CurrencyUIE.h"

#include <string>

#include "app/EventsManager.h"
#include "data/GameInfo.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(CurrencyUIE)

void CurrencyUIE::Awake() {
    EventsManager::OnCurrencyChanged.Add(this, &CurrencyUIE::UpdateCurrency);
}

void CurrencyUIE::Start() {
    // Fills the label once, so it is right before any event arrives.
    UpdateCurrency();
}

void CurrencyUIE::OnDestroy() {
    EventsManager::OnCurrencyChanged.Remove(this, &CurrencyUIE::UpdateCurrency);
}

void CurrencyUIE::UpdateCurrency() {
    if (eng::Text* label = _starsTMP.get()) label->SetText(std::to_string(GameInfo::User::Money()));
}

}  // namespace silicone
