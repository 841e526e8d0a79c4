/*
 * Computes how many pixels one canvas unit takes, from the scaler's mode and the screen's size or
 * density.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/codecs.h"

namespace eng {

ENG_REGISTER(CanvasScaler)

float CanvasScaler::ScaleFor(const Vector2& screen, float dpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor > 0.0f ? scaleFactor : 1.0f;
        case ScaleMode::ConstantPhysicalSize:
            return dpi > 0.0f && physicalUnitDpi > 0.0f ? dpi / physicalUnitDpi : 1.0f;
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // The floors keep the divisions and logarithms below finite when a size is zero.
    const float rw = std::max(1e-3f, referenceResolution.x), rh = std::max(1e-3f, referenceResolution.y);
    const float sx = std::max(1e-3f, screen.x) / rw, sy = std::max(1e-3f, screen.y) / rh;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // The smaller scale keeps the whole reference area visible; Shrink's larger one may
            // crop it.
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blended in log space, so that 0.5 is the geometric mean of the two scales.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 1600x600 screen against 800x600 gives scales 2 and 1; m = 0.5 yields 2^0.5, about 1.41.
    return std::pow(2.0f, (1.0f - m) * std::log2(sx) + m * std::log2(sy));
}

}  // namespace eng
