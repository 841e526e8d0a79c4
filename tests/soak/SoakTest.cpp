// Random play on the real shop: taps on cubes, machines, tap zones, the bin, products, price tags and
// random screen points, with waits, pause, resume and focus, for a bounded number of script lines.
// Nothing may fail but a tap on something that cannot take it, and the number of cubes and of live
// objects must stay bounded. SILICONE_SOAK_LINES sets the number of lines (default 1500).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>

#include "main/ScriptDriver.h"
#include "platform/engine.h"
#include "platform/prefab.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = fs::path(SILICONE_BINARY_DIR) / "test-output" / "soak";
        fs::remove_all(data_);
        fs::create_directories(data_);
        LaunchOptions opt;
        opt.headless = true;
        opt.seed = 1;
        opt.dataDir = data_.string();
        opt.assetsDir = std::string(SILICONE_SOURCE_DIR) + "/assets";
        engine.options = opt;
        engine.random.Seed(opt.seed);
        AssetDatabase::SetRoot(opt.assetsDir);
        AssetDatabase::SetGeneratedRoot(fs::path(SILICONE_BINARY_DIR) / "generated");
        auto source = std::make_unique<JsonSceneSource>();
        std::string error;
        ASSERT_TRUE(source->Open(error) && source->ValidateAll(error)) << error;
        const std::string startup = source->startupScene();
        JsonSceneSource::Install(engine, std::move(source));
        InstallSystems(engine, opt);
        engine.scenes.LoadScene(startup);
        engine.scenes.ApplyRequests();
        driver_ = std::make_unique<silicone::ScriptDriver>(engine, opt.fps, out_);
    }
    void TearDown() override {
        driver_.reset();
        engine.SendApplicationQuit();
        engine.Shutdown();
        AssetDatabase::Clear();
    }

    // Runs one line; the status the driver gives.
    int Line(const std::string& line) {
        std::istringstream in(line + "\n");
        out_.str("");
        return driver_->Run(in);
    }
    bool Exists(const std::string& selector) {
        std::string error;
        return driver_->Select(selector, error) != nullptr;
    }
    // How many objects carry a component of this type.
    int CountOf(const std::string& type) {
        int n = 0;
        while (Exists("#" + type + ":" + std::to_string(n))) ++n;
        return n;
    }
    // Milliseconds a frame of play costs, over a second of frames.
    double FrameCost() {
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(Line("frames 120"), 0) << out_.str();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
               120.0;
    }

    Engine engine;
    fs::path data_;
    std::ostringstream out_;
    std::unique_ptr<silicone::ScriptDriver> driver_;
};

TEST_F(Soak, RandomPlayStaysBounded) {
    const char* env = std::getenv("SILICONE_SOAK_LINES");
    const int lines = env ? std::atoi(env) : 1500;
    ASSERT_EQ(Line("wait 4"), 0) << out_.str();  // the shop is up
    ASSERT_GT(CountOf("SiliconeCube"), 0) << "no cubes in the shop";
    const size_t objectsAtStart = Object::LiveCount();
    const int cubesAtStart = CountOf("SiliconeCube");
    const double costAtStart = FrameCost();

    std::mt19937 rng(20261224);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    bool paused = false, focused = true;
    int taps = 0, refused = 0, mostCubes = cubesAtStart;
    size_t mostObjects = objectsAtStart;
    for (int i = 0; i < lines; ++i) {
        std::string line;
        const int kind = pick(100);
        if (kind < 45) {
            // A tap on something of the shop that is there now.
            static const char* kTargets[] = {"#SiliconeCube", "#RollingMachine",  "#BuyControl",
                                             "#TwistOutPut",  "#TrashController", "#SiliconeCubesController"};
            const std::string type = kTargets[pick(6)];
            const int n = CountOf(type.substr(1));
            if (n == 0) continue;
            line = "tap " + type + ":" + std::to_string(pick(n));
            if (type == "#RollingMachine" && pick(2))
                line = "tap Game/Machines/BuyMachine" + std::to_string(pick(3)) + "/Machine" +
                       std::to_string(pick(3)) + "/TapZone";
            if (!Exists(line.substr(4))) continue;
        } else if (kind < 60) {
            line = "tap-screen " + std::to_string(pick(720)) + " " + std::to_string(pick(1280));
        } else if (kind < 80) {
            line = "frames " + std::to_string(1 + pick(30));
        } else if (kind < 92) {
            line = "wait " + std::to_string(pick(10) / 10.0).substr(0, 3);
        } else if (kind < 96) {
            line = paused ? "resume" : "pause";
            paused = !paused;
        } else {
            line = focused ? "focus off" : "focus on";
            focused = !focused;
        }
        const int status = Line(line);
        if (status != 0 && line.rfind("tap ", 0) == 0) {
            ++refused;  // a tap on something that cannot take a press now (moving, covered)
            continue;
        }
        taps += line.rfind("tap", 0) == 0;
        ASSERT_EQ(status, 0) << "line " << i << ": " << line << "\n" << out_.str();
        ASSERT_FALSE(engine.app.quitRequested()) << "the game quit at line " << i << ": " << line;
        if (i % 50 == 0) {
            mostCubes = std::max(mostCubes, CountOf("SiliconeCube"));
            mostObjects = std::max(mostObjects, Object::LiveCount());
        }
    }
    if (paused) Line("resume");
    if (!focused) Line("focus on");
    ASSERT_EQ(Line("wait 5"), 0) << out_.str();
    const size_t objectsAtEnd = Object::LiveCount();
    const int cubesAtEnd = CountOf("SiliconeCube");
    const double costAtEnd = FrameCost();
    std::cout << "soak: " << lines << " lines (" << taps << " taps carried out, " << refused
              << " refused); live objects " << objectsAtStart << " at start, " << objectsAtEnd << " at end, "
              << mostObjects << " at most; cubes " << cubesAtStart << " at start, " << cubesAtEnd
              << " at end, " << mostCubes << " at most; frame cost " << costAtStart << " ms at start, "
              << costAtEnd << " ms at end\n";
    // Bounded: the shop's cube row holds its cubes, and play leaves no growing litter of objects.
    EXPECT_LE(mostCubes, 3 * cubesAtStart);
    EXPECT_LE(objectsAtEnd, objectsAtStart + objectsAtStart / 2);
    EXPECT_LE(mostObjects, 2 * objectsAtStart);
    EXPECT_GT(taps, lines / 10) << "too few taps went in for the run to mean much";
}

}  // namespace
