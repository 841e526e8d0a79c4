// The shop tutorial: seven hint objects shown at the moment the player needs them, and the flags the
// customer generator, the money manager and the purchases read while the tutorial runs. It has no
// loop of its own; the mixing core and the shop call into it. Finished steps are kept in the
// persistent store and skipped at the next launch.
#pragma once

#include <cstdint>
#include <vector>

#include "mixing/ShopTutorialLink.h"
#include "platform/scene.h"
#include "platform/schedule.h"
#include "shop/BuyControl.h"
#include "shop/QueueActive.h"

namespace silicone {

// Holds the tutorial's state and hint objects, and offers them through ShopTutorialLink so that
// callers need not know this class. Awake registers it as the current link and OnDestroy withdraws
// it. The step functions may be called repeatedly, since their flags decide whether anything is
// shown.
class TutorialManager2 final : public eng::Component, public ShopTutorialLink {
    ENG_COMPONENT(TutorialManager2, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    // Persistent keys.
    static constexpr const char* kTutorialDoneKey = "TutorialDone";
    // This key and the four after it are set to 1 when their step is launched, not when the player
    // completes it, so a step cut short by quitting is still skipped next time.
    static constexpr const char* kColorMixDoneKey = "colorMixDone";
    static constexpr const char* kUnlockCharacterDoneKey = "unlockCharacterDone";
    static constexpr const char* kCutSiliconeKey = "cutSilicone";
    static constexpr const char* kThrowManDoneKey = "throwManDone";
    static constexpr const char* kNewColorDoneKey = "newColorDone";

    // Seconds between the trigger and the cutting or throwing hint; with the lifetime below, such
    // a hint goes about 6.15 s after its trigger.
    static constexpr float kHintShowDelay = 0.15f;
    static constexpr float kHintLifetime = 6.0f;
    // Shorter than kHintLifetime, so this is the limit that decides how long the UnlockYellow hint
    // stays.
    static constexpr float kUnlockYellowLifetime = 3.5f;
    static constexpr float kColorMergeDelay = 0.5f;

    eng::Ref<eng::GameObject> ChooseBlue, ReleaseToMachine, CutSilicone, ThrowToMan, ChooseYellow,
        UnlockYellow, UnlockCharacter;
    // UnlockColorRoutine shows its hint only while this control's ActiveValue is exactly 0.
    eng::Ref<BuyControl> unlockYellowBuyControl;
    eng::Ref<eng::GameObject> secondColorActiveControlObject;  // not used
    // The queue places' controller; the tutorial offers place 1 through it.
    eng::Ref<QueueActive> queueActive;
    // The value set here or in the scene stands unless the store has kTutorialDoneKey, which then
    // replaces it in Start.
    bool isTutorialDone = false;
    // The stored integer as read, where any non-zero value counts as done: 2 gives isTutorialDone
    // true. SetTutorialDone leaves it unchanged.
    int32_t boolValue = 0;
    // True once the release hint has been shown for the current colour; choosing a colour clears
    // it.
    bool DragMachineBool = false;
    bool DragCustomer = false;
    bool TapToOutPutBool = false;
    bool TapToNewColorBool = false;
    // While true, GetColorMerge does nothing. It starts true, so the mixing sequence has to be
    // enabled with SetColorMergeBool(false), and ColorMergeRoutine sets it back at its end.
    bool ColorMergeBool = true;
    bool sendRedCustomer = true;
    // Kept here for callers, which read and write it through the link; this class itself only
    // lowers it to 1 in UnlockRedColor.
    int32_t redCustomerCounter = 5;
    // Filled in Start and not reflected; until then it is empty and Closing has no other hints to
    // hide.
    std::vector<eng::Ref<eng::GameObject>> tutList;
    // Loaded from the store in Start and not updated when the step runs, so unlockCharacterArea is
    // what stops a repeat in the same run.
    bool unlockCharacterDone = false;
    bool throwManDone = false;
    bool cutSilicone = false;
    bool newColorDone = false;
    bool colorMixDone = false;
    bool unlockCharacterArea = false;
    // Polled by ColorMergeRoutine, which clears it first and then waits without a time limit for
    // it to become true.
    bool nextColor = false;

    // Null before the first Awake and after the registered manager's OnDestroy, so callers must
    // check it.
    static TutorialManager2* Instance() { return instance_.get(); }

    void ChooseBlueFunc() override;
    void ChooseYellowFunc();
    void ReleaseToMachineFunc() override;
    void CutSiliconeFunc() override;
    void ThrowToManFunc() override;
    void GetNewColor() override;
    void GetColorMerge() override;
    void UnlockCharacterFunc() override;
    void UnlockRedColor();

    // The seam the mixing core and the shop use.
    bool IsTutorialDone() const override { return isTutorialDone; }
    bool NextColor() const override { return nextColor; }
    void SetNextColor(bool value) override { nextColor = value; }
    void HideHint(Hint hint) override;
    void SetTutorialDone(bool done) override;
    bool SendRedCustomer() const override { return sendRedCustomer; }
    void SetSendRedCustomer(bool value) override { sendRedCustomer = value; }
    int32_t RedCustomerCounter() const override { return redCustomerCounter; }
    void SetRedCustomerCounter(int32_t value) override { redCustomerCounter = value; }
    void SetColorMergeBool(bool value) override { ColorMergeBool = value; }

    // May return null when the hint is unassigned.
    eng::GameObject* HintObject(Hint hint) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Hides every other hint at once and `hint` itself kHintLifetime later.
    eng::Routine Closing(eng::Ref<eng::GameObject> hint);
    eng::Routine ShowCut();
    eng::Routine ShowThrow();
    eng::Routine UnlockColorRoutine();
    // Shows ChooseBlue, waits for nextColor, then shows ChooseYellow.
    eng::Routine ColorMergeRoutine();
    void StartClosing(const eng::Ref<eng::GameObject>& hint);

    static inline eng::Ref<TutorialManager2> instance_;
};

// Being a template, its body has to be visible wherever it is instantiated, hence its place in the
// header. The names are separate strings, so renaming a member does not rename its field.
template <class B>
void TutorialManager2::Reflect(B& t) {
    using C = TutorialManager2;
    t.Field("ChooseBlue", &C::ChooseBlue);
    t.Field("ReleaseToMachine", &C::ReleaseToMachine);
    t.Field("CutSilicone", &C::CutSilicone);
    t.Field("ThrowToMan", &C::ThrowToMan);
    t.Field("ChooseYellow", &C::ChooseYellow);
    t.Field("UnlockYellow", &C::UnlockYellow);
    t.Field("UnlockCharacter", &C::UnlockCharacter);
    t.Field("unlockYellowBuyControl", &C::unlockYellowBuyControl);
    t.Field("secondColorActiveControlObject", &C::secondColorActiveControlObject);
    t.Field("queueActive", &C::queueActive);
    t.Field("isTutorialDone", &C::isTutorialDone);
    t.Field("boolValue", &C::boolValue);
    t.Field("DragMachineBool", &C::DragMachineBool);
    t.Field("DragCustomer", &C::DragCustomer);
    t.Field("TapToOutPutBool", &C::TapToOutPutBool);
    t.Field("TapToNewColorBool", &C::TapToNewColorBool);
    t.Field("ColorMergeBool", &C::ColorMergeBool);
    t.Field("sendRedCustomer", &C::sendRedCustomer);
    t.Field("redCustomerCounter", &C::redCustomerCounter);
    t.Field("unlockCharacterDone", &C::unlockCharacterDone);
    t.Field("throwManDone", &C::throwManDone);
    t.Field("cutSilicone", &C::cutSilicone);
    t.Field("newColorDone", &C::newColorDone);
    t.Field("colorMixDone", &C::colorMixDone);
    t.Field("unlockCharacterArea", &C::unlockCharacterArea);
    t.Field("nextColor", &C::nextColor);
    t.Method("ChooseBlueFunc", &C::ChooseBlueFunc);
    t.Method("ChooseYellowFunc", &C::ChooseYellowFunc);
    t.Method("UnlockRedColor", &C::UnlockRedColor);
}

}  // namespace silicone
