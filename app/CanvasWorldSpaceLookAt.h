// A world-space label (price tag, speech bubble) that keeps its face turned to the camera.
#pragma once

#include "platform/render/Camera.h"
#include "platform/scene.h"

namespace silicone {

class CanvasWorldSpaceLookAt final : public eng::Component {
    ENG_COMPONENT(CanvasWorldSpaceLookAt, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("cam", &CanvasWorldSpaceLookAt::cam);
    }

    static constexpr float kMinDistance = 0.00001f;

    eng::Ref<eng::Camera> cam;

    void Awake() override;
    void Update() override;
};

}  // namespace silicone
