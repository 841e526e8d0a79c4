// Internal: the per-frame hook lists, pending first-frame hooks and the destroy queue.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace eng {

class SceneGraph {
public:
    explicit SceneGraph(Engine& engine) : engine_(engine) {}

    // Lifecycle transitions of one component.
    void Awaken(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);

    void RunStarts();
    void RunUpdate();
    void RunLateUpdate();
    void RunFixedUpdate();

    void QueueDestroy(Object& o, float delay);
    void FlushDestroy();
    // Runs disable and destroy hooks children first, then frees the object.
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);

    // Moves a root object (with its subtree) to another scene; active state is unchanged.
    void MoveRootToScene(GameObject& root, Scene& scene);

    // Moves an object built under the staging holder into a scene's roots and lets it go live.
    void AdoptStaged(GameObject& staged, Scene& scene);

    // An inactive holder for objects that are being built (loaded or cloned) before they go live.
    GameObject& staging();
    void ReleaseStaging();

    template <class F>
    void ForEachLiveComponent(F&& fn);

private:
    void RunList(int list, void (Component::*hook)());
    void Compact(int list);
    void RunDestroyHooks(GameObject& go);
    void AddTo(int list, Component& c);
    void RemoveFrom(int list, Component& c);

    Engine& engine_;
    std::vector<Component*> lists_[3];
    bool dirty_[3] = {false, false, false};
    int iterating_[3] = {0, 0, 0};
    std::vector<Ref<Component>> starts_;
    struct Delayed {
        ObjectId id;
        double due;
    };
    std::vector<ObjectId> destroyQueue_;
    std::vector<Delayed> delayed_;
    std::unique_ptr<GameObject> staging_;
};

template <class F>
void SceneGraph::ForEachLiveComponent(F&& fn) {
    std::vector<Ref<Component>> all;
    for (Scene* s : engine_.scenes.AllScenes())
        for (auto& root : s->roots())
            for (Component* c : root->GetComponentsInChildren<Component>(false)) all.emplace_back(c);
    for (auto& r : all)
        if (Component* c = r.get(); c && c->gameObject().activeInHierarchy()) fn(*c);
}

}  // namespace eng
