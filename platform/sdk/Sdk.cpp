/*
 * Builds the SDK services as one engine system, gives them the engine and their file paths, and
 * steps those that finish work on later frames. Analytics and publisher events share one log, so
 * they land in the same file. InstallSdk adds the system to an engine from its launch options.
 */
#include "platform/sdk.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>

#include "platform/codecs.h"
#include "platform/sdk/AnalyticsLog.h"

namespace eng {

namespace {

std::string Join(const std::string& dir, const char* rest) {
    // With no directory the result is a path relative to the working directory.
    return dir.empty() ? std::string(rest) : (std::filesystem::path(dir) / rest).string();
}

}  // namespace

Sdk::Sdk(Engine& engine, SdkOptions options)
    : engine_(engine),
      options_(std::move(options)),
      log_(std::make_unique<sdk::AnalyticsLog>(engine, options_.dataDir)),
      analytics_(*log_),
      publisher_(*log_) {
    adMediation_.engine_ = &engine_;
    social_.engine_ = &engine_;
    // The search takes the first file found, so one in the data directory overrides the one
    // shipped with the assets.
    if (!options_.dataDir.empty())
        adMediation_.defaultRemoteValuesPaths_.push_back(Join(options_.dataDir, "remote_values.json"));
    adMediation_.defaultRemoteValuesPaths_.push_back(Join(options_.assetsDir, "settings/remote_values.json"));
    publisher_.settingsPath_ = Join(options_.assetsDir, "settings/remote_config_settings.json");
}

// Defined here, where AnalyticsLog is a complete type, as unique_ptr needs to delete it.
Sdk::~Sdk() = default;

Sdk* Sdk::Of(Engine& engine) { return engine.GetSystem<Sdk>(); }

// For callers that cannot go on without the system: it aborts where Of gives null.
Sdk& Sdk::Get() {
    Engine* engine = Engine::TryCurrent();
    Sdk* sdk = engine ? Of(*engine) : nullptr;
    if (!sdk) {
        Log::Assert("Sdk::Get: the engine has no SDK system (install it with InstallSystems or AddSystem)");
        std::abort();
    }
    return *sdk;
}

const SdkSettings& Sdk::settings() {
    // Loaded at first use and kept, even if loading failed.
    if (!settings_) settings_ = SdkSettings::Load(Join(options_.assetsDir, "settings/sdk.json"));
    return *settings_;
}

std::string Sdk::analyticsPath() const { return log_->path(); }

void Sdk::Animate(float, float) {
    adMediation_.Step();
    social_.Step();
}

namespace {

void InstallSdk(Engine& engine, const LaunchOptions& options) {
    engine.AddSystem(std::make_unique<Sdk>(engine, SdkOptions{options.assetsDir, options.dataDir}));
}

const SystemInstallerRegistrar kSdkInstaller{90, "sdk", &InstallSdk};

}  // namespace

}  // namespace eng
