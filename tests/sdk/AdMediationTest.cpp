/*
 * Drives the ad mediation, social and attribution services of the Sdk through the shared SdkTest
 * fixture. A test writes any settings files it needs, calls Start() for the services, configures
 * and initialises one, then steps frames, since ad mediation and social finish their
 * initialisation during later frames and not inside the call. Results are read from the service's
 * own state and from a LogCapture, whose counts show that refused or broken input was reported as
 * often as expected.
 */
#include "SdkFixture.h"
#include "platform/codecs.h"

using namespace eng;
using namespace sdktest;

namespace {

// A key the service accepts: 86 letters. The tests of refused keys differ from it in length or in
// a single character.
const std::string kKey(86, 'K');

class AdMediationTest : public SdkTest {};

TEST_F(AdMediationTest, InitialisationCompletesAFewFramesAfterItStartsAndNotifiesOnce) {
    WriteFile(assets_ / "settings" / "remote_values.json", R"({"MaxEarningRange": "150"})");
    AdMediation& ads = Start().adMediation();
    int notified = 0;
    ads.OnSdkInitializedEvent.Add(this, [&] { ++notified; });
    ads.SetSdkKey(kKey);
    Frames(5);  // nothing happens before the start
    EXPECT_FALSE(ads.IsInitialized());

    ads.InitializeSdk();
    EXPECT_TRUE(ads.initializing());
    int frames = 0;
    // The limit of 100 keeps the test from hanging if initialisation never completes; the frame
    // count check then fails.
    while (!ads.IsInitialized() && frames < 100) {
        EXPECT_EQ(ads.VariableService().GetString("MaxEarningRange", ""), "") << "no answers before initialised";
        Frames(1);
        ++frames;
    }
    // The count goes up after each frame, so this asks for completion on exactly that frame,
    // neither earlier nor later.
    EXPECT_EQ(frames, AdMediation::kInitFrames);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(ads.VariableService().GetString("MaxEarningRange", ""), "150");

    ads.InitializeSdk();
    Frames(10);
    EXPECT_EQ(notified, 1) << "a second start neither restarts nor notifies again";
}

TEST_F(AdMediationTest, NoInitialisationWithoutAValidKey) {
    LogCapture log;
    AdMediation& ads = Start().adMediation();
    ads.SetSdkKey("short");
    ads.SetSdkKey(std::string(85, 'a') + "-");  // right length, wrong character
    EXPECT_FALSE(ads.hasSdkKey());
    ads.InitializeSdk();
    Frames(10);
    EXPECT_FALSE(ads.IsInitialized());
    // One error for each of the two refused keys and one for starting without a key.
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_EQ(ads.VariableService().GetString("Anything", "fallback"), "fallback");
}

TEST_F(AdMediationTest, VariablesAnswerTheirTextOrTheDefault) {
    // One entry for each kind of JSON value. Text, numbers and booleans come back as text, while
    // null, lists and objects give the caller's default. An empty text counts as an answer and
    // does not fall back.
    WriteFile(assets_ / "settings" / "remote_values.json",
              R"({"Text": "hello", "Int": "150", "Number": 12.5, "Whole": 70, "Flag": true,
                  "Empty": "", "Null": null, "List": [1, 2], "Object": {"a": 1}})");
    LogCapture log;
    AdMediation& ads = Start().adMediation();
    ads.SetSdkKey(kKey);
    ads.InitializeSdk();
    Frames(AdMediation::kInitFrames);
    ASSERT_TRUE(ads.IsInitialized());
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"Text", "hello"}, {"Int", "150"},      {"Number", "12.5"},  {"Whole", "70"},     {"Flag", "true"},
        {"Empty", ""},     {"Null", "default"}, {"List", "default"}, {"Object", "default"}, {"Missing", "default"},
        {"text", "default"},  // keys are case-sensitive
    };
    for (const auto& c : cases) EXPECT_EQ(ads.VariableService().GetString(c.key, "default"), c.expected) << c.key;
    // The absent key and the one in the wrong case also give the default, but without a warning,
    // so the count stays at three.
    EXPECT_EQ(log.Count(LogType::Warning), 3) << "null, list and object are reported";
}

TEST_F(AdMediationTest, ABrokenServerFileGivesDefaultsNotACrash) {
    // The cases include a file cut short, a list where an object is expected, a number beyond the
    // range of a double, and 100000 open brackets, which would exhaust the stack of a parser that
    // recursed without a limit.
    const std::string broken[] = {R"({"MaxEarningRange": "150",)", R"(["MaxEarningRange", "150"])", "", "\x01\xff",
                                  R"({"MaxEarningRange": 1e400})", "{\"a\": " + std::string(100000, '[')};
    for (const std::string& text : broken) {
        WriteFile(data_ / "remote_values.json", text);
        // A new capture for each file, so the single warning expected is this file's alone.
        LogCapture log;
        AdMediation& ads = Start().adMediation();
        ads.SetSdkKey(kKey);
        ads.InitializeSdk();
        Frames(AdMediation::kInitFrames);
        // A broken file costs only its values; initialisation still completes.
        EXPECT_TRUE(ads.IsInitialized()) << text.substr(0, 40);
        EXPECT_EQ(ads.VariableService().GetString("MaxEarningRange", "7"), "7") << text.substr(0, 40);
        EXPECT_EQ(log.Count(LogType::Warning), 1) << text.substr(0, 40);
        EXPECT_TRUE(log.Contains("remote_values.json")) << "the warning names the file";
    }
}

TEST_F(AdMediationTest, ServerFileComesFromTheSetPathThenTheDataFolderThenTheAssets) {
    WriteFile(assets_ / "settings" / "remote_values.json", R"({"Key": "assets"})");
    // Each call starts the services afresh, so the choice of file is made again with the files
    // present at that moment. An empty argument leaves the path unset.
    auto answer = [&](const std::string& explicitPath) {
        AdMediation& ads = Start().adMediation();
        if (!explicitPath.empty()) ads.SetRemoteValuesPath(explicitPath);
        ads.SetSdkKey(kKey);
        ads.InitializeSdk();
        Frames(AdMediation::kInitFrames);
        return ads.VariableService().GetString("Key", "none");
    };
    // The files are added from the lowest rank to the highest, while the earlier ones stay in
    // place, so each new answer shows that its file wins over the others.
    EXPECT_EQ(answer(""), "assets");
    WriteFile(data_ / "remote_values.json", R"({"Key": "data"})");
    EXPECT_EQ(answer(""), "data");
    WriteFile(root_ / "other.json", R"({"Key": "other"})");
    EXPECT_EQ(answer((root_ / "other.json").string()), "other");
    LogCapture log;
    // A path that was set but does not exist is not replaced by the data or assets file, though
    // both are still there; it gives the default and one warning.
    EXPECT_EQ(answer((root_ / "absent.json").string()), "none");
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    std::filesystem::remove(data_ / "remote_values.json");
    std::filesystem::remove(assets_ / "settings" / "remote_values.json");
    EXPECT_EQ(answer(""), "none") << "no file: the server knows no key";
}

// ---- social ---------------------------------------------------------------------------------

class SocialTest : public SdkTest {};

TEST_F(SocialTest, InitCompletesOnTheNextFrameThenActivationIsSent) {
    LogCapture log;
    Social& social = Start().social();
    int completed = 0;
    social.ActivateApp();
    EXPECT_EQ(social.activations(), 0) << "refused before initialisation";
    social.Init([&] { ++completed; }, [](bool) {});
    // Init returns before it is complete, even when nothing can delay it, so callers must wait for
    // the callback.
    EXPECT_FALSE(social.IsInitialized());
    Frames(1);
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(completed, 1);
    social.ActivateApp();
    // Further frames show that the callback is not run again.
    Frames(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(social.activations(), 1);
    EXPECT_TRUE(log.Contains("Social: ActivateApp()"));
    // The one warning belongs to the activation refused at the start.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
}

TEST_F(SocialTest, AFailedInitStillCallsBackButStaysUninitialised) {
    Social& social = Start().social();
    social.SimulateInitFailure(true);
    // Starts as true, so the check passes only if the callback really ran and saw the failed
    // state.
    bool initialisedInCallback = true;
    social.Init([&] { initialisedInCallback = social.IsInitialized(); }, nullptr);
    Frames(2);
    EXPECT_FALSE(initialisedInCallback);
    EXPECT_FALSE(social.IsInitialized());
}

TEST_F(SocialTest, AnExceptionInTheCallbackIsReportedNotThrown) {
    LogCapture log;
    Social& social = Start().social();
    social.Init([] { throw std::runtime_error("callback failed"); }, nullptr);
    // The callback runs inside the frame, so its exception has to be caught there; otherwise it
    // would break off the frame for everything else.
    EXPECT_NO_THROW(Frames(2));
    EXPECT_EQ(log.Count(LogType::Exception), 1);
}

// ---- attribution ----------------------------------------------------------------------------

class AttributionTest : public SdkTest {};

TEST_F(AttributionTest, StartsWithItsConfigurationAndFollowsPauseAndResume) {
    LogCapture log;
    Sdk& sdk = Start();
    AttributionConfig config("abc123def456", AttributionEnvironment::Production, true);
    config.SetLogLevel(AttributionLogLevel::Info);
    config.SetSendInBackground(true);
    GameObject::Create("Attribution")->AddComponent<AttributionComponent>();
    sdk.attribution().Start(config);
    ASSERT_TRUE(sdk.attribution().started());
    EXPECT_EQ(sdk.attribution().environment(), AttributionEnvironment::Production);
    EXPECT_TRUE(sdk.attribution().sendInBackground());
    EXPECT_TRUE(log.Contains(
        "Attribution: Start(environment=production, logLevel=info, sendInBackground=true, allowSuppressLogLevel=true)"));

    engine_->SendApplicationPause(true);
    engine_->SendApplicationPause(false);
    // The start opens the first session and the return from the pause the second.
    EXPECT_EQ(sdk.attribution().sessions(), 2);
    EXPECT_TRUE(log.Contains("Attribution: paused; sending goes on in the background"));

    sdk.attribution().Start(config);
    EXPECT_TRUE(log.Contains("Attribution: Start ignored: already started"));
}

TEST_F(AttributionTest, RefusesABadTokenAndHonoursTheLogLevel) {
    LogCapture log;
    Sdk& sdk = Start();
    // The accepted token has twelve lower-case letters and digits. These are empty, one short, in
    // upper case, with a wrong last character, and one too long.
    for (const char* token : {"", "abc123def45", "ABC123DEF456", "abc123def45!", "abc123def4567"}) {
        sdk.attribution().Start(AttributionConfig(token, AttributionEnvironment::Sandbox));
        // A refusal leaves the service unstarted, which is why the same one can still be started
        // with a good token later on.
        EXPECT_FALSE(sdk.attribution().started()) << token;
    }
    EXPECT_EQ(log.Count(LogType::Error), 5);

    AttributionConfig quiet("abc123def456", AttributionEnvironment::Sandbox, false);
    quiet.SetLogLevel(AttributionLogLevel::Suppress);
    EXPECT_EQ(quiet.logLevel(), AttributionLogLevel::Assert) << "suppress needs to be allowed";
    AttributionConfig warnings("abc123def456", AttributionEnvironment::Sandbox);
    warnings.SetLogLevel(AttributionLogLevel::Warn);
    // The capture already holds the five errors, so the test looks for growth from here and not
    // for an empty log.
    const size_t before = log.entries.size();
    sdk.attribution().Start(warnings);
    EXPECT_TRUE(sdk.attribution().started());
    EXPECT_EQ(log.entries.size(), before) << "an info line below the warn level is not written";
}

}  // namespace
