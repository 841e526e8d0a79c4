// The engine context: time, random, scheduler, scenes, input, application, and the frame loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/app.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/schedule.h"

namespace eng {

class SceneGraph;
class Engine;

// How the program was started; engine kinds read what concerns them.
struct LaunchOptions {
    bool headless = true;        // no window
    bool offscreen = false;      // headless, but rendering into an offscreen surface
    int width = 720, height = 1280;
    bool fitWindow = false;      // windowed: portrait 9:16, as large as the display allows (size ignored)
    float fps = 120.0f;          // headless fixed frame rate
    float renderScale = 0.0f;    // world render scale over the quality level's (0: the level's)
    uint32_t seed = 0;
    std::string dataDir;         // persistent store, analytics, device id
    std::string assetsDir;       // designer data
    std::string audioOut;        // headless: render all sound into this WAV
    bool log = false;            // the game's debug log on, whatever its settings say
    float frameTiming = 0.0f;    // windowed: print frame rate and 95th-percentile frame time this often (s)
    std::string quality;         // render quality level by name ("" : chosen for the machine)
    std::string startScene;      // the scene the game's director opens in place of its settings' own
};

// Engine kinds install themselves into a new engine (window, renderer, physics, audio...).
using SystemInstaller = void (*)(Engine& engine, const LaunchOptions& options);
struct SystemInstallerRegistrar {
    SystemInstallerRegistrar(int order, const char* name, SystemInstaller installer);
};
// Runs every registered installer in order.
void InstallSystems(Engine& engine, const LaunchOptions& options);

// An engine kind that takes part in the frame (physics, tweens, animation, rendering, audio...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollEvents() {}                 // before step 1: window and device events into input
    virtual void BeforeFixedStep() {}            // step 4: carry moved transforms into bodies
    virtual void FixedStep(float /*dt*/) {}      // step 4: after the fixed-step hooks
    virtual void AfterFixedStep() {}             // step 4: trigger-enter events
    virtual void Animate(float /*dt*/, float /*unscaledDt*/) {}  // step 8
    virtual void Render() {}                     // step 11
    virtual void AudioUpdate() {}                // step 11
    virtual void EndFrame() {}                   // after step 11: the frame's changes are complete
    virtual void OnSceneActivated(Scene& /*scene*/) {}
    virtual void OnShutdown() {}
};

// Game state kept in statics that must start fresh with every run of the engine (a "once per run"
// flag, a value a run tunes, a map of one run's assets): each registers its reset once, at static
// initialisation, and every new engine runs them all before anything else runs.
class PerRunState {
public:
    using Reset = void (*)();
    // Returns true, so that a namespace-scope constant can register at static initialisation.
    static bool Register(Reset reset);
    static void ResetAll();
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine (the most recently constructed live one).
    static Engine& Current();
    static Engine* TryCurrent();

    // A number of its own for every engine made in this process (never 0): state kept for "once per
    // run of the game" belongs to one run.
    uint64_t run() const { return run_; }

    LaunchOptions options;
    Time time;
    Random random;
    Application app;
    Input input;
    Scheduler scheduler;
    SceneManager scenes;

    SceneGraph& graph() { return *graph_; }

    // Systems step in the order they were added.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

    // One frame in the documented order; realDelta is the wall-clock (or fixed) frame time.
    void Frame(float realDelta);

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // Runs fn, turning an escaping exception into an exception log entry.
    template <class F>
    bool Guard(F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            ReportException(e.what());
        } catch (...) {
            ReportException("unknown exception");
        }
        return false;
    }
    static void ReportException(const char* what);

    // Destroys every scene and object (used at exit and between tests).
    void Shutdown();

private:
    std::unique_ptr<SceneGraph> graph_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    Engine* previous_ = nullptr;
    uint64_t run_ = 0;
    bool shutdown_ = false;
};

}  // namespace eng
