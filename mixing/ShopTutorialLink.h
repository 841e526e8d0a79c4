// What the mixing core asks of the shop tutorial (TutorialManager2). The tutorial registers itself
// here. The shop scene always holds one (a scene check stops the game otherwise); code run without a
// scene, as in unit tests, may find none and then runs no tutorial.
#pragma once

#include <cstdint>

namespace silicone {

class ShopTutorialLink {
public:
    enum class Hint {
        ChooseBlue,
        ReleaseToMachine,
        ChooseYellow,
        ThrowToMan,
        CutSilicone,
        UnlockYellow,
        UnlockCharacter
    };

    virtual ~ShopTutorialLink() = default;

    // The registered tutorial; it clears itself (SetCurrent(nullptr)) when destroyed.
    static ShopTutorialLink* Current() { return current_; }
    static void SetCurrent(ShopTutorialLink* tutorial) { current_ = tutorial; }
    // The registered tutorial while it is not finished, else null.
    static ShopTutorialLink* Running() {
        return current_ && !current_->IsTutorialDone() ? current_ : nullptr;
    }

    virtual bool IsTutorialDone() const = 0;
    virtual bool NextColor() const = 0;
    virtual void SetNextColor(bool value) = 0;
    virtual void ReleaseToMachineFunc() = 0;
    virtual void ChooseBlueFunc() = 0;
    virtual void CutSiliconeFunc() = 0;
    virtual void ThrowToManFunc() = 0;
    virtual void HideHint(Hint hint) = 0;

    // What the shop's customers and money ask of it.
    virtual void SetTutorialDone(bool done) = 0;
    virtual bool SendRedCustomer() const = 0;
    virtual void SetSendRedCustomer(bool value) = 0;
    virtual int32_t RedCustomerCounter() const = 0;
    virtual void SetRedCustomerCounter(int32_t value) = 0;
    virtual void SetColorMergeBool(bool value) = 0;
    virtual void GetNewColor() = 0;
    virtual void GetColorMerge() = 0;
    virtual void UnlockCharacterFunc() = 0;

private:
    static inline ShopTutorialLink* current_ = nullptr;
};

}  // namespace silicone
