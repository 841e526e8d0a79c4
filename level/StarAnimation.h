// One star won on its own: it pops up from nothing, waits, then flies into its target, turning and
// shrinking; the arrival punches the target, adds one unit of the level-mode money, sends the currency
// event and raises the star's own end event, and the star goes back, hidden, to where it started.
// The target's punch has a handle of its own, so putting the star back never cuts it short.
#pragma once

#include <vector>

#include "app/UIElement.h"
#include "platform/math.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace silicone {

class StarAnimation final : public UIElement {
    ENG_COMPONENT(StarAnimation, UIElement)
public:
    template <class B>
    static void Reflect(B& t);

    void StartAnimation();
    void ResetStar();
    void MoveStar();
    void StarTargetPopup();

    eng::PersistentEvent& OnAnimationEndedEvent() { return _onAnimationEndedEvent; }
    bool IsTargetPunching() const { return _targetTN.IsActive(); }
    int Arrivals() const { return _arrivals; }

    void Start() override;
    void OnDestroy() override;

private:
    void Record();
    void Fade();
    void KillStarTweens();
    eng::Tween& Track(eng::Tween tween);

    float _fadeTime = 0.35f;
    eng::Ease _fadeEase = eng::Ease::OutBack;
    float _moveDelay = 0.6f;
    float _moveTime = 0.55f;
    eng::Ease _moveEase = eng::Ease::InOutCubic;
    float _scale = 0.45f;
    float _scaleTime = 0.55f;
    eng::Ease _scaleEase = eng::Ease::InQuad;
    float _rotationTime = 0.55f;
    float _rotationDelay = 0.0f;
    eng::Vector3 _rotation{0.0f, 0.0f, 360.0f};
    eng::RotateMode _rotateMode = eng::RotateMode::LocalAxisAdd;
    eng::Ease _rotationEase = eng::Ease::OutQuad;
    eng::Vector2 _targetScale{0.4f, 0.4f};
    float _targetScaleTime = 0.3f;
    eng::Ref<eng::RectTransform> _starRT;
    eng::Ref<eng::RectTransform> _targetRT;
    eng::PersistentEvent _onAnimationEndedEvent;
    eng::Tween _starTN;
    eng::Vector3 _startRotation{0.0f};
    eng::Vector2 _startPosition{0.0f};
    float _startScale = 1.0f;

    eng::Tween _targetTN;
    std::vector<eng::Tween> _starTweens;
    bool _recorded = false;
    int _arrivals = 0;
};

template <class B>
void StarAnimation::Reflect(B& t) {
    using S = StarAnimation;
    t.Field("_fadeTime", &S::_fadeTime);
    t.Field("_fadeEase", &S::_fadeEase);
    t.Field("_moveDelay", &S::_moveDelay);
    t.Field("_moveTime", &S::_moveTime);
    t.Field("_moveEase", &S::_moveEase);
    t.Field("_scale", &S::_scale);
    t.Field("_scaleTime", &S::_scaleTime);
    t.Field("_scaleEase", &S::_scaleEase);
    t.Field("_rotationTime", &S::_rotationTime);
    t.Field("_rotationDelay", &S::_rotationDelay);
    t.Field("_rotation", &S::_rotation);
    t.Field("_rotateMode", &S::_rotateMode);
    t.Field("_rotationEase", &S::_rotationEase);
    t.Field("_targetScale", &S::_targetScale);
    t.Field("_targetScaleTime", &S::_targetScaleTime);
    t.Field("_starRT", &S::_starRT);
    t.Field("_targetRT", &S::_targetRT);
    t.Field("_onAnimationEndedEvent", &S::_onAnimationEndedEvent);
    t.Field("_startRotation", &S::_startRotation);
    t.Field("_startPosition", &S::_startPosition);
    t.Field("_startScale", &S::_startScale);
    t.Method("StartAnimation", &S::StartAnimation);
    t.Method("ResetStar", &S::ResetStar);
    t.Method("MoveStar", &S::MoveStar);
    t.Method("StarTargetPopup", &S::StarTargetPopup);
}

}  // namespace silicone
