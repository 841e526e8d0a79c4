// Scene objects: objects with transforms and components, the component lifecycle, weak references.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/reflect.h"

namespace eng {

class Engine;
class Scene;
class GameObject;
class Component;
class Collider;
struct RoutineState;

// ---- handles ------------------------------------------------------------------------------

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

// Every engine object has a slot in one process-wide table; a handle to a freed slot reads as null.
class Object {
public:
    Object();
    // Copying is ruled out because two objects would then carry one id, while a table slot stands
    // for one object.
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    // Virtual, so that deleting through a base pointer, as the unique_ptr<Component> lists do,
    // runs the derived destructor.
    virtual ~Object();

    ObjectId id() const { return id_; }
    static Object* Lookup(ObjectId id);
    static size_t LiveCount();

private:
    ObjectId id_;
};

// A weak reference: it holds an id, not a pointer, and owns nothing. Each access looks the id up
// again, so the result can turn null between two uses once the target is destroyed. Code that uses
// the target several times can call get() once and test that pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // A null target gives the default id, whose generation 0 matches no live object. The cast to
    // Object needs T to be a complete type here.
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    // Converts only from a derived type to its base. The id is copied without a lookup, so a
    // reference to a destroyed object converts to one that also reads as null.
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    // The downcast is unchecked; it holds because the constructors take ids only from a T or a
    // type derived from it.
    T* get() const { return static_cast<T*>(Object::Lookup(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Compares the live targets, not the ids: references to two different destroyed objects are
    // equal to each other and to nullptr.
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // Returns the stored id even when the target is gone, so a nonzero generation does not show
    // that the object is alive.
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

private:
    ObjectId id_;
};

// ---- transform ----------------------------------------------------------------------------

class Transform final : public Object {
public:
    // Keeps a plain reference to the owner, which in turn holds the transform through a
    // unique_ptr. The transform has no links of its own to parent or children; GameObject's
    // parent_ and children_ store the hierarchy.
    explicit Transform(GameObject& owner) : gameObject_(owner) {}

    GameObject& gameObject() const { return gameObject_; }
    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int index) const;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return EulerFromQuaternion(localRotation_); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    // Angles are stored as a quaternion, so reading them back can give a different triple that
    // describes the same rotation.
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(QuaternionFromEuler(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return EulerFromQuaternion(rotation()); }
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }

    void Rotate(const Vector3& eulerDegrees);  // about local axes
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));

    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* Find(std::string_view path) const;  // child path "A/B"

    // Bumped on every change of this transform; physics and renderers compare it.
    uint64_t version() const { return version_; }

private:
    friend class GameObject;
    friend class SceneGraph;
    void Touched();

    GameObject& gameObject_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_ = QuaternionIdentity();
    Vector3 localScale_{1.0f};
    // Starts at 1 while the cached versions below start at 0, so no cached world value counts as
    // current before it is first worked out.
    uint64_t version_ = 1;
    // World values as of a version (a change here or above bumps it, so they are worked out again).
    mutable Matrix4 world_{1.0f};
    mutable Quaternion worldRotation_ = QuaternionIdentity();
    mutable Vector3 worldScale_{1.0f};
    // One version for each cached value, so that matrix, rotation and scale can be refreshed
    // separately. They are mutable because the const getters fill them.
    mutable uint64_t worldVersion_ = 0, rotationVersion_ = 0, scaleVersion_ = 0;
};

// ---- game object --------------------------------------------------------------------------

class GameObject final : public Object {
public:
    ~GameObject() override;

    // Makes an object (active) as the last root of the engine's active scene, or under parent.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    static GameObject* CreateInScene(std::string name, Scene& scene);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    std::string path() const;  // "Scene/Root/Child"
    // A designer label ("MainCamera", "Untagged" by default).
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    Scene* scene() const { return scene_; }
    Engine& engine() const;

    // Destroy was called on this object or an ancestor (it goes at the frame's end).
    bool destroyed() const { return destroyQueued_; }

    // Builds T with its default constructor and only then attaches it. During T's constructor
    // gameObject_ is still null, so transform(), engine() and name() must not be used there; such
    // setup belongs in Awake or later. The raw pointer is taken before the move because the move
    // empties the unique_ptr. The object owns the component, and the caller gets a borrowed
    // pointer.
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AttachComponent(std::move(c), T::StaticType());
        return raw;
    }
    Component* AddComponentOfType(const TypeInfo& type);

    // Returns the first match in the order of components_, or null. The dynamic_cast lets T be a
    // base class or an interface. Components waiting to be destroyed are passed over, but disabled
    // ones are still returned.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !Queued(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !Queued(c.get())) out.push_back(t);
        return out;
    }
    // Starts at this object itself, then climbs. An inactive object is skipped without ending the
    // climb, so an active parent of an inactive child is still searched.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (includeInactive || o->activeInHierarchy_)
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Searches depth first, this object before its children. If A has children B and C, a match on
    // a child of B is returned before one on C.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search of its whole branch, not just of its own components.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same into the caller's list (cleared first), so that a caller each frame can keep its storage.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Sends a press to every active and enabled component of this object.
    void SendPointerDown();

private:
    friend class Transform;
    friend class Component;
    friend class Scene;
    friend class Engine;
    friend class SceneGraph;

    // Private, so outside code has to go through Create or CreateInScene.
    GameObject(std::string name);
    static bool Queued(const Component* c);  // destroy requested
    void AttachComponent(std::unique_ptr<Component> c, const TypeInfo& type);
    void UpdateActiveInHierarchy(bool parentActive);
    // Appends without clearing, because every level of the recursion adds to the same list; the
    // public callers supply an empty one. The order is this object's components, then each child's
    // subtree in turn.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !Queued(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    void SetSceneRecursive(Scene* s);

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    // Starts false although activeSelf_ starts true. The searches and isActiveAndEnabled read this
    // flag, so an object's own switch alone does not make it count as active.
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    Scene* scene_ = nullptr;
    // A borrowed back pointer. Ownership runs downwards through children_, so an object's subtree
    // is destroyed along with it.
    GameObject* parent_ = nullptr;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    // Members are destroyed in reverse order of declaration, so components still held here go
    // before the children and the transform.
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- component ----------------------------------------------------------------------------

#define ENG_COMPONENT(T, BASE)                                                          \
public:                                                                                 \
    using Super = BASE;                                                                 \
    static const ::eng::TypeInfo& StaticType();                                         \
    const ::eng::TypeInfo& GetType() const override { return T::StaticType(); }

// In the class's .cpp, which includes platform/codecs.h: defines StaticType and registers the
// factory under the class's name.
#define ENG_REGISTER(T) ENG_REGISTER_NAMED(T, #T)
// The TypeInfo is a function-local static, built on the first call. A derived type can therefore
// ask for its base's StaticType during static initialization, whichever .cpp is initialized first.
// The registrar object's constructor then adds the type to the registry at startup.
#define ENG_REGISTER_NAMED(T, NAME)                                                             \
    const ::eng::TypeInfo& T::StaticType() {                                                    \
        static const ::eng::TypeInfo info = ::eng::BuildComponentType<T>(NAME);                 \
        return info;                                                                            \
    }                                                                                           \
    static const ::eng::TypeRegistrar<T> eng_registrar_##T{};

// Base of everything that can be attached to a GameObject. The hooks are empty virtuals, so a
// derived class overrides just the ones it needs. Super is void here, which ends the climb through
// base classes in ReflectChainAs and BuildComponentType.
class Component : public Object {
public:
    using Super = void;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }
    template <class B>
    static void Reflect(B& t);

    ~Component() override;

    // Dereferences gameObject_ without a check, as do the accessors below, so the component must
    // already be attached.
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    Engine& engine() const { return gameObject_->engine(); }
    const std::string& name() const { return gameObject_->name(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // enabled() is the component's own switch; this also requires the object to be active in the
    // hierarchy. A component can be enabled and still give false here.
    bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }
    // Destroy was called on this component, its object or an ancestor (it goes at the frame's end).
    bool destroyed() const { return destroyQueued_ || gameObject_->destroyed(); }

    // Routines (see schedule.h for Routine and its awaitables).
    struct RoutineHandle {
        // An id rather than a pointer, so a handle can be kept after its component is destroyed.
        ObjectId owner;
        uint64_t serial = 0;
        // True once the handle has a serial; it does not tell whether the routine is still
        // running, which is what IsRoutineRunning is for.
        explicit operator bool() const { return serial != 0; }
    };
    template <class R>
    RoutineHandle StartCoroutine(R&& routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();
    bool IsRoutineRunning(const RoutineHandle& handle) const;

    // Named delayed calls through the reflected method table.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Hooks, called by the engine in the documented frame order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // HookMask takes the address of Update, LateUpdate, FixedUpdate and OnMouseDown in each
    // component type. An override of these must therefore be public and must not be overloaded in
    // its class, or the type's registration fails to compile.
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    // After Instantiate copied the declared fields: copy state that is not declared (meshes...).
    virtual void OnCloned(const Component& /*original*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class SceneGraph;
    friend class Scheduler;

    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    // Separate flags for each stage of the lifecycle, since enabled_ says what was asked for and
    // not which hooks have run.
    bool awoken_ = false;
    bool enabledState_ = false;  // last state reported through OnEnable / OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool destroyHooksRun_ = false;
    // The component's place in each of the three lists, with -1 for a list it is not in.
    int listIndex_[3] = {-1, -1, -1};  // update, late, fixed lists
};

template <class B>
void Component::Reflect(B& t) {
    // Writes go through SetEnabled rather than straight to enabled_, so a change made by
    // reflection takes the same path as one made in code.
    t.Property("enabled", [](const Component& c) { return c.enabled(); },
               [](Component& c, bool v) { c.SetEnabled(v); });
}

// Destroys an object or component at the end of the frame (or after delay seconds).
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);
void DestroyImmediate(GameObject* object);
// Clones an object with its components and children under parent (world pose kept).
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void DontDestroyOnLoad(GameObject* object);

// ---- type registry ------------------------------------------------------------------------

class TypeRegistry {
public:
    // TypeRegistrar passes the static inside StaticType, which lives until the program ends, so a
    // pointer to it can be kept.
    static void Register(const TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

// Works out at compile time which per-frame and pointer hooks T overrides. The type of a member
// pointer names the class that declares the member, so &T::Update has type void (Component::*)()
// unless T or a base between it and Component declares its own. A class overriding Update and
// LateUpdate gets kHookUpdate | kHookLateUpdate; one overriding none of the four gets 0.
template <class T>
constexpr uint32_t HookMask() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnMouseDown), void (Component::*)()>) m |= kHookPointer;
    return m;
}

// S climbs the Super chain while T stays the type being described, so all levels write into one
// builder. For C derived from B derived from Component, the calls are Component::Reflect,
// B::Reflect, C::Reflect.
template <class S, class T>
void ReflectChainAs(TypeBuilder<T>& b) {
    // Bases first; a class without its own Reflect repeats its base's, which the builder skips.
    using SS = typename S::Super;
    if constexpr (!std::is_void_v<SS>) ReflectChainAs<SS>(b);
    S::Reflect(b);
}

template <class T>
TypeInfo BuildComponentType(const char* name) {
    TypeInfo info;
    info.name = name;
    // Asking for the base's StaticType builds the base's description first if it does not exist
    // yet. The pointer refers to that static, so it stays valid.
    if constexpr (!std::is_void_v<typename T::Super>) info.base = &T::Super::StaticType();
    TypeBuilder<T> b(info);
    ReflectChainAs<T>(b);
    // An abstract type gets no factory, since AddComponent<T> could not construct it. The test has
    // to be constexpr so that the lambda is not compiled for such types.
    if constexpr (!std::is_abstract_v<T>) {
        info.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    }
    // An unchecked cast: the component passed in must really be a T. The result is a void* made
    // from a T*, so it must be cast back to exactly T*, not to a base, or the address could be
    // wrong.
    info.downcast = [](Component* c) -> void* { return static_cast<T*>(c); };
    info.hooks = HookMask<T>();
    return info;
}

// Does its work in the constructor: the static object that ENG_REGISTER_NAMED defines registers T
// before any code calls for it by name.
template <class T>
struct TypeRegistrar {
    TypeRegistrar() { TypeRegistry::Register(T::StaticType()); }
};

}  // namespace eng
