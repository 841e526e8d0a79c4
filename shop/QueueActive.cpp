/*
 * Keeps each buy control's children in step with what has been bought. UpdateList rebuilds the
 * whole list from the bought flags, while QueueActiveOnList applies a single purchase together
 * with its analytics event, confetti, camera shake and haptic pulse. Both then offer the following
 * place by showing its tag. While the shop tutorial runs, UpdateList holds back the tags of places
 * 1 and 2; UnlockCustomerArea2 and OfferHeldBack show them later.
 */
#include "shop/QueueActive.h"

#include <string>

#include "mixing/ShopTutorialLink.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/haptics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdk.h"
#include "shop/BuyControl.h"
#include "shop/MainCameraShake.h"

namespace silicone {

ENG_REGISTER(QueueActive)

void QueueActive::Start() {
    // The first instance to start keeps the slot. OnDestroy clears it only for that one, so
    // destroying a duplicate leaves it alone.
    if (!instance_) instance_ = this;
    Invoke("UpdateList", kRestoreDelay);
}

void QueueActive::OnDestroy() {
    if (instance_ == this) instance_.reset();
}

eng::GameObject* QueueActive::Part(size_t i, int child) const {
    // An index past the end, an empty entry and a missing child all come back as null, so callers
    // test the result instead of the list.
    BuyControl* control = i < buyControlList.size() ? buyControlList[i].get() : nullptr;
    if (!control) return nullptr;
    eng::Transform& tr = control->transform();
    return child < tr.childCount() ? &tr.GetChild(child)->gameObject() : nullptr;
}

bool QueueActive::Bought(size_t i) const {
    return i < buyControlList.size() && buyControlList[i] && buyControlList[i]->IsBought();
}

void QueueActive::ShowTag(size_t i, bool on) {
    if (eng::GameObject* tag = Part(i, 1)) tag->SetActive(on);
}

void QueueActive::MovePlace0() {
    if (eng::GameObject* place0 = Part(0, 0)) place0->transform().SetLocalPosition(kPlace0Moved);
}

void QueueActive::UpdateList() {
    const bool tutorialDone = ShopTutorialLink::Running() == nullptr;
    // Ascending order matters, since a later pass has the last word on a tag: with places 2 and 3
    // bought, pass 2 shows tag 3, then pass 3 hides it and shows tag 4.
    for (size_t i = 0; i < buyControlList.size(); ++i) {
        if (!buyControlList[i]) continue;
        if (Bought(i)) {
            if (eng::GameObject* place = Part(i, 0)) place->SetActive(true);
            eng::Haptics::Pulse(eng::HapticType::RigidImpact);
            ShowTag(i, false);
            if (i >= 2 && i + 1 < buyControlList.size()) {
                eng::Log::Info("UpdateList" + std::to_string(i));
                ShowTag(i + 1, true);
            }
            if (i == 1) {
                MovePlace0();
                if (!Bought(2)) ShowTag(2, false);
            }
        } else if (i >= 1) {
            // Tag 3 is not switched on here because pass 2 has already shown it if place 2 is
            // bought.
            if (!Bought(i - 1)) {
                ShowTag(i, false);
            } else if (i != 3) {
                eng::Log::Info("UpdateList  2" + std::to_string(i));
                ShowTag(i, true);
            }
        }
        // Comes last in the pass so that it overrides a tag switched on above.
        if (!tutorialDone && (i == 1 || i == 2)) {
            eng::Log::Info("UpdateList  2" + std::to_string(i));
            ShowTag(i, false);
        }
    }
}

void QueueActive::QueueActiveOnList(int32_t i) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (i < 0 || static_cast<size_t>(i) >= buyControlList.size()) return;
    const size_t at = static_cast<size_t>(i);
    if (eng::Sdk* sdk = eng::Sdk::Of(engine()))
        sdk->analytics().NewDesignEvent("Customer_" + std::to_string(i) + "_Unlocked");
    if (eng::GameObject* place = Part(at, 0)) place->SetActive(true);
    if (eng::GameObject* burst = Part(at, 3))
        if (auto* particles = burst->GetComponent<eng::ParticleSystem>()) particles->Play();
    if (MainCameraShake* shake = MainCameraShake::Instance()) shake->CameraShakePosition();
    eng::Haptics::Pulse(eng::HapticType::RigidImpact);
    ShowTag(at, false);
    // This can be reversed further down: buying place 1 during the tutorial shows tag 2 here and
    // hides it again below.
    if (at + 1 < buyControlList.size()) {
        eng::Log::Info("ActiveOnList" + std::to_string(i));
        ShowTag(at + 1, true);
    }
    if (at == 1) {
        // Place 2 waits for the tutorial only: once it is done the offer stands, as a restart
        // would restore it.
        if (!Bought(2) && ShopTutorialLink::Running()) ShowTag(2, false);
        if (ShopTutorialLink* tutorial = ShopTutorialLink::Current())
            tutorial->HideHint(ShopTutorialLink::Hint::UnlockCharacter);
        MovePlace0();
    }
    if (ShopTutorialLink* tutorial = ShopTutorialLink::Running()) {
        if (at == 1 || at == 2) ShowTag(at, false);
        tutorial->HideHint(ShopTutorialLink::Hint::UnlockCharacter);
        tutorial->SetSendRedCustomer(false);
    }
    // Place 3's tag again once place 4 is bought, unless place 3 is bought already (a second
    // charge for a place that is open).
    if (at == 4 && !Bought(3)) ShowTag(3, true);
}

void QueueActive::OfferHeldBack() {
    // With only place 0 bought, tag 1 appears and tag 2 stays as it was, because place 1 is still
    // unbought.
    for (size_t i = 1; i <= 2 && i < buyControlList.size(); ++i)
        if (!Bought(i) && Bought(i - 1)) ShowTag(i, true);
}

void QueueActive::UnlockCustomerArea2() {
    ShowTag(1, true);
}

}  // namespace silicone
