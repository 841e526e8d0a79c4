// The main menu: the title, Shop (the shop scene), Levels (the level grid) and the settings window. The
// first menu of a run sends a player who has not finished the shop tutorial straight into the shop, so
// that a first launch is the tutorial.
#pragma once

#include <string>

#include "app/UIElement.h"
#include "platform/scene.h"

namespace silicone {

class LevelGridUIE;
class SettingsUIE;

class MainMenuUIE final : public UIElement {
    ENG_COMPONENT(MainMenuUIE, UIElement)
public:
    // The shop tutorial's stored flag (1 once it is finished).
    static constexpr const char* kShopTutorialDoneKey = "TutorialDone";

    template <class B>
    static void Reflect(B& t);

    void OnShopPressed();
    void OnLevelsPressed();
    void OnSettingsPressed();

    // Whether this menu sent the player on to the shop at creation.
    bool SentToShop() const { return _sentToShop; }
    // Forgets that a menu was shown this run (tests).
    static void ResetRun() { menuShown_ = false; }

    void Awake() override;

private:
    bool ShopTutorialDone() const;

    std::string _shopScene = "Game";
    eng::Ref<LevelGridUIE> _levelGrid;
    eng::Ref<SettingsUIE> _settings;
    bool _sentToShop = false;
    bool _leaving = false;

    static inline bool menuShown_ = false;
};

template <class B>
void MainMenuUIE::Reflect(B& t) {
    t.Field("_shopScene", &MainMenuUIE::_shopScene);
    t.Field("_levelGrid", &MainMenuUIE::_levelGrid);
    t.Field("_settings", &MainMenuUIE::_settings);
    t.Field("_sentToShop", &MainMenuUIE::_sentToShop);
    t.Method("OnShopPressed", &MainMenuUIE::OnShopPressed);
    t.Method("OnLevelsPressed", &MainMenuUIE::OnLevelsPressed);
    t.Method("OnSettingsPressed", &MainMenuUIE::OnSettingsPressed);
}

}  // namespace silicone
