// One pooled tween: what it drives, how, and where it is in time.
#pragma once

#include <vector>

#include "platform/tween.h"

namespace eng {

enum class TweenState : uint8_t { Free, Live, Dead };
enum class TargetKind : uint8_t { None, GameObject, Transform, Component, Other };

struct TweenSlot {
    // Hot: read by every step.
    uint32_t generation = 1;
    TweenState state = TweenState::Free;
    TweenKind kind = TweenKind::Value;
    TweenChannel channel = TweenChannel::Custom;
    TargetKind targetKind = TargetKind::None;
    Ease ease = Ease::Unset;
    bool unscaled = false;
    bool started = false;  // start values read
    bool atOnce = false;   // applied in its start call; completes at the next step
    bool relative = false;
    bool snapping = false;
    bool fadeOut = true;
    bool hasFrom = false;
    bool useCurve = false;
    uint8_t axes = 0xF;
    uint8_t dims = 3;
    RotateMode rotateMode = RotateMode::Fast;
    PathType pathType = PathType::Linear;
    float elapsed = 0.0f;  // including the delay
    float delay = 0.0f;
    float duration = 0.0f;
    float easeParam = -1.0f;
    float easePeriod = 0.0f;
    ObjectId target;  // the object the tween drives or is bound to
    ObjectId match;   // what control calls compare: a Transform's GameObject, else the target
    ObjectId owner;   // the component that started it (none: bound to the target only)

    // Values. Value: from -> to. Rotate: from = start Euler, to = change (or the added angles, with
    // rotStart the start rotation). Punch: from = start, to = punch. Jump: from = start, to = end.
    Vector4 from{0.0f};
    Vector4 to{0.0f};
    TweenSetter setter;  // next to the values: a float tween's step touches only this far

    Vector4 given{0.0f};  // the end value as given (SetRelative recomputes from it)
    Quaternion rotStart = QuaternionIdentity();
    float power = 0.0f;
    float elasticity = 1.0f;
    int count = 0;     // jumps, or vibrato
    int segments = 0;  // punch and shake
    int resolution = 10;
    TweenGetter getter;
    TweenCallback onComplete;

    // Kept between uses of the slot, so their capacity is reused.
    std::vector<Vector3> points;  // path: start then waypoints; shake: offsets
    std::vector<float> lengths;   // path: cumulative length at each sample
    std::vector<Keyframe> curve;

    float Eased(float t) const {
        return useCurve ? AnimationCurve::Evaluate(curve, t) : EvaluateEase(ease, t, easeParam, easePeriod);
    }
};

// Pure evaluation of each kind (TweenShapes.cpp).
namespace tweenshape {
// Punch offset from the start at time t (seconds) of duration.
Vector3 Punch(const TweenSlot& s, float t);
// Shake offset from the start; the offsets are in s.points.
Vector3 Shake(const TweenSlot& s, float t);
void BuildShake(TweenSlot& s, Random& random);
Vector3 Jump(const TweenSlot& s, float u);  // u: eased time
void BuildPath(TweenSlot& s);
Vector3 PathPoint(const TweenSlot& s, float u);
int SegmentCount(float vibrato, float duration);
}  // namespace tweenshape

}  // namespace eng
