// Remote tuning: values from the ad-mediation SDK's remote-variable service, converted to the type
// asked for, with the settings table's typed defaults when the server has none and the type's zero
// value when neither knows the key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "shop/RemoteConfigSettings.h"

namespace eng {
struct RemoteConfigData;
}

namespace silicone {

class RemoteConfig {
public:
    // T: int32_t, bool, float, double, int64_t or std::string. A null key or an SDK that has not
    // finished initialising gives the zero value of T.
    template <class T>
    static T LoadRemoteData(const char* key);
    // The same, with the advertising values of the settings as the fallback.
    template <class T>
    static T LoadAdsVar(const char* key);

    static void ApplySettings(RemoteConfigSettings settings);
    static RemoteConfigSettings& GetSettings();
    // Back to no settings (a new process).
    static void ResetSettings() { _settings.reset(); }

    // The publisher's settings asset as the game's settings; an entry of a type the table does not
    // know is skipped with one line naming the file.
    static RemoteConfigSettings FromPublisher(const eng::RemoteConfigData& data, std::string_view source);
    // Asks the publisher's SDK (when there is one) to hand in its settings.
    static void RequestSettingsFromPublisher();

    // A server text interpreted by the first parse that succeeds: bool, 32-bit integer, 32-bit
    // float, 64-bit float, 64-bit integer; otherwise the text itself.
    using Value = std::variant<bool, int32_t, float, double, int64_t, std::string>;
    static Value Interpret(std::string_view text);

    static bool IsAdMediationInitialized();

private:
    static inline std::unique_ptr<RemoteConfigSettings> _settings;
};

}  // namespace silicone
