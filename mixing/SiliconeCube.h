// One colour cube (or the white cube of base silicone): taps, selection, zone contacts and sinking.
#pragma once

#include <cstdint>

#include "platform/highlight.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/render/Renderer.h"
#include "platform/scene.h"
#include "platform/schedule.h"

namespace silicone {

class DeformControl;
class SiliconeCubesController;

class SiliconeCube final : public eng::Component {
    ENG_COMPONENT(SiliconeCube, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    static constexpr const char* COLOR_MAIN = "_Color";

    // Yaw of a colour cube of that colour, in degrees (0, 90, 180, 270 or 360).
    static float CubeYaw(eng::Color color);

    int ID() const { return _id; }
    eng::Color Color() const { return _color; }
    eng::Transform* HandReference() const { return _handReference.get(); }

    // camera and canRespawn have no effect.
    void Setup(SiliconeCubesController* controller, eng::Color color, eng::Component* camera, bool canRespawn,
               int id);
    void CubeState(bool isEnabled);
    void TutorialState(bool isDone) { (void)isDone; }
    void OnSelect();
    void OnDeselect();
    // Sent toward machine machineID: from then on taps no longer select it, only that machine's zones
    // take it in, and a cube that has not reached that machine's colour zone after kFlightTimeout
    // shrinks away. The machine is told when a sent cube is gone without handing its colour over.
    void MarkSent(int32_t machineID);
    bool IsSent() const { return _isSent; }
    // Whether the zones of machine machineID act on this cube: a sent cube flies over other machines.
    bool ReactsTo(int32_t machineID) const { return !_isSent || _sentTo < 0 || _sentTo == machineID; }
    static constexpr float kFlightTimeout = 2.0f;
    void OnEnterColorZone(int32_t machineID);
    void OnEnterSilizoneZone();
    void OnEnterMoveZone(bool changeX, int32_t machineID, bool moveStepBy);
    void OnEnterRespawnZone();
    void DestroySelf();
    // The flight's fallback: the cube never reached its machine's colour zone.
    void MissedMachine();

    void OnMouseDown() override;
    void OnDestroy() override;

    eng::Ref<eng::HighlightEffect> highlightEffect;

private:
    eng::Routine DestroyAnimation(int32_t machineID);
    void SetGravity(bool on);
    void SetDrag(float drag, float angularDrag);
    void SetHighlight(bool on);

    eng::Ref<eng::Renderer> _renderer;
    eng::Ref<eng::Rigidbody> _rigidbody;
    eng::Ref<eng::Collider> _collider;
    eng::Ref<eng::Transform> _handReference;
    eng::Ref<DeformControl> _deform;
    float _moveDrag = 50.0f;
    float _startHeight = 0.45f;
    float _moveInRollerTime = 1.5f;
    float _moveEventTime = 0.75f;
    int _id = 0;
    eng::Color _color;
    eng::Ref<SiliconeCubesController> _controller;
    bool _isSent = false;
    int32_t _sentTo = -1;
    bool _inColorZone = false;
    bool _handedOver = false;
};

template <class B>
void SiliconeCube::Reflect(B& t) {
    using C = SiliconeCube;
    t.Field("_renderer", &C::_renderer);
    t.Field("_rigidbody", &C::_rigidbody);
    t.Field("_collider", &C::_collider);
    t.Field("_handReference", &C::_handReference);
    t.Field("_deform", &C::_deform);
    t.Field("_moveDrag", &C::_moveDrag);
    t.Field("_startHeight", &C::_startHeight);
    t.Field("_moveInRollerTime", &C::_moveInRollerTime);
    t.Field("_moveEventTime", &C::_moveEventTime);
    t.Field("_id", &C::_id);
    t.Field("_color", &C::_color);
    t.Field("_controller", &C::_controller);
    t.Field("_isSent", &C::_isSent);
    t.Field("_sentTo", &C::_sentTo);
    t.Field("highlightEffect", &C::highlightEffect);
    t.Method("DestroySelf", &C::DestroySelf);
    t.Method("MissedMachine", &C::MissedMachine);
}

}  // namespace silicone
