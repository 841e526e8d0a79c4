/*
 * Captures the element's rest position at Start and offsets its height by a sine each frame,
 * always from that rest, so no drift builds up.
 */
#include "level/MenuFloat.h"

#include <cmath>

#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace silicone {

ENG_REGISTER(MenuFloat)

void MenuFloat::Start() {
    if (const eng::RectTransform* rt = gameObject().GetComponent<eng::RectTransform>()) {
        rest_ = rt->anchoredPosition();
        hasRest_ = true;
    }
}

void MenuFloat::Update() {
    eng::RectTransform* rt = gameObject().GetComponent<eng::RectTransform>();
    if (!rt || !hasRest_ || period <= 0.0f) return;
    constexpr double kTwoPi = 6.283185307179586;
    // Counted in whole bobs: at time 0 a phase of 0.25 gives sin(π/2), the full amplitude upwards.
    const double t = engine().time.unscaledTime / double(period) + double(phase);
    rt->SetAnchoredPosition({rest_.x, rest_.y + amplitude * float(std::sin(kTwoPi * t))});
}

}  // namespace silicone
