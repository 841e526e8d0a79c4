/*
 * Models an attribution service's life cycle: a single accepted Start, then pauses and resumes
 * that count sessions. Start copies the configuration into the object, and the other methods work
 * from those copies. Its effects are state changes and log lines, and Write filters the latter by
 * the configured level. OnPause and OnResume do nothing before Start has succeeded.
 */
#include <fmt/format.h>

#include <algorithm>

#include "platform/sdk.h"

namespace eng {

const char* AttributionEnvironmentName(AttributionEnvironment environment) {
    // A value other than Production reads as "sandbox".
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* AttributionLogLevelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose: return "verbose";
        case AttributionLogLevel::Debug: return "debug";
        case AttributionLogLevel::Info: return "info";
        case AttributionLogLevel::Warn: return "warn";
        case AttributionLogLevel::Error: return "error";
        case AttributionLogLevel::Assert: return "assert";
        case AttributionLogLevel::Suppress: return "suppress";
    }
    return "info";
}

AttributionConfig::AttributionConfig(std::string appToken, AttributionEnvironment environment,
                                     bool allowSuppressLogLevel)
    : appToken_(std::move(appToken)), environment_(environment), allowSuppressLogLevel_(allowSuppressLogLevel) {}

AttributionLogLevel AttributionConfig::logLevel() const {
    // Suppress takes effect only when the configuration was built to allow it; otherwise it is
    // lowered to Assert. Start stores this result, not the raw setting.
    if (logLevel_ == AttributionLogLevel::Suppress && !allowSuppressLogLevel_) return AttributionLogLevel::Assert;
    return logLevel_;
}

void Attribution::Start(const AttributionConfig& config) {
    if (started_) {
        Write(AttributionLogLevel::Warn, "Attribution: Start ignored: already started");
        return;
    }
    const std::string& token = config.appToken();
    // Explicit ranges keep the test independent of the locale and refuse capitals. The whole token
    // must match, and its length must be exactly kAppTokenLength.
    const bool valid = token.size() == kAppTokenLength && std::all_of(token.begin(), token.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
                       });
    if (!valid) {
        // Goes straight to Log because the configuration's level has not been adopted yet.
        // started_ stays false, so Start can be called again with another token.
        Log::Error(fmt::format("Attribution: app token refused (expected {} lower-case letters and digits)",
                               kAppTokenLength));
        return;
    }
    environment_ = config.environment();
    // Must be set before the Write below, which filters by it.
    logLevel_ = config.logLevel();
    sendInBackground_ = config.sendInBackground();
    started_ = true;
    paused_ = false;
    // Start itself opens session 1; the first resume after a pause makes it 2.
    sessions_ = 1;
    Write(AttributionLogLevel::Info,
          fmt::format("Attribution: Start(environment={}, logLevel={}, sendInBackground={}, allowSuppressLogLevel={})",
                      AttributionEnvironmentName(environment_), AttributionLogLevelName(logLevel_),
                      sendInBackground_, config.allowSuppressLogLevel()));
}

void Attribution::OnPause() {
    if (!started_ || paused_) return;
    paused_ = true;
    Write(AttributionLogLevel::Info, sendInBackground_ ? "Attribution: paused; sending goes on in the background"
                                                       : "Attribution: paused; sending waits for resume");
}

void Attribution::OnResume() {
    // Only a resume that follows a pause counts, so repeated resume calls do not inflate
    // sessions_.
    if (!started_ || !paused_) return;
    paused_ = false;
    ++sessions_;
    Write(AttributionLogLevel::Info, fmt::format("Attribution: resumed (session {})", sessions_));
}

void Attribution::Write(AttributionLogLevel level, std::string_view message) const {
    // The comparison relies on the enumeration's values rising with severity. Suppress is tested
    // separately so that it silences messages of every level.
    if (logLevel_ == AttributionLogLevel::Suppress || level < logLevel_) return;
    if (level >= AttributionLogLevel::Error) Log::Error(message);
    else if (level == AttributionLogLevel::Warn) Log::Warning(message);
    else Log::Info(message);
}

}  // namespace eng
