// Rendering at 720 x 1280 offscreen: an empty frame (clear and present) and the showcase scene.
// Both run the whole engine frame, so the ratio is what the scene's drawing adds to an empty frame.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/ui/ShowcaseScene.h"

using namespace eng;

namespace {

struct OffscreenEngine {
    Engine engine;
    RenderSystem* render = nullptr;
    OffscreenEngine() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        LaunchOptions o;
        o.headless = true;
        o.offscreen = true;
        o.width = 720;
        o.height = 1280;
        engine.options = o;
        render = RenderSystem::Install(engine, o);
        UISystem::Install(engine);
    }
};

void BM_RenderEmpty(benchmark::State& state) {
    OffscreenEngine e;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    for (int i = 0; i < 3; ++i) e.engine.Frame(1.0f / 120.0f);
    for (auto _ : state) {
        e.engine.Frame(1.0f / 120.0f);
        glFinish();  // count the rasteriser's work in this frame
    }
    state.counters["drawCalls"] = e.render->lastFrame().drawCalls;
}
BENCHMARK(BM_RenderEmpty)->Unit(benchmark::kMillisecond);

void BM_RenderShowcase(benchmark::State& state) {
    OffscreenEngine e;
    ShowcaseScene s;
    BuildShowcaseScene(s);
    for (int i = 0; i < 30; ++i) e.engine.Frame(1.0f / 120.0f);  // confetti in the air
    for (auto _ : state) {
        e.engine.Frame(1.0f / 120.0f);
        glFinish();
    }
    state.counters["drawCalls"] = e.render->lastFrame().drawCalls;
    state.counters["triangles"] = e.render->lastFrame().triangles;
}
BENCHMARK(BM_RenderShowcase)->Unit(benchmark::kMillisecond);

}  // namespace
