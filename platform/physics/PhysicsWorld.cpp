/*
 * Mirrors game objects with rigidbodies or colliders into Bullet and carries simulated poses back.
 * An object has one Entry: a body made from its rigidbody and solid colliders, and a Proxy for
 * each trigger or, without a rigidbody, each solid collider. Edits mark entries dirty; Sync
 * rebuilds those and pushes moved transforms into Bullet. Step syncs, applies drag, simulates,
 * writes poses back and records new trigger overlaps, which DispatchTriggerEvents reports later.
 * Raycast syncs as well, so it sees the present transforms.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kFriction = 0.6f;
constexpr float kLinearSleep = 0.15f;  // m/s
constexpr float kAngularSleep = 0.2f;  // rad/s
constexpr float kMinExtent = 1e-4f;    // shapes scaled to nothing keep a tiny size
constexpr float kDefaultMargin = 0.04f;

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// Scale is baked into the shape, with mirrored (negative) axes taken as positive, so a change of
// scale needs a new shape.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Vector3& scale) {
    switch (c.kind()) {
        case Collider::Kind::Box: {
            const Vector3 size = static_cast<const BoxCollider&>(c).size();
            btVector3 half(std::max(std::fabs(size.x * scale.x) * 0.5f, kMinExtent),
                           std::max(std::fabs(size.y * scale.y) * 0.5f, kMinExtent),
                           std::max(std::fabs(size.z * scale.z) * 0.5f, kMinExtent));
            // With a smallest half extent of 0.1 the margin becomes 0.025; from 0.16 upwards it
            // stays at 0.04.
            auto box = std::make_unique<btBoxShape>(half);
            // The margin sits inside a box: keep it well below the smallest half extent.
            box->setMargin(std::min(kDefaultMargin, half[half.minAxis()] * 0.25f));
            return box;
        }
        case Collider::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1,
            // 2, -3) becomes 1.5.
            const float s = std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
            const float r = std::max(static_cast<const SphereCollider&>(c).radius() * s, kMinExtent);
            return std::make_unique<btSphereShape>(r);
        }
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int d = cap.direction();
            const float axial = std::fabs(scale[d]);
            const float radial = d == 0   ? MaxAbs(scale.y, scale.z)
                                 : d == 1 ? MaxAbs(scale.x, scale.z)
                                          : MaxAbs(scale.x, scale.y);
            const float r = std::max(cap.radius() * radial, kMinExtent);
            // The collider's height includes both caps, Bullet's does not. Radius 0.5 and height 2
            // give a cylinder of 1; a height of 0.5 is raised to 1, which leaves a cylinder of 0,
            // a plain ball.
            const float h = std::max(cap.height() * axial, 2.0f * r);
            const float cylinder = h - 2.0f * r;
            if (d == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

// Bodies move by their own velocity; drag slows them the way the game's tuning expects:
// v' = v / (1 + dt * drag) every step.
float DragFactor(float drag, float dt) {
    // Drag 2 at dt 0.02 gives 1 / 1.04, about 0.96. The factor stays above zero however strong the
    // drag, so it never turns a velocity round.
    return drag > 0.0f ? 1.0f / (1.0f + dt * drag) : 1.0f;
}

}  // namespace

uint64_t PhysicsKey(ObjectId id) {
    // The generation fills the upper half, so an index used again under another generation gives a
    // different key.
    return (uint64_t(id.generation) << 32) | id.index;
}

// A static collider or a trigger: one collision object of its own.
struct PhysicsWorld::Proxy {
    Ref<Collider> collider;
    Vector3 offset{0.0f};  // scaled centre, in the object's rotated frame
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
};

// Bullet objects keep the address of their Entry as user pointer. Entries are therefore held by
// unique_ptr and stay put when the vector grows or is reordered.
struct PhysicsWorld::Entry {
    Ref<GameObject> object;
    uint64_t key = 0;
    bool dirty = true;
    bool moved = false;  // carried by a transform change in this step

    Ref<Rigidbody> rigidbody;
    std::vector<Ref<Collider>> bodyColliders;  // compound child order
    std::vector<std::unique_ptr<btCollisionShape>> bodyShapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> body;
    std::vector<Proxy> proxies;
    // Lets Step skip the pair refresh and the overlap tests when no entry has a trigger.
    int triggerCount = 0;

    // The pose last exchanged with the transform (read back after every write).
    Vector3 pos{0.0f}, scale{1.0f};
    Quaternion rot = QuaternionIdentity();
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}

PhysicsWorld* PhysicsWorld::Of(const Component& component) {
    PhysicsSystem* s = PhysicsSystem::Of(component.engine());
    return s ? &s->world() : nullptr;
}

PhysicsWorld::~PhysicsWorld() {
    Clear();
}

float PhysicsWorld::fixedDeltaTime() const {
    return engine_.time.fixedDeltaTime;
}

Vector3 PhysicsWorld::gravity() const {
    return FromBt(bullet_.world().getGravity());
}

// Bullet's own setter hands the new value to active bodies only, so the loop also reaches sleeping
// ones and wakes them to react.
void PhysicsWorld::SetGravity(const Vector3& g) {
    bullet_.world().setGravity(ToBt(g));
    for (auto& e : entries_)
        if (e->body && !(e->body->getFlags() & BT_DISABLE_WORLD_GRAVITY)) {
            e->body->setGravity(ToBt(g));
            e->body->activate(true);
        }
}

PhysicsWorld::Entry* PhysicsWorld::FindEntry(const GameObject& object) {
    auto it = byObject_.find(PhysicsKey(object.id()));
    return it == byObject_.end() ? nullptr : entries_[it->second].get();
}

// Nothing is built here: an entry starts out dirty, and the next Sync creates its shapes.
void PhysicsWorld::MarkDirty(GameObject& object) {
    if (Entry* e = FindEntry(object)) {
        e->dirty = true;
        return;
    }
    auto e = std::make_unique<Entry>();
    e->object = &object;
    e->key = PhysicsKey(object.id());
    // Taken before the push, the size is the index the new entry will get.
    byObject_[e->key] = entries_.size();
    entries_.push_back(std::move(e));
}

void PhysicsWorld::Forget(const Component& component) {
    DropOverlapsOf(PhysicsKey(component.id()));
    MarkDirty(component.gameObject());
}

void PhysicsWorld::DropOverlapsOf(uint64_t colliderKey) {
    for (auto it = overlaps_.begin(); it != overlaps_.end();) {
        if (it->first.a == colliderKey || it->first.b == colliderKey)
            it = overlaps_.erase(it);
        else
            ++it;
    }
}

btRigidBody* PhysicsWorld::BodyOf(const Rigidbody& rb) {
    Entry* e = FindEntry(rb.gameObject());
    // Null until a Sync has built the body, and also for a second rigidbody on the object, since
    // the entry follows just one.
    return e && e->body && e->rigidbody.get() == &rb ? e->body.get() : nullptr;
}

const btRigidBody* PhysicsWorld::BodyOf(const Rigidbody& rb) const {
    return const_cast<PhysicsWorld*>(this)->BodyOf(rb);
}

void PhysicsWorld::ReadPose(Entry& e, Vector3& pos, Quaternion& rot, Vector3& scale) const {
    const Transform& t = e.object->transform();
    pos = t.position();
    rot = t.rotation();
    scale = t.lossyScale();
}

// Works from the pair cache, so it must run while the object is still in the world; removal takes
// its pairs away.
void PhysicsWorld::WakeNeighbours(const btCollisionObject* object) {
    auto& pairs = bullet_.world().getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        btCollisionObject* other = o0 == object ? o1 : o1 == object ? o0 : nullptr;
        if (other && !other->isStaticOrKinematicObject()) other->activate(true);
    }
}

// Takes the entry's objects out of Bullet but keeps the entry itself. Velocity and sleep state are
// saved into the rigidbody first, so that Rebuild can give them to the next body.
void PhysicsWorld::Teardown(Entry& e) {
    auto& world = bullet_.world();
    // Whatever rested on these shapes must notice that they are gone.
    if (e.body) WakeNeighbours(e.body.get());
    // Nothing can rest on a trigger, so those proxies wake nobody.
    for (auto& p : e.proxies)
        if (p.object->hasContactResponse()) WakeNeighbours(p.object.get());
    if (e.body) {
        // The component may already be destroyed, and then there is nowhere to save the state.
        if (Rigidbody* rb = e.rigidbody.get()) {
            // A kinematic body's velocity is only derived from its moves: it is not handed on to the
            // dynamic body it may become (a dragged object let go stays where it was let go).
            if (!e.body->isKinematicObject()) {
                rb->velocity_ = FromBt(e.body->getLinearVelocity());
                rb->angularVelocity_ = FromBt(e.body->getAngularVelocity());
            }
            rb->sleeping_ = e.body->getActivationState() == ISLAND_SLEEPING;
        }
        world.removeRigidBody(e.body.get());
    }
    for (auto& p : e.proxies) world.removeCollisionObject(p.object.get());
    // The order follows use: the body goes before the shape it points to, and the compound before
    // its children.
    e.body.reset();
    e.compound.reset();
    e.empty.reset();
    e.bodyShapes.clear();
    e.bodyColliders.clear();
    e.proxies.clear();
    e.rigidbody.reset();
    e.triggerCount = 0;
}

// Builds everything anew from the components. A destroyed or inactive object ends up with neither
// body nor proxies, which is Sync's sign to remove the entry.
void PhysicsWorld::Rebuild(Entry& e) {
    Teardown(e);
    e.dirty = false;
    GameObject* go = e.object.get();
    if (!go || !go->activeInHierarchy()) return;

    // The first active rigidbody wins, the same choice as in Collider::attachedRigidbody.
    Rigidbody* rb = nullptr;
    for (Rigidbody* r : go->GetComponents<Rigidbody>())
        if (r->isActiveAndEnabled()) {
            rb = r;
            break;
        }
    std::vector<Collider*> colliders;
    for (Collider* c : go->GetComponents<Collider>())
        if (c->isActiveAndEnabled()) colliders.push_back(c);

    ReadPose(e, e.pos, e.rot, e.scale);
    const btTransform pose(ToBt(e.rot), ToBt(e.pos));
    auto& world = bullet_.world();

    if (rb) {
        e.rigidbody = rb;
        std::vector<Collider*> solids;
        for (Collider* c : colliders)
            if (!c->isTrigger()) solids.push_back(c);
        btCollisionShape* shape = nullptr;
        // A lone centred collider can serve as the body's shape directly. An offset one needs a
        // compound, because a Bullet shape is centred on its body.
        if (solids.size() == 1 && solids[0]->center() == Vector3(0.0f)) {
            e.bodyShapes.push_back(MakeShape(*solids[0], e.scale));
            shape = e.bodyShapes.back().get();
        } else if (!solids.empty()) {
            // False turns off the compound's internal bounding-box tree, so its children are gone
            // through one by one.
            e.compound = std::make_unique<btCompoundShape>(false, int(solids.size()));
            for (Collider* c : solids) {
                e.bodyShapes.push_back(MakeShape(*c, e.scale));
                e.compound->addChildShape(
                    btTransform(btQuaternion::getIdentity(), ToBt(c->center() * e.scale)),
                    e.bodyShapes.back().get());
            }
            shape = e.compound.get();
        } else {
            // A rigidbody without solid colliders still moves and carries its triggers, and Bullet
            // needs some shape for it.
            e.empty = std::make_unique<btEmptyShape>();
            shape = e.empty.get();
        }
        for (Collider* c : solids) e.bodyColliders.push_back(c);

        const bool kinematic = rb->isKinematic();
        // Bullet takes zero mass to mean a body that forces do not move, so a dynamic one gets at
        // least a tiny mass.
        const float mass = kinematic ? 0.0f : std::max(rb->mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!kinematic && !solids.empty()) shape->calculateLocalInertia(mass, inertia);
        // There is no motion state: Sync writes the world transform directly and WriteBack reads
        // it.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = kFriction;
        info.m_restitution = 0.0f;
        info.m_linearSleepingThreshold = kLinearSleep;
        info.m_angularSleepingThreshold = kAngularSleep;
        e.body = std::make_unique<btRigidBody>(info);
        e.body->setUserPointer(&e);
        // A negative index marks the body; proxies carry their position in the list. ColliderAt
        // and UpdateOverlaps tell them apart by this.
        e.body->setUserIndex(-1);
        if (kinematic)
            e.body->setCollisionFlags(e.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // This must come before addRigidBody, which gives the world's gravity to a dynamic body
        // without the flag.
        if (!rb->useGravity()) {
            e.body->setFlags(e.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            e.body->setGravity(btVector3(0, 0, 0));
        }
        const int group = kinematic ? kGroupKinematic : kGroupDynamic;
        // Mask 0 keeps a body without solid shapes out of pairs and rays alike.
        world.addRigidBody(e.body.get(), group, solids.empty() ? 0 : PhysicsMaskFor(group));
        if (!kinematic) {
            e.body->setLinearVelocity(ToBt(rb->velocity_));
            e.body->setAngularVelocity(ToBt(rb->angularVelocity_));
        }
        // Restoring sleep keeps a mere rebuild from waking a body that was at rest.
        if (rb->sleeping_) e.body->setActivationState(ISLAND_SLEEPING);
    }

    for (Collider* c : colliders) {
        // With a rigidbody, solid colliders are already part of the body's shape.
        if (rb && !c->isTrigger()) continue;
        Proxy p;
        p.collider = c;
        p.offset = c->center() * e.scale;
        p.shape = MakeShape(*c, e.scale);
        p.object = std::make_unique<btCollisionObject>();
        p.object->setCollisionShape(p.shape.get());
        p.object->setUserPointer(&e);
        p.object->setUserIndex(int(e.proxies.size()));
        p.object->setFriction(kFriction);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        p.object->setCollisionFlags(flags);
        p.object->setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), ToBt(p.offset)));
        // A trigger beside a rigidbody also pairs with static colliders, which a static trigger
        // does not.
        const int group = !c->isTrigger() ? kGroupStatic : rb ? kGroupBodyTrigger : kGroupStaticTrigger;
        world.addCollisionObject(p.object.get(), group, PhysicsMaskFor(group));
        // Proxies never move by themselves; whoever moves them updates their boxes.
        p.object->setActivationState(ISLAND_SLEEPING);
        if (c->isTrigger()) ++e.triggerCount;
        // The move hands over the unique_ptrs, so the pointers Bullet already holds stay valid.
        e.proxies.push_back(std::move(p));
    }
    // New shapes may overlap differently, so the next overlap pass has to test them instead of
    // keeping old answers.
    e.moved = true;
}

// Fills the gap with the last entry: removing index 1 of 4 moves index 3 to 1. A loop that goes
// forward must therefore look at the same index again.
void PhysicsWorld::RemoveEntryAt(size_t index) {
    Teardown(*entries_[index]);
    byObject_.erase(entries_[index]->key);
    if (index + 1 != entries_.size()) {
        entries_[index] = std::move(entries_.back());
        byObject_[entries_[index]->key] = index;
    }
    entries_.pop_back();
}

// Offsets already include the scale, so the pose adds just rotation and position.
void PhysicsWorld::PlaceProxies(Entry& e, const Vector3& pos, const Quaternion& rot) {
    const btTransform pose(ToBt(rot), ToBt(pos));
    for (auto& p : e.proxies) {
        p.object->setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), ToBt(p.offset)));
        bullet_.world().updateSingleAabb(p.object.get());
    }
}

// Brings Bullet in line with the game objects. Afterwards the remaining entries have live objects
// and components, which Step relies on.
void PhysicsWorld::Sync() {
    for (size_t i = 0; i < entries_.size();) {
        Entry& e = *entries_[i];
        if (!e.object) {
            RemoveEntryAt(i);
            continue;
        }
        // A destroyed component leaves an empty reference behind; that counts as stale even if
        // nobody marked the entry.
        bool stale = e.dirty || (e.body && !e.rigidbody);
        for (auto& c : e.bodyColliders) stale = stale || !c;
        for (auto& p : e.proxies) stale = stale || !p.collider;
        Vector3 pos, scale;
        Quaternion rot;
        if (!stale) {
            ReadPose(e, pos, rot, scale);
            // Shapes and offsets have the scale baked in, so a new scale means a rebuild, while a
            // new position or rotation can just be set.
            stale = scale != e.scale;
        }
        if (stale) {
            Rebuild(e);
            if (!e.body && e.proxies.empty()) {
                RemoveEntryAt(i);
                continue;
            }
            ++i;
            continue;
        }
        // The stored pose is the one read back after the last write, so the simulation's own
        // movement does not count as a change here.
        if (pos != e.pos || rot != e.rot) {
            e.pos = pos;
            e.rot = rot;
            e.moved = true;
            if (e.body) {
                const btTransform pose(ToBt(rot), ToBt(pos));
                e.body->setWorldTransform(pose);
                // A kinematic body keeps its previous pose so that Bullet derives its velocity.
                if (!e.body->isKinematicObject()) e.body->setInterpolationWorldTransform(pose);
                // Forced, because a plain activate passes over kinematic bodies.
                e.body->activate(true);
                bullet_.world().updateSingleAabb(e.body.get());
            }
            PlaceProxies(e, pos, rot);
        }
        ++i;
    }
}

void PhysicsWorld::WriteBack(Entry& e) {
    const btTransform& t = e.body->getWorldTransform();
    Transform& tr = e.object->transform();
    tr.SetPosition(FromBt(t.getOrigin()));
    tr.SetRotation(FromBt(t.getRotation()));
    // The scale is read into a local and dropped: e.scale must stay the one the shapes were built
    // with, or Sync would miss a change.
    Vector3 scale;
    // Sync compares with what the transform returns, so a value that comes back slightly rounded
    // is not mistaken for an outside move.
    ReadPose(e, e.pos, e.rot, scale);
    PlaceProxies(e, e.pos, e.rot);
}

// Syncs again to pick up changes made since the last call. That also replaces bodies whose
// rigidbody is gone, so the drag loop can use the reference unchecked.
void PhysicsWorld::Step(float dt) {
    Sync();
    for (auto& e : entries_) {
        btRigidBody* b = e->body.get();
        if (!b || b->isStaticOrKinematicObject() || !b->isActive()) continue;
        const Rigidbody* rb = e->rigidbody.get();
        if (rb->drag() > 0.0f) b->setLinearVelocity(b->getLinearVelocity() * DragFactor(rb->drag(), dt));
        if (rb->angularDrag() > 0.0f)
            b->setAngularVelocity(b->getAngularVelocity() * DragFactor(rb->angularDrag(), dt));
    }
    // Zero substeps makes Bullet advance by dt in a single step instead of cutting it into its own
    // fixed ones.
    bullet_.world().stepSimulation(dt, 0);
    ++step_;
    bool anyTrigger = false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        anyTrigger = anyTrigger || e.triggerCount > 0;
        if (!e.object || !e.body || e.body->isStaticOrKinematicObject() || !e.body->isActive()) continue;
        WriteBack(e);
        e.moved = true;
    }
    if (anyTrigger) {
        // Bullet collected its pairs before it moved the bodies, and the proxies have followed
        // since, so the candidates are out of date.
        bullet_.RefreshPairs();
        UpdateOverlaps();
    } else {
        overlaps_.clear();
    }
    // Cleared only now, since UpdateOverlaps reads the flags. A move seen by an earlier Sync, even
    // one from Raycast, lasts until this point.
    for (auto& e : entries_) e->moved = false;
}

// Turns a Bullet hit into a collider: a proxy by its user index, a compound child by its place in
// bodyColliders, otherwise the body's first collider. The result is null if that collider has been
// destroyed.
Collider* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) const {
    const auto* e = static_cast<const Entry*>(object->getUserPointer());
    const int proxy = object->getUserIndex();
    if (proxy >= 0) return proxy < int(e->proxies.size()) ? e->proxies[proxy].collider.get() : nullptr;
    if (e->bodyColliders.empty()) return nullptr;
    if (e->compound && childIndex >= 0 && childIndex < int(e->bodyColliders.size()))
        return e->bodyColliders[childIndex].get();
    return e->bodyColliders[0].get();
}

// Stamps each overlap that still holds with the current step, queues new ones in entered_ and
// finally erases those without the stamp. Leaving a trigger thus just removes the record.
void PhysicsWorld::UpdateOverlaps() {
    auto& pairs = bullet_.world().getPairCache()->getOverlappingPairArray();
    auto keyOf = [](Collider* x, Collider* y) {
        const uint64_t kx = PhysicsKey(x->id()), ky = PhysicsKey(y->id());
        // The smaller key goes first, so (7, 3) and (3, 7) share the record {3, 7}.
        return kx < ky ? PairKey{kx, ky} : PairKey{ky, kx};
    };
    auto collidersOf = [](const btCollisionObject* o, std::vector<Collider*>& out) {
        out.clear();
        const auto* e = static_cast<const Entry*>(o->getUserPointer());
        if (o->getUserIndex() >= 0) {
            if (Collider* c = e->proxies[o->getUserIndex()].collider.get()) out.push_back(c);
        } else {
            for (auto& c : e->bodyColliders)
                if (c) out.push_back(c.get());
        }
    };
    std::vector<Collider*>& ca = scratchA_;
    std::vector<Collider*>& cb = scratchB_;
    for (int i = 0; i < pairs.size(); ++i) {
        auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        // Two solid objects are the solver's business; a pair counts here if at least one side is
        // a trigger.
        if (o0->hasContactResponse() && o1->hasContactResponse()) continue;
        const auto* e0 = static_cast<const Entry*>(o0->getUserPointer());
        const auto* e1 = static_cast<const Entry*>(o1->getUserPointer());
        // An object's triggers do not react to its own body or to each other.
        if (e0 == e1) continue;
        // An awake body counts as moving even without the flag. Proxies are kept asleep, so the
        // flag alone speaks for them.
        const bool moving0 = e0->moved || (o0->getUserIndex() < 0 && o0->isActive());
        const bool moving1 = e1->moved || (o1->getUserIndex() < 0 && o1->isActive());
        if (!moving0 && !moving1) {
            // Neither side moved: whatever overlapped still does.
            collidersOf(o0, ca);
            collidersOf(o1, cb);
            // The pair covers whole bodies, so each combination of colliders is looked up. find
            // adds nothing, since no overlap can begin while both sides rest.
            for (Collider* x : ca)
                for (Collider* y : cb)
                    if (auto it = overlaps_.find(keyOf(x, y)); it != overlaps_.end())
                        it->second.seenStep = step_;
            continue;
        }
        bullet_.ForEachTouch(o0, o1, [&](int i0, int i1) {
            Collider* x = ColliderAt(o0, i0);
            Collider* y = ColliderAt(o1, i1);
            if (!x || !y) return;
            // Several contact points can report the same two colliders; only the first one creates
            // the record and queues an event.
            auto [it, added] = overlaps_.try_emplace(keyOf(x, y));
            if (added) {
                it->second.a = x;
                it->second.b = y;
                entered_.emplace_back(x, y);
            }
            it->second.seenStep = step_;
        });
    }
    for (auto it = overlaps_.begin(); it != overlaps_.end();) {
        if (it->second.seenStep != step_)
            it = overlaps_.erase(it);
        else
            ++it;
    }
}

// Tells both sides of each new overlap. Handlers may disable or destroy things, so colliders and
// components are held by reference and checked again before every call.
void PhysicsWorld::DispatchTriggerEvents() {
    if (entered_.empty()) return;
    // Handlers may cause new entries only in a later step; the buffers keep their capacity.
    auto& entered = dispatching_;
    entered.swap(entered_);
    entered_.clear();
    auto& targets = targets_;
    auto send = [&](const Ref<Collider>& to, const Ref<Collider>& other) {
        if (!to || !other || !to->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
        targets.clear();
        // The components are copied out first, because a handler may change the object's own list
        // while it is being walked.
        for (auto& c : to->gameObject().components()) targets.emplace_back(c.get());
        for (auto& t : targets) {
            Component* c = t.get();
            if (!c || !c->isActiveAndEnabled() || !other || !other->isActiveAndEnabled()) continue;
            Collider* o = other.get();
            engine_.Guard([&] { c->OnTriggerEnter(o); });
        }
    };
    for (auto& [a, b] : entered) {
        send(a, b);
        send(b, a);
    }
    entered.clear();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit& hit, bool hitTriggers,
                           const std::function<bool(const Collider&)>& accept) {
    const float len = glm::length(direction);
    // Written as negations so that NaN fails as well as zero and negative values.
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    Sync();
    const float dist = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    // The direction is normalised, so its length does not matter: (0, 0, 5) with a distance of 10
    // ends 10 units along z, not 50.
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction / len * dist);

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b, PhysicsWorld& w,
                 const std::function<bool(const Collider&)>& f)
            : ClosestRayResultCallback(a, b), world(w), accept(f) {}
        PhysicsWorld& world;
        const std::function<bool(const Collider&)>& accept;
        int child = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a compound shape Bullet reports the child's index in the triangle field; other
            // shapes here leave the info null.
            const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            if (accept) {
                const Collider* c = world.ColliderAt(r.m_collisionObject, part);
                if (!c || !accept(*c)) return m_closestHitFraction;  // passed over: the ray goes on
            }
            // Bullet reports only hits nearer than the closest so far, so the last child stored
            // belongs to the final hit.
            child = part;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } cb(from, to, *this, accept);
    // Both filters must agree: the masks from PhysicsMaskFor admit the query group, and the ray's
    // own mask decides whether triggers take part.
    cb.m_collisionFilterGroup = kGroupQuery;
    cb.m_collisionFilterMask = kGroupDynamic | kGroupKinematic | kGroupStatic;
    if (hitTriggers) cb.m_collisionFilterMask |= kGroupStaticTrigger | kGroupBodyTrigger;
    bullet_.world().rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    Collider* c = ColliderAt(cb.m_collisionObject, cb.child);
    if (!c) return false;
    hit.collider = c;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    // The fraction runs along the whole ray: 0.25 of a 40-unit ray is a distance of 10.
    hit.distance = cb.m_closestHitFraction * dist;
    return true;
}

// Goes from the back, so no entry has to be moved into a gap. Teardown still saves velocities into
// rigidbodies that are alive.
void PhysicsWorld::Clear() {
    while (!entries_.empty()) RemoveEntryAt(entries_.size() - 1);
    overlaps_.clear();
    entered_.clear();
}

}  // namespace eng
