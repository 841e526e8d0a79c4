/*
 * Passes collider edits on to the physics world as dirty marks instead of touching Bullet shapes.
 * The object's shapes are rebuilt at the world's next Sync, so several edits before it cost one
 * rebuild.
 */
#include <algorithm>

#include "platform/codecs.h"
#include "platform/physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

ENG_REGISTER(Collider)
ENG_REGISTER(BoxCollider)
ENG_REGISTER(SphereCollider)
ENG_REGISTER(CapsuleCollider)

Rigidbody* Collider::attachedRigidbody() const {
    for (Rigidbody* r : gameObject().GetComponents<Rigidbody>())
        if (r->isActiveAndEnabled()) return r;
    return nullptr;
}

void Collider::Changed() {
    if (!isActiveAndEnabled()) return;
    if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->MarkDirty(gameObject());
}

void Collider::OnEnable() {
    Changed();
}

// Forget also drops the recorded overlaps, so a collider enabled again inside a trigger counts as
// a new entry.
void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->Forget(*this);
}

void Collider::SetIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    Changed();
}

void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    Changed();
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    Changed();
}

void SphereCollider::SetRadius(float r) {
    radius_ = std::max(r, 0.0f);
    Changed();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::max(r, 0.0f);
    Changed();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::max(h, 0.0f);
    Changed();
}

void CapsuleCollider::SetDirection(int axis) {
    // MakeShape indexes the scale with this value, so it must stay within 0 to 2.
    direction_ = std::clamp(axis, 0, 2);
    Changed();
}

}  // namespace eng
