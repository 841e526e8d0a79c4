// Drag: a press on the object's collider grabs the object; while the press is held the object follows
// the pointer on a plane or along an axis (designer data); the release lets it go.
//
//   _mode     Plane (0): moves on the plane through the grabbed point with normal _axis
//             Axis (1):  moves along the line through the grabbed point with direction _axis (the
//                        pointer is read on the plane that holds the line and faced the press's ray)
//             Hold (2):  does not move; only reports where the pointer meets the collider
//   _axis     in the parent's space (the world's for a root object); normalised when used
//   _sleepDelay  seconds a held object must stay still before its body is put to sleep
//   _kinematicWhileHeld  a dynamic body turns kinematic while held (it follows the pointer instead of
//             falling) and dynamic again when released, at rest
//
// Binding (the knife's OnSelect / OnDeselect): wire onGrab / onRelease in designer data
// ({"calls": [{"target": {"ref": "knife"}, "method": "Knife.OnSelect"}]}) or AddListener from code
// (and RemoveListener when the listener goes); wired calls run before code listeners. onHold runs
// once every frame of a held press (the press's own frame included), after the move, with the world
// point where the pointer's ray meets the object's own colliders (hitPoint, hasHit; nothing else in
// front counts): a rub reads the point, not a moved object.
//
// isMoving: held and moved by the pointer within the last _sleepDelay seconds (a component that
// corrects the position after the drag, in its late update, keeps its correction while the pointer
// rests). The held body is woken by every move and put to sleep once still for _sleepDelay
// (Rigidbody::IsSleeping follows it), and is put to sleep at release when it stays kinematic.
// Deactivating a held object lets it go without events.
#pragma once

#include <array>

#include "platform/engine.h"
#include "platform/schedule.h"
#include "platform/ui/PersistentEvent.h"

namespace eng {

class Rigidbody;

enum class DragMode { Plane = 0, Axis = 1, Hold = 2 };
constexpr std::array<DragMode, 3> EnumValues(DragMode) {
    return {DragMode::Plane, DragMode::Axis, DragMode::Hold};
}

class Draggable final : public Component {
    ENG_COMPONENT(Draggable, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_mode", &Draggable::_mode);
        t.Field("_axis", &Draggable::_axis);
        t.Field("_sleepDelay", &Draggable::_sleepDelay).Range(0.0, 60.0);
        t.Field("_kinematicWhileHeld", &Draggable::_kinematicWhileHeld);
        t.Field("onGrab", &Draggable::onGrab);
        t.Field("onRelease", &Draggable::onRelease);
        t.Field("isHeld", &Draggable::isHeld_);
        t.Field("isMoving", &Draggable::isMoving_);
        t.Field("hasHit", &Draggable::hasHit_);
        t.Field("hitPoint", &Draggable::hitPoint_);
    }

    DragMode _mode = DragMode::Plane;
    Vector3 _axis{0.0f, 0.0f, 1.0f};
    float _sleepDelay = 0.1f;
    bool _kinematicWhileHeld = true;

    PersistentEvent onGrab;
    PersistentEvent onRelease;
    Action<Vector3> onHold;

    bool isHeld() const { return isHeld_; }
    bool isMoving() const { return isMoving_; }
    bool hasHit() const { return hasHit_; }
    Vector3 hitPoint() const { return hitPoint_; }

    void OnMouseDown() override;
    void OnMouseUp() override;
    void Update() override;
    void OnDisable() override;

private:
    // The pointer's ray; false when the screen point shows no world.
    bool PointerRay(Vector3& origin, Vector3& direction) const;
    // Where the ray meets the drag's plane or line, in the world; false when it cannot.
    bool Project(const Vector3& origin, const Vector3& direction, Vector3& point) const;
    Vector3 WorldAxis() const;
    void ReadHit(const Vector3& origin, const Vector3& direction);
    void Release(bool notify);

    bool isHeld_ = false;
    bool isMoving_ = false;
    bool hasHit_ = false;
    Vector3 hitPoint_{0.0f};
    Vector3 grabPoint_{0.0f};  // on the plane or line, where the press met the object
    Vector3 grabOffset_{0.0f};  // object position minus grab point
    Vector3 lastTarget_{0.0f};  // where the pointer last put the object
    Vector3 lineFacing_{0.0f};  // Axis: normal of the plane that holds the line, facing the press's ray
    float lastMove_ = 0.0f;     // unscaled time of the last move
    bool moved_ = false;        // moved since the grab
    bool restoreDynamic_ = false;
    Ref<Rigidbody> body_;  // the body held, given back as it was at release
};

}  // namespace eng
