// A gentle idle bob of a screen element (the menu's colour drops): up and down around its rest place on
// unscaled time, each element at its own phase so that a row of them rolls like a wave.
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace silicone {

class MenuFloat final : public eng::Component {
    ENG_COMPONENT(MenuFloat, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("amplitude", &MenuFloat::amplitude);
        t.Field("period", &MenuFloat::period);
        t.Field("phase", &MenuFloat::phase);
    }

    float amplitude = 10.0f;  // reference pixels
    float period = 2.4f;      // seconds per bob
    float phase = 0.0f;       // 0 to 1, a share of the period

    void Start() override;
    void Update() override;

private:
    eng::Vector2 rest_{0.0f};
    bool hasRest_ = false;
};

}  // namespace silicone
