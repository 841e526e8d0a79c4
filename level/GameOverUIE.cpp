/*
 * Runs the end-of-level screen from star count to exit. The count is stored first and a delayed
 * handler reads it to set up the screen and start the animation, so it has to arrive before the
 * delay runs out. _isShown and _choiceMade gate both buttons. Next finishes when the animation
 * reports its last arrival, which clears _isShown and raises onFlightFinished; Try Again leaves
 * through a scene load.
 */
#include "level/GameOverUIE.h"

#include <fmt/format.h>

#include "data/GameInfo.h"
#include "data/StarCount.h"
#include "level/GameOverAnimation.h"
#include "level/LevelFlow.h"
#include "level/MixingUIE.h"
#include "mixing/SoundManagerLink.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/tween/TweenUI.h"

namespace silicone {

ENG_REGISTER(GameOverUIE)

void GameOverUIE::Awake() {
    // The flow before this screen in the scene has read the flag in its own creation hook.
    if (GameInfo::Game::IsRestart) GameInfo::Game::IsRestart = false;
}

void GameOverUIE::Start() {
    // The last arrival is the signal used, not the animation's own onSecondPhaseFinished, so the
    // way on begins before the closing wait and reset.
    if (GameOverAnimation* animation = _gameOverAnimation.get())
        animation->onLastStarArrived.Add(this, &GameOverUIE::OnSecondPhaseFinished);
}

void GameOverUIE::OnDestroy() {
    if (GameOverAnimation* animation = _gameOverAnimation.get())
        animation->onLastStarArrived.Remove(this, &GameOverUIE::OnSecondPhaseFinished);
    _menuTW.Kill();
}

void GameOverUIE::OnStarsCalculated(int32_t stars) {
    _stars = StarCount::Clamp(stars, "GameOverUIE.OnStarsCalculated");
}

void GameOverUIE::OnGameOver() {
    // A repeated game over restarts the delay instead of queuing a second showing.
    CancelInvoke("GameOverHandler");
    Invoke("GameOverHandler", kGameOverDelay);
}

void GameOverUIE::GameOverHandler() {
    if (SoundManagerLink* sounds = SoundManagerLink::Current())
        sounds->PlayEffect(_stars == 0 ? SoundManagerLink::kFailJingle : SoundManagerLink::kVictoryJingle,
                           true, 1.0f);
    EndHandler(_stars);
    _isShown = true;
    // Reopens the choice for this showing; a press accepted on an earlier one would otherwise keep
    // both buttons dead.
    _choiceMade = false;
    if (GameOverAnimation* animation = _gameOverAnimation.get()) animation->StartAnimation(_stars);
    eng::Log::Info(fmt::format("GameOverUIE: {0} stars shown{1}", _stars,
                               _stars == 0  ? " (failed): Try Again"
                               : _stars < 3 ? ": Next, Try Again"
                                            : ": Next"));
    onGameOverShown.Invoke(_stars);
}

void GameOverUIE::EndHandler(int32_t stars) {
    // With 2 stars, fills 0 and 1 are enabled, fill 2 is not, and both buttons are active; 0 stars
    // leaves only Try Again, 3 only Next.
    for (size_t i = 0; i < _fillImages.size(); ++i)
        if (eng::Image* fill = _fillImages[i].get()) fill->SetEnabled(static_cast<int32_t>(i) < stars);
    if (eng::GameObject* next = _nextButton.get()) next->SetActive(stars > 0);
    if (eng::GameObject* again = _tryAgainButton.get()) again->SetActive(stars < 3);
    if (eng::Graphic* win = _winTitle.get()) win->SetEnabled(stars > 0);
    if (eng::Graphic* lose = _loseTitle.get()) lose->SetEnabled(stars == 0);
}

void GameOverUIE::ShowMenu() {
    VisibilityState(true);
}

void GameOverUIE::CloseMenu() {
    VisibilityState(false);
}

void GameOverUIE::VisibilityState(bool visible) {
    eng::CanvasGroup* group = _menuCG.get();
    if (!group) return;
    // A fade still running would compete with the new one for the same alpha. Input switches at
    // once below, without waiting for the fade.
    _menuTW.Kill();
    _menuTW = eng::TweenFade(*this, *group, visible ? 1.0f : 0.0f, _menuFadeTime);
    group->interactable = visible;
    group->blocksRaycasts = visible;
}

bool GameOverUIE::ButtonsAnswer() const {
    const eng::CanvasGroup* group = _menuCG.get();
    return _isShown && !_choiceMade && group && group->interactable && group->blocksRaycasts;
}

void GameOverUIE::OnTryAgainPressed() {
    if (!_isShown || _choiceMade || _stars >= 3) return;
    // One way out of the scene: a home press or a Next already on its way wins.
    if (LevelFlow* flow = LevelFlow::Instance(); flow && !flow->BeginLeave()) return;
    _choiceMade = true;
    GameInfo::Game::IsRestart = true;
    eng::Log::Info("GameOverUIE: Try Again");
    onTryAgainPressed.Invoke();
    engine().scenes.LoadScene(_levelScene, eng::LoadSceneMode::Single);
}

void GameOverUIE::OnNextLevelPressed() {
    if (!_isShown || _choiceMade || _stars <= 0) return;
    if (LevelFlow* flow = LevelFlow::Instance(); flow && flow->IsLeaving()) return;
    // Set before the listeners run, so a second press raised from one of them is ignored.
    _choiceMade = true;
    eng::Log::Info("GameOverUIE: Next");
    onNextPressed.Invoke();
    if (GameOverAnimation* animation = _gameOverAnimation.get())
        animation->SecondPhase();
    else
        OnSecondPhaseFinished();
}

void GameOverUIE::OnSecondPhaseFinished() {
    _isShown = false;
    onFlightFinished.Invoke();
}

void GameOverUIE::OnRestoringFinished() {
    // Drops a showing still waiting out its delay, which would otherwise appear after the restore.
    CancelInvoke("GameOverHandler");
    _isShown = false;
    CloseMenu();
}

}  // namespace silicone
