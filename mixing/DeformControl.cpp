/*
 * Plays one deform run at a time as a coroutine that moves _currentValue towards _value by _step
 * and waits _stepTime after each write to the deformer. PlayDeform resets that shared progress and
 * picks the routine from _type.
 */
#include "mixing/DeformControl.h"

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(DeformControl)

void DeformControl::PlayDeform(float time) {
    // The old routine must stop before the reset, or two routines would advance the same
    // _currentValue.
    StopCoroutine(run_);
    _currentValue = 0.0f;
    SetSkew(0.0f);
    if (_type == DeformType::Skew) {
        _time = _timeScale * time;
        // The waits add up to _time * _value: with _time 0.7, _step 0.01 and _value 1, about 100
        // waits of 0.007 s.
        _stepTime = _time * _step;
        run_ = StartCoroutine(SkewRun());
        if (_neweScale != 1.0f) {
            eng::Transform& tr = transform();
            const eng::Vector3 s = tr.localScale();
            // Tweens left from an earlier run would pull the same axes against the new ones.
            scaleXTW_.Kill();
            scaleZTW_.Kill();
            scaleXTW_ = eng::Tweens::By(*this)
                            .ScaleX(tr, _neweScale * s.x, _time * 2.0f / 3.0f)
                            .SetEase(eng::Ease::InSine);
            scaleZTW_ = eng::Tweens::By(*this)
                            .ScaleZ(tr, 1.25f * s.y, _time * 1.5f)
                            .SetDelay(0.2f)
                            .SetEase(eng::Ease::InSine);
        }
    } else {
        _time = time * 0.5f * _timeScale;
        _stepTime = _time * _step;
        run_ = StartCoroutine(NoiseRun());
    }
}

eng::Routine DeformControl::SkewRun() {
    while (_currentValue < _value) {
        _currentValue += _step;
        SetSkew(_currentValue);
        co_await eng::WaitForSeconds{_stepTime};
    }
    // The last step can overshoot, so the exact target is written once more.
    SetSkew(_value);
}

eng::Routine DeformControl::NoiseRun() {
    while (_currentValue < _value) {
        _currentValue += _step;
        SetNoise(_currentValue);
        co_await eng::WaitForSeconds{_stepTime};
    }
    // The target keeps its sign flipped, so the next run heads the other way.
    _value = -_value;
    while (_currentValue > _value) {
        _currentValue -= _step;
        SetNoise(_currentValue);
        co_await eng::WaitForSeconds{_stepTime};
    }
    SetNoise(_value);
}

void DeformControl::SetSkew(float v) {
    if (auto* d = _deformScript.get()) d->SetFactor(v);
}

void DeformControl::SetNoise(float v) {
    if (auto* d = _deformScript2.get()) d->SetMagnitude(v);
}

void DeformControl::Update() {
    if (!_rotateToCamera) return;
    // Written on every Update because a turning parent would carry the child along.
    if (auto* go = _deform.get()) go->transform().SetEulerAngles(_rotation);
}

void DeformControl::OnDestroy() {
    StopAllCoroutines();
    scaleXTW_.Kill();
    scaleZTW_.Kill();
}

}  // namespace silicone
