// Makes a tutorial hint catch the eye while shown: it springs away from what it points at and back, so
// that it rests closest to its target (never on it), and pulses gently.
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace silicone {

class HintBounce final : public eng::Component {
    ENG_COMPONENT(HintBounce, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("amplitude", &HintBounce::amplitude);
        t.Field("direction", &HintBounce::direction);
        t.Field("period", &HintBounce::period);
        t.Field("pulse", &HintBounce::pulse);
    }

    float amplitude = 0.15f;                   // world units from the rest position
    eng::Vector3 direction{0.0f, 1.0f, 0.0f};  // away from the target, in the parent's space
    float period = 0.8f;                       // seconds per bounce
    float pulse = 0.06f;                       // relative growth at the top of a bounce

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    eng::Vector3 restPosition_{0.0f};
    eng::Vector3 restScale_{1.0f};
    double shownAt_ = 0.0;
};

}  // namespace silicone
