/*
 * Moves a part from its start to a point and back until stopped, each finished leg starting the
 * opposite one. The index advances only when a return leg ends, so the next outward leg heads for
 * the following point.
 */
#include "tutorial/SiliconeHelper.h"

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(SiliconeHelper)

void SiliconeHelper::Awake() {
    if (eng::Transform* movement = _movement.get()) _startPoint = movement->localPosition();
}

void SiliconeHelper::OnDestroy() {
    _moveTW.Kill();
}

void SiliconeHelper::StartAnimation() {
    StopAnimation();
    MovementAnimation(false);
}

void SiliconeHelper::StopAnimation() {
    _moveTW.Complete();
    _moveTW.Kill();
    // Reset after the tween is ended, because its callback can advance the index.
    _pointIndex = 0;
    if (eng::Transform* movement = _movement.get()) movement->SetLocalPosition(_startPoint);
}

int SiliconeHelper::GetNextIndex() {
    ++_pointIndex;
    // With three points, 2 steps to 3 and wraps to 0; an empty list also gives 0.
    if (_pointIndex >= static_cast<int>(_points.size())) _pointIndex = 0;
    return _pointIndex;
}

void SiliconeHelper::MovementAnimation(bool moveIn) {
    eng::Transform* movement = _movement.get();
    if (!movement) return;
    eng::Vector3 to = _startPoint;
    if (!moveIn) {
        // The index is also a reflected field and the list may be empty, so both bounds are
        // checked.
        const eng::Transform* point = _pointIndex >= 0 && _pointIndex < static_cast<int>(_points.size())
                                          ? _points[static_cast<size_t>(_pointIndex)].get()
                                          : nullptr;
        // Without points (or with a destroyed one) the part stays home.
        if (point) to = point->localPosition();
    }
    _moveTW.Kill();
    _moveTW = eng::Tweens::By(*this)
                  .MoveLocal(*movement, to, moveIn ? _moveInTime : _moveOutTime)
                  .SetEase(moveIn ? _moveInEase : _moveOutEase)
                  .OnComplete([this, moveIn] {
                      if (moveIn) GetNextIndex();
                      MovementAnimation(!moveIn);
                  });
}

}  // namespace silicone
