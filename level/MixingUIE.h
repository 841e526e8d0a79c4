// The mixing phase's screen overlay: the stage's target colour, one tip per recipe colour, the Clear
// and Next buttons, the accuracy count after Next, driven by the event hub's mixing events.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "app/UIElement.h"
#include "level/AccuracyCounterUIE.h"
#include "level/TipItem.h"
#include "platform/assets.h"
#include "platform/math.h"
#include "platform/prefab.h"
#include "platform/render/Sprite.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace silicone {


class LevelMeta;
class Stage;


// Holds the overlay's scene references and the tips built for the current stage. The references
// may be left unset: the code tests each one before use and skips that part of the screen. Call
// SetLevelMeta before Setup or UpdateData, as both build from the stored level.
class MixingUIE final : public UIElement {
    ENG_COMPONENT(MixingUIE, UIElement)
public:
    template <class B>
    static void Reflect(B& t);

    // The level played; set by the level flow before Setup.
    void SetLevelMeta(const LevelMeta* levelMeta) { _levelMeta = levelMeta; }
    const LevelMeta* GetLevelMeta() const { return _levelMeta; }

    void Setup();
    // Rebuilds for the stage the record names now; the old tips are destroyed, and the amounts
    // counted on them go too.
    void UpdateData();
    void CreateTipItems();
    void ShowMenu();
    void CloseMenu();
    void VisibilityState(bool visible);
    void ClearButtonState(bool visible);
    void NextButtonState(bool visible);
    void ShowClearButton();
    void ShowNextButton();
    // Skips the _isTutorialDone test that ShowNextButton makes, so Next can be offered while the
    // tutorial still runs.
    void ShowNextButtonIgnoreTutorial();
    void HideClearButton();
    void HideNextButton();
    void HandleColorCube(eng::Color color);
    void OnClearPressed();
    void OnNextPressed();
    void OnMixingStarted() {}
    void OnColorCubeFall(eng::Color color);
    // The id is ignored: a clear of whichever machine resets the tips and both buttons.
    void OnClearSilicone(int32_t machineID);
    void OnRestoringFinished();
    // The level tutorial is over (or not running): Clear and Next come with the first cube.
    void MarkTutorialDone() { _isTutorialDone = true; }

    bool IsTutorialDone() const { return _isTutorialDone; }
    bool IsClearButtonVisible() const { return _isClearButtonVisible; }
    const std::vector<eng::Ref<TipItem>>& TipItems() const { return _tipItems; }
    // Null when no tip has exactly this colour; the result is good only until the next
    // CreateTipItems.
    TipItem* TipOf(eng::Color color) const;
    AccuracyCounterUIE* AccuracyCounter() const { return _accuracyCounter.get(); }
    eng::CanvasGroup* MenuCG() const { return _menuCG.get(); }
    eng::CanvasGroup* ClearButtonCG() const { return _clearButtonCG.get(); }
    eng::CanvasGroup* NextButtonCG() const { return _nextButtonCG.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    // The stage the record names for _levelMeta, or null.
    const Stage* CurrentStage() const;
    void Fade(eng::CanvasGroup* group, bool visible, float time);

    // Colours keyed by their exact channel values.
    using ColorKey = std::tuple<float, float, float, float>;
    // Compares without tolerance, so a red of 0.5 and one of 0.501 are different colours, as are
    // two colours that differ only in alpha.
    static ColorKey Key(eng::Color c) { return {c.r, c.g, c.b, c.a}; }

    float _menuFadeTime = 0.25f;
    float _clearButtonFadeTime = 0.2f;
    float _nextButtonFadeTime = 0.2f;
    eng::Ref<eng::Image> _targetColorImage;
    eng::Ref<eng::Image> _sceneBackground;
    eng::Asset<eng::Prefab> _colorTipPrefab;
    eng::Ref<eng::Transform> _colorTipsContainer;
    eng::Ref<eng::CanvasGroup> _clearButtonCG;
    eng::Ref<eng::CanvasGroup> _nextButtonCG;
    eng::Ref<eng::CanvasGroup> _menuCG;
    eng::Ref<eng::Sprite> _mixingBackground;
    eng::Ref<AccuracyCounterUIE> _accuracyCounter;
    eng::Ref<eng::CanvasGroup> _targetTitle;
    // Looks up the tips in _tipItems by colour. CreateTipItems clears and fills both together;
    // changing one alone would leave cubes counting on tips that are gone, or on none.
    std::map<ColorKey, eng::Ref<TipItem>> _coloredCubesAmount;
    std::vector<eng::Ref<TipItem>> _tipItems;
    // Not owned, so the level must outlive its use here; null makes CreateTipItems hide the menu.
    const LevelMeta* _levelMeta = nullptr;
    // The state last asked of the Clear button, set when its fade starts, so the alpha may still
    // lag behind it.
    bool _isClearButtonVisible = false;
    // While false, ShowClearButton and ShowNextButton do nothing. No method of this class sets it
    // back to false.
    bool _isTutorialDone = false;
};

template <class B>
void MixingUIE::Reflect(B& t) {
    using M = MixingUIE;
    t.Field("_menuFadeTime", &M::_menuFadeTime);
    t.Field("_clearButtonFadeTime", &M::_clearButtonFadeTime);
    t.Field("_nextButtonFadeTime", &M::_nextButtonFadeTime);
    t.Field("_targetColorImage", &M::_targetColorImage);
    t.Field("_sceneBackground", &M::_sceneBackground);
    t.Field("_colorTipPrefab", &M::_colorTipPrefab);
    t.Field("_colorTipsContainer", &M::_colorTipsContainer);
    t.Field("_clearButtonCG", &M::_clearButtonCG);
    t.Field("_nextButtonCG", &M::_nextButtonCG);
    t.Field("_menuCG", &M::_menuCG);
    t.Field("_mixingBackground", &M::_mixingBackground);
    t.Field("_accuracyCounter", &M::_accuracyCounter);
    t.Field("_targetTitle", &M::_targetTitle);
    t.Field("_tipItems", &M::_tipItems);
    t.Field("_isClearButtonVisible", &M::_isClearButtonVisible);
    t.Field("_isTutorialDone", &M::_isTutorialDone);
    t.Method("OnClearPressed", &M::OnClearPressed);
    t.Method("OnNextPressed", &M::OnNextPressed);
    t.Method("ShowNextButtonIgnoreTutorial", &M::ShowNextButtonIgnoreTutorial);
}

}  // namespace silicone
