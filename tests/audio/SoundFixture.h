// A loopback-rendering engine with a scratch assets folder, tone clips written as WAV and Ogg Vorbis,
// and a sound manager made from designer JSON.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "OggEncoder.h"
#include "Signal.h"
#include "audio/SoundManager.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefab.h"

namespace audiotest {

// The time in seconds that the throttle sees under test. It moves only when a test assigns it,
// however many frames are run.
inline int64_t gUnixNow = 1000;
inline int64_t TestClock() {
    return gUnixNow;
}

// GoogleTest builds a new fixture for each test, so engine, folder and recording are fresh. A test
// writes its assets, calls `MakeManager`, runs `Frames`, and calls `Finish` last to measure the
// recording.
class SoundTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 120.0f;

    SoundTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have slashes in their names, which would otherwise turn into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = std::filesystem::path(SILICONE_BINARY_DIR) / "test-output" / "sounds" / name;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "clips");
        // Tests reuse names such as `SoundMeta.json` with different contents, so nothing loaded by
        // an earlier test may stay cached.
        eng::AssetDatabase::Clear();
        eng::AssetDatabase::SetRoot(root_);
        wavPath_ = (root_ / "out.wav").string();
        // A fixed seed makes the random picks and pitches the same in every run.
        engine.random.Seed(11);
        eng::AudioSettings s;
        s.output = eng::AudioOutput::Loopback;
        s.outPath = wavPath_;
        s.sampleRate = kRate;
        s.outputLimiter = false;  // rendered samples are compared with their sources one for one
        audio = engine.AddSystem(std::make_unique<eng::AudioSystem>(engine, s));
        // The clock value outlives a test, so it is set back before the manager is pointed at it.
        gUnixNow = 1000;
        silicone::SoundManager::SetClock(&TestClock);
    }
    ~SoundTest() override {
        // The clock is static and would carry over to later tests. The engine is shut down before
        // the cache is cleared, and after `Finish` this is its second shutdown, so `Shutdown` must
        // allow being called again.
        silicone::SoundManager::SetClock(nullptr);
        engine.Shutdown();
        eng::AssetDatabase::Clear();
    }

    std::string Path(const std::string& asset) const { return (root_ / asset).string(); }

    void WriteText(const std::string& asset, const std::string& text) const {
        std::ofstream(root_ / asset, std::ios::binary) << text;
    }
    void WriteToneWav(const std::string& asset, double hz, double seconds, double amplitude = 0.5) const {
        // `ASSERT_` macros return without a value, so the helpers that use them have to stay
        // `void`.
        ASSERT_TRUE(Tone(asset, hz, seconds, amplitude).SaveWav(Path(asset)));
    }
    // A stereo Ogg Vorbis tone; whole cycles in `seconds` make a seamless loop.
    void WriteToneOgg(const std::string& asset, double hz, double seconds, double amplitude = 0.5) const {
        const auto n = static_cast<size_t>(seconds * kRate);
        // Interleaved, with the same value left and right, so measuring channel 0 is enough.
        std::vector<float> s(2 * n);
        for (size_t i = 0; i < n; ++i)
            s[2 * i] = s[2 * i + 1] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * i / kRate));
        ASSERT_TRUE(tools::WriteOgg(Path(asset), s, 2, kRate, 0.5f));
    }

    // A sound manager with its two sources (the music source with a switched-off high-pass filter).
    silicone::SoundManager* MakeManager(const std::string& metaAsset = "SoundMeta.json") {
        // The refs `g` and `m` are resolved through the ids of the two child sources. The music
        // source starts at volume 0, looping and not playing, so what is heard comes from the
        // manager.
        const eng::json root = {
            {"name", "SoundManager"},
            {"components",
             {{{"type", "SoundManager"},
               {"fields",
                {{"gameplayAS", {{"ref", "g"}}}, {"musicAS", {{"ref", "m"}}}, {"soundMeta", metaAsset}}}}}},
            {"children",
             {{{"name", "Gameplay"},
               {"components",
                {{{"type", "AudioSource"}, {"id", "g"}, {"fields", {{"playOnAwake", false}}}}}}},
              {{"name", "Music"},
               {"components",
                {{{"type", "AudioSource"},
                  {"id", "m"},
                  {"fields", {{"playOnAwake", false}, {"loop", true}, {"volume", 0}}}},
                 {{"type", "AudioHighPassFilter"}, {"enabled", false}}}}}}}};
        auto prefab = std::make_shared<eng::Prefab>();
        prefab->root = root;
        prefab->path = "test.json";
        // The stage is made once and shared, so a second manager becomes a sibling of the first.
        if (!stage_) stage_ = eng::GameObject::Create("Stage");
        eng::GameObject* go =
            eng::InstantiatePrefab(eng::Asset<eng::Prefab>(prefab, "test.json"), &stage_->transform());
        // Null when the prefab could not be built.
        return go ? go->GetComponent<silicone::SoundManager>() : nullptr;
    }

    // Each frame adds 400 samples per channel at 48000 Hz, so 30 frames are 0.25 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // The sample frame that the next rendered frame starts at.
    int64_t Now() const { return audio->renderedFrames(); }

    // Ends rendering (closing the file) and reads back what was written.
    eng::AudioClip Finish() {
        engine.Shutdown();
        // The system is no longer to be used after shutdown, so `Now` and `Frames` must not be
        // called from here on.
        audio = nullptr;
        std::string error;
        eng::AudioClip out = eng::AudioClip::LoadWav(wavPath_, error);
        EXPECT_TRUE(out.IsValid()) << error;
        return out;
    }

    eng::Engine engine;
    // Owned by the engine.
    eng::AudioSystem* audio = nullptr;

private:
    std::filesystem::path root_;
    std::string wavPath_;
    eng::GameObject* stage_ = nullptr;
};

}  // namespace audiotest
