/*
 * Holds a checked SDK key, completes initialisation a set number of frames after it is requested,
 * and answers lookups from a table filled from a JSON file. InitializeSdk only records the start
 * frame; Step, called from Sdk::Animate, later loads the values, opens the table to GetString and
 * raises OnSdkInitializedEvent. The key therefore has to be set first. A file that cannot be used
 * does not stop initialisation: lookups then give the caller's defaults.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/codecs.h"
#include "platform/sdk.h"

namespace eng {

// Values count only once ready_ is set. A key stored with empty text answers that empty text, not
// the default.
std::string RemoteVariables::GetString(std::string_view key, std::string_view defaultValue) const {
    if (ready_)
        if (auto it = values_.find(key); it != values_.end()) return it->second;
    return std::string(defaultValue);
}

void AdMediation::SetSdkKey(std::string key) {
    // The character is taken as unsigned char because std::isalnum is undefined for negative
    // values. A refused key leaves the earlier one in place.
    const bool valid = key.size() == kSdkKeyLength && std::all_of(key.begin(), key.end(), [](unsigned char c) {
                           return std::isalnum(c) || c == '_';
                       });
    if (!valid) {
        Log::Error(fmt::format("AdMediation: SDK key refused (expected {} letters, digits or underscores)",
                               kSdkKeyLength));
        return;
    }
    sdkKey_ = std::move(key);
    Verbose("AdMediation: SDK key set");
}

void AdMediation::SetUserId(std::string userId) {
    userId_ = std::move(userId);
    Verbose("AdMediation: user id set");
}

void AdMediation::InitializeSdk() {
    if (started_) {
        Verbose(initialized_ ? "AdMediation: already initialised" : "AdMediation: already initialising");
        return;
    }
    if (!hasSdkKey()) {
        Log::Error("AdMediation: cannot initialise without an SDK key");
        return;
    }
    // Set only after the key check, so a refused call can be repeated once a key is there. Later
    // calls stop at the test above and cannot move startFrame_.
    started_ = true;
    startFrame_ = engine_ ? engine_->time.frameCount : 0;
    Verbose("AdMediation: initialising");
}

void AdMediation::Step() {
    if (!started_ || initialized_ || !engine_) return;
    if (engine_->time.frameCount < startFrame_ + kInitFrames) return;
    LoadRemoteValues();
    // Both flags are set before the event, so a handler can already read the loaded values and
    // Step will not run this part again.
    initialized_ = true;
    variables_.ready_ = true;
    Verbose(fmt::format("AdMediation: initialised ({} remote values)", variables_.values_.size()));
    engine_->Guard([this] { OnSdkInitializedEvent.Invoke(); });
}

// An explicit path wins and is not tested first, so a missing file there gives a warning.
// Otherwise the first default path that is a regular file is used, and finding none is only a
// verbose message.
void AdMediation::LoadRemoteValues() {
    std::string path = remoteValuesPath_;
    if (path.empty()) {
        for (const auto& candidate : defaultRemoteValuesPaths_) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) {
                path = candidate;
                break;
            }
        }
        if (path.empty()) {
            Verbose("AdMediation: no remote values");
            return;
        }
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning(fmt::format("AdMediation: remote values {}: cannot open file; every variable answers its default",
                                 path));
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    json root;
    // The parser's own message may quote the text it read (a key): say only where.
    if (std::string err; !ParseJson(text, root, err)) {
        Log::Warning(fmt::format("AdMediation: remote values {}: malformed JSON at {}; every variable answers its "
                                 "default",
                                 path, err.substr(0, err.find(": "))));
        return;
    }
    if (!root.is_object()) {
        Log::Warning(fmt::format("AdMediation: remote values {}: expected an object of keys and values; every "
                                 "variable answers its default",
                                 path));
        return;
    }
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            variables_.values_[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            // Numbers and booleans are kept as their JSON text: 3 becomes "3" and true becomes
            // "true". Null, arrays and objects are skipped one by one, and the other keys still
            // load.
            variables_.values_[key] = value.dump();
        } else {
            Log::Warning(fmt::format("AdMediation: remote values {}: {}: expected text, a number or a boolean; "
                                     "the key answers its default",
                                     path, key));
        }
    }
}

void AdMediation::Verbose(std::string_view message) const {
    if (verbose_) Log::Info(message);
}

}  // namespace eng
