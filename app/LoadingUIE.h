// The loading screen: fades in, loads the next scene in the background while a progress bar fills, holds
// for a minimum time, fills the bar and fades out over the new scene.
#pragma once

#include <string>
#include <string_view>

#include "app/Scenes.h"
#include "app/UIElement.h"
#include "platform/schedule.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace silicone {

class LoadingUIE : public UIElement {
    ENG_COMPONENT(LoadingUIE, UIElement)
public:
    // The bar counts as full from this share of the engine's load progress on (a load reports 0.9 until it
    // activates).
    static constexpr float kFullProgress = 0.925f;

    template <class B>
    static void Reflect(B& t);

    float FadeTime() const { return _fadeTime; }

    void LoadScene(Scenes scene);
    void LoadScene(std::string_view sceneName);
    // Moves the bar toward value (at most _sliderWidth) over time seconds.
    void MoveSlider(float value, float time);
    // Stops every routine of the screen and destroys its object.
    void Destroy();
    // A load asked through LoadScene is on its way: from the call until the new scene shows through,
    // halfway into the fade-out.
    bool IsLoading() { return !_loadOnStart && BlocksInput(); }
    // The screen takes every press (its group blocks raycasts): while it fades in, loads and until the
    // new scene shows through halfway into the fade-out.
    bool BlocksInput();

    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine LoadAsynchronously();
    void FadeTo(float alpha, float duration);
    void SetAlpha(float alpha);
    void SetBlocking(bool blocks);

    float _fadeTime = 0.5f;
    float _onScreenMinTime = 0.5f;
    bool _loadOnStart = false;
    Scenes _startScene = Scenes::Game;
    eng::Ref<eng::Image> _sliderImg;
    bool _useFill = true;
    float _sliderWidth = 500.0f;
    std::string _loadScene;
    eng::Tween _fadeTwnr;
    eng::Tween _moveTwnr;
    float _nextX = 0.0f;
    int _lastLoad = 0;      // number of the latest of them: only it lets the presses through again
};

template <class B>
void LoadingUIE::Reflect(B& t) {
    t.Field("_fadeTime", &LoadingUIE::_fadeTime);
    t.Field("_onScreenMinTime", &LoadingUIE::_onScreenMinTime);
    t.Field("_loadOnStart", &LoadingUIE::_loadOnStart);
    t.Field("_startScene", &LoadingUIE::_startScene);
    t.Field("_sliderImg", &LoadingUIE::_sliderImg);
    t.Field("_useFill", &LoadingUIE::_useFill);
    t.Field("_sliderWidth", &LoadingUIE::_sliderWidth);
    t.Field("_loadScene", &LoadingUIE::_loadScene);
    t.Field("_nextX", &LoadingUIE::_nextX);
}

}  // namespace silicone
