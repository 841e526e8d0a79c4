/*
 * Runs the SDK over temporary folders, raises analytics and publisher events, and reads back what
 * they leave behind. Both kinds of event end up as JSON lines in one analytics.jsonl in the data
 * folder, which Lines() parses in the order they were written. The remote configuration tests go
 * the other way: they put a settings file into the assets folder before Start() and read it
 * through the publisher. Where messages matter, the log capture is built before the engine, so
 * that what start-up writes is counted too.
 */
#include <sys/stat.h>

#include "SdkFixture.h"
#include "platform/codecs.h"

using namespace eng;
using namespace sdktest;

namespace {

class AnalyticsTest : public SdkTest {
protected:
    // Parsing without exceptions turns a bad line into a discarded value, which is reported and
    // left out, so the indexes after it move down by one. A missing file gives an empty vector,
    // because ReadFile returns an empty string for it.
    std::vector<json> Lines() {
        std::vector<json> out;
        std::istringstream in(ReadFile(data_ / "analytics.jsonl"));
        std::string line;
        while (std::getline(in, line)) {
            json j = json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
            if (!j.is_discarded()) out.push_back(std::move(j));
        }
        return out;
    }
};

TEST_F(AnalyticsTest, EveryEventIsOneJsonLineWithItsFields) {
    Sdk& sdk = Start();
    sdk.analytics().Initialize();
    Frames(2);
    // The second call must leave no line: the one after lines[0] is already the design event.
    sdk.analytics().Initialize();
    sdk.analytics().NewDesignEvent("GameRestart", 1.0f);
    sdk.analytics().NewDesignEvent("PlayerLevelNumber_7");
    sdk.analytics().NewProgressionEvent(ProgressionStatus::Start, "World01", "Level7_Started");
    sdk.analytics().NewProgressionEvent(ProgressionStatus::Fail, "World01", "Level7_Failed");
    LevelEventData scored;
    scored.attempt = 3;
    scored.score = 120;
    scored.mission = "m1";
    scored.extra = {{"k", "v"}};
    sdk.publisher().LevelStarted(7);
    sdk.publisher().LevelCompleted(7, scored);
    sdk.publisher().LevelFailed(8);
    sdk.publisher().LevelRestart(8);

    const auto lines = Lines();
    // 1 initialize, 2 design, 2 progression and 4 publisher lines. The check is fatal because
    // those below index up to lines[8].
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0]["event"], "initialize") << "initialised once";
    EXPECT_EQ(lines[0]["frame"], 0);
    EXPECT_EQ(lines[1]["frame"], 2);
    EXPECT_EQ(lines[1]["sdk"], "analytics");
    EXPECT_EQ(lines[1]["event"], "design");
    EXPECT_EQ(lines[1]["eventId"], "GameRestart");
    EXPECT_EQ(lines[1]["value"], 1.0);
    EXPECT_FALSE(lines[2].contains("value")) << "a design event without value has none";
    EXPECT_EQ(lines[3]["event"], "progression");
    EXPECT_EQ(lines[3]["status"], "Start");
    EXPECT_EQ(lines[3]["progression01"], "World01");
    EXPECT_EQ(lines[3]["progression02"], "Level7_Started");
    EXPECT_FALSE(lines[3].contains("progression03"));
    EXPECT_EQ(lines[4]["status"], "Fail");

    // Comparing the whole object makes an unexpected key fail as well. The time can't be known
    // beforehand, so it is taken from the line itself and its value is not checked.
    EXPECT_EQ(lines[5], (json{{"sdk", "publisher"}, {"event", "levelStarted"}, {"level", 7}, {"attempt", 1},
                              {"frame", 2}, {"time", lines[5]["time"]}}))
        << "attempt 1 and no score, collections, mission or extra data";
    EXPECT_EQ(lines[6]["event"], "levelCompleted");
    EXPECT_EQ(lines[6]["attempt"], 3);
    EXPECT_EQ(lines[6]["score"], 120);
    EXPECT_EQ(lines[6]["mission"], "m1");
    EXPECT_EQ(lines[6]["extra"]["k"], "v");
    EXPECT_EQ(lines[7]["event"], "levelFailed");
    EXPECT_EQ(lines[8]["event"], "levelRestart");
    EXPECT_EQ(lines[8]["level"], 8);

    struct stat st {};
    ASSERT_EQ(::stat((data_ / "analytics.jsonl").c_str(), &st), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner and
    // nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AnalyticsTest, LinesAppendAcrossRunsAndOddNamesStayValidJson) {
    Start().analytics().NewDesignEvent("First");
    // Ends the first run before the second engine is built. SetUp clears the data folder but
    // Start() does not, so the first line is still there.
    engine_.reset();
    Sdk& sdk = Start();
    // A raw newline in the file would split this event in two under getline, so the count of 3
    // also shows that it was escaped.
    sdk.analytics().NewDesignEvent("Quote\" and \\ back\nslash");
    // json::parse rejects invalid UTF-8, so this line reads back only if the writer has changed
    // the two bad bytes. What the name becomes is not checked.
    sdk.analytics().NewDesignEvent(std::string("bad\xff\xfe utf8"), 2.5f);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["eventId"], "First");
    EXPECT_EQ(lines[1]["eventId"], "Quote\" and \\ back\nslash");
    EXPECT_EQ(lines[2]["value"], 2.5);
}

TEST_F(AnalyticsTest, WithoutADataFolderEventsAreDroppedWithOneWarning) {
    LogCapture log;
    Engine engine;
    // Start() passes data_, so the engine is built by hand here to give an empty data folder.
    Sdk* sdk = engine.AddSystem(std::make_unique<Sdk>(engine, SdkOptions{assets_.string(), ""}));
    sdk->analytics().Initialize();
    sdk->analytics().NewDesignEvent("A");
    sdk->publisher().LevelStarted(1);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(sdk->analyticsPath().empty());
}

TEST_F(AnalyticsTest, RemoteConfigurationSettingsComeFromTheSettingsAsset) {
    WriteFile(assets_ / "settings" / "remote_config_settings.json",
              R"({"bannersDisabled": true, "interstitialTimer": 30.5, "interstitialStartLevel": 3,
                  "remoteValArray": [{"AdsExperimentVar": "MinEarningRange", "varType": 0, "defaultValue": "60"},
                                     {"AdsExperimentVar": "Ratio", "varType": 1, "defaultValue": "0.5"}]})");
    Sdk& sdk = Start();
    // Set by the callback, which has to run before ProvideRemoteConfigSettings returns. It keeps
    // the address of the data it is handed, so the checks below also need that data to outlive the
    // callback.
    const RemoteConfigData* applied = nullptr;
    sdk.publisher().ProvideRemoteConfigSettings([&](const RemoteConfigData& d) { applied = &d; });
    ASSERT_NE(applied, nullptr);
    EXPECT_TRUE(applied->bannersDisabled);
    // Not in the file, so it stays at its default of false.
    EXPECT_FALSE(applied->rewardedAdsDisabled);
    EXPECT_FLOAT_EQ(applied->interstitialTimer, 30.5f);
    EXPECT_EQ(applied->interstitialStartLevel, 3);
    ASSERT_EQ(applied->remoteValArray.size(), 2u);
    EXPECT_EQ(applied->remoteValArray[0].AdsExperimentVar, "MinEarningRange");
    EXPECT_EQ(applied->remoteValArray[1].varType, 1);
    EXPECT_EQ(applied->remoteValArray[1].defaultValue, "0.5");
}

TEST_F(AnalyticsTest, BadOrMissingRemoteConfigurationSettingsAreEmptyAndReported) {
    // The case without a file has to come first: the others write the file, and nothing removes it
    // between cases.
    const struct {
        const char* text;  // null: no file
        LogType reported;
        const char* mentions;
    } cases[] = {
        {nullptr, LogType::Warning, "remote_config_settings.json"},
        {R"({"remoteValArray": [{"varType": "Int_"}]})", LogType::Error, "/remoteValArray/0/varType: expected integer"},
        {R"({"bannersDisabled": tru})", LogType::Error, "line 1"},
    };
    for (const auto& c : cases) {
        if (c.text) WriteFile(assets_ / "settings" / "remote_config_settings.json", c.text);
        // A new capture for each case keeps the expected count at 1 instead of adding up over the
        // loop.
        LogCapture log;
        const RemoteConfigData& d = Start().publisher().RemoteConfigSettings();
        EXPECT_TRUE(d.remoteValArray.empty());
        EXPECT_FALSE(d.bannersDisabled);
        EXPECT_EQ(log.Count(c.reported), 1) << (c.text ? c.text : "no file");
        EXPECT_TRUE(log.Contains(c.mentions)) << (log.entries.empty() ? "" : log.entries[0].second);
    }
}

TEST_F(AnalyticsTest, PublisherDebugLogWritesTheMessageAsItIs) {
    LogCapture log;
    Start().publisher().Log("Remote Variable found from server! : remoteValStr = 150");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, LogType::Log);
    EXPECT_EQ(log.entries[0].second, "Remote Variable found from server! : remoteValStr = 150");
}

}  // namespace
