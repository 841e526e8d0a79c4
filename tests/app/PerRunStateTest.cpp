/*
 * Checks that making an engine puts the game's static variables back to their starting values. The
 * first test registers its own reset for a local counter and follows the counter through frames, a
 * shutdown and a second engine. The second dirties the statics of several game classes during one
 * engine's life, then reads them after another engine is made. Both change values only after an
 * engine exists, since making one would wipe earlier changes.
 */
#include <gtest/gtest.h>

#include "app/SiliconeDirector.h"
#include "data/GameInfo.h"
#include "mixing/RollingSilicone.h"
#include "platform/engine.h"
#include "shop/CustomerGenerator.h"
#include "shop/RemoteConfig.h"

using namespace silicone;

namespace {
int g_runCounter = 0;
// The constant exists for its initializer: it registers the reset during static initialization,
// before any test makes an engine.
const bool kCounterPerRun = eng::PerRunState::Register([] { g_runCounter = 0; });
}  // namespace

// A registered reset runs when an engine is made, and never during a run.
TEST(PerRunState, ARegisteredResetRunsAtEveryEngineStartOnly) {
    eng::Engine first;
    // Set after the engine is made, so the 5 still there after three frames and Shutdown shows
    // that neither ran the reset.
    g_runCounter = 5;
    for (int i = 0; i < 3; ++i) first.Frame(1.0f / 120.0f);
    first.Shutdown();
    EXPECT_EQ(g_runCounter, 5);
    eng::Engine second;
    EXPECT_EQ(g_runCounter, 0);
}

// What one run of the game changed in its statics is gone in the next run.
TEST(PerRunState, EveryNewEngineStartsTheGamesStaticsFresh) {
    {
        eng::Engine run;
        RollingSilicone::isFirst = false;
        CustomerGenerator::gainMoneyMin = 1;
        CustomerGenerator::gainMoneyMax = 2;
        GameInfo::Game::IsRestart = true;
        GameInfo::Game::isInitialized = GameInfo::User::isInitialized = GameInfo::Level::isInitialized = true;
        GameInfo::Level::LevelDatas[nullptr] = 3;
        GameInfo::Level::LevelMetas[3] = nullptr;
        SiliconeDirector::SetStartMoney(500);
        SiliconeDirector::SetErrorRate(0.2f);
        SiliconeDirector::SetEnableDebug(true);
        RemoteConfigSettings settings;
        // Flipping the default makes the applied value differ from it whichever way the default
        // goes.
        settings.rewardedAdsDisabled = !settings.rewardedAdsDisabled;
        RemoteConfig::ApplySettings(settings);
    }
    eng::Engine next;
    EXPECT_TRUE(RollingSilicone::isFirst);
    EXPECT_EQ(CustomerGenerator::gainMoneyMin, 70);
    EXPECT_EQ(CustomerGenerator::gainMoneyMax, 91);
    EXPECT_FALSE(GameInfo::Game::IsRestart);
    EXPECT_FALSE(GameInfo::Game::isInitialized || GameInfo::User::isInitialized || GameInfo::Level::isInitialized);
    EXPECT_TRUE(GameInfo::Level::LevelDatas.empty() && GameInfo::Level::LevelMetas.empty());
    EXPECT_EQ(SiliconeDirector::StartMoney(), 0);
    EXPECT_EQ(SiliconeDirector::ErrorRate(), 0.0f);
    EXPECT_FALSE(SiliconeDirector::EnableDebug());
    EXPECT_EQ(RemoteConfig::GetSettings().rewardedAdsDisabled, RemoteConfigSettings().rewardedAdsDisabled);
}
