/*
 * Plays a result screen in two phases: first the menu fades in, the won stars punch in and
 * confetti plays; then the won stars fly one by one to a target star, each paying one unit of
 * money. Record notes the stars' layout once, before anything moves them, and ResetAnimation
 * restores it from there. Each tween goes through Track, so a reset or destruction can end them
 * together. SecondPhase expects StartAnimation to have run, because it works from the star count
 * and progress set there.
 */
#include "level/GameOverAnimation.h"

#include <algorithm>
#include <cmath>

#include "app/EventsManager.h"
#include "data/GameInfo.h"
#include "data/StarCount.h"
#include "platform/codecs.h"
#include "platform/tween/TweenUI.h"

namespace silicone {

ENG_REGISTER(GameOverAnimation)

namespace {

// Brings an angle into 0 to 360: -90 becomes 270 and 450 becomes 90. fmod keeps the sign of its
// input, hence the correction for negatives.
float Positive(float degrees) {
    const float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

constexpr int kPunchVibrato = 1;
constexpr float kPunchElasticity = 1.0f;

}  // namespace

void GameOverAnimation::Start() {
    Record();
}

void GameOverAnimation::Record() {
    // The first caller wins, be it Start or an animation started earlier. Recording again later
    // would take stars in mid-flight for the resting layout.
    if (_recorded) return;
    _recorded = true;
    // Only the first star's rotation is kept, and ResetAnimation gives it to all of them.
    if (eng::RectTransform* first = StarRT(0)) {
        const eng::Vector3 e = first->transform().localEulerAngles();
        _starStartRotation = eng::Vector3(Positive(e.x), Positive(e.y), Positive(e.z));
    }
    _starsStartPositions.clear();
    _starsStartParents.clear();
    for (const auto& ref : _starsRT) {
        eng::RectTransform* star = ref.get();
        // A missing star still gets an entry, so the indexes stay in step with _starsRT.
        const eng::Vector2 at = star ? star->anchoredPosition() : eng::Vector2(0.0f);
        _starsStartPositions.emplace_back(at.x, at.y, 0.0f);
        _starsStartParents.emplace_back(star ? star->transform().parent() : nullptr);
    }
}

void GameOverAnimation::OnDestroy() {
    _resetting = true;
    for (eng::Tween& t : _tweens) t.Kill();
    _tweens.clear();
}

eng::Tween& GameOverAnimation::Track(eng::Tween tween) {
    // Finished handles are dropped as new ones come, so the list stays as long as what runs.
    std::erase_if(_tweens, [](const eng::Tween& t) { return !t.IsActive(); });
    _tweens.push_back(tween);
    // The reference points into _tweens, so use it before the next Track call, which may move or
    // erase elements.
    return _tweens.back();
}

void GameOverAnimation::FinishOwnTweens() {
    // Completing may start new tweens (the rays' next turn is held back by _resetting): two passes.
    for (int pass = 0; pass < 2 && !_tweens.empty(); ++pass) {
        // The list is moved out first because a completion callback may call Track, which would
        // change _tweens during the loop.
        std::vector<eng::Tween> running = std::move(_tweens);
        _tweens.clear();
        for (eng::Tween& t : running) t.Complete();
        for (eng::Tween& t : running) t.Kill();
    }
    // Whatever the second pass started is killed without being completed, so this ends even if
    // callbacks keep adding tweens.
    for (eng::Tween& t : _tweens) t.Kill();
    _tweens.clear();
}

void GameOverAnimation::SetAlpha(eng::Graphic* graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}

void GameOverAnimation::SetRaysAlpha(float alpha) {
    SetAlpha(_raysSprite.get(), alpha);
}

void GameOverAnimation::Test() {
    StartAnimation(_stars);
}

void GameOverAnimation::StartAnimation(int32_t starsCount) {
    Record();
    // Set before the reset, which picks the title background by it: the first for no stars, the
    // second for one or more.
    _starsCount = StarCount::Clamp(starsCount, "GameOverAnimation.StartAnimation");
    ResetAnimation();
    FirstPhase();
    if (_starsCount > 0) StartRaysAnimation();
}

void GameOverAnimation::ResetAnimation() {
    Record();
    _resetting = true;
    FinishOwnTweens();
    _resetting = false;
    StopCoroutine(_starsCO);
    StopCoroutine(_moveStarsCO);
    CancelInvoke("ActivateButtons");
    CancelInvoke("PlayConfetti");
    _punchedStars = 0;
    _arrivedStars = 0;
    _confettiShown = false;
    if (eng::CanvasGroup* menu = _menuCG.get()) {
        menu->alpha = 0.0f;
        menu->interactable = false;
        menu->blocksRaycasts = false;
    }
    if (eng::RectTransform* panel = _menuRT.get()) panel->transform().SetLocalScale(eng::Vector3(1.0f));
    if (eng::CanvasGroup* buttons = _buttonsCG.get()) {
        buttons->alpha = 0.0f;
        buttons->interactable = false;
        buttons->blocksRaycasts = false;
    }
    SetRaysAlpha(0.0f);
    if (eng::GameObject* confetti = _conffetiCamera.get()) confetti->SetActive(false);
    for (const auto& ps : _conffetiPS)
        if (ps) ps->Stop(true, true);
    if (!_titleBackgrounds.empty()) SetAlpha(_titleBackgrounds[0].get(), _starsCount == 0 ? 1.0f : 0.0f);
    if (_titleBackgrounds.size() > 1) SetAlpha(_titleBackgrounds[1].get(), _starsCount > 0 ? 1.0f : 0.0f);
    for (int i = 0; i < kStars; ++i) {
        eng::RectTransform* star = StarRT(i);
        if (star && i < int(_starsStartParents.size())) {
            eng::Transform& t = star->transform();
            // MoveStars hangs flown stars under the target's parent. The old parent has to be back
            // before the anchored position is set, as that position is relative to the parent.
            if (eng::Transform* parent = _starsStartParents[i].get(); parent && t.parent() != parent)
                t.SetParent(parent, false);
            t.SetLocalScale(eng::Vector3(1.0f));
            t.SetLocalEulerAngles(_starStartRotation);
            const eng::Vector3& at = _starsStartPositions[i];
            star->SetAnchoredPosition(eng::Vector2(at.x, at.y));
        }
        SetAlpha(StarFill(i), 0.0f);
        if (i < int(_starsBackgrounds.size())) SetAlpha(_starsBackgrounds[i].get(), 1.0f);
    }
    if (eng::RectTransform* target = _targetStarRT.get())
        target->transform().SetLocalScale(eng::Vector3(1.0f));
}

void GameOverAnimation::FirstPhase() {
    if (eng::CanvasGroup* menu = _menuCG.get())
        Track(eng::TweenFade(*this, *menu, 1.0f, _menuFadeTime)).SetEase(_menuFadeEase);
    if (eng::RectTransform* panel = _menuRT.get()) {
        eng::Transform& t = panel->transform();
        t.SetLocalScale(eng::Vector3(_menuScale));
        Track(eng::Tweens::By(*this).Scale(t, 1.0f, _menuScaleTime)).SetEase(_menuScaleEase);
    }
    if (eng::CanvasGroup* buttons = _buttonsCG.get()) {
        _buttonsTW = Track(eng::TweenFade(*this, *buttons, 1.0f, _buttonsFadeTime));
        _buttonsTW.SetEase(_buttonsFadeEase).SetDelay(_buttonsFadeDelay);
        // The buttons' group accepts input from here on, but the menu's group only after
        // ActivateButtons runs, when the buttons' fade begins.
        buttons->interactable = true;
        buttons->blocksRaycasts = true;
    }
    Invoke("ActivateButtons", _buttonsFadeDelay);
    Invoke("PlayConfetti", _conffetiDelay);
    AnimateStars();
}

void GameOverAnimation::ActivateButtons() {
    if (eng::CanvasGroup* menu = _menuCG.get()) {
        menu->interactable = true;
        menu->blocksRaycasts = true;
    }
}

void GameOverAnimation::PlayConfetti() {
    // FirstPhase schedules this for every result, so a result without stars is turned away here.
    if (_starsCount == 0) return;
    _confettiShown = true;
    if (eng::GameObject* confetti = _conffetiCamera.get()) confetti->SetActive(true);
    for (const auto& ps : _conffetiPS)
        if (ps) ps->Play();
}

void GameOverAnimation::AnimateStars() {
    StopCoroutine(_starsCO);
    _starsCO = StartCoroutine(Stars());
}

eng::Routine GameOverAnimation::Stars() {
    co_await eng::WaitForSeconds{_starsAnimationDelay};
    for (int i = 0; i < _starsCount; ++i) {
        if (eng::RectTransform* star = StarRT(i))
            Track(eng::Tweens::By(*this).PunchScale(star->transform(), _starScale, _starScaleTime,
                                                    kPunchVibrato, kPunchElasticity))
                .SetEase(_starScaleEase);
        if (eng::Image* fill = StarFill(i))
            Track(eng::TweenFade(*this, *fill, 1.0f, _startFillTime)).SetDelay(_startFillDelay);
        // Counted before the wait, so SecondPhase can tell the stars already begun from those it
        // must still show.
        ++_punchedStars;
        co_await eng::WaitForSeconds{_starDelay};
    }
}

void GameOverAnimation::StartRaysAnimation() {
    if (eng::Image* rays = _raysSprite.get()) Track(eng::TweenFade(*this, *rays, kRaysAlpha, kRaysFadeTime));
    RaysRotation(true);
}

void GameOverAnimation::RaysRotation(bool up) {
    eng::Image* rays = _raysSprite.get();
    // Each finished turn starts the next, so the rays spin until a reset. Completing the tween
    // also runs that callback, and _resetting is what breaks the chain.
    if (!rays || _resetting) return;
    _raysTW =
        Track(eng::Tweens::By(*this).RotateLocal(rays->transform(), _raysRotation, _rotateTime, _rotateMode));
    _raysTW.SetEase(eng::Ease::Linear).OnComplete([this, up] { RaysRotation(up); });
}

void GameOverAnimation::SecondPhase() {
    // Stars still to punch in when Next comes early are shown won at once, so every won star flies.
    if (IsRoutineRunning(_starsCO)) {
        StopCoroutine(_starsCO);
        // With three stars won and one punched in, this fills indexes 1 and 2.
        for (int i = _punchedStars; i < _starsCount; ++i) SetAlpha(StarFill(i), 1.0f);
        _punchedStars = _starsCount;
    }
    StopCoroutine(_moveStarsCO);
    _moveStarsCO = StartCoroutine(MoveStars());
    for (const auto& background : _starsBackgrounds)
        if (eng::Image* image = background.get()) Track(eng::TweenFade(*this, *image, 0.0f, _menuFadeTime));
    for (const auto& title : _titleBackgrounds)
        if (eng::Image* image = title.get()) Track(eng::TweenFade(*this, *image, 0.0f, _menuFadeTime));
    // Finishes the fade-in even if it is still waiting out its delay; otherwise it could bring the
    // buttons back during the fade-out below.
    _buttonsTW.Complete();
    if (eng::CanvasGroup* buttons = _buttonsCG.get()) {
        Track(eng::TweenFade(*this, *buttons, 0.0f, _menuFadeTime));
        buttons->interactable = false;
        buttons->blocksRaycasts = false;
    }
}

eng::Routine GameOverAnimation::MoveStars() {
    eng::RectTransform* target = _targetStarRT.get();
    // With no stars won the loop is skipped, and both closing events still run.
    for (int i = 0; i < _starsCount; ++i) {
        eng::RectTransform* star = StarRT(i);
        if (star && target) {
            eng::Transform& t = star->transform();
            // Under the target's parent, the tween to anchored position zero is measured in the
            // target's surroundings and not in the star row's.
            t.SetParent(target->transform().parent(), true);
            t.SetAsFirstSibling();
            Track(eng::TweenAnchorPos(*this, *star, eng::Vector2(0.0f), _starMoveTime))
                .SetEase(_starMoveEase);
            Track(eng::Tweens::By(*this).Scale(t, _starShrinkScale, _starShrinkTime))
                .SetEase(_starShrinkEase);
            Track(eng::Tweens::By(*this).RotateLocal(t, _starRotation, _starRotationTime, _starRotateMode))
                .SetEase(_starRotationEase)
                .SetDelay(_starRotationDelay);
        }
        // The wait and the popup run even when the star or the target is missing, so the payment
        // still matches the number of stars won.
        co_await eng::WaitForSeconds{_starMoveTime};
        StarTargetPopup(i);
        co_await eng::WaitForSeconds{_starMoveDelay};
    }
    // What follows (the next scene behind the loading screen's fade) starts now; the screen stays up
    // meanwhile and is reset after the wait, so it never vanishes before something covers it.
    onLastStarArrived.Invoke();
    co_await eng::WaitForSeconds{kFlightEndWait};
    ResetAnimation();
    // Invoked after the reset, so a listener that starts the animation again is not undone by it.
    onSecondPhaseFinished.Invoke();
}

void GameOverAnimation::StarTargetPopup(int32_t index) {
    // Completing the previous punch lets the new one start from the target's normal scale.
    _targetTW.Complete();
    if (eng::RectTransform* target = _targetStarRT.get())
        _targetTW = Track(eng::Tweens::By(*this).PunchScale(
            target->transform(), _starTargetScale, _starTargetScaleTime, kPunchVibrato, kPunchElasticity));
    ++_arrivedStars;
    // Three stars pay 3 in total, one at each arrival. The money is added before the events go
    // out, so their listeners run after the change.
    GameInfo::User::AddMoney(1);
    EventsManager::SendCurrencyChanged();
    onStarArrived.Invoke(index);
}

}  // namespace silicone
