// Saved results of one stage of a level: colour accuracy and the fill of each damage.
#pragma once

#include <vector>

#include "data/DamageData.h"
#include "data/StageID.h"

namespace silicone {

class StageData {
public:
    template <class B>
    static void Reflect(B& t);

    StageData() = default;
    explicit StageData(StageID stageID) : _stageID(stageID) {}

    StageID GetStageID() const { return _stageID; }
    float Accuracy() const { return _accuracy; }
    const std::vector<DamageData>& DamageDatas() const { return _damageDatas; }

    // Appends a damage with fill 0.
    void CreateDamageData(DamageID damageID);
    // The first damage with that identifier, or null.
    DamageData* GetDamageData(DamageID damageID);
    const DamageData* GetDamageData(DamageID damageID) const;
    void SetColorCorrection(float accuracy) { _accuracy = accuracy; }
    // The identifier of the last damage; the stage must have one.
    DamageID GetLastDamageID() const;
    // Every fill back to 0.
    void ResetData();

private:
    StageID _stageID = StageID::None;
    float _accuracy = 0.0f;
    std::vector<DamageData> _damageDatas;
};

template <class B>
void StageData::Reflect(B& t) {
    // An integer, as in LevelData: an identifier of a later version is kept.
    t.Property(
        "_stageID", [](const StageData& s) { return static_cast<int32_t>(s._stageID); },
        [](StageData& s, int32_t v) { s._stageID = static_cast<StageID>(v); });
    t.Field("_accuracy", &StageData::_accuracy);
    t.Field("_damageDatas", &StageData::_damageDatas);
}

}  // namespace silicone
