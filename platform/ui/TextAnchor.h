// Where content sits in a rectangle (labels' alignment, layout groups' child alignment).
#pragma once

namespace eng {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// 0, 0.5 or 1 along x (left to right) and y (bottom to top).
inline float AnchorX(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
inline float AnchorY(TextAnchor a) {
    return 1.0f - float(int(a) / 3) * 0.5f;
}

}  // namespace eng
