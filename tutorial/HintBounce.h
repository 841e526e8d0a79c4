// Makes a tutorial hint catch the eye: it bobs towards what it points at and pulses gently while shown.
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
        t.Field("period", &HintBounce::period);
        t.Field("pulse", &HintBounce::pulse);
    }

    float amplitude = 0.15f;  // world units, upwards from the rest position
    float period = 0.8f;      // seconds per bounce
    float pulse = 0.06f;      // relative growth at the top of a bounce

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    eng::Vector3 restPosition_{0.0f};
    eng::Vector3 restScale_{1.0f};
    double shownAt_ = 0.0;
};

}  // namespace silicone
