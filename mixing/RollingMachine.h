// One rolling machine: two rollers turning in a loop, white silicone that accepts colour cubes, the
// colour of its silicone, and the mixing cooldown shown by a gauge.
#pragma once

#include <cstdint>
#include <vector>

#include "mixing/RollingSettings.h"
#include "platform/assets.h"
#include "platform/highlight.h"
#include "platform/math.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene.h"
#include "platform/schedule.h"
#include "platform/tween.h"
#include "platform/ui/Image.h"

namespace silicone {

class RollingSilicone;
class TwistOutPut;

class RollingMachine final : public eng::Component {
    ENG_COMPONENT(RollingMachine, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    // Cooldown counts (tenths of a second, plus one step): same colour or first cube, and the range
    // of a colour change (from inclusive, to exclusive).
    static constexpr int kSameColorCoolDown = 14;
    static constexpr int kChangeCoolDownMin = 35;
    static constexpr int kChangeCoolDownMax = 50;

    int32_t machineID = 0;
    eng::Ref<TwistOutPut> twistOut;
    eng::Ref<eng::HighlightEffect> highlightEffect;
    eng::Color currentColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool hasCoolDown = false;
    float coolDownTime = 20.0f;
    eng::Ref<eng::GameObject> mixHolder;
    eng::Ref<eng::GameObject> readyHolder;
    eng::Ref<eng::Image> fillImage;
    eng::Ref<eng::GameObject> MixerFill;
    float siliconRollWaitTime = 0.0f;
    // A small burst over the lump when a cube lands in it (designer data; optional).
    eng::Ref<eng::ParticleSystem> splashEffect;

    bool HasWhiteSilicone() const { return _hasWhiteSilicone; }
    bool IsRollingLoop() const { return _isRolling; }
    // White silicone is on its way in (the wait before it accepts cubes runs).
    bool IsTakingSilicone() const { return IsRoutineRunning(_feedCO); }
    RollingSilicone* Silicone() const;
    const RollingSettings& Settings() const;

    void AddWhiteSilicone();
    void CleanWhiteSilicone();
    void ResetSilicone();
    void RemoveWhiteSilicone();
    void StartRolling();
    void RollFront(eng::Vector3 rotation);
    void RollBack(eng::Vector3 rotation);
    void Stop();
    void StoppingRoll(eng::Transform& roller, eng::Vector3 rotation);
    void OnStop();
    void TwistSilicone();
    void AddColor(eng::Color color);
    // A cube of that colour has landed in the lump: the lump squashes and splashes in its colour.
    void OnCubeLanded(eng::Color color);
    eng::Routine MachineCoolDown(eng::Color addedColor, float time);
    // A cube is on its way in: the machine counts as cooling down until its colour has arrived.
    void CubeSent();
    // The cube's colour is being handed over (its cooldown follows from AddColor).
    void CubeArrived();
    // A sent cube is gone without its colour: with no other cube on the way and no cooldown running,
    // the machine answers taps again.
    void CubeLost();
    int CubesOnTheWay() const { return _cubesOnTheWay; }
    // A tap that cannot cut yet (a cube on its way or mixing): the machine shakes its head and says so.
    void AnswerEarlyTap();
    // The lump is coloured, mixed and waits for its cut.
    bool IsReadyToCut() const;

private:
    eng::Routine WaitForSilicone();
    eng::Routine WhaitFullStop();
    void Show(const eng::Ref<eng::GameObject>& go, bool on);
    void ShowReady();

    eng::Asset<RollingSettings> _settings;
    eng::Ref<eng::GameObject> _rollerFront, _rollerBack;
    eng::Ref<RollingSilicone> _rollingSilicone;
    bool _hasWhiteSilicone = false;
    bool _isRolling = false;
    eng::Tween _rollFrontTW, _rollBackTW;
    eng::Component::RoutineHandle _stopCO;
    eng::Component::RoutineHandle _feedCO;
    eng::Component::RoutineHandle lastCor;
    // The mixer's history for this machine's silicone: every machine averages only its own cubes
    // (FullAvg), from its latest fresh white silicone on.
    std::vector<eng::Color> _mixHistory{eng::Color::white()};
    int _cubesOnTheWay = 0;
    eng::Tween _wobbleTW;
    eng::Tween _readyTW;
};

template <class B>
void RollingMachine::Reflect(B& t) {
    using M = RollingMachine;
    t.Field("_settings", &M::_settings);
    t.Field("_rollerFront", &M::_rollerFront);
    t.Field("_rollerBack", &M::_rollerBack);
    t.Field("_rollingSilicone", &M::_rollingSilicone);
    t.Field("machineID", &M::machineID);
    t.Field("twistOut", &M::twistOut);
    t.Field("highlightEffect", &M::highlightEffect);
    t.Field("_hasWhiteSilicone", &M::_hasWhiteSilicone);
    t.Field("_isRolling", &M::_isRolling);
    t.Property(
        "_rollFrontTW", [](const M& m) { return m._rollFrontTW.IsActive(); }, [](M&, bool) {});
    t.Property(
        "_rollBackTW", [](const M& m) { return m._rollBackTW.IsActive(); }, [](M&, bool) {});
    t.Property(
        "_stopCO", [](const M& m) { return m.IsRoutineRunning(m._stopCO); }, [](M&, bool) {});
    t.Field("currentColor", &M::currentColor);
    t.Field("hasCoolDown", &M::hasCoolDown);
    t.Field("coolDownTime", &M::coolDownTime);
    t.Field("mixHolder", &M::mixHolder);
    t.Field("readyHolder", &M::readyHolder);
    t.Field("fillImage", &M::fillImage);
    t.Field("MixerFill", &M::MixerFill);
    t.Field("siliconRollWaitTime", &M::siliconRollWaitTime);
    t.Field("splashEffect", &M::splashEffect);
    t.Property(
        "lastCor", [](const M& m) { return m.IsRoutineRunning(m.lastCor); }, [](M&, bool) {});
    t.Property(
        "cubesOnTheWay", [](const M& m) { return m._cubesOnTheWay; }, [](M&, int) {});
    t.Property(
        "_wobbleTW", [](const M& m) { return m._wobbleTW.IsActive(); }, [](M&, bool) {});
}

}  // namespace silicone
