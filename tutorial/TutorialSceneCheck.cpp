// The check runs whenever a scene becomes active; an exception stops the game with one message.
#include "tutorial/TutorialSceneCheck.h"

#include <stdexcept>

#include "mixing/GameManager.h"
#include "platform/engine.h"
#include "tutorial/TutorialManager2.h"

namespace silicone {

void CheckShopTutorial(const eng::Scene& scene) {
    bool shop = false, tutorial = false;
    for (const auto& root : scene.roots()) {
        // The level scene's game manager lists its machine at number 5, with 0 to 4 absent.
        for (const GameManager* gm : root->GetComponentsInChildren<GameManager>(true))
            if (gm->MachineCount() == 0 || gm->Machine(0)) shop = true;
        if (!root->GetComponentsInChildren<TutorialManager2>(true).empty()) tutorial = true;
    }
    if (shop && !tutorial)
        throw std::runtime_error("Scene " + scene.name() + ": the shop has no TutorialManager2");
}

namespace {

class TutorialSceneCheck final : public eng::EngineSystem {
public:
    // Nothing is caught here, so the exception travels on to whoever activated the scene.
    void OnSceneActivated(eng::Scene& scene) override { CheckShopTutorial(scene); }
};

// The launch options are ignored, so no option turns the check off here.
void InstallTutorialSceneCheck(eng::Engine& engine, const eng::LaunchOptions&) {
    engine.AddSystem(std::make_unique<TutorialSceneCheck>());
}

// Constructing this static object hands over the installer; nothing else here refers to it.
const eng::SystemInstallerRegistrar kTutorialSceneCheck{82, "tutorial scene check",
                                                        &InstallTutorialSceneCheck};

}  // namespace

}  // namespace silicone
