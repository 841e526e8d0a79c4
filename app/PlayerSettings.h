// The player's own settings beside the sound switches: vibration on or off and a render quality
// override (automatic, or a level of settings/RenderQuality.json by name). Both are stored, read at
// start-up and applied at once when changed.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine.h"

namespace silicone {

class PlayerSettings {
public:
    static constexpr const char* kVibrationOnKey = "VibrationOn";
    static constexpr const char* kRenderQualityKey = "RenderQuality";

    // Reads both and applies them (the command line's --quality wins over the stored level).
    static void ApplyStored(eng::Engine& engine);

    // A stored switch: absent reads as on; a value other than the integers 0 and 1 reads as on with a
    // warning naming the key.
    static bool ReadSwitch(eng::Engine& engine, std::string_view key);
    static void StoreSwitch(eng::Engine& engine, std::string_view key, bool on);

    static bool IsVibrationOn(eng::Engine& engine);
    static void SetVibrationOn(eng::Engine& engine, bool on);

    // The stored level's name, empty for automatic; a stored name that is no level reads as automatic
    // with a warning.
    static std::string RenderQualityOverride(eng::Engine& engine);
    // Stores and applies it; false for a name that is no level (nothing changes then).
    static bool SetRenderQualityOverride(eng::Engine& engine, const std::string& name);
    static void ForgetReads() { qualityRead_ = false; }

private:
    static inline bool qualityRead_ = false;  // a bad stored level has been reported this run
};

}  // namespace silicone
