/*
 * Runs one count at a time: Show resets through Hide, starts the fade and launches the Count
 * coroutine, which raises the label step by step and hands over to Jump at the target. The tweens
 * and the coroutine handle are shared state, so a new Show first ends what the last one left
 * running.
 */
#include "level/AccuracyCounterUIE.h"

#include <algorithm>
#include <string>

#include "mixing/SoundManagerLink.h"
#include "platform/codecs.h"
#include "platform/tween/TweenUI.h"

namespace silicone {

ENG_REGISTER(AccuracyCounterUIE)

int32_t AccuracyCounterUIE::Step(int32_t target, float countTime, int32_t countFPS) {
    const float steps = countTime * static_cast<float>(countFPS);
    if (!(steps > 0.0f)) return std::max(target, 1);
    // Target 87 over 1 second at 30 steps a second gives 2.9, rounded up to 3; the minimum of 1
    // keeps the count advancing.
    return std::max(static_cast<int32_t>(std::ceil(static_cast<float>(target) / steps)), 1);
}

void AccuracyCounterUIE::Start() {
    Hide();
}

void AccuracyCounterUIE::OnDestroy() {
    _fadeTW.Kill();
    _jumpTW.Kill();
    _punchTW.Kill();
}

void AccuracyCounterUIE::Hide() {
    _fadeTW.Kill();
    // Completed rather than killed, so the label settles at its rest position before Jump next
    // reads it as the base.
    _jumpTW.Complete();
    _punchTW.Complete();
    if (eng::CanvasGroup* group = _canvasGroup.get()) group->alpha = 0.0f;
    StopCoroutine(_countCO);
}

void AccuracyCounterUIE::Show(float value) {
    Hide();
    if (eng::CanvasGroup* group = _canvasGroup.get()) _fadeTW = eng::TweenFade(*this, *group, 1.0f, _fadeTime);
    ShowText(0);
    StopCoroutine(_countCO);
    _countCO = StartCoroutine(Count(Target(value)));
}

eng::Routine AccuracyCounterUIE::Count(int32_t target) {
    const float pause = 1.0f / static_cast<float>(std::max(_countFPS, 1));
    const int32_t step = Step(target, _countTime, _countFPS);
    int32_t value = 0;
    while (value < target) {
        // With target 31 and step 2 the last step would reach 32, so it is capped.
        value = std::min(value + step, target);
        ShowText(value);
        co_await eng::WaitForSeconds{pause};
    }
    Jump(target);
}

void AccuracyCounterUIE::Jump(int32_t target) {
    ++_jumpCount;
    // Target rounds up, so a score of 99.2 also lands here.
    if (target >= 100) {
        if (eng::ParticleSystem* confetti = _confetti.get()) confetti->Play();
        if (SoundManagerLink* sounds = SoundManagerLink::Current())
            sounds->PlayEffect(SoundManagerLink::kAccuracyJingle, true, 1.0f);
    }
    eng::Text* label = _percents.get();
    if (!label) return;
    if (auto* rect = label->gameObject().GetComponent<eng::RectTransform>())
        _jumpTW = eng::TweenJumpAnchorPos(*this, *rect, rect->anchoredPosition(), _jumpHeight, 1, _jumpTime);
    _punchTW = eng::Tweens::By(*this).PunchScale(label->transform(), eng::Vector3(_jumpScale), _jumpTime, 1, 1.0f);
}

void AccuracyCounterUIE::ShowText(int32_t value) {
    _shownValue = value;
    if (eng::Text* label = _percents.get()) label->SetText(std::to_string(value) + PERCENT);
}

}  // namespace silicone
