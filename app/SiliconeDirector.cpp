#include "app/SiliconeDirector.h"

#include <stdexcept>

#include "data/DataManager.h"
#include "data/GameInfo.h"
#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(SiliconeDirector)

void SiliconeDirector::Start() {
    // The logger switch comes from the settings before any manager writes to the log.
    if (_appSettings) {
        ReloadParams();
        eng::Log::SetEnabled(EnableDebug());
    }
    AppDirector::Start();

    // Saved progress, once the managers are initialised: the record, then the facade bound to it.
    if (DataManager* data = DataManager::Instance()) data->LoadData();
    if (GameInfo* info = GameInfo::Instance()) info->LoadAllInfo();

    instance = this;
    _currentRenderPipeline = eng::QualitySettings::renderPipeline();
    _oldMSAA = _currentRenderPipeline.msaaSampleCount;
    _oldRenderScale = _currentRenderPipeline.renderScale;

    if (!_appSettings) throw std::runtime_error(kMissingSettingsMessage);
    engine().scenes.LoadScene(ScenesName(_appSettings->StartScene()), eng::LoadSceneMode::Single);
}

void SiliconeDirector::ReloadParams() {
    if (!_appSettings) throw std::runtime_error(kMissingSettingsMessage);
    SetEnableDebug(_appSettings->EnableDebug() || engine().options.log);
    SetLoadLevel(_appSettings->LoadLevel());
    SetStartMoney(_appSettings->StartMoney());
    SetErrorRate(_appSettings->ErrorRate());
    SetColorErrorRate(_appSettings->ColorErrorRate());
}

void SiliconeDirector::OnApplicationQuit() {
    AppDirector::OnApplicationQuit();
    _currentRenderPipeline.msaaSampleCount = _oldMSAA;
    _currentRenderPipeline.renderScale = _oldRenderScale;
}

}  // namespace silicone
