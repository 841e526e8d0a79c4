/*
 * Setup stores a level, stage and damage and dresses the button with them; a press writes the
 * three to GameInfo and then announces the change through two events.
 */
#include "level/StageButtonTEMP.h"

#include <fmt/format.h>

#include "app/EventsManager.h"
#include "data/GameInfo.h"
#include "data/LevelMeta.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(StageButtonTEMP)

namespace {

// None gets its own word; other ids show their numeric value, so the value 2 gives "Stage_2".
std::string StageName(StageID id) {
    return id == StageID::None ? "None" : fmt::format("Stage_{0}", static_cast<int32_t>(id));
}

std::string DamageName(DamageID id) {
    return id == DamageID::None ? "None" : fmt::format("Damage_{0}", static_cast<int32_t>(id));
}

}  // namespace

std::string StageButtonTEMP::LabelText(StageID stageID, DamageID damageID) {
    return fmt::format("{0}\n{1}", StageName(stageID), DamageName(damageID));
}

void StageButtonTEMP::Setup(const LevelMeta* levelMeta, StageID stageID, DamageID damageID) {
    _levelMeta = levelMeta;
    _stageID = stageID;
    _damageID = damageID;
    // Without a level, or when it has no such stage, the background keeps its colour and the label
    // is still set.
    if (eng::Image* back = _background.get())
        if (const silicone::Stage* stage = levelMeta ? levelMeta->GetStage(stageID) : nullptr)
            back->color = stage->TargetColor();
    if (eng::Text* label = _textTMP.get()) label->SetText(LabelText(stageID, damageID));
}

void StageButtonTEMP::OnButtonPressed() {
    LoadLevel();
}

void StageButtonTEMP::LoadLevel() {
    // _levelMeta is null until Setup has supplied a level, and a press then does nothing.
    if (!_levelMeta) return;
    // The record first: the listeners of both events find the new stage and place in it.
    GameInfo::Level::SetLevel(_levelMeta, _stageID, _damageID);
    EventsManager::SendStageChanged();
    EventsManager::SendClearSilicone(kMachineID);
}

}  // namespace silicone
