// The game's director: publishes the game settings asset as process-wide values and loads the start scene.
#pragma once

#include <cstdint>

#include "app/AppDirector.h"
#include "app/GameSettingsMeta.h"
#include "app/QualitySettingsName.h"
#include "platform/assets.h"
#include "platform/render/QualitySettings.h"

namespace silicone {

class SiliconeDirector final : public AppDirector {
    ENG_COMPONENT(SiliconeDirector, AppDirector)
public:
    static constexpr const char* kMissingSettingsMessage = "Не назначен файл настроек в starter";

    template <class B>
    static void Reflect(B& t);

    static SiliconeDirector* Instance() { return instance.get(); }

    // Process-wide values copied from the settings asset.
    static int32_t StartMoney() { return startMoney_; }
    static void SetStartMoney(int32_t v) { startMoney_ = v; }
    static float ErrorRate() { return errorRate_; }
    static void SetErrorRate(float v) { errorRate_ = v; }
    static float ColorErrorRate() { return colorErrorRate_; }
    static void SetColorErrorRate(float v) { colorErrorRate_ = v; }
    static int32_t LoadLevel() { return loadLevel_; }
    static void SetLoadLevel(int32_t v) { loadLevel_ = v; }
    static bool EnableDebug() { return enableDebug_; }
    static void SetEnableDebug(bool v) { enableDebug_ = v; }

    // Copies the settings asset into the five values; throws when no asset is assigned.
    void ReloadParams();
    void SetAppQuality(QualitySettingsName) {}
    void SetupManagers() {}
    void DebugReloadParams() {}

    void Start() override;
    void OnApplicationQuit() override;

    const eng::Asset<GameSettingsMeta>& appSettings() const { return _appSettings; }

private:
    eng::Asset<GameSettingsMeta> _appSettings;
    static inline eng::Ref<SiliconeDirector> instance;
    // The engine hands out quality levels' pipeline assets as values: this is the one active at start.
    eng::RenderPipelineAsset _currentRenderPipeline;
    int32_t _oldMSAA = 0;
    float _oldRenderScale = 1.0f;

    static inline int32_t startMoney_ = 0;
    static inline float errorRate_ = 0.0f;
    static inline float colorErrorRate_ = 0.0f;
    static inline int32_t loadLevel_ = 0;
    static inline bool enableDebug_ = false;
};

template <class B>
void SiliconeDirector::Reflect(B& t) {
    t.Field("_appSettings", &SiliconeDirector::_appSettings);
    t.Field("_currentRenderPipeline", &SiliconeDirector::_currentRenderPipeline);
    t.Field("_oldMSAA", &SiliconeDirector::_oldMSAA);
    t.Field("_oldRenderScale", &SiliconeDirector::_oldRenderScale);
}

}  // namespace silicone
