// One recipe tip of the mixing HUD: a swatch of the colour and the cubes of it still needed; a tick
// when the count is met exactly, a cross when one cube too many has been dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "app/UIElement.h"
#include "platform/math.h"
#include "platform/render/Sprite.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace silicone {

class TipItem final : public UIElement {
    ENG_COMPONENT(TipItem, UIElement)
public:
    template <class B>
    static void Reflect(B& t);

    void Setup(eng::Color color, int32_t amount);
    void AddAmount();
    void CorrectState(bool isCorrect);
    void ResetTip();
    void Popup();

    int32_t TargetAmount() const { return _targetAmount; }
    int32_t CurrentAmount() const { return _currentAmount; }
    bool IsDoneBad() const { return _isDoneBad; }
    // How many punches the icon has started (each Popup starts one).
    int32_t PopupCount() const { return _popupCount; }

    void OnDestroy() override;

private:
    void ShowAmount(int32_t amount);
    void SetLabelsAlpha(float alpha);

    float _popupTime = 0.25f;
    eng::Vector3 _popupScale{0.25f, 0.25f, 0.25f};
    eng::Ref<eng::RectTransform> _iconRT;
    eng::Ref<eng::Text> _amountShadowTMP;
    eng::Ref<eng::Text> _amountTMP;
    eng::Ref<eng::Image> _background;
    eng::Ref<eng::Image> _fill;
    eng::Ref<eng::GameObject> _checkMark;
    eng::Ref<eng::GameObject> _xMark;
    std::vector<eng::Ref<eng::Sprite>> _backgroundSprites;
    // A sprite slot left empty keeps the background's colour; these tint it by state instead.
    std::vector<eng::Color> _backgroundColors;
    int32_t _targetAmount = 0;
    int32_t _currentAmount = 0;
    bool _isDoneBad = false;
    eng::Tween _popupTW;
    int32_t _popupCount = 0;
};

template <class B>
void TipItem::Reflect(B& t) {
    t.Field("_popupTime", &TipItem::_popupTime);
    t.Field("_popupScale", &TipItem::_popupScale);
    t.Field("_iconRT", &TipItem::_iconRT);
    t.Field("_amountShadowTMP", &TipItem::_amountShadowTMP);
    t.Field("_amountTMP", &TipItem::_amountTMP);
    t.Field("_background", &TipItem::_background);
    t.Field("_fill", &TipItem::_fill);
    t.Field("_checkMark", &TipItem::_checkMark);
    t.Field("_xMark", &TipItem::_xMark);
    t.Field("_backgroundSprites", &TipItem::_backgroundSprites);
    t.Field("_backgroundColors", &TipItem::_backgroundColors);
    t.Field("_targetAmount", &TipItem::_targetAmount);
    t.Field("_currentAmount", &TipItem::_currentAmount);
    t.Field("_isDoneBad", &TipItem::_isDoneBad);
}

}  // namespace silicone
