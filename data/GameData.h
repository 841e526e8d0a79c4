// The level mode's whole progress record, stored as one JSON text.
#pragma once

#include <string>
#include <vector>

#include "data/LevelData.h"
#include "data/UserData.h"

namespace silicone {

class GameData {
public:
    template <class B>
    static void Reflect(B& t);

    const std::string& AppVersion() const { return _appVersion; }
    void SetAppVersion(std::string v) { _appVersion = std::move(v); }
    silicone::UserData& UserData() { return userData; }
    const silicone::UserData& UserData() const { return userData; }
    std::vector<LevelData>& LevelsData() { return levelsData; }
    const std::vector<LevelData>& LevelsData() const { return levelsData; }

private:
    std::string _appVersion = "0.0";
    // Held by value: a record read without them has fresh ones, as CheckDataFields gives.
    silicone::UserData userData;
    std::vector<LevelData> levelsData;
};

template <class B>
void GameData::Reflect(B& t) {
    t.Field("_appVersion", &GameData::_appVersion);
    t.Field("userData", &GameData::userData);
    t.Field("levelsData", &GameData::levelsData);
}

}  // namespace silicone
