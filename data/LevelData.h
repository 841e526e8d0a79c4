// Saved progress of one level, matched to its level asset by the asset's file name.
#pragma once

#include <string>
#include <vector>

#include "data/DamageID.h"
#include "data/StageData.h"
#include "data/StageID.h"
#include "data/StarCount.h"
#include "platform/math.h"

namespace silicone {

class LevelMeta;

class LevelData {
public:
    template <class B>
    static void Reflect(B& t);

    LevelData() = default;
    // Attempt 1, Stage_1 and Damage_1, one stage entry per stage of the asset holding one damage entry
    // per damage setting, in asset order.
    explicit LevelData(const LevelMeta& levelMeta);

    const std::string& LevelName() const { return _levelName; }
    int32_t PlayAttemptsCount() const { return _playAttempt; }
    bool GotStar() const { return _gotStar; }
    void SetGotStar(bool v) { _gotStar = v; }
    // The most stars any finish of the level has earned, 0 to 3.
    int32_t BestStars() const { return _bestStars; }
    // Keeps the better of the stored count and stars (held to 0..3); true when the stored count rose.
    bool KeepBestStars(int32_t stars);
    silicone::StageID StageID() const { return _stageID; }
    void SetStageID(silicone::StageID v) { _stageID = v; }
    silicone::DamageID DamageID() const { return _damageID; }
    void SetDamageID(silicone::DamageID v) { _damageID = v; }
    eng::Color TargetColor() const { return _targetColor; }
    void SetTargetColor(eng::Color v) { _targetColor = v; }
    const std::vector<StageData>& StageDatas() const { return _stageDatas; }

    StageData* GetStageData(silicone::StageID stageID);
    const StageData* GetStageData(silicone::StageID stageID) const;
    // The stage and damage must exist (callers pass identifiers of the level asset).
    void SetDamageFill(silicone::StageID stageID, silicone::DamageID damageID, float fill);
    void SetColorCorrection(silicone::StageID stageID, float accuracy);
    silicone::DamageID GetLastDamageID(silicone::StageID stageID) const;
    void OnAttemptFail() { ++_playAttempt; }
    // Back to Stage_1 and Damage_1 with every fill 0; accuracy, star, best stars, attempts and target stay.
    void ResetData();

private:
    StageData& StageRef(silicone::StageID stageID);

    std::string _levelName;
    int32_t _playAttempt = 0;
    bool _gotStar = false;
    int32_t _bestStars = 0;
    silicone::StageID _stageID = silicone::StageID::None;
    silicone::DamageID _damageID = silicone::DamageID::None;
    eng::Color _targetColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<StageData> _stageDatas;
};

template <class B>
void LevelData::Reflect(B& t) {
    t.Field("_levelName", &LevelData::_levelName);
    t.Field("_playAttempt", &LevelData::_playAttempt);
    t.Field("_gotStar", &LevelData::_gotStar);
    // Absent from records written before it existed: reads as 0. A stored count outside 0..3 is held
    // to that range.
    t.Property(
        "_bestStars", [](const LevelData& l) { return l._bestStars; },
        [](LevelData& l, int32_t v) { l._bestStars = StarCount::Clamp(v, "LevelData._bestStars"); });
    // As integers: a record from a later version may name a stage or damage this one does not know;
    // it is kept as it is (and found by no lookup).
    t.Property(
        "_stageID", [](const LevelData& l) { return static_cast<int32_t>(l._stageID); },
        [](LevelData& l, int32_t v) { l._stageID = static_cast<silicone::StageID>(v); });
    t.Property(
        "_damageID", [](const LevelData& l) { return static_cast<int32_t>(l._damageID); },
        [](LevelData& l, int32_t v) { l._damageID = static_cast<silicone::DamageID>(v); });
    t.Field("_targetColor", &LevelData::_targetColor);
    t.Field("_stageDatas", &LevelData::_stageDatas);
}

}  // namespace silicone
