/*
 * Builds a level's progress entry from its asset and changes it by stage and damage identifier.
 * Lookups go through GetStageData, which returns null for an unknown stage; the operations that
 * need the stage turn that into an exception naming the level.
 */
#include "data/LevelData.h"

#include <stdexcept>

#include "data/LevelMeta.h"

namespace silicone {

LevelData::LevelData(const LevelMeta& levelMeta)
    : _levelName(levelMeta.FileName()),
      _playAttempt(1),
      _stageID(silicone::StageID::Stage_1),
      _damageID(silicone::DamageID::Damage_1) {
    for (const silicone::Stage& stage : levelMeta.Stages()) {
        // This reference is used only until the next stage is appended, as growing the vector may
        // move its elements.
        StageData& data = _stageDatas.emplace_back(stage.GetStageID());
        for (const DamageSettings& damage : stage.GetDamageSettingsList())
            data.CreateDamageData(damage.GetDamageID());
    }
}

StageData* LevelData::GetStageData(silicone::StageID stageID) {
    for (StageData& s : _stageDatas)
        if (s.GetStageID() == stageID) return &s;
    return nullptr;
}

const StageData* LevelData::GetStageData(silicone::StageID stageID) const {
    // Shares the search above; the cast is harmless because the search modifies nothing.
    return const_cast<LevelData*>(this)->GetStageData(stageID);
}

StageData& LevelData::StageRef(silicone::StageID stageID) {
    StageData* stage = GetStageData(stageID);
    if (!stage)
        throw std::invalid_argument("level " + _levelName + " has no stage " +
                                    std::to_string(static_cast<int>(stageID)));
    return *stage;
}

void LevelData::SetDamageFill(silicone::StageID stageID, silicone::DamageID damageID, float fill) {
    // StageRef throws first when the stage is missing, so the test below concerns the damage
    // alone.
    DamageData* damage = StageRef(stageID).GetDamageData(damageID);
    if (!damage)
        throw std::invalid_argument("level " + _levelName + " has no damage " +
                                    std::to_string(static_cast<int>(damageID)));
    damage->SetFill(fill);
}

void LevelData::SetColorCorrection(silicone::StageID stageID, float accuracy) {
    StageRef(stageID).SetColorCorrection(accuracy);
}

silicone::DamageID LevelData::GetLastDamageID(silicone::StageID stageID) const {
    const StageData* stage = GetStageData(stageID);
    if (!stage)
        throw std::invalid_argument("level " + _levelName + " has no stage " +
                                    std::to_string(static_cast<int>(stageID)));
    return stage->GetLastDamageID();
}

bool LevelData::KeepBestStars(int32_t stars) {
    // Clamping comes before the comparison: with 2 stored, 5 becomes 3 and returns true, and a
    // second 5 returns false.
    stars = StarCount::Clamp(stars, "LevelData.KeepBestStars");
    if (stars <= _bestStars) return false;
    _bestStars = stars;
    return true;
}

void LevelData::ResetData() {
    _stageID = silicone::StageID::Stage_1;
    _damageID = silicone::DamageID::Damage_1;
    // The stage entries are reset in place, not removed, so pointers to them stay valid.
    for (StageData& s : _stageDatas) s.ResetData();
}

}  // namespace silicone
