// A level button of the provisional select panel: the level's name, tinted while it is the chosen one.
// A press chooses its level (the hub's OnLevelChoosed), which the panel, the other buttons, the info
// label and the level flow follow.
#pragma once

#include <cstdint>

#include "app/UIElement.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace silicone {

class LevelMeta;

class LevelButtonTEMP final : public UIElement {
    ENG_COMPONENT(LevelButtonTEMP, UIElement)
public:
    template <class B>
    static void Reflect(B& t);

    void Setup(const LevelMeta* levelMeta, int32_t levelIndex);
    void Select();
    void Deselect();
    void OnLevelChoosed(const LevelMeta* levelMeta);
    // Sends OnLevelChoosed with this button's level.
    void OnLevelPressed();

    const LevelMeta* Level() const { return _levelMeta; }
    int32_t LevelIndex() const { return _levelIndex; }
    bool IsSelected() const { return _isSelected; }

    void Awake() override;
    void OnDestroy() override;

private:
    eng::Color _selectedColor{0.98f, 0.62f, 0.3f, 1.0f};
    eng::Color _unselectedColor{0.3f, 0.36f, 0.48f, 1.0f};
    eng::Ref<eng::Text> _textTMP;
    eng::Ref<eng::Image> _background;
    const LevelMeta* _levelMeta = nullptr;
    bool _isSelected = false;
    int32_t _levelIndex = -1;
};

template <class B>
void LevelButtonTEMP::Reflect(B& t) {
    t.Field("_selectedColor", &LevelButtonTEMP::_selectedColor);
    t.Field("_unselectedColor", &LevelButtonTEMP::_unselectedColor);
    t.Field("_textTMP", &LevelButtonTEMP::_textTMP);
    t.Field("_background", &LevelButtonTEMP::_background);
    t.Field("_isSelected", &LevelButtonTEMP::_isSelected);
    t.Field("_levelIndex", &LevelButtonTEMP::_levelIndex);
    t.Method("OnLevelPressed", &LevelButtonTEMP::OnLevelPressed);
}

}  // namespace silicone
