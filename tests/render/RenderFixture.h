// An engine rendering offscreen at a small size, with helpers to read pixels of the frame.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

namespace eng::test {

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}
inline int ToByte(float v) {
    return int(std::lround(Clamp01(v) * 255.0f));
}
inline Pixel ToPixel(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255};
}
// Channels within one step of each other (GL may round a half either way).
inline bool Near(const Pixel& a, const Pixel& b, int tolerance = 1) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class RenderTest : public ::testing::Test {
protected:
    explicit RenderTest(int width = 90, int height = 160) {
        LaunchOptions o;
        o.headless = true;
        o.offscreen = true;
        o.width = width;
        o.height = height;
        engine.options = o;
        render = RenderSystem::Install(engine, o);
    }

    // Renders the current state and keeps the picture (rows top-down as in an image).
    void Capture() {
        ASSERT_TRUE(render->ok()) << render->message();
        ASSERT_TRUE(render->CaptureFrame(pixels, width, height));
    }
    // A pixel by screen coordinates (origin bottom-left, as the engine's screen points).
    Pixel At(int x, int y) const {
        const int row = height - 1 - y;
        const size_t i = (size_t(row) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    Pixel AtScreen(const Vector3& screen) const { return At(int(screen.x), int(screen.y)); }
    void Frame() { engine.Frame(1.0f / 60.0f); }

    Camera* MakeCamera(const Vector3& position = {0, 0, -5},
                       const Color& background = Color(0.2f, 0.4f, 0.6f, 1.0f)) {
        GameObject* go = GameObject::Create("Main Camera");
        go->transform().SetPosition(position);
        Camera* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }

    Engine engine;
    RenderSystem* render = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

}  // namespace eng::test
