/*
 * Moves the shop camera to its second view when the Stage2Link event fires: the subscription made
 * on enable leads to CameraMove, which tweens pose and field of view, while FixFov separately
 * sizes the listed cameras for the device.
 */
#include "app/CameraResolution2.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "app/DeviceTypeChecker.h"
#include "app/Stage2Link.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(CameraResolution2)

float CameraResolution2::VerticalFov(float hFov, float aspect) {
    if (!(aspect > 0.0f)) aspect = 1.0f;
    // Half the horizontal angle becomes a tangent, is divided by the aspect and turned back: 36
    // degrees at 9:16 gives 0.325 / 0.5625 = 0.578, about 60 degrees vertically.
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(hFov) * 0.5f) / aspect));
}

void CameraResolution2::OnEnable() {
    // Once per object, however often it is enabled.
    Stage2Link::Stage2Caller.Remove(this, &CameraResolution2::CameraMove);
    Stage2Link::Stage2Caller.Add(this, &CameraResolution2::CameraMove);
}

void CameraResolution2::OnDestroy() {
    // A disable leaves the subscription standing, so it ends here.
    Stage2Link::Stage2Caller.Remove(this, &CameraResolution2::CameraMove);
    moveTwnr_.Kill();
    rotateTwnr_.Kill();
    fovTwnr_.Kill();
}

void CameraResolution2::CameraMove() {
    eng::Transform& t = transform();
    // A repeated call must not leave two tweens driving one value.
    moveTwnr_.Kill();
    rotateTwnr_.Kill();
    fovTwnr_.Kill();
    moveTwnr_ = eng::Tweens::By(*this).Move(t, moveTransform, kMoveTime);
    rotateTwnr_ = eng::Tweens::By(*this).Rotate(t, moveRotation, kMoveTime);
    if (eng::Camera* main = eng::Camera::main()) {
        fovTwnr_ = eng::Tweens::By(*this).To<float>(
            main, [main] { return main->fieldOfView; }, [main](float v) { main->fieldOfView = v; },
            kStage2Fov, kMoveTime);
    }
    if (eng::Camera* c = cam2.get()) {
        c->fieldOfView = kCam2Fov;
        c->farClipPlane = kCam2Far;
    }
}

void CameraResolution2::FixFov() {
    const float h = DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Phone ? _hFOV : _tabletHFOV;
    for (const auto& ref : _cameras)
        if (eng::Camera* cam = ref.get()) cam->fieldOfView = VerticalFov(h, cam->aspect());
}

}  // namespace silicone
