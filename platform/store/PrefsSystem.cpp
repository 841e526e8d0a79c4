#include "platform/engine.h"
#include "platform/prefs.h"

namespace eng {

namespace {

// Holds the engine's store; the store is flushed by its users (the game flushes on pause and quit).
class PrefsSystem final : public EngineSystem {
public:
    std::unique_ptr<Prefs> prefs;
};

const SystemInstallerRegistrar kInstaller(10, "store", [](Engine& engine, const LaunchOptions& options) {
    Prefs::Install(engine, options.dataDir);
});

}  // namespace

Prefs* Prefs::Of(Engine& engine) {
    auto* system = engine.GetSystem<PrefsSystem>();
    return system ? system->prefs.get() : nullptr;
}

Prefs& Prefs::InstallInMemory(Engine& engine) {
    auto* system = engine.GetSystem<PrefsSystem>();
    if (!system) system = engine.AddSystem(std::make_unique<PrefsSystem>());
    system->prefs = std::make_unique<Prefs>();
    return *system->prefs;
}

Prefs& Prefs::Install(Engine& engine, std::string_view dataDir) {
    auto* system = engine.GetSystem<PrefsSystem>();
    if (!system) system = engine.AddSystem(std::make_unique<PrefsSystem>());
    system->prefs.reset();  // closes the old file before the new one opens (it may be the same)
    system->prefs = std::make_unique<Prefs>(ResolveDataDir(dataDir));
    return *system->prefs;
}

}  // namespace eng
