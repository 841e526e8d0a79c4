// The generated mixing sounds: the machine hum must carry on a phone's small speaker, which gives
// little below 200 Hz.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace {

const std::string kAudio = std::string(SILICONE_BINARY_DIR) + "/generated/audio/";

// Share of the signal's energy above hz: a second-order high-pass run twice round the loop, measured
// on the second lap.
double EnergyAbove(const std::vector<int16_t>& pcm, int rate, double hz) {
    const double w = 2.0 * std::numbers::pi * hz / rate, alpha = std::sin(w) / (2.0 * std::sqrt(0.5));
    const double cw = std::cos(w), a0 = 1.0 + alpha;
    const double b0 = (1.0 + cw) / 2.0 / a0, b1 = -(1.0 + cw) / a0, b2 = b0;
    const double a1 = -2.0 * cw / a0, a2 = (1.0 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, high = 0, total = 0;
    for (int lap = 0; lap < 2; ++lap)
        for (int16_t s : pcm) {
            const double x = s / 32768.0;
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            if (lap == 1) high += y * y, total += x * x;
        }
    return total > 0 ? high / total : 0.0;
}

TEST(SoundMedia, TheMachineHumCarriesMostOfItsEnergyAbove200Hz) {
    std::string error;
    const eng::AudioClip hum = eng::AudioClip::LoadWav(kAudio + "MachineHum.wav", error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(hum.channels(), 1);
    EXPECT_GT(EnergyAbove(hum.samples(), hum.sampleRate(), 200.0), 0.4);
}

}  // namespace
