// The shop's machine and silicone sounds go through the sound manager: the check runs whenever a scene
// becomes active, and an exception stops the game with one message.
#include "audio/SoundSceneCheck.h"

#include <stdexcept>

#include "audio/SoundManager.h"
#include "mixing/GameManager.h"
#include "platform/app.h"
#include "platform/engine.h"

namespace silicone {

void CheckShopSound(const eng::Scene& scene) {
    bool shop = false;
    for (const auto& root : scene.roots())
        if (!root->GetComponentsInChildren<GameManager>(true).empty()) shop = true;
    if (shop && !SoundManager::Instance())
        throw std::runtime_error("Scene " + scene.name() + ": the shop has no SoundManager");
}

namespace {

class SoundSceneCheck final : public eng::EngineSystem {
public:
    void OnSceneActivated(eng::Scene& scene) override { CheckShopSound(scene); }
};

void InstallSoundSceneCheck(eng::Engine& engine, const eng::LaunchOptions&) {
    engine.AddSystem(std::make_unique<SoundSceneCheck>());
}

const eng::SystemInstallerRegistrar kSoundSceneCheck{81, "sound scene check", &InstallSoundSceneCheck};

}  // namespace

}  // namespace silicone
