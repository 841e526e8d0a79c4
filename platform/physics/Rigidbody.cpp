/*
 * Keeps a rigidbody's settings in the component and passes them on to its Bullet body when it has
 * one. Enabling it or changing its mass or kinematic state marks the object dirty, so the body is
 * rebuilt at the next sync, while gravity, velocity and sleep act on a live body at once. Without
 * a body, velocities and sleep state are read from the component's own fields.
 */
#include <algorithm>

#include "platform/codecs.h"
#include "platform/physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

ENG_REGISTER(Rigidbody)

void Rigidbody::Changed() {
    // A disabled component needs no mark, because OnEnable comes back here.
    if (!isActiveAndEnabled()) return;
    if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->MarkDirty(gameObject());
}

void Rigidbody::OnEnable() {
    Changed();
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->Forget(*this);
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps the divisions by mass_ in AddForce away from zero.
    mass_ = std::max(mass, 1e-7f);
    Changed();
}

void Rigidbody::SetIsKinematic(bool on) {
    // Setting the same value again costs no rebuild.
    if (on == isKinematic_) return;
    isKinematic_ = on;
    Changed();
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    PhysicsWorld* w = PhysicsWorld::Of(*this);
    btRigidBody* b = w ? w->BodyOf(*this) : nullptr;
    if (!b) return;
    if (on) {
        // A Bullet body holds its own gravity vector, so clearing the flag alone would leave it at
        // the zero set when gravity was turned off.
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(ToBt(w->gravity()));
    } else {
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would otherwise hang where it is after gravity returns.
    b->activate(true);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
}

Vector3 Rigidbody::velocity() const {
    const PhysicsWorld* w = PhysicsWorld::Of(*this);
    const btRigidBody* b = w ? w->BodyOf(*this) : nullptr;
    return b ? FromBt(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    sleeping_ = false;
    PhysicsWorld* w = PhysicsWorld::Of(*this);
    if (btRigidBody* b = w ? w->BodyOf(*this) : nullptr; b && !b->isKinematicObject()) {
        b->setLinearVelocity(ToBt(v));
        b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    const PhysicsWorld* w = PhysicsWorld::Of(*this);
    const btRigidBody* b = w ? w->BodyOf(*this) : nullptr;
    return b ? FromBt(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& av) {
    angularVelocity_ = av;
    sleeping_ = false;
    PhysicsWorld* w = PhysicsWorld::Of(*this);
    if (btRigidBody* b = w ? w->BodyOf(*this) : nullptr; b && !b->isKinematicObject()) {
        b->setAngularVelocity(ToBt(av));
        b->activate(true);
    }
}

// Turns the force into an immediate velocity change, so several calls before a step add up. With
// mass 2, a force of 10 and a fixed step of 0.02, Force adds 0.1, Impulse 5, VelocityChange 10 and
// Acceleration 0.2.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    const float dt = engine().time.fixedDeltaTime;
    Vector3 dv{0.0f};
    switch (mode) {
        case ForceMode::Force:
            dv = force * dt / mass_;
            break;
        case ForceMode::Impulse:
            dv = force / mass_;
            break;
        case ForceMode::VelocityChange:
            dv = force;
            break;
        case ForceMode::Acceleration:
            dv = force * dt;
            break;
    }
    SetVelocity(velocity() + dv);
}

bool Rigidbody::IsSleeping() const {
    const PhysicsWorld* w = PhysicsWorld::Of(*this);
    const btRigidBody* b = w ? w->BodyOf(*this) : nullptr;
    // A body that Bullet merely wants to deactivate still counts as awake.
    return b ? b->getActivationState() == ISLAND_SLEEPING : sleeping_;
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    PhysicsWorld* w = PhysicsWorld::Of(*this);
    if (btRigidBody* b = w ? w->BodyOf(*this) : nullptr) b->activate(true);
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    PhysicsWorld* w = PhysicsWorld::Of(*this);
    if (btRigidBody* b = w ? w->BodyOf(*this) : nullptr) {
        if (!b->isKinematicObject()) {
            // Changing the activation state leaves velocities alone, so without this the body
            // would resume its old motion on waking.
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
        }
        b->setActivationState(ISLAND_SLEEPING);
    }
}

}  // namespace eng
