/*
 * Searches a stage's colour and damage lists from the front, so the first match wins when entries
 * repeat.
 */
#include "data/Stage.h"

namespace silicone {

const ColorSettings* Stage::FindColor(eng::Color color) const {
    for (const ColorSettings& c : _colorSettings)
        if (c.Color() == color) return &c;
    return nullptr;
}

int32_t Stage::GetAmount(eng::Color color) const {
    const ColorSettings* c = FindColor(color);
    // An amount of 0 can mean either a colour that is not listed or one listed with 0.
    return c ? c->Amount() : 0;
}

bool Stage::GetGoodColor(eng::Color color) const {
    const ColorSettings* c = FindColor(color);
    return c && c->IsGoodColor();
}

const DamageSettings* Stage::GetDamageSettings(DamageID damageID) const {
    for (const DamageSettings& d : _damageSettings)
        if (d.GetDamageID() == damageID) return &d;
    // Null is the answer that LevelMeta::GetDamageSettings passes on to its callers.
    return nullptr;
}

int32_t Stage::GetIndexOfDamages(DamageID damageID) const {
    for (size_t i = 0; i < _damageSettings.size(); ++i)
        if (_damageSettings[i].GetDamageID() == damageID) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace silicone
