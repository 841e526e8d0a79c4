// A fresh engine with the SDK system over temporary assets and data folders, and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sdk.h"

namespace sdktest {

// Collects messages with their type for as long as it lives. The handler and its removal both use
// the object's address, so it must not be moved or copied while registered.
struct LogCapture {
    std::vector<std::pair<eng::LogType, std::string>> entries;
    LogCapture() {
        eng::Log::messageReceived().Add(this, [this](const std::string& m, const std::string&, eng::LogType t) {
            entries.emplace_back(t, m);
        });
    }
    ~LogCapture() { eng::Log::messageReceived().Remove(this); }
    int Count(eng::LogType type) const {
        int n = 0;
        for (auto& e : entries) n += e.first == type;
        return n;
    }
    bool Contains(std::string_view text) const {
        for (auto& e : entries)
            if (e.second.find(text) != std::string::npos) return true;
        return false;
    }
};

// Replaces an existing file. The temporary stream closes at the end of its statement, so the text
// is written out before the function returns.
inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened reads as an empty string, just like an empty one.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::path(SILICONE_BINARY_DIR) / "test-output" / "sdk" /
                (std::string(info->test_suite_name()) + "_" + info->name());
        // Clears what an earlier run of the same test left. The folder name joins suite and test
        // name, so two tests do not share files.
        std::filesystem::remove_all(root_);
        assets_ = root_ / "assets";
        data_ = root_ / "data";
        std::filesystem::create_directories(assets_ / "settings");
        std::filesystem::create_directories(data_);
    }

    eng::Sdk& Start() {
        // On a repeated call the new engine is built before the assignment destroys the old one;
        // reset engine_ first where they must not overlap.
        engine_ = std::make_unique<eng::Engine>();
        sdk_ = engine_->AddSystem(std::make_unique<eng::Sdk>(*engine_, eng::SdkOptions{assets_.string(), data_.string()}));
        return *sdk_;
    }

    // Needs Start() first, as engine_ is null until then.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(1.0f / 120.0f);
    }

    // The project's real settings file.
    static std::filesystem::path ProjectSettings() {
        return std::filesystem::path(SILICONE_SOURCE_DIR) / "assets" / "settings" / "sdk.json";
    }

    std::filesystem::path root_, assets_, data_;
    std::unique_ptr<eng::Engine> engine_;
    // Owned by engine_, so it is valid only until that engine is reset or replaced.
    eng::Sdk* sdk_ = nullptr;
};

}  // namespace sdktest
