// The game's generated sounds: loops meet themselves without a jump, one-shots start and end at
// silence, no clip reaches within 1 dB of full scale (what several add up to past it, the output
// limiter catches), and the jingles move the way they should.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Signal.h"
#include "platform/audio.h"

using namespace audiotest;

namespace {

eng::AudioClip Media(const std::string& file) {
    const std::string path = std::string(SILICONE_BINARY_DIR) + "/generated/audio/" + file;
    std::string error;
    eng::AudioClip clip =
        file.ends_with(".ogg") ? eng::AudioClip::LoadOgg(path, error) : eng::AudioClip::LoadWav(path, error);
    EXPECT_TRUE(clip.IsValid()) << path << ": " << error;
    return clip;
}

double Sample(const eng::AudioClip& c, int64_t frame) {
    return c.samples()[frame * c.channels()] / 32767.0;
}

// The largest step between neighbouring samples over the whole clip.
double LargestStep(const eng::AudioClip& c) {
    double m = 0;
    for (int64_t f = 1; f < c.frames(); ++f) m = std::max(m, std::fabs(Sample(c, f) - Sample(c, f - 1)));
    return m;
}

}  // namespace

TEST(GameSounds, LoopsJoinSeamlesslyAndOneShotsStartAndEndSilent) {
    const struct {
        const char* file;
        bool loop;
    } clips[] = {{"MachineHum.wav", true},     {"SiliconeSquish.wav", true}, {"SliceSound.wav", true},
                 {"GameBG.ogg", true},         {"MainMenuBG.ogg", true},     {"ButtonClick.wav", false},
                 {"Deformation.wav", false},   {"VictoryJingle.wav", false}, {"FailJingle.wav", false},
                 {"AccuracyJingle.wav", false}, {"CoinJingle.wav", false},   {"Purchase.wav", false},
                 {"CustomerGrumble.wav", false}, {"CustomerKnock.wav", false}, {"SiliconeCut.wav", false}};
    for (const auto& c : clips) {
        const eng::AudioClip clip = Media(c.file);
        if (!clip.IsValid()) continue;
        double peak = 0;
        for (int16_t s : clip.samples()) peak = std::max(peak, std::fabs(s / 32767.0));
        EXPECT_LT(peak, 0.89) << c.file;
        EXPECT_GT(peak, 0.1) << c.file;
        const double seam = std::fabs(Sample(clip, 0) - Sample(clip, clip.frames() - 1));
        if (c.loop) {
            // The step across the loop point is no larger than the clip's own steps.
            EXPECT_LE(seam, LargestStep(clip) * 1.05 + 1e-3) << c.file;
        } else {
            EXPECT_LT(std::fabs(Sample(clip, 0)), 1e-3) << c.file;
            EXPECT_LT(std::fabs(Sample(clip, clip.frames() - 1)), 1e-3) << c.file;
        }
    }
}

TEST(GameSounds, VictoryRisesAndFailureFalls) {
    // The pitch of each note, from zero crossings over a stretch inside it.
    auto hzAt = [](const eng::AudioClip& c, double at, double seconds) {
        const auto from = static_cast<int64_t>(at * c.sampleRate());
        return ZeroCrossingFrequency(
            Channel(c, 0, from, from + static_cast<int64_t>(seconds * c.sampleRate())), c.sampleRate());
    };
    const eng::AudioClip victory = Media("VictoryJingle.wav");
    const eng::AudioClip fail = Media("FailJingle.wav");
    ASSERT_TRUE(victory.IsValid() && fail.IsValid());
    double last = 0;
    for (int k = 0; k < 3; ++k) {  // the arpeggio's notes, each before the next one sounds
        const double hz = hzAt(victory, 0.11 * k + 0.01, 0.03);
        EXPECT_GT(hz, last * 1.1) << "victory note " << k;
        last = hz;
    }
    last = 1e9;
    for (int k = 0; k < 4; ++k) {
        const double hz = hzAt(fail, 0.3 * k + 0.05, 0.2);
        EXPECT_LT(hz, last * 0.99) << "fail note " << k;
        last = hz;
    }
}
