/*
 * Computes easing curves as plain functions without state; t is not clamped.
 */
#include "app/EaseUtils.h"

#include <cmath>

namespace silicone {

float EaseUtils::EaseIn(float a, float b) {
    return std::pow(a, b);
}

float EaseUtils::NotSlowAtInEaseIn(float a, float b) {
    return std::pow(a, b);
}

float EaseUtils::EaseInOutCubic(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    // u falls from 1 at t = 0.5 to 0 at t = 1, so the halves meet: 4 * 0.125 = 0.5 and 1 - 1 / 2 =
    // 0.5.
    const float u = 2.0f - 2.0f * t;
    return 1.0f - u * u * u / 2.0f;
}

float EaseUtils::EaseInOutQuart(float t) {
    if (t < 0.5f) return 8.0f * t * t * t * t;
    const float u = 2.0f - 2.0f * t;
    return 1.0f - u * u * u * u / 2.0f;
}

float EaseUtils::EaseInOutQuint(float t) {
    if (t < 0.5f) return 16.0f * t * t * t * t * t;
    const float u = 2.0f - 2.0f * t;
    return 1.0f - u * u * u * u * u / 2.0f;
}

float EaseUtils::EaseInExpo(float t) {
    // Without the special case the curve would start at 2^-10, about 0.001, instead of 0.
    return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}

float EaseUtils::EaseInCirc(float t) {
    return 1.0f - std::sqrt(1.0f - t * t);
}

}  // namespace silicone
