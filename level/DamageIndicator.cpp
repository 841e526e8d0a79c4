/*
 * Applies state to whichever images are assigned, skipping missing ones, and updates the flags
 * either way. Popups share a single punch tween.
 */
#include "level/DamageIndicator.h"

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(DamageIndicator)

void DamageIndicator::SetFillColor(eng::Color color) {
    if (eng::Image* fill = _fill.get()) fill->color = color;
    if (eng::Image* progress = _progress.get()) progress->color = color;
}

void DamageIndicator::SetCurrent(bool isCurrent) {
    if (eng::Image* halo = _current.get()) halo->SetEnabled(isCurrent);
    isCurrent_ = isCurrent;
}

void DamageIndicator::SetProgress(float fill) {
    if (eng::Image* progress = _progress.get()) progress->SetFillAmount(fill);
}

void DamageIndicator::FillState(bool isFilled) {
    if (eng::Image* fill = _fill.get()) fill->SetEnabled(isFilled);
    // Repeating the current state does not punch, so the old flag must be compared before it is
    // overwritten.
    if (isFilled != _isFilled) Popup();
    _isFilled = isFilled;
}

void DamageIndicator::Popup() {
    // Finishes a running punch first, so the next one starts from the rest scale.
    punch_.Complete();
    ++punchCount_;
    if (eng::RectTransform* icon = _iconRT.get())
        punch_ = eng::Tweens::By(*this).PunchScale(icon->transform(), _scale, _scaleTime, 1, 1.0f);
}

void DamageIndicator::OnDestroy() {
    punch_.Kill();
}

}  // namespace silicone
