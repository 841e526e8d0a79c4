/*
 * Turns the level's milestones into places, poses and parents for one hand transform.
 * OnTutorialStarted sets up the first phase and OnTutorialStepDone drives the later ones. The
 * colouring phase runs on a list of colour counts: PrepareSiliconeCubes fills it, Step_CubeColored
 * lowers it and CheckSiliconeCubes reads it to choose the next cube. _isMachineSelected records
 * that the hand has been sent to the machine, and holds it there until the cube is coloured. A new
 * hand move kills the running one, so the latest call wins. Once _isTutorialDone is set, the
 * level's reports are ignored.
 */
#include "tutorial/TutorialManager.h"

#include <fmt/format.h>

#include "data/GameInfo.h"
#include "data/Stage.h"
#include "level/RestoringHUD.h"
#include "mixing/GameManager.h"
#include "mixing/SiliconeCube.h"
#include "mixing/SiliconeCubesController.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "tutorial/CutHelper.h"
#include "tutorial/SiliconeHelper.h"
#include "tutorial/TutorialHand.h"

namespace silicone {

ENG_REGISTER(TutorialManager)

void TutorialManager::Awake() {
    // The moves below act on _hand and do nothing while it is null, so a scene without a
    // TutorialHand still runs through the steps.
    if (TutorialHand* hand = _tutorialHand.get()) _hand = &hand->transform();
}

void TutorialManager::OnDestroy() {
    KillHandTweens();
}

// ---- inputs -----------------------------------------------------------------------------------

void TutorialManager::OnTutorialStarted() {
    if (_isTutorialDone) return;
    eng::Log::Info("LevelTutorial: started");
    PrepareFirstPhase();
}

void TutorialManager::OnTutorialStepDone(TutorialStep step) {
    if (_isTutorialDone) return;
    TutorialHand* hand = _tutorialHand.get();
    switch (step) {
        case TutorialStep::Step_WhiteSiliconeAdded:
            ResetHand();
            break;
        case TutorialStep::Step_CubesGenerated:
            _isMachineSelected = false;
            _isWhiteSiliconeFalled = true;
            // The order matters: the list must be filled before a cube can be chosen from it, and
            // _isFirstTimeCubeFall is cleared only after the moves, so that the hand's first trip
            // to a cube takes zero time and later ones take _moveTime.
            PrepareSiliconeCubes();
            CheckSiliconeCubes();
            MoveToSiliconeCube(_siliconeCube.get());
            _tutorialState = TutorialState::SiliconeColoring;
            _isFirstTimeCubeFall = false;
            break;
        case TutorialStep::Step_CubeFall:
            // Until the cubes are generated the list is empty, and a check would only send the
            // hand back to its rest pose.
            if (_isWhiteSiliconeFalled) CheckSiliconeCubes();
            break;
        case TutorialStep::Step_CubeColored:
            // Lowers the count of the pointed cube's colour, then frees the hand. The next
            // Step_CubeFall relies on both: with a count of 2, the first colouring leaves 1 and
            // the same colour is pointed at again; the second leaves 0 and the choice passes to
            // the next colour in the list.
            if (const SiliconeCube* cube = _siliconeCube.get()) {
                for (auto& [color, left] : _siliconeCubes)
                    if (color == cube->Color()) {
                        // A count never goes below 0: a spent colour is never pointed at again.
                        if (left > 0) --left;
                        break;
                    }
            }
            _isMachineSelected = false;
            break;
        case TutorialStep::Step_NextPressed:
            _tutorialState = TutorialState::SiliconeSlicing;
            if (hand) hand->SetStartRotation();
            ResetHand();
            break;
        case TutorialStep::Step_ShowKnife:
            MoveToKnife();
            break;
        case TutorialStep::Step_KnifeEnd:
            // MoveToKnife put the hand under the grip's parent; it comes back here so that it no
            // longer follows that parent.
            ParentHand(&transform());
            if (CutHelper* cut = _cutHelper.get()) cut->StopAnimation();
            ResetHand();
            break;
        case TutorialStep::Step_Restoring: {
            SiliconeHelper* helper = _siliconeHelper.get();
            if (helper) helper->gameObject().SetActive(true);
            if (eng::Transform* movement = helper ? helper->Movement() : nullptr) ParentHand(movement);
            // A move still running would pull the hand away from the position set next.
            KillHandTweens();
            if (eng::Transform* ref = _siliconeHandReference.get(); ref && _hand) _hand->SetPosition(ref->position());
            if (helper) helper->StartAnimation();
            if (hand) hand->SetRestoringRotation();
            if (_hand) _hand->SetLocalScale(eng::Vector3(0.9f));
            break;
        }
        case TutorialStep::Step_HideRestoring:
            if (SiliconeHelper* helper = _siliconeHelper.get()) {
                helper->StopAnimation();
                // The hand leaves the helper's movement transform before the helper is switched
                // off; if that transform sits below the helper, the hand would otherwise vanish
                // with it.
                ParentHand(&transform());
                helper->gameObject().SetActive(false);
            } else {
                ParentHand(&transform());
            }
            // Undoes the 0.9 scale set by Step_Restoring.
            if (_hand) _hand->SetLocalScale(eng::Vector3(1.0f));
            if (hand) hand->SetStartRotation();
            ResetHand();
            break;
        case TutorialStep::Step_RestoringEnd:
            if (RestoringHUD* hud = _restoringHUD.get()) hud->ShowHideContainer();
            // The bob has been off since MoveToKnife stopped it.
            if (hand) hand->StartAnimation();
            if (hand) hand->SetFinalRotation();
            KillHandTweens();
            if (eng::Transform* ref = _completeHandReference.get(); ref && _hand) _hand->SetPosition(ref->position());
            break;
        default:
            break;
    }
}

void TutorialManager::OnSiliconeCubeSelected() {
    if (_isTutorialDone) return;
    if (_tutorialState != TutorialState::SiliconeAdding && _tutorialState != TutorialState::SiliconeColoring)
        return;
    // Only what the hand points at may be taken: another cube goes back to its slot at once.
    GameManager* gm = GameManager::Instance();
    if (SiliconeCube* held = gm ? gm->CurrentCube() : nullptr) {
        // If the expected cube is null, any held cube is refused.
        const SiliconeCube* allowed =
            _tutorialState == TutorialState::SiliconeAdding ? _whiteSilicone.get() : _siliconeCube.get();
        if (held != allowed) {
            gm->OnDownCube(held);
            return;
        }
    }
    // Further selections don't restart the move to the machine. The flag is cleared when the cubes
    // are generated and after each colouring.
    if (_isMachineSelected) return;
    _isMachineSelected = true;
    if (eng::Transform* machine = _machineHandReference.get()) MoveHandToTarget(*machine, _moveTime);
}

void TutorialManager::OnCheckDone(bool isCorrect) {
    // -1 means that no check is awaited: it is the starting value and the one set when the hand
    // goes to Next, so further reports can't fire the event again. From 2, two incorrect reports
    // give 0, and a correct one then leads to Next.
    if (_isTutorialDone || _cubesLeft < 0) return;
    if (!isCorrect) {
        --_cubesLeft;
    } else if (_cubesLeft == 0) {
        _cubesLeft = -1;
        MoveToNextButton();
    }
}

void TutorialManager::OnGameOver() {
    if (_isTutorialDone) return;
    ResetHand();
    _isTutorialDone = true;
    if (eng::GameObject* skip = _skipControl.get()) skip->SetActive(false);
    if (SiliconeCubesController* cubes = _siliconeCubesController.get()) cubes->OnGameOver();
    if (GameInfo::User::isInitialized) GameInfo::User::SetTutorialState(true);
    eng::Log::Info("LevelTutorial: done");
}

void TutorialManager::SkipTutorial() {
    // A second press before the scene has gone would record and reload once more.
    if (_isTutorialDone) return;
    _isTutorialDone = true;
    // The done state is recorded before the scene is loaded again, and only if the user data has
    // been initialized.
    if (GameInfo::User::isInitialized) GameInfo::User::SetTutorialState(true);
    eng::Log::Info("LevelTutorial: skipped");
    eng::SceneManager& scenes = engine().scenes;
    if (const eng::Scene* active = scenes.GetActiveScene()) scenes.LoadScene(active->buildIndex());
}

// ---- phases -----------------------------------------------------------------------------------

void TutorialManager::PrepareFirstPhase() {
    _tutorialState = TutorialState::SiliconeAdding;
    SiliconeCubesController* cubes = _siliconeCubesController.get();
    // Must be set before MoveToWhiteSilicone below, which reads it, and before a selection is
    // compared with it.
    _whiteSilicone = cubes ? cubes->WhiteSilicone() : nullptr;
    // While the hand leads, a cube sent to the machine leaves its slot empty.
    if (cubes) cubes->SetTutorialDone(false);
    if (TutorialHand* hand = _tutorialHand.get()) hand->StartAnimation();
    MoveToWhiteSilicone();
}

void TutorialManager::PrepareSiliconeCubes() {
    _cubesLeft = 0;
    _siliconeCubes.clear();
    SiliconeCubesController* cubes = _siliconeCubesController.get();
    // Without a controller or a stage the list stays empty and _cubesLeft is 0, not -1, so a
    // correct check leads straight to Next.
    if (!cubes || !_stage) return;
    for (const auto& ref : cubes->SiliconeCubes()) {
        const SiliconeCube* cube = ref.get();
        if (!cube || !_stage->GetGoodColor(cube->Color())) continue;
        // One entry per colour, however many cubes share it: two red cubes and a blue one, all in
        // the recipe, give two entries and a _cubesLeft of 2. The amount for each colour comes
        // from the stage, not from counting cubes.
        bool known = false;
        for (const auto& entry : _siliconeCubes) known = known || entry.first == cube->Color();
        if (known) continue;
        ++_cubesLeft;
        _siliconeCubes.emplace_back(cube->Color(), _stage->GetAmount(cube->Color()));
    }
}

void TutorialManager::CheckSiliconeCubes() {
    // Chooses the first colour with a count left, so the list's order is the lesson's order:
    // counts of 0, 2 and 1 select the second entry. With nothing left, _siliconeCube stays null
    // and the hand goes to rest.
    _siliconeCube.reset();
    SiliconeCubesController* cubes = _siliconeCubesController.get();
    for (const auto& [color, left] : _siliconeCubes) {
        if (left == 0) continue;
        SiliconeCube* cube = cubes ? cubes->GetSiliconeCube(color) : nullptr;
        _siliconeCube = cube;
        if (cube) cube->CubeState(true);
        // While a cube is on its way to the machine the choice is still updated, but the hand
        // stays put and no cube is removed.
        if (!_isMachineSelected) {
            MoveToSiliconeCube(cube);
            if (cubes) cubes->RemoveCube(color);
        }
        return;
    }
    ResetHand();
}

// ---- hand moves -------------------------------------------------------------------------------

void TutorialManager::KillHandTweens() {
    _handMoveTW.Kill();
    _handRotateTW.Kill();
}

// A null parent leaves the hand where it is, as does the parent it already has.
void TutorialManager::ParentHand(eng::Transform* parent) {
    if (eng::Transform* hand = _hand.get(); hand && parent && hand->parent() != parent) hand->SetParent(parent, true);
}

void TutorialManager::HandState(bool isEnabled) {
    if (eng::Transform* hand = _hand.get()) hand->gameObject().SetActive(isEnabled);
}

void TutorialManager::MoveHandToTarget(const eng::Transform& target, float moveTime) {
    eng::Transform* hand = _hand.get();
    if (!hand) return;
    KillHandTweens();
    if (moveTime < 0.0f) moveTime = _moveTime;
    _handMoveTW = eng::Tweens::By(*this).Move(*hand, target.position(), moveTime).SetEase(_moveEase);
}

void TutorialManager::ResetHand() {
    // Runs before the null checks, so a missing rest reference still stops the hand, which then
    // stays where it is.
    KillHandTweens();
    eng::Transform* hand = _hand.get();
    const eng::Transform* rest = _startPointReference.get();
    if (!hand || !rest) return;
    hand->SetPosition(rest->position());
    hand->SetRotation(rest->rotation());
}

void TutorialManager::MoveToWhiteSilicone() {
    const SiliconeCube* white = _whiteSilicone.get();
    if (const eng::Transform* ref = white ? white->HandReference() : nullptr) MoveHandToTarget(*ref, 0.0f);
}

void TutorialManager::MoveToSiliconeCube(SiliconeCube* cube) {
    if (const eng::Transform* ref = cube ? cube->HandReference() : nullptr)
        MoveHandToTarget(*ref, _isFirstTimeCubeFall ? 0.0f : _moveTime);
}

void TutorialManager::MoveToMachine() {
    if (const eng::Transform* machine = _machineHandReference.get()) MoveHandToTarget(*machine, _moveTime);
}

void TutorialManager::MoveToNextButton() {
    if (TutorialHand* hand = _tutorialHand.get()) hand->SetNextRotation();
    // Zero time, to match the rotation above, which is set at once. The event fires even if the
    // hand or the button reference is missing.
    if (const eng::Transform* next = _nextButtonHandReference.get()) MoveHandToTarget(*next, 0.0f);
    _onCubesDoneEvent.Invoke();
}

void TutorialManager::MoveToKnife() {
    if (TutorialHand* hand = _tutorialHand.get()) hand->StopAnimation();
    if (CutHelper* cut = _cutHelper.get()) cut->StartAnimation();
    eng::Transform* grip = _knifeHandReference.get();
    if (!grip) return;
    // Sharing the grip's parent makes the hand follow that parent's motion after the move has
    // ended.
    ParentHand(grip->parent());
    MoveHandToTarget(*grip, 0.0f);
}

void TutorialManager::StartMovementHandler(eng::Transform* targetOne, eng::Transform* targetTwo, bool toTargetOne) {
    // Two handlers at once would keep killing each other's moves.
    StopMovementHandler();
    _movementHandler = StartCoroutine(MovementHandler(targetOne, targetTwo, toTargetOne));
}

void TutorialManager::StopMovementHandler() {
    StopCoroutine(_movementHandler);
}

eng::Routine TutorialManager::MovementHandler(eng::Ref<eng::Transform> targetOne, eng::Ref<eng::Transform> targetTwo,
                                              bool toTargetOne) {
    for (;;) {
        // The references are held by value and resolved anew on each pass, since a target may go
        // away during the wait. A missing target costs its turn but not the wait, which is the
        // loop's only suspension point: without it the loop would never yield.
        if (const eng::Transform* target = (toTargetOne ? targetOne : targetTwo).get())
            MoveHandToTarget(*target, _moveTime);
        co_await eng::WaitForSeconds{_moveTime};
        toTargetOne = !toTargetOne;
    }
}

void TutorialManager::Loop() {
    eng::Transform* hand = _hand.get();
    if (!hand) return;
    KillHandTweens();
    // The path is rebuilt on each round, because completion calls Loop again, so moved references
    // are picked up. Missing ones are left out, giving two to four points. Killing the hand tweens
    // ends the cycle.
    std::vector<eng::Vector3> path;
    const SiliconeCube* white = _whiteSilicone.get();
    if (const eng::Transform* ref = white ? white->HandReference() : nullptr) path.push_back(ref->position());
    path.push_back(_middlePoint);
    if (const eng::Transform* machine = _machineHandReference.get()) path.push_back(machine->position());
    path.push_back(_endPoint);
    _handMoveTW = eng::Tweens::By(*this)
                      .Path(*hand, path, _moveTime, _pathType, _pathMode, _resolution)
                      .SetDelay(_delay)
                      .OnComplete([this] { Loop(); });
}

}  // namespace silicone
