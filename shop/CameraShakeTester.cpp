/*
 * Starts a camera shake on a key press, then tracks in LateUpdate how far the camera has moved
 * from where it stood at that press.
 */
#include "shop/CameraShakeTester.h"

#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(CameraShakeTester)

void CameraShakeTester::Update() {
    if (!engine().input.GetKeyDown(_key)) return;
    MainCameraShake* shake = _shake ? _shake.get() : MainCameraShake::Instance();
    if (!shake) {
        eng::Log::Warning("CameraShakeTester: no camera shake in the scene");
        return;
    }
    ++shakes_;
    shaking_ = shake;
    // Read before the shake starts, because displacement_ is measured from this point.
    rest_ = shake->transform().position();
    eng::Log::Info("Camera shake " + std::to_string(shakes_));
    shake->CameraShakePosition();
}

void CameraShakeTester::LateUpdate() {
    if (const MainCameraShake* shake = shaking_.get())
        displacement_ = glm::length(shake->transform().position() - rest_);
}

}  // namespace silicone
