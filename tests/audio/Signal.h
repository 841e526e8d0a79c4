// Test signals: generated tones and measurements of rendered sound.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace audiotest {

constexpr int kRate = 48000;
// One engine frame at 120 frames a second.
constexpr float kFrame = 1.0f / 120.0f;

inline eng::AudioClip Tone(const std::string& name, double hz, double seconds, double amplitude,
                           int rate = kRate) {
    const auto n = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<int16_t>(std::lrint(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate)));
    return eng::AudioClip(name, rate, 1, std::move(s));
}

// One channel of an interleaved clip as floats in -1..1, frames [from, to).
inline std::vector<double> Channel(const eng::AudioClip& clip, int channel, int64_t from, int64_t to) {
    std::vector<double> out;
    const int c = clip.channels();
    to = std::min<int64_t>(to, clip.frames());
    for (int64_t f = from; f < to; ++f) out.push_back(clip.samples()[f * c + channel] / 32767.0);
    return out;
}

inline double Rms(const std::vector<double>& x) {
    double sum = 0.0;
    for (double v : x) sum += v * v;
    return x.empty() ? 0.0 : std::sqrt(sum / x.size());
}

// Frequency from the first and last upward zero crossings (interpolated between samples).
inline double ZeroCrossingFrequency(const std::vector<double>& x, int rate) {
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0.0 && x[i] >= 0.0) {
            const double t = (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0.0) first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return (crossings - 1) * static_cast<double>(rate) / (last - first);
}

// Amplitude of the component at hz (Goertzel over a Hann window, normalised to a sine's peak).
inline double Amplitude(const std::vector<double>& x, double hz, int rate) {
    const double w = 2.0 * M_PI * hz / rate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0, windowSum = 0.0;
    const size_t n = x.size();
    for (size_t i = 0; i < n; ++i) {
        const double win = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (n - 1));
        windowSum += win;
        const double s0 = x[i] * win + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / windowSum;
}

}  // namespace audiotest
