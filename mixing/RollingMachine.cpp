/*
 * Takes one lump of silicone through its cycle: fed in white, coloured by cubes, mixed, stopped
 * and twisted. RollingSilicone does the drawing, while the state kept here decides what may happen
 * next. AddWhiteSilicone opens the cycle, and AddColor is refused until its wait has passed. The
 * count of cubes on their way and the cooldown started by AddColor together settle when
 * IsReadyToCut holds. Stop lets the lump finish its mixing before the rollers slow down, then
 * reports to the GameManager.
 */
#include "mixing/RollingMachine.h"

#include "mixing/ColorMixer.h"
#include "mixing/GameManager.h"
#include "mixing/RollingSilicone.h"
#include "mixing/SoundManagerLink.h"
#include "mixing/TwistOutPut.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/render/AssetCodecs.h"

namespace silicone {

ENG_REGISTER(RollingMachine)

namespace {
const RollingSettings kMachineDefaults{};
}

// Falls back to a default object that lives as long as the program, so the returned reference
// holds even with no settings assigned.
const RollingSettings& RollingMachine::Settings() const {
    return _settings ? *_settings : kMachineDefaults;
}

RollingSilicone* RollingMachine::Silicone() const {
    return _rollingSilicone.get();
}

void RollingMachine::Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}

// The lump is switched on first because RemoveWhiteSilicone leaves it off; Setup then hides its
// parts before ShowUnwind brings out the sheet. The history restarts with a single white entry, so
// cubes of the previous lump have no weight in the next mix.
void RollingMachine::AddWhiteSilicone() {
    currentColor = eng::Color::white();
    _mixHistory.assign(1, eng::Color::white());
    if (RollingSilicone* lump = _rollingSilicone.get()) {
        lump->gameObject().SetActive(true);
        lump->Setup();
        lump->ShowUnwind();
    }
    _feedCO = StartCoroutine(WaitForSilicone());
}

// The flag rises after the wait, not at the call: until siliconRollWaitTime has passed, AddColor
// returns without effect.
eng::Routine RollingMachine::WaitForSilicone() {
    co_await eng::WaitForSeconds{siliconRollWaitTime};
    _hasWhiteSilicone = true;
}

void RollingMachine::CleanWhiteSilicone() {
    // A stop still in progress is cancelled, or it would bring the freshly whitened lump to a
    // halt.
    StopCoroutine(_stopCO);
    currentColor = eng::Color::white();
    _mixHistory.assign(1, eng::Color::white());
    if (RollingSilicone* lump = _rollingSilicone.get()) {
        lump->ResetColor();
        // Must follow ResetColor, which kills the turning and drops the lump's rolling flag.
        lump->RollingAnimation();
    }
}

void RollingMachine::ResetSilicone() {
    CleanWhiteSilicone();
    AddWhiteSilicone();
    Show(readyHolder, false);
    Show(mixHolder, false);
}

void RollingMachine::RemoveWhiteSilicone() {
    _hasWhiteSilicone = false;
    if (RollingSilicone* lump = _rollingSilicone.get()) {
        lump->ResetColor();
        lump->gameObject().SetActive(false);
    }
}

void RollingMachine::StartRolling() {
    _isRolling = true;
    // A loop already running on a roller goes on; a second call adds none.
    if (!_rollFrontTW.IsActive()) RollFront(Settings().Rotation());
    if (!_rollBackTW.IsActive()) RollBack(-Settings().Rotation());
}

// Each tween adds one step to the roller's rotation and its completion starts the next; linear
// easing keeps the speed even across the seams. The chain ends once a step finds _isRolling false
// or the roller gone.
void RollingMachine::RollFront(eng::Vector3 rotation) {
    if (!_isRolling || !_rollerFront) return;
    _rollFrontTW = eng::Tweens::By(*this)
                       .RotateLocal(_rollerFront->transform(), rotation, Settings().RotateTime(),
                                    eng::RotateMode::LocalAxisAdd)
                       .SetEase(eng::Ease::Linear)
                       .OnComplete([this, rotation] { RollFront(rotation); });
}

void RollingMachine::RollBack(eng::Vector3 rotation) {
    if (!_isRolling || !_rollerBack) return;
    _rollBackTW = eng::Tweens::By(*this)
                      .RotateLocal(_rollerBack->transform(), rotation, Settings().RotateTime(),
                                   eng::RotateMode::LocalAxisAdd)
                      .SetEase(eng::Ease::Linear)
                      .OnComplete([this, rotation] { RollBack(rotation); });
}

void RollingMachine::Stop() {
    if (RollingSilicone* lump = _rollingSilicone.get()) lump->SetStopTrigger(true);
    StopCoroutine(_stopCO);
    _stopCO = StartCoroutine(WhaitFullStop());
}

// The rollers keep turning while the lump finishes its colours, which is polled every 0.01 s; with
// no lump the wait ends at once.
eng::Routine RollingMachine::WhaitFullStop() {
    while (_rollingSilicone && _rollingSilicone->IsRolling()) co_await eng::WaitForSeconds{0.01f};
    // Falls before the tweens are killed, so RollFront and RollBack cannot start another step on
    // top of the slowing turn.
    _isRolling = false;
    _rollFrontTW.Kill();
    _rollBackTW.Kill();
    if (RollingSilicone* lump = _rollingSilicone.get()) lump->StopRotation();
    const RollingSettings& s = Settings();
    if (_rollerFront) StoppingRoll(_rollerFront->transform(), s.StopRotation());
    if (_rollerBack) StoppingRoll(_rollerBack->transform(), -s.StopRotation());
    // The extra 0.1 s lets the slowing turn end before the GameManager hears of the stop.
    co_await eng::WaitForSeconds{s.StopRotateTime() + 0.1f};
    OnStop();
}

void RollingMachine::StoppingRoll(eng::Transform& roller, eng::Vector3 rotation) {
    eng::Tweens::By(*this)
        .RotateLocal(roller, rotation, Settings().StopRotateTime(), eng::RotateMode::LocalAxisAdd)
        .SetEase(eng::Ease::OutSine);
}

void RollingMachine::OnStop() {
    if (GameManager* gm = GameManager::Instance()) gm->OnRollingStopped();
}

void RollingMachine::TwistSilicone() {
    _hasWhiteSilicone = false;
    if (RollingSilicone* lump = _rollingSilicone.get()) lump->TwistSilicone();
    Show(readyHolder, false);
    Show(mixHolder, false);
}

void RollingMachine::AddColor(eng::Color color) {
    if (!_hasWhiteSilicone) return;
    Show(readyHolder, false);
    Show(mixHolder, false);
    // Chosen before currentColor is overwritten, since it compares the cube with the lump as it
    // was. Any cube on white takes 14, red on red takes 14, and blue on red takes 35 to 49.
    const int T = (currentColor == eng::Color::white() || currentColor == color)
                      ? kSameColorCoolDown
                      : engine().random.Range(kChangeCoolDownMin, kChangeCoolDownMax);
    // An older cooldown left running would clear hasCoolDown while the new colour is still mixing.
    StopCoroutine(lastCor);
    lastCor = StartCoroutine(MachineCoolDown(color, static_cast<float>(T)));
    ColorMixer* mixer = ColorMixer::Instance();
    // Without a mixer the cube's colour simply replaces the old one.
    const eng::Color mixed = mixer ? mixer->AddColor(currentColor, color, _mixHistory) : color;
    currentColor = mixed;
    if (RollingSilicone* lump = _rollingSilicone.get()) lump->AddColor(mixed, color);
}

void RollingMachine::OnCubeLanded(eng::Color color) {
    if (RollingSilicone* lump = _rollingSilicone.get()) {
        eng::Transform& tr = lump->transform();
        eng::Tweens::CompleteTarget(tr);  // a squash still running ends at its rest scale first
        eng::Tweens::By(*this).PunchScale(tr, eng::Vector3(0.08f, -0.12f, 0.08f), 0.35f, 6, 0.6f);
    }
    if (eng::ParticleSystem* fx = splashEffect.get()) {
        fx->startColor = color;
        // The second colour lies halfway to white: pure red (1, 0, 0) gives (1, 0.5, 0.5).
        fx->startColor2 =
            eng::Color(0.5f + 0.5f * color.r, 0.5f + 0.5f * color.g, 0.5f + 0.5f * color.b, 1.0f);
        fx->Emit(14);
    }
}

void RollingMachine::CubeSent() {
    hasCoolDown = true;
    ++_cubesOnTheWay;
    // Not ready any more; the gauge shows a full wait ahead until the colour arrives and it drains.
    _readyTW.Kill();
    Show(readyHolder, false);
    // A running cooldown already moves the gauge, so it is not thrown back to full.
    if (!IsRoutineRunning(lastCor)) {
        if (eng::Image* fill = fillImage.get()) fill->SetFillAmount(1.0f);
        Show(MixerFill, true);
    }
}

// The count is checked beside hasCoolDown because an earlier cube's cooldown clears that flag even
// while a later cube is still on its way. A mix that comes out exactly white counts as uncoloured.
bool RollingMachine::IsReadyToCut() const {
    return _hasWhiteSilicone && !hasCoolDown && _cubesOnTheWay == 0 && currentColor != eng::Color::white();
}

void RollingMachine::AnswerEarlyTap() {
    // A head-shake: side to side, settling back where it stood.
    _wobbleTW.Complete();
    _wobbleTW = eng::Tweens::By(*this).PunchPosition(transform(), eng::Vector3(0.12f, 0.0f, 0.0f), 0.4f, 7, 0.6f);
    SoundManagerLink::PlayEffectNow(SoundManagerLink::kNotYet);
}

void RollingMachine::CubeArrived() {
    if (_cubesOnTheWay > 0) --_cubesOnTheWay;
}

void RollingMachine::CubeLost() {
    CubeArrived();
    // With two cubes sent and one lost the count is still 1, so the machine stays in cooldown for
    // the other.
    if (_cubesOnTheWay == 0 && !IsRoutineRunning(lastCor)) {
        hasCoolDown = false;
        Show(MixerFill, false);
        ShowReady();
    }
}

void RollingMachine::ShowReady() {
    if (!IsReadyToCut()) return;
    eng::GameObject* badge = readyHolder.get();
    if (!badge) return;
    badge->SetActive(true);
    // A pop: the badge swells in and settles, so the eye finds it.
    eng::Transform& tr = badge->transform();
    _readyTW.Kill();
    // A pop cut short leaves the badge at some in-between size, and the next punch would swing
    // around that.
    tr.SetLocalScale(eng::Vector3(1.0f));
    _readyTW = eng::Tweens::By(*this).PunchScale(tr, eng::Vector3(0.35f), 0.45f, 5, 0.5f);
}

eng::Routine RollingMachine::MachineCoolDown(eng::Color /*addedColor*/, float time) {
    coolDownTime = time;
    Show(MixerFill, true);
    // The limit of 15 lies between the short count of 14 and the shortest colour change of 35, so
    // the short cooldown passes without this sign.
    if (time >= 15.0f) Show(mixHolder, true);
    hasCoolDown = true;
    // The step at zero runs as well: a count of 14 makes 15 steps, about 1.5 s, and 35 makes 36
    // steps, about 3.6 s.
    while (coolDownTime >= 0.0f) {
        coolDownTime -= 1.0f;
        if (eng::Image* fill = fillImage.get()) fill->SetFillAmount(coolDownTime / time);
        co_await eng::WaitForSeconds{0.1f};
    }
    Show(mixHolder, false);
    Show(MixerFill, false);
    // Has to be cleared before ShowReady, which asks IsReadyToCut and would otherwise show
    // nothing.
    hasCoolDown = false;
    ShowReady();
}

}  // namespace silicone
