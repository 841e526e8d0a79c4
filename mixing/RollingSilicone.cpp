/*
 * Animates the lump on a machine: the sheet unwinding, the lump turning, colours spreading through
 * it and the finished twist sliding out. Each stage starts the next through a tween's completion,
 * a player's stopped event or a coroutine. The lump turns in half steps, and after each one it
 * decides whether to go on, depending on the stop trigger and the swirls still running. The first
 * colour is blended in the lump's own materials, while colours added during that blend become
 * separate swirl objects. ResetColor can break into any stage, so it undoes the tweens, event
 * handlers and flags of them all.
 */
#include "mixing/RollingSilicone.h"

#include <algorithm>
#include <cmath>

#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "mixing/ShopTutorialLink.h"
#include "mixing/SiliconeInclusion.h"
#include "mixing/TwistOutPut.h"
#include "mixing/VertexAnimationPlayer.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/highlight.h"
#include "platform/prefab.h"
#include "platform/render/AssetCodecs.h"
#include "platform/tween/TweenRender.h"

namespace silicone {

ENG_REGISTER(RollingSilicone)

namespace {
// The constant exists for the registration it triggers at program start; the callback raises the
// shared isFirst flag again.
const bool kIsFirstPerRun = eng::PerRunState::Register([] { RollingSilicone::isFirst = true; });
}  // namespace

namespace {
const RollingSettings kLumpDefaults{};
}

// The default object outlives every lump, so the reference stays good with no settings assigned.
const RollingSettings& RollingSilicone::Settings() const {
    return _settings ? *_settings : kLumpDefaults;
}

eng::Transform* RollingSilicone::Turning() const {
    return _rollingSilicone ? &_rollingSilicone->transform() : nullptr;
}

// Counts live handles only, so a swirl destroyed elsewhere cannot keep the lump rolling.
int RollingSilicone::RunningInclusions() const {
    int n = 0;
    for (const auto& c : _colors) n += c ? 1 : 0;
    return n;
}

void RollingSilicone::Awake() {
    // Kept as a world rotation; ResetColor puts it back with SetRotation, not as a local one.
    if (eng::Transform* turning = Turning()) _startRotation = turning->rotation();
    _unwindStartRotation = eng::QuaternionIdentity();
    _twistStartPosition = eng::Vector3(-1.03f, -0.499f, 0.006f);
    if (eng::GameObject* parent = gameObject().parent())
        if (auto* machine = parent->GetComponentInParent<RollingMachine>(true))
            machineID = machine->machineID;
    // A shop scene loaded again in the same run (back from the menu or the level scene) lays its cube
    // row out again at its first feeding: without it the new shop would have no cubes at all.
    if (machineID == 0) isFirst = true;
}

// Keeps the materials at hand for the colour tweens. A missing renderer leaves its handle as it
// was, which is why AddColor and ResetColor try again when one is null.
void RollingSilicone::TakeMaterials() {
    if (auto* r = _siliconRenderer.get()) _mainMaterial = r->material();
    if (auto* r = _siliconWallRenderer.get()) _wallMaterial = r->material();
}

// Hides all three looks of the lump (sheet, twist and model), so that each stage only has to show
// its own.
void RollingSilicone::Setup() {
    if (_rollUnwind) _rollUnwind->gameObject().SetActive(false);
    if (_rollTwistTransform) _rollTwistTransform->SetActive(false);
    if (_siliconeModel) _siliconeModel->SetActive(false);
    TakeMaterials();
}

void RollingSilicone::ShowUnwind() {
    const RollingSettings& s = Settings();
    if (_rollUnwind) {
        eng::Transform& sheet = _rollUnwind->transform();
        sheet.SetLocalRotation(_unwindStartRotation);
        sheet.gameObject().SetActive(true);
        // Tweens left from an interrupted feeding would fight the new ones over the same sheet.
        eng::Tweens::KillTarget(sheet);
        eng::Tweens::By(*this)
            .RotateLocal(sheet, eng::Vector3(0.0f, 0.0f, 184.0f), 3.2f, eng::RotateMode::LocalAxisAdd)
            .SetEase(eng::Ease::OutQuad);
        sheet.SetLocalScale(eng::Vector3(0.825f, 0.825f, 1.0f));
        eng::Tweens::By(*this).ScaleX(sheet, 1.0f, 2.05f).SetEase(eng::Ease::Linear);
        eng::Tweens::By(*this).ScaleY(sheet, 1.0f, 2.05f).SetEase(eng::Ease::Linear);
    }
    _rotateTW.Kill();
    if (eng::Transform* turning = Turning())
        _rotateTW = eng::Tweens::By(*this)
                        .RotateLocal(*turning, s.Rotation(), s.RotateTime(), eng::RotateMode::LocalAxisAdd)
                        .SetEase(eng::Ease::Linear);
    if (_rollUnwind) {
        // Subscribed before Play so the end of the animation cannot be missed; the handler removes
        // itself, so each feeding adds it once.
        _rollUnwind->OnAnimationStoppedEvent.Add(this, &RollingSilicone::OnUnwindAnimationComplete);
        _rollUnwind->Play(machineID);
    }
}

void RollingSilicone::OnUnwindAnimationComplete(int32_t id) {
    if (_rollUnwind) {
        _rollUnwind->OnAnimationStoppedEvent.Remove(this, &RollingSilicone::OnUnwindAnimationComplete);
        _rollUnwind->gameObject().SetActive(false);
    }
    if (_siliconeModel) _siliconeModel->SetActive(true);
    _rotateTW.Kill();
    if (eng::Transform* turning = Turning()) {
        const RollingSettings& s = Settings();
        const float z = turning->localEulerAngles().z;
        // Turns the lump back to a fixed angle before the rolling loop starts: from 200 degrees, x
        // is 90 and the turn of -90 ends at 110.
        const float x = std::fabs(110.0f - z);
        // Seconds per degree of the normal rolling, so this partial turn keeps the same speed.
        // With a step of 360 degrees in 2 s, 90 degrees take 0.5 s. A step of zero gives a
        // duration of zero in place of a division by zero.
        const float perDegree = s.Rotation().z != 0.0f ? std::fabs(s.RotateTime() / s.Rotation().z) : 0.0f;
        _rotateTW = eng::Tweens::By(*this)
                        .RotateLocal(*turning, eng::Vector3(0.0f, 0.0f, -x), x * perDegree,
                                     eng::RotateMode::LocalAxisAdd)
                        .SetEase(eng::Ease::Linear)
                        .OnComplete([this] { RollingAnimation(); });
    }
    FirstFeedingDone(id);
}

void RollingSilicone::OnFullCompleteUnwind(int32_t id) {
    RollingAnimation();
    FirstFeedingDone(id);
}

// The cube row is laid out once, by machine 0. The flag is shared by all lumps and falls before
// CreateCubes, so a feeding that follows from that call does not lay it out twice.
void RollingSilicone::FirstFeedingDone(int32_t id) {
    if (id != 0 || !isFirst) return;
    isFirst = false;
    if (GameManager* gm = GameManager::Instance()) gm->CreateCubes(0);
}

// Turns by half a step at a time, so a stop request is looked at twice per full step.
void RollingSilicone::RollingAnimation() {
    _isRolling = true;
    _rotateTW.Kill();
    if (eng::Transform* turning = Turning()) {
        const RollingSettings& s = Settings();
        _rotateTW = eng::Tweens::By(*this)
                        .RotateLocal(*turning, s.Rotation() * 0.5f, s.RotateTime() * 0.5f,
                                     eng::RotateMode::LocalAxisAdd)
                        .SetEase(eng::Ease::Linear)
                        .OnComplete([this] { RollingStepDone(); });
    }
    _checkCheckmarkEvent.Invoke(true);
}

// A stop request alone does not end the rolling: as long as a swirl is running another half step
// follows, and the machine waiting in WhaitFullStop waits with it.
void RollingSilicone::RollingStepDone() {
    if (!_stopTrigger || RunningInclusions() > 0)
        RollingAnimation();
    else
        _isRolling = false;
}

// The first argument is the finished mix and the second the cube's own colour, which is what shows
// first before it fades into the mix.
void RollingSilicone::AddColor(eng::Color color, eng::Color preMixedColor) {
    _mixedColor = color;
    float newAngle = 0.0f;
    if (eng::Transform* turning = Turning()) {
        // Turns the lump's angle, shifted by 50 degrees, into a fraction of a circle above 0 and
        // up to 1. At 230 degrees a is 180 and the result 0.5; at 20 degrees a is -30, becomes 330
        // and gives about 0.92; at exactly 50 it gives 1.
        float a = turning->eulerAngles().z - 50.0f;
        if (!(a > 0.0f)) a = 360.0f - std::fabs(a);
        newAngle = a / 360.0f;
    }
    if (!_mainMaterial || !_wallMaterial) TakeMaterials();
    const float half = Settings().RotateTime() * 0.5f;

    // The materials hold one blend at a time. A colour arriving during a blend or beside running
    // swirls gets its own swirl object, with a higher order than the one before.
    if (_blurColorTW.IsActive() || RunningInclusions() > 0) {
        ++_inclussionOrder;
        eng::GameObject* go =
            _inclusionPrefab && Turning() ? eng::InstantiatePrefab(_inclusionPrefab, Turning()) : nullptr;
        if (auto* inclusion = go ? go->GetComponent<SiliconeInclusion>() : nullptr) {
            // The callback holds a handle and not a bare this, so a swirl that ends after the lump
            // is gone does nothing.
            eng::Ref<RollingSilicone> self(this);
            inclusion->Show(
                color, preMixedColor, half, newAngle,
                [self](SiliconeInclusion* i) {
                    if (self) self->OnInclusionHide(i);
                },
                _inclussionOrder);
            siliconInclusion = go;
            // Being in this list is what keeps RollingStepDone turning the lump until the swirl
            // has ended.
            _colors.emplace_back(inclusion);
        }
    } else if (eng::Material* main = _mainMaterial.get(); main && _wallMaterial) {
        eng::Material* wall = _wallMaterial.get();
        _inclussionOrder = kFirstInclusionOrder;
        _blurProgrwssTW.Complete();
        _blurColorTW.Complete();
        _addedColor = preMixedColor;
        _wallColorTW.Kill();
        SetRandomTexture();
        main->SetFloat("_Angle", newAngle);
        main->SetColor("_BlurColor", _addedColor);
        _blurProgrwssTW =
            eng::TweenFloat(*this, *main, "_ProgressBlur", 1.0f, half).SetEase(eng::Ease::Linear);
        // The wall starts later but ends together with the blur: with half at 2 s, it waits 0.5 s
        // and fades for 1.5 s.
        _wallColorTW =
            eng::TweenColor(*this, *wall, "_MainColor", _mixedColor, half * 0.75f).SetDelay(half * 0.25f);
        const float rotateTime = Settings().RotateTime();
        _blurColorTW = eng::TweenColor(*this, *main, "_BlurColor", _mixedColor, half)
                           .SetEase(eng::Ease::Linear)
                           .OnComplete([this, rotateTime] {
                               // Reads the member at the end of the blend, not the colour the
                               // tween started with: a cube added meanwhile has already changed
                               // _mixedColor.
                               if (auto* w = _wallMaterial.get()) w->SetColor("_MainColor", _mixedColor);
                               if (auto* m = _mainMaterial.get()) {
                                   m->SetColor("_MainColor", _mixedColor);
                                   // The main colour already equals the blurred one here, so
                                   // dropping the blur causes no jump and leaves the material free
                                   // for the next cube.
                                   m->SetFloat("_ProgressBlur", 0.0f);
                               }
                               CheckColors(rotateTime);
                           });
    }
    _checkCheckmarkEvent.Invoke(false);
}

// Called as a swirl ends: the lump takes over the mix which that swirl carried. The swirl is still
// read after it leaves the list, so it must stay alive through this call.
void RollingSilicone::OnInclusionHide(SiliconeInclusion* inclusion) {
    // A wall fade still running would paint over the colour set below.
    _wallColorTW.Kill();
    std::erase_if(_colors,
                  [inclusion](const eng::Ref<SiliconeInclusion>& c) { return !c || c.get() == inclusion; });
    const eng::Color c = inclusion->MixedColor();
    if (auto* m = _mainMaterial.get()) m->SetColor("_MainColor", c);
    if (auto* w = _wallMaterial.get()) w->SetColor("_MainColor", c);
    _mixedColor = c;
    _addedColor = c;
}

// Lets a requested stop take effect when the blend ends, without waiting for the current half
// step; running swirls hold it off.
void RollingSilicone::CheckColors(float /*rotateTime*/) {
    if (RunningInclusions() > 0)
        _isRolling = true;
    else if (_stopTrigger)
        _isRolling = false;
}

void RollingSilicone::SetRandomTexture() {
    const auto& textures = Settings().BlurTextures();
    if (textures.empty() || !_siliconRenderer) return;
    // The upper bound is exclusive: three textures give a pick of 0, 1 or 2.
    const int pick = eng::Engine::Current().random.Range(0, static_cast<int>(textures.size()));
    if (eng::Material* m = _siliconRenderer->material()) m->SetTexture("_BlurTexture", textures[pick].get());
}

void RollingSilicone::ResetColor() {
    _isRolling = false;
    StopAllCoroutines();
    // StopAllCoroutines has just ended any TwistRolling, which would have reported the end of the
    // twist. It is reported here instead, or the GameManager would not hear of it.
    if (_twisting) EndTwist();
    _rotateTW.Kill();
    _blurProgrwssTW.Kill();
    _blurColorTW.Kill();
    _wallColorTW.Kill();
    if (_rollUnwind) {
        _rollUnwind->Stop();
        // Left subscribed, an interrupted unwinding could still bring out the model and start the
        // rolling, and the next feeding would add the handler again.
        _rollUnwind->OnAnimationStoppedEvent.Remove(this, &RollingSilicone::OnUnwindAnimationComplete);
    }
    if (_rollTwist) _rollTwist->OnAnimationStoppedEvent.Remove(this, &RollingSilicone::OnTwisted);
    _stopTrigger = false;
    if (eng::Transform* turning = Turning()) turning->SetRotation(_startRotation);
    if (!_mainMaterial || !_wallMaterial) TakeMaterials();
    if (auto* m = _mainMaterial.get()) {
        m->SetColor("_BlurColor", eng::Color::white());
        m->SetColor("_MainColor", eng::Color::white());
        m->SetFloat("_ProgressBlur", 0.0f);
    }
    if (auto* w = _wallMaterial.get()) w->SetColor("_MainColor", eng::Color::white());
    _addedColor = eng::Color::white();
    _mixedColor = eng::Color::white();
    // The list is emptied before the swirls are destroyed, so an OnInclusionHide raised on the way
    // edits the member and not the list being walked.
    const auto swirls = std::move(_colors);
    _colors.clear();
    for (const auto& c : swirls)
        if (c) c->DestroySelf();
}

// The new tween has no completion handler, so replacing the rolling tween with it ends the chain
// of half steps.
void RollingSilicone::StopRotation() {
    StopAllCoroutines();
    _rotateTW.Kill();
    if (eng::Transform* turning = Turning()) {
        const RollingSettings& s = Settings();
        _rotateTW = eng::Tweens::By(*this)
                        .RotateLocal(*turning, s.StopRotationSilicon(), s.StopRotateTime(),
                                     eng::RotateMode::FastBeyond360)
                        .SetEase(eng::Ease::OutSine);
    }
}

void RollingSilicone::TwistSilicone() {
    if (_siliconeModel) _siliconeModel->SetActive(false);
    StopAllCoroutines();
    eng::GameObject* twist = _rollTwistTransform.get();
    if (twist) {
        // TwistRolling left the previous product turned and moved aside, so the shared object is
        // put back to its start first.
        twist->transform().SetLocalRotation(eng::QuaternionIdentity());
        twist->transform().SetLocalPosition(_twistStartPosition);
    }
    _twisting = true;
    // A black mix is treated as no colour and comes out as a white product.
    if (_mixedColor == eng::Color::black()) _mixedColor = eng::Color::white();
    if (_rollTwistRenderer)
        if (eng::Material* m = _rollTwistRenderer->material()) m->SetColor("_MainColor", _mixedColor);
    if (twist) {
        twist->SetActive(true);
        // The product is announced as the twist begins, before its animation plays; the end
        // follows separately through EndTwist.
        GameManager::OnMouseDownProduct.Invoke(twist->GetComponent<TwistOutPut>());
    }
    if (_rollTwist) {
        _rollTwist->OnAnimationStoppedEvent.Add(this, &RollingSilicone::OnTwisted);
        _rollTwist->Play(machineID);
    }
}

// The flag falls first, so a ResetColor after this point does not report the same twist a second
// time.
void RollingSilicone::EndTwist() {
    _twisting = false;
    if (GameManager* gm = GameManager::Instance()) gm->OnTwistEnd();
    if (ShopTutorialLink* tutorial = ShopTutorialLink::Running()) tutorial->ThrowToManFunc();
}

// Removes itself at once, since TwistSilicone subscribes it again for each product.
void RollingSilicone::OnTwisted(int32_t /*machineID*/) {
    if (_rollTwist) _rollTwist->OnAnimationStoppedEvent.Remove(this, &RollingSilicone::OnTwisted);
    StartCoroutine(TwistRolling());
}

eng::Routine RollingSilicone::TwistRolling() {
    const RollingSettings& s = Settings();
    if (eng::GameObject* twist = _rollTwistTransform.get()) {
        eng::Transform& tr = twist->transform();
        eng::Tweens::By(*this).MoveLocalX(tr, -1.2f, s.TwistMoveTime()).SetEase(s.TwistMoveEase());
        eng::Tweens::By(*this)
            .RotateLocal(tr, s.TwistMoveRotation(), s.TwistMoveTime(), eng::RotateMode::LocalAxisAdd)
            .SetEase(s.TwistMoveEase());
    }
    // Waits 0.1 s beyond the slide, so the end is reported with the product at rest.
    co_await eng::WaitForSeconds{s.TwistMoveTime() + 0.1f};
    EndTwist();
    co_await eng::WaitForSeconds{0.25f};
    // Looked up again after the waits, as the twist object may have gone in the meantime.
    TwistOutPut* product = _rollTwistTransform ? _rollTwistTransform->GetComponent<TwistOutPut>() : nullptr;
    if (eng::HighlightEffect* h = product ? product->highlightEffect.get() : nullptr) {
        h->SetHighlighted(true);
        // Switches between two nearly equal widths, so the value differs at each Refresh: 1.9
        // becomes 2.0, and 2.0 or anything else becomes 1.9.
        h->outlineWidth = h->outlineWidth == 1.9f ? 2.0f : 1.9f;
        h->Refresh();
    }
}

}  // namespace silicone
