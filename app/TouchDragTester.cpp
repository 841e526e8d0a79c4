/*
 * Follows one Draggable and writes its drag to the log. Start picks the Draggable and subscribes
 * to its grab and release events, LateUpdate watches for changes between moving and rest, and
 * OnDestroy unsubscribes. The rest go through bound_, so when none was found nothing is subscribed
 * and LateUpdate does nothing.
 */
#include "app/TouchDragTester.h"

#include <fmt/format.h>

#include "platform/codecs.h"
#include "platform/physics.h"

namespace silicone {

ENG_REGISTER(TouchDragTester)

void TouchDragTester::Start() {
    eng::Draggable* d = _draggable ? _draggable.get() : gameObject().GetComponent<eng::Draggable>();
    if (!d) {
        eng::Log::Warning("TouchDragTester: " + gameObject().name() + " has no Draggable");
        return;
    }
    bound_ = d;
    d->onGrab.AddListener(this, [this] { OnGrab(); });
    d->onRelease.AddListener(this, [this] { OnRelease(); });
    eng::Log::Info("Drag: " + d->gameObject().name() + " ready");
}

void TouchDragTester::OnDestroy() {
    // The listeners are keyed by this and their lambdas capture it, so they must go before the
    // component does. An empty bound_ means there is nothing to remove.
    if (eng::Draggable* d = bound_.get()) {
        d->onGrab.RemoveListener(this);
        d->onRelease.RemoveListener(this);
    }
}

void TouchDragTester::OnGrab() {
    eng::Log::Info("Drag: grabbed " + bound_->gameObject().name());
}

void TouchDragTester::OnRelease() {
    const eng::Vector3 p = bound_->transform().position();
    eng::Log::Info(fmt::format("Drag: released {} at ({:.2f}, {:.2f}, {:.2f})", bound_->gameObject().name(), p.x,
                               p.y, p.z));
}

void TouchDragTester::OnSelect() {
    eng::Log::Info("Drag: " + gameObject().name() + " selected");
}

void TouchDragTester::OnDeselect() {
    eng::Log::Info("Drag: " + gameObject().name() + " deselected");
}

void TouchDragTester::LateUpdate() {
    eng::Draggable* d = bound_.get();
    if (!d) return;
    const bool moving = d->isMoving();
    // Logs on a change only, not every frame. wasMoving_ starts false, so an object that begins at
    // rest logs nothing until it moves.
    if (moving == wasMoving_) return;
    wasMoving_ = moving;
    const eng::Rigidbody* rb = d->gameObject().GetComponent<eng::Rigidbody>();
    eng::Log::Info("Drag: " + d->gameObject().name() + (moving ? " moving" : " at rest") +
                   (rb ? (rb->IsSleeping() ? ", body asleep" : ", body awake") : ""));
}

}  // namespace silicone
