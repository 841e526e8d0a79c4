/*
 * Remembers the last chosen level that has stages, and empties the label when the choice is null
 * or has none; such a choice leaves the remembered level as it was. Awake and OnDestroy pair the
 * event subscriptions, so no handler outlives the component.
 */
#include "level/LevelInfoTEMP.h"

#include "app/EventsManager.h"
#include "data/LevelMeta.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(LevelInfoTEMP)

void LevelInfoTEMP::Awake() {
    EventsManager::OnLevelChoosed.Add(this, &LevelInfoTEMP::OnLevelChoosed);
    EventsManager::OnStageChanged.Add(this, &LevelInfoTEMP::OnStageChanged);
}

void LevelInfoTEMP::OnDestroy() {
    EventsManager::OnLevelChoosed.Remove(this, &LevelInfoTEMP::OnLevelChoosed);
    EventsManager::OnStageChanged.Remove(this, &LevelInfoTEMP::OnStageChanged);
}

void LevelInfoTEMP::OnLevelChoosed(const LevelMeta* levelMeta) {
    if (!levelMeta || levelMeta->Stages().empty()) {
        if (eng::Text* info = _infoTMP.get()) info->SetText("");
        return;
    }
    _levelMeta = levelMeta;
}

}  // namespace silicone
