// The game-over screen's animation. First phase: the screen fades and scales in, the buttons fade in
// and answer after a delay, confetti falls and the light rays turn (a win only), and the won stars
// punch in and fill one after another. Second phase (Next): titles, empty stars and buttons fade, and
// the won stars fly one by one into the target star, each arrival punching it and adding one unit of
// the level-mode money; a second after the last arrival the screen is reset to hidden.
#pragma once

#include <cstdint>
#include <vector>

#include "app/UIElement.h"
#include "platform/math.h"
#include "platform/render/ParticleSystem.h"
#include "platform/schedule.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace silicone {

class GameOverAnimation final : public UIElement {
    ENG_COMPONENT(GameOverAnimation, UIElement)
public:
    static constexpr int kStars = 3;
    // Alpha and time of the rays' fade-in on a win.
    static constexpr float kRaysAlpha = 0.18f;
    static constexpr float kRaysFadeTime = 0.75f;
    // Wait after the last arrival before the screen is reset.
    static constexpr float kFlightEndWait = 1.0f;

    template <class B>
    static void Reflect(B& t);

    void StartAnimation(int32_t starsCount);
    void SecondPhase();
    void ResetAnimation();
    void Test();

    // After the flight's last arrival (at once when no star flies), before the wait and the reset.
    eng::Action<> onLastStarArrived;
    // After the wait that follows the last arrival, once the screen has been reset.
    eng::Action<> onSecondPhaseFinished;
    // At each star's arrival in the target, after its unit of money was added (the star's index).
    eng::Action<int32_t> onStarArrived;

    int32_t StarsCount() const { return _starsCount; }
    bool IsFlying() const { return IsRoutineRunning(_moveStarsCO); }
    bool IsStarRoutineRunning() const { return IsRoutineRunning(_starsCO); }
    // Stars punched in by the running first phase, and stars arrived in the target in the second.
    int32_t PunchedStars() const { return _punchedStars; }
    int32_t ArrivedStars() const { return _arrivedStars; }
    bool AreRaysTurning() const { return _raysTW.IsActive(); }
    bool IsConfettiShown() const { return _confettiShown; }
    eng::CanvasGroup* MenuCG() const { return _menuCG.get(); }
    eng::CanvasGroup* ButtonsCG() const { return _buttonsCG.get(); }
    eng::RectTransform* StarRT(int i) const {
        return i >= 0 && i < int(_starsRT.size()) ? _starsRT[i].get() : nullptr;
    }
    eng::Image* StarFill(int i) const {
        return i >= 0 && i < int(_starsFill.size()) ? _starsFill[i].get() : nullptr;
    }
    eng::RectTransform* TargetStarRT() const { return _targetStarRT.get(); }

    void Start() override;
    void OnDestroy() override;

private:
    void Record();
    void FirstPhase();
    void AnimateStars();
    eng::Routine Stars();
    void ActivateButtons();
    void PlayConfetti();
    void StartRaysAnimation();
    void RaysRotation(bool up);
    eng::Routine MoveStars();
    void StarTargetPopup(int32_t index);
    // Every tween this animation started is completed, then killed (the rest of the game is left alone).
    void FinishOwnTweens();
    eng::Tween& Track(eng::Tween tween);
    void SetAlpha(eng::Graphic* graphic, float alpha);
    void SetRaysAlpha(float alpha);

    float _menuFadeTime = 0.4f;
    eng::Ease _menuFadeEase = eng::Ease::OutQuad;
    float _menuScale = 0.6f;
    float _menuScaleTime = 0.5f;
    eng::Ease _menuScaleEase = eng::Ease::OutBack;
    float _buttonsFadeTime = 0.3f;
    float _buttonsFadeDelay = 1.2f;
    eng::Ease _buttonsFadeEase = eng::Ease::OutQuad;
    float _conffetiDelay = 0.4f;
    int32_t _stars = 3;
    float _starsAnimationDelay = 0.4f;
    float _starScaleTime = 0.45f;
    eng::Vector3 _starScale{0.45f, 0.45f, 0.45f};
    eng::Ease _starScaleEase = eng::Ease::OutQuad;
    float _starDelay = 0.3f;
    float _startFillTime = 0.2f;
    float _startFillDelay = 0.0f;
    std::vector<eng::Ref<eng::RectTransform>> _starsRT;
    std::vector<eng::Ref<eng::Image>> _starsFill;
    std::vector<eng::Ref<eng::Image>> _starsBackgrounds;
    float _starMoveTime = 0.55f;
    float _starMoveDelay = 0.15f;
    eng::Ease _starMoveEase = eng::Ease::InOutCubic;
    float _starShrinkScale = 0.45f;
    float _starShrinkTime = 0.55f;
    eng::Ease _starShrinkEase = eng::Ease::InQuad;
    float _starRotationTime = 0.55f;
    float _starRotationDelay = 0.0f;
    eng::Vector3 _starRotation{0.0f, 0.0f, 360.0f};
    eng::RotateMode _starRotateMode = eng::RotateMode::LocalAxisAdd;
    eng::Ease _starRotationEase = eng::Ease::OutQuad;
    float _starTargetScaleTime = 0.3f;
    eng::Vector3 _starTargetScale{0.4f, 0.4f, 0.0f};
    std::vector<eng::Ref<eng::Image>> _titleBackgrounds;
    float _rotateTime = 8.0f;
    eng::Vector3 _raysRotation{0.0f, 0.0f, -360.0f};
    eng::RotateMode _rotateMode = eng::RotateMode::LocalAxisAdd;
    // The light rays behind the stars (an image of the screen).
    eng::Ref<eng::Image> _raysSprite;
    eng::Ref<eng::CanvasGroup> _menuCG;
    eng::Ref<eng::CanvasGroup> _buttonsCG;
    eng::Ref<eng::RectTransform> _targetStarRT;
    eng::Ref<eng::RectTransform> _menuRT;
    eng::Ref<eng::GameObject> _conffetiCamera;
    std::vector<eng::Ref<eng::ParticleSystem>> _conffetiPS;

    // Run time.
    std::vector<eng::Vector3> _starsStartPositions;
    std::vector<eng::Ref<eng::Transform>> _starsStartParents;
    eng::Vector3 _starStartRotation{0.0f};
    int32_t _starsCount = 0;
    int32_t _punchedStars = 0;
    int32_t _arrivedStars = 0;
    bool _recorded = false;
    bool _resetting = false;
    bool _confettiShown = false;
    RoutineHandle _starsCO;
    RoutineHandle _moveStarsCO;
    eng::Tween _targetTW;
    eng::Tween _buttonsTW;
    eng::Tween _raysTW;
    std::vector<eng::Tween> _tweens;
};

template <class B>
void GameOverAnimation::Reflect(B& t) {
    using A = GameOverAnimation;
    t.Field("_menuFadeTime", &A::_menuFadeTime);
    t.Field("_menuFadeEase", &A::_menuFadeEase);
    t.Field("_menuScale", &A::_menuScale);
    t.Field("_menuScaleTime", &A::_menuScaleTime);
    t.Field("_menuScaleEase", &A::_menuScaleEase);
    t.Field("_buttonsFadeTime", &A::_buttonsFadeTime);
    t.Field("_buttonsFadeDelay", &A::_buttonsFadeDelay);
    t.Field("_buttonsFadeEase", &A::_buttonsFadeEase);
    t.Field("_conffetiDelay", &A::_conffetiDelay);
    t.Field("_stars", &A::_stars);
    t.Field("_starsAnimationDelay", &A::_starsAnimationDelay);
    t.Field("_starScaleTime", &A::_starScaleTime);
    t.Field("_starScale", &A::_starScale);
    t.Field("_starScaleEase", &A::_starScaleEase);
    t.Field("_starDelay", &A::_starDelay);
    t.Field("_startFillTime", &A::_startFillTime);
    t.Field("_startFillDelay", &A::_startFillDelay);
    t.Field("_starsRT", &A::_starsRT);
    t.Field("_starsFill", &A::_starsFill);
    t.Field("_starsBackgrounds", &A::_starsBackgrounds);
    t.Field("_starMoveTime", &A::_starMoveTime);
    t.Field("_starMoveDelay", &A::_starMoveDelay);
    t.Field("_starMoveEase", &A::_starMoveEase);
    t.Field("_starShrinkScale", &A::_starShrinkScale);
    t.Field("_starShrinkTime", &A::_starShrinkTime);
    t.Field("_starShrinkEase", &A::_starShrinkEase);
    t.Field("_starRotationTime", &A::_starRotationTime);
    t.Field("_starRotationDelay", &A::_starRotationDelay);
    t.Field("_starRotation", &A::_starRotation);
    t.Field("_starRotateMode", &A::_starRotateMode);
    t.Field("_starRotationEase", &A::_starRotationEase);
    t.Field("_starTargetScaleTime", &A::_starTargetScaleTime);
    t.Field("_starTargetScale", &A::_starTargetScale);
    t.Field("_titleBackgrounds", &A::_titleBackgrounds);
    t.Field("_rotateTime", &A::_rotateTime);
    t.Field("_raysRotation", &A::_raysRotation);
    t.Field("_rotateMode", &A::_rotateMode);
    t.Field("_raysSprite", &A::_raysSprite);
    t.Field("_menuCG", &A::_menuCG);
    t.Field("_buttonsCG", &A::_buttonsCG);
    t.Field("_targetStarRT", &A::_targetStarRT);
    t.Field("_menuRT", &A::_menuRT);
    t.Field("_conffetiCamera", &A::_conffetiCamera);
    t.Field("_conffetiPS", &A::_conffetiPS);
    t.Field("_starsStartPositions", &A::_starsStartPositions);
    t.Field("_starStartRotation", &A::_starStartRotation);
    t.Field("_starsCount", &A::_starsCount);
    t.Field("_punchedStars", &A::_punchedStars);
    t.Field("_arrivedStars", &A::_arrivedStars);
    t.Field("_confettiShown", &A::_confettiShown);
    t.Method("SecondPhase", &A::SecondPhase);
    t.Method("ResetAnimation", &A::ResetAnimation);
    t.Method("Test", &A::Test);
    t.Method("ActivateButtons", &A::ActivateButtons);
    t.Method("PlayConfetti", &A::PlayConfetti);
}

}  // namespace silicone
