/*
 * Queues scene loads and unloads and carries them out at two points: AdvanceLoads steps background
 * loads, and ApplyRequests performs synchronous loads and all unloads. Both kinds of load end in
 * ActivateLoaded, which creates the scene, lets the job fill it and then announces it. Requests
 * wait in pending_, while the progress objects handed to callers are owned separately by
 * finished_. One persistent scene lives outside the normal list, so replacing the current scenes
 * does not touch it.
 */
#include <algorithm>

#include "platform/core/SceneGraph.h"

namespace eng {

Scene::~Scene() = default;

GameObject* Scene::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

// One queued request. op is set for background loads and unloads and stays null for synchronous
// loads; job is created only when the load begins.
struct SceneManager::Pending {
    enum class Kind { Load, Unload } kind = Kind::Load;
    std::string name;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool async = false;
    std::unique_ptr<SceneLoadJob> job;
    AsyncOperation* op = nullptr;
    Scene* target = nullptr;  // unloads
};

// The persistent scene is never put in scenes_, so it cannot become the active scene, be found by
// name or be removed by a Single load.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    persistent_->isLoaded_ = true;
}

SceneManager::~SceneManager() = default;

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

Scene* SceneManager::CreateScene(std::string name) {
    // The index must be looked up before name is moved into the scene. Without a source, or for a
    // name it does not know, the scene simply has a negative index.
    int index = source_ ? source_->BuildIndexOf(name) : -1;
    scenes_.push_back(std::make_unique<Scene>(std::move(name), index));
    Scene* s = scenes_.back().get();
    s->isLoaded_ = true;
    if (!active_) active_ = s;
    return s;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    // Comparing against owned scenes rejects null, the persistent scene and stale pointers without
    // dereferencing the argument.
    for (auto& s : scenes_)
        if (s.get() == scene && s->isLoaded_) {
            active_ = scene;
            return true;
        }
    return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Only queues the request: true means accepted, not loaded. The scene is built and activated in
// ApplyRequests, and a failure there is only logged.
bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!source_ || source_->BuildIndexOf(name) < 0) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build settings.");
        return false;
    }
    auto p = std::make_unique<Pending>();
    p->name = std::string(name);
    p->buildIndex = source_->BuildIndexOf(name);
    p->mode = mode;
    pending_.push_back(std::move(p));
    return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    // An empty name stands for an index outside the scene list; a valid index goes through the
    // name overload, which queues it.
    const std::string name = source_ ? source_->NameOf(buildIndex) : std::string();
    if (name.empty()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the scene list.");
        return false;
    }
    return LoadScene(name, mode);
}

AsyncOperation* SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!source_ || source_->BuildIndexOf(name) < 0) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build settings.");
        return nullptr;
    }
    auto p = std::make_unique<Pending>();
    p->name = std::string(name);
    p->buildIndex = source_->BuildIndexOf(name);
    p->mode = mode;
    p->async = true;
    // The operation is held by finished_ rather than by the request, so the returned pointer
    // outlives the Pending entry and stays valid when either vector grows.
    finished_.push_back(std::make_unique<AsyncOperation>());
    p->op = finished_.back().get();
    p->op->priority = static_cast<int>(engine_.app.backgroundLoadingPriority);
    AsyncOperation* op = p->op;
    pending_.push_back(std::move(p));
    return op;
}

AsyncOperation* SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const std::string name = source_ ? source_->NameOf(buildIndex) : std::string();
    // Unlike the synchronous overload, an unknown index returns null without logging.
    if (name.empty()) return nullptr;
    return LoadSceneAsync(name, mode);
}

AsyncOperation* SceneManager::UnloadSceneAsync(Scene* scene) {
    // The null check also serves the overload by name, where an unknown name arrives as null. The
    // persistent scene is refused.
    if (!scene || scene == persistent_.get()) return nullptr;
    auto p = std::make_unique<Pending>();
    p->kind = Pending::Kind::Unload;
    p->target = scene;
    p->async = true;
    finished_.push_back(std::make_unique<AsyncOperation>());
    p->op = finished_.back().get();
    AsyncOperation* op = p->op;
    pending_.push_back(std::move(p));
    return op;
}

AsyncOperation* SceneManager::UnloadSceneAsync(std::string_view name) { return UnloadSceneAsync(GetSceneByName(name)); }

void SceneManager::AdvanceLoads() {
    // One background load advances at a time, in request order.
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = *pending_[i];
        // Synchronous loads and unloads are left for ApplyRequests.
        if (!p.async || p.kind != Pending::Kind::Load) continue;
        if (!p.job) {
            p.job = source_->BeginLoad(p.name);
            if (!p.job) {
                Log::Error("Scene '" + p.name + "' could not be built.");
                // A load that cannot begin is marked done and dropped, so code polling isDone does
                // not wait forever.
                p.op->isDone = true;
                pending_.erase(pending_.begin() + static_cast<long>(i));
                return;
            }
        }
        bool built = false;
        engine_.Guard([&] { built = p.job->Step(); });
        // Progress only ever rises, whatever a job reports.
        p.op->progress = std::max(p.op->progress, std::min(0.9f, 0.9f * p.job->progress()));
        if (built) {
            // Building fills the range up to 0.9: a job at 0.5 shows 0.45 and a finished one 0.9.
            // The value 1.0 appears only after activation.
            p.op->progress = 0.9f;
            // While activation is held back the entry keeps its place, and the return below makes
            // later background loads wait behind it.
            if (p.op->allowSceneActivation) {
                // The request leaves pending_ before activation, because code run there may queue
                // more loads and move the vector's storage.
                std::unique_ptr<Pending> owned = std::move(pending_[i]);
                pending_.erase(pending_.begin() + static_cast<long>(i));
                ActivateLoaded(*owned);
                owned->op->progress = 1.0f;
                owned->op->isDone = true;
                AsyncOperation* op = owned->op;
                op->completed.Invoke(op);
            }
        }
        return;
    }
}

void SceneManager::ActivateLoaded(Pending& p) {
    if (p.mode == LoadSceneMode::Single) {
        // Unload erases from scenes_, so the pointers are copied first instead of walking the list
        // while it shrinks.
        std::vector<Scene*> old;
        for (auto& s : scenes_) old.push_back(s.get());
        for (Scene* s : old) Unload(s);
    }
    scenes_.push_back(std::make_unique<Scene>(p.name, p.buildIndex));
    Scene* scene = scenes_.back().get();
    // The loaded flag and the active scene are set before the job activates its objects, so code
    // run by activation already sees the new scene. Systems are told next, and sceneLoaded fires
    // last.
    scene->isLoaded_ = true;
    if (p.mode == LoadSceneMode::Single || !active_) active_ = scene;
    p.job->Activate(*scene);
    for (auto& sys : engine_.systems()) engine_.Guard([&] { sys->OnSceneActivated(*scene); });
    sceneLoaded.Invoke(scene, p.mode);
}

void SceneManager::ApplyRequests() {
    // Synchronous loads and unloads requested during the frame apply here, in order.
    std::vector<std::unique_ptr<Pending>> keep;
    std::vector<std::unique_ptr<Pending>> work;
    for (auto& p : pending_) {
        if (p->async && p->kind == Pending::Kind::Load) keep.push_back(std::move(p));
        else work.push_back(std::move(p));
    }
    // Restored before any work runs, so requests made by hooks or event handlers land in pending_
    // and wait for the next call.
    pending_ = std::move(keep);
    for (auto& p : work) {
        if (p->kind == Pending::Kind::Unload) {
            Unload(p->target);
            if (p->op) {
                p->op->progress = 1.0f;
                p->op->isDone = true;
                p->op->completed.Invoke(p->op);
            }
            continue;
        }
        p->job = source_->BeginLoad(p->name);
        if (!p->job) {
            Log::Error("Scene '" + p->name + "' could not be built.");
            continue;
        }
        bool built = false;
        // A synchronous load runs all its steps within this call. If a step fails the loop ends
        // with built false, and the existing scenes stay as they are because ActivateLoaded is
        // what unloads them.
        while (!built) {
            if (!engine_.Guard([&] { built = p->job->Step(); })) break;
        }
        if (built) ActivateLoaded(*p);
    }
}

void SceneManager::Unload(Scene* scene) {
    // The pointer is searched for before it is dereferenced, so a second unload of a removed scene
    // returns here.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return;
    // Set before any hook runs, since AdoptStaged reads it to keep objects arriving now inactive.
    // The loop below runs until no root is left, including roots added by destroy hooks.
    scene->unloading_ = true;
    SceneGraph& g = engine_.graph();
    while (!scene->roots_.empty()) g.DestroyNow(*scene->roots_.back());
    scene->isLoaded_ = false;
    // The scene leaves the list but stays alive until this method returns, so sceneUnloaded
    // handlers can still read it.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    sceneUnloaded.Invoke(scene);
}

void SceneManager::UnloadAll() {
    // Requests not yet applied are dropped, so none of them can bring a scene back afterwards.
    pending_.clear();
    while (!scenes_.empty()) Unload(scenes_.back().get());
    SceneGraph& g = engine_.graph();
    persistent_->unloading_ = true;
    while (!persistent_->roots_.empty()) g.DestroyNow(*persistent_->roots_.back());
    // The persistent scene is emptied but kept, so the flag is cleared for further use.
    persistent_->unloading_ = false;
}

}  // namespace eng
