// An engine at 120 frames a second with tweens and a loopback audio system, a scratch assets folder, and
// objects made from JSON as designer data makes them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/tween.h"

namespace leveltest {

// Derived fixtures can write assets in their own constructors, because the root folder and engine
// are ready by then. Objects made through Make need their assets written first.
class LevelTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 120.0f;

    LevelTest() {
        // A fixed seed gives each test the same random sequence on every run.
        engine.random.Seed(7);
        eng::TweenManager::Of(engine);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised tests have a slash in their names, which would otherwise become a folder
        // level.
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = std::filesystem::path(SILICONE_BINARY_DIR) / "test-output" / "level" / name;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        // The asset database is shared by the whole process, so what an earlier test loaded is
        // dropped before the root moves to this test's folder.
        eng::AssetDatabase::Clear();
        eng::AssetDatabase::SetRoot(root_);
        eng::AudioSettings s;
        s.output = eng::AudioOutput::Loopback;
        s.outPath = (root_ / "out.wav").string();
        engine.AddSystem(std::make_unique<eng::AudioSystem>(engine, s));
    }
    ~LevelTest() override {
        // Called here because the engine member is destroyed only after this body; objects are
        // shut down while the database is still filled.
        engine.Shutdown();
        eng::AssetDatabase::Clear();
    }

    void WriteAsset(const std::string& path, const std::string& text) {
        const auto file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // A one-second 440 Hz mono tone as 16-bit PCM WAV.
    void WriteToneWav(const std::string& path) {
        const int rate = 48000, n = rate;
        std::string data;
        for (int i = 0; i < n; ++i) {
            const auto s = static_cast<int16_t>(8000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / rate));
            data.push_back(char(s & 0xff));
            data.push_back(char((s >> 8) & 0xff));
        }
        // Both write the low byte first, as WAV needs: 48000 is 0xBB80 and becomes 80 BB 00 00.
        auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
        // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8 plus
        // the data: 48000 samples of 2 bytes give 96036.
        const std::string wav = "RIFF" + u32(36 + uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                                u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(uint32_t(data.size())) +
                                data;
        WriteAsset(path, wav);
    }

    eng::GameObject* Make(const eng::json& root, eng::Transform* parent = nullptr) {
        auto prefab = std::make_shared<eng::Prefab>();
        prefab->root = root;
        prefab->path = "test.json";
        if (!parent) {
            // One stage is made on first use and shared by later calls without a parent.
            if (!stage_) stage_ = eng::GameObject::Create("Stage");
            parent = &stage_->transform();
        }
        return eng::InstantiatePrefab(eng::Asset<eng::Prefab>(prefab, "test.json"), parent);
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(kDt);
    }

    eng::Engine engine;
    std::filesystem::path root_;
    eng::GameObject* stage_ = nullptr;
};

}  // namespace leveltest
