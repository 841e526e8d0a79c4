/*
 * Fills the provisional select panel with a button per catalogue level and, once a level is
 * chosen, with buttons for its stages' damages. The choice arrives through the OnLevelChoosed
 * event, which this component listens to from Awake to OnDestroy. A separate set of methods shows
 * and hides the debug menu and its button.
 */
#include "level/MixingSceneTEMP.h"

#include "app/EventsManager.h"
#include "app/SiliconeDirector.h"
#include "data/GameInfo.h"
#include "data/LevelMeta.h"
#include "level/LevelButtonTEMP.h"
#include "level/StageButtonTEMP.h"
#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(MixingSceneTEMP)

void MixingSceneTEMP::Awake() {
    EventsManager::OnLevelChoosed.Add(this, &MixingSceneTEMP::OnLevelChoosed);
}

void MixingSceneTEMP::OnDestroy() {
    EventsManager::OnLevelChoosed.Remove(this, &MixingSceneTEMP::OnLevelChoosed);
}

void MixingSceneTEMP::Start() {
    Initialize();
}

void MixingSceneTEMP::Initialize() {
    _stageButtons.clear();
    CreateLevelButtons();
}

void MixingSceneTEMP::CreateLevelButtons() {
    for (auto it = _levelButtons.rbegin(); it != _levelButtons.rend(); ++it)
        if (LevelButtonTEMP* button = it->get()) eng::Destroy(&button->gameObject());
    _levelButtons.clear();
    const GameInfo* info = GameInfo::Game::gameInfo.get();
    if (!_levelButtonPrefab || !info) return;
    // Catalogue order (the record's own order may differ, for a record older than the catalogue).
    int32_t index = 0;
    for (const auto& asset : info->LevelMetasList()) {
        const LevelMeta* levelMeta = asset.get();
        eng::GameObject* go = eng::InstantiatePrefab(_levelButtonPrefab, _levelButtonsContainer.get());
        if (LevelButtonTEMP* button = go ? go->GetComponent<LevelButtonTEMP>() : nullptr) {
            button->Setup(levelMeta, index);
            _levelButtons.emplace_back(button);
        }
        // Counted even when no button came out of the prefab, so later buttons keep their
        // catalogue index.
        ++index;
    }
}

// Replaces the stage buttons with one per damage, not one per stage: stages with 2 and 3 damages
// give 5 buttons, each carrying its stage and damage IDs. A null level just leaves the row empty.
void MixingSceneTEMP::CreateStageButtons(const LevelMeta* levelMeta) {
    for (auto it = _stageButtons.rbegin(); it != _stageButtons.rend(); ++it)
        if (StageButtonTEMP* button = it->get()) eng::Destroy(&button->gameObject());
    _stageButtons.clear();
    if (!levelMeta || !_stageButtonPrefab) return;
    for (const Stage& stage : levelMeta->Stages())
        for (const DamageSettings& damage : stage.GetDamageSettingsList()) {
            eng::GameObject* go = eng::InstantiatePrefab(_stageButtonPrefab, _stagesButtonsContainer.get());
            StageButtonTEMP* button = go ? go->GetComponent<StageButtonTEMP>() : nullptr;
            if (!button) continue;
            button->Setup(levelMeta, stage.GetStageID(), damage.GetDamageID());
            _stageButtons.emplace_back(button);
        }
}

void MixingSceneTEMP::OnLevelChoosed(const LevelMeta* levelMeta) {
    CreateStageButtons(levelMeta);
    StagesVisibilityState(levelMeta && !levelMeta->Stages().empty());
}

// Changes alpha only. OnLevelChoosed hides the group just when the level is null or has no stages,
// and by then CreateStageButtons has already removed the old buttons.
void MixingSceneTEMP::StagesVisibilityState(bool show) {
    if (eng::CanvasGroup* group = _stagesCG.get()) group->alpha = show ? 1.0f : 0.0f;
}

// Input goes together with alpha, because a group that is merely transparent would still catch
// taps meant for what lies beneath. The flag is stored even without a group, as OnDebugPressed
// toggles from it.
void MixingSceneTEMP::VisibilityState(bool show) {
    if (eng::CanvasGroup* group = _menuCG.get()) {
        group->alpha = show ? 1.0f : 0.0f;
        group->interactable = show;
        group->blocksRaycasts = show;
    }
    _isDebugShowing = show;
}

void MixingSceneTEMP::OnDebugPressed() {
    if (!SiliconeDirector::EnableDebug()) return;
    VisibilityState(!_isDebugShowing);
}

// Loads the active scene again by its build index, in place of the current one; without an active
// scene nothing happens.
void MixingSceneTEMP::OnReloadScenePressed() {
    eng::SceneManager& scenes = engine().scenes;
    if (const eng::Scene* active = scenes.GetActiveScene())
        scenes.LoadScene(active->buildIndex(), eng::LoadSceneMode::Single);
}

// Reveals the button only; the menu waits for a press.
void MixingSceneTEMP::EnableDebug() {
    if (eng::GameObject* button = _debugButton.get()) button->SetActive(true);
}

void MixingSceneTEMP::DisableDebug() {
    _isDebugShowing = false;
    if (eng::GameObject* button = _debugButton.get()) button->SetActive(false);
    // The menu closes along with its button, which would otherwise be the missing means of closing
    // it.
    VisibilityState(false);
}

}  // namespace silicone
