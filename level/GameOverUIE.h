// The game-over screen: takes the star count from the level flow, shows the screen 0.7 s after game
// over with its jingle, titles, star fills and buttons (Next on a win, Try Again below three stars), and
// answers the first of Next and Try Again only: Next flies the stars into the money, Try Again sets
// the restart flag and loads the level scene afresh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/UIElement.h"
#include "level/GameOverAnimation.h"
#include "platform/schedule.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace silicone {

class GameOverUIE final : public UIElement {
    ENG_COMPONENT(GameOverUIE, UIElement)
public:
    static constexpr float kGameOverDelay = 0.7f;

    template <class B>
    static void Reflect(B& t);

    // The count is held to 0..3 (with a warning naming the screen).
    void OnStarsCalculated(int32_t stars);
    void OnGameOver();
    void GameOverHandler();
    void EndHandler(int32_t stars);
    void ShowMenu();
    void CloseMenu();
    void VisibilityState(bool visible);
    void OnTryAgainPressed();
    void OnNextLevelPressed();
    void OnRestoringFinished();

    // Raised when the screen appears (jingle, titles and buttons set; the first phase starts), with
    // the star count: a bot waits for it, then for ButtonsAnswer(), and taps a real button.
    eng::Action<int32_t> onGameOverShown;
    // The one accepted choice of this screen (later presses of either button are ignored).
    eng::Action<> onNextPressed;
    eng::Action<> onTryAgainPressed;
    // The won stars have all flown into the money (the screen stays up a moment more, then resets):
    // the way on starts here.
    eng::Action<> onFlightFinished;

    int32_t Stars() const { return _stars; }
    bool IsShown() const { return _isShown; }
    bool IsChoiceMade() const { return _choiceMade; }
    // The screen's buttons take taps now (the first phase has made it interactable).
    bool ButtonsAnswer() const;
    eng::GameObject* NextButton() const { return _nextButton.get(); }
    eng::GameObject* TryAgainButton() const { return _tryAgainButton.get(); }
    GameOverAnimation* Animation() const { return _gameOverAnimation.get(); }
    // Name of the scene Try Again loads.
    const std::string& LevelScene() const { return _levelScene; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSecondPhaseFinished();

    float _menuFadeTime = 0.4f;
    eng::Ref<GameOverAnimation> _gameOverAnimation;
    eng::Ref<eng::CanvasGroup> _menuCG;
    eng::Ref<eng::GameObject> _nextButton;
    eng::Ref<eng::GameObject> _tryAgainButton;
    eng::Ref<eng::Graphic> _winTitle;
    eng::Ref<eng::Graphic> _loseTitle;
    std::vector<eng::Ref<eng::Image>> _fillImages;
    int32_t _stars = 0;
    std::string _levelScene = "Silicone_Mixing";
    bool _isShown = false;
    bool _choiceMade = false;
    eng::Tween _menuTW;
};

template <class B>
void GameOverUIE::Reflect(B& t) {
    using G = GameOverUIE;
    t.Field("_menuFadeTime", &G::_menuFadeTime);
    t.Field("_gameOverAnimation", &G::_gameOverAnimation);
    t.Field("_menuCG", &G::_menuCG);
    t.Field("_nextButton", &G::_nextButton);
    t.Field("_tryAgainButton", &G::_tryAgainButton);
    t.Field("_winTitle", &G::_winTitle);
    t.Field("_loseTitle", &G::_loseTitle);
    t.Field("_fillImages", &G::_fillImages);
    t.Field("_stars", &G::_stars);
    t.Field("_isShown", &G::_isShown);
    t.Field("_choiceMade", &G::_choiceMade);
    t.Method("OnGameOver", &G::OnGameOver);
    t.Method("GameOverHandler", &G::GameOverHandler);
    t.Method("ShowMenu", &G::ShowMenu);
    t.Method("CloseMenu", &G::CloseMenu);
    t.Method("OnTryAgainPressed", &G::OnTryAgainPressed);
    t.Method("OnNextLevelPressed", &G::OnNextLevelPressed);
    t.Method("OnRestoringFinished", &G::OnRestoringFinished);
}

}  // namespace silicone
