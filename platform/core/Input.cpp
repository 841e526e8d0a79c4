/*
 * Gathers key changes, pointer events and object taps in queues and turns them into per-frame
 * state and hook calls in Dispatch, which the engine calls once a frame. Keys are handled first,
 * then taps, then pointer events. Receivers are asked in ascending order until one takes the
 * event. PressObject remembers the pressed object so that ReleasePressed can later send the
 * matching release.
 */
#include <algorithm>

#include "platform/engine.h"

namespace eng {

void Input::QueuePointer(const PointerEvent& event) { queued_.push_back(event); }
void Input::QueueKey(std::string name, bool down) { queuedKeys_.emplace_back(std::move(name), down); }

void Input::AddReceiver(PointerReceiver* receiver, int order) {
    // Removing first means that adding a known receiver changes its order instead of listing it
    // twice. Receivers with equal order stay in the order they were added.
    RemoveReceiver(receiver);
    receivers_.push_back({receiver, order});
    std::stable_sort(receivers_.begin(), receivers_.end(),
                     [](const Receiver& a, const Receiver& b) { return a.order < b.order; });
}

void Input::RemoveReceiver(PointerReceiver* receiver) {
    receivers_.erase(std::remove_if(receivers_.begin(), receivers_.end(),
                                    [&](const Receiver& r) { return r.r == receiver; }),
                     receivers_.end());
}

void Input::Dispatch() {
    // Down and up edges last until the next Dispatch. Fixed steps run earlier in the frame than
    // this call, so they see the previous frame's edges.
    down_.clear();
    up_.clear();
    pointerDownThisFrame_ = pointerUpThisFrame_ = false;
    for (auto& [name, down] : queuedKeys_) {
        auto it = std::find(held_.begin(), held_.end(), name);
        if (down) {
            // Repeated downs of a held key give no new edge. A key pressed and released within one
            // batch ends up in both down_ and up_ but not in held_, so a quick tap is not lost.
            if (it == held_.end()) {
                held_.push_back(name);
                down_.push_back(name);
            }
        } else if (it != held_.end()) {
            held_.erase(it);
            up_.push_back(name);
        }
    }
    queuedKeys_.clear();

    if (!queuedTaps_.empty()) {
        // Taken out of the member first, so taps queued by hooks wait for the next Dispatch. The
        // clear puts the moved-from vector into a known state.
        auto taps = std::move(queuedTaps_);
        queuedTaps_.clear();
        for (auto& [ref, release] : taps) {
            GameObject* go = ref.get();
            if (!go || !TapObject(*go)) {
                // Set when the target has been destroyed or nothing accepted the tap; the
                // remaining taps still run.
                tapFailed_ = true;
                continue;
            }
            pointerDownThisFrame_ = true;
            if (Vector2 at; WorldToScreenPoint(go->transform().position(), at)) pointer_ = at;
            // Without release the object stays pressed until a later release, such as finger 0
            // going up.
            if (release) ReleasePressed();
        }
    }

    std::vector<PointerEvent> events;
    // Events that receivers queue during this loop land in the emptied queue and are handled next
    // time.
    events.swap(queued_);
    for (const PointerEvent& e : events) {
        auto f = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& x) { return x.id == e.finger; });
        if (e.phase == PointerEvent::Phase::Down && f == fingers_.end()) fingers_.push_back({e.finger, e.position});
        else if (f != fingers_.end()) f->position = e.position;
        // Only finger 0 drives the single-pointer state; other fingers are tracked in fingers_ and
        // still reach the receivers.
        if (e.finger == 0) {
            pointer_ = e.position;
            if (e.phase == PointerEvent::Phase::Down) {
                pointerHeld_ = true;
                pointerDownThisFrame_ = true;
            } else if (e.phase == PointerEvent::Phase::Up) {
                pointerHeld_ = false;
                pointerUpThisFrame_ = true;
            }
        }
        // A copy, so that a receiver may add or remove receivers from OnPointer without
        // invalidating this loop.
        const std::vector<Receiver> snapshot = receivers_;
        for (const Receiver& r : snapshot) {
            bool taken = false;
            Engine::Current().Guard([&] { taken = r.r->OnPointer(e); });
            if (taken) break;
        }
        // The release follows the receivers, so they see the up event while the object is still
        // pressed. The finger also stays listed until they are done.
        if (e.phase == PointerEvent::Phase::Up && e.finger == 0) ReleasePressed();
        if (e.phase == PointerEvent::Phase::Up) {
            fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                          [&](const Finger& x) { return x.id == e.finger; }),
                           fingers_.end());
        }
    }
}

void Input::PressObject(GameObject& object) {
    // Recorded before the press hooks run, so a hook that triggers a release finds the object.
    pressed_ = &object;
    NotePress(&object, &object);
    object.SendPointerDown();
}

void Input::ReleasePressed() {
    GameObject* go = pressed_.get();
    // Cleared before the hooks, so a nested release finds nothing and each press gets at most one
    // release.
    pressed_.reset();
    if (!go) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) Engine::Current().Guard([&] { c->OnMouseUp(); });
}

// Offers the object to the receivers first and falls back to a direct press if its components
// include one with a pointer hook. False means nobody took it, which Dispatch records as a failed
// tap.
bool Input::TapObject(GameObject& object) {
    const std::vector<Receiver> snapshot = receivers_;
    for (const Receiver& r : snapshot) {
        bool taken = false;
        Engine::Current().Guard([&] { taken = r.r->TapObject(object); });
        if (taken) return true;
    }
    // With no receiver that knows the object, components with a press hook still take it.
    for (auto& c : object.components())
        if (c->GetType().hooks & kHookPointer) {
            PressObject(object);
            // Leaves at once, because the press hooks may have changed the component list this
            // loop walks.
            return true;
        }
    return false;
}

bool Input::ScreenPointOf(GameObject& object, Vector2& screen) {
    const std::vector<Receiver> snapshot = receivers_;
    for (const Receiver& r : snapshot)
        if (r.r->ScreenPointOf(object, screen)) return true;
    return false;
}

// The target is held as a reference that can expire, so Dispatch can tell if it was destroyed
// while waiting.
void Input::QueueTapObject(GameObject& object, bool release) { queuedTaps_.emplace_back(&object, release); }

bool Input::GetKeyDown(std::string_view name) const { return std::find(down_.begin(), down_.end(), name) != down_.end(); }
bool Input::GetKey(std::string_view name) const { return std::find(held_.begin(), held_.end(), name) != held_.end(); }
bool Input::GetKeyUp(std::string_view name) const { return std::find(up_.begin(), up_.end(), name) != up_.end(); }

}  // namespace eng
