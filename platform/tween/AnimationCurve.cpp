// Keyframed curves: cubic Hermite segments between keys.
#include <cmath>

#include "platform/tween.h"

namespace eng {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time would divide by zero, so the slope falls back to 0. Keys (0, 0)
    // and (2, 6) give 3.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

// Zero tangents flatten both ends: a quarter of the way from 0 to 10 gives 1.5625.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float t) const {
    return Evaluate(keys, t);
}

float AnimationCurve::Evaluate(std::span<const Keyframe> keys, float t) {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key at or after t, which relies on keys sorted by ascending time.
    size_t i = 1;
    while (i + 1 < keys.size() && keys[i].time < t) ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // An infinite tangent holds the value (a step).
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are value per unit of time, so dt rescales them to the 0..1 range of s.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace eng
