// Scales a screen-space canvas: constant pixel size, or to a reference resolution matched by width,
// height or a blend of the two (matchWidthOrHeight 0 = width, 1 = height).
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace eng {

class CanvasScaler final : public Component {
    ENG_COMPONENT(CanvasScaler, Component)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    template <class B>
    static void Reflect(B& t) {
        t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
        t.Field("scaleFactor", &CanvasScaler::scaleFactor);
        t.Field("referenceResolution", &CanvasScaler::referenceResolution);
        t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
        t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
        t.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
        t.Field("physicalUnitDpi", &CanvasScaler::physicalUnitDpi);
    }

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;
    float physicalUnitDpi = 96.0f;  // ConstantPhysicalSize: canvas units are points at this density

    // Canvas units to pixels for a screen (or viewport) of that size and density.
    float ScaleFor(const Vector2& screen, float dpi) const;
};

}  // namespace eng
