// Application: the log stream, application state and notifications, scenes and scene loading.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"
#include "platform/schedule.h"

namespace eng {

// ---- log ----------------------------------------------------------------------------------

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
const char* LogTypeName(LogType type);  // "log", "warning", "error", "assert", "exception"

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Assert(std::string_view message);
    static void Exception(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // The logger switch: off drops every entry but exceptions, which still reach subscribers.
    static bool enabled();
    static void SetEnabled(bool on);

    // (message, stack trace, kind)
    static Action<const std::string&, const std::string&, LogType>& messageReceived();
    // Where printed output goes (the driver prints "[kind] text"); silenced while the switch is off.
    static void SetSink(std::function<void(LogType, const std::string&)> sink);
};

// ---- application --------------------------------------------------------------------------

enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

class Application {
public:
    static const char* version();  // set at build time from the project version

    int targetFrameRate = -1;
    ThreadPriority backgroundLoadingPriority = ThreadPriority::Normal;
    bool isPaused = false;
    bool isFocused = true;

    void Quit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

private:
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

// ---- scenes -------------------------------------------------------------------------------

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return isLoaded_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* FindRoot(std::string_view name) const;

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class SceneGraph;
    friend class Engine;

    std::string name_;
    int buildIndex_;
    bool isLoaded_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A background load or unload: progress runs to 0.9 while loading and reaches 1 when active.
class AsyncOperation {
public:
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    int priority = 0;
    Action<AsyncOperation*> completed;
};

// Builds a scene's objects, possibly over several frames.
class SceneLoadJob {
public:
    virtual ~SceneLoadJob() = default;
    // Does some work; returns true when every object exists (inactive until activation).
    virtual bool Step() = 0;
    virtual float progress() const = 0;  // 0..1 of the job
    // Moves the built objects into the scene and makes them live.
    virtual void Activate(Scene& scene) = 0;
};

// Knows which scenes exist (the scene list) and how to build them.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual int BuildIndexOf(std::string_view name) const = 0;  // -1: not in the list
    virtual std::string NameOf(int buildIndex) const = 0;        // empty: not in the list
    virtual std::unique_ptr<SceneLoadJob> BeginLoad(const std::string& name) = 0;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void SetSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }
    SceneSource* source() const { return source_.get(); }

    // Returns false (and loads nothing) for a name or index not in the scene list.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Background loads; null for a scene not in the list.
    AsyncOperation* LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperation* LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperation* UnloadSceneAsync(Scene* scene);
    AsyncOperation* UnloadSceneAsync(std::string_view name);

    Scene* CreateScene(std::string name);  // an empty loaded scene
    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;
    Scene* persistentScene() { return persistent_.get(); }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene* GetSceneAt(int index) const { return scenes_[index].get(); }
    // Loaded scenes in load order, then the persistent scene.
    std::vector<Scene*> AllScenes() const;

    Action<Scene*, LoadSceneMode> sceneLoaded;
    Action<Scene*> sceneUnloaded;

    // Frame step 2: advance background loads.
    void AdvanceLoads();
    // Frame step 10: apply requested scene changes.
    void ApplyRequests();
    void UnloadAll();

private:
    struct Pending;
    void Unload(Scene* scene);
    void ActivateLoaded(Pending& p);

    Engine& engine_;
    std::unique_ptr<SceneSource> source_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<std::unique_ptr<Pending>> pending_;
    std::vector<std::unique_ptr<AsyncOperation>> finished_;
};

}  // namespace eng
