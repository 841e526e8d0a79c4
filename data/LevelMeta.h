// A level of the level mode, as a designer asset (assets/levels/NAME.json). The file name without its
// extension is the level's stable identity, which the save record matches entries against.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Stage.h"
#include "platform/assets.h"

namespace silicone {

class LevelMeta {
public:
    template <class B>
    static void Reflect(B& t);

    // The asset's file name without extension ("Level_03"); set by the loader.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string name) { fileName_ = std::move(name); }

    const std::string& LevelName() const { return _levelName; }
    int32_t Reward() const { return _reward; }
    const std::vector<Stage>& Stages() const { return _damageSettings; }

    // The first stage with that identifier, or null.
    const Stage* GetStage(StageID stageID) const;
    // The stage must exist.
    const DamageSettings* GetDamageSettings(StageID stageID, DamageID damageID) const;
    void CheckMeta() const {}

    // Every rule a level asset must meet beyond the field types: every field present, stage and damage
    // identifiers unique, amounts from 0 to 9, colour channels from 0 to 1. Returns an empty text when
    // the JSON passes, otherwise "<JSON location>: expected <what>".
    static std::string Validate(const eng::json& j);

    // Builds a level in code (tests, tools).
    LevelMeta() = default;
    LevelMeta(std::string fileName, std::string levelName, std::vector<Stage> stages, int32_t reward = 0)
        : fileName_(std::move(fileName)),
          _levelName(std::move(levelName)),
          _reward(reward),
          _damageSettings(std::move(stages)) {}

private:
    std::string fileName_;
    std::string _levelName;
    int32_t _reward = 0;
    std::vector<Stage> _damageSettings;
};

template <class B>
void LevelMeta::Reflect(B& t) {
    t.Field("_levelName", &LevelMeta::_levelName);
    t.Field("_reward", &LevelMeta::_reward);
    t.Field("_damageSettings", &LevelMeta::_damageSettings);
}

}  // namespace silicone

namespace eng {

// Level assets are read by the generic reader, then checked; the file name becomes the identity.
template <>
struct AssetTraits<silicone::LevelMeta> {
    static std::shared_ptr<silicone::LevelMeta> Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace eng
