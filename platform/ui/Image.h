// An image: a sprite (or plain colour) in the rectangle, simple, sliced by the sprite's border, or filled
// (horizontal, vertical or radial) up to fillAmount.
#pragma once

#include "platform/render/Assets.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace eng {

class Image final : public Graphic {
    ENG_COMPONENT(Image, Graphic)
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // fillOrigin by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom-left,
    // 1 top-left, 2 top-right, 3 bottom-right; Radial180 0 bottom, 1 left, 2 top, 3 right;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.

    template <class B>
    static void Reflect(B& t) {
        t.Field("sprite", &Image::sprite);
        t.Field("type", &Image::type);
        t.Field("fillMethod", &Image::fillMethod);
        t.Property(
            "fillAmount", [](const Image& i) { return i.fillAmount(); },
            [](Image& i, float v) { i.SetFillAmount(v); });
        t.Field("fillOrigin", &Image::fillOrigin);
        t.Field("fillClockwise", &Image::fillClockwise);
        t.Field("preserveAspect", &Image::preserveAspect);
    }

    Ref<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }

    void Populate(UiGeometry& geometry, const UiBuildContext& context) override;

private:
    void Simple(UiGeometry& g, const Rect& r, Vector2 uv0, Vector2 uv1, const Color& c) const;
    void Sliced(UiGeometry& g, const Rect& r, const Color& c) const;
    void Filled(UiGeometry& g, const Rect& r, Vector2 uv0, Vector2 uv1, const Color& c) const;

    float fillAmount_ = 1.0f;
};

}  // namespace eng
