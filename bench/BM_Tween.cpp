// Tween steps and starts, side by side with tweeny stepping the same float tweens.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "bench/AllocCounter.h"
#include "platform/engine.h"
#include "platform/tween.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 120.0f;
// Both update benchmarks run tweens of the same real length, restarted before any of them ends, so
// that every step is a step of a running tween. tweeny keeps durations as 16-bit milliseconds.
constexpr float kDuration = 60.0f;
constexpr int kRestartFrames = 5000;  // 41.7 s at 120 frames a second
static_assert(kRestartFrames * kFrame < kDuration);

// n objects, each the target of one long float tween writing into values.
struct Field {
    Engine engine;
    TweenManager& tweens = TweenManager::Of(engine);
    std::vector<GameObject*> objects;
    std::vector<float> values;

    explicit Field(int n) : values(static_cast<size_t>(n), 0.0f) {
        engine.scenes.CreateScene("Bench");
        for (int i = 0; i < n; ++i) objects.push_back(GameObject::Create("T"));
    }
    void StartAll() {
        for (size_t i = 0; i < objects.size(); ++i) {
            float* v = &values[i];
            Tweens::Float(objects[i], 0.0f, 1.0f, kDuration, [v](float x) { *v = x; }).SetEase(Ease::Linear);
        }
    }
};

void BM_TweenUpdate(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)));
    f.StartAll();
    int frames = 0;
    for (auto _ : state) {
        if (++frames == kRestartFrames) {
            state.PauseTiming();
            f.tweens.KillAll();
            f.StartAll();
            frames = 0;
            state.ResumeTiming();
        }
        f.tweens.Animate(kFrame, kFrame);
        benchmark::DoNotOptimize(f.values.data());
    }
    state.counters["live_tweens"] = static_cast<double>(f.tweens.ActiveCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TweenStart(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)));
    f.StartAll();  // fills the pool once
    f.tweens.KillAll();
    uint64_t allocs = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocCount();
        f.StartAll();
        allocs = bench::AllocCount() - before;
        state.PauseTiming();
        f.tweens.KillAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocs_per_start"] = static_cast<double>(allocs) / static_cast<double>(state.range(0));
}
BENCHMARK(BM_TweenStart)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TweenyUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<tweeny::tween<float>> list;
    list.reserve(static_cast<size_t>(n));
    const auto durationMs = static_cast<uint16_t>(kDuration * 1000.0f);
    const auto stepMs = static_cast<uint16_t>(kFrame * 1000.0f + 0.5f);
    static_assert(kRestartFrames * 8 < 60000);
    for (int i = 0; i < n; ++i)
        list.push_back(tweeny::from(0.0f).to(1.0f).during(durationMs).via(tweeny::easing::linear));
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    int frames = 0;
    for (auto _ : state) {
        if (++frames == kRestartFrames) {
            state.PauseTiming();
            for (auto& t : list) t.seek(0u);
            frames = 0;
            state.ResumeTiming();
        }
        for (int i = 0; i < n; ++i)
            values[static_cast<size_t>(i)] = list[static_cast<size_t>(i)].step(stepMs);
        benchmark::DoNotOptimize(values.data());
    }
    int running = 0;
    for (const auto& t : list) running += t.progress() < 1.0f ? 1 : 0;
    state.counters["live_tweens"] = static_cast<double>(running);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenyUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Heap allocations over 1,000 steady-state frames: 10,000 running tweens plus 100 short loops that
// start their next round from the completion callback (a start every few frames each).
void BM_TweenFrameAllocations(benchmark::State& state) {
    Field f(10000);
    f.StartAll();
    std::vector<std::function<void()>> loops(100);
    float sink = 0.0f;
    for (size_t i = 0; i < loops.size(); ++i) {
        GameObject* go = f.objects[i];
        loops[i] = [&, go, i] {
            Tweens::Jump(go->transform(), Vector3(float(i), 0, 0), 1.0f, 1, 0.05f).OnComplete([&loops, i] {
                loops[i]();
            });
            Tweens::Float(go, 0.0f, 1.0f, 0.03f, [&sink](float x) { sink = x; });
        };
        loops[i]();
    }
    for (int i = 0; i < 120; ++i) f.tweens.Animate(kFrame, kFrame);  // pool reaches its working size
    uint64_t allocs = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocCount();
        for (int i = 0; i < 1000; ++i) f.tweens.Animate(kFrame, kFrame);
        allocs = bench::AllocCount() - before;
    }
    state.counters["allocs_per_1000_frames"] = static_cast<double>(allocs);
    state.counters["live_tweens"] = static_cast<double>(f.tweens.ActiveCount());
    state.counters["pool"] = static_cast<double>(f.tweens.PoolSize());
}
BENCHMARK(BM_TweenFrameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
