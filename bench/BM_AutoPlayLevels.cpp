// The level bot's speed: levels played per second of wall time, headless, from a fresh data directory
// through the start-up scene into the level scene, as `--autoplay-levels` runs it (the lesson of
// level 1 included).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "main/GameBoot.h"
#include "main/LevelAutoPlayer.h"
#include "platform/engine.h"

namespace {

namespace fs = std::filesystem;

void BM_AutoPlayLevels(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    const auto levels = static_cast<int>(state.range(0));
    const fs::path dataDir =
        fs::temp_directory_path() / ("silicone-bench-autoplay-levels-" + std::to_string(getpid()));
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
        o.dataDir = dataDir.string();
        o.assetsDir = SILICONE_ASSETS_DIR;
        std::string error;
        if (silicone::BootGame(engine, o, SILICONE_GENERATED_DIR, "Silicone_Mixing", error) != 0) {
            state.SkipWithError(("the game did not start: " + error).c_str());
            break;
        }
        silicone::LevelAutoPlayOptions options;
        options.levels = levels;
        options.fps = o.fps;
        std::ostringstream table;
        const int status = silicone::RunLevelAutoPlayer(engine, options, table);
        engine.SendApplicationQuit();
        engine.Shutdown();
        if (status != 0) {
            const std::string out = table.str();
            state.SkipWithError(("the bot stopped: " + out.substr(out.size() > 600 ? out.size() - 600 : 0)).c_str());
            break;
        }
        played += levels;
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    state.counters["levels_per_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
// The whole catalogue once: the outside SDKs start once per process (see BM_AutoPlay).
BENCHMARK(BM_AutoPlayLevels)->Arg(12)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
