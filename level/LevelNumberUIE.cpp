#include "level/LevelNumberUIE.h"

#include <fmt/format.h>

#include "app/EventsManager.h"
#include "data/GameInfo.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(LevelNumberUIE)

std::string LevelNumberUIE::LevelText(int32_t levelIndex) {
    return fmt::format("Level {0}", levelIndex + 1);
}

void LevelNumberUIE::Awake() {
    EventsManager::OnStageChanged.Add(this, &LevelNumberUIE::UpdateInfo);
}

void LevelNumberUIE::Start() {
    UpdateInfo();
}

void LevelNumberUIE::OnDestroy() {
    EventsManager::OnStageChanged.Remove(this, &LevelNumberUIE::UpdateInfo);
}

void LevelNumberUIE::UpdateInfo() {
    eng::Text* label = _levelNumberTMP.get();
    // Without a bound record (a scene opened on its own) there is no level to name.
    if (!label || !GameInfo::Game::gameInfo || !GameInfo::User::isInitialized) return;
    label->SetText(LevelText(GameInfo::Game::CurrentLevel()));
}

}  // namespace silicone
