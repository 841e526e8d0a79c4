// Keeps the camera's picture at 9:16 inside any screen, with black bars around it.
#pragma once

#include <cstdint>

#include "platform/render/Camera.h"
#include "platform/render/CameraEventListener.h"
#include "platform/scene.h"

namespace silicone {

class CameraResolution final : public eng::Component, public eng::CameraEventListener {
    ENG_COMPONENT(CameraResolution, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("ScreenSizeX", &CameraResolution::ScreenSizeX);
        t.Field("ScreenSizeY", &CameraResolution::ScreenSizeY);
        t.Field("camera", &CameraResolution::camera);
    }

    static constexpr float kTargetAspect = 9.0f / 16.0f;  // width over height

    int32_t ScreenSizeX = 0;
    int32_t ScreenSizeY = 0;
    eng::Ref<eng::Camera> camera;

    // The normalised viewport of a 9:16 picture centred on a screen of that size.
    static eng::Rect LetterboxRect(int width, int height);

    void Awake() override;
    void Start() override { Adapt(); }
    void Update() override { Adapt(); }
    void OnPreRender(eng::Camera& cam) override;

private:
    void Adapt();
};

}  // namespace silicone
