// Running without a sound card, the installer's choice of output, and reading WAV files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "Signal.h"
#include "platform/audio.h"

using namespace eng;
using namespace audiotest;

namespace {

// Collects log entries while alive.
struct LogCapture {
    // Entries stand in the order they arrived, type first, so `back()` is the latest message.
    std::vector<std::pair<LogType, std::string>> entries;
    LogCapture() {
        // The handler is filed under this object's address, the same key the destructor gives to
        // `Remove`. It writes into `entries`, so it has to be taken off before the object goes.
        Log::messageReceived().Add(this, [this](const std::string& m, const std::string&, LogType t) {
            entries.emplace_back(t, m);
        });
    }
    ~LogCapture() { Log::messageReceived().Remove(this); }
    int Count(LogType type) const {
        int n = 0;
        for (auto& e : entries) n += e.first == type;
        return n;
    }
};

// Empties the folder before handing it out, so a test can only read back files written in the
// present run. Each caller needs a name of its own, since asking for a name again deletes what is
// there.
std::filesystem::path TempDir(const char* name) {
    auto dir = std::filesystem::path(SILICONE_BINARY_DIR) / "test-output" / "audio" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(SilentAudio, MissingDeviceRunsSilentWithOneWarningAndKeepsTime) {
    // Listening starts before the audio system is built, so a warning given at any point from then
    // on counts towards the one expected at the end.
    LogCapture log;
    Engine engine;
    AudioSettings s;
    s.output = AudioOutput::Device;
    s.deviceName = "no such sound card";
    AudioSystem* audio = engine.AddSystem(std::make_unique<AudioSystem>(engine, s));
    EXPECT_EQ(audio->output(), AudioOutput::Silent);
    EXPECT_FALSE(audio->audible());

    const AudioClip* blip = audio->AddClip("blip", Tone("blip", 500.0, 0.1, 0.4));
    auto* once = GameObject::Create("Once")->AddComponent<AudioSource>();
    auto* looped = GameObject::Create("Looped")->AddComponent<AudioSource>();
    once->SetClip(blip);
    looped->SetClip(blip);
    looped->SetLoop(true);
    // The looped source also carries a filter and a one-shot, so silent running is exercised with
    // these too and must log nothing more for them.
    looped->gameObject().AddComponent<AudioHighPassFilter>()->SetCutoffFrequency(800.0f);
    once->Play();
    looped->Play();
    looped->PlayOneShot(blip, 0.5f);
    // Six frames of 1/120 s are 0.05 s, half of the 0.1 s clip. Eight more make 14 frames or 0.117
    // s, by which the source without a loop must have stopped by itself.
    for (int i = 0; i < 6; ++i) engine.Frame(kFrame);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.05f, 1e-4f);
    for (int i = 0; i < 8; ++i) engine.Frame(kFrame);  // past 0.1 s
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    // One more second is ten lengths of the clip, after which the loop is ended by `Stop` and not
    // by the clip running out.
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());

    // Counted after 134 frames and three started sounds, so the warning may not be repeated per
    // frame or per sound.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST(SilentAudio, PitchStretchesTheTimeAClipPlays) {
    Engine engine;
    AudioSystem* audio =
        engine.AddSystem(std::make_unique<AudioSystem>(engine, AudioSettings{AudioOutput::Silent, {}, {}}));
    const AudioClip* clip = audio->AddClip("c", Tone("c", 500.0, 0.1, 0.4));
    auto* fast = GameObject::Create("Fast")->AddComponent<AudioSource>();
    fast->SetClip(clip);
    fast->SetPitch(2.0f);
    fast->Play();
    // At pitch 2 the 0.1 s clip lasts 0.05 s, which is six frames, so the seventh is past its end.
    // At pitch 1 it would need twelve and still be playing here.
    for (int i = 0; i < 7; ++i) engine.Frame(kFrame);  // 0.058 s of time = 0.117 s of clip
    EXPECT_FALSE(fast->isPlaying());
}

TEST(AudioInstaller, ChoosesOutputFromLaunchOptions) {
    const auto dir = TempDir("installer");
    {
        // The block destroys this engine and its log capture before the second engine is built.
        LogCapture log;
        Engine engine;
        LaunchOptions options;
        options.headless = true;
        InstallSystems(engine, options);
        ASSERT_NE(AudioSystem::Of(engine), nullptr);
        EXPECT_EQ(AudioSystem::Of(engine)->output(), AudioOutput::Silent);
        EXPECT_TRUE(log.entries.empty()) << "a headless run without an output file is silent by design";
    }
    const std::string out = (dir / "out.wav").string();
    {
        Engine engine;
        LaunchOptions options;
        options.headless = true;
        options.audioOut = out;
        InstallSystems(engine, options);
        ASSERT_NE(AudioSystem::Of(engine), nullptr);
        EXPECT_EQ(AudioSystem::Of(engine)->output(), AudioOutput::Loopback);
        // 120 frames of 1/120 s make one second of sound, which the frame count of the written
        // file must match exactly.
        for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
    }
    std::string error;
    // Read only after the block above has destroyed the engine, so that the recording has ended
    // before it is opened.
    const AudioClip written = AudioClip::LoadWav(out, error);
    ASSERT_TRUE(written.IsValid()) << error;
    EXPECT_EQ(written.frames(), 48000);
}

TEST(AudioClips, LoadFromAssetPathsOnceAndReportBadFilesOnce) {
    const auto dir = TempDir("assets");
    std::filesystem::create_directories(dir / "sounds");
    // The rate differs from `kRate` so that the check on `sampleRate()` shows the file's own rate
    // being kept.
    const AudioClip tone = Tone("t", 440.0, 0.25, 0.5, 22050);
    ASSERT_TRUE(tone.SaveWav((dir / "sounds" / "tone.wav").string()));

    // The asset root is shared by the whole process, so the old one is kept here and put back at
    // the end for the tests that follow.
    const std::filesystem::path oldRoot = AssetDatabase::root();
    AssetDatabase::SetRoot(dir);
    LogCapture log;
    Engine engine;
    AudioSystem* audio =
        engine.AddSystem(std::make_unique<AudioSystem>(engine, AudioSettings{AudioOutput::Silent, {}, {}}));
    auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
    src->SetClip(std::string_view("sounds/tone.wav"));
    ASSERT_NE(src->clip(), nullptr);
    EXPECT_EQ(src->clip(), audio->LoadClip("sounds/tone.wav").get()) << "one copy, from the asset cache";
    EXPECT_EQ(src->clip()->sampleRate(), 22050);
    // Samples are 16-bit both in memory and in the file, so writing and reading must give back
    // exactly the same values.
    EXPECT_EQ(src->clip()->samples(), tone.samples());
    EXPECT_EQ(src->clipPath(), "sounds/tone.wav");
    EXPECT_EQ(src->clip()->name(), "sounds/tone.wav");
    GameObject* copy = Instantiate(src->gameObject());
    EXPECT_EQ(copy->GetComponent<AudioSource>()->clip(), src->clip()) << "a clone refers to the same clip";

    // A path that fails to load clears the clip set before. This path is asked for three times, by
    // `SetClip`, `LoadClip` and `PlayOneShot`, yet only one error may be logged.
    src->SetClip(std::string_view("sounds/missing.wav"));
    EXPECT_EQ(src->clip(), nullptr);
    EXPECT_FALSE(audio->LoadClip("sounds/missing.wav"));
    src->Play();
    src->PlayOneShot(std::string_view("sounds/missing.wav"));
    EXPECT_FALSE(src->isPlaying());
    ASSERT_EQ(log.Count(LogType::Error), 1) << "once per path";
    EXPECT_NE(log.entries.back().second.find("missing.wav"), std::string::npos);
    // The scratch folder is itself called `assets`, so this path leads to a file that exists. It
    // is refused for leaving the root, and as a new path it gets an error of its own, the second.
    EXPECT_FALSE(audio->LoadClip("../assets/sounds/tone.wav")) << "only paths inside the assets folder";
    EXPECT_EQ(log.Count(LogType::Error), 2);
    AssetDatabase::SetRoot(oldRoot);
}

TEST(AudioClips, PlayOnAwakeStartsOnEnableAndDisableStops) {
    Engine engine;
    AudioSystem* audio =
        engine.AddSystem(std::make_unique<AudioSystem>(engine, AudioSettings{AudioOutput::Silent, {}, {}}));
    audio->AddClip("c", Tone("c", 500.0, 1.0, 0.4));
    GameObject* go = GameObject::Create("S");
    // Switched off before the component is added, so the clip is already in place when the source
    // is first enabled and play-on-awake has something to start.
    go->SetActive(false);
    auto* src = go->AddComponent<AudioSource>();
    // The name given to `AddClip` is accepted here in the same way as an asset path.
    src->SetClip(std::string_view("c"));
    EXPECT_FALSE(src->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
}

// ---- WAV reading ----------------------------------------------------------------------------

std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data, bool extraChunk = false) {
    // Lays out a 12-byte RIFF header, a 24-byte fmt chunk and an 8-byte data header, so a plain
    // file is 44 bytes plus its data. The format fields are written as given, without checks, so
    // that tests can ask for invalid ones.
    std::vector<uint8_t> out;
    // Numbers are written low byte first, as RIFF requires, whatever the byte order of the
    // machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The overall size stays zero, so the reader has to go by the length it is passed.
    u32(0);
    tag("WAVE");
    if (extraChunk) {  // an odd-sized chunk before fmt must be skipped with its pad byte
        tag("LIST");
        u32(3);
        out.insert(out.end(), {'a', 'b', 'c', 0});
    }
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    u32(rate * channels * bits / 8);
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(bits);
    tag("data");
    u32(static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(WavReader, ReadsPcm16AndSkipsOtherChunks) {
    // Four little-endian samples, or two stereo frames: `ff 7f` is 32767 and `00 80` is -32768,
    // the two ends of the range.
    const std::vector<uint8_t> pcm = {0x01, 0x00, 0xff, 0x7f, 0x00, 0x80, 0xfe, 0xff};
    std::string error;
    const auto bytes = Wav(1, 2, 44100, 16, pcm, true);
    const AudioClip clip = AudioClip::ParseWav(bytes.data(), bytes.size(), "x", error);
    ASSERT_TRUE(clip.IsValid()) << error;
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_EQ(clip.frames(), 2);
    EXPECT_EQ(clip.samples(), (std::vector<int16_t>{1, 32767, -32768, -2}));
}

TEST(WavReader, RejectsWhatItCannotPlayAndKeepsWhatATruncatedFileHas) {
    // 400 bytes are 200 frames of 16-bit mono.
    const std::vector<uint8_t> pcm(400, 0x10);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;  // null: accepted
        int64_t frames;
    };
    auto truncated = Wav(1, 1, 48000, 16, pcm);
    // 299 of the 400 data bytes remain, which is 149 whole frames and one spare byte.
    truncated.resize(truncated.size() - 101);  // declared size now past the end, odd byte left over
    auto noData = Wav(1, 1, 48000, 16, {});
    // Drops the 8-byte data header and leaves only the RIFF header and the fmt chunk.
    noData.resize(noData.size() - 8);
    std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE file", 0},
        {"not riff", std::vector<uint8_t>(64, 'x'), "not a RIFF/WAVE file", 0},
        {"float", Wav(3, 1, 48000, 32, pcm), "not PCM", 0},
        {"8-bit", Wav(1, 1, 48000, 8, pcm), "not 16-bit", 0},
        {"3 channels", Wav(1, 3, 48000, 16, pcm), "channel count", 0},
        {"zero rate", Wav(1, 1, 0, 16, pcm), "sample rate", 0},
        {"no data chunk", noData, "no data chunk", 0},
        {"truncated data", truncated, nullptr, 149},
    };
    // A data chunk ahead of its format.
    Case early{"data first", {}, "data chunk before fmt chunk", 0};
    early.bytes = Wav(1, 1, 48000, 16, pcm);
    // Bytes 12 to 36 are the fmt chunk, 8 of header and 16 of content. Moving them to the end puts
    // the data chunk first while both stay whole.
    std::vector<uint8_t> fmtChunk(early.bytes.begin() + 12, early.bytes.begin() + 36);
    early.bytes.erase(early.bytes.begin() + 12, early.bytes.begin() + 36);
    early.bytes.insert(early.bytes.end(), fmtChunk.begin(), fmtChunk.end());
    cases.push_back(early);

    for (const Case& c : cases) {
        std::string error;
        const AudioClip clip = AudioClip::ParseWav(c.bytes.data(), c.bytes.size(), c.what, error);
        if (c.error) {
            EXPECT_FALSE(clip.IsValid()) << c.what;
            // Matched as part of the message, so its other wording may change.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        } else {
            EXPECT_TRUE(clip.IsValid()) << c.what << ": " << error;
            EXPECT_EQ(clip.frames(), c.frames) << c.what;
        }
    }
}

TEST(WavReader, SurvivesEveryTruncationOfAValidFile) {
    const auto bytes = Wav(1, 1, 8000, 16, std::vector<uint8_t>(64, 0x22), true);
    // The file is 120 bytes, so 121 lengths are tried, from nothing to the whole. A cut may still
    // give a playable clip, but a refusal must come with a reason.
    for (size_t n = 0; n <= bytes.size(); ++n) {
        std::string error;
        const AudioClip clip = AudioClip::ParseWav(bytes.data(), n, "cut", error);
        EXPECT_TRUE(clip.IsValid() || !error.empty()) << n;
    }
}

}  // namespace
