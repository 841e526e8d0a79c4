// The screen: pixel size and density of the window (or of the offscreen target; headless, the launch size).
#pragma once

#include "platform/math.h"

namespace eng {

class Screen {
public:
    static int width();
    static int height();
    static Vector2 size() { return {float(width()), float(height())}; }
    static float dpi();
    static bool fullScreen();
    static void SetFullScreen(bool on);
};

}  // namespace eng
