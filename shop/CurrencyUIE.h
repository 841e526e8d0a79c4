// The level mode's money label (the progress facade's balance), refreshed on OnCurrencyChanged.
#pragma once

#include "app/UIElement.h"
#include "platform/ui/Text.h"

namespace silicone {

class CurrencyUIE final : public UIElement {
    ENG_COMPONENT(CurrencyUIE, UIElement)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_starsTMP", &CurrencyUIE::_starsTMP);
    }

    eng::Ref<eng::Text> _starsTMP;

    void UpdateCurrency();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace silicone
