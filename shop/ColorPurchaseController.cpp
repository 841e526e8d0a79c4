/*
 * Keeps the colour stands and price tags in step with what has been bought. The bought state is
 * read from each BuyControl in buyControlList, whose order is also the order of offer: a bought
 * colour brings up the next one's tag. UpdateList rebuilds the whole row shortly after start,
 * while ColorActiveOnList handles a single fresh purchase. Both raise the customer generator's
 * ElementCount, which selects its colour table, and both fire Stage2Caller for the stage colour,
 * which leads back here to UpdateColorPosition.
 */
#include "shop/ColorPurchaseController.h"

#include <string>

#include "mixing/GameManager.h"
#include "mixing/ShopTutorialLink.h"
#include "platform/codecs.h"
#include "platform/haptics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdk.h"
#include "shop/BuyControl.h"
#include "shop/CustomerGenerator.h"
#include "shop/MainCameraShake.h"

namespace silicone {

ENG_REGISTER(ColorPurchaseController)

void ColorPurchaseController::Start() {
    // The first controller to start holds the instance; OnDestroy clears it just for that holder,
    // so destroying another one leaves it intact.
    if (!instance_) instance_ = this;
    Invoke("UpdateList", kRestoreDelay);
}

void ColorPurchaseController::OnEnable() {
    // Subscribed for the controller's whole life (a second enable adds nothing).
    if (stage2Subscribed_) return;
    GameManager::Stage2Caller.Add(this, &ColorPurchaseController::UpdateColorPosition);
    stage2Subscribed_ = true;
}

void ColorPurchaseController::OnDestroy() {
    // The action skips handlers of destroyed objects; removing keeps it short across scene loads.
    if (stage2Subscribed_)
        GameManager::Stage2Caller.Remove(this, &ColorPurchaseController::UpdateColorPosition);
    if (instance_ == this) instance_.reset();
}

// Gives null for an index past the list, an empty entry or a control with too few children, so
// callers test the result instead of checking the list themselves.
eng::GameObject* ColorPurchaseController::Part(size_t i, int child) const {
    BuyControl* control = i < buyControlList.size() ? buyControlList[i].get() : nullptr;
    if (!control) return nullptr;
    eng::Transform& tr = control->transform();
    return child < tr.childCount() ? &tr.GetChild(child)->gameObject() : nullptr;
}

bool ColorPurchaseController::Bought(size_t i) const {
    return i < buyControlList.size() && buyControlList[i] && buyControlList[i]->IsBought();
}

void ColorPurchaseController::ShowTag(size_t i, bool on) {
    if (eng::GameObject* tag = Part(i, 1)) tag->SetActive(on);
}

void ColorPurchaseController::RaiseElementCount() {
    if (CustomerGenerator* generator = customerGenerator.get()) generator->ElementCount += 1.0f;
}

void ColorPurchaseController::UpdateList() {
    // With colours 0 and 1 bought, tags 0 and 1 end hidden, tag 2 shown and tag 3 hidden, and
    // ElementCount grows by 2. The count is added to, not set, so each further run would add the
    // bought colours again.
    for (size_t i = 0; i < buyControlList.size(); ++i) {
        if (!buyControlList[i]) continue;
        if (Bought(i)) {
            if (i == kStage2Color) GameManager::Stage2Caller.Invoke();
            if (eng::GameObject* stand = Part(i, 0)) stand->SetActive(true);
            eng::Haptics::Pulse(eng::HapticType::RigidImpact);
            RaiseElementCount();
            ShowTag(i, false);
            if (i + 1 < buyControlList.size()) ShowTag(i + 1, true);
        } else if (i > 0) {
            ShowTag(i, Bought(i - 1));
        }
        // While the tutorial runs it offers colour 2 itself: held back after colour 1 and after colour
        // 2's own step, which would otherwise offer it again.
        if ((i == 1 || i == 2) && ShopTutorialLink::Running()) ShowTag(2, false);
    }
}

void ColorPurchaseController::OfferHeldBack() {
    if (buyControlList.size() > 2 && !Bought(2) && Bought(1)) ShowTag(2, true);
}

void ColorPurchaseController::ColorActiveOnList(int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= buyControlList.size()) return;
    const size_t at = static_cast<size_t>(i);
    if (eng::Sdk* sdk = eng::Sdk::Of(engine()))
        sdk->analytics().NewDesignEvent("Color_" + std::to_string(i) + "_Unlocked", 1.0f);
    if (i == kStage2Color) GameManager::Stage2Caller.Invoke();
    ShowTag(at, false);
    if (eng::GameObject* stand = Part(at, 0)) stand->SetActive(true);
    // The stage colour skips both the confetti and the camera shake; the stand, haptic pulse and
    // count still apply to it.
    if (i != kStage2Color)
        if (eng::GameObject* burst = Part(at, 2))
            if (auto* particles = burst->GetComponent<eng::ParticleSystem>()) particles->Play();
    if (i != kStage2Color)
        if (MainCameraShake* shake = MainCameraShake::Instance()) shake->CameraShakePosition();
    eng::Haptics::Pulse(eng::HapticType::RigidImpact);
    RaiseElementCount();
    if (at + 1 < buyControlList.size()) ShowTag(at + 1, true);
    if (at == 1 && ShopTutorialLink::Running()) ShowTag(2, false);
}

eng::Vector3 ColorPurchaseController::Stage2Position(size_t k, float height) {
    const bool backRow = k < 4;
    // Stand 5 is in the front row at column 1, so x is 1.47 - 1.1 = 0.37 and z is -1.8.
    const float column = static_cast<float>(backRow ? k : k - 4);
    return {1.47f - 1.1f * column, height, backRow ? -3.0f : -1.8f};
}

void ColorPurchaseController::UpdateColorPosition() {
    for (size_t k = 0; k < buyControlList.size(); ++k) {
        BuyControl* control = buyControlList[k].get();
        // An empty entry still uses up its slot, so the other stands keep their places.
        if (!control) continue;
        eng::Transform& tr = control->transform();
        tr.SetLocalPosition(Stage2Position(k, tr.position().y));
    }
}

}  // namespace silicone
