/*
 * Counts the cubes dropped for one colour against a target and switches the tip between counting,
 * exact and too many. Setup starts a count, AddAmount advances it, and CorrectState swaps the
 * number for a mark. ResetTip brings the counting look back.
 */
#include "level/TipItem.h"

#include <string>

#include "platform/codecs.h"
#include "platform/render/AssetCodecs.h"

namespace silicone {

ENG_REGISTER(TipItem)

void TipItem::Setup(eng::Color color, int32_t amount) {
    ResetTip();
    _targetAmount = amount;
    if (eng::Image* fill = _fill.get()) fill->color = color;
    ShowAmount(amount);
}

// Clears the progress and the marks but leaves the target and the label text alone; Setup sets
// those afterwards.
void TipItem::ResetTip() {
    _isDoneBad = false;
    _currentAmount = 0;
    if (eng::Image* back = _background.get()) {
        if (!_backgroundSprites.empty() && _backgroundSprites[0]) back->sprite = _backgroundSprites[0].get();
        if (!_backgroundColors.empty()) back->color = _backgroundColors[0];
    }
    if (eng::GameObject* tick = _checkMark.get()) tick->SetActive(false);
    if (eng::GameObject* cross = _xMark.get()) cross->SetActive(false);
    SetLabelsAlpha(1.0f);
}

// With a target of 2, the first call shows 1, the second shows 0 and ticks, and the third brings
// the cross. Further calls do nothing until a reset. With a target of 0 the first call already
// brings the cross.
void TipItem::AddAmount() {
    if (_currentAmount >= _targetAmount) {
        if (_isDoneBad) return;
        _isDoneBad = true;
        CorrectState(false);
        Popup();
        return;
    }
    Popup();
    ++_currentAmount;
    ShowAmount(_targetAmount - _currentAmount);
    if (_currentAmount == _targetAmount) CorrectState(true);
}

void TipItem::CorrectState(bool isCorrect) {
    // Slot 1 is the exact look; slot 0 serves both the wrong state and the plain look of ResetTip.
    const size_t index = isCorrect ? 1 : 0;
    if (eng::Image* back = _background.get()) {
        if (index < _backgroundSprites.size() && _backgroundSprites[index])
            back->sprite = _backgroundSprites[index].get();
        if (index < _backgroundColors.size()) back->color = _backgroundColors[index];
    }
    SetLabelsAlpha(0.0f);
    if (eng::GameObject* tick = _checkMark.get()) tick->SetActive(isCorrect);
    if (eng::GameObject* cross = _xMark.get()) cross->SetActive(!isCorrect);
}

void TipItem::Popup() {
    // Ends the running punch first, so a quick second one starts from the icon's resting size.
    _popupTW.Complete();
    ++_popupCount;
    if (eng::RectTransform* icon = _iconRT.get())
        _popupTW = eng::Tweens::By(*this).PunchScale(icon->transform(), _popupScale, _popupTime, 1, 1.0f);
}

void TipItem::OnDestroy() {
    _popupTW.Kill();
}

void TipItem::ShowAmount(int32_t amount) {
    const std::string text = std::to_string(amount);
    if (eng::Text* label = _amountTMP.get()) label->SetText(text);
    if (eng::Text* shadow = _amountShadowTMP.get()) shadow->SetText(text);
}

void TipItem::SetLabelsAlpha(float alpha) {
    for (eng::Text* label : {_amountTMP.get(), _amountShadowTMP.get()})
        if (label) label->color.a = alpha;
}

}  // namespace silicone
