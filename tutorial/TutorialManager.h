// The level tutorial: a pointing hand leads the first level's player through one stage (the white lump
// into the machine, the recipe's cubes one colour after the other, Next, the knife, the restoring) and
// two demonstrations show the knife's and the rub's motion. It watches nothing itself: the level flow
// reports the milestones (LevelTutorialLink) and the hand answers. Once over (game over, or skipped)
// it ignores everything and the save data remembers it is done.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "level/LevelTutorialLink.h"
#include "level/TutorialStep.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/schedule.h"
#include "platform/tween.h"
#include "platform/ui/PersistentEvent.h"
#include "tutorial/TutorialState.h"

namespace silicone {

class CutHelper;
class RestoringHUD;
class SiliconeCube;
class SiliconeCubesController;
class SiliconeHelper;
class Stage;
class TutorialHand;

class TutorialManager final : public eng::Component, public LevelTutorialLink {
    ENG_COMPONENT(TutorialManager, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    // Inputs from the level flow.
    void SetStage(const Stage* stage) override { _stage = stage; }
    void OnTutorialStarted() override;
    void OnTutorialStepDone(TutorialStep step) override;
    void OnSiliconeCubeSelected() override;
    void OnSiliconeCubeDeselected() override {}
    void OnCheckDone(bool isCorrect) override;
    void OnGameOver() override;
    bool IsTutorialDone() const override { return _isTutorialDone; }
    // The skip control: the tutorial is recorded as done and the scene starts afresh.
    void SkipTutorial();

    void HandState(bool isEnabled);
    void MoveToMachine();
    void StartMovementHandler(eng::Transform* targetOne, eng::Transform* targetTwo, bool toTargetOne);
    void StopMovementHandler();
    void Loop();

    void PrepareFirstPhase();
    void PrepareSiliconeCubes();
    void CheckSiliconeCubes();
    // A negative moveTime means _moveTime.
    void MoveHandToTarget(const eng::Transform& target, float moveTime);
    void ResetHand();
    void MoveToWhiteSilicone();
    void MoveToSiliconeCube(SiliconeCube* cube);
    void MoveToNextButton();
    void MoveToKnife();

    TutorialState State() const { return _tutorialState; }
    int32_t CubesLeft() const { return _cubesLeft; }
    // Recipe colours in the order first met, with the cubes of each still to drop.
    const std::vector<std::pair<eng::Color, int32_t>>& RemainingCubes() const { return _siliconeCubes; }
    SiliconeCube* PointedCube() const { return _siliconeCube.get(); }
    eng::Transform* Hand() const { return _hand.get(); }
    bool IsMachineSelected() const { return _isMachineSelected; }
    bool IsMovementHandlerRunning() const { return IsRoutineRunning(_movementHandler); }
    eng::PersistentEvent& OnCubesDoneEvent() { return _onCubesDoneEvent; }

    void Awake() override;
    void OnDestroy() override;

private:
    eng::Routine MovementHandler(eng::Ref<eng::Transform> targetOne, eng::Ref<eng::Transform> targetTwo,
                                 bool toTargetOne);
    // The hand goes under parent, keeping its world pose.
    void ParentHand(eng::Transform* parent);
    void KillHandTweens();
    // While the hand leads the recipe only the cube it points at takes a tap: the others, decoys
    // included, wait with their colliders off, so no order of taps can spoil the lesson's mix.
    void LockCubes(const SiliconeCube* except);

    // Designer data.
    eng::Vector3 _middlePoint{0.0f};
    eng::Vector3 _endPoint{0.0f};
    eng::PathType _pathType = eng::PathType::CatmullRom;
    eng::PathMode _pathMode = eng::PathMode::Full3D;
    int32_t _resolution = 10;
    float _delay = 0.3f;
    float _moveTime = 0.5f;
    eng::Ease _moveEase = eng::Ease::InOutSine;
    eng::Ref<SiliconeCubesController> _siliconeCubesController;
    eng::Ref<CutHelper> _cutHelper;
    eng::Ref<RestoringHUD> _restoringHUD;
    eng::Ref<eng::Transform> _startPointReference;
    eng::Ref<eng::Transform> _machineHandReference;
    eng::Ref<eng::Transform> _nextButtonHandReference;
    eng::Ref<eng::Transform> _knifeHandReference;
    eng::Ref<eng::Transform> _siliconeHandReference;
    eng::Ref<eng::Transform> _completeHandReference;
    eng::PersistentEvent _onCubesDoneEvent;
    eng::Ref<TutorialHand> _tutorialHand;
    eng::Ref<SiliconeHelper> _siliconeHelper;
    // The Skip button's object: gone once the tutorial is over.
    eng::Ref<eng::GameObject> _skipControl;

    // Run time.
    std::vector<std::pair<eng::Color, int32_t>> _siliconeCubes;
    eng::Ref<SiliconeCube> _whiteSilicone;
    eng::Ref<SiliconeCube> _siliconeCube;
    eng::Ref<eng::Transform> _hand;
    const Stage* _stage = nullptr;
    TutorialState _tutorialState = TutorialState::None;
    int32_t _cubesLeft = -1;
    bool _isFirstTimeCubeFall = true;
    bool _isTutorialDone = false;
    bool _isMachineSelected = false;
    bool _isWhiteSiliconeFalled = false;
    eng::Tween _handMoveTW;
    eng::Tween _handRotateTW;
    RoutineHandle _movementHandler;
};

template <class B>
void TutorialManager::Reflect(B& t) {
    using M = TutorialManager;
    t.Field("_middlePoint", &M::_middlePoint);
    t.Field("_endPoint", &M::_endPoint);
    t.Field("_pathType", &M::_pathType);
    t.Field("_pathMode", &M::_pathMode);
    t.Field("_resolution", &M::_resolution).Range(0, 10);
    t.Field("_delay", &M::_delay);
    t.Field("_moveTime", &M::_moveTime);
    t.Field("_moveEase", &M::_moveEase);
    t.Field("_siliconeCubesController", &M::_siliconeCubesController);
    t.Field("_cutHelper", &M::_cutHelper);
    t.Field("_restoringHUD", &M::_restoringHUD);
    t.Field("_startPointReference", &M::_startPointReference);
    t.Field("_machineHandReference", &M::_machineHandReference);
    t.Field("_nextButtonHandReference", &M::_nextButtonHandReference);
    t.Field("_knifeHandReference", &M::_knifeHandReference);
    t.Field("_siliconeHandReference", &M::_siliconeHandReference);
    t.Field("_completeHandReference", &M::_completeHandReference);
    t.Field("_onCubesDoneEvent", &M::_onCubesDoneEvent);
    t.Field("_tutorialHand", &M::_tutorialHand);
    t.Field("_siliconeHelper", &M::_siliconeHelper);
    t.Field("_skipControl", &M::_skipControl);
    t.Field("_whiteSilicone", &M::_whiteSilicone);
    t.Field("_siliconeCube", &M::_siliconeCube);
    t.Field("_hand", &M::_hand);
    t.Field("_tutorialState", &M::_tutorialState);
    t.Field("_cubesLeft", &M::_cubesLeft);
    t.Field("_isFirstTimeCubeFall", &M::_isFirstTimeCubeFall);
    t.Field("_isTutorialDone", &M::_isTutorialDone);
    t.Field("_isMachineSelected", &M::_isMachineSelected);
    t.Field("_isWhiteSiliconeFalled", &M::_isWhiteSiliconeFalled);
    t.Method("SkipTutorial", &M::SkipTutorial);
    t.Method("MoveToMachine", &M::MoveToMachine);
    t.Method("Loop", &M::Loop);
    t.Method("StopMovementHandler", &M::StopMovementHandler);
}

}  // namespace silicone
