// Immediate drawing calls for camera hooks.
#pragma once

#include "platform/math.h"

namespace eng {

class Graphics {
public:
    // Clears the whole render target (colour, depth and stencil), whatever the current camera's viewport.
    // Nothing happens when nothing is rendered (headless) or outside a frame's rendering.
    static void ClearScreen(const Color& color);
};

}  // namespace eng
