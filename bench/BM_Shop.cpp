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
#include "platform/tween.h"
#include "shop/CharacterControllerGame.h"
#include "shop/QueueArea.h"

namespace {

namespace fs = std::filesystem;

struct ShopEngine {
    eng::Engine engine;
    fs::path dataDir;
    silicone::RollingMachine* machine = nullptr;
    std::string error;

    ShopEngine() {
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

// The full shop: three machines mixing and all five queue places open, so that customers keep
// walking in, waiting with their bubbles and patience bars, and walking out. Frames that create or
// destroy objects (customers, floating numbers, flying toys) are counted apart; the rest are the
// steady state.
void BM_ShopFrameCustomers(benchmark::State& state) {
    ShopEngine shop;
    if (!shop.machine) {
        state.SkipWithError(shop.error.c_str());
        return;
    }
    eng::Scene* scene = shop.engine.scenes.GetActiveScene();
    eng::GameObject* game = scene ? scene->FindRoot("Machines") : nullptr;
    eng::GameObject* customers = scene ? scene->FindRoot("Customers") : nullptr;
    silicone::GameManager* gm = silicone::GameManager::Instance();
    if (!game || !customers || !gm) {
        state.SkipWithError("the shop scene lacks its machines or customers");
        return;
    }
    for (int i = 1; i <= 2; ++i) {
        eng::Transform* item =
            game->transform().Find("BuyMachine" + std::to_string(i) + "/Machine" + std::to_string(i));
        if (!item) continue;
        item->gameObject().SetActive(true);
        if (auto* m = item->gameObject().GetComponent<silicone::RollingMachine>()) m->SetEnabled(true);
        gm->OnBigSiliconeFall(i);
    }
    for (int i = 1; i <= 4; ++i)
        if (eng::Transform* place = customers->transform().Find("Queue/QueuePlace" + std::to_string(i)))
            place->gameObject().SetActive(true);
    shop.Run(8.0f);  // the machines fed, the first customers in
    std::vector<silicone::RollingMachine*> machines;
    for (int i = 0; i < 3; ++i)
        if (silicone::RollingMachine* m = gm->Machine(i); m && m->HasWhiteSilicone()) machines.push_back(m);
    int frame = 0, colour = 0;
    uint64_t steadyAllocs = 0;
    int64_t steadyFrames = 0, creationFrames = 0, waitingSum = 0, walkingSum = 0;
    for (auto _ : state) {
        if (++frame % 240 == 0)
            for (silicone::RollingMachine* m : machines) m->AddColor(kColors[colour++ % 4]);
        const size_t objectsBefore = eng::Object::LiveCount();
        const uint64_t before = bench::AllocCount();
        shop.engine.Frame(1.0f / 120.0f);
        const uint64_t allocs = bench::AllocCount() - before;
        if (eng::Object::LiveCount() != objectsBefore) {
            ++creationFrames;
        } else {
            ++steadyFrames;
            steadyAllocs += allocs;
        }
        if (frame % 120 == 0) {
            state.PauseTiming();
            int waiting = 0, walking = 0;
            for (const auto& root : scene->roots())
                if (auto* c = root->GetComponent<silicone::CharacterControllerGame>())
                    (c->inQueue ? waiting : walking)++;
            waitingSum += waiting;
            walkingSum += walking;
            state.ResumeTiming();
        }
    }
    const double samples = frame / 120 > 0 ? static_cast<double>(frame / 120) : 1.0;
    state.counters["machines"] = static_cast<double>(machines.size());
    state.counters["customers_waiting"] = static_cast<double>(waitingSum) / samples;
    state.counters["customers_walking"] = static_cast<double>(walkingSum) / samples;
    state.counters["steady_allocs_per_frame"] =
        steadyFrames > 0 ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0;
    state.counters["lifecycle_frames"] = static_cast<double>(creationFrames);
}
BENCHMARK(BM_ShopFrameCustomers)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
