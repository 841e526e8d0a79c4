#include "platform/engine.h"
#include "platform/prefs.h"

namespace eng {

namespace {

// Holds the engine's store. Its users flush it when it matters (the game on pause, quit and purchases);
// besides, whatever changed in a frame reaches the disk in the background within about a second, so a
// crash loses at most the last moments of play.
class PrefsSystem final : public EngineSystem {
public:
    explicit PrefsSystem(Engine& engine) : engine_(engine) {}
    void EndFrame() override {
        if (prefs) prefs->SaveSoon(engine_.time.unscaledTime);
    }
    std::unique_ptr<Prefs> prefs;

private:
    Engine& engine_;
};

const SystemInstallerRegistrar kPrefsInstaller(10, "store", [](Engine& engine, const LaunchOptions& options) {
    Prefs::Install(engine, options.dataDir);
});

}  // namespace

Prefs* Prefs::Of(Engine& engine) {
    auto* system = engine.GetSystem<PrefsSystem>();
    return system ? system->prefs.get() : nullptr;
}

Prefs& Prefs::InstallInMemory(Engine& engine) {
    auto* system = engine.GetSystem<PrefsSystem>();
    if (!system) system = engine.AddSystem(std::make_unique<PrefsSystem>(engine));
    system->prefs = std::make_unique<Prefs>();
    return *system->prefs;
}

Prefs& Prefs::Install(Engine& engine, std::string_view dataDir) {
    auto* system = engine.GetSystem<PrefsSystem>();
    if (!system) system = engine.AddSystem(std::make_unique<PrefsSystem>(engine));
    system->prefs.reset();  // closes the old file before the new one opens (it may be the same)
    system->prefs = std::make_unique<Prefs>(ResolveDataDir(dataDir));
    return *system->prefs;
}

}  // namespace eng
