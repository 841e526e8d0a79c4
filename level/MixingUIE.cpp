/*
 * Drives the mixing overlay from the save record and the event hub. CreateTipItems is the centre:
 * it drops the old tips, looks up the stage the record names, brings the menu up and makes one tip
 * per recipe colour. Falling cubes are then matched to those tips by colour and reveal Clear and
 * Next, while a clear event rebuilds the tips. The level must be set before Setup, because without
 * it the overlay only fades itself out.
 */
#include "level/MixingUIE.h"

#include "app/EventsManager.h"
#include "data/GameInfo.h"
#include "data/LevelMeta.h"
#include "level/AccuracyCounterUIE.h"
#include "level/TipItem.h"
#include "mixing/ColorMixer.h"
#include "platform/codecs.h"
#include "platform/render/AssetCodecs.h"
#include "platform/tween/TweenUI.h"

namespace silicone {

ENG_REGISTER(MixingUIE)

void MixingUIE::Awake() {
    EventsManager::OnMixingStarted.Add(this, &MixingUIE::OnMixingStarted);
    EventsManager::OnColorCubeFall.Add(this, &MixingUIE::OnColorCubeFall);
    EventsManager::OnClearSilicone.Add(this, &MixingUIE::OnClearSilicone);
    EventsManager::OnKnifeReachEnd.Add(this, &MixingUIE::CloseMenu);
}

void MixingUIE::OnDestroy() {
    // The hub's events are static and can outlive this overlay, so each Add in Awake needs its
    // matching Remove here.
    EventsManager::OnMixingStarted.Remove(this, &MixingUIE::OnMixingStarted);
    EventsManager::OnColorCubeFall.Remove(this, &MixingUIE::OnColorCubeFall);
    EventsManager::OnClearSilicone.Remove(this, &MixingUIE::OnClearSilicone);
    EventsManager::OnKnifeReachEnd.Remove(this, &MixingUIE::CloseMenu);
}

void MixingUIE::Setup() {
    _coloredCubesAmount.clear();
    _tipItems.clear();
    CreateTipItems();
}

void MixingUIE::UpdateData() {
    CreateTipItems();
}

const Stage* MixingUIE::CurrentStage() const {
    if (!_levelMeta || !GameInfo::Level::isInitialized) return nullptr;
    // Checked before Data is asked for the level, so a level without a record gives null here.
    if (!GameInfo::Level::LevelDatas.count(_levelMeta)) return nullptr;
    return _levelMeta->GetStage(GameInfo::Level::Data(_levelMeta).StageID());
}

TipItem* MixingUIE::TipOf(eng::Color color) const {
    const auto it = _coloredCubesAmount.find(Key(color));
    return it == _coloredCubesAmount.end() ? nullptr : it->second.get();
}

void MixingUIE::CreateTipItems() {
    for (auto it = _tipItems.rbegin(); it != _tipItems.rend(); ++it)
        if (TipItem* tip = it->get()) eng::Destroy(&tip->gameObject());
    _tipItems.clear();
    _coloredCubesAmount.clear();
    if (!_levelMeta || _levelMeta->Stages().empty()) {
        VisibilityState(false);
        return;
    }
    const Stage* stage = CurrentStage();
    if (!stage) {
        // The record names a stage the level does not have: nothing to show.
        VisibilityState(false);
        return;
    }
    if (eng::Image* swatch = _targetColorImage.get()) swatch->color = stage->TargetColor();
    ShowMenu();
    eng::Transform* container = _colorTipsContainer.get();
    if (!_colorTipPrefab) {
        // ShowMenu has already run, so the target colour still shows even though no tips can be
        // made.
        print("no tip template: the recipe is not shown");
        return;
    }
    for (const ColorSettings& setting : stage->GetColorSettings()) {
        // A zero amount gets no tip, and a repeated colour keeps its first entry: red 2, red 3,
        // blue 0 gives a single red tip asking for 2.
        if (setting.Amount() == 0 || _coloredCubesAmount.count(Key(setting.Color()))) continue;
        eng::GameObject* go = eng::InstantiatePrefab(_colorTipPrefab, container);
        TipItem* tip = go ? go->GetComponent<TipItem>() : nullptr;
        if (!tip) continue;
        tip->Setup(setting.Color(), setting.Amount());
        _tipItems.emplace_back(tip);
        _coloredCubesAmount.emplace(Key(setting.Color()), tip);
    }
}

void MixingUIE::ShowMenu() {
    VisibilityState(true);
    if (eng::Image* back = _sceneBackground.get(); back && _mixingBackground) back->sprite = _mixingBackground.get();
    if (eng::CanvasGroup* title = _targetTitle.get()) title->alpha = 1.0f;
    if (AccuracyCounterUIE* counter = _accuracyCounter.get()) counter->Hide();
    ClearButtonState(false);
    NextButtonState(false);
}

void MixingUIE::CloseMenu() {
    VisibilityState(false);
}

void MixingUIE::Fade(eng::CanvasGroup* group, bool visible, float time) {
    if (!group) return;
    // A fade still running on this group would go on pulling its alpha towards the old goal.
    eng::Tweens::KillTarget(*group);
    eng::TweenFade(*this, *group, visible ? 1.0f : 0.0f, time);
    // Input follows the new state at once, not at the end of the fade, so a button that is fading
    // out no longer takes presses.
    group->interactable = visible;
    group->blocksRaycasts = visible;
}

void MixingUIE::VisibilityState(bool visible) {
    Fade(_menuCG.get(), visible, _menuFadeTime);
}

void MixingUIE::ClearButtonState(bool visible) {
    Fade(_clearButtonCG.get(), visible, _clearButtonFadeTime);
    _isClearButtonVisible = visible;
}

void MixingUIE::NextButtonState(bool visible) {
    Fade(_nextButtonCG.get(), visible, _nextButtonFadeTime);
}

void MixingUIE::ShowClearButton() {
    if (_isTutorialDone) ClearButtonState(true);
}
void MixingUIE::ShowNextButton() {
    if (_isTutorialDone) NextButtonState(true);
}
void MixingUIE::ShowNextButtonIgnoreTutorial() {
    NextButtonState(true);
}
void MixingUIE::HideClearButton() {
    ClearButtonState(false);
}
void MixingUIE::HideNextButton() {
    NextButtonState(false);
}

void MixingUIE::HandleColorCube(eng::Color color) {
    const Stage* stage = CurrentStage();
    // A cube whose colour is not in the recipe advances no tip.
    if (!stage || stage->GetAmount(color) == 0) return;
    if (TipItem* tip = TipOf(color)) tip->AddAmount();
}

void MixingUIE::OnClearPressed() {
    if (eng::CanvasGroup* title = _targetTitle.get()) title->alpha = 1.0f;
    if (AccuracyCounterUIE* counter = _accuracyCounter.get()) counter->Hide();
    EventsManager::SendClearSilicone(5);
}

void MixingUIE::OnNextPressed() {
    const ColorMixer* mixer = ColorMixer::Instance();
    // The mixer's result is a fraction, so 0.87 is passed on as 87; with no mixer the count shows
    // 0.
    if (AccuracyCounterUIE* counter = _accuracyCounter.get())
        counter->Show((mixer ? mixer->ResultPercent() : 0.0f) * 100.0f);
    if (eng::CanvasGroup* title = _targetTitle.get()) title->alpha = 0.0f;
    HideNextButton();
}

void MixingUIE::OnColorCubeFall(eng::Color color) {
    HandleColorCube(color);
    // The first cube brings both buttons, even if its colour is outside the recipe.
    // ClearButtonState sets the flag at once, so later cubes do not restart the fades, and Next,
    // once pressed, stays hidden until Clear has been hidden again.
    if (!_isClearButtonVisible && _isTutorialDone) {
        ShowClearButton();
        ShowNextButton();
    }
}

void MixingUIE::OnClearSilicone(int32_t) {
    CreateTipItems();
    // CreateTipItems hides the buttons only by way of ShowMenu, which its early returns skip, so
    // both are hidden here as well.
    ClearButtonState(false);
    NextButtonState(false);
}

void MixingUIE::OnRestoringFinished() {
    _isTutorialDone = true;
    // The rebuild also brings the menu back through ShowMenu, provided the record names a valid
    // stage.
    CreateTipItems();
}

}  // namespace silicone
