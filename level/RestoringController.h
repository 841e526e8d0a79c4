// Runs the restoring phase of one stage: the toy shows the stage's current place, the rub fills it,
// Next (the HUD's button) moves on once the place is done, and on the stage's last place it reads
// Complete and hands the stage back (onStageRestored) to whoever runs the level. Places move through
// the save record (SetLevel), so a player who quits resumes at the same place with its fill.
#pragma once

#include "data/DamageID.h"
#include "data/StageID.h"
#include "level/DamagedToy.h"
#include "level/FilledStatusUIE.h"
#include "level/NotYetHint.h"
#include "level/RestoringHUD.h"
#include "platform/scene.h"
#include "platform/schedule.h"

namespace silicone {

class LevelMeta;

class RestoringController final : public eng::Component {
    ENG_COMPONENT(RestoringController, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_toy", &RestoringController::_toy);
        t.Field("_hud", &RestoringController::_hud);
        t.Field("_fillStatus", &RestoringController::_fillStatus);
        t.Field("_notYetHint", &RestoringController::_notYetHint);
        t.Field("_beginOnStart", &RestoringController::_beginOnStart);
        t.Field("_levelIndex", &RestoringController::_levelIndex);
        t.Field("_isRestoring", &RestoringController::_isRestoring);
        t.Field("_stageID", &RestoringController::_stageID);
        t.Field("_damageID", &RestoringController::_damageID);
        t.Method("OnNextPressed", &RestoringController::OnNextPressed);
    }

    // The level the phase works on: its toy places' rates and fills, the HUD's indicators.
    void Setup(const LevelMeta* levelMeta);
    // Starts restoring the record's stage at the record's place, the silicone in mixedColor.
    void Begin(eng::Color mixedColor);
    // Next / Complete: refused until the current place is done, with the bubble, a flash of the place's
    // glow, a punch of its indicator and the uh-uh sound.
    void OnNextPressed();
    // Ends the phase (the HUD folds away).
    void Finish();

    bool IsRestoring() const { return _isRestoring; }
    RestoringHUD* HUD() const { return _hud.get(); }
    DamagedToy* Toy() const { return _toy.get(); }
    StageID CurrentStage() const { return _stageID; }
    DamageID CurrentDamage() const { return _damageID; }

    // The stage whose last place was completed.
    eng::Action<StageID> onStageRestored;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BeginDeveloperScene();
    void MoveTo(DamageID damageID);
    void OnPlaceFilled(StageID stageID, DamageID damageID);

    eng::Ref<DamagedToy> _toy;
    eng::Ref<RestoringHUD> _hud;
    eng::Ref<FilledStatusUIE> _fillStatus;
    eng::Ref<NotYetHint> _notYetHint;
    // Developer scenes: set up and begin at the first update with the level at _levelIndex (-1: the
    // current level) and its stage's target colour.
    bool _beginOnStart = false;
    int _levelIndex = -1;
    bool _isRestoring = false;
    StageID _stageID = StageID::None;
    DamageID _damageID = DamageID::None;

    const LevelMeta* levelMeta_ = nullptr;
    float shownFill_ = -1.0f;
};

}  // namespace silicone
