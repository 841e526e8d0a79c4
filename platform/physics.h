// Physics: rigid bodies, box, sphere and capsule colliders, trigger volumes and raycasts (Bullet).
//
// The colliders of one object form one body: a dynamic or kinematic body when the object carries an
// enabled Rigidbody, a static body otherwise. Colliders on child objects are bodies of their own.
// Each fixed step carries transforms moved by scripts or tweens into their bodies, steps the world,
// writes dynamic bodies back into their transforms, then reports trigger entries. A pair reports only
// when at least one side belongs to a Rigidbody, and only once per entry, by real shape overlap.
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace eng {

class PhysicsWorld;

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 3 };

class Rigidbody : public Component {
    ENG_COMPONENT(Rigidbody, Component)
public:
    template <class B>
    static void Reflect(B& t);

    float mass() const { return mass_; }
    void SetMass(float mass);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);

    // World-space metres per second; angular velocity in radians per second.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    // A body at rest long enough is put to sleep; any move, force or velocity change wakes it.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();

    float mass_ = 1.0f;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    // Kept while the body is outside a world, and handed to it when it enters.
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
    bool sleeping_ = false;
};

template <class B>
void Rigidbody::Reflect(B& t) {
    t.Property(
        "mass", [](const Rigidbody& r) { return r.mass(); }, [](Rigidbody& r, float v) { r.SetMass(v); });
    t.Property(
        "useGravity", [](const Rigidbody& r) { return r.useGravity(); },
        [](Rigidbody& r, bool v) { r.SetUseGravity(v); });
    t.Property(
        "drag", [](const Rigidbody& r) { return r.drag(); }, [](Rigidbody& r, float v) { r.SetDrag(v); });
    t.Property(
        "angularDrag", [](const Rigidbody& r) { return r.angularDrag(); },
        [](Rigidbody& r, float v) { r.SetAngularDrag(v); });
    t.Property(
        "isKinematic", [](const Rigidbody& r) { return r.isKinematic(); },
        [](Rigidbody& r, bool v) { r.SetIsKinematic(v); });
    t.Property(
        "velocity", [](const Rigidbody& r) { return r.velocity(); },
        [](Rigidbody& r, Vector3 v) { r.SetVelocity(v); });
    t.Property(
        "angularVelocity", [](const Rigidbody& r) { return r.angularVelocity(); },
        [](Rigidbody& r, Vector3 v) { r.SetAngularVelocity(v); });
    t.Property(
        "sleeping", [](const Rigidbody& r) { return r.IsSleeping(); },
        [](Rigidbody& r, bool v) { v ? r.Sleep() : r.WakeUp(); });
}

// Shapes are in the object's local space and scaled by its world scale.
class Collider : public Component {
    ENG_COMPONENT(Collider, Component)
public:
    template <class B>
    static void Reflect(B& t);

    enum class Kind { Box, Sphere, Capsule };
    virtual Kind kind() const = 0;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    // The enabled Rigidbody of this object, if any.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Changed();

private:
    bool isTrigger_ = false;
    Vector3 center_{0.0f};
};

template <class B>
void Collider::Reflect(B& t) {
    t.Property(
        "isTrigger", [](const Collider& c) { return c.isTrigger(); },
        [](Collider& c, bool v) { c.SetIsTrigger(v); });
    t.Property(
        "center", [](const Collider& c) { return c.center(); },
        [](Collider& c, Vector3 v) { c.SetCenter(v); });
}

class BoxCollider : public Collider {
    ENG_COMPONENT(BoxCollider, Collider)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Property(
            "size", [](const BoxCollider& c) { return c.size(); },
            [](BoxCollider& c, Vector3 v) { c.SetSize(v); });
    }
    Kind kind() const override { return Kind::Box; }
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s);

private:
    Vector3 size_{1.0f};
};

class SphereCollider : public Collider {
    ENG_COMPONENT(SphereCollider, Collider)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Property(
            "radius", [](const SphereCollider& c) { return c.radius(); },
            [](SphereCollider& c, float v) { c.SetRadius(v); });
    }
    Kind kind() const override { return Kind::Sphere; }
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
    ENG_COMPONENT(CapsuleCollider, Collider)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Property(
            "radius", [](const CapsuleCollider& c) { return c.radius(); },
            [](CapsuleCollider& c, float v) { c.SetRadius(v); });
        t.Property(
            "height", [](const CapsuleCollider& c) { return c.height(); },
            [](CapsuleCollider& c, float v) { c.SetHeight(v); });
        t.Property(
            "direction", [](const CapsuleCollider& c) { return c.direction(); },
            [](CapsuleCollider& c, int v) { c.SetDirection(v); });
    }
    Kind kind() const override { return Kind::Capsule; }
    float radius() const { return radius_; }
    void SetRadius(float r);
    // Full height, caps included; never less than twice the radius.
    float height() const { return height_; }
    void SetHeight(float h);
    // Axis of the capsule: 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
};

// Queries against the running engine's physics world.
class Physics {
public:
    // The nearest collider along the ray within maxDistance; false when nothing is hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                        bool hitTriggers = true);
    // The nearest hit on the object's own enabled colliders only: what lies in front of it does not
    // count (a held press reading where the pointer meets the object).
    static bool RaycastObject(const GameObject& object, const Vector3& origin, const Vector3& direction,
                              float maxDistance, RaycastHit& hit, bool hitTriggers = false);
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
};

// The physics engine kind: the fixed step, trigger events and world picking (pointer order 100).
class PhysicsSystem final : public EngineSystem, public PointerReceiver {
public:
    static constexpr int kPointerOrder = 100;

    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;

    static PhysicsSystem* Of(Engine& engine);
    // Adds a physics system and its pointer receiver to an engine.
    static PhysicsSystem* Install(Engine& engine);

    void BeforeFixedStep() override;
    void FixedStep(float dt) override;
    void AfterFixedStep() override;
    void OnShutdown() override;

    bool OnPointer(const PointerEvent& event) override;
    bool TapObject(GameObject& object) override;
    bool ScreenPointOf(GameObject& object, Vector2& screen) override;  // its first enabled collider's centre

    // Taps and pointer rays may pick trigger volumes (on by default); a trigger whose object takes
    // no press never stops a pointer ray.
    bool pickTriggers = true;

    PhysicsWorld& world() { return *world_; }

private:
    Engine& engine_;
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace eng
