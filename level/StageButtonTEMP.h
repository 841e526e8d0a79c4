// A stage button of the provisional select panel: one damaged place of one stage of the chosen level,
// tinted with the stage's target colour. A press records the stage and place in the level's save record,
// then sends the stage event, then the clear event of the level scene's machine.
#pragma once

#include <string>

#include "app/UIElement.h"
#include "data/DamageID.h"
#include "data/StageID.h"
#include "platform/ui.h"

namespace silicone {

class LevelMeta;

class StageButtonTEMP final : public UIElement {
    ENG_COMPONENT(StageButtonTEMP, UIElement)
public:
    // The level scene's machine, as the mixing HUD's Clear button names it.
    static constexpr int32_t kMachineID = 5;

    template <class B>
    static void Reflect(B& t);

    // "{0}\n{1}" with the names of the stage and the damage: "Stage_2\nDamage_1".
    static std::string LabelText(StageID stageID, DamageID damageID);

    void Setup(const LevelMeta* levelMeta, StageID stageID, DamageID damageID);
    void OnButtonPressed();
    void LoadLevel();

    const LevelMeta* Level() const { return _levelMeta; }
    StageID Stage() const { return _stageID; }
    DamageID Damage() const { return _damageID; }

private:
    eng::Ref<eng::Text> _textTMP;
    eng::Ref<eng::Image> _background;
    const LevelMeta* _levelMeta = nullptr;
    StageID _stageID = StageID::None;
    DamageID _damageID = DamageID::None;
};

template <class B>
void StageButtonTEMP::Reflect(B& t) {
    t.Field("_textTMP", &StageButtonTEMP::_textTMP);
    t.Field("_background", &StageButtonTEMP::_background);
    t.Field("_stageID", &StageButtonTEMP::_stageID);
    t.Field("_damageID", &StageButtonTEMP::_damageID);
    t.Method("OnButtonPressed", &StageButtonTEMP::OnButtonPressed);
}

}  // namespace silicone
