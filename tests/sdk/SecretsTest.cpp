// The SDK key and the app token are settings, and never reach a log line or an analytics event.
#include "SdkFixture.h"
#include "platform/codecs.h"

using namespace eng;
using namespace sdktest;

namespace {

class SecretsTest : public SdkTest {
protected:
    // Neither secret, nor a telling piece of one, appears in text.
    static void ExpectAbsent(const std::string& text, const SdkSettings& s, const std::string& where) {
        // Looking for the first 12 characters finds a shortened quote of the key as well as the
        // whole of it. The token is searched for in full.
        EXPECT_EQ(text.find(s.adMediationSdkKey.substr(0, 12)), std::string::npos) << where;
        EXPECT_EQ(text.find(s.attributionAppToken), std::string::npos) << where;
    }
};

TEST_F(SecretsTest, ProjectSettingsHoldAKeyAndATokenOfTheRightForm) {
    std::filesystem::copy_file(ProjectSettings(), assets_ / "settings" / "sdk.json");
    LogCapture log;
    Sdk& sdk = Start();
    const SdkSettings& s = sdk.settings();
    // The lengths come from the constants of the SDK classes, so a failure here reports the form
    // of a value without printing the value itself.
    EXPECT_EQ(s.adMediationSdkKey.size(), AdMediation::kSdkKeyLength);
    EXPECT_EQ(s.attributionAppToken.size(), Attribution::kAppTokenLength);
    sdk.adMediation().SetSdkKey(s.adMediationSdkKey);
    EXPECT_TRUE(sdk.adMediation().hasSdkKey());
    sdk.attribution().Start(AttributionConfig(s.attributionAppToken, AttributionEnvironment::Production, true));
    EXPECT_TRUE(sdk.attribution().started());
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(SecretsTest, AWholeStartUpLogsNeitherTheKeyNorTheToken) {
    std::filesystem::copy_file(ProjectSettings(), assets_ / "settings" / "sdk.json");
    // Built before Start() so that messages written while the engine and the SDK are being set up
    // are searched too.
    LogCapture log;
    Sdk& sdk = Start();
    const SdkSettings& s = sdk.settings();
    ASSERT_FALSE(s.adMediationSdkKey.empty());

    // The start-up order the game uses, with every SDK talking as much as it can.
    sdk.social().Init([&] { sdk.social().ActivateApp(); }, [](bool) {});
    sdk.analytics().Initialize();
    sdk.adMediation().SetVerboseLogging(true);
    sdk.adMediation().OnSdkInitializedEvent.Add(this, [] {});
    sdk.adMediation().SetSdkKey(s.adMediationSdkKey);
    sdk.adMediation().SetUserId("device-1234");
    sdk.adMediation().InitializeSdk();
    AttributionConfig config(s.attributionAppToken, AttributionEnvironment::Production, true);
    config.SetLogLevel(AttributionLogLevel::Verbose);
    config.SetSendInBackground(true);
    GameObject::Create("Attribution")->AddComponent<AttributionComponent>();
    sdk.attribution().Start(config);
    // Starting a second time is deliberate: whatever a repeated start writes must be free of the
    // token as well.
    sdk.attribution().Start(config);
    // Initialisation takes kInitFrames frames; the extra one makes sure it has finished before
    // IsInitialized() is checked.
    Frames(AdMediation::kInitFrames + 1);
    engine_->SendApplicationPause(true);
    engine_->SendApplicationPause(false);
    sdk.analytics().NewDesignEvent("Machine_2_Unlocked");
    sdk.publisher().LevelStarted(1);

    // These four checks show that the start-up really ran and wrote messages. Without them an
    // empty log would pass the search for secrets.
    EXPECT_TRUE(sdk.adMediation().IsInitialized());
    EXPECT_TRUE(sdk.social().IsInitialized());
    EXPECT_TRUE(log.Contains("AdMediation: initialised"));
    EXPECT_TRUE(log.Contains("Attribution: Start("));
    std::string all;
    // The newline between messages keeps the end of one and the start of the next from forming a
    // match together.
    for (auto& e : log.entries) all += e.second + "\n";
    ExpectAbsent(all, s, "log");
    ExpectAbsent(ReadFile(data_ / "analytics.jsonl"), s, "analytics.jsonl");
}

TEST_F(SecretsTest, RefusalsAndBrokenSettingsDoNotQuoteTheSecrets) {
    const std::string key = "Abc_" + std::string(82, 'z');
    const std::string token = "q1w2e3r4t5y6";
    // Built by hand, since the settings read from the broken files below can't be relied on to
    // hold the values to search for.
    const SdkSettings secrets{key, token};
    // The first three are not valid JSON: a raw newline in a string, a raw tab in a string, and a
    // second string after a value. The last two parse but hold the wrong type, an array for the
    // key and a number for the token, so both kinds of error report are covered.
    const std::string files[] = {
        // A broken string: the parser's own message would quote the key it read.
        R"({"adMediation": {"sdkKey": ")" + key + "\n\"}, \"attribution\": {\"appToken\": \"" + token + "\"}}",
        R"({"attribution": {"appToken": ")" + token + "\t\"}}",
        R"({"adMediation": {"sdkKey": ")" + key + R"(" "oops"}, "attribution": {"appToken": ")" + token + "\"}}",
        R"({"adMediation": {"sdkKey": [")" + key + R"("]}, "attribution": {"appToken": )" + "\"" + token + "\"}}",
        R"({"adMediation": {"sdkKey": ")" + key + R"("}, "attribution": {"appToken": 5}})",
    };
    for (const auto& text : files) {
        WriteFile(assets_ / "settings" / "sdk.json", text);
        LogCapture log;
        Sdk& sdk = Start();
        (void)sdk.settings();
        // Checked first, because a file that raised no error would leave nothing to search.
        ASSERT_GE(log.Count(LogType::Error), 1) << text;
        EXPECT_TRUE(log.Contains("sdk.json"));
        for (auto& e : log.entries) ExpectAbsent(e.second, secrets, e.second);
    }
    // The last broken file is still in place, but settings() is not called in this part. The two
    // errors expected are one for the key and one for the token, both made a character longer.
    LogCapture log;
    Sdk& sdk = Start();
    sdk.adMediation().SetVerboseLogging(true);
    sdk.adMediation().SetSdkKey(key + "!");
    sdk.attribution().Start(AttributionConfig(token + "X", AttributionEnvironment::Production));
    EXPECT_EQ(log.Count(LogType::Error), 2);
    for (auto& e : log.entries) ExpectAbsent(e.second, secrets, e.second);
}

}  // namespace
