// Remote values: the server's text by the first parse that fits and the conversion to the type
// asked for, the settings table's typed defaults, the zero values before the SDK is up, bad files.
#include <cmath>

#include "EconomyFixture.h"
#include "platform/ui/Text.h"
#include "shop/RemoteManager.h"

using namespace silicone;
using namespace sdktest;
using economytest::EconomyTest;
using eng::Sdk;
using myEnum = RemoteConfigValuesClass::myEnum;

namespace {

class RemoteConfigTest : public EconomyTest {
protected:
    // Installs typed defaults as if they had come from the settings asset, replacing whatever
    // table was there. An entry is a key, the type it answers for, and its default as text.
    static void Table(std::vector<RemoteConfigValuesClass> entries) {
        RemoteConfigSettings s;
        s.remoteValArray = std::move(entries);
        RemoteConfig::ApplySettings(std::move(s));
    }
};

TEST_F(RemoteConfigTest, ServerTextsAreInterpretedThenConverted) {
    StartInitialized(R"({"Max": "150", "Yes": "true", "No": "FALSE", "Half": "12.5", "Half2": "13.5",
        "NegHalf": "-2.5", "Spaced": " 42 ", "Plus": "+7", "Big": "3000000000", "Huge": "1e10",
        "Word": "abc", "Nan": "NaN", "Number": 12.5})");
    // Capturing starts after the SDK is up, so the lines counted below come from the look-ups.
    LogCapture log;
    // Halves go to the even neighbour: 12.5 gives 12, 13.5 gives 14 and -2.5 gives -2. Big and
    // Huge lie above 2147483647 and so give 0, like the texts that are no number. Number is a JSON
    // number instead of a string and is read all the same.
    const struct {
        const char* key;
        int32_t expected;
    } ints[] = {{"Max", 150},    {"Yes", 1},     {"No", 0},   {"Half", 12},   {"Half2", 14},
                {"NegHalf", -2}, {"Spaced", 42}, {"Plus", 7}, {"Number", 12}, {"Big", 0},
                {"Huge", 0},     {"Word", 0},    {"Nan", 0}};
    for (const auto& c : ints) EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>(c.key), c.expected) << c.key;
    EXPECT_TRUE(log.Contains("Remote Variable found from server! : remoteValStr = 150"));
    EXPECT_TRUE(
        log.Contains("Remote Variable Word: the server's value \"abc\" cannot be read as a 32-bit integer"));
    // Adds 1 for each matching line, so a duplicate message would be noticed as well as a missing
    // one.
    int unreadable = 0;
    for (const auto& e : log.entries) unreadable += e.second.find("cannot be read") != std::string::npos;
    EXPECT_EQ(unreadable, 4) << "one line each for Big, Huge, Word and Nan";

    EXPECT_FLOAT_EQ(RemoteConfig::LoadRemoteData<float>("Half"), 12.5f);
    EXPECT_DOUBLE_EQ(RemoteConfig::LoadRemoteData<double>("Yes"), 1.0);
    // Any number other than 0 counts as true here, so 150 does.
    EXPECT_TRUE(RemoteConfig::LoadRemoteData<bool>("Max"));
    EXPECT_FALSE(RemoteConfig::LoadRemoteData<bool>("No"));
    // The text is first taken as a float, as the next test shows. 3000000000 survives that because
    // it is a multiple of 256, the step between neighbouring floats of that size.
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int64_t>("Big"), 3000000000LL);
    EXPECT_EQ(RemoteConfig::LoadRemoteData<std::string>("Word"), "abc");
    EXPECT_EQ(RemoteConfig::LoadRemoteData<std::string>("Half"), "12.5");
}

TEST_F(RemoteConfigTest, TheFirstParseThatSucceedsDecidesTheKind) {
    using V = RemoteConfig::Value;
    // The expected side spells out the C++ type of each value, because the kind that was chosen is
    // under test and not just the number.
    EXPECT_EQ(RemoteConfig::Interpret("True"), V(true));
    EXPECT_EQ(RemoteConfig::Interpret("7"), V(int32_t{7}));
    EXPECT_EQ(RemoteConfig::Interpret("7.25"), V(7.25f));
    EXPECT_EQ(RemoteConfig::Interpret("3000000000"), V(3e9f)) << "a float before a 64-bit integer";
    // A float ends near 3.4e38, so its parse fails and the next wider type gets its turn.
    EXPECT_EQ(RemoteConfig::Interpret("1e300"), V(1e300)) << "beyond a float: a double";
    // A parse has to take the whole text in plain decimal form: the hexadecimal prefix and the
    // trailing letters both leave a string, not a 0 or a 12.
    EXPECT_EQ(RemoteConfig::Interpret("0x10"), V(std::string("0x10")));
    EXPECT_EQ(RemoteConfig::Interpret("12abc"), V(std::string("12abc")));
}

TEST_F(RemoteConfigTest, WithoutAServerValueTheFirstTableEntryOfTheRightTypeAnswers) {
    StartInitialized(R"({"MaxEarningRange": "150"})");
    // MinEarningRange appears three times on purpose, to show that a look-up goes by key and type
    // together and that the first such entry counts.
    Table({{"MaxEarningRange", myEnum::Int_, "95"},
           {"MinEarningRange", myEnum::Float_, "55"},
           {"MinEarningRange", myEnum::Int_, "60"},
           {"MinEarningRange", myEnum::Int_, "65"},
           {"Skipped", myEnum::Float_, "5"},
           {"Bad", myEnum::Int_, "sixty"},
           {"Flag", myEnum::Bool_, "True"},
           {"Ratio", myEnum::Double_, "0.25"},
           {"Name", myEnum::String_, "blue"}});
    LogCapture log;
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("MaxEarningRange"), 150) << "the server wins";
    // The float entry with 55 is passed over, and 60 comes before 65.
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("MinEarningRange"), 60);
    EXPECT_FLOAT_EQ(RemoteConfig::LoadRemoteData<float>("MinEarningRange"), 55.0f);
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("Skipped"), 0) << "an entry of another type is skipped";
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("minearningrange"), 0) << "keys are case-sensitive";
    EXPECT_TRUE(RemoteConfig::LoadRemoteData<bool>("Flag"));
    EXPECT_DOUBLE_EQ(RemoteConfig::LoadRemoteData<double>("Ratio"), 0.25);
    EXPECT_EQ(RemoteConfig::LoadRemoteData<std::string>("Name"), "blue");
    // Has to be asked before the look-up of Bad, since the capture keeps its lines and that one
    // logs this very text.
    EXPECT_FALSE(log.Contains("VARIABLE NOT FOUND IN SETTINGS WINDOW")) << "no line for a key no entry has";

    // The entry has the right key and type, but "sixty" is no integer, so the answer is 0 with a
    // log line.
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("Bad"), 0);
    EXPECT_TRUE(log.Contains("VARIABLE NOT FOUND IN SETTINGS WINDOW"));
}

TEST_F(RemoteConfigTest, BeforeTheSdkIsUpEveryKeyIsZeroAndANullKeyIsRefused) {
    Sdk& sdk = Start();
    // Written once the engine is running and still found below, so the values are read no earlier
    // than the SDK's initialisation.
    sdktest::WriteFile(data_ / "remote_values.json", R"({"MaxEarningRange": "150"})");
    Table({{"MinEarningRange", myEnum::Int_, "60"}});
    LogCapture log;
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("MaxEarningRange"), 0);
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("MinEarningRange"), 0) << "not even the table answers";
    EXPECT_EQ(RemoteConfig::LoadAdsVar<bool>("bannersDisabled"), false);
    EXPECT_TRUE(log.Contains("requested before the ad-mediation SDK had initialised"));

    // The key only has to have the expected length here, and it is set before InitializeSdk.
    sdk.adMediation().SetSdkKey(std::string(eng::AdMediation::kSdkKeyLength, 'K'));
    sdk.adMediation().InitializeSdk();
    Frames(1);
    // One frame after the request is too early; the SDK takes kInitFrames frames to come up.
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("MaxEarningRange"), 0) << "still initialising";
    Frames(eng::AdMediation::kInitFrames);
    // No value was stored while the SDK was down, so the same call now gives the server's 150, and
    // the table's 60 answers for the key the server lacks.
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("MaxEarningRange"), 150);
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("MinEarningRange"), 60);

    // The SDK is up by now, so this 0 comes from the refusal of the null key.
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>(nullptr), 0);
    EXPECT_TRUE(log.Contains("Aborting - Attempting to load remote data for a null object."));
}

TEST_F(RemoteConfigTest, AdvertisingValuesFallBackToTheSettingsFields) {
    StartInitialized(R"({"interstitialTimer": "45"})");
    RemoteConfigSettings s;
    s.interstitialTimer = 30.0f;
    s.rvInterstitialTimer = 12.5f;
    s.interstitialStartLevel = 3;
    s.bannersDisabled = true;
    RemoteConfig::ApplySettings(s);
    // The server is asked first, so its 45 beats the 30 in the settings. The names it does not
    // send are answered by the settings field of the same name.
    EXPECT_FLOAT_EQ(RemoteConfig::LoadAdsVar<float>("interstitialTimer"), 45.0f);
    EXPECT_FLOAT_EQ(RemoteConfig::LoadAdsVar<float>("rvInterstitialTimer"), 12.5f);
    EXPECT_EQ(RemoteConfig::LoadAdsVar<int32_t>("interstitialStartLevel"), 3);
    EXPECT_TRUE(RemoteConfig::LoadAdsVar<bool>("bannersDisabled"));
    EXPECT_FALSE(RemoteConfig::LoadAdsVar<bool>("crossPromoDisabled"));
    EXPECT_EQ(RemoteConfig::LoadAdsVar<int32_t>("MinEarningRange"), 0) << "not an advertising value";
}

TEST_F(RemoteConfigTest, TheSettingsAssetFeedsTheTableAndBadOnesLeaveZeros) {
    const auto file = assets_ / "settings" / "remote_config_settings.json";
    // Only the first entry has a type number the loader does not know. It is dropped with a
    // warning that names its index and key, and the good entry after it must still load.
    WriteFile(file, R"({"remoteValArray": [
        {"AdsExperimentVar": "Odd", "varType": 9, "defaultValue": "1"},
        {"AdsExperimentVar": "MinEarningRange", "varType": 0, "defaultValue": "60"}]})");
    StartInitialized();
    LogCapture log;
    RemoteConfig::RequestSettingsFromPublisher();
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("MinEarningRange"), 60);
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("Odd"), 0);
    // Counted after both look-ups, so asking for the dropped key adds no warning of its own.
    ASSERT_EQ(log.Count(eng::LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(file.string() + ": remoteValArray[0] (\"Odd\"): unknown varType 9"));

    // The text breaks off inside the array, so nothing in it can be used, not even the entry that
    // looks complete.
    WriteFile(file, R"({"remoteValArray": [{"AdsExperimentVar": "MinEarningRange", "varType": 0, )");
    sdk_->publisher().SetRemoteConfigSettingsPath(file.string());
    RemoteConfig::RequestSettingsFromPublisher();
    // The 60 from the earlier load must not linger: a malformed file leaves an empty table, not
    // the previous one.
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("MinEarningRange"), 0);
    EXPECT_TRUE(log.Contains(file.string() + ": malformed JSON"));
}

TEST_F(RemoteConfigTest, TheShippedTableGivesEveryEconomyKeyAnIntegerDefault) {
    // Puts the real settings file where this test's engine looks for it, before the engine starts.
    std::filesystem::copy_file(
        std::filesystem::path(SILICONE_SOURCE_DIR) / "assets/settings/remote_config_settings.json",
        assets_ / "settings" / "remote_config_settings.json");
    StartInitialized();
    LogCapture log;
    RemoteConfig::RequestSettingsFromPublisher();
    EXPECT_EQ(log.Count(eng::LogType::Warning) + log.Count(eng::LogType::Error), 0);
    // These figures are pinned to the shipped file, so a change of the economy's defaults there
    // has to be repeated here.
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("MinEarningRange"), 70);
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("MaxEarningRange"), 91);
    EXPECT_GT(RemoteConfig::LoadRemoteData<int32_t>("MachineUnlockMoney1"), 0);
    for (const char* key : {"MachineUnlockMoney2", "MachineUnlockMoney3"})
        EXPECT_GT(RemoteConfig::LoadRemoteData<int32_t>(key), 0) << key;
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("CustomerMoneyChange"), 0);
    EXPECT_EQ(RemoteConfig::LoadRemoteData<int32_t>("ColorBallMoneyChange"), 0);
    // This line is logged for an entry whose default cannot be read, so its absence means that no
    // 0 above came from a bad default.
    EXPECT_FALSE(log.Contains("VARIABLE NOT FOUND IN SETTINGS WINDOW"));
}

TEST_F(RemoteConfigTest, TheDebugPanelShowsEveryKeyOnceTheSdkIsUp) {
    // A panel object with seven labels, made inactive so that the fields are wired before its creation.
    const auto makePanel = [](std::vector<eng::Text*>& labels) {
        eng::GameObject* holder = eng::GameObject::Create("RemotePanel");
        holder->SetActive(false);
        RemoteManager* panel = holder->AddComponent<RemoteManager>();
        // The order of this list fixes the label indexes used below: 0 is MinEarningRange, 5 is
        // ColorBallMoneyChange and 6 is CustomerMoneyChange.
        for (auto* f :
             {&panel->MinEarningRangeText, &panel->MaxEarningRangeText, &panel->MachineUnlockMoney1Text,
              &panel->MachineUnlockMoney2Text, &panel->MachineUnlockMoney3Text,
              &panel->ColorBallMoneyChangeText, &panel->CustomerMoneyChangeText}) {
            eng::GameObject* l = eng::GameObject::Create("Label", &holder->transform());
            l->AddComponent<eng::RectTransform>();
            *f = l->AddComponent<eng::Text>();
            labels.push_back(f->get());
        }
        return holder;
    };
    // Just two of the seven keys get a value, and no table is loaded, so the other five must show
    // 0.
    WriteFile(data_ / "remote_values.json", R"({"MinEarningRange": "70", "ColorBallMoneyChange": "-30"})");
    Sdk& sdk = Start();
    {
        std::vector<eng::Text*> labels;
        eng::GameObject* early = makePanel(labels);
        LogCapture log;
        early->SetActive(true);
        // Instance is set by the activation itself, with no frame needed.
        EXPECT_EQ(RemoteManager::Instance(), early->GetComponent<RemoteManager>());
        EXPECT_EQ(labels[0]->text, "") << "before the SDK is up the panel stays empty";
        EXPECT_FALSE(log.Contains("MinEarningRange"));
        eng::Destroy(early);
        // The frame carries out the destruction, so that the first panel is gone before the second
        // one is made.
        Frames(1);
    }
    sdk.adMediation().SetSdkKey(std::string(eng::AdMediation::kSdkKeyLength, 'K'));
    sdk.adMediation().InitializeSdk();
    Frames(eng::AdMediation::kInitFrames);

    std::vector<eng::Text*> labels;
    eng::GameObject* panel = makePanel(labels);
    LogCapture log;
    // Activation fills the labels at once. The panel is made only now because the values are read
    // at this point.
    panel->SetActive(true);
    EXPECT_EQ(labels[0]->text, "MinEarningRange = 70");
    EXPECT_EQ(labels[1]->text, "MaxEarningRange = 0");
    EXPECT_EQ(labels[5]->text, "ColorBallMoneyChange = -30");
    EXPECT_EQ(labels[6]->text, "CustomerMoneyChange = 0");
    std::vector<std::string> lines;
    for (const auto& e : log.entries)
        if (e.second.find(' ') == std::string::npos) lines.push_back(e.second);
    // Key and value are joined without a separator, so "MachineUnlockMoney10" is the key
    // MachineUnlockMoney1 followed by the value 0.
    EXPECT_EQ(lines, (std::vector<std::string>{"True", "MinEarningRange70", "MaxEarningRange0",
                                               "MachineUnlockMoney10", "MachineUnlockMoney20",
                                               "MachineUnlockMoney30", "ColorBallMoneyChange-30",
                                               "CustomerMoneyChange0"}))
        << "the SDK's initialised flag, then each key and value in order";
}

}  // namespace
