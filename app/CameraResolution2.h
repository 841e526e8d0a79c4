// The shop camera: the horizontal field of view that fits phones and tablets, and the move to the
// wider view of the second shop stage.
#pragma once

#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace silicone {

class CameraResolution2 final : public eng::Component {
    ENG_COMPONENT(CameraResolution2, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_hFOV", &CameraResolution2::_hFOV);
        t.Field("_tabletHFOV", &CameraResolution2::_tabletHFOV);
        t.Field("_cameras", &CameraResolution2::_cameras);
        t.Field("moveTransform", &CameraResolution2::moveTransform);
        t.Field("moveRotation", &CameraResolution2::moveRotation);
        t.Field("cam2", &CameraResolution2::cam2);
        t.Method("CameraMove", &CameraResolution2::CameraMove);
        t.Method("FixFov", &CameraResolution2::FixFov);
    }

    static constexpr float kMoveTime = 1.5f;
    static constexpr float kStage2Fov = 72.10477f;
    static constexpr float kCam2Fov = 70.0f;
    static constexpr float kCam2Far = 41.0f;

    eng::Vector3 moveTransform{0.0f};
    eng::Vector3 moveRotation{0.0f};
    eng::Ref<eng::Camera> cam2;

    // Vertical field of view (degrees) that shows hFov degrees across at that aspect (width over height).
    static float VerticalFov(float hFov, float aspect);

    std::vector<eng::Ref<eng::Camera>>& Cameras() { return _cameras; }

    void CameraMove();
    void FixFov();

    void OnEnable() override;
    void OnDestroy() override;

private:
    float _hFOV = 36.0f;
    float _tabletHFOV = 36.0f;
    std::vector<eng::Ref<eng::Camera>> _cameras;
    eng::Tween moveTwnr_, rotateTwnr_, fovTwnr_;
};

}  // namespace silicone
