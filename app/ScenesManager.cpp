/*
 * Loads and unloads scenes by name through the engine's scene manager, with Awake publishing the
 * component as the static instance. StartGame requests both game scenes and stores their
 * operations in _scenesToLoad; the LoadingScreen coroutine then waits for these in turn and
 * unloads the deformation scene.
 */
#include "app/ScenesManager.h"

#include <stdexcept>

#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(ScenesManager)

void ScenesManager::Awake() {
    instance = this;
}

void ScenesManager::LoadScene(Scenes scene) {
    engine().scenes.LoadSceneAsync(ScenesName(scene), eng::LoadSceneMode::Additive);
}

void ScenesManager::UnloadScene(Scenes scene) {
    engine().scenes.UnloadSceneAsync(ScenesName(scene));
}

void ScenesManager::ShowMixingScene() {
    LoadScene(Scenes::Silicone_Mixing);
}
void ScenesManager::HideMixingScene() {
    UnloadScene(Scenes::Silicone_Mixing);
}
void ScenesManager::ShowDeformationScene() {
    LoadScene(Scenes::Silicone_Deformation);
}
void ScenesManager::HideDeformationScene() {
    UnloadScene(Scenes::Silicone_Deformation);
}

void ScenesManager::StartGame() {
    eng::SceneManager& scenes = engine().scenes;
    // Single mode replaces the open scenes, so this request comes before the additive one.
    _scenesToLoad.push_back(
        scenes.LoadSceneAsync(ScenesName(Scenes::Silicone_Mixing), eng::LoadSceneMode::Single));
    _scenesToLoad.push_back(
        scenes.LoadSceneAsync(ScenesName(Scenes::Silicone_Deformation), eng::LoadSceneMode::Additive));
    StartCoroutine(LoadingScreen());
}

eng::Routine ScenesManager::LoadingScreen() {
    float totalProgress = 0.0f;
    for (eng::AsyncOperation* load : _scenesToLoad) {
        // A null entry means no load began, so there is nothing to wait for.
        if (!load) throw std::runtime_error("ScenesManager: a scene to load has no load operation");
        // Polls once per frame; an operation that is already done adds no wait.
        while (!load->isDone) {
            totalProgress += load->progress;
            co_await eng::NextFrame{};
        }
    }
    (void)totalProgress;  // summed but shown nowhere
    UnloadScene(Scenes::Silicone_Deformation);
}

}  // namespace silicone
