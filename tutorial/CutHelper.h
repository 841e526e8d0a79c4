// The knife demonstration of the level tutorial: its moving part slides along the knife's line and back,
// carrying the hand.
#pragma once

#include "platform/scene.h"
#include "platform/tween.h"

namespace silicone {

class CutHelper final : public eng::Component {
    ENG_COMPONENT(CutHelper, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_offset", &CutHelper::_offset);
        t.Field("_moveInTime", &CutHelper::_moveInTime);
        t.Field("_moveOutTime", &CutHelper::_moveOutTime);
        t.Field("_moveInEase", &CutHelper::_moveInEase);
        t.Field("_moveOutEase", &CutHelper::_moveOutEase);
        t.Field("_target", &CutHelper::_target);
        t.Property(
            "_moving", [](const CutHelper& h) { return h._moveTW.IsActive(); }, [](CutHelper&, bool) {});
    }

    // Stop, then toward the offset.
    void StartAnimation();
    // Completes and kills the move; the moving part back at local x 0.
    void StopAnimation();
    void MoveAnimation(bool moveIn);

    bool IsMoving() const { return _moveTW.IsActive(); }
    eng::Transform* Target() const { return _target.get(); }

    void OnDestroy() override;

private:
    float _offset = -2.0f;
    float _moveInTime = 0.5f;
    float _moveOutTime = 1.2f;
    eng::Ease _moveInEase = eng::Ease::InOutSine;
    eng::Ease _moveOutEase = eng::Ease::InOutSine;
    eng::Ref<eng::Transform> _target;
    eng::Tween _moveTW;
};

}  // namespace silicone
