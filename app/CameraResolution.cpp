#include "app/CameraResolution.h"

#include <algorithm>

#include "platform/codecs.h"
#include "platform/render/Graphics.h"
#include "platform/services.h"

namespace silicone {

ENG_REGISTER(CameraResolution)

eng::Rect CameraResolution::LetterboxRect(int width, int height) {
    if (width <= 0 || height <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float s = (float(width) / float(height)) / kTargetAspect;
    if (s < 1.0f) return {0.0f, (1.0f - s) * 0.5f, 1.0f, s};  // bars above and below
    const float w = 1.0f / s;
    return {(1.0f - w) * 0.5f, 0.0f, w, 1.0f};  // bars left and right
}

void CameraResolution::Awake() {
    if (!camera) camera = gameObject().GetComponent<eng::Camera>();
}

void CameraResolution::Adapt() {
    const int w = eng::Screen::width(), h = eng::Screen::height();
    if (w == ScreenSizeX && h == ScreenSizeY) return;
    if (eng::Camera* cam = camera.get()) cam->rect = LetterboxRect(w, h);
    ScreenSizeX = w;
    ScreenSizeY = h;
}

void CameraResolution::OnPreRender(eng::Camera&) {
    // The whole screen first, so that the bars are black; the camera then draws inside its viewport.
    eng::Graphics::ClearScreen(eng::Color::black());
}

}  // namespace silicone
