// The outside services, ours and local: ad mediation with remote variables, attribution, general
// analytics, the publisher's analytics (with the remote-configuration settings provider) and social.
// Analytics events are appended as JSON lines to analytics.jsonl in the data directory. The SDK key
// and app token come from assets/settings/sdk.json and never appear in a log line or an event.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"

namespace eng {

class Sdk;

namespace sdk {
class AnalyticsLog;
}

// ---- settings -------------------------------------------------------------------------------

// assets/settings/sdk.json: {"adMediation": {"sdkKey": ...}, "attribution": {"appToken": ...}}
struct SdkSettings {
    std::string adMediationSdkKey;
    std::string attributionAppToken;

    // A missing or malformed file logs an error (its path and where it went wrong, never its
    // values) and leaves the values empty, so the SDKs that need them refuse to start.
    static SdkSettings Load(const std::string& path);
};

// ---- ad mediation ---------------------------------------------------------------------------

// The remote-variable service. A JSON object of key -> value stands in for the server; text values
// answer as they are, numbers and booleans as their JSON text.
class RemoteVariables {
public:
    // The key's text, or defaultValue when the SDK has not initialised or the server lacks the key.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;

private:
    friend class AdMediation;
    bool ready_ = false;
    std::map<std::string, std::string, std::less<>> values_;
};

class AdMediation {
public:
    static constexpr int kInitFrames = 3;  // initialisation completes this many frames after it starts
    static constexpr size_t kSdkKeyLength = 86;

    // Raised once, on the frame initialisation completes.
    Action<> OnSdkInitializedEvent;

    // The key: 86 letters, digits or underscores; any other text is refused (with an error).
    void SetSdkKey(std::string key);
    bool hasSdkKey() const { return !sdkKey_.empty(); }
    void SetUserId(std::string userId);
    const std::string& userId() const { return userId_; }
    void SetVerboseLogging(bool on) { verbose_ = on; }
    bool verboseLogging() const { return verbose_; }

    // Starts initialisation; needs the key. Later calls do nothing.
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }
    bool initializing() const { return started_ && !initialized_; }

    const RemoteVariables& VariableService() const { return variables_; }

    // Where the server's values are read at initialisation. Unset: <dataDir>/remote_values.json if it
    // exists, else <assets>/settings/remote_values.json; no file means the server knows no key.
    void SetRemoteValuesPath(std::string path) { remoteValuesPath_ = std::move(path); }
    const std::string& remoteValuesPath() const { return remoteValuesPath_; }

private:
    friend class Sdk;
    void Step();
    void LoadRemoteValues();
    void Verbose(std::string_view message) const;

    Engine* engine_ = nullptr;
    int64_t startFrame_ = 0;
    std::string sdkKey_;
    std::string userId_;
    bool verbose_ = false;
    bool initialized_ = false;
    bool started_ = false;
    std::string remoteValuesPath_;
    std::vector<std::string> defaultRemoteValuesPaths_;  // the first that exists is read
    RemoteVariables variables_;
};

// ---- attribution ----------------------------------------------------------------------------

enum class AttributionEnvironment { Sandbox = 0, Production = 1 };
enum class AttributionLogLevel {
    Verbose = 0,
    Debug = 1,
    Info = 2,
    Warn = 3,
    Error = 4,
    Assert = 5,
    Suppress = 6
};
const char* AttributionEnvironmentName(AttributionEnvironment environment);  // "sandbox", "production"
const char* AttributionLogLevelName(AttributionLogLevel level);              // "verbose", ... "suppress"

class AttributionConfig {
public:
    AttributionConfig(std::string appToken, AttributionEnvironment environment,
                      bool allowSuppressLogLevel = false);

    void SetLogLevel(AttributionLogLevel level) { logLevel_ = level; }
    void SetSendInBackground(bool on) { sendInBackground_ = on; }

    const std::string& appToken() const { return appToken_; }
    AttributionEnvironment environment() const { return environment_; }
    bool allowSuppressLogLevel() const { return allowSuppressLogLevel_; }
    // Suppress without allowSuppressLogLevel reads as Assert.
    AttributionLogLevel logLevel() const;
    bool sendInBackground() const { return sendInBackground_; }

private:
    std::string appToken_;
    AttributionEnvironment environment_;
    bool allowSuppressLogLevel_;
    AttributionLogLevel logLevel_ = AttributionLogLevel::Info;
    bool sendInBackground_ = false;
};

class Attribution {
public:
    static constexpr size_t kAppTokenLength = 12;

    // Checks the token (12 lower-case letters and digits) and starts; a second start is ignored.
    // Logs "Attribution: Start(...)" with every argument but the token.
    void Start(const AttributionConfig& config);
    bool started() const { return started_; }
    AttributionEnvironment environment() const { return environment_; }
    AttributionLogLevel logLevel() const { return logLevel_; }
    bool sendInBackground() const { return sendInBackground_; }
    int sessions() const { return sessions_; }

    // From the attribution component: the application paused or resumed.
    void OnPause();
    void OnResume();

private:
    void Write(AttributionLogLevel level, std::string_view message) const;

    bool started_ = false;
    bool paused_ = false;
    AttributionEnvironment environment_ = AttributionEnvironment::Sandbox;
    AttributionLogLevel logLevel_ = AttributionLogLevel::Info;
    bool sendInBackground_ = false;
    int sessions_ = 0;
};

// The attribution SDK's scene object: survives scene loads and reports pause and resume.
class AttributionComponent : public Component {
    ENG_COMPONENT(AttributionComponent, Component)
public:
    template <class B>
    static void Reflect(B&) {}

    void Awake() override;
    void OnApplicationPause(bool paused) override;
};

// ---- general analytics ----------------------------------------------------------------------

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
const char* ProgressionStatusName(ProgressionStatus status);  // "Undefined", "Start", ...

class Analytics {
public:
    // The first call starts the session (one "initialize" line); later calls do nothing.
    void Initialize();
    bool initialized() const { return initialized_; }

    void NewDesignEvent(std::string_view eventName);
    void NewDesignEvent(std::string_view eventName, float value);
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                             std::string_view progression02 = {}, std::string_view progression03 = {});

private:
    friend class Sdk;
    explicit Analytics(sdk::AnalyticsLog& log) : log_(log) {}
    sdk::AnalyticsLog& log_;
    bool initialized_ = false;
};

// ---- publisher's analytics ------------------------------------------------------------------

// One entry of the publisher's remote-configuration table: a key, its declared type
// (0 Int_, 1 Float_, 2 Bool_, 3 Long_, 4 Double_, 5 String_) and its default as text.
struct RemoteConfigEntry {
    std::string AdsExperimentVar;
    int varType = 0;
    std::string defaultValue;

    template <class B>
    static void Reflect(B& t) {
        t.Field("AdsExperimentVar", &RemoteConfigEntry::AdsExperimentVar);
        t.Field("varType", &RemoteConfigEntry::varType);
        t.Field("defaultValue", &RemoteConfigEntry::defaultValue);
    }
};

// The publisher's remote-configuration settings asset (assets/settings/remote_config_settings.json).
struct RemoteConfigData {
    bool rewardedAdsDisabled = false;
    bool interstitialsDisabled = false;
    bool bannersDisabled = false;
    bool crossPromoDisabled = false;
    float interstitialTimer = 0.0f;
    float rvInterstitialTimer = 0.0f;
    float interstitialStartTimer = 0.0f;
    int interstitialStartLevel = 0;
    std::vector<RemoteConfigEntry> remoteValArray;

    template <class B>
    static void Reflect(B& t) {
        t.Field("rewardedAdsDisabled", &RemoteConfigData::rewardedAdsDisabled);
        t.Field("interstitialsDisabled", &RemoteConfigData::interstitialsDisabled);
        t.Field("bannersDisabled", &RemoteConfigData::bannersDisabled);
        t.Field("crossPromoDisabled", &RemoteConfigData::crossPromoDisabled);
        t.Field("interstitialTimer", &RemoteConfigData::interstitialTimer);
        t.Field("rvInterstitialTimer", &RemoteConfigData::rvInterstitialTimer);
        t.Field("interstitialStartTimer", &RemoteConfigData::interstitialStartTimer);
        t.Field("interstitialStartLevel", &RemoteConfigData::interstitialStartLevel);
        t.Field("remoteValArray", &RemoteConfigData::remoteValArray);
    }
};

// What a level event carries besides the level number.
struct LevelEventData {
    int attempt = 1;
    std::optional<int64_t> score;
    std::string collections;  // empty: none
    std::string mission;      // empty: none
    std::map<std::string, std::string> extra;
};

class PublisherAnalytics {
public:
    void LevelStarted(int level, const LevelEventData& data = {});
    void LevelCompleted(int level, const LevelEventData& data = {});
    void LevelFailed(int level, const LevelEventData& data = {});
    void LevelRestart(int level, const LevelEventData& data = {});

    // The publisher's debug log: the message goes to the engine log as it is.
    void Log(std::string_view message) const;

    // The remote-configuration settings, read once from the settings asset; a missing file gives
    // the empty settings, a malformed one too (with an error naming the file and the field).
    const RemoteConfigData& RemoteConfigSettings();
    // Hands the settings to apply (the game's remote configuration) now.
    void ProvideRemoteConfigSettings(const std::function<void(const RemoteConfigData&)>& apply);
    void SetRemoteConfigSettingsPath(std::string path);
    const std::string& remoteConfigSettingsPath() const { return settingsPath_; }

private:
    friend class Sdk;
    explicit PublisherAnalytics(sdk::AnalyticsLog& log) : log_(log) {}
    void LevelEvent(const char* event, int level, const LevelEventData& data);

    sdk::AnalyticsLog& log_;
    std::string settingsPath_;
    std::optional<RemoteConfigData> settings_;
};

// ---- social ---------------------------------------------------------------------------------

class Social {
public:
    bool IsInitialized() const { return initialized_; }
    // Initialises on the next frame, then calls onInitComplete. onHideUnity (whether the game is
    // shown) is kept: this SDK has no screens of its own that would hide the game.
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity);
    // Logs the app-activation event; before initialisation it is refused with a warning.
    void ActivateApp();
    int activations() const { return activations_; }

    // Tests: the next initialisation fails (completes without becoming initialised).
    void SimulateInitFailure(bool fail) { failInit_ = fail; }

private:
    friend class Sdk;
    void Step();

    Engine* engine_ = nullptr;
    int64_t initFrame_ = 0;
    bool initialized_ = false;
    bool pending_ = false;
    bool failInit_ = false;
    int activations_ = 0;
    std::function<void()> onInitComplete_;
    std::function<void(bool)> onHideUnity_;
};

// ---- the system -----------------------------------------------------------------------------

struct SdkOptions {
    std::string assetsDir;  // settings: <assets>/settings/sdk.json, remote_config_settings.json
    std::string dataDir;    // analytics.jsonl; a remote_values.json here stands in for the server
};

// Owns the five SDKs of an engine and drives their asynchronous work once a frame.
class Sdk final : public EngineSystem {
public:
    Sdk(Engine& engine, SdkOptions options);
    ~Sdk() override;

    // The SDKs of the current engine (installed with the other systems); asserts when absent.
    static Sdk& Get();
    static Sdk* Of(Engine& engine);

    // Read from <assets>/settings/sdk.json on first use.
    const SdkSettings& settings();
    AdMediation& adMediation() { return adMediation_; }
    Attribution& attribution() { return attribution_; }
    Analytics& analytics() { return analytics_; }
    PublisherAnalytics& publisher() { return publisher_; }
    Social& social() { return social_; }

    // <dataDir>/analytics.jsonl (empty without a data directory).
    std::string analyticsPath() const;

    void Animate(float dt, float unscaledDt) override;

private:
    Engine& engine_;
    SdkOptions options_;
    std::optional<SdkSettings> settings_;
    std::unique_ptr<sdk::AnalyticsLog> log_;
    AdMediation adMediation_;
    Attribution attribution_;
    Analytics analytics_;
    PublisherAnalytics publisher_;
    Social social_;
};

}  // namespace eng
