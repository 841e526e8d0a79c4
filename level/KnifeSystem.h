// Owns the knife, its cut-line overlay and the two ends of the line; the one object other parts call.
// When the knife reaches the end of the line it reports its machine to the game manager, once per Show.
#pragma once

#include <cstdint>
#include <string>

#include "mixing/KnifeLink.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace silicone {

class Knife;
class KnifeCutLine;

class KnifeSystem final : public eng::Component, public KnifeLink {
    ENG_COMPONENT(KnifeSystem, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    // The line's bounds on the parent's x axis from the two ends' local x (min <= max); false with a
    // reason when an end is missing or the line has no length.
    static bool LineBounds(const eng::Transform* startPoint, const eng::Transform* endPoint,
                           eng::Vector2& minMaxX, std::string& error);

    void Show() override;
    void Hide() override;
    void OnKnifeReachEnd(int32_t machineID);

    Knife* GetKnife() const { return _knife.get(); }
    KnifeCutLine* CutLine() const { return _cutLine.get(); }
    eng::Transform* StartPoint() const { return _startPoint.get(); }
    eng::Transform* EndPoint() const { return _endPoint.get(); }
    eng::Vector2 KnifeMinMaxX() const { return _knifeMinMaxX; }
    int32_t MachineID() const { return machineID; }
    bool IsShown() const { return _isShown; }
    // How many times the end of the line has been reported.
    int32_t ReportCount() const { return _reportCount; }

    void Awake() override;
    void LateUpdate() override;

private:
    eng::Ref<eng::Transform> _startPoint;
    eng::Ref<eng::Transform> _endPoint;
    eng::Ref<Knife> _knife;
    eng::Ref<KnifeCutLine> _cutLine;
    eng::Vector2 _knifeMinMaxX{0.0f, 0.0f};
    // The machine whose rolling stop shows this knife (the level scene's machine).
    int32_t machineID = 5;
    bool _isShown = false;
    bool _reachedEnd = false;
    int32_t _reportCount = 0;
};

template <class B>
void KnifeSystem::Reflect(B& t) {
    t.Field("_startPoint", &KnifeSystem::_startPoint);
    t.Field("_endPoint", &KnifeSystem::_endPoint);
    t.Field("_knife", &KnifeSystem::_knife);
    t.Field("_cutLine", &KnifeSystem::_cutLine);
    t.Field("_knifeMinMaxX", &KnifeSystem::_knifeMinMaxX);
    t.Field("machineID", &KnifeSystem::machineID);
    t.Field("_isShown", &KnifeSystem::_isShown);
    t.Field("_reachedEnd", &KnifeSystem::_reachedEnd);
    t.Field("_reportCount", &KnifeSystem::_reportCount);
}

}  // namespace silicone
