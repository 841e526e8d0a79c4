/*
 * Bobs _target along its local y with chained tweens and turns the hand's own transform to one of
 * four stored rotations. StartAnimation goes through StopAnimation first, so a fresh bob starts
 * from -_offset.
 */
#include "tutorial/TutorialHand.h"

#include <cmath>

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(TutorialHand)

namespace {

float Positive(float degrees) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below, while 450 gives 90.
    const float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

}  // namespace

void TutorialHand::Awake() {
    const eng::Vector3 e = transform().localEulerAngles();
    _startRotation = {Positive(e.x), Positive(e.y), Positive(e.z)};
}

void TutorialHand::OnDestroy() {
    // The tween's callback captures this, so it must not outlive the component.
    _bobTW.Kill();
}

void TutorialHand::StartAnimation() {
    StopAnimation();
    Movement(true);
}

void TutorialHand::StopAnimation() {
    // Completing would start the opposite move from its callback: kill it after, too.
    _bobTW.Complete();
    _bobTW.Kill();
    if (eng::Transform* target = _target.get()) {
        eng::Vector3 p = target->localPosition();
        p.y = -_offset;
        target->SetLocalPosition(p);
    }
}

void TutorialHand::Movement(bool up) {
    eng::Transform* target = _target.get();
    if (!target) return;
    _bobTW.Kill();
    // A finished leg starts the opposite one, so the bob runs until killed: with the defaults,
    // 0.45 up to 0.12, then 0.45 down to -0.12.
    _bobTW = eng::Tweens::By(*this)
                 .MoveLocalY(*target, up ? _offset : -_offset, _moveTime)
                 .SetEase(up ? _outEase : _inEase)
                 .OnComplete([this, up] { Movement(!up); });
}

void TutorialHand::SetStartRotation() {
    transform().SetLocalEulerAngles(_startRotation);
}
void TutorialHand::SetNextRotation() {
    transform().SetLocalEulerAngles(_nextRotation);
}
void TutorialHand::SetRestoringRotation() {
    transform().SetLocalEulerAngles(_restoringRotation);
}
void TutorialHand::SetFinalRotation() {
    transform().SetLocalEulerAngles(_finalRotation);
}

}  // namespace silicone
