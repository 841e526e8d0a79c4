/*
 * Tracks a press from pointer events and writes the matching tint to a graphic, at once in the
 * handlers and again in LateUpdate, which picks up changes made directly to the public fields.
 */
#include "platform/ui/Selectable.h"

#include "platform/codecs.h"
#include "platform/ui/CanvasGroup.h"

namespace eng {

ENG_REGISTER(Selectable)

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::Of(gameObject()).interactable;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Has no IsInteractable check, so a control switched off mid-press is still released.
    pressed_ = false;
    ApplyTint();
}

void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) g = gameObject().GetComponent<Graphic>();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        g->tint = Color::white();
        return;
    }
    // Disabled wins over pressed.
    Color c = !IsInteractable() ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
    const float m = colors.colorMultiplier;
    g->tint = {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
               std::min(1.0f, c.a * m)};
}

}  // namespace eng
