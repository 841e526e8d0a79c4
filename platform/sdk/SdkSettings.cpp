/*
 * Loads the ad-mediation key and the attribution token from a JSON settings file. Load always
 * returns a settings object: each problem is logged, and the fields it affects keep their initial
 * values. ReadText does the checked lookup of one text inside a named section.
 */
#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "platform/codecs.h"
#include "platform/sdk.h"

namespace eng {

namespace {

// Reads obj[section][field] as text; a wrong type is reported by name only.
bool ReadText(const json& root, const char* section, const char* field, std::string& out, const std::string& path) {
    // The section must exist and be an object before its field is looked up. On each failure out
    // is left untouched, so the caller's initial value survives.
    auto s = root.find(section);
    if (s == root.end() || !s->is_object()) {
        Log::Error(fmt::format("SDK settings {}: {}: expected an object", path, section));
        return false;
    }
    auto f = s->find(field);
    if (f == s->end() || !f->is_string()) {
        Log::Error(fmt::format("SDK settings {}: {}.{}: expected text", path, section, field));
        return false;
    }
    out = f->get<std::string>();
    return true;
}

}  // namespace

SdkSettings SdkSettings::Load(const std::string& path) {
    SdkSettings settings;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(fmt::format("SDK settings {}: cannot open file", path));
        return settings;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    json root;
    // The parser's own message may quote the text it read (a key): say only where.
    if (std::string err; !ParseJson(text, root, err)) {
        Log::Error(fmt::format("SDK settings {}: malformed JSON at {}", path, err.substr(0, err.find(": "))));
        return settings;
    }
    if (!root.is_object()) {
        Log::Error(fmt::format("SDK settings {}: expected an object", path));
        return settings;
    }
    // The results are ignored on purpose of independence: a missing ad-mediation section is
    // logged, and the attribution token is still read.
    ReadText(root, "adMediation", "sdkKey", settings.adMediationSdkKey, path);
    ReadText(root, "attribution", "appToken", settings.attributionAppToken, path);
    return settings;
}

}  // namespace eng
