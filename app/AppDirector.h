// The game-independent start-up director: brings the managers below it up, flushes the store on pause,
// resume and quit, and closes the app when an exception reaches the log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/SharedManager.h"
#include "platform/app.h"
#include "platform/scene.h"

namespace silicone {

class AppDirector : public eng::Component {
    ENG_COMPONENT(AppDirector, eng::Component)
public:
    static constexpr int32_t DEFAULT_FPS = 120;
    // The exit status of an app closed by ShutdownApp.
    static constexpr int kShutdownExitCode = 1;

    template <class B>
    static void Reflect(B& t);

    static std::string GetApplicationVersion();
    // The stable text hash of a quality level's name.
    static int32_t QualityNameHash(std::string_view name);

    bool IsDirectorReady() const { return _isDirectorReady; }
    // Switches to the first quality level whose name hash equals the argument; no match changes nothing.
    void SetQuality(int32_t qualityHashCode);
    // Closes the application: the quit notifications run, then the process exits non-zero.
    void ShutdownApp();
    void NotifyManagersAboutDeactivate();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void OnLogMessageReceived(const std::string& condition, const std::string& stackTrace, eng::LogType type);

    std::vector<eng::Ref<SharedManager<>>> _managers;
    bool _isDirectorReady = false;
    static inline eng::Ref<AppDirector> _instance;
    std::vector<int32_t> _qualitySettingsNames;
};

template <class B>
void AppDirector::Reflect(B& t) {
    t.Field("_managers", &AppDirector::_managers);
    t.Field("_isDirectorReady", &AppDirector::_isDirectorReady);
    t.Field("_qualitySettingsNames", &AppDirector::_qualitySettingsNames);
}

}  // namespace silicone
