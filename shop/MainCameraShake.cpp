/*
 * Shakes the object's transform briefly and, when the tween completes, writes back the local
 * position read beforehand.
 */
#include "shop/MainCameraShake.h"

#include "platform/codecs.h"
#include "platform/tween.h"

namespace silicone {

ENG_REGISTER(MainCameraShake)

void MainCameraShake::Start() {
    instance_ = this;
}

void MainCameraShake::OnDestroy() {
    if (instance_ == this) instance_.reset();
    eng::Tweens::KillTarget(transform());
}

void MainCameraShake::CameraShakePosition() {
    eng::Transform& tr = transform();
    // A shake still running restores its own start first.
    eng::Tweens::CompleteTarget(tr);
    // Must be read after CompleteTarget; a position taken in mid-shake would become the camera's
    // new resting place.
    const eng::Vector3 rest = tr.localPosition();
    eng::Ref<eng::Transform> self(&tr);
    shake_ = eng::Tweens::By(*this).ShakePosition(tr, 0.3f, 0.3f, 5, 90.0f, false, true);
    shake_.OnComplete([self, rest] {
        if (self) self->SetLocalPosition(rest);
    });
}

}  // namespace silicone
