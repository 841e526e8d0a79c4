/*
 * Covers a scene change with a loading screen and a progress bar. Both entry points, Start for the
 * start-up screen and LoadScene for the reused one, set the scene name and then run the
 * LoadAsynchronously coroutine, which goes through the load, the minimum time and the fade-out.
 * _loadOnStart tells the two uses apart: the start-up screen destroys itself at the end, while the
 * reused one fades in first and gives presses back.
 */
#include "app/LoadingUIE.h"

#include <algorithm>
#include <stdexcept>

#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(LoadingUIE)

void LoadingUIE::Start() {
    if (!_loadOnStart) return;
    // A Single load unloads the current scene; without this the screen and its coroutine would go
    // with it.
    eng::DontDestroyOnLoad(&gameObject());
    SetAlpha(1.0f);
    _loadScene = ScenesName(_startScene);
    MoveSlider(0.0f, 0.0f);
    StartCoroutine(LoadAsynchronously());
}

void LoadingUIE::OnDestroy() {
    _fadeTwnr.Kill();
    _moveTwnr.Kill();
}

void LoadingUIE::LoadScene(Scenes scene) {
    LoadScene(ScenesName(scene));
}

void LoadingUIE::LoadScene(std::string_view sceneName) {
    _fadeTwnr.Complete();
    _loadScene = std::string(sceneName);
    MoveSlider(0.0f, 0.0f);
    // The old scene takes no press from here on: no second tap, no play under the fade.
    SetBlocking(true);
    StartCoroutine(LoadAsynchronously());
}

void LoadingUIE::MoveSlider(float value, float time) {
    _moveTwnr.Complete();
    value = std::min(value, _sliderWidth);
    // The running tween has already jumped to its end, so a repeated target needs no new one.
    if (value == _nextX) return;
    _nextX = value;
    eng::Image* bar = _sliderImg.get();
    if (!bar) return;
    if (_useFill) {
        _moveTwnr = eng::Tweens::By(*this).To<float>(
            bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); }, value, time);
    } else if (eng::RectTransform* rect = bar->gameObject().GetComponent<eng::RectTransform>()) {
        _moveTwnr = eng::Tweens::By(*this).To<float>(
            rect, [rect] { return rect->anchoredPosition().x; },
            [rect](float x) {
                rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
            },
            value, time);
    }
}

void LoadingUIE::Destroy() {
    StopAllCoroutines();
    eng::Destroy(&gameObject());
}

void LoadingUIE::SetAlpha(float alpha) {
    if (eng::CanvasGroup* group = canvasGroup()) group->alpha = alpha;
}

void LoadingUIE::SetBlocking(bool blocks) {
    if (eng::CanvasGroup* group = canvasGroup()) group->blocksRaycasts = blocks;
}

bool LoadingUIE::BlocksInput() {
    const eng::CanvasGroup* group = canvasGroup();
    return group && group->isActiveAndEnabled() && group->blocksRaycasts;
}

void LoadingUIE::FadeTo(float alpha, float duration) {
    eng::CanvasGroup* group = canvasGroup();
    if (!group) return;
    _fadeTwnr = eng::Tweens::By(*this).To<float>(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, duration);
}

eng::Routine LoadingUIE::LoadAsynchronously() {
    float elapsed = 0.0f;
    eng::SceneManager& scenes = engine().scenes;
    eng::AsyncOperation* load = nullptr;
    const bool reused = !_loadOnStart;
    const int number = reused ? ++_lastLoad : 0;
    if (!_loadOnStart) {
        FadeTo(1.0f, 0.8f * _fadeTime);
        // The load waits for the fade-in, 0.4 s at the default 0.5, so the old scene is replaced
        // behind the finished screen.
        co_await eng::WaitForSeconds{0.8f * _fadeTime};
        load = scenes.LoadSceneAsync(_loadScene, eng::LoadSceneMode::Single);
    } else {
        SetAlpha(1.0f);
        load = scenes.LoadSceneAsync(_loadScene, eng::LoadSceneMode::Single);
    }
    if (!load) throw std::runtime_error("LoadingUIE: no load operation for scene '" + _loadScene + "'");

    // Ends once the scene is done and the minimum time has passed. The bar follows the load scaled
    // by the elapsed share: progress 0.9 after 0.25 of 0.5 s gives 0.9 / 0.925 * 0.5 = 0.486, or x
    // = 243 of 500 without fill. A zero minimum takes share 1, which avoids dividing by zero.
    while (!load->isDone || !(elapsed > _onScreenMinTime)) {
        const float share = _onScreenMinTime == 0.0f ? 1.0f : eng::Clamp01(elapsed / _onScreenMinTime);
        float value = (load->progress / kFullProgress) * share;
        elapsed += engine().time.deltaTime;
        if (!_useFill) value *= _sliderWidth;
        MoveSlider(value, 0.1f);
        co_await eng::NextFrame{};
    }
    MoveSlider(_useFill ? 1.0f : _sliderWidth, 0.0f);
    co_await eng::WaitForSeconds{0.05f};

    _fadeTwnr.Complete();
    FadeTo(0.0f, _fadeTime);
    if (reused) {
        // Presses reach the new scene once it shows through, unless a later load has taken the screen.
        co_await eng::WaitForSeconds{0.5f * _fadeTime};
        // If load 2 starts during this wait, load 1 wakes with number 1 against _lastLoad 2 and
        // leaves the blocking on.
        if (number == _lastLoad) {
            SetBlocking(false);
            eng::Log::Info("LoadingUIE: " + _loadScene + " shows");
        }
        co_await eng::WaitForSeconds{0.5f * _fadeTime};
    } else {
        co_await eng::WaitForSeconds{_fadeTime};
    }
    if (_loadOnStart) Destroy();
}

}  // namespace silicone
