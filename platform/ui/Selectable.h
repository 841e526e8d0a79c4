// Base of screen controls: interactable flag and colour tint of a target graphic while pressed or disabled.
#pragma once

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace eng {

// Tints for the control's states. ApplyTint picks one by state and writes it to the graphic's
// tint.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.78431374f, 0.78431374f, 0.78431374f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5019608f};
    // Scales all four channels, alpha included, and ApplyTint caps each at 1: at 1.5 the pressed
    // grey 0.784 becomes 1, and the disabled alpha 0.502 becomes 0.753.
    float colorMultiplier = 1.0f;

    template <class B>
    static void Reflect(B& t) {
        t.Field("normalColor", &ColorBlock::normalColor);
        t.Field("highlightedColor", &ColorBlock::highlightedColor);
        t.Field("pressedColor", &ColorBlock::pressedColor);
        t.Field("selectedColor", &ColorBlock::selectedColor);
        t.Field("disabledColor", &ColorBlock::disabledColor);
        t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    }
};

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
    ENG_COMPONENT(Selectable, Component)
public:
    // None still writes to the graphic: ApplyTint sets its tint to white.
    enum class Transition { None = 0, ColorTint = 1 };

    template <class B>
    static void Reflect(B& t) {
        t.Field("interactable", &Selectable::interactable);
        t.Field("transition", &Selectable::transition);
        t.Field("targetGraphic", &Selectable::targetGraphic);
        t.Field("colors", &Selectable::colors);
    }

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // the object's own graphic when unset
    ColorBlock colors;

    // Interactable itself and not switched off by a canvas group.
    bool IsInteractable() const;
    // Becomes true only through OnPointerDown while the control is interactable.
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void LateUpdate() override;
    // Drops the press, so a control disabled while held does not come back pressed.
    void OnDisable() override;

private:
    // Uses targetGraphic, then the object's own Graphic, and does nothing when there is neither.
    void ApplyTint();
    // Runtime state, left out of Reflect.
    bool pressed_ = false;
};

}  // namespace eng
