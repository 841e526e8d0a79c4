/*
 * Drives components through their lifecycle hooks and defers destruction until a flush. Enabling a
 * component enters it in the hook lists its type asks for and queues its first-frame hook; the
 * update passes then walk those lists and skip whatever has not started. Queued destroy requests
 * hold object ids, so an object freed in the meantime is simply not found at the flush. Lists may
 * change while they are walked: removal leaves a null slot, and compaction waits until the
 * outermost walk ends.
 */
#include "platform/core/SceneGraph.h"

#include <algorithm>
#include <functional>

namespace eng {

namespace {
// The position here is the list number, so it must match the 0, 1 and 2 that RunUpdate,
// RunLateUpdate and RunFixedUpdate pass to RunList.
constexpr uint32_t kListHook[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
}

void SceneGraph::Awaken(Component& c) {
    if (c.awoken_ || c.destroyQueued_) return;
    // Set before the hook so a nested call cannot run Awake twice. The destroy path reads it too:
    // OnDestroy runs only for awoken components.
    c.awoken_ = true;
    engine_.Guard([&] { c.Awake(); });
}

void SceneGraph::Enable(Component& c) {
    if (c.enabledState_ || c.destroyQueued_ || !c.enabled_ || !c.gameObject_->activeInHierarchy()) return;
    // The flag and the lists are updated before OnEnable runs, so a hook that disables its own
    // component finds complete state for Disable to undo.
    c.enabledState_ = true;
    for (int l = 0; l < 3; ++l)
        if (c.type_->hooks & kListHook[l]) AddTo(l, c);
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        starts_.emplace_back(&c);
    }
    engine_.Guard([&] { c.OnEnable(); });
}

void SceneGraph::Disable(Component& c) {
    // Unlike Enable, this does not test destroyQueued_, because a component marked for destruction
    // must still get its OnDisable.
    if (!c.enabledState_) return;
    c.enabledState_ = false;
    for (int l = 0; l < 3; ++l)
        if (c.listIndex_[l] >= 0) RemoveFrom(l, c);
    engine_.Guard([&] { c.OnDisable(); });
}

void SceneGraph::AddTo(int list, Component& c) {
    c.listIndex_[list] = static_cast<int>(lists_[list].size());
    lists_[list].push_back(&c);
}

void SceneGraph::RemoveFrom(int list, Component& c) {
    // Nulling instead of erasing keeps the positions used by a running RunList valid.
    lists_[list][c.listIndex_[list]] = nullptr;
    c.listIndex_[list] = -1;
    dirty_[list] = true;
    if (iterating_[list] == 0) Compact(list);
}

void SceneGraph::Compact(int list) {
    auto& v = lists_[list];
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r)
        if (v[r]) {
            // Live entries slide down in order and learn their new position: [A, null, B] becomes
            // [A, B], and B's index goes from 2 to 1.
            v[w] = v[r];
            v[w]->listIndex_[list] = static_cast<int>(w);
            ++w;
        }
    v.resize(w);
    dirty_[list] = false;
}

void SceneGraph::RunStarts() {
    // The queue may grow while it runs: components enabled by a first-frame hook start now too.
    for (size_t i = 0; i < starts_.size(); ++i) {
        Component* c = starts_[i].get();
        if (!c) continue;
        // Cleared before the checks, so a component that is inactive now can be queued again by a
        // later Enable.
        c->startQueued_ = false;
        if (c->started_ || c->destroyQueued_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        engine_.Guard([&] { c->Start(); });
    }
    starts_.clear();
}

void SceneGraph::RunList(int list, void (Component::*hook)()) {
    ++iterating_[list];
    // The length is fixed up front, so components added by a hook wait for the next pass. Entries
    // are read by index because an addition may move the storage.
    const size_t n = lists_[list].size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lists_[list][i];
        if (!c || !c->started_ || c->destroyQueued_) continue;
        engine_.Guard([&] { (c->*hook)(); });
    }
    if (--iterating_[list] == 0 && dirty_[list]) Compact(list);
}

void SceneGraph::RunUpdate() { RunList(0, &Component::Update); }
void SceneGraph::RunLateUpdate() { RunList(1, &Component::LateUpdate); }
void SceneGraph::RunFixedUpdate() { RunList(2, &Component::FixedUpdate); }

void SceneGraph::QueueDestroy(Object& o, float delay) {
    if (delay > 0.0f) {
        // Only the id and due time are kept; the object is not marked yet and goes on running
        // until FlushDestroy finds it due.
        delayed_.push_back({o.id(), engine_.time.time + delay});
        return;
    }
    if (auto* c = dynamic_cast<Component*>(&o)) {
        if (c->destroyQueued_) return;
        c->destroyQueued_ = true;
    } else if (auto* go = dynamic_cast<GameObject*>(&o)) {
        if (go->destroyQueued_) return;
        // Marks the whole subtree but queues only its top, since destroying the top takes the
        // children with it. A later request for a marked child returns early.
        std::function<void(GameObject&)> mark = [&](GameObject& g) {
            g.destroyQueued_ = true;
            for (auto& ch : g.children_) mark(*ch);
        };
        mark(*go);
    } else if (auto* tr = dynamic_cast<Transform*>(&o)) {
        // A transform cannot go alone, so the request passes to its game object.
        QueueDestroy(tr->gameObject(), 0.0f);
        return;
    }
    destroyQueue_.push_back(o.id());
}

void SceneGraph::FlushDestroy() {
    if (!delayed_.empty()) {
        const double now = engine_.time.time;
        size_t w = 0;
        for (size_t r = 0; r < delayed_.size(); ++r) {
            if (delayed_[r].due <= now + 1e-9) {
                // With zero delay this fills destroyQueue_ and never delayed_, so the vector being
                // compacted here does not grow.
                if (Object* o = Object::Lookup(delayed_[r].id)) QueueDestroy(*o, 0.0f);
            } else {
                delayed_[w++] = delayed_[r];
            }
        }
        delayed_.resize(w);
    }
    // Destroy hooks may destroy more: run until the queue is empty.
    while (!destroyQueue_.empty()) {
        std::vector<ObjectId> batch;
        // Swapping the queue out lets hooks append new requests without disturbing the batch being
        // walked.
        batch.swap(destroyQueue_);
        for (ObjectId id : batch) {
            Object* o = Object::Lookup(id);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(*c);
        }
    }
}

void SceneGraph::RunDestroyHooks(GameObject& go) {
    // Every disable hook of the tree first, then every destroy hook; children before parents.
    std::vector<Ref<Component>> order;
    // Children are collected before the object's own components, which gives the child-first
    // order. destroyHooksRun_ keeps a nested destroy from collecting a component twice.
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        g.destroyQueued_ = true;
        for (size_t i = 0; i < g.children_.size(); ++i) collect(*g.children_[i]);
        for (size_t i = 0; i < g.components_.size(); ++i) {
            Component& c = *g.components_[i];
            if (c.destroyHooksRun_) continue;
            c.destroyHooksRun_ = true;
            c.destroyQueued_ = true;
            order.emplace_back(&c);
        }
    };
    collect(go);
    // The entries are Refs because a hook may free a later component; get() then yields null and
    // the entry is skipped.
    for (auto& r : order)
        if (Component* c = r.get()) {
            Disable(*c);
            engine_.scheduler.StopAll(*c);
            engine_.scheduler.CancelInvoke(*c, {});
        }
    for (auto& r : order)
        if (Component* c = r.get(); c && c->awoken_) engine_.Guard([&] { c->OnDestroy(); });
}

void SceneGraph::DestroyNow(GameObject& go) {
    const ObjectId id = go.id();
    RunDestroyHooks(go);
    // Hooks may already have freed this object, so it is looked up by the saved id before go is
    // touched again.
    GameObject* live = dynamic_cast<GameObject*>(Object::Lookup(id));
    if (!live) return;
    go.activeInHierarchy_ = false;
    auto erase = [&](std::vector<std::unique_ptr<GameObject>>& v) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == &go) {
                // Ownership leaves the vector before the slot is erased, so the object is freed
                // only once its owner's list is whole again.
                std::unique_ptr<GameObject> dead = std::move(*it);
                v.erase(it);
                return true;
            }
        return false;
    };
    if (go.parent_) erase(go.parent_->children_);
    else if (go.scene_) erase(go.scene_->roots_);
    else if (staging_) erase(staging_->children_);
}

void SceneGraph::DestroyComponentNow(Component& c) {
    if (!c.destroyHooksRun_) {
        c.destroyHooksRun_ = true;
        c.destroyQueued_ = true;
        Disable(c);
        engine_.scheduler.StopAll(c);
        engine_.scheduler.CancelInvoke(c, {});
        if (c.awoken_) engine_.Guard([&] { c.OnDestroy(); });
    }
    GameObject& go = *c.gameObject_;
    for (auto it = go.components_.begin(); it != go.components_.end(); ++it)
        if (it->get() == &c) {
            std::unique_ptr<Component> dead = std::move(*it);
            go.components_.erase(it);
            return;
        }
}

void SceneGraph::MoveRootToScene(GameObject& root, Scene& scene) {
    if (root.scene_ == &scene || root.parent_) return;
    std::unique_ptr<GameObject> self;
    if (root.scene_) {
        auto& v = root.scene_->roots_;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == &root) {
                self = std::move(*it);
                v.erase(it);
                break;
            }
    }
    // Without an owner found in a scene's root list there is nothing to move.
    if (!self) return;
    scene.roots_.push_back(std::move(self));
    root.SetSceneRecursive(&scene);
}

void SceneGraph::AdoptStaged(GameObject& go, Scene& scene) {
    if (!staging_ || go.parent_ != staging_.get()) return;
    auto& v = staging_->children_;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == &go) {
            std::unique_ptr<GameObject> self = std::move(*it);
            v.erase(it);
            go.parent_ = nullptr;
            scene.roots_.push_back(std::move(self));
            go.SetSceneRecursive(&scene);
            go.transform().Touched();
            // A scene that is being unloaded passes false here, so a late arrival is not
            // activated.
            go.UpdateActiveInHierarchy(!scene.unloading_);
            return;
        }
}

GameObject& SceneGraph::staging() {
    if (!staging_) {
        staging_.reset(new GameObject("[staging]"));
        // Enable requires an active hierarchy, so the holder is kept inactive while objects are
        // built under it.
        staging_->activeSelf_ = false;
    }
    return *staging_;
}

void SceneGraph::ReleaseStaging() {
    if (!staging_) return;
    while (!staging_->children_.empty()) DestroyNow(*staging_->children_.back());
    staging_.reset();
}

}  // namespace eng
