/*
 * Runs the application's life cycle from one scene object. Start collects the managers at or below
 * that object, initialises them, hashes the quality level names and only then sets the ready flag,
 * without which pause and quit are ignored. On quit, and when a pause begins, the managers are
 * told of the deactivation before the preferences are saved, so what they store in response is
 * part of that save.
 */
#include "app/AppDirector.h"

#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render/QualitySettings.h"

namespace silicone {

ENG_REGISTER(AppDirector)

namespace {

void FlushStore() {
    eng::PlayerPrefs::Save();
}

}  // namespace

std::string AppDirector::GetApplicationVersion() {
    return eng::Application::version();
}

int32_t AppDirector::QualityNameHash(std::string_view name) {
    // FNV-1a over the name's bytes.
    uint32_t h = 2166136261u;
    // The byte is read as unsigned because a negative char would flip the upper bits of h. An
    // empty name skips the loop and returns the starting value, -2128831035 as a signed number.
    for (const unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<int32_t>(h);
}

void AppDirector::SetQuality(int32_t qualityHashCode) {
    // The position in the list doubles as the engine's level index, because Start adds one hash
    // per level name in the engine's order.
    for (size_t i = 0; i < _qualitySettingsNames.size(); ++i) {
        if (_qualitySettingsNames[i] == qualityHashCode) {
            eng::QualitySettings::SetQualityLevel(static_cast<int>(i));
            return;
        }
    }
}

void AppDirector::ShutdownApp() {
    engine().app.Quit(kShutdownExitCode);
}

void AppDirector::NotifyManagersAboutDeactivate() {
    for (const auto& manager : _managers)
        if (SharedManager<>* m = manager.get()) m->OnAppDeactivate();
}

void AppDirector::Awake() {
    eng::Log::SetEnabled(true);
}

void AppDirector::OnEnable() {
    // Paired with the removal in OnDisable, so a disabled director no longer closes the app on a
    // logged exception.
    eng::Log::messageReceived().Add(this, &AppDirector::OnLogMessageReceived);
}

void AppDirector::OnDisable() {
    eng::Log::messageReceived().Remove(this, &AppDirector::OnLogMessageReceived);
}

void AppDirector::Start() {
    _instance = this;
    eng::DontDestroyOnLoad(&gameObject());
    engine().app.targetFrameRate = DEFAULT_FPS;
    engine().app.backgroundLoadingPriority = eng::ThreadPriority::Low;

    _managers.clear();
    for (SharedManager<>* m : gameObject().GetComponentsInChildren<SharedManager<>>())
        _managers.emplace_back(m);
    // A second pass, so that _managers is complete before the first InitManager runs.
    for (const auto& manager : _managers)
        if (SharedManager<>* m = manager.get()) m->InitManager();

    _qualitySettingsNames.clear();
    for (const std::string& level : eng::QualitySettings::names())
        _qualitySettingsNames.push_back(QualityNameHash(level));
    _isDirectorReady = true;
}

void AppDirector::OnApplicationPause(bool paused) {
    if (!_isDirectorReady) return;
    if (paused) NotifyManagersAboutDeactivate();
    FlushStore();
}

void AppDirector::OnApplicationQuit() {
    if (!_isDirectorReady) return;
    NotifyManagersAboutDeactivate();
    FlushStore();
}

void AppDirector::OnLogMessageReceived(const std::string&, const std::string&, eng::LogType type) {
    if (type != eng::LogType::Exception) return;
    ShutdownApp();
}

}  // namespace silicone
