// The pressed-in feel of a button: shrinks on pointer down and grows back on pointer up, on unscaled
// time so it answers while the game is paused; optionally plays the click sound and raises its own
// click event a moment after the click (one event per click, however fast the taps come).
#pragma once

#include "app/UIElement.h"
#include "platform/math.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace silicone {

class ButtonAnimation final : public UIElement {
    ENG_COMPONENT(ButtonAnimation, UIElement)
public:
    template <class B>
    static void Reflect(B& t);

    void OnButtonDown();
    void OnButtonUp();
    void OnButtonPressed();
    void ThrowEvent();
    void PlaySFX();

    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool enabled) { _isEnabled = enabled; }
    bool IsEventThrowing() const { return _isEventThrowing; }
    eng::PersistentEvent& OnClickEvent() { return _onClickEvent; }
    eng::Vector3 StartScale() const { return _startScale; }
    eng::Vector3 FinalScale() const { return _finalScale; }

    void Start() override;
    void OnDestroy() override;

private:
    eng::Transform* Scaled();
    void TakeStartScale();
    void ScaleTo(const eng::Vector3& to);

    bool _canThrowEvent = false;
    bool _useTransform = false;
    float _scaleTime = 0.15f;
    eng::Vector2 _scale{0.9f, 0.9f};
    eng::Ref<eng::RectTransform> _rectTransform;
    eng::Ref<eng::Transform> _transform;
    float _eventDelay = 0.05f;
    eng::PersistentEvent _onClickEvent;
    bool _isEnabled = true;
    eng::Vector3 _startScale{1.0f};
    eng::Vector3 _finalScale{1.0f};
    bool _isEventThrowing = false;
    bool _hasStartScale = false;
    eng::Tween _scaleTW;
    eng::Tween _eventTW;
};

template <class B>
void ButtonAnimation::Reflect(B& t) {
    t.Field("_canThrowEvent", &ButtonAnimation::_canThrowEvent);
    t.Field("_useTransform", &ButtonAnimation::_useTransform);
    t.Field("_scaleTime", &ButtonAnimation::_scaleTime);
    t.Field("_scale", &ButtonAnimation::_scale);
    t.Field("_rectTransform", &ButtonAnimation::_rectTransform);
    t.Field("_transform", &ButtonAnimation::_transform);
    t.Field("_eventDelay", &ButtonAnimation::_eventDelay);
    t.Field("_onClickEvent", &ButtonAnimation::_onClickEvent);
    t.Field("IsEnabled", &ButtonAnimation::_isEnabled);
    t.Method("OnButtonDown", &ButtonAnimation::OnButtonDown);
    t.Method("OnButtonUp", &ButtonAnimation::OnButtonUp);
    t.Method("OnButtonPressed", &ButtonAnimation::OnButtonPressed);
    t.Method("ThrowEvent", &ButtonAnimation::ThrowEvent);
    t.Method("PlaySFX", &ButtonAnimation::PlaySFX);
}

}  // namespace silicone
