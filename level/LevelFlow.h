// Runs one level in the level scene: the current level and its record, the white lump fed by the
// player, the stage's cubes laid out once it is in, the mixer's target, the accuracy saved at Next (or
// at a cut without Next), the knife at the stopped machine, the cut and the twist; then the restoring
// phase of the stage and, at its Complete, the next stage from the white lump on (or, after the last
// stage, game over: the stars, the record's result, the game-over screen and the way to the next level).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

#include "data/StageID.h"
#include "level/LevelPhase.h"
#include "level/TutorialStep.h"
#include "level/StarSettings.h"
#include "platform/assets.h"
#include "platform/scene.h"

namespace silicone {

class CameraChanger;
class GameOverUIE;
class KnifeSystem;
class LevelMeta;
class LevelTutorialLink;
class MixingSceneTEMP;
class MixingUIE;
class RestoringController;
class RollingSilicone;
class SiliconeCube;
class SiliconeCubesController;
class Stage;

class LevelFlow final : public eng::Component {
    ENG_COMPONENT(LevelFlow, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    static LevelFlow* Instance() { return instance_.get(); }

    // Reads the level and its record, assembles the knife, sets the HUD up and shows the white lump;
    // a level that cannot be played logs why and sends the player back.
    void Setup();
    // The Next button: the accuracy count, the stage's accuracy saved, the machine stopped.
    void OnNextClick();
    // The home button.
    void OnHomePressed();
    // Claims the one way out of the scene: false when a scene change is already on its way.
    bool BeginLeave();
    bool IsLeaving() const { return _leaving; }

    // The restart flag (Try Again) as it was when this scene was created.
    bool IsRestart() const { return _isRestart; }
    // Stars of the finished level (set at game over).
    int32_t Stars() const { return _stars; }
    GameOverUIE* GetGameOverUIE() const;

    // The scene's level tutorial (designer data; none until the scene has one).
    void SetLevelTutorial(eng::GameObject* tutorial) { _levelTutorial = tutorial; }
    void SetMixingUIE(MixingUIE* hud);

    // The level tutorial while it leads this level, else null.
    LevelTutorialLink* Tutorial() const;

    LevelPhase Phase() const { return _phase; }
    const LevelMeta* CurrentLevelMeta() const { return _levelMeta; }
    const Stage* CurrentStage() const;
    int32_t MachineID() const { return machineID; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Why the level cannot be played, or empty.
    std::string ReadLevel();
    void Fail(const std::string& why);
    void StartMixing();
    // The first count slots of the cube row, centred on the row.
    void CentreSlots(size_t count);
    void SaveAccuracy();
    void LeaveTo(const std::string& scene);
    // The menu when the game has one, else the shop.
    std::string BackScene() const;

    void OnClearSilicone(int32_t machineID);
    void OnKnifeReachEnd();
    void OnMixingFinished();
    void StartRestoring();
    void OnStageRestored(StageID stageID);
    // The provisional select panel: a chosen level becomes the current one and is set up; a chosen
    // stage (already in the record) starts over from its white lump.
    void OnLevelChoosed(const LevelMeta* levelMeta);
    void OnStageChosen();
    void GameOver();
    void OnGameOverNext();
    void OnGameOverFlightFinished();

    // The level tutorial's milestones: reported where they happen, and watched each frame for those
    // that are states (the held cube, the knife shown, the first rub, the stage's last place full).
    void StartTutorial(bool runs);
    void ReportStep(TutorialStep step);
    void WatchTutorial();
    void OnCheckmark(bool isCorrect);
    void OnColorCubeFall(eng::Color color);

    eng::Ref<MixingUIE> _mixingUIE;
    eng::Ref<RestoringController> _restoringController;
    eng::Ref<CameraChanger> _cameraChanger;
    eng::Ref<KnifeSystem> _knifeSystem;
    eng::Ref<SiliconeCubesController> _cubesController;
    eng::Ref<MixingSceneTEMP> _selectPanel;
    eng::Ref<GameOverUIE> _gameOverUIE;
    eng::Asset<StarSettings> _starSettings;
    // The level tutorial of the scene, when it has one: it runs on level 1 until it has been done.
    eng::Ref<eng::GameObject> _levelTutorial;
    int32_t machineID = 5;
    std::string _menuScene = "MainMenu";
    std::string _fallbackScene = "Game";
    std::string _levelScene = "Silicone_Mixing";

    LevelPhase _phase = LevelPhase::None;
    int32_t _levelIndex = -1;
    const LevelMeta* _levelMeta = nullptr;
    StageID _stageID = StageID::None;
    bool _nextPressed = false;
    bool _accuracySaved = false;
    float _accuracy = 0.0f;
    bool _isRestart = false;
    bool _leaving = false;
    bool _wasLastLevel = false;
    bool _nextChosen = false;
    int32_t _stars = 0;
    std::vector<eng::Vector3> _slotHome;
    bool _tutorialRuns = false;
    bool _knifeShownReported = false;
    bool _rubReported = false;
    bool _restoredReported = false;
    eng::Ref<SiliconeCube> _heldCube;
    eng::Ref<RollingSilicone> _checkmarkSource;

    static inline eng::Ref<LevelFlow> instance_;
};

template <class B>
void LevelFlow::Reflect(B& t) {
    t.Field("_mixingUIE", &LevelFlow::_mixingUIE);
    t.Field("_knifeSystem", &LevelFlow::_knifeSystem);
    t.Field("_cubesController", &LevelFlow::_cubesController);
    t.Field("_restoringController", &LevelFlow::_restoringController);
    t.Field("_cameraChanger", &LevelFlow::_cameraChanger);
    t.Field("_selectPanel", &LevelFlow::_selectPanel);
    t.Field("_gameOverUIE", &LevelFlow::_gameOverUIE);
    t.Field("_starSettings", &LevelFlow::_starSettings);
    t.Field("_levelTutorial", &LevelFlow::_levelTutorial);
    t.Field("machineID", &LevelFlow::machineID);
    t.Field("_menuScene", &LevelFlow::_menuScene);
    t.Field("_fallbackScene", &LevelFlow::_fallbackScene);
    t.Field("_levelScene", &LevelFlow::_levelScene);
    t.Field("_phase", &LevelFlow::_phase);
    t.Field("_levelIndex", &LevelFlow::_levelIndex);
    t.Field("_stageID", &LevelFlow::_stageID);
    t.Field("_nextPressed", &LevelFlow::_nextPressed);
    t.Field("_accuracySaved", &LevelFlow::_accuracySaved);
    t.Field("_accuracy", &LevelFlow::_accuracy);
    t.Field("_tutorialRuns", &LevelFlow::_tutorialRuns);
    t.Field("_isRestart", &LevelFlow::_isRestart);
    t.Field("_leaving", &LevelFlow::_leaving);
    t.Field("_stars", &LevelFlow::_stars);
    t.Method("OnNextClick", &LevelFlow::OnNextClick);
    t.Method("OnHomePressed", &LevelFlow::OnHomePressed);
}

}  // namespace silicone
