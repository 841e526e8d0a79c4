// Sound rendered through ALC_SOFT_loopback into a WAV file, then measured.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Signal.h"
#include "platform/audio.h"

using namespace eng;
using namespace audiotest;

namespace {
// Samples per channel in one engine frame at 120 frames a second. The division is a whole-number
// one, so positions counted with it are exact only for rates that 120 divides; 48000 would give
// 400.
constexpr int kSamplesPerFrame = kRate / 120;

// Fixture that plays sources through an engine whose audio goes to a WAV file, one file per test.
// A test sets up sources, steps time with Frames, calls Finish to close and load the file, and
// then measures stretches of it located with AtFrame. The measured stretches start some frames
// after a change, so the transition itself stays out of the result.
class LoopbackRender : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterized tests contain slashes, which would be read as directories. The
        // first pitch case becomes Pitches_PitchRender_ToneComesOutAtPitchTimesItsFrequency_0.
        for (char& c : name)
            if (c == '/') c = '_';
        const std::filesystem::path dir =
            std::filesystem::path(SILICONE_BINARY_DIR) / "test-output" / "audio";
        std::filesystem::create_directories(dir);
        path_ = (dir / (name + ".wav")).string();
        Open(path_);
    }

    void Open(const std::string& path, bool limiter = true) {
        // The new engine is built before the assignment destroys an old one, so a test that opens
        // again must let go of the old engine first, through Finish or a reset.
        engine_ = std::make_unique<Engine>();
        AudioSettings s;
        s.output = AudioOutput::Loopback;
        s.outPath = path;
        s.sampleRate = kRate;
        s.outputLimiter = limiter;
        // The engine takes ownership; audio_ is a plain pointer that must not be used once engine_
        // is reset.
        audio_ = engine_->AddSystem(std::make_unique<AudioSystem>(*engine_, s));
        ASSERT_EQ(audio_->output(), AudioOutput::Loopback);
    }

    AudioSource* Source(const char* name, const AudioClip* clip, bool loop, float pitch = 1.0f) {
        GameObject* go = GameObject::Create(name);
        auto* src = go->AddComponent<AudioSource>();
        // With play on awake off, a sound starts only where the test calls Play, so its place in
        // the recording is known.
        src->SetPlayOnAwake(false);
        src->SetClip(clip);
        src->SetLoop(loop);
        src->SetPitch(pitch);
        return src;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(kFrame);
    }

    // Ends the engine (closing the file) and reads back what was rendered.
    AudioClip Finish() {
        // Sources, clips and audio_ belong to the ended engine and must not be touched after this.
        // Checks on live objects therefore come before Finish, and checks on the recording after
        // it.
        engine_.reset();
        std::string error;
        AudioClip out = AudioClip::LoadWav(path_, error);
        EXPECT_TRUE(out.IsValid()) << error;
        return out;
    }

    // Turns a count of engine frames into a sample position in the recording, widened to 64 bits
    // before the multiplication.
    static int64_t AtFrame(int frame) { return static_cast<int64_t>(frame) * kSamplesPerFrame; }

    std::string path_;
    std::unique_ptr<Engine> engine_;
    AudioSystem* audio_ = nullptr;
};

class PitchRender : public LoopbackRender, public ::testing::WithParamInterface<float> {};

// Pitch changes playback speed, so the 440 Hz tone should come out at 528 Hz for 1.2 and at 396 Hz
// for 0.9, within 0.2 percent. The first 6 frames are left out of the measurement.
TEST_P(PitchRender, ToneComesOutAtPitchTimesItsFrequency) {
    const float pitch = GetParam();
    const AudioClip* tone = audio_->AddClip("tone440", Tone("tone440", 440.0, 1.0, 0.5));
    Source("Tone", tone, true, pitch)->Play();
    Frames(60);
    const AudioClip out = Finish();
    ASSERT_EQ(out.channels(), 2);
    ASSERT_EQ(out.frames(), AtFrame(60));
    const double hz = ZeroCrossingFrequency(Channel(out, 0, AtFrame(6), AtFrame(60)), kRate);
    EXPECT_NEAR(hz, 440.0 * pitch, 440.0 * pitch * 0.002) << "pitch " << pitch;
}

INSTANTIATE_TEST_SUITE_P(Pitches, PitchRender, ::testing::Values(1.0f, 1.2f, 0.9f));

// The three tones share the amplitude 0.3 but differ in frequency, so each can be measured alone
// in the mix and compared directly with the bed. Volume scales of 1 and 0.5 should then give one
// and one half of the bed's level.
TEST_F(LoopbackRender, OneShotsMixOverThePlayingClipAtTheirVolumeScale) {
    const AudioClip* bed = audio_->AddClip("bed", Tone("bed", 300.0, 1.0, 0.3));
    const AudioClip* shotA = audio_->AddClip("shotA", Tone("shotA", 2000.0, 0.2, 0.3));
    const AudioClip* shotB = audio_->AddClip("shotB", Tone("shotB", 3000.0, 0.2, 0.3));
    AudioSource* src = Source("Bed", bed, true);
    src->Play();
    Frames(48);
    // Both shots start at frame 48 and last 0.2 s, which is 24 frames, so they end near frame 72.
    // The stretch from 50 to 70 lies inside them and the one from 80 lies past them.
    src->PlayOneShot(shotA, 1.0f);
    src->PlayOneShot(shotB, 0.5f);
    Frames(12);
    EXPECT_TRUE(src->isPlaying());
    Frames(48);
    EXPECT_TRUE(src->isPlaying()) << "the looping clip goes on after its one-shots";
    const AudioClip out = Finish();

    const auto before = Channel(out, 0, AtFrame(12), AtFrame(48));
    const auto during = Channel(out, 0, AtFrame(50), AtFrame(70));
    const auto after = Channel(out, 0, AtFrame(80), AtFrame(108));
    const double bedLevel = Amplitude(before, 300.0, kRate);
    ASSERT_GT(bedLevel, 0.1);
    EXPECT_LT(Amplitude(before, 2000.0, kRate), 0.01 * bedLevel);
    // The clip is not interrupted, and both one-shots sound with it.
    EXPECT_NEAR(Amplitude(during, 300.0, kRate), bedLevel, 0.03 * bedLevel);
    EXPECT_NEAR(Amplitude(during, 2000.0, kRate), bedLevel, 0.05 * bedLevel);
    EXPECT_NEAR(Amplitude(during, 3000.0, kRate), 0.5 * bedLevel, 0.05 * bedLevel);
    // They end after their own length; the clip goes on.
    EXPECT_NEAR(Amplitude(after, 300.0, kRate), bedLevel, 0.03 * bedLevel);
    EXPECT_LT(Amplitude(after, 2000.0, kRate), 0.01 * bedLevel);
    EXPECT_LT(Amplitude(after, 3000.0, kRate), 0.01 * bedLevel);
}

// Each 24-frame stage is compared with the first, which runs at full volume. The two volumes
// multiply: 0.5 for the source alone, then 0.5 x 0.5 = 0.25 with the listener's.
TEST_F(LoopbackRender, SourceAndListenerVolumesScaleTheOutput) {
    const AudioClip* tone = audio_->AddClip("tone", Tone("tone", 440.0, 1.0, 0.5));
    AudioSource* src = Source("Tone", tone, true);
    src->Play();
    Frames(24);
    src->SetVolume(0.5f);
    Frames(24);
    AudioListener::SetVolume(0.5f);
    Frames(24);
    // The listener volume is set on the class, not on an object of this engine, so it is put back
    // before the test ends. No frame is rendered afterwards, so the recording is unaffected.
    AudioListener::SetVolume(1.0f);
    const AudioClip out = Finish();
    const double full = Amplitude(Channel(out, 0, AtFrame(4), AtFrame(24)), 440.0, kRate);
    ASSERT_GT(full, 0.1);
    EXPECT_NEAR(Amplitude(Channel(out, 0, AtFrame(28), AtFrame(48)), 440.0, kRate), 0.5 * full, 0.01 * full);
    EXPECT_NEAR(Amplitude(Channel(out, 0, AtFrame(52), AtFrame(72)), 440.0, kRate), 0.25 * full, 0.01 * full);
}

TEST_F(LoopbackRender, ClipEndsAfterItsLengthAndStopSilencesEverything) {
    // 0.1 s is 12 frames: the blip still plays after 6 frames and is over after 14.
    const AudioClip* blip = audio_->AddClip("blip", Tone("blip", 500.0, 0.1, 0.4));
    const AudioClip* bed = audio_->AddClip("bed", Tone("bed", 300.0, 1.0, 0.3));
    AudioSource* once = Source("Once", blip, false);
    once->Play();
    Frames(6);
    EXPECT_TRUE(once->isPlaying());
    Frames(8);  // 0.117 s
    EXPECT_FALSE(once->isPlaying());

    // The second part starts at frame 14 and is stopped at frame 38, which places the loud stretch
    // at 20 to 38 and the silent one at 40 to 62.
    AudioSource* looped = Source("Looped", bed, true);
    looped->Play();
    looped->PlayOneShot(blip);
    Frames(24);
    EXPECT_TRUE(looped->isPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
    Frames(24);
    const AudioClip out = Finish();
    EXPECT_GT(Rms(Channel(out, 0, AtFrame(1), AtFrame(12))), 0.1);
    EXPECT_LT(Rms(Channel(out, 0, AtFrame(13), AtFrame(14))), 1e-4) << "the blip has ended";
    EXPECT_GT(Rms(Channel(out, 0, AtFrame(20), AtFrame(38))), 0.1);
    EXPECT_LT(Rms(Channel(out, 0, AtFrame(40), AtFrame(62))), 1e-4) << "stopped";
}

TEST_F(LoopbackRender, HighPassFilterRemovesALowToneAndKeepsAHighOne) {
    const AudioClip* low = audio_->AddClip("low", Tone("low", 100.0, 1.0, 0.3));
    const AudioClip* high = audio_->AddClip("high", Tone("high", 5000.0, 1.0, 0.3));
    AudioSource* lowSrc = Source("Low", low, true);
    AudioSource* highSrc = Source("High", high, true);
    auto* lowFilter = lowSrc->gameObject().AddComponent<AudioHighPassFilter>();
    auto* highFilter = highSrc->gameObject().AddComponent<AudioHighPassFilter>();
    lowFilter->SetCutoffFrequency(2000.0f);
    highFilter->SetCutoffFrequency(2000.0f);
    // Both filters start switched off, so the first 48 frames give each tone's unfiltered level as
    // its reference.
    lowFilter->SetEnabled(false);
    highFilter->SetEnabled(false);
    lowSrc->Play();
    highSrc->Play();
    Frames(48);
    lowFilter->SetEnabled(true);
    highFilter->SetEnabled(true);
    EXPECT_TRUE(lowSrc->highPassOn());
    Frames(48);
    // Only the low tone's filter is switched off again, because only that tone has a level to win
    // back.
    lowFilter->SetEnabled(false);
    Frames(48);
    const AudioClip out = Finish();

    const auto off = Channel(out, 0, AtFrame(12), AtFrame(48));
    const auto on = Channel(out, 0, AtFrame(60), AtFrame(96));
    const auto offAgain = Channel(out, 0, AtFrame(108), AtFrame(144));
    const double lowOff = Amplitude(off, 100.0, kRate), highOff = Amplitude(off, 5000.0, kRate);
    ASSERT_GT(lowOff, 0.1);
    ASSERT_GT(highOff, 0.1);
    // Dividing by the unfiltered level leaves just the filter's effect, whatever gain the rest of
    // the output path applies.
    const double lowRatio = Amplitude(on, 100.0, kRate) / lowOff;
    const double highRatio = Amplitude(on, 5000.0, kRate) / highOff;
    RecordProperty("low_ratio", std::to_string(lowRatio));
    RecordProperty("high_ratio", std::to_string(highRatio));
    EXPECT_LT(lowRatio, 0.05) << "the 100 Hz tone is removed";
    EXPECT_GT(highRatio, 0.9) << "the 5 kHz tone passes";
    EXPECT_NEAR(Amplitude(offAgain, 100.0, kRate), lowOff, 0.03 * lowOff)
        << "switching it off restores the tone";
}

TEST_F(LoopbackRender, LowerCutOffsRemoveLess) {
    const AudioClip* low = audio_->AddClip("low", Tone("low", 100.0, 1.0, 0.3));
    AudioSource* src = Source("Low", low, true);
    auto* filter = src->gameObject().AddComponent<AudioHighPassFilter>();
    // The cut-offs must stay in rising order, since the loop below expects each stage to be
    // quieter than the one before.
    const float cutoffs[] = {10.0f, 200.0f, 1000.0f, 5000.0f};
    src->Play();
    for (float c : cutoffs) {
        filter->SetCutoffFrequency(c);
        Frames(36);
    }
    const AudioClip out = Finish();
    // The first stage has no predecessor; 1.0 is a bound that the 0.3 tone stays under.
    double previous = 1.0;
    for (int i = 0; i < 4; ++i) {
        // Stage i covers frames 36i to 36i + 36, and its first 6 are skipped. For i = 2 the
        // stretch is 78 to 108.
        const double level =
            Amplitude(Channel(out, 0, AtFrame(36 * i + 6), AtFrame(36 * i + 36)), 100.0, kRate);
        EXPECT_LT(level, previous) << "cut-off " << cutoffs[i];
        previous = level;
    }
    EXPECT_GT(AudioHighPassFilter::GainLFForCutoff(10.0f), 0.99f);
    EXPECT_LT(AudioHighPassFilter::GainLFForCutoff(5000.0f), 0.01f);
}

TEST_F(LoopbackRender, RenderIsOneFrameOfSamplesPerFrameAndRepeatsExactly) {
    // The lambda captures the fixture, not the audio system, so the second call picks up the
    // audio_ that Open has set by then.
    auto run = [this]() {
        const AudioClip* bed = audio_->AddClip("bed", Tone("bed", 330.0, 0.5, 0.3));
        const AudioClip* shot = audio_->AddClip("shot", Tone("shot", 1500.0, 0.1, 0.3));
        AudioSource* src = Source("Bed", bed, true, 1.1f);
        src->Play();
        Frames(10);
        EXPECT_EQ(audio_->renderedFrames(), AtFrame(10));
        src->PlayOneShot(shot, 0.7f);
        Frames(50);
    };
    run();
    const AudioClip first = Finish();
    // The same path is written again; the first recording is already in memory, so overwriting the
    // file does not disturb the comparison.
    Open(path_);
    run();
    const AudioClip second = Finish();
    EXPECT_EQ(first.frames(), AtFrame(60));
    // Samples are compared for equality with no tolerance, so anything that varies between runs,
    // such as wall-clock timing, would fail here.
    EXPECT_EQ(first.samples(), second.samples());
}

// Three loud tones in phase add up to 1.8 of full scale: the output limiter holds the recording at full
// scale at most with nothing clipped; without it the sum is clipped, and the game says how much.
TEST_F(LoopbackRender, TheOutputLimiterKeepsALoudMomentFromClipping) {
    for (const bool limiter : {true, false}) {
        SCOPED_TRACE(limiter ? "limiter" : "no limiter");
        engine_.reset();  // the fixture's own engine, or the last round's
        Open(path_, limiter);
        std::vector<std::string> warnings;
        // The list's address serves as the key for removal. The handler refers to this round's
        // list, so it has to be removed before the round ends.
        Log::messageReceived().Add(&warnings, [&](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Warning) warnings.push_back(m);
        });
        const AudioClip* tone = audio_->AddClip("loud", Tone("loud", 220.0, 0.5, 0.6));
        // All three sources start in the same frame with the same clip, so their peaks coincide
        // and add up to 3 x 0.6 = 1.8.
        for (const char* name : {"A", "B", "C"}) Source(name, tone, true)->Play();
        Frames(60);
        // The handler stays attached through Finish so that a warning logged while the engine
        // closes is collected too.
        const AudioClip out = Finish();
        Log::messageReceived().Remove(&warnings);
        const std::string* clipped = nullptr;
        for (const std::string& w : warnings)
            if (w.find("were clipped") != std::string::npos) clipped = &w;
        int16_t peak = 0;
        for (int16_t v : out.samples()) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(v)));
        if (limiter) {
            // The streamed text is evaluated only when the check fails, so a null pointer is not
            // dereferenced on success.
            EXPECT_EQ(clipped, nullptr) << *clipped;
            // The lower bound rules out a limiter that passes by making the sound far too quiet:
            // the peak must exceed about 26214.
            EXPECT_GT(peak, 0.8 * 32767) << "loud, held under full scale";
        } else {
            ASSERT_NE(clipped, nullptr);
            EXPECT_NE(clipped->find(path_), std::string::npos) << *clipped;
            // Clipped samples sit at the largest 16-bit value.
            EXPECT_EQ(peak, 32767);
        }
    }
}

}  // namespace
