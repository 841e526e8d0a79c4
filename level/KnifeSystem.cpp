/*
 * Ties the knife, its overlay and the game manager together for one cut. LineBounds turns the two
 * end points into sorted x bounds, both for the scene check and for Awake; Show hands them to the
 * knife, and LateUpdate watches its progress and reports the end once per showing.
 */
#include "level/KnifeSystem.h"

#include <cmath>
#include <utility>

#include "level/Knife.h"
#include "level/KnifeCutLine.h"
#include "mixing/GameManager.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/prefab.h"

namespace silicone {

ENG_REGISTER(KnifeSystem)

namespace {

// A line whose ends share their local x has no length: the knife's progress would be undefined.
const bool kLineChecked = [] {
    // Registered during static initialisation; the lambda returns a value only so that a constant
    // can run it.
    eng::JsonSceneSource::AddCheck("KnifeSystem", [](const eng::Component& c, const eng::JsonSceneSource&,
                                                     const std::string& scene, std::string& error) {
        const auto& system = static_cast<const KnifeSystem&>(c);
        eng::Vector2 bounds;
        std::string why;
        if (KnifeSystem::LineBounds(system.StartPoint(), system.EndPoint(), bounds, why)) return true;
        error = (scene.empty() ? std::string("a template") : "scenes/" + scene + ".json") + ": KnifeSystem on " +
                system.name() + ": " + why;
        return false;
    });
    return true;
}();

}  // namespace

bool KnifeSystem::LineBounds(const eng::Transform* startPoint, const eng::Transform* endPoint,
                             eng::Vector2& minMaxX, std::string& error) {
    if (!startPoint || !endPoint) {
        error = "expected _startPoint and _endPoint, the two ends of the knife's line";
        return false;
    }
    float lo = startPoint->localPosition().x, hi = endPoint->localPosition().x;
    if (hi < lo) std::swap(lo, hi);
    // Written as a negated comparison so that a NaN coordinate is refused along with a zero
    // length. Ends at 3 and -1 are swapped to -1 and 3, giving length 4.
    if (!(hi - lo > 0.0f)) {
        error = "expected the knife's line to have a length (_startPoint and _endPoint share their local x " +
                std::to_string(lo) + ")";
        return false;
    }
    minMaxX = {lo, hi};
    return true;
}

void KnifeSystem::Awake() {
    std::string why;
    if (!LineBounds(_startPoint.get(), _endPoint.get(), _knifeMinMaxX, why))
        eng::Log::Error("KnifeSystem " + name() + ": " + why);
}

void KnifeSystem::Show() {
    Knife* knife = _knife.get();
    if (!knife) return;
    // The knife has to stand at the start point before its own Show, which records the current
    // local position as the one to keep.
    if (const eng::Transform* start = _startPoint.get()) knife->transform().SetPosition(start->position());
    knife->Show(_knifeMinMaxX);
    if (KnifeCutLine* line = _cutLine.get()) line->Show();
    _isShown = true;
    _reachedEnd = false;
}

void KnifeSystem::Hide() {
    if (KnifeCutLine* line = _cutLine.get()) line->Hide(false);
    if (Knife* knife = _knife.get()) knife->Hide();
    _isShown = false;
}

void KnifeSystem::OnKnifeReachEnd(int32_t id) {
    ++_reportCount;
    eng::Log::Info("KnifeSystem: the knife reached the end of its line on machine " + std::to_string(id));
    if (GameManager* gm = GameManager::Instance()) gm->OnKnifeEnd(id);
}

void KnifeSystem::LateUpdate() {
    const Knife* knife = _knife.get();
    if (!_isShown || _reachedEnd || !knife || !knife->isActiveAndEnabled()) return;
    // The clamped knife reaches exactly 1 at the smaller bound: with -1 and 3, |-1 - 3| / 4 = 1.
    if (knife->CurrentProgress() >= 1.0f) {
        // Set before the report, so a Show called from inside it can clear the flag for a new cut.
        _reachedEnd = true;
        OnKnifeReachEnd(machineID);
    }
}

}  // namespace silicone
