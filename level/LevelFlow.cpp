/*
 * Runs a level as a chain of phases: Feed, Mix, Cut, Twist, Mixed and Restore, then back to Feed
 * for the next stage or on through Restored to GameOver. Update polls for the white lump that ends
 * Feed; most later steps come from hub events and callbacks, and handlers check _phase first, so
 * an event that arrives late or twice is dropped. The level, its stage and the accuracy live in
 * the GameInfo records, which is why a scene reload can pick up where the record stands. The
 * tutorial runs alongside: it is told of steps but does not drive the phases.
 */
#include "level/LevelFlow.h"

#include <fmt/format.h>

#include "app/EventsManager.h"
#include "app/SiliconeDirector.h"
#include "data/GameInfo.h"
#include "data/LevelMeta.h"
#include "level/CameraChanger.h"
#include "level/GameOverUIE.h"
#include "level/Knife.h"
#include "level/KnifeCutLine.h"
#include "level/KnifeSystem.h"
#include "level/LevelTutorialLink.h"
#include "level/MixingSceneTEMP.h"
#include "level/MixingUIE.h"
#include "level/RestoringController.h"
#include "level/RestoringHUD.h"
#include "level/StarRule.h"
#include "mixing/ColorMixer.h"
#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "mixing/RollingSilicone.h"
#include "mixing/SiliconeCube.h"
#include "mixing/SiliconeCubesController.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(LevelFlow)

void LevelFlow::Awake() {
    // The latest LevelFlow to wake becomes the shared instance.
    instance_ = this;
    // Before the game-over screen's own creation hook clears it (the screen comes later in the scene).
    _isRestart = GameInfo::Game::IsRestart;
    // Each hub subscription made here is taken back in OnDestroy; one added without its removal
    // would leave the hub calling a destroyed object.
    EventsManager::OnClearSilicone.Add(this, &LevelFlow::OnClearSilicone);
    EventsManager::OnKnifeReachEnd.Add(this, &LevelFlow::OnKnifeReachEnd);
    EventsManager::OnMixingFinished.Add(this, &LevelFlow::OnMixingFinished);
    EventsManager::OnColorCubeFall.Add(this, &LevelFlow::OnColorCubeFall);
    EventsManager::OnLevelChoosed.Add(this, &LevelFlow::OnLevelChoosed);
    EventsManager::OnStageChanged.Add(this, &LevelFlow::OnStageChosen);
}

void LevelFlow::OnDestroy() {
    EventsManager::OnClearSilicone.Remove(this, &LevelFlow::OnClearSilicone);
    EventsManager::OnKnifeReachEnd.Remove(this, &LevelFlow::OnKnifeReachEnd);
    EventsManager::OnMixingFinished.Remove(this, &LevelFlow::OnMixingFinished);
    EventsManager::OnColorCubeFall.Remove(this, &LevelFlow::OnColorCubeFall);
    // This hook exists only if StartTutorial found a lump, and _checkmarkSource remembers which
    // one.
    if (RollingSilicone* lump = _checkmarkSource.get()) lump->_checkCheckmarkEvent.Remove(this, &LevelFlow::OnCheckmark);
    EventsManager::OnLevelChoosed.Remove(this, &LevelFlow::OnLevelChoosed);
    EventsManager::OnStageChanged.Remove(this, &LevelFlow::OnStageChosen);
    if (RestoringController* restoring = _restoringController.get())
        restoring->onStageRestored.Remove(this, &LevelFlow::OnStageRestored);
    if (GameOverUIE* screen = _gameOverUIE.get()) {
        screen->onNextPressed.Remove(this, &LevelFlow::OnGameOverNext);
        screen->onFlightFinished.Remove(this, &LevelFlow::OnGameOverFlightFinished);
    }
    // Cleared only while it still points here, so a newer LevelFlow that has already taken over
    // stays registered.
    if (instance_ == this) instance_.reset();
}

void LevelFlow::Start() {
    if (RestoringController* restoring = _restoringController.get())
        restoring->onStageRestored.Add(this, &LevelFlow::OnStageRestored);
    // The select panel's debug button answers only with the debug switch on.
    if (MixingSceneTEMP* panel = _selectPanel.get()) {
        if (SiliconeDirector::EnableDebug())
            panel->EnableDebug();
        else
            panel->DisableDebug();
    }
    if (GameOverUIE* screen = _gameOverUIE.get()) {
        screen->onNextPressed.Add(this, &LevelFlow::OnGameOverNext);
        screen->onFlightFinished.Add(this, &LevelFlow::OnGameOverFlightFinished);
    }
    // Setup comes last so that the restoring and game-over callbacks are already hooked when the
    // level is read and the other objects are set up.
    Setup();
}

void LevelFlow::SetMixingUIE(MixingUIE* hud) {
    // Setup passes the level to whatever HUD is set at that moment; with none set it carries on
    // without one.
    _mixingUIE = hud;
}

void LevelFlow::OnLevelChoosed(const LevelMeta* levelMeta) {
    // Rejected before SetLevel, so a level that could not be played never becomes the current one.
    if (!levelMeta || levelMeta->Stages().empty()) return;
    GameInfo::Game::SetLevel(levelMeta);
    // Before the lump is in, both HUDs are set up again in place; later the scene starts over.
    if (_phase == LevelPhase::Feed || _phase == LevelPhase::Failed)
        Setup();
    else
        GameInfo::ReloadScene();
}

void LevelFlow::OnStageChosen() {
    // The machine, the cubes and the toy belong to the stage being played: the scene starts the
    // recorded stage and place afresh.
    if (_phase != LevelPhase::None && _phase != LevelPhase::Failed) GameInfo::ReloadScene();
}

const Stage* LevelFlow::CurrentStage() const {
    // Looked up on each call because _stageID moves on when a stage is restored. Null without a
    // level, or when the level lacks that stage.
    return _levelMeta ? _levelMeta->GetStage(_stageID) : nullptr;
}

std::string LevelFlow::ReadLevel() {
    // Returns an empty string on success, otherwise the reason for Fail. The checks run in order
    // of dependence: progress, catalogue, index, level, save record, stage, colours. _levelIndex,
    // _levelMeta and _stageID are filled along the way, so after a failure they may hold the
    // rejected level.
    if (!GameInfo::Game::gameInfo || !GameInfo::Level::isInitialized) return "no saved progress is loaded";
    const GameInfo* info = GameInfo::Game::gameInfo.get();
    const auto count = static_cast<int32_t>(info->LevelMetasList().size());
    if (count == 0) return "the level catalogue is empty";
    _levelIndex = GameInfo::Game::CurrentLevel();
    // A catalogue of 10 levels accepts 0 to 9; the index is zero-based and the log adds 1 for
    // display.
    if (_levelIndex < 0 || _levelIndex >= count)
        return fmt::format("the current level {0} is not in the catalogue of {1} levels", _levelIndex, count);
    _levelMeta = GameInfo::Level::GetLevelMeta(_levelIndex);
    if (!_levelMeta) return fmt::format("level {0} of the catalogue did not load", _levelIndex);
    if (!GameInfo::Level::LevelDatas.count(_levelMeta))
        return "level " + _levelMeta->FileName() + " has no save record";
    // The reset must precede the StageID read below, or the restart would resume at the stage the
    // old record named.
    if (_isRestart) {
        // Try Again: the level from its first stage, fills emptied; the attempt count stays.
        GameInfo::Level::Data(_levelMeta).ResetData();
        if (GameInfo* info = GameInfo::Game::gameInfo.get()) info->SaveData();
    }
    _stageID = GameInfo::Level::Data(_levelMeta).StageID();
    const Stage* stage = _levelMeta->GetStage(_stageID);
    if (!stage)
        return fmt::format("level {0} has no stage {1}, the stage its record names", _levelMeta->FileName(),
                           static_cast<int32_t>(_stageID));
    // A list with entries is not enough, since some cube has to exist to mix with: amounts 0 and 0
    // are refused, 0 and 2 pass.
    bool anyCube = false;
    for (const ColorSettings& c : stage->GetColorSettings()) anyCube = anyCube || c.Amount() > 0;
    if (stage->GetColorSettings().empty() || !anyCube)
        return fmt::format("stage {0} of level {1} has no colour settings", static_cast<int32_t>(_stageID),
                           _levelMeta->FileName());
    return {};
}

void LevelFlow::Setup() {
    // The knife's overlay follows the knife from its first show; both start hidden.
    if (KnifeSystem* knife = _knifeSystem.get()) {
        // Setup runs from Start and again when another level is chosen during Feed or after a
        // failure, so its steps have to bear repeating.
        if (KnifeCutLine* line = knife->CutLine()) line->Setup(knife->GetKnife());
        if (Knife* blade = knife->GetKnife()) blade->Hide();
    }
    const std::string why = ReadLevel();
    if (!why.empty()) {
        // Nothing below runs on a failure, so the HUDs are not handed a level that was refused.
        Fail(why);
        return;
    }
    // The level tutorial runs on level 1 until it has been done; Clear and Next wait for it then.
    const bool tutorialRuns = _levelTutorial && _levelIndex == 0 && !GameInfo::User::IsTutorialDone();
    MixingUIE* hud = _mixingUIE.get();
    if (hud) {
        // The level and the tutorial state go in before the HUD's own Setup.
        hud->SetLevelMeta(_levelMeta);
        if (!tutorialRuns) hud->MarkTutorialDone();
        hud->Setup();
    }
    // The toy's places and the restoring HUD's indicators, with the record's fills.
    if (RestoringController* restoring = _restoringController.get()) restoring->Setup(_levelMeta);
    if (SiliconeCubesController* cubes = _cubesController.get()) cubes->ShowWhiteSilicone();
    // From here Update watches the machine for the white lump.
    _phase = LevelPhase::Feed;
    StartTutorial(tutorialRuns);
    eng::Log::Info(fmt::format("LevelFlow: level {0} ({1}), stage {2}: feed the machine{3}", _levelIndex + 1,
                               _levelMeta->FileName(), static_cast<int32_t>(_stageID),
                               _isRestart ? fmt::format(" (a restart, attempt {0})",
                                                        GameInfo::Game::GetLevelPlayAttmept(_levelMeta))
                                          : std::string()));
}

void LevelFlow::Fail(const std::string& why) {
    // Update does nothing in this phase, while OnLevelChoosed still accepts it and can run Setup
    // again with another level.
    _phase = LevelPhase::Failed;
    eng::Log::Error("LevelFlow: cannot play: " + why + "; back to " + BackScene());
    if (MixingUIE* hud = _mixingUIE.get()) hud->CloseMenu();
    LeaveTo(BackScene());
}

std::string LevelFlow::BackScene() const {
    const eng::SceneSource* source = engine().scenes.source();
    // A negative build index means the menu scene is not in the build; that, or having no scene
    // source, selects the fallback scene.
    if (source && source->BuildIndexOf(_menuScene) >= 0) return _menuScene;
    return _fallbackScene;
}

bool LevelFlow::BeginLeave() {
    // A one-time claim on leaving the scene: the first caller gets true and sets the flag, later
    // callers get false.
    if (_leaving) return false;
    _leaving = true;
    return true;
}

GameOverUIE* LevelFlow::GetGameOverUIE() const {
    return _gameOverUIE.get();
}

void LevelFlow::LeaveTo(const std::string& scene) {
    // Home, Next and Try Again pressed together or twice: the first one leaves, once.
    if (!BeginLeave()) return;
    // Missing progress is one of the reasons that lead here through Fail, so the engine loads the
    // scene directly when there is no GameInfo to do it.
    if (GameInfo::Game::gameInfo)
        GameInfo::Game::LoadScene(std::string_view(scene));
    else
        engine().scenes.LoadScene(scene, eng::LoadSceneMode::Single);
}

void LevelFlow::OnHomePressed() {
    LeaveTo(BackScene());
}

void LevelFlow::Update() {
    // Runs before the phase test because the tutorial needs watching in the later phases too.
    WatchTutorial();
    if (_phase != LevelPhase::Feed) return;
    GameManager* gm = GameManager::Instance();
    const RollingMachine* machine = gm ? gm->Machine(machineID) : nullptr;
    // The machine has taken the white lump in once its silicone accepts cubes.
    if (machine && machine->HasWhiteSilicone()) StartMixing();
}

void LevelFlow::StartMixing() {
    GameManager* gm = GameManager::Instance();
    const Stage* stage = CurrentStage();
    // Returning here leaves the phase at Feed, so Update tries again on the next frame.
    if (!gm || !stage) return;
    // The list still holds the previous stage's colours when a later stage begins, so it is
    // emptied first. It gets one colour per settings entry, whatever that entry's amount.
    gm->cubeColors.clear();
    for (const ColorSettings& c : stage->GetColorSettings()) gm->cubeColors.push_back(c.Color());
    // The slots are moved before CreateCubes below, so the cubes are laid out on the centred
    // places.
    CentreSlots(gm->cubeColors.size());
    if (ColorMixer* mixer = gm->Mixer()) mixer->Setup(stage->TargetColor());
    _phase = LevelPhase::Mix;
    // These marks belong to one mix and would otherwise carry over from the stage before, blocking
    // its Next and the saving of its accuracy.
    _nextPressed = false;
    _accuracySaved = false;
    _knifeShownReported = false;
    ReportStep(TutorialStep::Step_WhiteSiliconeAdded);
    gm->CreateCubes(machineID);
    ReportStep(TutorialStep::Step_CubesGenerated);
    eng::Log::Info(fmt::format("LevelFlow: the lump is in; {0} cube colours laid out", gm->cubeColors.size()));
}

void LevelFlow::CentreSlots(size_t count) {
    SiliconeCubesController* cubes = _cubesController.get();
    if (!cubes) return;
    const auto& points = cubes->CubesPoints();
    // The places are recorded once, before anything has moved them. Later stages measure from
    // these and not from the already shifted points, so the shifts do not add up. A missing point
    // is stored as zero to keep the indices aligned.
    if (_slotHome.empty())
        for (const auto& p : points) _slotHome.push_back(p ? p->localPosition() : eng::Vector3(0.0f));
    // A count of 0 would also wrap around in count - 1 below, and fewer than two points give no
    // spacing. In these cases the points stay where they are.
    if (count == 0 || count > points.size() || points.size() < 2) return;
    // The row's own middle and spacing, with the stage's cubes in the middle of it.
    const float middle = (_slotHome.front().x + _slotHome.back().x) * 0.5f;
    const float spacing = _slotHome[1].x - _slotHome[0].x;
    // With homes at x = -2, -1, 0, 1, 2 the middle is 0 and the spacing 1. Two cubes then land at
    // -0.5 and 0.5, three at -1, 0 and 1. Points past the count go back to their home places.
    for (size_t i = 0; i < points.size(); ++i) {
        eng::Vector3 at = _slotHome[i];
        if (i < count) at.x = middle + (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing;
        if (eng::Transform* p = points[i].get()) p->SetLocalPosition(at);
    }
}

void LevelFlow::OnNextClick() {
    // Only while mixing, and once: a second press, or one before the lump is in, does nothing.
    if (_phase != LevelPhase::Mix || _nextPressed) return;
    GameManager* gm = GameManager::Instance();
    RollingMachine* machine = gm ? gm->Machine(machineID) : nullptr;
    // A machine whose colour is still exactly white has no mix to cut, so the press is ignored and
    // Next stays available.
    if (!machine || machine->currentColor == eng::Color::white()) return;
    _nextPressed = true;
    ReportStep(TutorialStep::Step_NextPressed);
    if (MixingUIE* hud = _mixingUIE.get()) hud->OnNextPressed();
    SaveAccuracy();
    // Set before the manager is called, so that whatever it raises from inside the call already
    // finds the Cut phase.
    _phase = LevelPhase::Cut;
    gm->OnNextClick(machineID);
}

void LevelFlow::SaveAccuracy() {
    // Saves once per mix. Next saves first, which turns the later call from OnKnifeReachEnd into a
    // no-op; StartMixing and a Clear lift the mark. Without a mixer the accuracy is recorded as 0.
    if (_accuracySaved || !_levelMeta) return;
    const ColorMixer* mixer = ColorMixer::Instance();
    _accuracy = mixer ? mixer->ResultPercent() : 0.0f;
    _accuracySaved = true;
    GameInfo::Level::Data(_levelMeta).SetColorCorrection(_stageID, _accuracy);
    if (GameInfo* info = GameInfo::Game::gameInfo.get()) info->SaveData();
    eng::Log::Info(fmt::format("LevelFlow: stage {0} accuracy {1:.3f}", static_cast<int32_t>(_stageID), _accuracy));
}

void LevelFlow::OnClearSilicone(int32_t id) {
    // Other machines' clears are ignored, as are those outside Mix and Cut: once the knife has
    // reached the end, the mix can no longer be undone here.
    if (id != machineID || (_phase != LevelPhase::Mix && _phase != LevelPhase::Cut)) return;
    // A Clear after Next takes the stopped machine back to rolling for the new mix.
    GameManager* gm = GameManager::Instance();
    if (RollingMachine* machine = gm ? gm->Machine(machineID) : nullptr; machine && !machine->IsRollingLoop()) {
        machine->StartRolling();
        gm->PlayMachineSound();
    }
    // Back to Mix with both marks lifted, so Next works again and the new mix's accuracy replaces
    // the one already stored for this stage.
    _phase = LevelPhase::Mix;
    _nextPressed = false;
    _accuracySaved = false;
}

void LevelFlow::OnKnifeReachEnd() {
    // Cut is the way through Next, Mix the way through a tap on the machine.
    if (_phase != LevelPhase::Mix && _phase != LevelPhase::Cut) return;
    // A tap on the machine cuts without Next: the accuracy is the mix's as cut.
    SaveAccuracy();
    if (KnifeSystem* knife = _knifeSystem.get()) {
        if (KnifeCutLine* line = knife->CutLine()) line->Hide(true);
        if (Knife* blade = knife->GetKnife()) blade->Hide();
    }
    _phase = LevelPhase::Twist;
    ReportStep(TutorialStep::Step_KnifeEnd);
}

void LevelFlow::OnMixingFinished() {
    // The twist has to come first, and a second finish event finds another phase and is dropped.
    if (_phase != LevelPhase::Twist) return;
    _phase = LevelPhase::Mixed;
    eng::Log::Info(fmt::format("LevelFlow: stage {0} mixed, accuracy {1:.3f}", static_cast<int32_t>(_stageID),
                               _accuracy));
    // Mixed normally lasts no longer than this call, as StartRestoring moves straight on to
    // Restore; without a restoring controller the phase stays at Mixed.
    StartRestoring();
}

void LevelFlow::StartRestoring() {
    RestoringController* restoring = _restoringController.get();
    if (!restoring) return;
    // The camera changer and the restoring HUD answer the same event themselves; the toy is filled
    // with the colour the player mixed.
    GameManager* gm = GameManager::Instance();
    const RollingMachine* machine = gm ? gm->Machine(machineID) : nullptr;
    const Stage* stage = CurrentStage();
    // The mixed colour is preferred; the stage's target stands in when there is no machine, and
    // white when there is no stage either.
    const eng::Color mixed = machine ? machine->currentColor : stage ? stage->TargetColor() : eng::Color::white();
    // Set before Begin, because OnStageRestored accepts its callback in this phase alone.
    _phase = LevelPhase::Restore;
    eng::Log::Info(fmt::format("LevelFlow: stage {0}: restore the toy", static_cast<int32_t>(_stageID)));
    _rubReported = false;
    _restoredReported = false;
    restoring->Begin(mixed);
    ReportStep(TutorialStep::Step_Restoring);
}

void LevelFlow::OnStageRestored(StageID stageID) {
    // The stage must be the one being played, so a repeated callback for an earlier stage changes
    // nothing.
    if (_phase != LevelPhase::Restore || stageID != _stageID || !_levelMeta) return;
    RestoringController* restoring = _restoringController.get();
    RestoringHUD* restoringHUD = restoring ? restoring->HUD() : nullptr;
    const auto& stages = _levelMeta->Stages();
    // Finds the stage's position in the list, since its id is not an index. Of three stages,
    // position 0 gives 1 >= 3, false, and play goes on; position 2 gives 3 >= 3 and the level
    // ends. An id that is not found stops at 3 and ends the level as well.
    size_t index = 0;
    while (index < stages.size() && stages[index].GetStageID() != stageID) ++index;
    if (index + 1 >= stages.size()) {
        // The level's last stage: the game-over screen takes over from here.
        _phase = LevelPhase::Restored;
        if (restoringHUD) restoringHUD->OnGameOver();
        if (LevelTutorialLink* tutorial = Tutorial()) tutorial->OnGameOver();
        eng::Log::Info(fmt::format("LevelFlow: level {0} restored: game over", _levelIndex + 1));
        GameOver();
        return;
    }
    const Stage& next = stages[index + 1];
    const auto& damages = next.GetDamageSettingsList();
    // The record needs a damage to start from; a stage that lists none gets Damage_1.
    const DamageID first = damages.empty() ? DamageID::Damage_1 : damages.front().GetDamageID();
    // The HUD is told first, while the controller still reports the damage just restored; only
    // then does the record move to the next stage and the controller finish.
    if (restoringHUD) restoringHUD->OnNextStage(stageID, restoring->CurrentDamage());
    GameInfo::Level::SetLevel(_levelMeta, next.GetStageID(), first);
    if (restoring) restoring->Finish();
    if (CameraChanger* changer = _cameraChanger.get()) changer->OnRestoringFinished();
    if (MixingUIE* hud = _mixingUIE.get()) hud->OnRestoringFinished();
    if (GameOverUIE* screen = _gameOverUIE.get()) screen->OnRestoringFinished();
    // The next stage is played in the same scene, without a reload. From here CurrentStage returns
    // the new stage, and Update waits for a lump again.
    _stageID = next.GetStageID();
    _phase = LevelPhase::Feed;
    if (GameManager* gm = GameManager::Instance()) gm->OnRestoringFinished(machineID);
    eng::Log::Info(fmt::format("LevelFlow: stage {0} restored; stage {1}: feed the machine",
                               static_cast<int32_t>(stageID), static_cast<int32_t>(_stageID)));
}

// ---- the level tutorial --------------------------------------------------------------------

LevelTutorialLink* LevelFlow::Tutorial() const {
    // Null unless the tutorial was started for this level and is still unfinished. Callers
    // therefore need just a null test, and reporting stops by itself once the tutorial is done.
    LevelTutorialLink* tutorial = _tutorialRuns ? LevelTutorialLink::Of(_levelTutorial.get()) : nullptr;
    return tutorial && !tutorial->IsTutorialDone() ? tutorial : nullptr;
}

void LevelFlow::StartTutorial(bool runs) {
    _tutorialRuns = runs;
    // Its hand and its Skip button show only while it runs.
    if (eng::GameObject* tutorialObject = _levelTutorial.get()) tutorialObject->SetActive(runs);
    LevelTutorialLink* tutorial = Tutorial();
    if (!tutorial) return;
    GameManager* gm = GameManager::Instance();
    const RollingMachine* machine = gm ? gm->Machine(machineID) : nullptr;
    // Setup can run more than once, so the lump is hooked only while no source is remembered; a
    // second hook would report each checkmark twice.
    if (RollingSilicone* lump = machine ? machine->Silicone() : nullptr; lump && !_checkmarkSource) {
        _checkmarkSource = lump;
        lump->_checkCheckmarkEvent.Add(this, &LevelFlow::OnCheckmark);
    }
    // The tutorial gets its stage before it is started.
    tutorial->SetStage(CurrentStage());
    tutorial->OnTutorialStarted();
}

void LevelFlow::ReportStep(TutorialStep step) {
    if (LevelTutorialLink* tutorial = Tutorial()) tutorial->OnTutorialStepDone(step);
}

void LevelFlow::OnCheckmark(bool isCorrect) {
    LevelTutorialLink* tutorial = Tutorial();
    if (!tutorial) return;
    // A colour added: the lump takes it at once (its sweep starts), before the hub hears of the cube.
    if (!isCorrect) tutorial->OnTutorialStepDone(TutorialStep::Step_CubeColored);
    tutorial->OnCheckDone(isCorrect);
}

void LevelFlow::OnColorCubeFall(eng::Color) {
    ReportStep(TutorialStep::Step_CubeFall);
}

void LevelFlow::WatchTutorial() {
    LevelTutorialLink* tutorial = Tutorial();
    if (!tutorial) return;
    GameManager* gm = GameManager::Instance();
    SiliconeCube* held = gm ? gm->CurrentCube() : nullptr;
    // Polled each frame and reported on a change only. Going straight from one cube to another
    // sends a new selection with no deselection between.
    if (held != _heldCube.get()) {
        _heldCube = held;
        if (held)
            tutorial->OnSiliconeCubeSelected();
        else
            tutorial->OnSiliconeCubeDeselected();
    }
    // The knife has no event for being shown, so its state is read here until the step has been
    // reported once.
    if (_phase == LevelPhase::Cut && !_knifeShownReported) {
        const KnifeSystem* knife = _knifeSystem.get();
        if (knife && knife->IsShown()) {
            _knifeShownReported = true;
            tutorial->OnTutorialStepDone(TutorialStep::Step_ShowKnife);
        }
    }
    if (_phase != LevelPhase::Restore) return;
    RestoringController* restoring = _restoringController.get();
    const DamagedToy* toy = restoring ? restoring->Toy() : nullptr;
    if (!toy) return;
    if (!_rubReported && toy->IsHeld()) {
        _rubReported = true;
        tutorial->OnTutorialStepDone(TutorialStep::Step_HideRestoring);
    }
    const Stage* stage = CurrentStage();
    const DamagePlace* place = toy->CurrentPlace();
    // The stage counts as restored when the current place is done and its damage is the last in
    // the stage's list. With three damages, finishing the first or second reports nothing.
    if (!_restoredReported && stage && place && place->IsDone() && !stage->GetDamageSettingsList().empty() &&
        stage->GetDamageSettingsList().back().GetDamageID() == restoring->CurrentDamage()) {
        _restoredReported = true;
        // A place already full on a return needs no rub: the demonstration goes before the hand moves on.
        if (!_rubReported) {
            _rubReported = true;
            tutorial->OnTutorialStepDone(TutorialStep::Step_HideRestoring);
        }
        tutorial->OnTutorialStepDone(TutorialStep::Step_RestoringEnd);
    }
}

void LevelFlow::GameOver() {
    // OnStageRestored sets Restored just before calling this, and the phase moves on below, so one
    // result is not counted twice.
    if (_phase != LevelPhase::Restored || !_levelMeta) return;
    LevelData& data = GameInfo::Level::Data(_levelMeta);
    const StarRule rule(_starSettings.get());
    // The stars are worked out from the record, so this has to come before ResetData empties it.
    _stars = rule.CalculateStars(data);
    // The result is saved here, once: whatever follows (a flight cut short by a quit) saves no more of it.
    GameInfo::Level::KeepBestStars(_levelMeta, _stars);
    if (_stars > 0) {
        GameInfo::Level::GetStar(_levelMeta);
        // A won level is replayed from its first stage.
        data.ResetData();
        if (GameInfo* info = GameInfo::Game::gameInfo.get()) info->SaveData();
    } else {
        GameInfo::Level::OnAttemptFail(_levelMeta);
    }
    const GameInfo* info = GameInfo::Game::gameInfo.get();
    // With 10 levels, index 9 gives 10 >= 10 and is the last. Without a GameInfo there is no next
    // level to open, so this one counts as last too.
    _wasLastLevel = !info || _levelIndex + 1 >= static_cast<int32_t>(info->LevelMetasList().size());
    _nextChosen = false;
    // Set before the screen is called, because both of its callbacks are ignored in any other
    // phase.
    _phase = LevelPhase::GameOver;
    if (_stars > 0)
        eng::Log::Info(fmt::format("LevelFlow: level {0} won with {1} stars (best {2})", _levelIndex + 1, _stars,
                                   data.BestStars()));
    else
        eng::Log::Info(fmt::format("LevelFlow: level {0} failed with 0 stars (attempt {1} next)", _levelIndex + 1,
                                   data.PlayAttemptsCount()));
    if (GameManager* gm = GameManager::Instance())
        if (SiliconeCubesController* cubes = gm->CubesController()) cubes->OnGameOver();
    if (GameOverUIE* screen = _gameOverUIE.get()) {
        // The stars go in before the screen is told that the game is over.
        screen->OnStarsCalculated(_stars);
        screen->OnGameOver();
    } else {
        eng::Log::Warning("LevelFlow: the scene has no game-over screen; back to " + BackScene());
        // With no screen there is no Next to wait for, so the level is left at once; the result is
        // already saved.
        LeaveTo(BackScene());
    }
}

void LevelFlow::OnGameOverNext() {
    // The mark keeps a second press from raising the level twice and skipping one.
    if (_phase != LevelPhase::GameOver || _nextChosen) return;
    // The way on is saved at once, so a quit during the star flight still opens the next level.
    _nextChosen = true;
    if (!_wasLastLevel) GameInfo::Game::IncreaseLevel();
    eng::Log::Info(_wasLastLevel ? std::string("LevelFlow: the last level is done; Next goes to ") + BackScene()
                                 : fmt::format("LevelFlow: Next: level {0}", GameInfo::Game::CurrentLevel() + 1));
}

void LevelFlow::OnGameOverFlightFinished() {
    // The scene changes only after Next was pressed and the stars have landed. If Home is pressed
    // during the flight, it claims the leave first and this call does nothing, though the next
    // level is already recorded.
    if (_phase != LevelPhase::GameOver || !_nextChosen) return;
    LeaveTo(_wasLastLevel ? BackScene() : _levelScene);
}

}  // namespace silicone
