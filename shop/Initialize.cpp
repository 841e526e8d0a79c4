/*
 * Starts the social, analytics, ad mediation and attribution SDKs and forwards game events to
 * analytics and the publisher. Awake settles which instance survives, then starts social and
 * analytics and requests the remote settings; Start follows with ads and attribution. The event
 * methods work through the global Sdk and use no member state.
 */
#include "shop/Initialize.h"

#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/sdk.h"
#include "platform/services.h"
#include "shop/RemoteConfig.h"

namespace silicone {

ENG_REGISTER(Initialize)

void Initialize::Awake() {
    // The start-up runs once per process: a copy in a scene loaded again goes at once.
    if (instance_ && instance_.get() != this) {
        eng::Destroy(&gameObject());
        // The object outlives the Destroy call for a while, so Start can still run on this copy;
        // the flag keeps it from setting up ads and attribution again.
        duplicate_ = true;
        return;
    }
    instance_ = this;
    eng::DontDestroyOnLoad(&gameObject());
    eng::Sdk& sdk = eng::Sdk::Get();
    if (sdk.social().IsInitialized())
        sdk.social().ActivateApp();
    else
        sdk.social().Init(
            [] {
                // The answer may come after this object is gone, so the callback looks up the
                // current instance instead of capturing this.
                if (Initialize* self = instance()) self->InitCallback();
            },
            [](bool) {});
    sdk.analytics().Initialize();
    // The publisher's SDK hands in the remote-configuration settings as it starts.
    RemoteConfig::RequestSettingsFromPublisher();
}

void Initialize::Start() {
    if (duplicate_) return;
    eng::Sdk& sdk = eng::Sdk::Get();
    sdk.analytics().Initialize();

    eng::AdMediation& ads = sdk.adMediation();
    ads.OnSdkInitializedEvent.Add(this, &Initialize::OnAdMediationInitialized);
    ads.SetSdkKey(sdk.settings().adMediationSdkKey);
    ads.SetUserId(eng::SystemInfo::deviceUniqueIdentifier());
    ads.SetVerboseLogging(true);
    // Comes last because the listener, key, user id and logging have to be in place before
    // initialisation can raise its event.
    ads.InitializeSdk();

    eng::AttributionConfig config(sdk.settings().attributionAppToken, eng::AttributionEnvironment::Production,
                                  true);
    config.SetLogLevel(eng::AttributionLogLevel::Info);
    config.SetSendInBackground(true);
    eng::GameObject* attribution = eng::GameObject::Create("Attribution");
    attribution->AddComponent<eng::AttributionComponent>();
    sdk.attribution().Start(config);
}

void Initialize::OnDestroy() {
    if (eng::Sdk* sdk = eng::Sdk::Of(engine()))
        sdk->adMediation().OnSdkInitializedEvent.Remove(this, &Initialize::OnAdMediationInitialized);
    // A duplicate is destroyed through here as well; the comparison keeps it from clearing the
    // surviving instance.
    if (instance_ == this) instance_.reset();
}

void Initialize::InitCallback() {
    eng::Sdk& sdk = eng::Sdk::Get();
    if (sdk.social().IsInitialized())
        sdk.social().ActivateApp();
    else
        eng::Log::Info("Failed to Initialize the Social SDK");
}

namespace {

// LevelName(3, "_Started") gives "Level3_Started". Analytics tells events apart by these strings,
// so changing one starts a new series.
std::string LevelName(int32_t n, const char* what) {
    return "Level" + std::to_string(n) + what;
}

}  // namespace

void Initialize::LevelStart(int32_t n) {
    eng::Sdk& sdk = eng::Sdk::Get();
    // The publisher gets the bare number, while analytics gets the world and the built level name.
    sdk.publisher().LevelStarted(n);
    sdk.analytics().NewProgressionEvent(eng::ProgressionStatus::Start, "World01", LevelName(n, "_Started"));
}

void Initialize::LevelComplete(int32_t n) {
    eng::Sdk& sdk = eng::Sdk::Get();
    sdk.publisher().LevelCompleted(n);
    sdk.analytics().NewProgressionEvent(eng::ProgressionStatus::Complete, "World01",
                                        LevelName(n, "_Completed"));
}

void Initialize::LevelFail(int32_t n) {
    eng::Sdk& sdk = eng::Sdk::Get();
    sdk.publisher().LevelFailed(n);
    sdk.analytics().NewProgressionEvent(eng::ProgressionStatus::Fail, "World01", LevelName(n, "_Failed"));
}

void Initialize::LevelRestart(int32_t n) {
    // Restarts go to the publisher alone; no progression event is sent.
    eng::Sdk::Get().publisher().LevelRestart(n);
}

void Initialize::GameOverEvent() {
    // The name to look for in analytics is GameRestart, not the method's name.
    eng::Sdk::Get().analytics().NewDesignEvent("GameRestart", 1.0f);
}

void Initialize::ButonClicked(const std::string& skill) {
    // The caller's text becomes part of the event name: "Speed" is sent as "Speed_Clicked".
    eng::Sdk::Get().analytics().NewDesignEvent(skill + "_Clicked", 1.0f);
}

void Initialize::MaxLevelNumber(int32_t n) {
    // The number is in the name and not in a value, so every level makes its own event: 12 gives
    // "PlayerLevelNumber_12".
    eng::Sdk::Get().analytics().NewDesignEvent("PlayerLevelNumber_" + std::to_string(n));
}

void Initialize::DesignEvents(const std::string& eventName) {
    eng::Sdk::Get().analytics().NewDesignEvent(eventName, 1.0f);
}

}  // namespace silicone
