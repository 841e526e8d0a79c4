/*
 * Writes level events to the shared AnalyticsLog and serves remote-configuration settings read
 * from a JSON file. The four level methods differ only in the event name they pass to LevelEvent.
 * Settings are read at first use and cached in settings_, even when reading fails, so a bad file
 * is reported once and not read again until the path is set anew.
 */
#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "platform/codecs.h"
#include "platform/sdk.h"
#include "platform/sdk/AnalyticsLog.h"

namespace eng {

void PublisherAnalytics::LevelStarted(int level, const LevelEventData& data) { LevelEvent("levelStarted", level, data); }
void PublisherAnalytics::LevelCompleted(int level, const LevelEventData& data) {
    LevelEvent("levelCompleted", level, data);
}
void PublisherAnalytics::LevelFailed(int level, const LevelEventData& data) { LevelEvent("levelFailed", level, data); }
void PublisherAnalytics::LevelRestart(int level, const LevelEventData& data) { LevelEvent("levelRestart", level, data); }

void PublisherAnalytics::LevelEvent(const char* event, int level, const LevelEventData& data) {
    json e{{"sdk", "publisher"}, {"event", event}, {"level", level}, {"attempt", data.attempt}};
    // Tests whether a score is present, not its value, so a score of 0 is still written.
    if (data.score) e["score"] = *data.score;
    if (!data.collections.empty()) e["collections"] = data.collections;
    if (!data.mission.empty()) e["mission"] = data.mission;
    if (!data.extra.empty()) {
        // The extra pairs get an object of their own, so a key such as "level" cannot overwrite
        // the event's own field.
        json extra = json::object();
        for (const auto& [k, v] : data.extra) extra[k] = v;
        e["extra"] = std::move(extra);
    }
    log_.Append(std::move(e));
}

// The eng:: prefix is needed because plain Log names this method inside the class.
void PublisherAnalytics::Log(std::string_view message) const { eng::Log::Info(message); }

void PublisherAnalytics::SetRemoteConfigSettingsPath(std::string path) {
    settingsPath_ = std::move(path);
    // Dropping the cache makes the next call read the new path. References returned earlier by
    // RemoteConfigSettings end here.
    settings_.reset();
}

const RemoteConfigData& PublisherAnalytics::RemoteConfigSettings() {
    if (settings_) return *settings_;
    // Empty settings are put in place first, so each failure below can return a valid reference.
    settings_.emplace();
    std::ifstream in(settingsPath_, std::ios::binary);
    if (!in) {
        eng::Log::Warning(
            fmt::format("Publisher: no remote-configuration settings at {}; the settings are empty", settingsPath_));
        return *settings_;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    json root;
    // The parser's own message may quote the text it read (a key): say only where.
    if (std::string err; !ParseJson(text, root, err)) {
        eng::Log::Error(fmt::format("Publisher: remote-configuration settings {}: malformed JSON at {}; the settings "
                                    "are empty",
                                    settingsPath_, err.substr(0, err.find(": "))));
        return *settings_;
    }
    // Decoded into a separate record, so a read that fails halfway leaves the cached settings
    // empty and not half filled.
    RemoteConfigData data;
    CodecContext ctx;
    if (!FieldCodec<RemoteConfigData>::Read(root, data, ctx)) {
        eng::Log::Error(fmt::format("Publisher: remote-configuration settings {}: {}; the settings are empty",
                                    settingsPath_, ctx.Describe()));
        return *settings_;
    }
    *settings_ = std::move(data);
    return *settings_;
}

void PublisherAnalytics::ProvideRemoteConfigSettings(const std::function<void(const RemoteConfigData&)>& apply) {
    // The callback runs before this method returns. An empty function is skipped, and then the
    // file is not read either.
    if (apply) apply(RemoteConfigSettings());
}

}  // namespace eng
