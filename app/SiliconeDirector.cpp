#include "app/SiliconeDirector.h"

#include <stdexcept>

#include "app/PlayerSettings.h"
#include "app/SaveDataLink.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/prefab.h"

namespace silicone {

ENG_REGISTER(SiliconeDirector)

namespace {
// The settings' values of one run; the director of the next run reads them again.
const bool kParamsPerRun = eng::PerRunState::Register([] {
    SiliconeDirector::SetStartMoney(0);
    SiliconeDirector::SetErrorRate(0.0f);
    SiliconeDirector::SetColorErrorRate(0.0f);
    SiliconeDirector::SetLoadLevel(0);
    SiliconeDirector::SetEnableDebug(false);
});
}  // namespace

namespace {

// The start scene must be a listed scene other than the one that starts the director: a scene that
// never loads leaves the screen black, and the director's own scene would make a new one every frame.
const bool kStartSceneChecked = [] {
    eng::JsonSceneSource::AddCheck("SiliconeDirector", [](const eng::Component& c,
                                                          const eng::JsonSceneSource& source,
                                                          const std::string& scene, std::string& error) {
        const auto& settings = static_cast<const SiliconeDirector&>(c).appSettings();
        if (!settings) return true;  // reported when the director starts
        const std::string name = ScenesName(settings->StartScene());
        std::string why;
        if (source.BuildIndexOf(name) < 0)
            why = "\"" + name + "\" is not in scenes/index.json";
        else if (name == source.startupScene() || name == scene)
            why = "\"" + name + "\" is the scene that starts the director";
        if (why.empty()) return true;
        error =
            settings.path() + ": /_startScene: expected a listed scene to start the game in (" + why + ")";
        return false;
    });
    return true;
}();

}  // namespace

void SiliconeDirector::Start() {
    // The logger switch comes from the settings before any manager writes to the log.
    if (_appSettings) {
        ReloadParams();
        eng::Log::SetEnabled(EnableDebug());
    }
    AppDirector::Start();

    // Saved progress, once the managers are initialised: the record, then the facade bound to it.
    if (SaveDataLink* save = SaveDataLink::Current()) save->LoadSavedProgress();
    // The player's vibration switch and render quality, as stored.
    PlayerSettings::ApplyStored(engine());

    instance = this;
    _currentRenderPipeline = eng::QualitySettings::renderPipeline();
    _oldMSAA = _currentRenderPipeline.msaaSampleCount;
    _oldRenderScale = _currentRenderPipeline.renderScale;

    if (!_appSettings) throw std::runtime_error(kMissingSettingsMessage);
    const std::string& asked = engine().options.startScene;
    engine().scenes.LoadScene(asked.empty() ? ScenesName(_appSettings->StartScene()) : asked,
                              eng::LoadSceneMode::Single);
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
