// The engine's side of the Bullet world: which objects have bodies, keeping bodies and transforms in
// step, trigger pairs and raycasts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics.h"
#include "platform/physics/BulletWorld.h"

namespace eng {

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    // The world of the component's engine; null where the engine has no physics.
    static PhysicsWorld* Of(const Component& component);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Components tell the world when they join, leave or change; rebuilding waits for the next sync.
    void MarkDirty(GameObject& object);
    void Forget(const Component& component);

    // Rebuilds changed objects and carries moved transforms into their bodies.
    void Sync();
    // One step of dt seconds; dynamic bodies then write their transforms and trigger pairs update.
    void Step(float dt);
    // Sends the trigger entries found by the last step.
    void DispatchTriggerEvents();
    void Clear();

    // The nearest collider along the ray; accept, when given, passes over the colliders it refuses.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                 bool hitTriggers, const std::function<bool(const Collider&)>& accept = {});
    Vector3 gravity() const;
    void SetGravity(const Vector3& g);

    // Body state for Rigidbody's accessors; null when the rigidbody has no body in the world.
    btRigidBody* BodyOf(const Rigidbody& rb);
    const btRigidBody* BodyOf(const Rigidbody& rb) const;
    float fixedDeltaTime() const;

    size_t bodyCount() const { return entries_.size(); }
    size_t overlapCount() const { return overlaps_.size(); }

private:
    struct Proxy;
    struct Entry;
    struct PairKey {
        uint64_t a = 0, b = 0;  // collider ids, a < b
        friend bool operator==(const PairKey&, const PairKey&) = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
        }
    };
    struct Overlap {
        Ref<Collider> a, b;
        int64_t seenStep = 0;
    };

    Entry* FindEntry(const GameObject& object);
    void Rebuild(Entry& e);
    void Teardown(Entry& e);
    void WakeNeighbours(const btCollisionObject* object);
    void RemoveEntryAt(size_t index);
    void ReadPose(Entry& e, Vector3& pos, Quaternion& rot, Vector3& scale) const;
    void PlaceProxies(Entry& e, const Vector3& pos, const Quaternion& rot);
    void WriteBack(Entry& e);
    void UpdateOverlaps();
    void DropOverlapsOf(uint64_t colliderKey);
    Collider* ColliderAt(const btCollisionObject* object, int childIndex) const;

    Engine& engine_;
    BulletWorld bullet_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<uint64_t, size_t> byObject_;  // GameObject key -> index in entries_
    std::unordered_map<PairKey, Overlap, PairHash> overlaps_;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered_, dispatching_;
    std::vector<Collider*> scratchA_, scratchB_;
    std::vector<Ref<Component>> targets_;
    int64_t step_ = 0;
};

uint64_t PhysicsKey(ObjectId id);

// Between the engine's vectors and rotations and Bullet's.
inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

}  // namespace eng
