// The restoring demonstration of the level tutorial: its moving part visits each of its points in turn
// and comes back to its start between them, carrying the hand in a rubbing motion.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace silicone {

class SiliconeHelper final : public eng::Component {
    ENG_COMPONENT(SiliconeHelper, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_moveInTime", &SiliconeHelper::_moveInTime);
        t.Field("_moveOutTime", &SiliconeHelper::_moveOutTime);
        t.Field("_moveInEase", &SiliconeHelper::_moveInEase);
        t.Field("_moveOutEase", &SiliconeHelper::_moveOutEase);
        t.Field("_movement", &SiliconeHelper::_movement);
        t.Field("_points", &SiliconeHelper::_points);
        t.Field("_startPoint", &SiliconeHelper::_startPoint);
        t.Field("_pointIndex", &SiliconeHelper::_pointIndex);
        t.Property(
            "_moving", [](const SiliconeHelper& h) { return h._moveTW.IsActive(); }, [](SiliconeHelper&, bool) {});
    }

    // Stop, then toward the first point.
    void StartAnimation();
    // Completes and kills the move; index 0 and the moving part back at its start.
    void StopAnimation();
    // moveIn: back to the start; otherwise out to the point at _pointIndex.
    void MovementAnimation(bool moveIn);
    // The next point's index, wrapping to 0 after the last.
    int GetNextIndex();

    eng::Transform* Movement() const { return _movement.get(); }
    int PointIndex() const { return _pointIndex; }
    eng::Vector3 StartPoint() const { return _startPoint; }

    // The start point is where the moving part is when the demonstration first becomes active (it
    // may be started in that same call, before a first frame).
    void Awake() override;
    void OnDestroy() override;

private:
    float _moveInTime = 0.35f;
    float _moveOutTime = 0.35f;
    eng::Ease _moveInEase = eng::Ease::InOutSine;
    eng::Ease _moveOutEase = eng::Ease::InOutSine;
    eng::Ref<eng::Transform> _movement;
    std::vector<eng::Ref<eng::Transform>> _points;
    eng::Tween _moveTW;
    eng::Vector3 _startPoint{0.0f};
    int _pointIndex = 0;
};

}  // namespace silicone
