// One silicone layer of a level: the colour to mix, the cube colours on offer and the damages.
#pragma once

#include <vector>

#include "data/ColorSettings.h"
#include "data/DamageSettings.h"
#include "data/StageID.h"
#include "platform/math.h"

namespace silicone {

class Stage {
public:
    template <class B>
    static void Reflect(B& t);

    Stage() = default;
    Stage(silicone::StageID stageID, eng::Color targetColor, std::vector<silicone::ColorSettings> colors,
          std::vector<silicone::DamageSettings> damages)
        : _stageID(stageID),
          _targetColor(targetColor),
          _colorSettings(std::move(colors)),
          _damageSettings(std::move(damages)) {}

    silicone::StageID GetStageID() const { return _stageID; }
    eng::Color TargetColor() const { return _targetColor; }
    const std::vector<silicone::ColorSettings>& GetColorSettings() const { return _colorSettings; }
    const std::vector<silicone::DamageSettings>& GetDamageSettingsList() const { return _damageSettings; }

    // Amount of the first colour setting whose colour equals color; 0 when none does.
    int32_t GetAmount(eng::Color color) const;
    // IsGoodColor of the first colour setting whose colour equals color; false when none does.
    bool GetGoodColor(eng::Color color) const;
    const silicone::DamageSettings* GetDamageSettings(DamageID damageID) const;
    // Position of that damage in the list; -1 when the stage has none.
    int32_t GetIndexOfDamages(DamageID damageID) const;

private:
    const silicone::ColorSettings* FindColor(eng::Color color) const;

    silicone::StageID _stageID = silicone::StageID::Stage_1;
    eng::Color _targetColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<silicone::ColorSettings> _colorSettings;
    std::vector<silicone::DamageSettings> _damageSettings;
};

template <class B>
void Stage::Reflect(B& t) {
    t.Field("_stageID", &Stage::_stageID);
    t.Field("_targetColor", &Stage::_targetColor);
    t.Field("_colorSettings", &Stage::_colorSettings);
    t.Field("_damageSettings", &Stage::_damageSettings);
}

}  // namespace silicone
