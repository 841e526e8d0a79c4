/*
 * Drops a window to a fraction of the scale recorded in Awake, then tweens it back to that scale.
 */
#include "level/WindowPopupAnimation.h"

#include <algorithm>

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(WindowPopupAnimation)

eng::Transform* WindowPopupAnimation::Window() {
    eng::RectTransform* rt = _menuRT ? _menuRT.get() : rectTransform();
    return rt ? &rt->transform() : nullptr;
}

void WindowPopupAnimation::Awake() {
    // Only x is kept, and both ends of the animation are built from it.
    if (eng::Transform* t = Window()) _menuStartScale = t->localScale().x;
}

void WindowPopupAnimation::PlayAnimation() {
    eng::Transform* t = Window();
    if (!t) return;
    // Finished before the handle is replaced, so two tweens never drive one scale.
    _scaleTW.Complete();
    const float percent = std::clamp(_scalePercent, 0.0f, 1.0f);
    t->SetLocalScale(eng::Vector3(_menuStartScale * percent));
    _scaleTW = eng::Tweens::By(*this).Scale(*t, _menuStartScale, _scaleTime);
    _scaleTW.SetEase(_scaleEase);
}

void WindowPopupAnimation::OnDestroy() {
    _scaleTW.Kill();
}

}  // namespace silicone
