// Scene operations for the mixing and deformation scenes, bound to controls by the designer.
#pragma once

#include <vector>

#include "app/Scenes.h"
#include "platform/app.h"
#include "platform/scene.h"
#include "platform/schedule.h"

namespace silicone {

class ScenesManager : public eng::Component {
    ENG_COMPONENT(ScenesManager, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    // Null until an Awake has run; a later Awake on another ScenesManager replaces the earlier
    // one.
    static ScenesManager* Instance() { return instance.get(); }

    void LoadScene(Scenes scene);
    void UnloadScene(Scenes scene);
    void ShowMixingScene();
    void HideMixingScene();
    void ShowDeformationScene();
    void HideDeformationScene();
    void StartGame();

    void Awake() override;

private:
    // Started by StartGame once _scenesToLoad is filled, since it walks that list; throws on a
    // null entry.
    eng::Routine LoadingScreen();

    static inline eng::Ref<ScenesManager> instance;
    // Operations in the order they were requested; raw pointers that this class does not delete.
    std::vector<eng::AsyncOperation*> _scenesToLoad;
};

// Lists by name the methods that take no argument; LoadScene and UnloadScene need a Scenes value
// and are left out.
template <class B>
void ScenesManager::Reflect(B& t) {
    t.Method("ShowMixingScene", &ScenesManager::ShowMixingScene);
    t.Method("HideMixingScene", &ScenesManager::HideMixingScene);
    t.Method("ShowDeformationScene", &ScenesManager::ShowDeformationScene);
    t.Method("HideDeformationScene", &ScenesManager::HideDeformationScene);
    t.Method("StartGame", &ScenesManager::StartGame);
}

}  // namespace silicone
