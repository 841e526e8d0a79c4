#include "level/MainMenuUIE.h"

#include "data/GameInfo.h"
#include "level/LevelGridUIE.h"
#include "level/SettingsUIE.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace silicone {

ENG_REGISTER(MainMenuUIE)

namespace {
const bool kMenuPerRun = eng::PerRunState::Register([] { MainMenuUIE::ResetRun(); });
}  // namespace

bool MainMenuUIE::ShopTutorialDone() const {
    const eng::Prefs* prefs = eng::Prefs::Of(engine());
    return prefs && prefs->GetInt(kShopTutorialDoneKey, 0) != 0;
}

void MainMenuUIE::Awake() {
    const bool firstOfRun = !menuShown_;
    menuShown_ = true;
    // Only the run's first menu, and not when the menu itself was asked for (--scene MainMenu): a
    // player who comes back from the shop mid-tutorial stays here.
    if (!firstOfRun || ShopTutorialDone() || engine().options.startScene == "MainMenu") {
        eng::Log::Info("MainMenu: shown");
        return;
    }
    _sentToShop = true;
    print("first launch: straight to the shop");
    // A direct switch: the change applies before this frame is drawn, so the menu never shows.
    engine().scenes.LoadScene(_shopScene, eng::LoadSceneMode::Single);
}

void MainMenuUIE::OnShopPressed() {
    if (_leaving) return;
    _leaving = true;
    print("to the shop");
    if (GameInfo::Game::gameInfo)
        GameInfo::Game::LoadScene(std::string_view(_shopScene));
    else
        engine().scenes.LoadScene(_shopScene, eng::LoadSceneMode::Single);
}

void MainMenuUIE::OnLevelsPressed() {
    if (_leaving) return;
    if (LevelGridUIE* grid = _levelGrid.get()) grid->Open();
}

void MainMenuUIE::OnSettingsPressed() {
    if (_leaving) return;
    if (SettingsUIE* settings = _settings.get()) settings->Open();
}

}  // namespace silicone
