/*
 * Passes taps on the bin to a GameManager event, and answers OnTrashPlay with particles if an
 * effect is set, a scale punch and a haptic pulse.
 */
#include "mixing/TrashController.h"

#include "mixing/GameManager.h"
#include "platform/codecs.h"
#include "platform/haptics.h"
#include "platform/tween.h"

namespace silicone {

ENG_REGISTER(TrashController)

void TrashController::OnMouseDown() {
    GameManager::OnMouseDownTrash.Invoke(this);
}

void TrashController::OnTrashPlay() {
    if (auto* p = trashEffect.get()) p->Play();
    eng::Tweens::By(*this).PunchScale(transform(), eng::Vector3(0.5f), 0.3f, 10, 1.0f);
    eng::Haptics::Pulse(eng::HapticType::HeavyImpact);
}

}  // namespace silicone
