/*
 * Turns taps on cubes, machines, products, customers and the bin into the steps of making and
 * handing over a silicone product. The selection lives in currentCube, currentProduct,
 * currentCharacter and currentRollingMachine, and what a tap does depends on what an earlier tap
 * left there. A cube is sent to a machine, its fall adds silicone or colour, a further machine tap
 * cuts the lump and starts the twist, and the product then goes to a customer or the bin. The
 * later methods fade the two looping sound sources and reset machines, cubes and mixer between
 * rounds.
 */
#include "mixing/GameManager.h"

#include "app/EventsManager.h"
#include "mixing/ColorMixer.h"
#include "data/GameInfoLink.h"
#include "mixing/KnifeLink.h"
#include "mixing/ProductCustomer.h"
#include "mixing/RollingMachine.h"
#include "mixing/RollingSilicone.h"
#include "mixing/ShopTutorialLink.h"
#include "mixing/SiliconeCube.h"
#include "mixing/SiliconeCubesController.h"
#include "mixing/SoundManagerLink.h"
#include "mixing/TrashController.h"
#include "mixing/TwistOutPut.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/highlight.h"
#include "platform/tween/TweenAudio.h"

namespace silicone {

ENG_REGISTER(GameManager)

namespace {
// A catalogue effect on the sound manager's own source; taps answer every time, not once a second.
void Effect(int sound) {
    SoundManagerLink::PlayEffectNow(sound);
}
}  // namespace

// ---- lifecycle --------------------------------------------------------------------------------

void GameManager::Awake() {
    // This event is joined in Awake, while the tap events wait until Start has finished
    // initializing, so the two groups are also removed separately in OnDestroy.
    EventsManager::OnClearSilicone.Add(this, &GameManager::OnClearSilicone);
    InitManager();
}

void GameManager::Start() {
    Initialize(-1);
    OnMouseDownMachine.Add(this, &GameManager::CubeToMachine);
    OnMouseDownColorCube.Add(this, &GameManager::OnDownCube);
    OnMouseDownCustomer.Add(this, &GameManager::SiliconeToCharacter);
    OnMouseDownProduct.Add(this, &GameManager::OnDownProduct);
    OnMouseDownTrash.Add(this, &GameManager::ProductToTrash);
    subscribed_ = true;
}

void GameManager::OnDestroy() {
    EventsManager::OnClearSilicone.Remove(this, &GameManager::OnClearSilicone);
    // An object destroyed before its Start has no tap handlers to remove; the flag is set once all
    // five are added.
    if (!subscribed_) return;
    OnMouseDownMachine.Remove(this, &GameManager::CubeToMachine);
    OnMouseDownColorCube.Remove(this, &GameManager::OnDownCube);
    OnMouseDownCustomer.Remove(this, &GameManager::SiliconeToCharacter);
    OnMouseDownProduct.Remove(this, &GameManager::OnDownProduct);
    OnMouseDownTrash.Remove(this, &GameManager::ProductToTrash);
    subscribed_ = false;
}

RollingMachine* GameManager::Machine(int32_t machineID) const {
    // An ID of -1 or one past the end gives null instead of reading outside the list, so callers
    // must check the result. With two machines, IDs 0 and 1 are valid and 2 gives null.
    if (machineID < 0 || static_cast<size_t>(machineID) >= _rollingMachine.size()) return nullptr;
    return _rollingMachine[machineID].get();
}

SiliconeCube* GameManager::CurrentCube() const {
    return currentCube.get();
}
TwistOutPut* GameManager::CurrentProduct() const {
    return currentProduct.get();
}
RollingMachine* GameManager::CurrentRollingMachine() const {
    return currentRollingMachine.get();
}
ColorMixer* GameManager::Mixer() const {
    return _colorMixer.get();
}
SiliconeCubesController* GameManager::CubesController() const {
    return _siliconeCubesController.get();
}

bool GameManager::AcceptsWhiteSilicone(const RollingMachine* machine) {
    // A machine can take a white portion only while it is active, holds none, is not still taking
    // one in, and has no finished product showing at its outlet.
    if (!IsActive(machine) || machine->HasWhiteSilicone() || machine->IsTakingSilicone()) return false;
    const TwistOutPut* out = machine->twistOut.get();
    return !(out && out->gameObject().activeInHierarchy());
}

bool GameManager::IsActive(const RollingMachine* machine) {
    return machine && machine->isActiveAndEnabled();
}

void GameManager::SetHighlight(RollingMachine* machine, bool on) {
    // A null machine or one without an effect is ignored, which lets tween callbacks pass a
    // reference that may have gone.
    if (eng::HighlightEffect* h = machine ? machine->highlightEffect.get() : nullptr) h->SetHighlighted(on);
}

// ---- shop mode --------------------------------------------------------------------------------

void GameManager::StartGame(int32_t machineID) {
    // Setup also puts the mixer's current colour back to white, so starting a game drops the mix
    // held there.
    if (ColorMixer* mixer = _colorMixer.get()) mixer->Setup(eng::Color::white());
    PlayMachineSound();
    // An ID of -1 starts each active machine; any other ID starts that one machine if it exists
    // and is active.
    if (machineID == -1) {
        for (const auto& m : _rollingMachine)
            if (IsActive(m.get())) m->StartRolling();
    } else if (RollingMachine* m = Machine(machineID); IsActive(m)) {
        m->StartRolling();
    }
}

void GameManager::CubeToMachine(int32_t machineID) {
    RollingMachine* machine = Machine(machineID);
    // The old highlight goes off before the reference is replaced, since afterwards nothing here
    // could reach that machine.
    if (RollingMachine* before = currentRollingMachine.get()) SetHighlight(before, false);
    currentRollingMachine = machine;
    if (!machine) return;

    SiliconeCube* cube = currentCube.get();
    // With no cube in hand, a machine tap means cut or pick up. The cooldown is tested first, so a
    // tap during it is answered but never cuts.
    if (!cube) {
        if (machine->hasCoolDown) {
            machine->AnswerEarlyTap();
            return;
        }
        // Silicone that is still white has no colour mixed in yet, so the tap does nothing.
        if (machine->currentColor == eng::Color::white()) return;
        // The lump has already left this machine, so the tap counts as one on its product. If
        // there is no outlet, the handler gets null and clears the product selection.
        if (!machine->HasWhiteSilicone()) {
            OnMouseDownProduct.Invoke(machine->twistOut.get());
            return;
        }
        OnKnifeEnd(machineID);
        return;
    }
    // The white cube is a portion of base silicone: it goes only into a machine that has none.
    const bool white = cube->ID() < 0;
    // A refused cube stays selected, so the player can still tap another machine.
    if (white ? !AcceptsWhiteSilicone(machine) : !machine->HasWhiteSilicone()) return;

    cube->OnSelect();
    // The mark makes OnDownCube ignore this cube from now on, so it cannot be picked up again in
    // mid-flight.
    cube->MarkSent(machineID);
    Effect(SoundManagerLink::kDeformation);
    // A colour cube's cooldown starts with its send; the white portion has none, and leaves its place
    // empty (a second portion on the table would feed the machine again over its mix).
    if (!white) {
        machine->CubeSent();
        if (SiliconeCubesController* cubes = _siliconeCubesController.get())
            cubes->RespawnCube(cube->ID(), false);
    }
    SetHighlight(machine, true);
    // The cube's own position is the fallback when the machine has no drop point; the cube then
    // jumps close to where it stands.
    eng::Vector3 target = cube->transform().position();
    if (SiliconeCubesController* cubes = _siliconeCubesController.get()) {
        const auto& drops = cubes->MoveEndPointsForMachine();
        if (static_cast<size_t>(machineID) < drops.size() && drops[machineID])
            target = drops[machineID]->position();
    }
    // The sideways shift spreads the landing points. A drop point at x 2, y 0 with r at 0.5 gives
    // a landing at x 2.5, y 1.
    const float r = engine().random.Range(-1.01f, 1.01f);
    target += eng::Vector3(r, 1.0f, 0.0f);
    eng::Ref<RollingMachine> m(machine);
    eng::Tweens::By(*this).Jump(cube->transform(), target, 2.2f, 1, 0.3f).OnComplete([m] {
        SetHighlight(m.get(), false);
    });
    // Only the selection is cleared; the cube flies on. The next machine tap is then read as a cut
    // or a pick-up.
    currentCube.reset();
}

void GameManager::OnKnifeEnd(int32_t machineID) {
    RollingMachine* machine = Machine(machineID);
    if (!machine) return;
    // CubeToMachine calls this only for a machine that has silicone, so the outlet punch in the
    // other branch serves other callers. In this branch the lump's swirl and model are hidden
    // before the twist starts.
    if (machine->HasWhiteSilicone()) {
        if (RollingSilicone* lump = machine->Silicone()) {
            if (eng::GameObject* swirl = lump->SiliconInclusion()) swirl->SetActive(false);
            if (eng::GameObject* model = lump->SiliconeModel()) model->SetActive(false);
        }
        eng::Haptics::Pulse(eng::HapticType::RigidImpact);
        Effect(SoundManagerLink::kSiliconeCut);
        machine->StartRolling();
        machine->TwistSilicone();
        PlayMachineSound();
        EventsManager::SendKnifeReachEnd();
    } else {
        PunchOutlet(*machine, true);
    }
}

void GameManager::PunchOutlet(RollingMachine& machine, bool killFirst) {
    TwistOutPut* out = machine.twistOut.get();
    if (!out) return;
    eng::Transform& tr = out->transform();
    // Killing the running tweens keeps an earlier punch from pulling at the same scale. The scale
    // is then set to 1 so that the new punch does not start from a half-finished size.
    if (killFirst) eng::Tweens::KillTarget(tr);
    tr.SetLocalScale(eng::Vector3(1.0f));
    eng::Ref<eng::Transform> handle(&tr);
    eng::Tweens::By(*this).PunchScale(tr, eng::Vector3(0.5f), 0.2f, 10, 1.0f).OnComplete([handle] {
        if (handle) handle->SetLocalScale(eng::Vector3(1.0f));
    });
}

void GameManager::TwistPunchScale(int32_t machineID) {
    // Running tweens on the outlet are left alone here, unlike in the punch from OnKnifeEnd.
    if (RollingMachine* m = Machine(machineID)) PunchOutlet(*m, false);
}

void GameManager::OnDownCube(SiliconeCube* cube) {
    // A sent cube is ignored before anything else, so tapping it does not disturb the current
    // selection. A null cube passes this test and just deselects.
    if (cube && cube->IsSent()) return;
    SiliconeCube* selected = currentCube.get();
    if (selected && selected != cube) selected->OnDeselect();
    if (!cube) return;
    if (cube != selected) {
        Effect(SoundManagerLink::kButtonClick);
        cube->OnSelect();
        currentCube = cube;
        eng::Transform& tr = cube->transform();
        // The lift is measured from the slot, not from the cube, so repeated or early taps do not
        // add up. A slot at height 1 lifts the cube to 1.5 even if it is still at 1.3 on its way
        // down.
        const float slotHeight = tr.parent() ? tr.parent()->position().y : tr.position().y;
        eng::Tweens::By(*this).MoveY(tr, slotHeight + 0.5f, 0.2f).SetEase(eng::Ease::InOutCubic);
    } else {
        cube->OnDeselect();
        currentCube.reset();
    }
}

void GameManager::OnDownProduct(TwistOutPut* product) {
    // A product already on its way to a customer or the bin cannot be selected again.
    if (product && product->IsSent()) return;
    TwistOutPut* selected = currentProduct.get();
    if (selected && selected != product) {
        if (ProductCustomer* customer = ProductCustomer::Of(currentCharacter.get()))
            customer->SetHighlight(false);
        if (eng::HighlightEffect* h = selected->highlightEffect.get()) h->SetHighlighted(false);
        if (eng::HighlightEffect* h = product ? product->highlightEffect.get() : nullptr)
            h->SetHighlighted(true);
    }
    // A held cube is put down, otherwise the next machine tap would try to send it instead of
    // cutting.
    if (SiliconeCube* cube = currentCube.get()) {
        cube->OnDeselect();
        currentCube.reset();
    }
    currentProduct = product;
}

void GameManager::SiliconeToCharacter(ProductCustomer* character) {
    if (ProductCustomer* before = ProductCustomer::Of(currentCharacter.get())) before->SetHighlight(false);
    // The customer is remembered even when no product is selected; the method then stops without
    // serving.
    currentCharacter = character ? &character->CustomerComponent() : nullptr;
    TwistOutPut* product = currentProduct.get();
    if (!character || !product || character->GiveColorColorBool()) return;

    const eng::Vector3 p = character->CustomerComponent().transform().position();
    if (eng::HighlightEffect* h = product->highlightEffect.get()) h->SetHighlighted(false);
    eng::Transform& from = product->transform();
    // A copy makes the flight while the real product stays behind to run the serving coroutine.
    eng::GameObject* copy = eng::Instantiate(product->gameObject(), from.position(), from.rotation());
    if (copy) {
        // The copy leaves the outlet's holder: it keeps the size the product shows.
        copy->transform().SetLocalScale(from.lossyScale());
        eng::Ref<eng::GameObject> handle(copy);
        // The flight ends 0.65 seconds after the tap, 0.2 of delay and 0.45 of jump, and the copy
        // is destroyed then. The scaling below uses the same delay and duration, so both end
        // together.
        eng::Tweens::By(*this)
            .Jump(copy->transform(), p + eng::Vector3(0.0f, 2.5f, 0.0f), 1.5f, 1, 0.45f)
            .SetDelay(0.2f)
            .OnComplete([handle] {
                if (handle) eng::Destroy(handle.get());
            });
        // It arrives the size of the toy the customer carries away, not over the whole customer.
        if (const float carried = character->CarriedToyScale(); carried > 0.0f)
            eng::Tweens::By(*this).Scale(copy->transform(), carried, 0.45f).SetDelay(0.2f);
    }
    // Marked before the coroutine starts, so a tap during serving cannot select the product a
    // second time.
    product->MarkSent();
    product->StartCoroutine(product->ServeProductWithTime(character));
    character->SetHighlight(false);
    currentProduct.reset();
    currentCharacter.reset();
}

void GameManager::ProductToTrash(TrashController* trash) {
    TwistOutPut* product = currentProduct.get();
    if (!product || !trash) return;
    // Cleared before the flight, so a second tap on the bin finds no product and starts no second
    // jump.
    currentProduct.reset();
    product->MarkSent();
    eng::Transform& tr = product->transform();
    // The shrink takes 0.2 of the 0.3 seconds of flight, so the product is gone from sight before
    // it lands. The callback has to set the scale back to 1, since nothing here destroys the
    // object and it would stay invisible.
    eng::Tweens::By(*this).Scale(tr, 0.0f, 0.2f);
    eng::Ref<TwistOutPut> p(product);
    eng::Ref<TrashController> bin(trash);
    eng::Tweens::By(*this)
        .Jump(tr, trash->transform().position() + eng::Vector3(0.0f, 1.0f, 0.0f), 1.0f, 1, 0.3f)
        .OnComplete([p, bin] {
            if (!p) return;
            p->transform().SetLocalPosition(eng::Vector3(1.0f));
            p->transform().SetLocalScale(eng::Vector3(1.0f));
            Effect(SoundManagerLink::kDeformation);
            p->TrashProduct(bin.get());
            if (eng::HighlightEffect* h = p->highlightEffect.get()) h->SetHighlighted(false);
        });
}

void GameManager::OnColorCubeFall(eng::Color color, int32_t machineID) {
    RollingMachine* machine = Machine(machineID);
    // A cube that falls into a missing or inactive machine adds no colour and sends no event.
    if (!IsActive(machine)) {
        eng::Log::Info("Machine Active False");
        return;
    }
    if (ShopTutorialLink* tutorial = ShopTutorialLink::Running()) {
        tutorial->CutSiliconeFunc();
        tutorial->SetNextColor(true);
    }
    eng::Haptics::Pulse(eng::HapticType::MediumImpact);
    // The machine gets the colour before the event goes out, so listeners are told of a colour
    // already handed over.
    machine->AddColor(color);
    EventsManager::SendColorCubeFall(color);
}

void GameManager::OnBigSiliconeFall(int32_t machineID) {
    RollingMachine* machine = Machine(machineID);
    if (!IsActive(machine)) return;
    // A second portion while the first is still being taken in is dropped (the purchase restore
    // fires machine 1's completion event once more).
    if (machine->IsTakingSilicone()) return;
    // Machines made active after the first frame (restored or bought) start their rollers here.
    machine->StartRolling();
    machine->AddWhiteSilicone();
    BigCubeSound();  // the squish of fresh silicone rolling in
}

void GameManager::CreateCubes(int32_t machineID) {
    if (ShopTutorialLink* tutorial = ShopTutorialLink::Running()) tutorial->ChooseBlueFunc();
    if (RollingMachine* machine = Machine(machineID)) machine->CleanWhiteSilicone();
    EventsManager::SendMixingStarted();
    // The cubes are requested last, after the machine is cleaned and the start of mixing is
    // announced.
    if (SiliconeCubesController* cubes = _siliconeCubesController.get()) cubes->GenerateAllCubes(cubeColors);
}

void GameManager::OnTwistEnd() {
    StopMachineSound(0.1f);
    EventsManager::SendMixingFinished();
}

void GameManager::OnOutPutServed(int32_t machineID) {
    // An unknown machine resets nothing and plays no sound.
    if (RollingMachine* machine = Machine(machineID)) {
        machine->ResetSilicone();
        BigCubeSound();
    }
}

void GameManager::OnRollingStopped() {
    // The hum fades more slowly than the silicone sound, 0.6 against 0.4 seconds, and the knife is
    // shown at once without waiting for either.
    StopMachineSound(0.6f);
    FadeSilicone(0.0f, 0.4f);
    if (KnifeLink* knife = KnifeLink::Of(_knifeSystem.get())) knife->Show();
}

// ---- sounds -----------------------------------------------------------------------------------

void GameManager::PlayMachineSound() {
    eng::AudioSource* source = _machineAS.get();
    if (!source) return;
    // A fade-out still running has to be killed: its completion would stop the source that is
    // being started here.
    eng::Tweens::KillTarget(*source);
    source->SetVolume(0.0f);
    // The hum is stopped at the end of every twist; the next fade-in has to start it again.
    if (!source->isPlaying()) source->Play();
    eng::TweenFade(*this, *source, 1.0f, 0.5f);
}

void GameManager::StopMachineSound(float stopTime) {
    eng::AudioSource* source = _machineAS.get();
    if (!source) return;
    eng::Tweens::KillTarget(*source);
    eng::Ref<eng::AudioSource> handle(source);
    // The source is stopped in the callback, once the volume has reached 0; stopping it at once
    // would cut the fade off. PlayMachineSound can cancel this by killing the tween.
    eng::TweenFade(*this, *source, 0.0f, stopTime).OnComplete([handle] {
        if (handle) handle->Stop();
    });
}

void GameManager::FadeSilicone(float volume, float duration) {
    // One handle holds the latest fade of the silicone source, so a new fade replaces the old one
    // and the two never pull the volume in different directions.
    _siliconeTN.Kill();
    if (eng::AudioSource* source = _siliconeAS.get())
        _siliconeTN = eng::TweenFade(*this, *source, volume, duration);
}

void GameManager::PlaySiliconeSound() {
    FadeSilicone(1.0f, 0.2f);
}
void GameManager::StopSiliconeSound() {
    FadeSilicone(0.0f, 0.2f);
}
void GameManager::StopSiliconeSoundDelayed() {
    // Invoke reaches this method by name, so the strings in SmallCubeSound and BigCubeSound must
    // change with it.
    FadeSilicone(0.0f, 0.5f);
}

void GameManager::SmallCubeSound() {
    // Dropping the pending stop makes each cube restart the wait. Cubes at 0 and 2 seconds let the
    // sound run until 5 seconds, where the first timer alone would have faded it at 3.
    CancelInvoke("StopSiliconeSoundDelayed");
    Invoke("StopSiliconeSoundDelayed", 3.0f);
    PlaySiliconeSound();
}

void GameManager::BigCubeSound() {
    if (SoundManagerLink* sounds = SoundManagerLink::Current())
        sounds->PlaySound(SoundManagerLink::kSiliconeRolling, _siliconeAS.get(), false);
    // Both cube sounds share this one timer and the later call decides. A big cube at 0 seconds
    // followed by a small one at 1 fades at 4 seconds, not at 6.
    CancelInvoke("StopSiliconeSoundDelayed");
    Invoke("StopSiliconeSoundDelayed", 6.0f);
    PlaySiliconeSound();
}

// ---- level mode -------------------------------------------------------------------------------

void GameManager::OnClearSilicone(int32_t machineID) {
    RollingMachine* machine = Machine(machineID);
    if (!IsActive(machine)) return;
    if (KnifeLink* knife = KnifeLink::Of(_knifeSystem.get())) knife->Hide();
    // CreateCubes cleans the machine once more, so cleaning must be harmless on a machine that is
    // already clean. The old cubes are removed before it asks for new ones.
    machine->CleanWhiteSilicone();
    if (SiliconeCubesController* cubes = _siliconeCubesController.get()) cubes->RemoveAllCubes();
    if (ColorMixer* mixer = _colorMixer.get()) mixer->ResetCurrentColor();
    CreateCubes(machineID);
}

void GameManager::OnRestoringFinished(int32_t machineID) {
    // An ID of -1 removes silicone from no machine, yet StartGame at the end then starts all the
    // active ones.
    if (RollingMachine* machine = Machine(machineID)) machine->RemoveWhiteSilicone();
    if (SiliconeCubesController* cubes = _siliconeCubesController.get()) {
        cubes->RemoveAllCubes();
        cubes->ShowWhiteSilicone();
    }
    if (ColorMixer* mixer = _colorMixer.get()) mixer->ResetCurrentColor();
    StartGame(machineID);
}

void GameManager::OnNextClick(int32_t machineID) {
    if (SiliconeCubesController* cubes = _siliconeCubesController.get()) cubes->RemoveAllCubes();
    // The cubes are cleared whatever the ID is; only the stop depends on a valid machine.
    if (RollingMachine* machine = Machine(machineID)) machine->Stop();
}

void GameManager::OnGetRewardButtonPressed() {
    if (GameInfoLink* info = GameInfoLink::Current()) {
        // The money is added before the reload, which replaces the running scene. Without a game
        // info link neither happens.
        info->AddMoney(100);
        info->ReloadScene();
    }
}

void GameManager::OnFullRestartBtnClick() {
    if (GameInfoLink* info = GameInfoLink::Current()) info->ReloadScene();
}

void GameManager::OnMainMenuPressed() {
    if (GameInfoLink* info = GameInfoLink::Current()) info->LoadScene("MainMenu");
}

}  // namespace silicone
