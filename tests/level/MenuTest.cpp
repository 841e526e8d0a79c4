// The menu side of the level mode: the level grid's locks, hidden levels and one load per burst of taps;
// the provisional select panel (its stage buttons, its debug button, the stage button's order of record
// and events); the fill bar; the stored vibration and render quality switches.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/EventsManager.h"
#include "app/PlayerSettings.h"
#include "app/SiliconeDirector.h"
#include "data/GameInfo.h"
#include "level/FilledStatusUIE.h"
#include "level/LevelButtonTEMP.h"
#include "level/LevelCardUIE.h"
#include "level/LevelFlow.h"
#include "level/LevelGridUIE.h"
#include "level/MixingSceneTEMP.h"
#include "level/MixingUIE.h"
#include "level/StageButtonTEMP.h"
#include "platform/haptics.h"
#include "platform/prefab.h"
#include "platform/render/RenderQuality.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "tests/data/DataFixture.h"

namespace {

using silicone::DamageID;
using silicone::EventsManager;
using silicone::GameInfo;
using silicone::LevelMeta;
using silicone::StageID;
using silicone::test::DataWorld;
using silicone::test::MakeLevel;

// A world with the progress managers, tweens and a scratch assets folder holding the templates of the
// grid's card and the panel's buttons (labels and backgrounds only).
class MenuWorld : public DataWorld {
public:
    // The templates have to be on disk before MakeGrid or MakePanel names them. The stored data is
    // loaded last, and the tests add their catalogue with AddGameInfo after that.
    explicit MenuWorld(const std::string& name) : DataWorld(name) {
        eng::TweenManager::Of(engine);
        // The database is shared by the process, so a template cached by an earlier world under
        // the same path must not be served here.
        eng::AssetDatabase::Clear();
        eng::AssetDatabase::SetRoot(dir / "assets");
        Write("templates/Card.json", R"({"root": {"name": "Card", "components": [
            {"type": "RectTransform"}, {"type": "Image", "id": "bg"},
            {"type": "LevelCardUIE", "fields": {"_nameTMP": {"ref": "name"}, "_background": {"ref": "bg"}}}],
            "children": [{"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text", "id": "name"}]}]}})");
        // The two button templates differ only in the type name, which is spliced in twice: as the
        // object's name and as its component type. The field names _textTMP and _background are
        // therefore the same for both.
        for (const char* type : {"StageButtonTEMP", "LevelButtonTEMP"})
            Write(std::string("templates/") + type + ".json",
                  std::string(R"({"root": {"name": ")") + type + R"(", "components": [
                {"type": "RectTransform"}, {"type": "Image", "id": "bg"},
                {"type": ")" + type + R"(", "fields": {"_textTMP": {"ref": "label"}, "_background": {"ref": "bg"}}}],
                "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "id": "label"}]}]}})");
        data->LoadData();
    }
    // The tests shut the engine down themselves at their end, so the objects are gone before the
    // shared database is emptied.
    ~MenuWorld() { eng::AssetDatabase::Clear(); }

    void Write(const std::string& path, const std::string& text) {
        const auto file = dir / "assets" / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The prefab is built in memory, and "test.json" is just a label for it; no such file is
    // written.
    eng::GameObject* Make(const eng::json& root) {
        auto prefab = std::make_shared<eng::Prefab>();
        prefab->root = root;
        prefab->path = "test.json";
        return eng::InstantiatePrefab(eng::Asset<eng::Prefab>(prefab, "test.json"));
    }
    // The tests here tap cards without running a frame afterwards, so they look at the state the
    // tap leaves and do not depend on the named scene.
    silicone::LevelGridUIE* MakeGrid() {
        return Make(eng::json::parse(R"({"name": "Grid", "components": [{"type": "RectTransform"},
            {"type": "LevelGridUIE", "fields": {"_cardPrefab": "templates/Card.json", "_levelScene": "Nowhere"}}]})"))
            ->GetComponent<silicone::LevelGridUIE>();
    }
    // The stages object is referred to twice, once for its CanvasGroup and once as the container
    // of the stage buttons, so fading the group fades those buttons. The menu group starts at
    // alpha 0, which lets the debug test see it open.
    silicone::MixingSceneTEMP* MakePanel() {
        return Make(eng::json::parse(R"({"name": "Panel", "components": [{"type": "RectTransform"},
            {"type": "CanvasGroup", "id": "menu", "fields": {"alpha": 0}},
            {"type": "MixingSceneTEMP", "fields": {"_stageButtonPrefab": "templates/StageButtonTEMP.json",
              "_levelButtonPrefab": "templates/LevelButtonTEMP.json", "_menuCG": {"ref": "menu"},
              "_stagesCG": {"ref": "stages"}, "_debugButton": {"ref": "debug"},
              "_stagesButtonsContainer": {"ref": "stages"}, "_levelButtonsContainer": {"ref": "levels"}}}],
            "children": [
              {"name": "Debug", "id": "debug", "components": [{"type": "RectTransform"}]},
              {"name": "Levels", "id": "levels", "components": [{"type": "RectTransform"}]},
              {"name": "Stages", "id": "stages", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}]}]})"))
            ->GetComponent<silicone::MixingSceneTEMP>();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 120.0f);
    }
};

// Takes an index from 0, while stage ids start at 1. Index 0 gives (0.2, 0.8, 0.4) and index 1
// gives (0.5, 0.55, 0.4). From index 3 on, red passes 1.
eng::Color TargetOf(size_t stage) {
    return eng::Color(0.2f + 0.3f * float(stage), 0.8f - 0.25f * float(stage), 0.4f, 1.0f);
}

// A level with stages of the given numbers of damaged places, stage n's target a colour of its own.
std::shared_ptr<const LevelMeta> Tinted(const std::string& name, std::vector<int> damages) {
    // Ids are numbered from 1 in both loops: {3, 2} makes Stage_1 with Damage_1 to Damage_3 and
    // Stage_2 with Damage_1 and Damage_2. An empty list makes a level without stages. The stages
    // carry no colour settings, which the panel tests do not need.
    std::vector<silicone::Stage> stages;
    for (size_t s = 0; s < damages.size(); ++s) {
        std::vector<silicone::DamageSettings> places;
        for (int d = 0; d < damages[s]; ++d) places.emplace_back(static_cast<DamageID>(d + 1));
        stages.emplace_back(static_cast<StageID>(s + 1), TargetOf(s), std::vector<silicone::ColorSettings>{},
                            std::move(places));
    }
    return std::make_shared<const LevelMeta>(name, name + " name", std::move(stages));
}

// Puts the level's star on record, which is what the grid tests count as winning it. The catalogue
// must have been added first, as the callers take the level from it.
void Win(const LevelMeta* level) {
    GameInfo::Level::GetStar(level);
}

// L1 is won, so L2 is the first unfinished level and open, while L3 and L4 are locked. The lock
// follows from the record when the grid opens, not from anything stored in a card.
TEST(LevelGrid, LevelsAfterTheFirstUnfinishedOneAreLockedAndSaySo) {
    MenuWorld world("grid-locks");
    world.AddGameInfo({MakeLevel("L1", {1}), MakeLevel("L2", {1}), MakeLevel("L3", {1}), MakeLevel("L4", {1})});
    Win(GameInfo::Level::GetLevelMeta(0));
    // The best star count is kept apart from the win itself; card 0 has to show this 2, and card
    // 1, never played, shows 0.
    GameInfo::Level::KeepBestStars(GameInfo::Level::GetLevelMeta(0), 2);
    silicone::LevelGridUIE* grid = world.MakeGrid();
    grid->Open();
    ASSERT_EQ(grid->Cards().size(), 4u);
    const bool locked[] = {false, false, true, true};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(grid->Cards()[i]->IsLocked(), locked[i]) << i;
    EXPECT_EQ(grid->Cards()[0]->Stars(), 2);
    EXPECT_EQ(grid->Cards()[1]->Stars(), 0);
    // A locked card explains itself and loads nothing.
    grid->Cards()[3]->OnCardPressed();
    EXPECT_FALSE(grid->IsLoading());
    // The tap on the fourth card must not make index 3 current, so the level stays at its starting
    // 0.
    EXPECT_EQ(GameInfo::Game::CurrentLevel(), 0);
    world.engine.Shutdown();
}

TEST(LevelGrid, AfterTheLastLevelIsWonEveryLevelIsOpenForReplay) {
    MenuWorld world("grid-replay");
    world.AddGameInfo({MakeLevel("L1", {1}), MakeLevel("L2", {1}), MakeLevel("L3", {1})});
    // The last level won (however the player got there): the catalogue is played through.
    Win(GameInfo::Level::GetLevelMeta(2));
    silicone::LevelGridUIE* grid = world.MakeGrid();
    grid->Open();
    ASSERT_EQ(grid->Cards().size(), 3u);
    for (const auto& card : grid->Cards()) EXPECT_FALSE(card->IsLocked());
    world.engine.Shutdown();
}

TEST(LevelGrid, ALevelThatDidNotLoadGetsNoCardAndALogLine) {
    MenuWorld world("grid-bad-level");
    // A level without any stages stands in the catalogue as one that did not load.
    world.AddGameInfo({MakeLevel("L1", {1}), MakeLevel("Broken", {}), MakeLevel("L3", {1})});
    silicone::LevelGridUIE* grid = world.MakeGrid();
    grid->Open();
    ASSERT_EQ(grid->Cards().size(), 2u);
    // The second card stands for catalogue index 2, so a card's place in the grid and its level
    // index differ once a level is hidden. Code that starts a level has to use LevelIndex. The log
    // line counts from 1, so index 1 is "level 2" there.
    EXPECT_EQ(grid->Cards()[1]->LevelIndex(), 2);
    EXPECT_EQ(world.CountLogged("LevelGrid: level 2 (levels/Broken.json) did not load; it is not shown"), 1);
    // L1 is not won yet: the card after the hidden level stays locked.
    EXPECT_TRUE(grid->Cards()[1]->IsLocked());
    world.engine.Shutdown();
}

// L1 is won and L2 is the first unfinished level, so both cards are open and the second tap can be
// turned away only because a load is already under way.
TEST(LevelGrid, RapidTapsOnTwoCardsPlayTheFirstOnly) {
    MenuWorld world("grid-rapid");
    world.AddGameInfo({MakeLevel("L1", {1}), MakeLevel("L2", {1})});
    Win(GameInfo::Level::GetLevelMeta(0));
    silicone::LevelGridUIE* grid = world.MakeGrid();
    grid->Open();
    ASSERT_EQ(grid->Cards().size(), 2u);
    grid->Cards()[1]->OnCardPressed();
    grid->Cards()[0]->OnCardPressed();
    EXPECT_TRUE(grid->IsLoading());
    // Index 1 belongs to the card tapped first; a second tap that got through would have left 0
    // here and a second log line.
    EXPECT_EQ(GameInfo::Game::CurrentLevel(), 1);
    EXPECT_EQ(world.CountLogged("LevelGrid: play level"), 1);
    world.engine.Shutdown();
}

TEST(SelectPanel, StageButtonsPerDamagedPlaceInStageOrderReplacedOnAnotherLevel) {
    MenuWorld world("panel-stages");
    // These shared pointers stay alive for the whole test, so the raw pointers sent with the
    // events remain valid and are the same ones the catalogue holds.
    auto two = Tinted("Two", {3, 2});
    auto one = Tinted("One", {1});
    auto none = Tinted("None", {});
    world.AddGameInfo({two, one, none});
    silicone::MixingSceneTEMP* panel = world.MakePanel();
    // The panel gets two frames before its level buttons are read, and before an event is sent
    // that it has to hear.
    world.Run(2);
    ASSERT_EQ(panel->LevelButtons().size(), 3u);
    EventsManager::SendLevelChoosed(two.get());
    // Three places and two places make five buttons. They are counted without a frame in between,
    // so the panel builds them while the event is being sent.
    ASSERT_EQ(panel->StageButtons().size(), 5u);
    const std::pair<StageID, DamageID> want[] = {{StageID::Stage_1, DamageID::Damage_1},
                                                 {StageID::Stage_1, DamageID::Damage_2},
                                                 {StageID::Stage_1, DamageID::Damage_3},
                                                 {StageID::Stage_2, DamageID::Damage_1},
                                                 {StageID::Stage_2, DamageID::Damage_2}};
    for (size_t i = 0; i < 5; ++i) {
        const silicone::StageButtonTEMP* b = panel->StageButtons()[i].get();
        EXPECT_EQ(b->Stage(), want[i].first) << i;
        EXPECT_EQ(b->Damage(), want[i].second) << i;
        const eng::Color tint = b->gameObject().GetComponent<eng::Image>()->color;
        // Stage ids start at 1 and TargetOf at 0, hence the minus one. Buttons of the same stage
        // share its target colour whatever their damage.
        EXPECT_EQ(tint, TargetOf(static_cast<size_t>(want[i].first) - 1)) << i;
    }
    // Index 3 is the first button after the three of Stage_1, so its label has to name the second
    // stage and start again at the first damage.
    EXPECT_EQ(panel->StageButtons()[3]->gameObject().transform().Find("Label")->gameObject().GetComponent<eng::Text>()->text,
              "Stage_2\nDamage_1");
    EXPECT_TRUE(panel->LevelButtons()[0]->IsSelected());
    EventsManager::SendLevelChoosed(one.get());
    // A frame passes before the container's children are counted, so that buttons destroyed by the
    // change have left it.
    world.Run(1);
    EXPECT_EQ(panel->StageButtons().size(), 1u);
    EXPECT_FALSE(panel->LevelButtons()[0]->IsSelected());
    EXPECT_TRUE(panel->LevelButtons()[1]->IsSelected());
    // The old buttons are gone from the container, not kept beside the new ones.
    EXPECT_EQ(panel->gameObject().transform().Find("Stages")->childCount(), 1);
    EventsManager::SendLevelChoosed(none.get());
    // A level without stages clears the list and hides the stages group by alpha, in place of
    // keeping the buttons of the level chosen before.
    EXPECT_TRUE(panel->StageButtons().empty());
    EXPECT_EQ(panel->gameObject().transform().Find("Stages")->gameObject().GetComponent<eng::CanvasGroup>()->alpha, 0.0f);
    world.engine.Shutdown();
}

TEST(SelectPanel, TheDebugButtonIsDeadWithTheDebugSwitchOff) {
    MenuWorld world("panel-debug");
    world.AddGameInfo({MakeLevel("L1", {1})});
    silicone::MixingSceneTEMP* panel = world.MakePanel();
    eng::CanvasGroup* menu = panel->gameObject().GetComponent<eng::CanvasGroup>();
    // The switch is shared by the process, so it is set here instead of relying on its state, and
    // set back to off at the end for the tests that follow.
    silicone::SiliconeDirector::SetEnableDebug(false);
    panel->OnDebugPressed();
    EXPECT_FALSE(panel->IsDebugShowing());
    EXPECT_EQ(menu->alpha, 0.0f);
    silicone::SiliconeDirector::SetEnableDebug(true);
    // With the switch on, the panel's debug side is enabled before the press; the same press that
    // did nothing above now opens the menu and lets it take touches.
    panel->EnableDebug();
    panel->OnDebugPressed();
    EXPECT_TRUE(panel->IsDebugShowing());
    EXPECT_EQ(menu->alpha, 1.0f);
    EXPECT_TRUE(menu->blocksRaycasts);
    // Has to undo both parts: the open menu stops taking touches, and the debug button itself is
    // switched off.
    panel->DisableDebug();
    EXPECT_FALSE(panel->IsDebugShowing());
    EXPECT_FALSE(panel->gameObject().transform().Find("Debug")->gameObject().activeSelf());
    EXPECT_FALSE(menu->blocksRaycasts);
    silicone::SiliconeDirector::SetEnableDebug(false);
    world.engine.Shutdown();
}

TEST(SelectPanel, AStageButtonRecordsFirstThenSendsTheStageThenTheClearEvent) {
    MenuWorld world("panel-order");
    auto level = Tinted("Two", {1, 2});
    world.AddGameInfo({level});
    silicone::MixingSceneTEMP* panel = world.MakePanel();
    world.Run(2);
    EventsManager::SendLevelChoosed(level.get());
    ASSERT_EQ(panel->StageButtons().size(), 3u);
    std::vector<std::string> seen;
    // Reads the level's record at the moment an event arrives. Each entry in seen therefore holds
    // both the order of the events and what a listener would find on record at that time.
    const auto record = [&] {
        const auto& d = GameInfo::Level::Data(level.get());
        return std::to_string(static_cast<int>(d.StageID())) + "/" + std::to_string(static_cast<int>(d.DamageID()));
    };
    // The address of key names these two listeners, so that Remove can find them again.
    int key = 0;
    EventsManager::OnStageChanged.Add(&key, [&] { seen.push_back("stage " + record()); });
    EventsManager::OnClearSilicone.Add(&key, [&](int32_t machine) {
        seen.push_back("clear " + std::to_string(machine) + " " + record());
    });
    // The stages have one and two places, so the buttons are 1/1, 2/1 and 2/2, and index 2 is
    // stage 2 with damage 2. Had the record been written after either event, that event's entry
    // would show the older values.
    panel->StageButtons()[2]->OnButtonPressed();
    // The events outlive the test, while the listeners hold references to its locals; they have to
    // be removed before seen and level go.
    EventsManager::OnStageChanged.Remove(&key);
    EventsManager::OnClearSilicone.Remove(&key);
    EXPECT_EQ(seen, (std::vector<std::string>{"stage 2/2", "clear 5 2/2"}));
    world.engine.Shutdown();
}

// A level button's choice is the level played: the flow makes it current and sets the mixing HUD up on it
// while the lump waits; the level label follows.
TEST(SelectPanel, TheFlowPlaysTheChosenLevel) {
    MenuWorld world("panel-flow");
    std::vector<silicone::ColorSettings> colors{{eng::Color(0.9f, 0.2f, 0.2f, 1.0f), 1, true}};
    // Each level gets its own copy of the colours and one damaged stage, enough for the flow to
    // accept it and reach the Feed phase.
    auto level = [&](const std::string& name) {
        std::vector<silicone::Stage> stages{silicone::Stage(StageID::Stage_1, eng::Color(0.9f, 0.5f, 0.5f, 1.0f), colors,
                                                            {silicone::DamageSettings(DamageID::Damage_1)})};
        return std::make_shared<const LevelMeta>(name, name, std::move(stages));
    };
    auto a = level("Level_A"), b = level("Level_B");
    world.AddGameInfo({a, b});
    silicone::MixingUIE* hud = eng::GameObject::Create("MixingHUD")->AddComponent<silicone::MixingUIE>();
    silicone::LevelFlow* flow = eng::GameObject::Create("LevelFlow")->AddComponent<silicone::LevelFlow>();
    flow->SetMixingUIE(hud);
    flow->Setup();
    // The starting level is index 0. The flow has to be on it first, so that the change to the
    // second level below can only come from the event.
    ASSERT_EQ(flow->CurrentLevelMeta(), a.get());
    EventsManager::SendLevelChoosed(b.get());
    // The event carries a pointer and the record holds an index, so the chosen level has to be
    // found in the catalogue: Level_B is at 1. The log line counts from 1 and calls it level 2.
    EXPECT_EQ(GameInfo::Game::CurrentLevel(), 1);
    EXPECT_EQ(flow->CurrentLevelMeta(), b.get());
    EXPECT_EQ(hud->GetLevelMeta(), b.get());
    EXPECT_EQ(flow->Phase(), silicone::LevelPhase::Feed);
    EXPECT_TRUE(world.Logged("LevelFlow: level 2 (Level_B), stage 1: feed the machine"));
    world.engine.Shutdown();
}

TEST(FillBar, HalfAFillShowsFiftyPercentAndFillsHalfTheBar) {
    MenuWorld world("fill-bar");
    eng::GameObject* go = world.Make(eng::json::parse(R"({"name": "Fill", "components": [{"type": "RectTransform"},
        {"type": "Image", "id": "img", "fields": {"type": 3}}, {"type": "Text", "id": "label"},
        {"type": "FilledStatusUIE", "fields": {"_fillTime": 0.1, "_fillImg": {"ref": "img"}, "_fillTMP": {"ref": "label"}}}]})"));
    go->GetComponent<silicone::FilledStatusUIE>()->UpdateFill(0.5f);
    // 30 frames are 0.25 s, more than the 0.1 s fill time, so the text and the bar are read after
    // the fill has settled.
    world.Run(30);
    EXPECT_EQ(go->GetComponent<eng::Text>()->text, "50%");
    EXPECT_FLOAT_EQ(go->GetComponent<eng::Image>()->fillAmount(), 0.5f);
    world.engine.Shutdown();
}

// A missing value is normal and reads as on without a log line. A number other than 0 or 1, or a
// value of another type, also reads as on but is logged; even the float 0.0 does not count as off.
TEST(PlayerSettings, BadStoredSwitchesReadAsOnWithOneLine) {
    struct Case {
        const char* what;
        void (*store)(eng::Prefs&);
        bool on;
        int warnings;
    };
    const Case cases[] = {
        {"absent", [](eng::Prefs&) {}, true, 0},
        {"off", [](eng::Prefs& p) { p.SetInt("VibrationOn", 0); }, false, 0},
        {"out of range", [](eng::Prefs& p) { p.SetInt("VibrationOn", 7); }, true, 1},
        {"a text", [](eng::Prefs& p) { p.SetString("VibrationOn", "yes"); }, true, 1},
        {"a float", [](eng::Prefs& p) { p.SetFloat("VibrationOn", 0.0f); }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWorld world(std::string("switch-") + std::to_string(&c - cases));
        eng::Haptics* haptics =
            world.engine.AddSystem(std::make_unique<eng::Haptics>(world.engine, eng::HapticsSettings{false, false}));
        // The raw value is put in the store before ApplyStored reads it, going round
        // SetVibrationOn.
        c.store(world.store());
        silicone::PlayerSettings::ApplyStored(world.engine);
        EXPECT_EQ(silicone::PlayerSettings::IsVibrationOn(world.engine), c.on);
        // ApplyStored and IsVibrationOn have both run by now, and a bad value must still have
        // given just one line.
        EXPECT_EQ(world.CountLogged("Setting VibrationOn holds no 0 or 1; reading it as on"), c.warnings);
        // Honoured by the haptics: a pulse while off is neither played nor recorded.
        haptics->Play(eng::HapticType::MediumImpact);
        EXPECT_EQ(haptics->total(), c.on ? 1 : 0);
        world.engine.Shutdown();
    }
}

// Unlike the stored cases above, no ApplyStored is called after the change: SetVibrationOn alone
// has to reach the haptics and the store.
TEST(PlayerSettings, VibrationSwitchIsStoredAndHonouredAtOnce) {
    MenuWorld world("switch-vibration");
    eng::Haptics* haptics =
        world.engine.AddSystem(std::make_unique<eng::Haptics>(world.engine, eng::HapticsSettings{false, false}));
    silicone::PlayerSettings::SetVibrationOn(world.engine, false);
    haptics->Play(eng::HapticType::HeavyImpact);
    EXPECT_EQ(haptics->total(), 0);
    // The fallback of -1 keeps a missing key apart from a stored 0, so this fails if the switch
    // was changed in memory only.
    EXPECT_EQ(world.Reopen()->GetInt("VibrationOn", -1), 0);
    silicone::PlayerSettings::SetVibrationOn(world.engine, true);
    haptics->Play(eng::HapticType::HeavyImpact);
    EXPECT_EQ(haptics->total(), 1);
    world.engine.Shutdown();
}

TEST(PlayerSettings, AStoredQualityThatIsNoLevelReadsAsAutomaticWithOneLine) {
    MenuWorld world("switch-quality");
    eng::RenderQualityAsset asset;
    // High and Low are the whole set of levels here, which makes the stored "Ultra" a name that no
    // level has.
    asset.levels = {{"High"}, {"Low"}};
    std::string error;
    ASSERT_TRUE(eng::RenderQuality::Configure(asset, error)) << error;
    world.store().SetString("RenderQuality", "Ultra");
    silicone::PlayerSettings::ApplyStored(world.engine);
    // An empty override means automatic. The bad name is neither passed on nor matched to a level
    // that exists.
    EXPECT_EQ(silicone::PlayerSettings::RenderQualityOverride(world.engine), "");
    EXPECT_EQ(world.CountLogged("Setting RenderQuality names no render quality level; reading it as automatic"), 1);
    // Setting an unknown level is refused with false, while a known one is taken and stored, as
    // the reopened store shows.
    EXPECT_FALSE(silicone::PlayerSettings::SetRenderQualityOverride(world.engine, "Ultra"));
    EXPECT_TRUE(silicone::PlayerSettings::SetRenderQualityOverride(world.engine, "Low"));
    EXPECT_EQ(silicone::PlayerSettings::RenderQualityOverride(world.engine), "Low");
    EXPECT_EQ(world.Reopen()->GetString("RenderQuality", ""), "Low");
    // The configured levels belong to the process and not to this world, so they are replaced by
    // an empty set before the next test.
    eng::RenderQuality::Configure({}, error);
    world.engine.Shutdown();
}

}  // namespace
