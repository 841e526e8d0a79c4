// The static front: tweens of transforms on the current engine's manager, and control by target.
#include "platform/tween/TweenSlot.h"

namespace eng {

namespace {

// Sets only the four fields that the transform tweens in this namespace share; whatever a caller
// leaves alone afterwards keeps the default of Params.
TweenManager::Params TransformParams(Transform& t, TweenKind kind, TweenChannel channel, float duration) {
    TweenManager::Params p;
    p.kind = kind;
    p.channel = channel;
    p.target = &t;
    p.duration = duration;
    return p;
}

// Starts a plain from-to tween. axes is a bit mask with bit n for component n, so 0xF selects the
// whole vector and 1, 2 or 4 select x, y or z alone.
Tween Value(Transform& t, TweenChannel channel, const Vector3& to, uint8_t axes, float duration,
            bool snapping) {
    TweenManager::Params p = TransformParams(t, TweenKind::Value, channel, duration);
    // Params holds four components for every kind of value, so the unused w is filled with 0.
    p.to = Vector4(to, 0.0f);
    p.axes = axes;
    p.snapping = snapping;
    return TweenManager::Current().Start(std::move(p));
}

// Moves one component through the whole-vector route. MoveY to 5 becomes the vector (0, 5, 0) with
// mask 1 << 1 = 2; the zeros are only fillers, and the mask is what marks y as the one meant. axis
// must be 0, 1 or 2, since it also indexes a Vector3.
Tween Axis(Transform& t, TweenChannel channel, int axis, float to, float duration, bool snapping) {
    Vector3 v(0.0f);
    v[axis] = to;
    return Value(t, channel, v, static_cast<uint8_t>(1u << axis), duration, snapping);
}

// Hands over the angles exactly as given, together with the mode. Turning them into a start and a
// change needs the transform's rotation and is not done here.
Tween RotateOn(Transform& t, TweenChannel channel, const Vector3& euler, float duration, RotateMode mode) {
    TweenManager::Params p = TransformParams(t, TweenKind::Rotate, channel, duration);
    p.to = Vector4(euler, 0.0f);
    p.rotateMode = mode;
    return TweenManager::Current().Start(std::move(p));
}

// count is a shared field: here it carries the number of jumps, in PunchOn and ShakePosition the
// vibrato. power is the jump height, and end the landing point rather than an offset.
Tween JumpOn(Transform& t, TweenChannel channel, const Vector3& end, float power, int jumps, float duration,
             bool snapping) {
    TweenManager::Params p = TransformParams(t, TweenKind::Jump, channel, duration);
    p.to = Vector4(end, 0.0f);
    p.power = power;
    p.count = jumps;
    p.snapping = snapping;
    return TweenManager::Current().Start(std::move(p));
}

// waypoints is a view and owns nothing, so the caller's array has to stay alive at least until
// Start returns. The start position is not part of it: the slot keeps the start ahead of the
// waypoints in its own list.
Tween PathOn(Transform& t, TweenChannel channel, std::span<const Vector3> waypoints, float duration,
             PathType type, int resolution) {
    TweenManager::Params p = TransformParams(t, TweenKind::Path, channel, duration);
    p.points = waypoints;
    p.pathType = type;
    p.resolution = resolution;
    return TweenManager::Current().Start(std::move(p));
}

// punch is a displacement from the start value, not a value to end on, although it travels in the
// same field as the end of a move.
Tween PunchOn(Transform& t, TweenChannel channel, const Vector3& punch, float duration, int vibrato,
              float elasticity, bool snapping) {
    TweenManager::Params p = TransformParams(t, TweenKind::Punch, channel, duration);
    p.to = Vector4(punch, 0.0f);
    p.count = vibrato;
    // Held to 0..1: 1.4 becomes 1 and -0.2 becomes 0.
    p.elasticity = elasticity < 0.0f ? 0.0f : (elasticity > 1.0f ? 1.0f : elasticity);
    p.snapping = snapping;
    return TweenManager::Current().Start(std::move(p));
}

}  // namespace

// The Move family drives the world position and the MoveLocal family the position relative to the
// parent; the two differ only in the channel they pass.
Tween Tweens::Move(Transform& t, const Vector3& to, float d, bool snap) {
    return Value(t, TweenChannel::Position, to, 0xF, d, snap);
}
Tween Tweens::MoveX(Transform& t, float to, float d, bool snap) {
    return Axis(t, TweenChannel::Position, 0, to, d, snap);
}
Tween Tweens::MoveY(Transform& t, float to, float d, bool snap) {
    return Axis(t, TweenChannel::Position, 1, to, d, snap);
}
Tween Tweens::MoveZ(Transform& t, float to, float d, bool snap) {
    return Axis(t, TweenChannel::Position, 2, to, d, snap);
}
Tween Tweens::MoveLocal(Transform& t, const Vector3& to, float d, bool snap) {
    return Value(t, TweenChannel::LocalPosition, to, 0xF, d, snap);
}
Tween Tweens::MoveLocalX(Transform& t, float to, float d, bool snap) {
    return Axis(t, TweenChannel::LocalPosition, 0, to, d, snap);
}
Tween Tweens::MoveLocalY(Transform& t, float to, float d, bool snap) {
    return Axis(t, TweenChannel::LocalPosition, 1, to, d, snap);
}
Tween Tweens::MoveLocalZ(Transform& t, float to, float d, bool snap) {
    return Axis(t, TweenChannel::LocalPosition, 2, to, d, snap);
}

// Rotate and RotateLocal share RotateOn, so a change to how the angles or the mode are passed on
// affects both.
Tween Tweens::Rotate(Transform& t, const Vector3& euler, float d, RotateMode mode) {
    return RotateOn(t, TweenChannel::Rotation, euler, d, mode);
}
Tween Tweens::RotateLocal(Transform& t, const Vector3& euler, float d, RotateMode mode) {
    return RotateOn(t, TweenChannel::LocalRotation, euler, d, mode);
}

// Scaling offers no snapping to its callers, so false is passed here and in the single-axis
// versions.
Tween Tweens::Scale(Transform& t, const Vector3& to, float d) {
    return Value(t, TweenChannel::LocalScale, to, 0xF, d, false);
}
// Spreads the number over the three axes, 0.5 becoming (0.5, 0.5, 0.5), and goes on through the
// vector overload, so it is one tween and not three.
Tween Tweens::Scale(Transform& t, float uniform, float d) {
    return Scale(t, Vector3(uniform), d);
}
Tween Tweens::ScaleX(Transform& t, float to, float d) {
    return Axis(t, TweenChannel::LocalScale, 0, to, d, false);
}
Tween Tweens::ScaleY(Transform& t, float to, float d) {
    return Axis(t, TweenChannel::LocalScale, 1, to, d, false);
}
Tween Tweens::ScaleZ(Transform& t, float to, float d) {
    return Axis(t, TweenChannel::LocalScale, 2, to, d, false);
}

// The punch is added to the scale: with a start of 1, a punch of 0.2 swings around 1 and does not
// head for 0.2.
Tween Tweens::PunchScale(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity) {
    return PunchOn(t, TweenChannel::LocalScale, punch, d, vibrato, elasticity, false);
}
// Works on the local position, so the punch vector is read in the parent's space and not in the
// world's.
Tween Tweens::PunchPosition(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity,
                            bool snap) {
    return PunchOn(t, TweenChannel::LocalPosition, punch, d, vibrato, elasticity, snap);
}

// end is a world position here and a parent-relative one in JumpLocal.
Tween Tweens::Jump(Transform& t, const Vector3& end, float power, int jumps, float d, bool snap) {
    return JumpOn(t, TweenChannel::Position, end, power, jumps, d, snap);
}
Tween Tweens::JumpLocal(Transform& t, const Vector3& end, float power, int jumps, float d, bool snap) {
    return JumpOn(t, TweenChannel::LocalPosition, end, power, jumps, d, snap);
}

// Builds its own Params because it has no target value: strength goes into power, and the offsets
// are generated for the slot later.
Tween Tweens::ShakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool snap,
                            bool fadeOut) {
    TweenManager::Params p = TransformParams(t, TweenKind::Shake, TweenChannel::LocalPosition, d);
    p.power = strength;
    p.count = vibrato;
    // randomness borrows the elasticity field. It is passed on unclamped, so sending it through
    // PunchOn instead would cut every value above 1.
    p.elasticity = randomness;
    p.snapping = snap;
    p.fadeOut = fadeOut;
    return TweenManager::Current().Start(std::move(p));
}

// The waypoints are world positions here and parent-relative ones in PathLocal.
Tween Tweens::Path(Transform& t, std::span<const Vector3> waypoints, float d, PathType type, PathMode,
                   int resolution) {
    return PathOn(t, TweenChannel::Position, waypoints, d, type, resolution);
}
Tween Tweens::PathLocal(Transform& t, std::span<const Vector3> waypoints, float d, PathType type, PathMode,
                        int resolution) {
    return PathOn(t, TweenChannel::LocalPosition, waypoints, d, type, resolution);
}

// A wait that drives no value, so it fills Params directly instead of going through
// TransformParams. target may be any Object, and the callback is moved in as the completion
// handler.
Tween Tweens::Delay(const Object* target, float seconds, TweenCallback callback) {
    TweenManager::Params p;
    p.kind = TweenKind::Delay;
    p.target = target;
    p.duration = seconds;
    p.onComplete = std::move(callback);
    return TweenManager::Current().Start(std::move(p));
}

// Each of these control calls looks up the current manager afresh, so it reaches the tweens of
// whichever manager is current at that moment. The int returned is the manager's own result.
int Tweens::KillTarget(const Object& target, bool complete) {
    return TweenManager::Current().KillTarget(target, complete);
}
int Tweens::CompleteTarget(const Object& target) {
    return TweenManager::Current().CompleteTarget(target);
}
int Tweens::KillAll(bool complete) {
    return TweenManager::Current().KillAll(complete);
}
int Tweens::CompleteAll() {
    return TweenManager::Current().CompleteAll();
}
bool Tweens::IsTweening(const Object& target) {
    return TweenManager::Current().IsTweening(target);
}

}  // namespace eng
