#include "level/LevelEntry.h"

#include "data/GameInfo.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(LevelEntry)

void LevelEntry::OnPressed() {
    // A second press before the scene has gone would start a second load.
    if (_leaving) return;
    _leaving = true;
    eng::Log::Info("LevelEntry: open " + _scene);
    if (GameInfo::Game::gameInfo)
        GameInfo::Game::LoadScene(std::string_view(_scene));
    else
        engine().scenes.LoadScene(_scene, eng::LoadSceneMode::Single);
}

}  // namespace silicone
