/*
 * Moves and scales the object from the rest pose taken in Awake, recomputing from that pose each
 * frame so that no drift builds up.
 */
#include "tutorial/HintBounce.h"

#include <cmath>
#include <numbers>

#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(HintBounce)

void HintBounce::Awake() {
    restPosition_ = transform().localPosition();
    restScale_ = transform().localScale();
}

void HintBounce::OnEnable() {
    shownAt_ = engine().time.time;
    transform().SetLocalPosition(restPosition_);
    transform().SetLocalScale(restScale_);
}

void HintBounce::Update() {
    if (!(period > 0.0f)) return;
    // With period 0.8, 0.4 s gives phase 0.5 and lift 1; 0.8 s gives lift 0 again.
    const double phase = (engine().time.time - shownAt_) / period;
    const float lift = static_cast<float>(std::fabs(std::sin(phase * std::numbers::pi)));
    transform().SetLocalPosition(restPosition_ + direction * (amplitude * lift));
    transform().SetLocalScale(restScale_ * (1.0f + pulse * lift));
}

}  // namespace silicone
