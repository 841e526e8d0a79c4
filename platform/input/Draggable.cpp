/*
 * Moves a pressed object with the pointer by intersecting the pointer's ray with a plane fixed at
 * the press. OnMouseDown stores the grab point, the offset and the body's state; Update projects
 * the current ray, moves the object and reports the hit; Release, reached from OnMouseUp or
 * OnDisable, gives the body back. isHeld_ guards all three, so the stored values are used only
 * between a press and its release.
 */
#include "platform/input/Draggable.h"

#include <algorithm>
#include <cmath>

#include "platform/codecs.h"
#include "platform/physics.h"

namespace eng {

ENG_REGISTER(Draggable)

namespace {

constexpr float kMoveEpsilon = 1e-5f;  // world units: less is no move

Rigidbody* BodyOf(GameObject& go) {
    for (Rigidbody* r : go.GetComponents<Rigidbody>())
        if (r->isActiveAndEnabled()) return r;
    return nullptr;
}

}  // namespace

bool Draggable::PointerRay(Vector3& origin, Vector3& direction) const {
    return engine().input.ScreenPointToRay(engine().input.mousePosition(), origin, direction);
}

Vector3 Draggable::WorldAxis() const {
    // A near-zero axis falls back to +z. Only the parent's rotation is applied below, so turning
    // the object itself does not turn its drag plane.
    const Vector3 a = glm::length(_axis) > 1e-6f ? glm::normalize(_axis) : Vector3(0.0f, 0.0f, 1.0f);
    const Transform* parent = transform().parent();
    return parent ? glm::normalize(parent->rotation() * a) : a;
}

bool Draggable::Project(const Vector3& o, const Vector3& d, Vector3& point) const {
    const Vector3 n = WorldAxis();
    if (_mode == DragMode::Plane) {
        const float denom = glm::dot(n, d);
        if (std::fabs(denom) < 1e-6f) return false;  // the ray runs along the plane
        // Solves dot(n, o + d * s - grabPoint_) = 0. With o (0,0,-10), d and n (0,0,1) and the
        // grab point at the origin, s is 10.
        const float s = glm::dot(grabPoint_ - o, n) / denom;
        if (s < 0.0f) return false;  // behind the camera
        point = o + d * s;
        return true;
    }
    // Along a line: where the ray meets the plane that holds the line and faced the press's ray most,
    // taken onto the line (the object follows the pointer's progress along the line).
    const float denom = glm::dot(lineFacing_, d);
    // Also catches the zero lineFacing_ left by a press with no ray or one along the line; such a
    // hold never moves the object.
    if (std::fabs(denom) < 1e-6f) return false;
    const float s = glm::dot(grabPoint_ - o, lineFacing_) / denom;
    if (s < 0.0f) return false;
    // Keeps only the part along n: with n (1,0,0) and the grab point at the origin, a meeting
    // point (3,2,0) gives (3,0,0).
    point = grabPoint_ + n * glm::dot(o + d * s - grabPoint_, n);
    return true;
}

void Draggable::ReadHit(const Vector3& origin, const Vector3& direction) {
    RaycastHit hit;
    hasHit_ = Physics::RaycastObject(gameObject(), origin, direction, 1e6f, hit, true);
    if (hasHit_) hitPoint_ = hit.point;
}

void Draggable::OnMouseDown() {
    // A second press would find the body already kinematic and clear restoreDynamic_, so it would
    // not turn dynamic again at release.
    if (isHeld_) return;
    Vector3 o, d;
    const bool ray = PointerRay(o, d);
    if (ray) ReadHit(o, d);
    else hasHit_ = false;
    const Vector3 at = transform().position();
    grabPoint_ = hasHit_ ? hitPoint_ : at;
    const Vector3 n = WorldAxis();
    // Removing the part of d along n leaves a normal at right angles to the line: n (1,0,0) and d
    // (0.6,0,0.8) give (0,0,0.8), then (0,0,1).
    lineFacing_ = ray ? d - n * glm::dot(d, n) : Vector3(0.0f);
    lineFacing_ = glm::length(lineFacing_) > 1e-6f ? glm::normalize(lineFacing_) : Vector3(0.0f);
    // Keeps the object from jumping to the pointer: at (2,0,0) and grabbed at (1.5,0,0), it stays
    // (0.5,0,0) ahead.
    grabOffset_ = at - grabPoint_;
    lastTarget_ = at;
    isHeld_ = true;
    isMoving_ = false;
    moved_ = false;
    lastMove_ = engine().time.unscaledTime;
    restoreDynamic_ = false;
    body_ = BodyOf(gameObject());
    if (Rigidbody* rb = body_.get()) {
        if (_kinematicWhileHeld && !rb->isKinematic() && _mode != DragMode::Hold) {
            rb->SetIsKinematic(true);
            restoreDynamic_ = true;
        }
    }
    onGrab.Invoke();
}

void Draggable::Update() {
    if (!isHeld_) return;
    const float now = engine().time.unscaledTime;
    Vector3 o, d;
    if (!PointerRay(o, d)) {
        hasHit_ = false;
    } else {
        Vector3 p;
        if (_mode != DragMode::Hold && Project(o, d, p)) {
            // Only a pointer that moved moves the object: a correction made after the drag (a knife
            // kept on its line) stays while the pointer rests.
            const Vector3 target = p + grabOffset_;
            // lastTarget_ changes only on a move, so steps too small to count add up until they
            // do.
            if (glm::length(target - lastTarget_) > kMoveEpsilon) {
                lastTarget_ = target;
                transform().SetPosition(target);
                lastMove_ = now;
                moved_ = true;
                if (Rigidbody* rb = BodyOf(gameObject())) rb->WakeUp();
            }
        }
        ReadHit(o, d);
    }
    // The floor lets a zero delay still report the frame of the move, where the difference is 0.
    // With 0.1, a move at 5.00 counts at 5.08 but not at 5.12.
    isMoving_ = moved_ && now - lastMove_ < std::max(_sleepDelay, 1e-6f);
    if (!isMoving_)
        if (Rigidbody* rb = BodyOf(gameObject()); rb && rb->isKinematic() && !rb->IsSleeping()) rb->Sleep();
    if (hasHit_) onHold.Invoke(hitPoint_);
}

void Draggable::OnMouseUp() {
    Release(true);
}

void Draggable::OnDisable() {
    Release(false);
}

void Draggable::Release(bool notify) {
    if (!isHeld_) return;
    isHeld_ = false;
    isMoving_ = false;
    hasHit_ = false;
    if (Rigidbody* rb = body_.get()) {
        // Uses the body stored at the press, since that is the one switched to kinematic; BodyOf
        // could now find another.
        if (restoreDynamic_) {
            rb->SetIsKinematic(false);
            rb->SetVelocity(Vector3(0.0f));
        } else if (rb->isKinematic()) {
            rb->Sleep();
        }
    }
    restoreDynamic_ = false;
    body_.reset();
    if (notify) onRelease.Invoke();
}

}  // namespace eng
