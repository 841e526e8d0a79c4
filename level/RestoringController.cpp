/*
 * Walks the player through the damaged places of one stage, keeping the toy, the HUD and the save
 * record in step. Setup stores the level, Begin picks the stage and place from the record, and
 * MoveTo makes a place current in both toy and HUD. Update passes the place's growing fill to the
 * displays, and OnNextPressed either refuses, moves to the next place or reports the stage as
 * restored. Setup must come before Begin, which otherwise only logs a warning.
 */
#include "level/RestoringController.h"

#include <fmt/format.h>

#include "data/DataManager.h"
#include "data/GameInfo.h"
#include "data/LevelMeta.h"
#include "mixing/SoundManagerLink.h"
#include "platform/app.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(RestoringController)

void RestoringController::Start() {
    if (DamagedToy* toy = _toy.get()) toy->onPlaceFilled.Add(this, &RestoringController::OnPlaceFilled);
}

void RestoringController::BeginDeveloperScene() {
    // A developer scene opened on its own has managers but no director that loaded the record.
    if (!GameInfo::Level::isInitialized) {
        // The data is loaded first, then the info that is read from GameInfo below; the flag is
        // tested again afterwards because either manager may be absent.
        if (DataManager* data = DataManager::Instance()) data->LoadData();
        if (GameInfo* info = GameInfo::Instance()) info->LoadAllInfo();
    }
    if (!GameInfo::Level::isInitialized) {
        eng::Log::Warning("RestoringController: no saved progress to restore");
        return;
    }
    const int32_t index = _levelIndex >= 0 ? _levelIndex : GameInfo::Game::CurrentLevel();
    const auto& catalogue = GameInfo::Level::gameInfo ? GameInfo::Level::gameInfo->LevelMetasList()
                                                      : std::vector<eng::Asset<LevelMeta>>{};
    // Covers an empty catalogue too: its size is 0, so even index 0 is refused.
    if (index < 0 || index >= static_cast<int32_t>(catalogue.size())) {
        eng::Log::Warning(fmt::format("RestoringController: no level {0} in the catalogue", index));
        return;
    }
    const LevelMeta* level = GameInfo::Level::GetLevelMeta(index);
    Setup(level);
    const LevelData* record = GameInfo::Game::GetLevelData(level);
    const Stage* stage = record ? level->GetStage(record->StageID()) : nullptr;
    // With no stage to take a target colour from, white stands in for the mix.
    Begin(stage ? stage->TargetColor() : eng::Color{1.0f, 1.0f, 1.0f, 1.0f});
    if (RestoringHUD* hud = _hud.get()) hud->ShowMenu();
}

void RestoringController::OnDestroy() {
    if (DamagedToy* toy = _toy.get()) {
        // Saved while the toy can still be reached, so a place left part way keeps its fill.
        toy->SaveFill();
        toy->onPlaceFilled.Remove(this, &RestoringController::OnPlaceFilled);
    }
}

void RestoringController::Setup(const LevelMeta* levelMeta) {
    levelMeta_ = levelMeta;
    if (DamagedToy* toy = _toy.get()) toy->Setup(levelMeta);
    if (RestoringHUD* hud = _hud.get()) hud->Setup(levelMeta);
}

void RestoringController::Begin(eng::Color mixedColor) {
    LevelData* record = levelMeta_ ? GameInfo::Game::GetLevelData(levelMeta_) : nullptr;
    if (!record) {
        eng::Log::Warning("RestoringController: no level to restore");
        return;
    }
    const Stage* stage = levelMeta_->GetStage(record->StageID());
    if (!stage || stage->GetDamageSettingsList().empty()) {
        // Nothing to fill: the stage counts as restored at once.
        eng::Log::Warning(fmt::format("RestoringController: stage {0} of {1} has no damaged places",
                                      static_cast<int>(record->StageID()), levelMeta_->FileName()));
        // Cleared before the call, so a listener that starts the next stage with Begin is not
        // undone on return.
        _isRestoring = false;
        onStageRestored.Invoke(record->StageID());
        return;
    }
    _stageID = record->StageID();
    DamageID damage = record->DamageID();
    if (!stage->GetDamageSettings(damage)) {
        eng::Log::Warning(fmt::format("RestoringController: the record's place {0} is not in stage {1}; "
                                      "starting at the stage's first",
                                      static_cast<int>(damage), static_cast<int>(_stageID)));
        damage = stage->GetDamageSettingsList().front().GetDamageID();
        // The corrected place goes into the record as well, since the HUD and the next start read
        // it from there.
        GameInfo::Level::SetLevel(levelMeta_, _stageID, damage);
    }
    _isRestoring = true;
    if (RestoringHUD* hud = _hud.get()) hud->ShowHideContainer();
    MoveTo(damage);
    // The new stage's places take the new mix; the earlier stages' keep the colour they were filled with.
    if (DamagedToy* toy = _toy.get()) toy->SetFillColor(mixedColor);
}

void RestoringController::MoveTo(DamageID damageID) {
    // Set before the OnPlaceFilled call below, which ignores a place that is not the current one.
    _damageID = damageID;
    if (NotYetHint* hint = _notYetHint.get()) hint->Hide();
    if (RestoringHUD* hud = _hud.get()) hud->OnDamagedPlaceChanged(_stageID, damageID);
    DamagedToy* toy = _toy.get();
    if (toy) toy->SetCurrentPlace(_stageID, damageID);
    // A place the player left part way shows how far it got.
    const DamagePlace* current = toy ? toy->CurrentPlace() : nullptr;
    const std::string filled = current && current->Fill() > 0.0f && !current->IsDone()
                                   ? fmt::format(", filled {0:.0f} %", current->Fill() * 100.0f)
                                   : std::string();
    eng::Log::Info(fmt::format("Restoring: stage {0}, place {1}{2}", static_cast<int>(_stageID),
                               static_cast<int>(damageID), filled));
    if (toy) {
        // A place that is already full on arrival is marked here. This has to follow
        // OnDamagedPlaceChanged, which has just set the current indicator to unfilled.
        if (DamagePlace* place = toy->CurrentPlace(); place && place->IsDone()) OnPlaceFilled(_stageID, damageID);
    }
    // No real fill equals -1, so the next Update sends the value to the displays even when the new
    // place is at 0.
    shownFill_ = -1.0f;
}

void RestoringController::OnPlaceFilled(StageID stageID, DamageID damageID) {
    // Fill reports for a place other than the current one, or outside the phase, change no
    // indicator.
    if (!_isRestoring || stageID != _stageID || damageID != _damageID) return;
    if (RestoringHUD* hud = _hud.get())
        for (const auto& ref : hud->DamageIndicators())
            if (DamageIndicator* indicator = ref.get();
                indicator && indicator->StageID() == stageID && indicator->DamageID() == damageID)
                indicator->FillState(true);
}

void RestoringController::OnNextPressed() {
    if (!_isRestoring || !levelMeta_) return;
    DamagedToy* toy = _toy.get();
    DamagePlace* place = toy ? toy->CurrentPlace() : nullptr;
    // A toy without a current place does not block Next; only a place that exists and is
    // unfinished does.
    if (place && !place->IsDone()) {
        eng::Log::Info("Fill the place to the top first");
        SoundManagerLink::PlayEffectNow(SoundManagerLink::kNotYet);
        if (NotYetHint* hint = _notYetHint.get()) hint->Show();
        toy->FlashMarker();
        if (RestoringHUD* hud = _hud.get())
            for (const auto& ref : hud->DamageIndicators())
                if (DamageIndicator* indicator = ref.get();
                    indicator && indicator->StageID() == _stageID && indicator->DamageID() == _damageID)
                    indicator->Popup();
        return;
    }
    const Stage* stage = levelMeta_->GetStage(_stageID);
    const int index = stage ? stage->GetIndexOfDamages(_damageID) : -1;
    const auto& damages = stage->GetDamageSettingsList();
    // With three places, index 1 gives 2 < 3 and moves on to the third; index 2 gives 3 < 3, which
    // fails, and the stage is reported as restored.
    if (index >= 0 && index + 1 < static_cast<int>(damages.size())) {
        const DamageID next = damages[static_cast<size_t>(index) + 1].GetDamageID();
        // The record moves first, because MoveTo makes the HUD compare its indicators with the
        // stage held there.
        GameInfo::Level::SetLevel(levelMeta_, _stageID, next);
        MoveTo(next);
        return;
    }
    eng::Log::Info(fmt::format("Stage {0} restored", static_cast<int>(_stageID)));
    // From here further presses of Next are ignored until Begin runs again, so one stage is not
    // reported twice.
    _isRestoring = false;
    onStageRestored.Invoke(_stageID);
}

void RestoringController::Finish() {
    _isRestoring = false;
    if (NotYetHint* hint = _notYetHint.get()) hint->Hide();
    if (DamagedToy* toy = _toy.get()) toy->SaveFill();
    if (RestoringHUD* hud = _hud.get()) hud->OnRestoringFinished();
}

void RestoringController::Update() {
    if (_beginOnStart) {
        // Cleared first, so the developer start is tried once, even if it gives up with a warning.
        _beginOnStart = false;
        BeginDeveloperScene();
    }
    if (!_isRestoring) return;
    DamagedToy* toy = _toy.get();
    DamagePlace* place = toy ? toy->CurrentPlace() : nullptr;
    // The displays are touched only when the fill has changed since the last update.
    if (!place || place->Fill() == shownFill_) return;
    shownFill_ = place->Fill();
    if (RestoringHUD* hud = _hud.get()) hud->ShowCurrentFill(shownFill_);
    if (FilledStatusUIE* status = _fillStatus.get()) status->UpdateFill(shownFill_);
}

}  // namespace silicone
