/*
 * Shows the bubble at full alpha at once, punches its scale and leaves one delayed fade to take it
 * away, while Hide cuts both tweens short.
 */
#include "level/NotYetHint.h"

#include "platform/codecs.h"
#include "platform/tween/TweenUI.h"

namespace silicone {

ENG_REGISTER(NotYetHint)

void NotYetHint::Awake() {
    // Taken before a punch can run, because Show and Hide return the bubble to this size.
    if (eng::RectTransform* bubble = _bubbleRT.get()) restScale_ = bubble->transform().localScale();
    if (eng::CanvasGroup* group = _menuCG.get()) group->alpha = 0.0f;
}

void NotYetHint::OnDestroy() {
    fadeTween_.Kill();
    punchTween_.Kill();
}

void NotYetHint::Show() {
    ++_shownCount;
    eng::CanvasGroup* group = _menuCG.get();
    if (!group) return;
    fadeTween_.Kill();
    group->alpha = 1.0f;
    // Stays _showTime, then fades; a new refusal starts the wait again.
    fadeTween_ = eng::TweenFade(*this, *group, 0.0f, _fadeTime).SetDelay(_showTime).SetUnscaled();
    if (eng::RectTransform* bubble = _bubbleRT.get()) {
        // A punch stopped midway leaves the bubble at an odd size, so the scale is reset before
        // the next one starts from it.
        punchTween_.Kill();
        bubble->transform().SetLocalScale(restScale_);
        punchTween_ = eng::Tweens::By(*this).PunchScale(bubble->transform(), _punch, 0.35f, 4, 0.6f).SetUnscaled();
    }
}

void NotYetHint::Hide() {
    fadeTween_.Kill();
    punchTween_.Kill();
    if (eng::RectTransform* bubble = _bubbleRT.get()) bubble->transform().SetLocalScale(restScale_);
    if (eng::CanvasGroup* group = _menuCG.get()) group->alpha = 0.0f;
}

bool NotYetHint::IsShown() const {
    const eng::CanvasGroup* group = _menuCG.get();
    return group && group->alpha > 0.01f;
}

}  // namespace silicone
