// A screen button: a click (press and release over it) while interactable runs onClick.
#pragma once

#include "platform/ui/PersistentEvent.h"
#include "platform/ui/Selectable.h"

namespace eng {

class Button final : public Selectable, public PointerClickHandler {
    ENG_COMPONENT(Button, Selectable)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("onClick", &Button::onClick);
    }

    PersistentEvent onClick;

    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace eng
