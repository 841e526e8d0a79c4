#include "shop/MachineActive.h"

#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "platform/codecs.h"
#include "platform/haptics.h"
#include "shop/BuyControl.h"

namespace silicone {

ENG_REGISTER(MachineActive)

void MachineActive::Start() {
    Invoke("UpdateList", kRestoreDelay);
}

void MachineActive::OnEnable() {
    GameManager::Stage2Caller.Add(this, &MachineActive::OnStage2);
}

void MachineActive::OnDisable() {
    GameManager::Stage2Caller.Remove(this, &MachineActive::OnStage2);
}

eng::GameObject* MachineActive::Part(BuyControl* control, int child) {
    if (!control) return nullptr;
    eng::Transform& tr = control->transform();
    return child < tr.childCount() ? &tr.GetChild(child)->gameObject() : nullptr;
}

bool MachineActive::Bought(size_t i) const {
    return i < buyControlList.size() && buyControlList[i] && buyControlList[i]->IsBought();
}

void MachineActive::ShowTag(size_t i, bool on) {
    if (i >= buyControlList.size()) return;
    if (eng::GameObject* tag = Part(buyControlList[i].get(), 1)) tag->SetActive(on);
}

void MachineActive::UpdateList() {
    for (size_t i = 0; i < buyControlList.size(); ++i) {
        BuyControl* control = buyControlList[i].get();
        if (!control) continue;
        if (control->IsBought()) {
            ShowTag(i, false);
            if (eng::GameObject* item = Part(control, 0)) {
                item->SetActive(true);
                if (auto* machine = item->GetComponentInChildren<RollingMachine>(true))
                    machine->SetEnabled(true);
            }
            eng::Haptics::Pulse(eng::HapticType::RigidImpact);
            if (GameManager* gm = GameManager::Instance()) gm->OnBigSiliconeFall(static_cast<int32_t>(i));
            if (i + 1 < buyControlList.size()) ShowTag(i + 1, true);
            if (i == 1) control->completeEvent.Invoke();
        } else if (i > 0) {
            ShowTag(i, i == 1 || Bought(i - 1));
        }
    }
}

void MachineActive::OnStage2() {
    if (buyControlList.size() > 1)
        if (eng::GameObject* item = Part(buyControlList[1].get(), 0)) item->SetActive(true);
    for (const auto& o : machineObj1)
        if (o) o->SetActive(false);
    for (const auto& o : machineObj2)
        if (o) o->SetActive(true);
}

}  // namespace silicone
