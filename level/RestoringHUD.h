// The restoring phase's overlay: one indicator per damaged place of the level in stage order (filled
// once the place is done; the current one haloed, showing how full it is), a Next / Complete button label, and a hide container and indicator row
// that fade apart from the HUD itself. Fades in by itself when mixing finishes; the restoring
// controller and the level tutorial call the rest.
#pragma once

#include <vector>

#include "app/UIElement.h"
#include "data/DamageID.h"
#include "data/LevelData.h"
#include "data/StageID.h"
#include "level/DamageIndicator.h"
#include "platform/assets.h"
#include "platform/prefab.h"
#include "platform/render.h"
#include "platform/render/Sprite.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace silicone {

class LevelMeta;

class RestoringHUD final : public UIElement {
    ENG_COMPONENT(RestoringHUD, UIElement)
public:
    // Seconds between folding the hide container away and folding the indicator row.
    static constexpr float kIndicatorsHideDelay = 0.7f;

    template <class B>
    static void Reflect(B& t) {
        t.Field("_menuFadeTime", &RestoringHUD::_menuFadeTime);
        t.Field("_hideContainerFadeTime", &RestoringHUD::_hideContainerFadeTime);
        t.Field("_hideContainerFadeEase", &RestoringHUD::_hideContainerFadeEase);
        t.Field("_damageIndicatorPrefab", &RestoringHUD::_damageIndicatorPrefab);
        t.Field("_indicatorsContainer", &RestoringHUD::_indicatorsContainer);
        t.Field("_menuCG", &RestoringHUD::_menuCG);
        t.Field("_hideContainerCG", &RestoringHUD::_hideContainerCG);
        t.Field("_damageIndicatorsCG", &RestoringHUD::_damageIndicatorsCG);
        t.Field("_sceneBackground", &RestoringHUD::_sceneBackground);
        t.Field("_nextButtonTMP", &RestoringHUD::_nextButtonTMP);
        t.Field("_restoringBackground", &RestoringHUD::_restoringBackground);
        t.Field("_indicatorCount", &RestoringHUD::indicatorCount_);
        t.Method("ShowMenu", &RestoringHUD::ShowMenu);
        t.Method("CloseMenu", &RestoringHUD::CloseMenu);
        t.Method("ShowHideContainer", &RestoringHUD::ShowHideContainer);
        t.Method("ShowHideContainerIngoreTutorial", &RestoringHUD::ShowHideContainerIngoreTutorial);
        t.Method("ShowDamageIndicators", &RestoringHUD::ShowDamageIndicators);
        t.Method("HideDamageIndicators", &RestoringHUD::HideDamageIndicators);
        t.Method("HideHideContainer", &RestoringHUD::HideHideContainer);
        t.Method("FillLastHole", &RestoringHUD::FillLastHole);
        t.Method("OnGameOver", &RestoringHUD::OnGameOver);
        t.Method("OnRestoringFinished", &RestoringHUD::OnRestoringFinished);
    }

    void Setup(const LevelMeta* levelMeta);
    void CreateIndicators(const LevelMeta* levelMeta);
    void ShowMenu();
    void CloseMenu();
    void VisibilityState(bool visible);
    void HideContainerVisibilityState(bool visible);
    void DamageIndicatorsVisibilityState(bool visible);
    void ShowHideContainer();
    void ShowHideContainerIngoreTutorial();
    void ShowDamageIndicators();
    void HideDamageIndicators();
    void HideHideContainer();
    void NextButtonState(bool isFinal);
    void OnDamagedPlaceChanged(StageID stageID, DamageID damageID);
    // The current place's indicator shows this fill (0 to 1).
    void ShowCurrentFill(float fill);
    void OnNextStage(StageID stageID, DamageID damageID);
    void FillLastHole();
    void OnGameOver();
    void OnMixingFinished();
    void OnRestoringFinished();

    const std::vector<eng::Ref<DamageIndicator>>& DamageIndicators() const { return _damageIndicators; }
    const LevelData* GetLevelData() const { return _levelData; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Fade(eng::CanvasGroup* group, bool visible, float time, bool setFlags);

    float _menuFadeTime = 0.3f;
    // The hide container and the indicator row fade over this when it is above 0, else _menuFadeTime.
    float _hideContainerFadeTime = 0.0f;
    eng::Ease _hideContainerFadeEase = eng::Ease::OutQuad;
    eng::Asset<eng::Prefab> _damageIndicatorPrefab;
    eng::Ref<eng::RectTransform> _indicatorsContainer;
    eng::Ref<eng::CanvasGroup> _menuCG;
    eng::Ref<eng::CanvasGroup> _hideContainerCG;
    eng::Ref<eng::CanvasGroup> _damageIndicatorsCG;
    eng::Ref<eng::Image> _sceneBackground;
    eng::Ref<eng::Text> _nextButtonTMP;
    eng::Ref<eng::Sprite> _restoringBackground;
    std::vector<eng::Ref<DamageIndicator>> _damageIndicators;
    const LevelData* _levelData = nullptr;
    int indicatorCount_ = 0;
};

}  // namespace silicone
