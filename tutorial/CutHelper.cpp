/*
 * Slides the target along local x to an offset and back until stopped, each finished leg starting
 * the opposite one.
 */
#include "tutorial/CutHelper.h"

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(CutHelper)

void CutHelper::OnDestroy() {
    _moveTW.Kill();
}

void CutHelper::StartAnimation() {
    StopAnimation();
    MoveAnimation(true);
}

void CutHelper::StopAnimation() {
    // If completing runs the callback, _moveTW already holds the next leg, so Kill has to come
    // second.
    _moveTW.Complete();
    _moveTW.Kill();
    if (eng::Transform* target = _target.get()) {
        eng::Vector3 p = target->localPosition();
        p.x = 0.0f;
        target->SetLocalPosition(p);
    }
}

void CutHelper::MoveAnimation(bool moveIn) {
    eng::Transform* target = _target.get();
    if (!target) return;
    _moveTW.Kill();
    // moveIn true is the outward leg, to _offset with the _moveOut time and ease.
    _moveTW = eng::Tweens::By(*this)
                  .MoveLocalX(*target, moveIn ? _offset : 0.0f, moveIn ? _moveOutTime : _moveInTime)
                  .SetEase(moveIn ? _moveOutEase : _moveInEase)
                  .OnComplete([this, moveIn] { MoveAnimation(!moveIn); });
}

}  // namespace silicone
