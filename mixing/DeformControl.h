// Squashes an object step by step with a radial skew or a Perlin-noise deformer, and can hold a child
// at a fixed world angle while the object moves.
#pragma once

#include "mixing/DeformType.h"
#include "platform/deform.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/schedule.h"
#include "platform/tween.h"

namespace silicone {

class DeformControl final : public eng::Component {
    ENG_COMPONENT(DeformControl, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    // Starts a run lasting about time (scaled by _timeScale); a running one stops first.
    void PlayDeform(float time);
    void EnableRotation() { _rotateToCamera = true; }
    void SetRotateToCamera(bool value) { _rotateToCamera = value; }

    float Value() const { return _value; }
    float CurrentValue() const { return _currentValue; }
    float StepTime() const { return _stepTime; }

    void Update() override;
    void OnDestroy() override;

private:
    eng::Routine SkewRun();
    eng::Routine NoiseRun();
    void SetSkew(float v);
    void SetNoise(float v);

    eng::Ref<eng::RadialSkewDeformer> _deformScript;
    eng::Ref<eng::PerlinNoiseDeformer> _deformScript2;
    eng::Ref<eng::GameObject> _deform;
    float _value = 0.0f;
    float _step = 0.01f;
    float _timeScale = 0.35f;
    bool _rotateToCamera = false;
    eng::Vector3 _rotation{0.0f};
    DeformType _type = DeformType::Skew;
    float _neweScale = 1.0f;
    float _time = 2.0f;
    float _currentValue = 0.0f;
    float _stepTime = 0.0f;

    eng::Component::RoutineHandle run_;
    eng::Tween scaleXTW_, scaleZTW_;
};

template <class B>
void DeformControl::Reflect(B& t) {
    t.Field("_deformScript", &DeformControl::_deformScript);
    t.Field("_deformScript2", &DeformControl::_deformScript2);
    t.Field("_deform", &DeformControl::_deform);
    t.Field("_value", &DeformControl::_value);
    t.Field("_step", &DeformControl::_step);
    t.Field("_timeScale", &DeformControl::_timeScale);
    t.Field("_rotateToCamera", &DeformControl::_rotateToCamera);
    t.Field("_rotation", &DeformControl::_rotation);
    t.Field("_type", &DeformControl::_type);
    t.Field("_neweScale", &DeformControl::_neweScale);
    t.Field("_time", &DeformControl::_time);
    t.Field("_currentValue", &DeformControl::_currentValue);
    t.Field("_stepTime", &DeformControl::_stepTime);
}

}  // namespace silicone
