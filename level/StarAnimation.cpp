/*
 * Runs a star through pop-up, flight and arrival as a chain of timed calls: StartAnimation
 * schedules MoveStar, which schedules StarTargetPopup, which pays out and ends in ResetStar. With
 * the default times the pop-up takes 0.35 s, the flight starts at 0.6 s and the arrival comes at
 * 1.15 s. The steps share the star's recorded rest pose and the list of its running tweens, which
 * is cleared before another step drives the same transform.
 */
#include "level/StarAnimation.h"

#include <algorithm>
#include <cmath>

#include "app/EventsManager.h"
#include "data/GameInfo.h"
#include "platform/codecs.h"
#include "platform/tween/TweenUI.h"

namespace silicone {

ENG_REGISTER(StarAnimation)

namespace {

// Brings an angle into 0 to 360: -90 becomes 270 and 450 becomes 90.
float Positive(float degrees) {
    const float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

}  // namespace

void StarAnimation::Start() {
    Record();
    if (eng::RectTransform* star = _starRT.get()) star->transform().SetLocalScale(eng::Vector3(0.0f));
}

// Takes the rest pose only once, because Start and the animation shrink the star to zero and a
// later reading would record that as its size. Without a star the flag stays unset, so a later
// call tries again.
void StarAnimation::Record() {
    if (_recorded) return;
    eng::RectTransform* star = _starRT.get();
    if (!star) return;
    _recorded = true;
    const eng::Transform& t = star->transform();
    const eng::Vector3 e = t.localEulerAngles();
    _startRotation = eng::Vector3(Positive(e.x), Positive(e.y), Positive(e.z));
    _startPosition = eng::Vector2(t.localPosition().x, t.localPosition().y);
    _startScale = t.localScale().x;
}

void StarAnimation::OnDestroy() {
    KillStarTweens();
    _targetTN.Kill();
}

// Drops finished tweens so the list does not grow. The returned reference points into the vector
// and holds only until the next change to it, so callers chain their settings at once.
eng::Tween& StarAnimation::Track(eng::Tween tween) {
    std::erase_if(_starTweens, [](const eng::Tween& t) { return !t.IsActive(); });
    _starTweens.push_back(tween);
    _starTN = tween;
    return _starTweens.back();
}

void StarAnimation::KillStarTweens() {
    for (eng::Tween& t : _starTweens) t.Kill();
    _starTweens.clear();
    _starTN.Kill();
}

void StarAnimation::StartAnimation() {
    Record();
    // A star started again while it flies goes back first.
    CancelInvoke("MoveStar");
    CancelInvoke("StarTargetPopup");
    if (eng::RectTransform* star = _starRT.get(); star && star->transform().parent() != &transform())
        ResetStar();
    Fade();
    Invoke("MoveStar", _moveDelay);
}

void StarAnimation::Fade() {
    eng::RectTransform* star = _starRT.get();
    if (!star) return;
    KillStarTweens();
    eng::Transform& t = star->transform();
    t.SetLocalScale(eng::Vector3(0.0f));
    Track(eng::Tweens::By(*this).Scale(t, _startScale, _fadeTime)).SetEase(_fadeEase);
}

void StarAnimation::MoveStar() {
    eng::RectTransform* star = _starRT.get();
    eng::RectTransform* target = _targetRT.get();
    // With either end missing the chain stops here: no arrival is scheduled, so no money is added
    // and no event is sent.
    if (!star || !target) return;
    // The pop-up tween drives the same scale as the shrink below, so it has to end first.
    KillStarTweens();
    eng::Transform& t = star->transform();
    t.SetParent(target->transform().parent(), true);
    t.SetAsFirstSibling();
    Track(eng::TweenAnchorPos(*this, *star, eng::Vector2(0.0f), _moveTime)).SetEase(_moveEase);
    Track(eng::Tweens::By(*this).Scale(t, _scale, _scaleTime)).SetEase(_scaleEase);
    Track(eng::Tweens::By(*this).RotateLocal(t, _rotation, _rotationTime, _rotateMode))
        .SetEase(_rotationEase)
        .SetDelay(_rotationDelay);
    // The arrival follows the move time alone; a scale or rotation set to last longer is cut off
    // by ResetStar.
    Invoke("StarTargetPopup", _moveTime);
}

void StarAnimation::StarTargetPopup() {
    // A missing target skips only the punch; the payout below still happens.
    if (eng::RectTransform* target = _targetRT.get()) {
        // The previous punch ends at rest first, so punches never stack into a lasting size.
        _targetTN.Complete();
        _targetTN = eng::Tweens::By(*this).PunchScale(target->transform(),
                                                      eng::Vector3(_targetScale.x, _targetScale.y, 0.0f),
                                                      _targetScaleTime, 1, 1.0f);
    }
    ++_arrivals;
    GameInfo::User::AddMoney(1);
    EventsManager::SendCurrencyChanged();
    _onAnimationEndedEvent.Invoke();
    ResetStar();
}

void StarAnimation::ResetStar() {
    CancelInvoke("MoveStar");
    CancelInvoke("StarTargetPopup");
    // Tweens left running would overwrite the pose set below.
    KillStarTweens();
    eng::RectTransform* star = _starRT.get();
    if (!star) return;
    eng::Transform& t = star->transform();
    // The parent comes before the pose, since the local values set next are relative to it.
    if (t.parent() != &transform()) t.SetParent(&transform(), false);
    t.SetLocalEulerAngles(_startRotation);
    t.SetLocalPosition(eng::Vector3(_startPosition.x, _startPosition.y, 0.0f));
    t.SetLocalScale(eng::Vector3(0.0f));
}

}  // namespace silicone
