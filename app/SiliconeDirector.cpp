#include "app/SiliconeDirector.h"

#include <stdexcept>

#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(SiliconeDirector)

void SiliconeDirector::Start() {
    AppDirector::Start();

    // Saved progress: DataManager LoadData, then GameInfo LoadAllInfo, once the managers are initialised.
    // TODO(data): call them here when the data manager and the progress facade exist.

    instance = this;
    // TODO(render): keep the current quality level's pipeline asset, its multisample count and render scale.

    if (!_appSettings) throw std::runtime_error(kMissingSettingsMessage);
    ReloadParams();
    eng::Log::SetEnabled(EnableDebug());
    engine().scenes.LoadScene(ScenesName(_appSettings->StartScene()), eng::LoadSceneMode::Single);
}

void SiliconeDirector::ReloadParams() {
    if (!_appSettings) throw std::runtime_error(kMissingSettingsMessage);
    SetEnableDebug(_appSettings->EnableDebug());
    SetLoadLevel(_appSettings->LoadLevel());
    SetStartMoney(_appSettings->StartMoney());
    SetErrorRate(_appSettings->ErrorRate());
    SetColorErrorRate(_appSettings->ColorErrorRate());
}

void SiliconeDirector::OnApplicationQuit() {
    AppDirector::OnApplicationQuit();
    // TODO(render): write _oldMSAA and _oldRenderScale back into the pipeline asset.
}

}  // namespace silicone
