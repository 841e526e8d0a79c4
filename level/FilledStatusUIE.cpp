/*
 * Animates a fill bar to each new value and sets its label at once, completing the previous
 * animation first so that two don't overlap.
 */
#include "level/FilledStatusUIE.h"

#include <fmt/format.h>

#include "app/SiliconeDirector.h"
#include "platform/codecs.h"
#include "platform/tween/TweenUI.h"

namespace silicone {

ENG_REGISTER(FilledStatusUIE)

void FilledStatusUIE::Start() {
    if (!SiliconeDirector::EnableDebug()) return;
    if (eng::CanvasGroup* group = _menuCG.get()) group->alpha = 1.0f;
}

void FilledStatusUIE::OnDestroy() {
    fillTween_.Kill();
}

void FilledStatusUIE::UpdateFill(float value) {
    fillTween_.Complete();
    if (eng::Image* bar = _fillImg.get()) fillTween_ = eng::TweenFillAmount(*this, *bar, value, _fillTime);
    // Rounded to a whole percent: 0.376 shows as 38%.
    if (eng::Text* label = _fillTMP.get()) label->SetText(fmt::format("{0:.0f}%", value * 100.0f));
}

}  // namespace silicone
