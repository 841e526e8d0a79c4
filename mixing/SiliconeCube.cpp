/*
 * Takes a cube from its first tap to its removal. Taps go out as a GameManager event, selecting
 * and deselecting switch the body between held and free, and zone contacts sink it into a machine,
 * push it to a drop point or shrink it away. MarkSent starts a flight timeout that entering a
 * colour zone cancels. The sent and handed-over flags settle what the target machine hears:
 * CubeArrived from the sinking coroutine, or CubeLost from OnDestroy if the cube goes earlier.
 */
#include "mixing/SiliconeCube.h"

#include <cmath>
#include <string>

#include "mixing/DeformControl.h"
#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "mixing/ShopTutorialLink.h"
#include "mixing/SiliconeCubesController.h"
#include "mixing/SoundManagerLink.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/tween.h"

namespace silicone {

ENG_REGISTER(SiliconeCube)

float SiliconeCube::CubeYaw(eng::Color color) {
    if (color == eng::Color(0.0f, 0.0f, 0.39215687f, 0.0f)) return 90.0f;
    // The mean channel, times four, gives the number of quarter turns; alpha plays no part. Pure
    // red: 1/3 * 4 = 1.33, rounded to 1, so 90 degrees. White: 4, so 360.
    const float k = ((color.r + color.g + color.b) / 3.0f) * 4.0f;
    // Halves go to the even neighbour (the default rounding mode).
    return 90.0f * std::nearbyint(k);
}

void SiliconeCube::Setup(SiliconeCubesController* controller, eng::Color color, eng::Component* /*camera*/,
                         bool /*canRespawn*/, int id) {
    _id = id;
    _controller = controller;
    _color = color;
    eng::Transform& tr = transform();
    eng::Vector3 p = tr.localPosition();
    p.y = _startHeight;
    tr.SetLocalPosition(p);
    // A negative id marks the white cube, which keeps the yaw it was made with.
    if (id >= 0) {
        eng::Vector3 e = tr.localEulerAngles();
        e.y = CubeYaw(color);
        tr.SetLocalEulerAngles(e);
    }
    if (_renderer)
        if (eng::Material* m = _renderer->material()) m->SetColor(COLOR_MAIN, color);
}

void SiliconeCube::SetGravity(bool on) {
    if (auto* rb = _rigidbody.get()) rb->SetUseGravity(on);
}

void SiliconeCube::SetDrag(float drag, float angularDrag) {
    if (auto* rb = _rigidbody.get()) {
        rb->SetDrag(drag);
        rb->SetAngularDrag(angularDrag);
    }
}

void SiliconeCube::SetHighlight(bool on) {
    if (auto* h = highlightEffect.get()) h->SetHighlighted(on);
}

// Gravity goes off with the collider, since a cube without one would fall through whatever holds
// it up.
void SiliconeCube::CubeState(bool isEnabled) {
    if (auto* c = _collider.get()) c->SetEnabled(isEnabled);
    SetGravity(isEnabled);
}

void SiliconeCube::OnMouseDown() {
    // Leaving before the tutorial block keeps taps on a cube in flight from reaching the tutorial
    // as well as the event.
    if (_isSent) return;
    if (ShopTutorialLink* tutorial = ShopTutorialLink::Running()) {
        tutorial->ReleaseToMachineFunc();
        tutorial->HideHint(ShopTutorialLink::Hint::ChooseYellow);
        tutorial->HideHint(ShopTutorialLink::Hint::ChooseBlue);
        if (tutorial->NextColor()) {
            tutorial->HideHint(ShopTutorialLink::Hint::ChooseYellow);
            tutorial->HideHint(ShopTutorialLink::Hint::ReleaseToMachine);
        }
    }
    GameManager::OnMouseDownColorCube.Invoke(this);
}

void SiliconeCube::OnSelect() {
    SetHighlight(true);
    SetGravity(false);
    // With gravity off, the strong drag damps the speed left in the body, so a held cube does not
    // drift.
    SetDrag(_moveDrag, _moveDrag);
    eng::Log::Info("OnSelected");
}

void SiliconeCube::OnDeselect() {
    SetHighlight(false);
    SetGravity(true);
    // Fixed values, not those the body had before OnSelect: other drag set on the body is lost
    // after the first deselect.
    SetDrag(3.0f, 1.0f);
}

void SiliconeCube::MarkSent(int32_t machineID) {
    _isSent = true;
    _sentTo = machineID;
    // A negative machineID gets no timeout, and OnDestroy reports no loss for it.
    if (machineID >= 0) Invoke("MissedMachine", kFlightTimeout);
}

void SiliconeCube::MissedMachine() {
    if (_inColorZone) return;
    eng::Log::Info("cube missed machine " + std::to_string(_sentTo));
    // Shrinking ends in DestroySelf, and OnDestroy then tells the machine of the loss.
    OnEnterRespawnZone();
}

void SiliconeCube::OnDestroy() {
    // Covers every way a sent cube can go before the handover, such as the timeout or
    // RemoveAllCubes.
    if (!_isSent || _sentTo < 0 || _handedOver) return;
    if (GameManager* gm = GameManager::Instance())
        if (RollingMachine* machine = gm->Machine(_sentTo)) machine->CubeLost();
}

void SiliconeCube::OnEnterColorZone(int32_t machineID) {
    _inColorZone = true;
    CancelInvoke("MissedMachine");
    if (GameManager* gm = GameManager::Instance())
        if (RollingMachine* machine = gm->Machine(machineID)) machine->OnCubeLanded(_color);
    SetGravity(false);
    if (auto* c = _collider.get()) c->SetEnabled(false);
    SetHighlight(false);
    StartCoroutine(DestroyAnimation(machineID));
    // A backstop behind the coroutine, which with the default times destroys the cube after 0.75 +
    // 0.75 = 1.5 seconds. A _moveInRollerTime above 2 would let this call cut the sinking short,
    // unless OnEnterSilizoneZone has cancelled it.
    Invoke("DestroySelf", 2.0f);
}

eng::Routine SiliconeCube::DestroyAnimation(int32_t machineID) {
    eng::Transform& tr = transform();
    SiliconeCubesController* controller = _controller.get();
    static const std::vector<eng::Ref<eng::Transform>> kNone;
    const auto& points = controller ? controller->AbsorptionPoint() : kNone;
    // Without a valid point the cube stays where it is, but the sounds, machine calls and removal
    // below still run.
    if (machineID >= 0 && static_cast<size_t>(machineID) < points.size() && points[machineID]) {
        const eng::Vector3 a = points[machineID]->position();
        // Moves still running (the jump in, the push to the drop point) go on; tweens step in start
        // order, so this later one has the last word on the position, and their callbacks still run.
        eng::Tweens::By(*this)
            .Move(tr, eng::Vector3(tr.position().x, a.y - _startHeight, a.z), _moveInRollerTime)
            .SetEase(eng::Ease::OutCubic);
    }
    if (DeformControl* d = _deform.get()) {
        d->SetRotateToCamera(true);
        d->PlayDeform(_moveInRollerTime);
        if (SoundManagerLink* sounds = SoundManagerLink::Current())
            sounds->PlayEffect(SoundManagerLink::kDeformation, false, 1.0f);
    }
    GameManager* gm = GameManager::Instance();
    if (gm) {
        if (_id < 0)
            gm->BigCubeSound();
        else
            gm->SmallCubeSound();
    }
    co_await eng::WaitForSeconds{_moveEventTime};
    // Fetched again because the manager may have gone during the wait.
    gm = GameManager::Instance();
    if (_isSent && _sentTo >= 0) {
        // Set before the machine is called, so that if the cube is destroyed from here on,
        // OnDestroy does not also report it lost.
        _handedOver = true;
        if (RollingMachine* machine = gm ? gm->Machine(_sentTo) : nullptr) machine->CubeArrived();
    }
    if (_id < 0) {
        if (gm) gm->OnBigSiliconeFall(machineID);
    } else {
        CubeState(false);
        if (gm) gm->OnColorCubeFall(_color, machineID);
    }
    // Waits out the rest of the sinking move, so _moveEventTime must not exceed _moveInRollerTime.
    co_await eng::WaitForSeconds{_moveInRollerTime - _moveEventTime};
    DestroySelf();
}

void SiliconeCube::OnEnterSilizoneZone() {
    CancelInvoke("DestroySelf");
}

void SiliconeCube::OnEnterMoveZone(bool changeX, int32_t machineID, bool /*moveStepBy*/) {
    SetGravity(false);
    SetDrag(_moveDrag, _moveDrag);
    SetHighlight(false);
    SiliconeCubesController* controller = _controller.get();
    if (!controller) return;
    const auto& points = controller->MoveEndPointsForMachine();
    if (machineID < 0 || static_cast<size_t>(machineID) >= points.size() || !points[machineID]) return;
    eng::Transform& tr = transform();
    const eng::Vector3 p = points[machineID]->position();
    // For a cube at x 2 and a point at (0, 1, 3), changeX moves it to (0, 1, 3); otherwise it
    // keeps its lane and goes to (2, 1, 3).
    const eng::Vector3 to = changeX ? p : eng::Vector3(tr.position().x, p.y, p.z);
    eng::Tweens::By(*this).Move(tr, to, 0.35f);
}

void SiliconeCube::OnEnterRespawnZone() {
    SetGravity(false);
    if (auto* c = _collider.get()) c->SetEnabled(false);
    eng::Tweens::By(*this).Scale(transform(), 0.0f, 0.5f);
    // Matches the length of the shrink; a shorter delay would make the cube vanish while still
    // visible.
    Invoke("DestroySelf", 0.5f);
}

void SiliconeCube::DestroySelf() {
    eng::Destroy(&gameObject());
}

}  // namespace silicone
