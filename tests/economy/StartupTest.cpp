// SDK start-up in its fixed order (social and analytics at creation, the rest on the first frame),
// and the level analytics operations as they reach analytics.jsonl.
#include "EconomyFixture.h"
#include "platform/app.h"
#include "platform/services.h"
#include "shop/Initialize.h"

using namespace silicone;
using namespace sdktest;
using economytest::EconomyTest;

namespace {

// Puts the project's sdk.json into the test assets so that the SDKs find their settings. In each
// test Start() brings up the engine and its SDKs first, and Create() then adds the component under
// test. Work that belongs to the first frame shows only after Frames().
class StartupTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // copy_file without options throws when the target exists or its directory is missing, so
        // the base SetUp must already have laid out the settings folder, without an sdk.json in
        // it.
        std::filesystem::copy_file(ProjectSettings(), assets_ / "settings" / "sdk.json");
    }
    // The creation part of start-up runs inside AddComponent, so a caller can check its results
    // before any frame has passed.
    Initialize* Create() {
        eng::GameObject* go = eng::GameObject::Create("Initialize");
        return go->AddComponent<Initialize>();
    }
    // Gives the first entry that holds the text. SIZE_MAX stands for no match and is larger than
    // any real index, so a missing text compares as later than one that was found.
    static size_t IndexOf(const LogCapture& log, std::string_view text) {
        for (size_t i = 0; i < log.entries.size(); ++i)
            if (log.entries[i].second.find(text) != std::string::npos) return i;
        return SIZE_MAX;
    }
};

TEST_F(StartupTest, SdksStartInTheirOrder) {
    eng::Sdk& sdk = Start();
    // The capture has to be open before Create(), because the social Init line is logged while the
    // component is being added.
    LogCapture log;
    Initialize* init = Create();
    EXPECT_EQ(Initialize::instance(), init);
    EXPECT_TRUE(sdk.analytics().initialized()) << "analytics at creation";
    EXPECT_TRUE(log.Contains("Social: Init(onInitComplete, onHideUnity)"));
    EXPECT_FALSE(sdk.adMediation().initializing()) << "ad mediation waits for the first frame";
    EXPECT_FALSE(sdk.attribution().started());

    // One frame is enough to start ad mediation and attribution, but mediation only reports that
    // it is initialising until kInitFrames more frames have run.
    Frames(1);
    eng::AdMediation& ads = sdk.adMediation();
    EXPECT_TRUE(ads.initializing());
    EXPECT_TRUE(ads.verboseLogging());
    EXPECT_EQ(ads.userId(), eng::SystemInfo::deviceUniqueIdentifier());
    // Verbose logging is switched on after the key and the user id: only the start is told.
    EXPECT_FALSE(log.Contains("AdMediation: SDK key set"));
    EXPECT_FALSE(log.Contains("AdMediation: user id set"));
    EXPECT_LT(IndexOf(log, "AdMediation: initialising"), IndexOf(log, "Attribution: Start("));
    EXPECT_TRUE(sdk.attribution().started());
    EXPECT_EQ(sdk.attribution().environment(), eng::AttributionEnvironment::Production);
    EXPECT_EQ(sdk.attribution().logLevel(), eng::AttributionLogLevel::Info);
    EXPECT_TRUE(sdk.attribution().sendInBackground());
    eng::GameObject* attribution = nullptr;
    // The object is looked for among the roots of every scene, so the test does not depend on
    // which scene start-up puts it in.
    for (eng::Scene* scene : engine_->scenes.AllScenes())
        if (eng::GameObject* go = scene->FindRoot("Attribution")) attribution = go;
    ASSERT_NE(attribution, nullptr);
    EXPECT_NE(attribution->GetComponent<eng::AttributionComponent>(), nullptr);
    EXPECT_EQ(init->gameObject().scene(), engine_->scenes.persistentScene()) << "survives scene loads";

    // These frames come on top of the one that began the initialisation.
    Frames(eng::AdMediation::kInitFrames);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(sdk.social().activations(), 1) << "the app is activated once the social SDK is up";
    const auto lines = AnalyticsLines();
    // Ends the test here if nothing was written, since lines[0] is read next.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["event"], "initialize");
    EXPECT_EQ(lines.size(), 1u) << "the second analytics start does nothing";
    // Neither the mediation key nor the attribution token may appear in any message captured since
    // before creation. Searching for an empty text would match at position 0, so the check also
    // needs both settings to be filled in.
    for (const auto& e : log.entries) {
        EXPECT_EQ(e.second.find(sdk.settings().adMediationSdkKey), std::string::npos) << e.second;
        EXPECT_EQ(e.second.find(sdk.settings().attributionAppToken), std::string::npos) << e.second;
    }
}

TEST_F(StartupTest, ASecondStartUpObjectLeavesAtOnce) {
    eng::Sdk& sdk = Start();
    Initialize* first = Create();
    Frames(1);
    // Opened only after the first object has started, so a start line found in it could come only
    // from the second object.
    LogCapture log;
    Create();
    // Gives the second object its first frame and one more, so start-up work put off to a frame
    // would show as well.
    Frames(2);
    EXPECT_EQ(Initialize::instance(), first);
    EXPECT_FALSE(log.Contains("Social: Init"));
    EXPECT_FALSE(log.Contains("Attribution: Start"));
    EXPECT_EQ(sdk.social().activations(), 1);
}

TEST_F(StartupTest, ASocialSdkThatFailsIsLoggedAndTheRestGoesOn) {
    eng::Sdk& sdk = Start();
    // Must be set before Create(), because the social SDK is initialised at creation and not on a
    // later frame.
    sdk.social().SimulateInitFailure(true);
    LogCapture log;
    Create();
    // The first frame starts ad mediation and the other kInitFrames let it finish, which shows
    // that the social failure does not hold it up.
    Frames(1 + eng::AdMediation::kInitFrames);
    EXPECT_TRUE(log.Contains("Failed to Initialize the Social SDK"));
    EXPECT_EQ(sdk.social().activations(), 0);
    EXPECT_TRUE(sdk.adMediation().IsInitialized());
}

TEST_F(StartupTest, TheSettingsTableIsHandedInAtStartUp) {
    // Written before Start() so that the table is in place when start-up reads it. The default is
    // the text "300" and must come back as the number 300.
    WriteFile(
        assets_ / "settings" / "remote_config_settings.json",
        R"({"remoteValArray": [{"AdsExperimentVar": "MachineUnlockMoney1", "varType": 0, "defaultValue": "300"}]})");
    Start();
    Create();
    Frames(1 + eng::AdMediation::kInitFrames);
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("MachineUnlockMoney1"), 300);
}

TEST_F(StartupTest, LevelOperationsWriteTheirEventsByName) {
    Start();
    Initialize* init = Create();
    init->LevelStart(7);
    init->LevelComplete(7);
    init->LevelFail(12);
    init->LevelRestart(12);
    init->GameOverEvent();
    init->ButonClicked("Knife");
    init->MaxLevelNumber(7);
    init->DesignEvents("Shop_Opened");
    const auto lines = AnalyticsLines();
    // One initialize line, two lines each for start, complete and fail (publisher first, then
    // progression), one for the restart and four design events: 1 + 6 + 1 + 4 = 12. The assertion
    // also guards the fixed indexes below, which go up to 11.
    ASSERT_EQ(lines.size(), 12u);
    const auto progression = [](const eng::json& l, const char* status, const char* name) {
        EXPECT_EQ(l["sdk"], "analytics");
        EXPECT_EQ(l["event"], "progression");
        EXPECT_EQ(l["status"], status);
        EXPECT_EQ(l["progression01"], "World01");
        EXPECT_EQ(l["progression02"], name);
    };
    // The attempt stays 1 even for the restart of level 12 after its failure, and a score that was
    // not given is left out of the line altogether.
    const auto level = [](const eng::json& l, const char* event, int n) {
        EXPECT_EQ(l["sdk"], "publisher");
        EXPECT_EQ(l["event"], event);
        EXPECT_EQ(l["level"], n);
        EXPECT_EQ(l["attempt"], 1);
        EXPECT_FALSE(l.contains("score"));
    };
    level(lines[1], "levelStarted", 7);
    progression(lines[2], "Start", "Level7_Started");
    level(lines[3], "levelCompleted", 7);
    progression(lines[4], "Complete", "Level7_Completed");
    level(lines[5], "levelFailed", 12);
    progression(lines[6], "Fail", "Level12_Failed");
    level(lines[7], "levelRestart", 12);
    // Expected design events in call order. The level number goes into the id of
    // PlayerLevelNumber_7, and that event has no value key at all, where the others carry 1.0.
    const struct {
        const char* id;
        bool hasValue;
    } design[] = {{"GameRestart", true},
                  {"Knife_Clicked", true},
                  {"PlayerLevelNumber_7", false},
                  {"Shop_Opened", true}};
    for (size_t i = 0; i < 4; ++i) {
        const eng::json& l = lines[8 + i];
        EXPECT_EQ(l["event"], "design");
        EXPECT_EQ(l["eventId"], design[i].id);
        if (design[i].hasValue)
            EXPECT_EQ(l["value"], 1.0) << design[i].id;
        else
            EXPECT_FALSE(l.contains("value")) << design[i].id;
    }
}

}  // namespace
