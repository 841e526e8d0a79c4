// The bot's speed: game time played per second of wall time, headless, from a fresh data directory
// through the start-up scene, the loading screen and the shop, as `--autoplay` runs it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

#include "main/AutoPlayer.h"
#include "main/GameBoot.h"
#include "platform/engine.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFps = 120.0f;

void BM_AutoPlay(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    const float minutes = static_cast<float>(state.range(0));
    const fs::path dataDir =
        fs::temp_directory_path() / ("silicone-bench-autoplay-" + std::to_string(getpid()));
    double played = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
        state.ResumeTiming();
        eng::Engine engine;
        eng::LaunchOptions o;
        o.headless = true;
        o.seed = 1;
        o.fps = kFps;
        o.dataDir = dataDir.string();
        o.assetsDir = SILICONE_ASSETS_DIR;
        std::string error;
        if (silicone::BootGame(engine, o, SILICONE_GENERATED_DIR, "", error) != 0) {
            state.SkipWithError(("the game did not start: " + error).c_str());
            break;
        }
        std::ostringstream timeline;
        const int status = silicone::RunAutoPlayer(engine, minutes, kFps, timeline);
        engine.SendApplicationQuit();
        engine.Shutdown();
        if (status != 0) {
            const std::string out = timeline.str();
            const std::string tail = out.substr(out.size() > 600 ? out.size() - 600 : 0);
            state.SkipWithError(
                ("the bot stopped with status " + std::to_string(status) + ": " + tail).c_str());
            break;
        }
        played += minutes;
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    // Per second of wall time (the benchmark runs on real time): minutes of play, and the same as a
    // multiple of real time.
    state.counters["play_min_per_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(played * 60.0, benchmark::Counter::kIsRate);
}
// Ten minutes: the tutorial, the first purchases, two machines and three queue places at work. One
// run: the outside SDKs start once per process, so a second start-up in the same process would play
// a shop without them.
BENCHMARK(BM_AutoPlay)->Arg(10)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
