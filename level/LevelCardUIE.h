// One level of the level grid: its name, the stars won on it (best finish) and, while it is locked, a
// padlock; a tap hands the card to the grid.
#pragma once

#include <cstdint>

#include "app/UIElement.h"
#include "platform/math.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace silicone {

class LevelGridUIE;
class LevelMeta;

class LevelCardUIE final : public UIElement {
    ENG_COMPONENT(LevelCardUIE, UIElement)
public:
    template <class B>
    static void Reflect(B& t);

    void Setup(LevelGridUIE* grid, const LevelMeta* levelMeta, int32_t levelIndex, int32_t stars, bool locked);
    void OnCardPressed();
    // A locked card's answer to a tap: its padlock wiggles.
    void Refuse();

    void OnDestroy() override;

    const LevelMeta* Level() const { return _levelMeta; }
    int32_t LevelIndex() const { return _levelIndex; }
    int32_t Stars() const { return _stars; }
    bool IsLocked() const { return _isLocked; }

private:
    eng::Ref<eng::Text> _nameTMP;
    eng::Ref<eng::Text> _numberTMP;
    eng::Ref<eng::Image> _background;
    eng::Ref<eng::Image> _swatch;  // the colour the level ends on
    eng::Ref<eng::Image> _star1;
    eng::Ref<eng::Image> _star2;
    eng::Ref<eng::Image> _star3;
    eng::Ref<eng::GameObject> _lock;
    eng::Color _openColor{1.0f, 0.62f, 0.42f, 1.0f};
    eng::Color _lockedColor{0.72f, 0.62f, 0.66f, 1.0f};
    eng::Color _starOnColor{1.0f, 0.8f, 0.18f, 1.0f};
    eng::Color _starOffColor{1.0f, 1.0f, 1.0f, 0.4f};

    eng::Ref<LevelGridUIE> _grid;
    const LevelMeta* _levelMeta = nullptr;
    int32_t _levelIndex = -1;
    int32_t _stars = 0;
    bool _isLocked = false;
    eng::Tween _refuseTW;
};

template <class B>
void LevelCardUIE::Reflect(B& t) {
    t.Field("_nameTMP", &LevelCardUIE::_nameTMP);
    t.Field("_numberTMP", &LevelCardUIE::_numberTMP);
    t.Field("_background", &LevelCardUIE::_background);
    t.Field("_swatch", &LevelCardUIE::_swatch);
    t.Field("_star1", &LevelCardUIE::_star1);
    t.Field("_star2", &LevelCardUIE::_star2);
    t.Field("_star3", &LevelCardUIE::_star3);
    t.Field("_lock", &LevelCardUIE::_lock);
    t.Field("_openColor", &LevelCardUIE::_openColor);
    t.Field("_lockedColor", &LevelCardUIE::_lockedColor);
    t.Field("_starOnColor", &LevelCardUIE::_starOnColor);
    t.Field("_starOffColor", &LevelCardUIE::_starOffColor);
    t.Field("_levelIndex", &LevelCardUIE::_levelIndex);
    t.Field("_stars", &LevelCardUIE::_stars);
    t.Field("_isLocked", &LevelCardUIE::_isLocked);
    t.Method("OnCardPressed", &LevelCardUIE::OnCardPressed);
}

}  // namespace silicone
