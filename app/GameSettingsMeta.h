// The designer's game settings asset.
#pragma once

#include <cstdint>

#include "app/Scenes.h"

namespace silicone {

class GameSettingsMeta {
public:
    // The colour error rate's key begins with the Cyrillic small letter es (U+0441), as the assets store it.
    static constexpr const char* kColorErrorRateKey = "_\u0441olorErrorRate";

    template <class B>
    static void Reflect(B& t) {
        t.Field("_startScene", &GameSettingsMeta::_startScene);
        t.Field("_loadLevel", &GameSettingsMeta::_loadLevel).Range(1, 2147483647);
        t.Field("_enableDebug", &GameSettingsMeta::_enableDebug);
        t.Field("_startMoney", &GameSettingsMeta::_startMoney);
        t.Field("_errorRate", &GameSettingsMeta::_errorRate).Range(0, 0.99);
        t.Field(kColorErrorRateKey, &GameSettingsMeta::_сolorErrorRate).Range(0, 0.99);
    }

    Scenes StartScene() const { return _startScene; }
    int32_t LoadLevel() const { return _loadLevel; }
    bool EnableDebug() const { return _enableDebug; }
    int32_t StartMoney() const { return _startMoney; }
    float ErrorRate() const { return _errorRate; }
    float ColorErrorRate() const { return _сolorErrorRate; }

private:
    Scenes _startScene = Scenes::DRAFT_1;  // replaces the start-up scene
    int32_t _loadLevel = 0;                // edited as at least 1
    bool _enableDebug = false;
    int32_t _startMoney = 125;
    float _errorRate = 0.0f;         // 0 to 0.99
    float _сolorErrorRate = 0.001f;  // 0 to 0.99; the name's first letter after '_' is Cyrillic
};

}  // namespace silicone
