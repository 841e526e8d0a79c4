// The level flow's reading of the level and its record: a level that cannot be played (an empty
// catalogue, a current level beyond it, a stage the record names but the level lacks, a stage without
// colour settings) gives one clear log line, no HUD and a way back, never a crash.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameInfo.h"
#include "level/LevelFlow.h"
#include "level/MixingUIE.h"
#include "tests/data/DataFixture.h"

namespace {

using silicone::ColorSettings;
using silicone::DamageID;
using silicone::DamageSettings;
using silicone::GameInfo;
using silicone::LevelFlow;
using silicone::LevelMeta;
using silicone::LevelPhase;
using silicone::Stage;
using silicone::StageID;

std::shared_ptr<const LevelMeta> Playable(const std::string& name) {
    std::vector<ColorSettings> colors{{eng::Color(0.9f, 0.2f, 0.2f, 1.0f), 2, true},
                                      {eng::Color(0.1f, 0.3f, 0.9f, 1.0f), 1, false}};
    std::vector<Stage> stages{Stage(StageID::Stage_1, eng::Color(0.9f, 0.5f, 0.5f, 1.0f), colors,
                                    {DamageSettings(DamageID::Damage_1)})};
    return std::make_shared<const LevelMeta>(name, name, std::move(stages));
}

struct Case {
    const char* what;
    std::vector<std::shared_ptr<const LevelMeta>> catalogue;
    int currentLevel;
    StageID recordStage;  // None keeps the record's own
    const char* logged;   // empty: the level is played
};

TEST(LevelFlowReading, ALevelThatCannotBePlayedIsLoggedAndLeftWithoutACrash) {
    const std::vector<Case> cases = {
        {"a playable level", {Playable("Level_A")}, 0, StageID::None, ""},
        {"an empty catalogue", {}, 0, StageID::None, "LevelFlow: cannot play: the level catalogue is empty; back to Game"},
        {"a current level beyond the catalogue",
         {Playable("Level_A"), Playable("Level_B")},
         2,
         StageID::None,
         "LevelFlow: cannot play: the current level 2 is not in the catalogue of 2 levels"},
        {"a negative current level", {Playable("Level_A")}, -1, StageID::None, "the current level -1 is not"},
        {"a stage the record names but the level lacks",
         {Playable("Level_A")},
         0,
         StageID::Stage_3,
         "LevelFlow: cannot play: level Level_A has no stage 3, the stage its record names"},
        {"a stage without colour settings",
         {silicone::test::MakeLevel("Level_Bare", {1})},
         0,
         StageID::None,
         "LevelFlow: cannot play: stage 1 of level Level_Bare has no colour settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        silicone::test::DataWorld world(std::string("level-flow-") + std::to_string(&c - cases.data()));
        world.data->LoadData();
        world.AddGameInfo(c.catalogue);
        GameInfo::Game::SetLevel(c.currentLevel);
        if (c.recordStage != StageID::None)
            GameInfo::Level::SetLevel(GameInfo::Level::GetLevelMeta(0), c.recordStage, DamageID::Damage_1);
        LevelFlow* flow = eng::GameObject::Create("LevelFlow")->AddComponent<LevelFlow>();
        ASSERT_NO_THROW(flow->Setup());
        if (*c.logged) {
            EXPECT_TRUE(world.Logged(c.logged)) << c.logged;
            EXPECT_EQ(flow->Phase(), LevelPhase::Failed);
            EXPECT_EQ(world.CountLogged("LevelFlow: cannot play"), 1);
        } else {
            EXPECT_EQ(flow->Phase(), LevelPhase::Feed);
            EXPECT_EQ(world.CountLogged("LevelFlow: cannot play"), 0);
            ASSERT_NE(flow->CurrentStage(), nullptr);
            EXPECT_EQ(flow->CurrentStage()->GetColorSettings().size(), 2u);
        }
        world.engine.Shutdown();
    }
}

// Clear and Next wait for the level tutorial only while it runs: the scene has one, the level is the
// first, and the record does not call it done. Otherwise every stage 1 would have no Next.
TEST(LevelFlowReading, TheHudsButtonsWaitForTheLevelTutorialOnlyWhileItRuns) {
    struct TutorialCase {
        const char* what;
        bool sceneHasTutorial;
        int level;
        bool tutorialDone;
        bool buttonsFree;
    };
    const TutorialCase cases[] = {
        {"no level tutorial in the scene", false, 0, false, true},
        {"level 1, tutorial not done", true, 0, false, false},
        {"level 1, tutorial done", true, 0, true, true},
        {"level 2, tutorial not done", true, 1, false, true},
    };
    for (const TutorialCase& c : cases) {
        SCOPED_TRACE(c.what);
        silicone::test::DataWorld world(std::string("level-flow-tutorial-") + std::to_string(&c - cases));
        world.data->LoadData();
        world.AddGameInfo({Playable("Level_A"), Playable("Level_B")});
        GameInfo::Game::SetLevel(c.level);
        GameInfo::User::SetTutorialState(c.tutorialDone);
        eng::GameObject* tutorial = eng::GameObject::Create("LevelTutorial");
        silicone::MixingUIE* hud = eng::GameObject::Create("MixingHUD")->AddComponent<silicone::MixingUIE>();
        LevelFlow* flow = eng::GameObject::Create("LevelFlow")->AddComponent<LevelFlow>();
        flow->SetMixingUIE(hud);
        if (c.sceneHasTutorial) flow->SetLevelTutorial(tutorial);
        flow->Setup();
        ASSERT_EQ(flow->Phase(), LevelPhase::Feed);
        EXPECT_EQ(hud->IsTutorialDone(), c.buttonsFree);
        world.engine.Shutdown();
    }
}

}  // namespace
