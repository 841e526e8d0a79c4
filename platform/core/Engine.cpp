/*
 * Carries one engine from construction through its frames to teardown. Frame advances the clock
 * first, then hands control in turn to the systems, the scene graph's hooks and the scheduler.
 * Engines can nest: each remembers the one that was current before it, so they must be destroyed
 * in reverse order of construction.
 */
#include "platform/engine.h"

#include <algorithm>
#include <map>

#include "platform/core/SceneGraph.h"

namespace eng {

namespace {
Engine* g_current = nullptr;

struct InstallerEntry {
    int order;
    std::string name;
    SystemInstaller installer;
};
// Built on first use, so a registrar in another translation unit can add to it during static
// initialisation, whatever the order.
std::vector<InstallerEntry>& installers() {
    static std::vector<InstallerEntry> v;
    return v;
}
}  // namespace

SystemInstallerRegistrar::SystemInstallerRegistrar(int order, const char* name, SystemInstaller installer) {
    installers().push_back({order, name, installer});
}

void InstallSystems(Engine& engine, const LaunchOptions& options) {
    auto list = installers();
    // Entries of equal order keep their registration order: orders 20, 10, 10 run as second,
    // third, first.
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& e : list) e.installer(engine, options);
}

Engine::Engine() : scheduler(*this), scenes(*this), graph_(std::make_unique<SceneGraph>(*this)) {
    static uint64_t runs = 0;
    run_ = ++runs;
    // Resets run before g_current changes, so Current() in a reset still gives the previous
    // engine.
    PerRunState::ResetAll();
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Shutdown calls into the systems, so it must come before they are destroyed.
    Shutdown();
    systems_.clear();
    g_current = previous_;
}

Engine& Engine::Current() { return *g_current; }
Engine* Engine::TryCurrent() { return g_current; }

void Engine::ReportException(const char* what) { Log::Exception(what); }

void Engine::Frame(float realDelta) {
    // 0. Window and device events become queued input.
    for (auto& s : systems_) s->PollEvents();

    // 1. Time.
    time.unscaledDeltaTime = realDelta;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a 0.5 s frame adds
    // 0.2 to time but 0.5 to unscaledTime.
    time.deltaTime = std::min(realDelta, time.maximumDeltaTime) * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += realDelta;
    time.realtimeSinceStartup += realDelta;
    ++time.frameCount;

    // 2. Background scene loads.
    scenes.AdvanceLoads();

    // 3. First-frame hooks.
    graph_->RunStarts();

    // 4. Fixed steps until caught up.
    if (time.fixedDeltaTime > 0.0f) {
        // A remainder shorter than a step carries over: from fixedTime 0 with a step of 0.02, time
        // 0.05 runs two steps. The 1e-9 absorbs rounding that leaves time just short of a step.
        while (time.fixedTime + time.fixedDeltaTime <= time.time + 1e-9) {
            time.fixedTime += time.fixedDeltaTime;
            time.inFixedStep = true;
            graph_->RunFixedUpdate();
            for (auto& s : systems_) s->BeforeFixedStep();
            for (auto& s : systems_) s->FixedStep(time.fixedDeltaTime);
            for (auto& s : systems_) s->AfterFixedStep();
            time.inFixedStep = false;
        }
    }

    // 5. Input.
    input.Dispatch();

    // 6. Update hooks.
    graph_->RunUpdate();

    // 7. Routines and delayed calls.
    scheduler.Step();

    // 8. Tweens, animators, agents.
    for (auto& s : systems_) s->Animate(time.deltaTime, time.unscaledDeltaTime);

    // 9. Late-update hooks.
    graph_->RunLateUpdate();

    // 10. Scene changes, then the destroy queue.
    scenes.ApplyRequests();
    graph_->FlushDestroy();

    // 11. Render and audio.
    for (auto& s : systems_) s->Render();
    for (auto& s : systems_) s->AudioUpdate();
    for (auto& s : systems_) s->EndFrame();
}

void Engine::SendApplicationPause(bool paused) {
    app.isPaused = paused;
    // Each component has its own guard, so one that throws is logged and the rest still get the
    // call.
    graph_->ForEachLiveComponent([&](Component& c) { Guard([&] { c.OnApplicationPause(paused); }); });
}

void Engine::SendApplicationFocus(bool focused) {
    app.isFocused = focused;
    graph_->ForEachLiveComponent([&](Component& c) { Guard([&] { c.OnApplicationFocus(focused); }); });
}

void Engine::SendApplicationQuit() {
    graph_->ForEachLiveComponent([&](Component& c) { Guard([&] { c.OnApplicationQuit(); }); });
}

void Engine::Shutdown() {
    if (shutdown_) return;
    shutdown_ = true;
    Engine* prev = g_current;
    // Hooks run during teardown must see this engine through Current(), even if another is current
    // now.
    g_current = this;
    scenes.UnloadAll();
    graph_->FlushDestroy();
    graph_->ReleaseStaging();
    scheduler.Clear();
    for (auto& s : systems_) s->OnShutdown();
    g_current = prev;
}

}  // namespace eng
