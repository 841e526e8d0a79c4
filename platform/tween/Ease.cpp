// Penner's easing equations over normalised time.
#include <cmath>
#include <numbers>

#include "platform/tween.h"

namespace eng {

// Designer data stores these numbers.
static_assert(static_cast<int>(Ease::OutQuad) == 6 && static_cast<int>(Ease::InOutBounce) == 31);

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kHalfPi = 0.5f * kPi;

// Four parabolas of equal curvature, each shifted to its own low point. 7.5625 is 2.75 squared, so
// the first arc reaches 1 at t = 1/2.75. The offsets make neighbouring arcs meet at 1: at t =
// 2/2.75 the second gives 0.25 + 0.75.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Runs the bounce backwards and upside down, so the small bounces come first.
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// Amplitude a (at least 1) and phase shift s of an elastic ease with period p.
void ElasticShape(float amplitude, float p, float& a, float& s) {
    // An amplitude below 1 would put the arcsine argument outside its domain. A quarter period is
    // also what the other branch yields at amplitude 1, so the two join without a jump.
    if (amplitude < 1.0f) {
        a = 1.0f;
        s = p / 4.0f;
    } else {
        a = amplitude;
        // Solves a * sin(s * 2pi / p) = 1, which lets the wave start or end exactly on the curve's
        // endpoint. With a = 2 and p = 0.3, s is 0.025.
        s = p / kTwoPi * std::asin(1.0f / a);
    }
}

}  // namespace

// Expects t in 0..1 and does not clamp it. The Back cases read overshootOrAmplitude as overshoot
// and the Elastic cases as amplitude; only Elastic reads period. Back and Elastic results can
// leave 0..1 between the endpoints, so callers must accept such values.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            // Doubling t gives each half its own unit span: the first half eases in, the second
            // eases out. Input 0.25 gives 0.125 and 0.75 gives 0.875.
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t;
            t -= 1.0f;
            return -0.5f * (t * (t - 2.0f) - 1.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            t -= 1.0f;
            return t * t * t + 1.0f;
        case Ease::InOutCubic:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t;
            // Moves the second half to -1..0, so the power term vanishes at the end and the result
            // is exactly 1.
            t -= 2.0f;
            return 0.5f * (t * t * t + 2.0f);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            t -= 1.0f;
            // An even power stays positive for negative t, hence the flipped sign where the odd
            // powers simply add 1.
            return -(t * t * t * t - 1.0f);
        case Ease::InOutQuart:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t;
            t -= 2.0f;
            return -0.5f * (t * t * t * t - 2.0f);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            t -= 1.0f;
            return t * t * t * t * t + 1.0f;
        case Ease::InOutQuint:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t * t * t + 2.0f);
        case Ease::InExpo:
            // The power is still about 0.001 at t = 0, so the exact start needs its own case.
            return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f) return 0.0f;
            if (t == 1.0f) return 1.0f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
        case Ease::InCirc:
            // The root needs t within -1..1; beyond that the result is NaN.
            return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::OutCirc:
            t -= 1.0f;
            return std::sqrt(1.0f - t * t);
        case Ease::InOutCirc:
            t *= 2.0f;
            if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
            t -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
        case Ease::InElastic: {
            if (t == 0.0f) return 0.0f;
            if (t == 1.0f) return 1.0f;
            // A zero or negative period selects the default and keeps the division by p below
            // valid.
            const float p = period > 0.0f ? period : 0.3f;
            float a, s;
            ElasticShape(overshootOrAmplitude, p, a, s);
            t -= 1.0f;
            return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p));
        }
        case Ease::OutElastic: {
            if (t == 0.0f) return 0.0f;
            if (t == 1.0f) return 1.0f;
            const float p = period > 0.0f ? period : 0.3f;
            float a, s;
            ElasticShape(overshootOrAmplitude, p, a, s);
            return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t == 0.0f) return 0.0f;
            if (t == 1.0f) return 1.0f;
            const float p = period > 0.0f ? period : 0.45f;
            float a, s;
            ElasticShape(overshootOrAmplitude, p, a, s);
            t = 2.0f * t - 1.0f;
            if (t < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p));
            return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1.0f;
        }
        case Ease::InBack: {
            const float s = overshootOrAmplitude > 0.0f ? overshootOrAmplitude : kDefaultBackOvershoot;
            // Negative while t < s / (s + 1), which is the pull back: with s = 1, t = 0.25 gives
            // -0.03125.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            const float s = overshootOrAmplitude > 0.0f ? overshootOrAmplitude : kDefaultBackOvershoot;
            t -= 1.0f;
            return t * t * ((s + 1.0f) * t + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // The 0.5 factor below halves the dip, and the enlarged overshoot offsets that.
            const float s =
                (overshootOrAmplitude > 0.0f ? overshootOrAmplitude : kDefaultBackOvershoot) * 1.525f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
            t -= 2.0f;
            return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs at double speed and half height; both formulas give 0.5 at the
            // midpoint.
            return t < 0.5f ? InBounce(t * 2.0f) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    return -t * (t - 2.0f);  // values outside the enumeration: the default ease
}

}  // namespace eng
