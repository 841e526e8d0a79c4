// The provisional select panel of the level scene: a button per level of the catalogue and, for the
// chosen level, a button per damaged place of each of its stages. It hides behind a debug button that
// answers only while the app's debug switch is on.
#pragma once

#include <vector>

#include "app/UIElement.h"
#include "platform/prefab.h"
#include "platform/ui.h"

namespace silicone {

class LevelButtonTEMP;
class LevelMeta;
class StageButtonTEMP;

class MixingSceneTEMP final : public UIElement {
    ENG_COMPONENT(MixingSceneTEMP, UIElement)
public:
    template <class B>
    static void Reflect(B& t);

    void Initialize();
    void CreateLevelButtons();
    void CreateStageButtons(const LevelMeta* levelMeta);
    void OnLevelChoosed(const LevelMeta* levelMeta);
    void StagesVisibilityState(bool show);
    void VisibilityState(bool show);
    void OnDebugPressed();
    void OnReloadScenePressed();
    void EnableDebug();
    void DisableDebug();

    bool IsDebugShowing() const { return _isDebugShowing; }
    const std::vector<eng::Ref<StageButtonTEMP>>& StageButtons() const { return _stageButtons; }
    const std::vector<eng::Ref<LevelButtonTEMP>>& LevelButtons() const { return _levelButtons; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::Asset<eng::Prefab> _stageButtonPrefab;
    eng::Asset<eng::Prefab> _levelButtonPrefab;
    eng::Ref<eng::Transform> _stagesButtonsContainer;
    eng::Ref<eng::Transform> _levelButtonsContainer;
    eng::Ref<eng::CanvasGroup> _stagesCG;
    eng::Ref<eng::CanvasGroup> _menuCG;
    eng::Ref<eng::GameObject> _debugButton;
    std::vector<eng::Ref<StageButtonTEMP>> _stageButtons;
    std::vector<eng::Ref<LevelButtonTEMP>> _levelButtons;
    bool _isDebugShowing = false;
};

template <class B>
void MixingSceneTEMP::Reflect(B& t) {
    t.Field("_stageButtonPrefab", &MixingSceneTEMP::_stageButtonPrefab);
    t.Field("_levelButtonPrefab", &MixingSceneTEMP::_levelButtonPrefab);
    t.Field("_stagesButtonsContainer", &MixingSceneTEMP::_stagesButtonsContainer);
    t.Field("_levelButtonsContainer", &MixingSceneTEMP::_levelButtonsContainer);
    t.Field("_stagesCG", &MixingSceneTEMP::_stagesCG);
    t.Field("_menuCG", &MixingSceneTEMP::_menuCG);
    t.Field("_debugButton", &MixingSceneTEMP::_debugButton);
    t.Field("_isDebugShowing", &MixingSceneTEMP::_isDebugShowing);
    t.Method("OnDebugPressed", &MixingSceneTEMP::OnDebugPressed);
    t.Method("OnReloadScenePressed", &MixingSceneTEMP::OnReloadScenePressed);
}

}  // namespace silicone
