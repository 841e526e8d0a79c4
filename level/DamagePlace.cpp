/*
 * Turns a level's damage settings into a fill rate and a radius, and keeps the fill within 0 to 1
 * as rubbing adds to it.
 */
#include "level/DamagePlace.h"

#include <algorithm>

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(DamagePlace)

float DamagePlace::FillRate(float siliconeForce) {
    // Force 2 gives 0.5 a second, so an empty place fills in two seconds of rubbing.
    return 0.1f + 0.2f * std::clamp(siliconeForce, 0.0f, 4.0f);
}

float DamagePlace::AreaRadius(float siliconeRadius) {
    return 0.06f + 0.025f * std::clamp(siliconeRadius, 0.0f, 4.0f);
}

void DamagePlace::Setup(const DamageSettings& settings) {
    _rate = FillRate(settings.SiliconeForce());
    _radius = AreaRadius(settings.SiliconeRadius());
}

void DamagePlace::SetFill(float fill) {
    _fill = std::clamp(fill, 0.0f, 1.0f);
}

float DamagePlace::Rub(float dt) {
    const float before = _fill;
    SetFill(_fill + _rate * std::max(dt, 0.0f));
    return _fill - before;
}

}  // namespace silicone
