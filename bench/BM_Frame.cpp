// One frame of the loop with N updating components and N/10 routines waiting on seconds.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "platform/codecs.h"
#include "platform/engine.h"

using namespace eng;

namespace {

class Ticker : public Component {
    ENG_COMPONENT(Ticker, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("value", &Ticker::value);
    }
    float value = 0.0f;
    void Update() override { value += engine().time.deltaTime; }
    // Never finishes, so the number of running routines stays constant. At 120 frames per second
    // one wait spans 3600 x 120 = 432,000 frames, which leaves nearly every frame with waiting
    // routines only.
    Routine Sleeper() {
        for (;;) co_await WaitForSeconds{3600.0f};
    }
};
ENG_REGISTER(Ticker)

void Populate(Engine& e, int n) {
    e.scenes.CreateScene("Bench");
    for (int i = 0; i < n; ++i) {
        auto* t = GameObject::Create("T" + std::to_string(i))->AddComponent<Ticker>();
        // Starts with i = 0, so 10,000 components give 1,000 routines and even a single component
        // gives one.
        if (i % 10 == 0) t->StartCoroutine(t->Sleeper());
    }
    for (int i = 0; i < 3; ++i) e.Frame(1.0f / 120.0f);  // past the first-frame hooks
}

void BM_Frame(benchmark::State& state) {
    Engine e;
    Populate(e, static_cast<int>(state.range(0)));
    for (auto _ : state) e.Frame(1.0f / 120.0f);
    state.counters["routines"] = static_cast<double>(e.scheduler.RunningCount());
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Heap allocations over 1,000 steady-state frames: expected 0.
void BM_FrameAllocations(benchmark::State& state) {
    Engine e;
    Populate(e, 10000);
    uint64_t allocs = 0;
    for (auto _ : state) {
        // Counts the calling thread only; allocations made by worker threads during these frames
        // do not show up.
        const uint64_t before = bench::AllocCount();
        for (int i = 0; i < 1000; ++i) e.Frame(1.0f / 120.0f);
        allocs = bench::AllocCount() - before;
    }
    state.counters["allocs_per_1000_frames"] = static_cast<double>(allocs);
}
// The counter keeps the figure of the last iteration, so a single iteration makes it the figure of
// the whole run.
BENCHMARK(BM_FrameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
