/*
 * Shows bought machines and passes the price tag along buyControlList, whose order is the buying
 * order. UpdateList replays earlier purchases without confetti, MachineActiveOnList handles a new
 * one with confetti, and both go through Activate. The second entry also has its own path:
 * Machine2Active enables its machine, and the stage event shows its item and swaps machineObj1 for
 * machineObj2.
 */
#include "shop/MachineActive.h"

#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "platform/codecs.h"
#include "platform/haptics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdk.h"
#include "shop/BuyControl.h"

namespace silicone {

ENG_REGISTER(MachineActive)

void MachineActive::Start() {
    if (!instance_) instance_ = this;
    // The string has to match the method name registered in Reflect.
    Invoke("UpdateList", kRestoreDelay);
}

void MachineActive::OnEnable() {
    GameManager::Stage2Caller.Add(this, &MachineActive::OnStage2);
}

void MachineActive::OnDisable() {
    GameManager::Stage2Caller.Remove(this, &MachineActive::OnStage2);
}

void MachineActive::OnDestroy() {
    if (instance_ == this) instance_.reset();
}

eng::GameObject* MachineActive::Part(BuyControl* control, int child) {
    if (!control) return nullptr;
    eng::Transform& tr = control->transform();
    // A missing child gives null, which callers test for. Negative indices are not checked;
    // callers pass 0 to 2.
    return child < tr.childCount() ? &tr.GetChild(child)->gameObject() : nullptr;
}

bool MachineActive::Bought(size_t i) const {
    // An empty entry counts as not bought, so in UpdateList it keeps the next machine's tag
    // hidden, except at index 1.
    return i < buyControlList.size() && buyControlList[i] && buyControlList[i]->IsBought();
}

void MachineActive::ShowTag(size_t i, bool on) {
    if (i >= buyControlList.size()) return;
    if (eng::GameObject* tag = Part(buyControlList[i].get(), 1)) tag->SetActive(on);
}

void MachineActive::Activate(size_t i, bool confetti) {
    BuyControl* control = i < buyControlList.size() ? buyControlList[i].get() : nullptr;
    if (!control) return;
    ShowTag(i, false);
    eng::GameObject* item = Part(control, 0);
    // A machine already standing (its event fired again by the restore) gets no second burst.
    if (item && item->activeSelf()) confetti = false;
    if (item) {
        item->SetActive(true);
        if (auto* machine = item->GetComponentInChildren<RollingMachine>(true)) {
            machine->SetEnabled(true);
            // The game manager starts the rollers of the machines that stand at its first frame only.
            machine->StartRolling();
        }
    }
    // The parameter hides the member of the same name here; the burst that plays is the buy
    // control's own child 2.
    if (confetti)
        if (eng::GameObject* burst = Part(control, 2))
            if (auto* particles = burst->GetComponent<eng::ParticleSystem>()) particles->Play();
    eng::Haptics::Pulse(eng::HapticType::RigidImpact);
    // Pulse and silicone fall happen on every call, even for a machine that was already standing.
    if (GameManager* gm = GameManager::Instance()) gm->OnBigSiliconeFall(static_cast<int32_t>(i));
}

void MachineActive::UpdateList() {
    for (size_t i = 0; i < buyControlList.size(); ++i) {
        BuyControl* control = buyControlList[i].get();
        if (!control) continue;
        if (control->IsBought()) {
            Activate(i, false);
            // The forward order matters. With 0 and 1 bought out of four, entry 0 shows tag 1,
            // entry 1 hides it again in Activate and shows tag 2, and entry 3 stays hidden because
            // 2 is not bought.
            if (i + 1 < buyControlList.size()) ShowTag(i + 1, true);
            // Fired after Activate, so the item is already active and a listener that calls
            // MachineActiveOnList(1) sets off no confetti.
            if (i == 1) control->completeEvent.Invoke();
        } else if (i > 0) {
            // Tag 1 shows until it is bought, whatever the state of machine 0; an unbought machine
            // 0 keeps its tag as the scene has it.
            ShowTag(i, i == 1 || Bought(i - 1));
        }
    }
}

void MachineActive::MachineActiveOnList(int32_t i) {
    // The sign is tested before the cast, since -1 would turn into a huge size_t.
    if (i < 0 || static_cast<size_t>(i) >= buyControlList.size()) return;
    const size_t at = static_cast<size_t>(i);
    Activate(at, true);
    if (at + 1 < buyControlList.size()) ShowTag(at + 1, true);
}

void MachineActive::Machine2Active() {
    // Reported before the list is checked, so the event goes out even without a second entry.
    if (eng::Sdk* sdk = eng::Sdk::Of(engine()))
        sdk->analytics().NewDesignEvent("Machine_" + std::to_string(2) + "_Unlocked");
    if (buyControlList.size() < 2 || !buyControlList[1]) return;
    if (eng::GameObject* item = Part(buyControlList[1].get(), 0))
        if (auto* machine = item->GetComponentInChildren<RollingMachine>(true)) machine->SetEnabled(true);
    ShowTag(1, false);
    if (GameManager* gm = GameManager::Instance()) gm->OnBigSiliconeFall(1);
}

void MachineActive::OnStage2() {
    // Shows the second item without asking whether it is bought.
    if (buyControlList.size() > 1)
        if (eng::GameObject* item = Part(buyControlList[1].get(), 0)) item->SetActive(true);
    for (const auto& o : machineObj1)
        if (o) o->SetActive(false);
    for (const auto& o : machineObj2)
        if (o) o->SetActive(true);
}

}  // namespace silicone
