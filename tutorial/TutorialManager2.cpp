/*
 * Turns calls from the game into hints: a guard flag drops repeats, then the hint is shown
 * directly or from a coroutine after a short delay. For the timed hints, StartClosing clears the
 * other hints and begins a countdown. Progress has two layers, the stored flags read once in Start
 * and the in-memory flags that block a repeat within the run. The colour mixing sequence also
 * pauses midway until SetNextColor(true) arrives.
 */
#include "tutorial/TutorialManager2.h"

#include "platform/codecs.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "shop/ColorPurchaseController.h"

namespace silicone {

ENG_REGISTER(TutorialManager2)

namespace {

// An empty reference is skipped, so callers need not check whether a hint is assigned.
void Show(const eng::Ref<eng::GameObject>& hint, bool visible) {
    if (eng::GameObject* go = hint.get()) go->SetActive(visible);
}

// A stored step flag: a missing key leaves the start value, any non-zero value reads as done.
void Load(const char* key, bool& field) {
    if (eng::PlayerPrefs::HasKey(key)) field = eng::PlayerPrefs::GetInt(key, 0) != 0;
}

}  // namespace

void TutorialManager2::Awake() {
    instance_ = this;
    SetCurrent(this);
}

void TutorialManager2::Start() {
    // Closing walks this list to clear the other hints, so a hint left out of it would stay
    // visible beside the next one.
    tutList = {ChooseBlue,   ReleaseToMachine, CutSilicone,    ThrowToMan,
               ChooseYellow, UnlockYellow,     UnlockCharacter};
    if (eng::PlayerPrefs::HasKey(kTutorialDoneKey)) {
        boolValue = eng::PlayerPrefs::GetInt(kTutorialDoneKey, 0);
        isTutorialDone = boolValue != 0;
    }
    Load(kColorMixDoneKey, colorMixDone);
    Load(kUnlockCharacterDoneKey, unlockCharacterDone);
    Load(kCutSiliconeKey, cutSilicone);
    Load(kThrowManDoneKey, throwManDone);
    Load(kNewColorDoneKey, newColorDone);
}

void TutorialManager2::OnDestroy() {
    // Both registrations are compared first, so destroying an older manager does not unregister a
    // newer one that has replaced it.
    if (instance_ == this) instance_.reset();
    if (Current() == this) SetCurrent(nullptr);
}

eng::GameObject* TutorialManager2::HintObject(Hint hint) const {
    switch (hint) {
        case Hint::ChooseBlue:
            return ChooseBlue.get();
        case Hint::ReleaseToMachine:
            return ReleaseToMachine.get();
        case Hint::CutSilicone:
            return CutSilicone.get();
        case Hint::ThrowToMan:
            return ThrowToMan.get();
        case Hint::ChooseYellow:
            return ChooseYellow.get();
        case Hint::UnlockYellow:
            return UnlockYellow.get();
        case Hint::UnlockCharacter:
            return UnlockCharacter.get();
    }
    // Reached only by a value outside the cases above; HideHint then does nothing.
    return nullptr;
}

void TutorialManager2::HideHint(Hint hint) {
    if (eng::GameObject* go = HintObject(hint)) go->SetActive(false);
}

void TutorialManager2::StartClosing(const eng::Ref<eng::GameObject>& hint) {
    StartCoroutine(Closing(hint));
}

// Taken by value because the coroutine still uses the hint after the wait, when a reference
// argument might no longer be valid.
eng::Routine TutorialManager2::Closing(eng::Ref<eng::GameObject> hint) {
    for (const auto& other : tutList)
        if (other.get() != hint.get()) Show(other, false);
    co_await eng::WaitForSeconds{kHintLifetime};
    Show(hint, false);
}

void TutorialManager2::ChooseBlueFunc() {
    // Rearms ReleaseToMachineFunc, which shows its hint once per colour choice.
    DragMachineBool = false;
    Show(ChooseBlue, true);
}

void TutorialManager2::ChooseYellowFunc() {
    DragMachineBool = false;
    Show(ChooseYellow, true);
}

void TutorialManager2::ReleaseToMachineFunc() {
    if (DragMachineBool) return;
    DragMachineBool = true;
    Show(ChooseBlue, false);
    Show(ChooseYellow, false);
    Show(ReleaseToMachine, true);
    StartClosing(ReleaseToMachine);
}

void TutorialManager2::CutSiliconeFunc() {
    if (cutSilicone || TapToOutPutBool) return;
    // Set before the delay, so a second call within those 0.15 s cannot start another ShowCut. The
    // stored key takes effect only when Start next loads it.
    TapToOutPutBool = true;
    StartCoroutine(ShowCut());
}

eng::Routine TutorialManager2::ShowCut() {
    co_await eng::WaitForSeconds{kHintShowDelay};
    Show(ReleaseToMachine, false);
    Show(CutSilicone, true);
    eng::PlayerPrefs::SetInt(kCutSiliconeKey, 1);
    StartClosing(CutSilicone);
}

void TutorialManager2::ThrowToManFunc() {
    if (throwManDone || DragCustomer) return;
    DragCustomer = true;
    StartCoroutine(ShowThrow());
}

eng::Routine TutorialManager2::ShowThrow() {
    co_await eng::WaitForSeconds{kHintShowDelay};
    Show(ReleaseToMachine, false);
    // The cutting hint may still be inside its 6 s lifetime when the customer step begins.
    Show(CutSilicone, false);
    Show(ThrowToMan, true);
    eng::PlayerPrefs::SetInt(kThrowManDoneKey, 1);
    StartClosing(ThrowToMan);
}

void TutorialManager2::GetNewColor() {
    if (newColorDone || TapToNewColorBool) return;
    StartCoroutine(UnlockColorRoutine());
    eng::PlayerPrefs::SetInt(kNewColorDoneKey, 1);
}

eng::Routine TutorialManager2::UnlockColorRoutine() {
    const BuyControl* tag = unlockYellowBuyControl.get();
    // Without a buy control nothing is shown either, although GetNewColor stores the step all the
    // same.
    if (!tag || tag->ActiveValue != 0.0f) co_return;  // the second colour is paid for
    Show(UnlockYellow, true);
    StartClosing(UnlockYellow);
    co_await eng::WaitForSeconds{kUnlockYellowLifetime};
    // Comes at 3.5 s, ahead of the 6 s hide in Closing, so here StartClosing mainly serves to
    // clear the other hints.
    Show(UnlockYellow, false);
}

void TutorialManager2::GetColorMerge() {
    if (colorMixDone || ColorMergeBool) return;
    StartCoroutine(ColorMergeRoutine());
    eng::PlayerPrefs::SetInt(kColorMixDoneKey, 1);
}

eng::Routine TutorialManager2::ColorMergeRoutine() {
    co_await eng::WaitForSeconds{kColorMergeDelay};
    // Cleared before the first hint so that the wait below needs a fresh SetNextColor(true), not
    // one left from an earlier colour.
    nextColor = false;
    DragMachineBool = false;
    Show(ChooseBlue, true);
    StartClosing(ChooseBlue);
    co_await eng::WaitUntil{[this] { return nextColor; }};
    Show(ChooseBlue, false);
    Show(ReleaseToMachine, false);
    // Cleared again because the first colour's release set it; otherwise the release hint would
    // not appear for the second colour.
    DragMachineBool = false;
    // No countdown is started for this hint; ReleaseToMachineFunc hides it once the second colour
    // is released.
    Show(ChooseYellow, true);
    ColorMergeBool = true;
}

void TutorialManager2::UnlockCharacterFunc() {
    if (unlockCharacterDone || unlockCharacterArea) return;
    if (QueueActive* queue = queueActive.get()) queue->UnlockCustomerArea2();
    Show(UnlockCharacter, true);
    unlockCharacterArea = true;
    eng::PlayerPrefs::SetInt(kUnlockCharacterDoneKey, 1);
}

void TutorialManager2::SetTutorialDone(bool done) {
    const bool finishing = done && !isTutorialDone;
    // Assigned before the calls below, so whatever they read through IsTutorialDone is already the
    // new value. Only a change from false to true goes on to them.
    isTutorialDone = done;
    if (!finishing) return;
    // The purchases it held back are on offer from now on, not only after a restart.
    if (QueueActive* queue = QueueActive::Instance()) queue->OfferHeldBack();
    if (ColorPurchaseController* colors = ColorPurchaseController::Instance()) colors->OfferHeldBack();
}

void TutorialManager2::UnlockRedColor() {
    redCustomerCounter = 1;
}

}  // namespace silicone
