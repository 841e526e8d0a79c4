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
    EventsManager::OnLevelChoosed.Add(this, &LevelNumberUIE::OnLevelChoosed);
}

void LevelNumberUIE::OnLevelChoosed(const LevelMeta* levelMeta) {
    // The chosen level's number, whichever listener of the choice runs first.
    const GameInfo* info = GameInfo::Game::gameInfo.get();
    eng::Text* label = _levelNumberTMP.get();
    if (!info || !label) return;
    const auto& metas = info->LevelMetasList();
    for (size_t i = 0; i < metas.size(); ++i)
        if (metas[i].get() == levelMeta) label->SetText(LevelText(static_cast<int32_t>(i)));
}

void LevelNumberUIE::Start() {
    UpdateInfo();
}

void LevelNumberUIE::OnDestroy() {
    EventsManager::OnStageChanged.Remove(this, &LevelNumberUIE::UpdateInfo);
    EventsManager::OnLevelChoosed.Remove(this, &LevelNumberUIE::OnLevelChoosed);
}

void LevelNumberUIE::UpdateInfo() {
    eng::Text* label = _levelNumberTMP.get();
    // Without a bound record (a scene opened on its own) there is no level to name.
    if (!label || !GameInfo::Game::gameInfo || !GameInfo::User::isInitialized) return;
    label->SetText(LevelText(GameInfo::Game::CurrentLevel()));
}

}  // namespace silicone
