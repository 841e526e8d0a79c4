/*
 * Keeps two player settings in the prefs and hands them to the haptics and the render system.
 * ApplyStored does so at start-up, after which each setter stores and applies in one call. Prefs,
 * haptics and render system may each be absent: reads then fall back to on or automatic, and
 * writes skip the part that is missing.
 */
#include "app/PlayerSettings.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/haptics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/render/RenderQuality.h"

namespace silicone {

namespace {

bool IsLevel(const std::string& name) {
    const auto names = eng::RenderQuality::names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void ApplyQuality(eng::Engine& engine, const std::string& name) {
    if (eng::RenderSystem* render = eng::RenderSystem::Of(engine)) render->SetQuality(name);
}

// The constant exists for its initialiser, which registers ForgetReads as a per-run reset, so that
// a bad level is reported again in a later run.
const bool kSettingsPerRun = eng::PerRunState::Register([] { PlayerSettings::ForgetReads(); });

}  // namespace

void PlayerSettings::ApplyStored(eng::Engine& engine) {
    if (eng::Haptics* haptics = eng::Haptics::Of(engine)) haptics->SetEnabled(ReadSwitch(engine, kVibrationOnKey));
    qualityRead_ = false;
    const std::string quality = RenderQualityOverride(engine);
    // Automatic is what a window chose already; an explicit --quality stays as asked.
    if (!quality.empty() && engine.options.quality.empty()) ApplyQuality(engine, quality);
}

bool PlayerSettings::ReadSwitch(eng::Engine& engine, std::string_view key) {
    const eng::Prefs* prefs = eng::Prefs::Of(engine);
    if (!prefs || !prefs->HasKey(key)) return true;
    // A value of another type reads as either default; an integer reads the same under both.
    const int32_t low = prefs->GetInt(key, INT32_MIN);
    const int32_t high = prefs->GetInt(key, INT32_MAX);
    // A stored 5 gives 5 twice and fails the 0 or 1 test; a stored string gives INT32_MIN and
    // INT32_MAX, which differ. Both read as on.
    if (low != high || (low != 0 && low != 1)) {
        eng::Log::Warning("Setting " + std::string(key) + " holds no 0 or 1; reading it as on");
        return true;
    }
    return low == 1;
}

void PlayerSettings::StoreSwitch(eng::Engine& engine, std::string_view key, bool on) {
    eng::Prefs* prefs = eng::Prefs::Of(engine);
    if (!prefs) return;
    prefs->SetInt(key, on ? 1 : 0);
    prefs->Save();
}

bool PlayerSettings::IsVibrationOn(eng::Engine& engine) {
    // The haptics hold the switch once it is read at start-up (a bad stored value warns once).
    if (const eng::Haptics* haptics = eng::Haptics::Of(engine)) return haptics->enabled();
    return ReadSwitch(engine, kVibrationOnKey);
}

void PlayerSettings::SetVibrationOn(eng::Engine& engine, bool on) {
    StoreSwitch(engine, kVibrationOnKey, on);
    // The haptics change even without prefs to store in, and IsVibrationOn then answers from them.
    if (eng::Haptics* haptics = eng::Haptics::Of(engine)) haptics->SetEnabled(on);
}

std::string PlayerSettings::RenderQualityOverride(eng::Engine& engine) {
    const eng::Prefs* prefs = eng::Prefs::Of(engine);
    if (!prefs || !prefs->HasKey(kRenderQualityKey)) return {};
    // The default \x01 marks a value that is no string, keeping it apart from a stored empty name,
    // which means automatic and brings no warning.
    const std::string name = prefs->GetString(kRenderQualityKey, "\x01");
    if (name.empty()) return {};
    if (name == "\x01" || !IsLevel(name)) {
        // Once per run, not at every look at the setting.
        if (!qualityRead_)
            eng::Log::Warning(std::string("Setting ") + kRenderQualityKey +
                              " names no render quality level; reading it as automatic");
        qualityRead_ = true;
        return {};
    }
    return name;
}

bool PlayerSettings::SetRenderQualityOverride(eng::Engine& engine, const std::string& name) {
    if (!name.empty() && !IsLevel(name)) return false;
    if (eng::Prefs* prefs = eng::Prefs::Of(engine)) {
        prefs->SetString(kRenderQualityKey, name);
        prefs->Save();
    }
    // Unlike ApplyStored, this does not look at the command line's quality, so a choice made
    // during the run is applied regardless.
    ApplyQuality(engine, name);
    return true;
}

}  // namespace silicone
