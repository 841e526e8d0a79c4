// One headless frame of the shop scene in steady state with machine 0 mixing: rollers and lump
// turning, a colour sweep or swirl and the cooldown gauge running, a new cube colour every two
// seconds. Logic only (no rendering), the whole engine frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "shop/CharacterControllerGame.h"
#include "shop/QueueArea.h"

namespace {

namespace fs = std::filesystem;

// How the shop is set up before its scene loads: as a fresh player has it (the tutorial on), or past
// the tutorial with this many machines and queue places bought (an amount paid at or above any price
// counts as bought) and every colour.
struct ShopSetup {
    bool pastTutorial = false;
    int machines = 1;  // 1 to 3
    int places = 1;    // 1 to 5
};

struct ShopEngine {
    eng::Engine engine;
    fs::path dataDir;
    silicone::RollingMachine* machine = nullptr;
    std::string error;

    explicit ShopEngine(const ShopSetup& setup = {}) {
        setenv("ALSOFT_DRIVERS", "null", 0);
        dataDir = fs::temp_directory_path() / ("silicone-bench-shop-" + std::to_string(getpid()));
        eng::LaunchOptions o;
        o.headless = true;
        o.seed = 1;
        o.dataDir = dataDir.string();
        o.assetsDir = SILICONE_ASSETS_DIR;
        engine.options = o;
        engine.random.Seed(1);
        eng::AssetDatabase::SetRoot(SILICONE_ASSETS_DIR);
        eng::AssetDatabase::SetGeneratedRoot(SILICONE_GENERATED_DIR);
        auto source = std::make_unique<eng::JsonSceneSource>();
        if (!source->Open(error)) return;
        eng::JsonSceneSource::Install(engine, std::move(source));
        eng::InstallSystems(engine, o);
        if (setup.pastTutorial) {
            eng::PlayerPrefs::SetInt("TutorialDone", 1);
            for (int i = 1; i < setup.machines; ++i)
                eng::PlayerPrefs::SetFloat("Active_machine_" + std::to_string(i) + "0", 1e6f);
            for (int i = 1; i < setup.places; ++i)
                eng::PlayerPrefs::SetFloat("Active_queue_" + std::to_string(i) + "0", 1e6f);
            for (int i = 1; i <= 5; ++i) eng::PlayerPrefs::SetFloat("Active_color_" + std::to_string(i) + "0", 1e6f);
        }
        engine.scenes.LoadScene("Game");
        engine.scenes.ApplyRequests();
        Run(4.0f);  // machine 0 fed, the cube row laid out
        silicone::GameManager* gm = silicone::GameManager::Instance();
        machine = gm ? gm->Machine(0) : nullptr;
        if (!machine || !machine->HasWhiteSilicone()) {
            error = "the shop scene did not come up (no machine 0 with white silicone)";
            machine = nullptr;
        }
    }
    ~ShopEngine() {
        engine.Shutdown();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 120.0f); ++i) engine.Frame(1.0f / 120.0f);
    }
};

const eng::Color kColors[] = {{0, 1, 1, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};

void BM_ShopFrame(benchmark::State& state) {
    ShopEngine shop;
    if (!shop.machine) {
        state.SkipWithError(shop.error.c_str());
        return;
    }
    int frame = 0, colour = 0;
    shop.machine->AddColor(kColors[colour++ % 4]);
    shop.Run(1.0f);
    uint64_t allocs = 0;
    int64_t coolingFrames = 0;
    for (auto _ : state) {
        // A cube colour every two seconds keeps a cooldown, the gauge and a sweep or swirl going.
        if (++frame % 240 == 0) shop.machine->AddColor(kColors[colour++ % 4]);
        const uint64_t before = bench::AllocCount();
        shop.engine.Frame(1.0f / 120.0f);
        allocs += bench::AllocCount() - before;
        coolingFrames += shop.machine->hasCoolDown ? 1 : 0;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocs) / frames : 0.0;
    // What the frame had to do: the share of frames with a cooldown running, live tweens and routines.
    state.counters["cooling_share"] = frames > 0 ? static_cast<double>(coolingFrames) / frames : 0.0;
    state.counters["tweens"] = static_cast<double>(eng::TweenManager::Of(shop.engine).ActiveCount());
    state.counters["routines"] = static_cast<double>(shop.engine.scheduler.RunningCount());
}
BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The shop past the tutorial, with machines mixing and queue places open, so that customers keep
// walking in, waiting with their bubbles and patience bars, and walking out. Frames in which objects
// are made or destroyed (a customer arriving from its template, floating numbers, flying toys) are
// counted apart with their allocations; the rest are the steady state.
void ShopFrameCustomers(benchmark::State& state, const ShopSetup& setup) {
    ShopEngine shop(setup);
    if (!shop.machine) {
        state.SkipWithError(shop.error.c_str());
        return;
    }
    eng::Scene* scene = shop.engine.scenes.GetActiveScene();
    silicone::GameManager* gm = silicone::GameManager::Instance();
    // Machines come in as they are fed; wait for every bought one (up to 30 s of game time).
    std::vector<silicone::RollingMachine*> machines;
    for (int step = 0; step < 60; ++step) {
        machines.clear();
        for (int i = 0; i < setup.machines; ++i)
            if (silicone::RollingMachine* m = gm ? gm->Machine(i) : nullptr; m && m->isActiveAndEnabled() && m->HasWhiteSilicone())
                machines.push_back(m);
        if (int(machines.size()) == setup.machines) break;
        shop.Run(0.5f);
    }
    if (!scene || int(machines.size()) != setup.machines) {
        state.SkipWithError("the shop did not come up with every bought machine fed");
        return;
    }
    shop.Run(8.0f);  // the first customers in
    int frame = 0, colour = 0;
    uint64_t steadyAllocs = 0, lifecycleAllocs = 0;
    int64_t steadyFrames = 0, lifecycleFrames = 0, waitingSum = 0, walkingSum = 0, samples = 0;
    for (auto _ : state) {
        if (++frame % 240 == 0)
            for (silicone::RollingMachine* m : machines) m->AddColor(kColors[colour++ % 4]);
        const size_t objectsBefore = eng::Object::LiveCount();
        const uint64_t before = bench::AllocCount();
        shop.engine.Frame(1.0f / 120.0f);
        const uint64_t allocs = bench::AllocCount() - before;
        if (eng::Object::LiveCount() != objectsBefore) {
            ++lifecycleFrames;
            lifecycleAllocs += allocs;
        } else {
            ++steadyFrames;
            steadyAllocs += allocs;
        }
        if (frame % 60 == 0) {
            state.PauseTiming();
            for (const auto& root : scene->roots())
                if (auto* c = root->GetComponent<silicone::CharacterControllerGame>())
                    (c->inQueue ? waitingSum : walkingSum)++;
            ++samples;
            state.ResumeTiming();
        }
    }
    // Untimed: the same kind of frames once more, each steady-state allocation put down to our code
    // or a library (Bullet, the C++ library's callers outside this executable).
    uint64_t ours = 0, libraries = 0;
    int64_t attributedFrames = 0;
    bench::AttributeAllocs(true);
    for (int i = 0; i < 480; ++i) {
        if (++frame % 240 == 0)
            for (silicone::RollingMachine* m : machines) m->AddColor(kColors[colour++ % 4]);
        const size_t objectsBefore = eng::Object::LiveCount();
        const bench::AllocSplit before = bench::AttributedAllocs();
        shop.engine.Frame(1.0f / 120.0f);
        const bench::AllocSplit after = bench::AttributedAllocs();
        if (eng::Object::LiveCount() != objectsBefore) continue;
        ++attributedFrames;
        ours += after.ours - before.ours;
        libraries += after.libraries - before.libraries;
    }
    bench::AttributeAllocs(false);
    const double af = attributedFrames > 0 ? double(attributedFrames) : 1.0;
    state.counters["steady_allocs_ours"] = double(ours) / af;
    state.counters["steady_allocs_libraries"] = double(libraries) / af;
    const double n = samples > 0 ? double(samples) : 1.0;
    state.counters["machines"] = double(machines.size());
    state.counters["places"] = double(setup.places);
    state.counters["customers_waiting"] = double(waitingSum) / n;
    state.counters["customers_walking"] = double(walkingSum) / n;
    state.counters["steady_allocs_per_frame"] = steadyFrames > 0 ? double(steadyAllocs) / double(steadyFrames) : 0.0;
    state.counters["lifecycle_frames_per_s"] = frame > 0 ? double(lifecycleFrames) * 120.0 / double(frame) : 0.0;
    state.counters["allocs_per_lifecycle_frame"] =
        lifecycleFrames > 0 ? double(lifecycleAllocs) / double(lifecycleFrames) : 0.0;
}

// Everything bought: three machines, all five queue places.
void BM_ShopFrameCustomers(benchmark::State& state) {
    ShopFrameCustomers(state, {true, 3, 5});
}
BENCHMARK(BM_ShopFrameCustomers)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same frame over queue places (first argument) and machines (second).
void BM_ShopFrameScaling(benchmark::State& state) {
    ShopFrameCustomers(state, {true, int(state.range(1)), int(state.range(0))});
}
BENCHMARK(BM_ShopFrameScaling)
    ->ArgNames({"places", "machines"})
    ->Args({1, 1})
    ->Args({3, 1})
    ->Args({5, 1})
    ->Args({5, 2})
    ->Args({5, 3})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
