// Turns the machines' bought state into scenery: restores bought machines half a second after its
// first frame (each gets its white silicone), shows a machine when it is bought, offers the next
// machine's price tag, and swaps the machines' scenery at the second shop stage.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "platform/scene.h"
#include "platform/schedule.h"

namespace silicone {

class BuyControl;

class MachineActive final : public eng::Component {
    ENG_COMPONENT(MachineActive, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("confetti", &MachineActive::confetti);
        t.Field("ParticlePlay", &MachineActive::ParticlePlay);
        t.Field("buyControlList", &MachineActive::buyControlList);
        t.Field("machineObj1", &MachineActive::machineObj1);
        t.Field("machineObj2", &MachineActive::machineObj2);
        t.Method("UpdateList", &MachineActive::UpdateList);
        t.Method("MachineActiveOnList", &MachineActive::MachineActiveOnList);
        t.Method("Machine2Active", &MachineActive::Machine2Active);
    }

    static constexpr float kRestoreDelay = 0.5f;

    eng::Ref<eng::ParticleSystem> confetti;
    bool ParticlePlay = false;
    std::vector<eng::Ref<BuyControl>> buyControlList;
    std::vector<eng::Ref<eng::GameObject>> machineObj1;
    std::vector<eng::Ref<eng::GameObject>> machineObj2;

    static MachineActive* Instance() { return instance_.get(); }

    void UpdateList();
    // Completion events of the machines' price tags.
    void MachineActiveOnList(int32_t i);
    void Machine2Active();
    void OnStage2();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Shows machine i and starts it: its RollingMachine on, white silicone in.
    void Activate(size_t i, bool confetti);
    // Child i of the buy control's object: 0 the item, 1 the price tag, 2 the confetti.
    static eng::GameObject* Part(BuyControl* control, int child);
    void ShowTag(size_t i, bool on);
    bool Bought(size_t i) const;

    static inline eng::Ref<MachineActive> instance_;
};

}  // namespace silicone
