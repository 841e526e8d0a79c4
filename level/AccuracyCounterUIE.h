// The accuracy count after Next: fades in, counts from 0% up to the score in whole steps, then jumps
// and punches; a perfect score plays confetti and the accuracy jingle.
#pragma once

#include <cmath>
#include <cstdint>

#include "app/UIElement.h"
#include "platform/render/ParticleSystem.h"
#include "platform/schedule.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace silicone {

class AccuracyCounterUIE final : public UIElement {
    ENG_COMPONENT(AccuracyCounterUIE, UIElement)
public:
    template <class B>
    static void Reflect(B& t);

    static constexpr const char* PERCENT = "%";

    // Counts toward the ceiling of |value| percent.
    void Show(float value);
    void Hide();

    // The whole percent the count goes to, and its step with the given timing.
    static int32_t Target(float value) { return static_cast<int32_t>(std::ceil(std::fabs(value))); }
    static int32_t Step(int32_t target, float countTime, int32_t countFPS);
    int32_t ShownValue() const { return _shownValue; }
    bool IsCounting() const { return IsRoutineRunning(_countCO); }
    int32_t JumpCount() const { return _jumpCount; }

    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine Count(int32_t target);
    void Jump(int32_t target);
    void ShowText(int32_t value);

    float _fadeTime = 0.25f;
    float _countTime = 1.0f;
    float _jumpTime = 0.3f;
    float _jumpHeight = 25.0f;
    float _jumpScale = 0.2f;
    int32_t _countFPS = 30;
    eng::Ref<eng::CanvasGroup> _canvasGroup;
    eng::Ref<eng::Text> _percents;
    eng::Ref<eng::ParticleSystem> _confetti;
    eng::Tween _fadeTW, _jumpTW, _punchTW;
    RoutineHandle _countCO;
    int32_t _shownValue = 0;
    int32_t _jumpCount = 0;
};

template <class B>
void AccuracyCounterUIE::Reflect(B& t) {
    using A = AccuracyCounterUIE;
    t.Field("_fadeTime", &A::_fadeTime);
    t.Field("_countTime", &A::_countTime);
    t.Field("_jumpTime", &A::_jumpTime);
    t.Field("_jumpHeight", &A::_jumpHeight);
    t.Field("_jumpScale", &A::_jumpScale);
    t.Field("_countFPS", &A::_countFPS);
    t.Field("_canvasGroup", &A::_canvasGroup);
    t.Field("_percents", &A::_percents);
    t.Field("_confetti", &A::_confetti);
    t.Field("_shownValue", &A::_shownValue);
}

}  // namespace silicone
