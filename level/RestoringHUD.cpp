/*
 * Builds a row of indicators, one per damaged place of the whole level, and keeps it in line with
 * the save record. Setup creates the row and must come before OnDamagedPlaceChanged, which marks
 * the places as filled, current or open and picks the button's label. ShowCurrentFill then moves
 * only the current indicator. The menu, the fold-away container and the row fade separately, the
 * row leaving a little after the container.
 */
#include "level/RestoringHUD.h"

#include "app/EventsManager.h"
#include "data/GameInfo.h"
#include "data/LevelMeta.h"
#include "platform/codecs.h"
#include "platform/render/AssetCodecs.h"
#include "platform/tween/TweenUI.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(RestoringHUD)

void RestoringHUD::Awake() {
    EventsManager::OnMixingFinished.Add(this, &RestoringHUD::OnMixingFinished);
}

void RestoringHUD::OnDestroy() {
    EventsManager::OnMixingFinished.Remove(this, &RestoringHUD::OnMixingFinished);
    // These groups are separate references, so fades still running on them are stopped before this
    // component goes.
    for (eng::CanvasGroup* group : {_menuCG.get(), _hideContainerCG.get(), _damageIndicatorsCG.get()})
        if (group) eng::Tweens::KillTarget(*group);
}

void RestoringHUD::Setup(const LevelMeta* levelMeta) {
    CreateIndicators(levelMeta);
}

void RestoringHUD::CreateIndicators(const LevelMeta* levelMeta) {
    for (size_t i = _damageIndicators.size(); i-- > 0;)
        if (DamageIndicator* indicator = _damageIndicators[i].get()) eng::Destroy(&indicator->gameObject());
    _damageIndicators.clear();
    indicatorCount_ = 0;
    // Kept for OnDamagedPlaceChanged, which does nothing while this is null.
    _levelData = levelMeta ? GameInfo::Game::GetLevelData(levelMeta) : nullptr;
    if (!levelMeta) return;
    eng::Transform* parent = _indicatorsContainer ? &_indicatorsContainer->transform() : &transform();
    // The row runs stage by stage, and place by place within a stage. OnDamagedPlaceChanged and
    // FillLastHole both rely on that order.
    for (const Stage& stage : levelMeta->Stages())
        for (const DamageSettings& damage : stage.GetDamageSettingsList()) {
            eng::GameObject* object = eng::InstantiatePrefab(_damageIndicatorPrefab, parent);
            DamageIndicator* indicator = object ? object->GetComponent<DamageIndicator>() : nullptr;
            if (!indicator) continue;
            indicator->SetStageID(stage.GetStageID());
            indicator->SetDamageID(damage.GetDamageID());
            indicator->SetFillColor(stage.TargetColor());
            _damageIndicators.emplace_back(indicator);
        }
    indicatorCount_ = static_cast<int>(_damageIndicators.size());
}

void RestoringHUD::ShowMenu() {
    VisibilityState(true);
    if (eng::Image* background = _sceneBackground.get()) background->sprite = _restoringBackground;
}

void RestoringHUD::CloseMenu() {
    VisibilityState(false);
}

void RestoringHUD::Fade(eng::CanvasGroup* group, bool visible, float time, bool setFlags) {
    if (!group) return;
    eng::Tweens::KillTarget(*group);
    eng::Tween fade = eng::TweenFade(*this, *group, visible ? 1.0f : 0.0f, time);
    // The menu keeps the tween's default ease; the other groups use the one set for the container.
    if (group != _menuCG.get()) fade.SetEase(_hideContainerFadeEase);
    if (setFlags) {
        group->interactable = visible;
        group->blocksRaycasts = visible;
    }
}

void RestoringHUD::VisibilityState(bool visible) {
    Fade(_menuCG.get(), visible, _menuFadeTime, true);
}

void RestoringHUD::HideContainerVisibilityState(bool visible) {
    // A container time of zero or less falls back to the menu's time.
    Fade(_hideContainerCG.get(), visible, _hideContainerFadeTime > 0.0f ? _hideContainerFadeTime : _menuFadeTime,
         true);
}

void RestoringHUD::DamageIndicatorsVisibilityState(bool visible) {
    // Only the alpha changes: the row's own input flags stay as they are.
    Fade(_damageIndicatorsCG.get(), visible, _hideContainerFadeTime > 0.0f ? _hideContainerFadeTime : _menuFadeTime,
         false);
}

void RestoringHUD::ShowHideContainer() {
    // A fold-away still pending must not hide the row that is shown again now.
    CancelInvoke("HideDamageIndicators");
    HideContainerVisibilityState(true);
    ShowDamageIndicators();
}

void RestoringHUD::ShowHideContainerIngoreTutorial() {
    ShowHideContainer();
}

void RestoringHUD::ShowDamageIndicators() {
    DamageIndicatorsVisibilityState(true);
}

void RestoringHUD::HideDamageIndicators() {
    DamageIndicatorsVisibilityState(false);
}

void RestoringHUD::HideHideContainer() {
    HideContainerVisibilityState(false);
    // Scheduled by name; ShowHideContainer cancels it with the same string, so the two must match.
    Invoke("HideDamageIndicators", kIndicatorsHideDelay);
}

void RestoringHUD::NextButtonState(bool isFinal) {
    if (eng::Text* label = _nextButtonTMP.get()) label->SetText(isFinal ? "Complete" : "Next");
}

void RestoringHUD::OnDamagedPlaceChanged(StageID stageID, DamageID damageID) {
    if (!_levelData) return;
    const StageID current = _levelData->StageID();
    bool flag = true;
    for (const auto& ref : _damageIndicators) {
        DamageIndicator* indicator = ref.get();
        if (!indicator) continue;
        // Earlier stages count as filled; in the current stage places are filled up to damageID,
        // and from there the flag stays false. With places A, B in the first stage and A, B, C in
        // the second, being at B of the second gives filled, filled, filled, open, open.
        flag = indicator->StageID() < current || (flag && indicator->DamageID() != damageID);
        indicator->FillState(flag);
        const bool isCurrent = indicator->StageID() == stageID && indicator->DamageID() == damageID;
        indicator->SetCurrent(isCurrent);
        // The current place's progress comes from ShowCurrentFill as the player rubs.
        if (!isCurrent) indicator->SetProgress(flag ? 1.0f : 0.0f);
    }
    const StageData* stage = _levelData->GetStageData(stageID);
    const bool hasDamages = stage && !stage->DamageDatas().empty();
    // The last place of the stage turns the label to Complete; a stage with no places in the
    // record is never asked for its last one.
    NextButtonState(hasDamages && damageID == _levelData->GetLastDamageID(stageID));
}

void RestoringHUD::ShowCurrentFill(float fill) {
    for (const auto& ref : _damageIndicators)
        if (DamageIndicator* indicator = ref.get(); indicator && indicator->IsCurrent()) indicator->SetProgress(fill);
}

void RestoringHUD::OnNextStage(StageID, DamageID) {
    HideHideContainer();
}

void RestoringHUD::FillLastHole() {
    if (_damageIndicators.empty()) return;
    // The back of the row is the last place of the level's last stage, not of the current one.
    if (DamageIndicator* last = _damageIndicators.back().get()) last->FillState(true);
}

void RestoringHUD::OnGameOver() {
    HideHideContainer();
    // With no indicator current, a later ShowCurrentFill changes nothing in the row.
    for (const auto& ref : _damageIndicators)
        if (DamageIndicator* indicator = ref.get()) indicator->SetCurrent(false);
    FillLastHole();
}

void RestoringHUD::OnMixingFinished() {
    ShowMenu();
}

void RestoringHUD::OnRestoringFinished() {
    // The container and the menu fade together, while the row's own fade still waits for its
    // delay.
    HideHideContainer();
    VisibilityState(false);
}

}  // namespace silicone
