#include "level/ButtonAnimation.h"

#include "audio/SoundManager.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(ButtonAnimation)

eng::Transform* ButtonAnimation::Scaled() {
    if (_useTransform) return _transform.get();
    eng::RectTransform* rt = _rectTransform ? _rectTransform.get() : rectTransform();
    return rt ? &rt->transform() : nullptr;
}

void ButtonAnimation::TakeStartScale() {
    if (eng::Transform* t = Scaled()) {
        _startScale = t->localScale();
        _hasStartScale = true;
    }
}

void ButtonAnimation::Start() {
    TakeStartScale();
}

void ButtonAnimation::ScaleTo(const eng::Vector3& to) {
    eng::Transform* t = Scaled();
    if (!t) return;
    _scaleTW = eng::Tweens::By(*this).Scale(*t, to, _scaleTime);
    _scaleTW.SetUnscaled();
}

void ButtonAnimation::OnButtonDown() {
    if (!_isEnabled) return;
    // A press before the first frame (a tap in the frame the button appears) still knows its rest size.
    if (!_hasStartScale) TakeStartScale();
    _scaleTW.Complete();
    _finalScale = eng::Vector3(_startScale.x * _scale.x, _startScale.y * _scale.y, _startScale.x * _scale.x);
    ScaleTo(_finalScale);
}

void ButtonAnimation::OnButtonUp() {
    if (!_isEnabled) return;
    if (!_hasStartScale) TakeStartScale();
    _scaleTW.Complete();
    ScaleTo(_startScale);
}

void ButtonAnimation::OnButtonPressed() {
    if (!_canThrowEvent || _isEventThrowing) return;
    _isEventThrowing = true;
    // Unscaled like the press itself: a button of a paused screen still delivers its click.
    _eventTW = eng::Tweens::By(*this).Delay(&gameObject(), _eventDelay, [this] { ThrowEvent(); });
    _eventTW.SetUnscaled();
}

void ButtonAnimation::ThrowEvent() {
    _isEventThrowing = false;
    _onClickEvent.Invoke();
}

void ButtonAnimation::PlaySFX() {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(GameplaySounds::ButtonClick, true, 1.0f);
}

void ButtonAnimation::OnDestroy() {
    _scaleTW.Kill();
    _eventTW.Kill();
}

}  // namespace silicone
