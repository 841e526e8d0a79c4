/*
 * Turns a cutoff frequency into a low-frequency gain and switches the high-pass on the same
 * object's AudioSource as the component is enabled, disabled or retuned.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/codecs.h"

namespace eng {

ENG_REGISTER(AudioHighPassFilter)

namespace {

constexpr float kShelfHz = 250.0f;  // OpenAL Soft's fixed high-pass reference frequency
constexpr float kMinGain = 0.001f;

}  // namespace

float AudioHighPassFilter::GainLFForCutoff(float cutoffHz) {
    // Written negated so that NaN also returns 1. Otherwise the result is a second-order high-pass
    // response at 250 Hz: cutoff 250 gives 0.707, 2500 about 0.01.
    if (!(cutoffHz > 0.0f)) return 1.0f;
    const float r = kShelfHz / cutoffHz;
    const float r2 = r * r;
    return std::clamp(r2 / std::sqrt(1.0f + r2 * r2), kMinGain, 1.0f);
}

void AudioHighPassFilter::SetCutoffFrequency(float hz) {
    cutoffFrequency_ = std::clamp(hz, 10.0f, 22000.0f);
    if (isActiveAndEnabled()) Apply(true);
}

void AudioHighPassFilter::OnEnable() { Apply(true); }

void AudioHighPassFilter::OnDisable() { Apply(false); }

void AudioHighPassFilter::Apply(bool on) {
    if (AudioSource* source = gameObject().GetComponent<AudioSource>()) source->SetHighPass(on, cutoffFrequency_);
}

}  // namespace eng
