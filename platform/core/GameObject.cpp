/*
 * Builds and maintains the object tree: parents own their children, scenes own the roots, and each
 * object caches whether it is active once its ancestors are taken into account. A change of
 * activity walks down the subtree and has the SceneGraph awaken, enable or disable components.
 * Component's methods and the free functions at the end mostly forward to the current engine's
 * scheduler or graph, so they need an engine to exist. Hooks can run in the middle of these walks,
 * which is why flags are read again after calls.
 */
#include "platform/core/SceneGraph.h"
#include "platform/engine.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(std::make_unique<Transform>(*this)) {}

GameObject::~GameObject() {
    // Children and components go first; hooks have already run (SceneGraph::DestroyNow).
    children_.clear();
    // Components are released while transform_ still exists, since member destructors run only
    // after this body.
    components_.clear();
}

bool GameObject::Queued(const Component* c) { return c->destroyQueued_; }

// The returned pointer does not own the object; the parent's child list or the scene's root list
// does. The object is linked and given its scene before its activity is updated, so whatever that
// triggers sees it in place.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& e = Engine::Current();
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    if (parent) {
        GameObject& p = parent->gameObject();
        raw->parent_ = &p;
        raw->scene_ = p.scene_;
        p.children_.push_back(std::move(go));
        raw->UpdateActiveInHierarchy(p.activeInHierarchy_);
    } else {
        Scene* s = e.scenes.GetActiveScene();
        // A root needs a scene to own it, so one is created when none is active.
        if (!s) s = e.scenes.CreateScene("Untitled");
        raw->scene_ = s;
        s->roots_.push_back(std::move(go));
        // A root created in a scene that is being unloaded stays inactive.
        raw->UpdateActiveInHierarchy(!s->unloading_);
    }
    return raw;
}

// Takes the scene from the caller and ignores the active one, so a scene can be filled before it
// becomes active.
GameObject* GameObject::CreateInScene(std::string name, Scene& scene) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    raw->scene_ = &scene;
    scene.roots_.push_back(std::move(go));
    raw->UpdateActiveInHierarchy(!scene.unloading_);
    return raw;
}

// Prepends names while climbing to the root, then the scene name: "Gun" under "Tank" in scene
// "Level" gives "Level/Tank/Gun". Sibling names are not checked for duplicates, so a path need not
// be unique.
std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    if (scene_) p = scene_->name() + "/" + p;
    return p;
}

Engine& GameObject::engine() const { return Engine::Current(); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // For a root the scene plays the parent's part: it counts as active unless it is missing or
    // unloading.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr && !scene_->unloading_);
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) {
        // Children may still differ (a re-parent under a differently active parent).
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
        return;
    }
    // Stored before any hook runs, so a hook that asks for the state, or calls SetActive again,
    // works from the new value.
    activeInHierarchy_ = now;
    SceneGraph& g = Engine::Current().graph();
    if (now) {
        // Index loops: a hook may add components or children.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (c.destroyQueued_) continue;
            g.Awaken(c);
            // Awaken can run code that deactivates the object or disables the component, so both
            // flags are read afresh. A disabled component is still awakened; it just isn't
            // enabled.
            if (activeInHierarchy_ && c.enabled_) g.Enable(c);
        }
    } else {
        Engine& e = Engine::Current();
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            g.Disable(c);
            // Deactivating the object stops the component's routines as well. SetEnabled(false)
            // makes no such call.
            e.scheduler.StopAll(c);
        }
    }
    // Passes the stored flag, not the local one, because a hook above may have changed it in a
    // nested call.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

// Owner and type are set before Awaken, as hooks may use them. On an inactive object nothing is
// awakened here; UpdateActiveInHierarchy does it when the object becomes active.
void GameObject::AttachComponent(std::unique_ptr<Component> c, const TypeInfo& type) {
    Component& ref = *c;
    ref.gameObject_ = this;
    ref.type_ = &type;
    components_.push_back(std::move(c));
    if (activeInHierarchy_) {
        SceneGraph& g = Engine::Current().graph();
        g.Awaken(ref);
        if (activeInHierarchy_ && ref.enabled_ && !ref.destroyQueued_) g.Enable(ref);
    }
}

// Returns null for a type that has no add function; CloneTree relies on this to skip such
// components.
Component* GameObject::AddComponentOfType(const TypeInfo& type) {
    if (!type.add) return nullptr;
    return type.add(*this);
}

void GameObject::SendPointerDown() {
    Engine& e = Engine::Current();
    // Targets are collected first because a press hook may add or destroy components. Each one is
    // then checked again, since an earlier hook may have destroyed or disabled it.
    std::vector<Ref<Component>> targets;
    for (auto& c : components_)
        if (c->isActiveAndEnabled() && !c->destroyQueued_) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) e.Guard([&] { c->OnMouseDown(); });
}

// ---- component ----------------------------------------------------------------------------

Component::~Component() = default;

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    // The flag is kept even when the object is inactive; UpdateActiveInHierarchy then reads it on
    // the next activation, so no hook runs now.
    enabled_ = e;
    if (!gameObject_ || !gameObject_->activeInHierarchy_ || destroyQueued_) return;
    SceneGraph& g = Engine::Current().graph();
    if (e) {
        g.Awaken(*this);
        g.Enable(*this);
    } else {
        g.Disable(*this);
    }
}

Component::RoutineHandle StartRoutineImpl(Component& owner, Routine routine) {
    return Engine::Current().scheduler.Start(owner, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle& handle) {
    Engine::Current().scheduler.Stop(handle);
    // Clears the caller's handle so it no longer refers to the stopped routine.
    handle = {};
}
void Component::StopAllCoroutines() { Engine::Current().scheduler.StopAll(*this); }
bool Component::IsRoutineRunning(const RoutineHandle& handle) const {
    return Engine::Current().scheduler.IsRunning(handle);
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    // A negative repeat marks a single call; InvokeRepeating passes a real interval through the
    // same scheduler entry.
    Engine::Current().scheduler.Invoke(*this, method, delaySeconds, -1.0f);
}
void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    Engine::Current().scheduler.Invoke(*this, method, delaySeconds, repeatSeconds);
}
void Component::CancelInvoke(std::string_view method) { Engine::Current().scheduler.CancelInvoke(*this, method); }
void Component::CancelInvoke() { Engine::Current().scheduler.CancelInvoke(*this, {}); }
bool Component::IsInvoking(std::string_view method) const {
    return Engine::Current().scheduler.IsInvoking(*this, method);
}
bool Component::IsInvoking() const { return Engine::Current().scheduler.IsInvoking(*this, {}); }

// ---- destroy, clone, survive -------------------------------------------------------------

void Destroy(GameObject* object, float delaySeconds) {
    // Only queues the object, so it remains usable after this call; Frame flushes the queue after
    // the late-update hooks and scene changes. Null is ignored.
    if (object) Engine::Current().graph().QueueDestroy(*object, delaySeconds);
}
void Destroy(Component* component, float delaySeconds) {
    if (component) Engine::Current().graph().QueueDestroy(*component, delaySeconds);
}
void DestroyImmediate(GameObject* object) {
    // Bypasses the queue, so the caller must not use the pointer afterwards, nor keep iterating
    // over a list that held the object.
    if (object) Engine::Current().graph().DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Scenes hold only roots, so asking to keep a child moves its whole tree to the persistent
    // scene.
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    Engine& e = Engine::Current();
    e.graph().MoveRootToScene(*root, *e.scenes.persistentScene());
}

}  // namespace eng
