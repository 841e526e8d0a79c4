// The level tutorial's pointing hand: its bobbing child and its poses (local rotations set at once).
#pragma once

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace silicone {

class TutorialHand final : public eng::Component {
    ENG_COMPONENT(TutorialHand, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_offset", &TutorialHand::_offset);
        t.Field("_moveTime", &TutorialHand::_moveTime);
        t.Field("_inEase", &TutorialHand::_inEase);
        t.Field("_outEase", &TutorialHand::_outEase);
        t.Field("_nextRotation", &TutorialHand::_nextRotation);
        t.Field("_restoringRotation", &TutorialHand::_restoringRotation);
        t.Field("_finalRotation", &TutorialHand::_finalRotation);
        t.Field("_target", &TutorialHand::_target);
        t.Field("_startRotation", &TutorialHand::_startRotation);
        t.Property(
            "_bobbing", [](const TutorialHand& h) { return h._bobTW.IsActive(); }, [](TutorialHand&, bool) {});
    }

    // Stop, then bob upward.
    void StartAnimation();
    // Completes and kills the bob; the bobbing child rests at -_offset.
    void StopAnimation();
    void Movement(bool up);
    void SetStartRotation();
    void SetNextRotation();
    void SetRestoringRotation();
    void SetFinalRotation();

    bool IsBobbing() const { return _bobTW.IsActive(); }
    eng::Transform* Target() const { return _target.get(); }
    eng::Vector3 StartRotation() const { return _startRotation; }

    // The start pose is the one the hand has when it first becomes active.
    void Awake() override;
    void OnDestroy() override;

private:
    float _offset = 0.12f;
    float _moveTime = 0.45f;
    eng::Ease _inEase = eng::Ease::InOutSine;
    eng::Ease _outEase = eng::Ease::InOutSine;
    eng::Vector3 _nextRotation{0.0f};
    eng::Vector3 _restoringRotation{0.0f};
    eng::Vector3 _finalRotation{0.0f};
    eng::Ref<eng::Transform> _target;
    eng::Tween _bobTW;
    eng::Vector3 _startRotation{0.0f};
};

}  // namespace silicone
