// Base of the visible UI elements (images, labels): a colour, whether it catches the pointer, and its shape.
#pragma once

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGeometry.h"

namespace eng {

struct UiBuildContext {
    float pixelsPerUnit = 1.0f;  // target pixels per canvas unit, for crisp text
};

class Graphic : public Component {
    ENG_COMPONENT(Graphic, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("color", &Graphic::color);
        t.Field("raycastTarget", &Graphic::raycastTarget);
    }

    Color color = Color::white();
    bool raycastTarget = true;
    // Set by controls (pressed, disabled); multiplies color when drawn.
    Color tint = Color::white();

    RectTransform* rectTransform() const { return gameObject().GetComponent<RectTransform>(); }
    // The rectangle (local, relative to the pivot); an object without a RectTransform has an empty one.
    Rect rect() const;
    // The colour drawn: color times tint.
    Color drawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }

    // Emits the shape in local coordinates.
    virtual void Populate(UiGeometry& geometry, const UiBuildContext& context) = 0;
    // Whether a local point catches the pointer (inside the rectangle by default).
    virtual bool Hit(const Vector2& local) const { return rect().Contains(local); }
};

}  // namespace eng
