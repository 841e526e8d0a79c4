// The draggable blade of the knife cut. A drag mechanism moves its object and reports grab and release;
// the knife keeps itself on its line (local x between two bounds, y and z as shown), measures its
// progress and loops the slicing sound while its body moves.
#pragma once

#include "platform/audio.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace silicone {

class Knife final : public eng::Component {
    ENG_COMPONENT(Knife, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    float CurrentProgress() const { return _currentProgress; }
    bool IsMoving() const { return _isMoving; }
    eng::Vector2 MinMaxX() const { return _minMaxX; }

    // Progress 0; the bounds (min <= max); the current local position becomes the one y and z keep.
    void Show(eng::Vector2 minMaxX);
    void Hide();
    void OnSelect();
    void OnDeselect();
    // Progress from _currentX: 0 at the larger-x end, 1 at the smaller-x end.
    void CalculateProgress();

    // The correction runs after all movement of the frame.
    void LateUpdate() override;

private:
    eng::Ref<eng::AudioSource> _audioS;
    eng::Ref<eng::Rigidbody> _rigidbody;
    eng::Vector2 _minMaxX{0.0f, 0.0f};
    eng::Vector3 _startPosition;
    eng::Vector3 _correctionPosition;
    bool _isMoving = false;
    float _currentX = 0.0f;
    float _currentProgress = 0.0f;
};

template <class B>
void Knife::Reflect(B& t) {
    t.Field("_audioS", &Knife::_audioS);
    t.Field("_rigidbody", &Knife::_rigidbody);
    t.Field("_minMaxX", &Knife::_minMaxX);
    t.Field("_startPosition", &Knife::_startPosition);
    t.Field("_correctionPosition", &Knife::_correctionPosition);
    t.Field("_isMoving", &Knife::_isMoving);
    t.Field("_currentX", &Knife::_currentX);
    t.Field("_currentProgress", &Knife::_currentProgress);
    t.Method("OnSelect", &Knife::OnSelect);
    t.Method("OnDeselect", &Knife::OnDeselect);
}

}  // namespace silicone
