// Rendering at 720 x 1280 offscreen, at the shipped quality level (its multisampling and render
// scale): an empty frame (clear and present), the showcase scene, and the shop with three machines
// mixing, once shaded and once with every shader replaced by a constant colour (the fill limit).
// Every frame runs the whole engine frame and waits for the rasteriser (glFinish).
//
// llvmpipe reads its thread count (LP_NUM_THREADS) once per process, so a run measures one count:
// the one in the environment, or one per core when unset (then pinned to that). It is reported as
// the counter lp_threads. Ratios come from benchmarks of the same run:
//   LP_NUM_THREADS=1 silicone-bench --benchmark_filter='BM_RenderShop'   (shaded against flat)
//   silicone-bench --benchmark_filter='BM_Render(Empty|Shop)/'           (shop against empty)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/AllocCounter.h"
#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/ui/ShowcaseScene.h"

using namespace eng;

namespace {

namespace fs = std::filesystem;

constexpr float kStep = 1.0f / 120.0f;

// The rasteriser's thread count of this run, pinned in the environment before the first context.
int PinRasteriserThreads() {
    if (const char* v = std::getenv("LP_NUM_THREADS"); v && std::atoi(v) > 0) return std::atoi(v);
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    setenv("LP_NUM_THREADS", std::to_string(cores).c_str(), 1);
    return cores;
}

LaunchOptions OffscreenOptions() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    LaunchOptions o;
    o.headless = true;
    o.offscreen = true;
    o.width = 720;
    o.height = 1280;
    o.seed = 1;
    return o;
}

void ShippedQuality(benchmark::State& state) {
    AssetDatabase::SetRoot(SILICONE_ASSETS_DIR);
    std::string error;
    if (!QualitySettings::LoadShipped(error)) state.SkipWithError(error.c_str());
}

struct OffscreenEngine {
    Engine engine;
    RenderSystem* render = nullptr;
    OffscreenEngine() {
        engine.options = OffscreenOptions();
        render = RenderSystem::Install(engine, engine.options);
        UISystem::Install(engine);
    }
};

void Report(benchmark::State& state, const RenderSystem& r, int threads) {
    state.counters["lp_threads"] = threads;
    state.counters["msaa"] = QualitySettings::renderPipeline().msaaSampleCount;
    state.counters["drawCalls"] = r.lastFrame().drawCalls;
    state.counters["triangles"] = r.lastFrame().triangles;
}

void BM_RenderEmpty(benchmark::State& state) {
    const int threads = PinRasteriserThreads();
    ShippedQuality(state);
    OffscreenEngine e;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    for (int i = 0; i < 3; ++i) e.engine.Frame(kStep);
    for (auto _ : state) {
        e.engine.Frame(kStep);
        glFinish();  // count the rasteriser's work in this frame
    }
    Report(state, *e.render, threads);
}
BENCHMARK(BM_RenderEmpty)->Unit(benchmark::kMillisecond)->UseRealTime();

// What bringing a world drawn at 0.75 to the screen costs: an empty world at one sample, at scale 1
// (arg 0), scaled up by the full-screen pass (1) or by a blit (2), antialiased at scale 1 (3). CPU
// time of the whole process.
void BM_RenderScaling(benchmark::State& state) {
    const int threads = PinRasteriserThreads();
    QualitySettingsAsset asset;
    const int mode = int(state.range(0));
    asset.levels = {{"Measured", {1, mode == 1 || mode == 2 ? 0.75f : 1.0f}}};
    QualitySettings::Configure(asset);
    RenderQualityAsset quality;
    quality.levels = {{"Antialiased", 1, 1.0f, true, false}};
    std::string error, why;
    RenderQuality::Configure(quality, error);
    if (mode == 3) RenderQuality::Choose("", "Antialiased", why, error);
    OffscreenEngine e;
    e.render->SetBlitScaling(mode == 2);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    for (int i = 0; i < 3; ++i) e.engine.Frame(kStep);
    for (auto _ : state) {
        e.engine.Frame(kStep);
        glFinish();
    }
    static const char* kModes[] = {"scale 1", "scale 0.75, pass", "scale 0.75, blit", "FXAA"};
    state.SetLabel(kModes[mode]);
    Report(state, *e.render, threads);
    RenderQuality::Clear();
    QualitySettings::Configure({});
}
BENCHMARK(BM_RenderScaling)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_RenderShowcase(benchmark::State& state) {
    const int threads = PinRasteriserThreads();
    ShippedQuality(state);
    OffscreenEngine e;
    ShowcaseScene s;
    BuildShowcaseScene(s);
    for (int i = 0; i < 30; ++i) e.engine.Frame(kStep);  // confetti in the air
    for (auto _ : state) {
        e.engine.Frame(kStep);
        glFinish();
    }
    Report(state, *e.render, threads);
}
BENCHMARK(BM_RenderShowcase)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shop scene as a player has it after buying all three machines, every machine fed a new cube
// colour every two seconds, so that lumps turn, sweeps and swirls run and gauges cool down.
struct RenderedShop {
    Engine engine;
    RenderSystem* render = nullptr;
    fs::path dataDir;
    silicone::RollingMachine* machines[3] = {};
    std::string error;

    RenderedShop() {
        dataDir = fs::temp_directory_path() / ("silicone-bench-render-" + std::to_string(getpid()));
        LaunchOptions o = OffscreenOptions();
        o.dataDir = dataDir.string();
        o.assetsDir = SILICONE_ASSETS_DIR;
        engine.options = o;
        engine.random.Seed(1);
        AssetDatabase::SetGeneratedRoot(SILICONE_GENERATED_DIR);
        auto source = std::make_unique<JsonSceneSource>();
        if (!source->Open(error)) return;
        JsonSceneSource::Install(engine, std::move(source));
        InstallSystems(engine, o);
        render = RenderSystem::Of(engine);
        if (!render || !render->rendering()) {
            error = "no offscreen rendering";
            return;
        }
        // Tutorial over, machines 1 and 2 bought: an amount paid at or above any price counts as bought.
        PlayerPrefs::SetInt("TutorialDone", 1);
        PlayerPrefs::SetFloat("Active_machine_10", 1e6f);
        PlayerPrefs::SetFloat("Active_machine_20", 1e6f);
        engine.scenes.LoadScene("Game");
        engine.scenes.ApplyRequests();
        // Machine 0 is fed half a second after the shop's first frame, bought machines as they come
        // in; a loaded machine can take longer to bring the scene up, so wait for it (up to 30 s).
        // Nothing is drawn meanwhile: the frames measured later draw (and compile) everything.
        render->SetDrawing(false);
        for (int step = 0; step < 60 && !Fed(); ++step) Run(0.5f);
        render->SetDrawing(true);
        if (!Fed()) error = "the shop did not come up with three machines fed";
    }
    bool Fed() {
        silicone::GameManager* gm = silicone::GameManager::Instance();
        for (int i = 0; i < 3; ++i) {
            machines[i] = gm ? gm->Machine(i) : nullptr;
            if (!machines[i] || !machines[i]->isActiveAndEnabled() || !machines[i]->HasWhiteSilicone())
                return false;
        }
        return true;
    }
    ~RenderedShop() {
        engine.Shutdown();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    bool ok() const { return error.empty(); }
    void Run(float seconds) {
        for (int i = 0; i < int(seconds * 120.0f); ++i) engine.Frame(kStep);
    }
};

const Color kColors[] = {{0, 1, 1, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};

void RenderShop(benchmark::State& state, bool flat) {
    const int threads = PinRasteriserThreads();
    ShippedQuality(state);
    RenderedShop shop;
    if (!shop.ok()) {
        state.SkipWithError(shop.error.c_str());
        return;
    }
    shop.render->SetFlatShading(flat);
    int frame = 0, colour = 0;
    auto feed = [&] {
        for (auto* m : shop.machines) m->AddColor(kColors[colour++ % 4]);
    };
    feed();
    // A second for the lumps to turn; its last frames are drawn (shaders and uploads made there).
    shop.render->SetDrawing(false);
    shop.Run(0.75f);
    shop.render->SetDrawing(true);
    shop.Run(0.25f);
    uint64_t allocs = 0, allAllocs = 0;
    for (auto _ : state) {
        if (++frame % 240 == 0) feed();
        const uint64_t before = bench::AllocCount(), allBefore = bench::AllocCountAllThreads();
        shop.engine.Frame(kStep);
        glFinish();
        allocs += bench::AllocCount() - before;
        allAllocs += bench::AllocCountAllThreads() - allBefore;
    }
    const double frames = double(state.iterations());
    state.counters["allocs_per_frame"] = frames > 0 ? double(allocs) / frames : 0.0;
    state.counters["allocs_all_threads_per_frame"] = frames > 0 ? double(allAllocs) / frames : 0.0;
    // Untimed: the same kind of frames once more, each allocation put down to our code or a library.
    constexpr int kAttributed = 60;
    const bench::AllocSplit before = bench::AttributedAllocs();
    bench::AttributeAllocs(true);
    for (int i = 0; i < kAttributed; ++i) {
        if (++frame % 240 == 0) feed();
        shop.engine.Frame(kStep);
        glFinish();
    }
    bench::AttributeAllocs(false);
    const bench::AllocSplit after = bench::AttributedAllocs();
    state.counters["allocs_ours_per_frame"] = double(after.ours - before.ours) / kAttributed;
    state.counters["allocs_libraries_per_frame"] = double(after.libraries - before.libraries) / kAttributed;
    Report(state, *shop.render, threads);
}

void BM_RenderShop(benchmark::State& state) {
    RenderShop(state, false);
}
void BM_RenderShopFlat(benchmark::State& state) {
    RenderShop(state, true);
}
BENCHMARK(BM_RenderShop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderShopFlat)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shop at each render quality level of settings/RenderQuality.json (the argument: its index),
// labelled with the level's name. The time is the process's CPU time (every rasteriser thread), which
// a machine shared with other work disturbs far less than the wall clock.
void BM_RenderShopQuality(benchmark::State& state) {
    const int threads = PinRasteriserThreads();
    AssetDatabase::SetRoot(SILICONE_ASSETS_DIR);
    std::string error, why;
    if (!QualitySettings::LoadShipped(error) || !RenderQuality::LoadShipped(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto names = RenderQuality::names();
    if (state.range(0) >= int64_t(names.size())) {
        state.SkipWithError("no such quality level");
        return;
    }
    const std::string name = names[size_t(state.range(0))];
    RenderQuality::Choose("", name, why, error);
    RenderedShop shop;
    if (!shop.ok()) {
        state.SkipWithError(shop.error.c_str());
        RenderQuality::Clear();
        return;
    }
    int frame = 0, colour = 0;
    auto feed = [&] {
        for (auto* m : shop.machines) m->AddColor(kColors[colour++ % 4]);
    };
    feed();
    shop.render->SetDrawing(false);
    shop.Run(0.75f);
    shop.render->SetDrawing(true);
    shop.Run(0.25f);
    for (auto _ : state) {
        if (++frame % 240 == 0) feed();
        shop.engine.Frame(kStep);
        glFinish();
    }
    state.SetLabel(name);
    Report(state, *shop.render, threads);
    RenderQuality::Clear();
}
BENCHMARK(BM_RenderShopQuality)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
