// A small debug panel: reads every remote key once the ad-mediation SDK is up and shows them.
#pragma once

#include "platform/scene.h"
#include "platform/ui/Text.h"

namespace silicone {

// Reflect binds the seven labels by name and Awake fills them; one left unassigned is skipped
// there, though its value is still logged. The first panel to wake holds the static slot until it
// is destroyed.
class RemoteManager final : public eng::Component {
    ENG_COMPONENT(RemoteManager, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        using R = RemoteManager;
        // These names match the members one for one. A label for a new key needs a member, a line
        // here and a pair in Awake.
        t.Field("MinEarningRangeText", &R::MinEarningRangeText);
        t.Field("MaxEarningRangeText", &R::MaxEarningRangeText);
        t.Field("MachineUnlockMoney1Text", &R::MachineUnlockMoney1Text);
        t.Field("MachineUnlockMoney2Text", &R::MachineUnlockMoney2Text);
        t.Field("MachineUnlockMoney3Text", &R::MachineUnlockMoney3Text);
        t.Field("ColorBallMoneyChangeText", &R::ColorBallMoneyChangeText);
        t.Field("CustomerMoneyChangeText", &R::CustomerMoneyChangeText);
    }

    eng::Ref<eng::Text> MinEarningRangeText;
    eng::Ref<eng::Text> MaxEarningRangeText;
    eng::Ref<eng::Text> MachineUnlockMoney1Text;
    eng::Ref<eng::Text> MachineUnlockMoney2Text;
    eng::Ref<eng::Text> MachineUnlockMoney3Text;
    eng::Ref<eng::Text> ColorBallMoneyChangeText;
    eng::Ref<eng::Text> CustomerMoneyChangeText;

    // Null before any panel has woken. The slot is claimed only in Awake, so a second panel that
    // is already awake does not take over when the holder goes.
    static RemoteManager* Instance() { return instance_.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline eng::Ref<RemoteManager> instance_;
};

}  // namespace silicone
