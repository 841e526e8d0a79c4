// A scene that plays the shop (it holds a GameManager) must have a sound manager: its machine and
// silicone sounds go through it. The check runs when such a scene becomes active and stops the game
// with one message otherwise.
#include <stdexcept>

#include "audio/SoundManager.h"
#include "mixing/GameManager.h"
#include "platform/app.h"
#include "platform/engine.h"

namespace silicone {

namespace {

class SoundSceneCheck final : public eng::EngineSystem {
public:
    void OnSceneActivated(eng::Scene& scene) override {
        bool shop = false;
        for (const auto& root : scene.roots())
            if (!root->GetComponentsInChildren<GameManager>(true).empty()) shop = true;
        if (shop && !SoundManager::Instance())
            throw std::runtime_error("Scene " + scene.name() + ": the shop has no SoundManager");
    }
};

void InstallSoundSceneCheck(eng::Engine& engine, const eng::LaunchOptions&) {
    engine.AddSystem(std::make_unique<SoundSceneCheck>());
}

const eng::SystemInstallerRegistrar kSoundSceneCheck{81, "sound scene check", &InstallSoundSceneCheck};

}  // namespace

}  // namespace silicone
