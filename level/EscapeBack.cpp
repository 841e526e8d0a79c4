#include "level/EscapeBack.h"

#include "data/GameInfo.h"
#include "level/MixingSceneTEMP.h"
#include "level/LevelFlow.h"
#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(EscapeBack)

void EscapeBack::Update() {
    const eng::Input& input = engine().input;
    if (input.GetKeyDown("Escape") || input.GetKeyDown("AC Back")) GoBack();
}

bool EscapeBack::GoBack() {
    // A scene change already on its way: the key has nothing left to close or leave.
    if (GameInfo::Game::IsLoading()) return false;
    if (MixingSceneTEMP* panel = _selectPanel.get(); panel && panel->IsDebugShowing()) {
        panel->VisibilityState(false);
        return true;
    }
    for (auto it = _windows.rbegin(); it != _windows.rend(); ++it) {
        eng::GameObject* window = it->get();
        if (!window || !window->activeInHierarchy()) continue;
        window->SetActive(false);
        return true;
    }
    if (_scene.empty() || _leaving) return false;
    // In the level scene the flow owns the one way out (Home, Next and Try Again share it).
    if (LevelFlow* flow = LevelFlow::Instance()) {
        if (flow->IsLeaving()) return false;
        _leaving = true;
        eng::Log::Info("Back to " + _scene);
        flow->OnHomePressed();
        return true;
    }
    _leaving = true;
    eng::Log::Info("Back to " + _scene);
    if (GameInfo::Game::gameInfo)
        GameInfo::Game::LoadScene(std::string_view(_scene));
    else
        engine().scenes.LoadScene(_scene, eng::LoadSceneMode::Single);
    return true;
}

}  // namespace silicone
