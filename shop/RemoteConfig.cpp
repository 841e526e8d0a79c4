/*
 * Looks a key up on the server first and in the local settings second, and turns what it finds
 * into the requested type. A lookup passes CanAsk, fetches text through ServerText and, if there
 * is any, lets FromServer interpret and convert it. Without server text, LoadRemoteData searches
 * the typed entry table and LoadAdsVar reads a named advertising field. The settings live in one
 * static table, created empty on first use and replaced whole by ApplySettings, so the publisher's
 * settings must be applied before a lookup can fall back on them.
 */
#include "shop/RemoteConfig.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/sdk.h"

namespace silicone {

namespace {
// Initialising this constant is what registers the callback; its value is not read. The reset is
// needed because the settings are static and would otherwise outlive the run.
const bool kSettingsPerRun = eng::PerRunState::Register([] { RemoteConfig::ResetSettings(); });
}  // namespace

namespace {

using myEnum = RemoteConfigValuesClass::myEnum;

// Null both without a current engine and without an SDK, so callers handle one case.
eng::Sdk* CurrentSdk() {
    eng::Engine* engine = eng::Engine::TryCurrent();
    return engine ? eng::Sdk::Of(*engine) : nullptr;
}

// The publisher's debug log.
void DebugLog(std::string_view message) {
    if (eng::Sdk* sdk = CurrentSdk())
        sdk->publisher().Log(message);
    else
        eng::Log::Info(message);
}

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view s) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for a negative char, which a non-ASCII byte can
    // be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Accepts just the two words, in any letter case. "1" and "0" are left for the integer parse.
std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsNoCase(text, "true")) return true;
    if (EqualsNoCase(text, "false")) return false;
    return std::nullopt;
}

template <class I>
std::optional<I> ParseInteger(std::string_view text) {
    text = Trim(text);
    // std::from_chars does not accept a leading plus sign, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    I value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Decimal notation only (digits, one point, an exponent), or the names NaN and Infinity.
template <class F>
std::optional<F> ParseReal(std::string_view text) {
    text = Trim(text);
    // The sign is taken off here and applied at the end, which lets "+1.5" and "-Infinity" through
    // although the number parser sees neither sign.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    if (EqualsNoCase(text, "NaN")) return std::numeric_limits<F>::quiet_NaN();
    if (EqualsNoCase(text, "Infinity"))
        return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    // Keeps out spellings that std::from_chars would take by itself, such as "inf", and a second
    // sign as in "--5".
    const unsigned char first = static_cast<unsigned char>(text.front());
    if (!std::isdigit(first) && first != '.') return std::nullopt;
    F value{};
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;  // out of range too
    return negative ? -value : value;
}

// Ties each C++ type to the tag used in the settings table. A new type needs a branch here, in
// TypeName and in ParseAs.
template <class T>
constexpr myEnum TypeOf() {
    if constexpr (std::is_same_v<T, int32_t>) return myEnum::Int_;
    if constexpr (std::is_same_v<T, bool>) return myEnum::Bool_;
    if constexpr (std::is_same_v<T, float>) return myEnum::Float_;
    if constexpr (std::is_same_v<T, double>) return myEnum::Double_;
    if constexpr (std::is_same_v<T, int64_t>) return myEnum::Long_;
    if constexpr (std::is_same_v<T, std::string>) return myEnum::String_;
}

template <class T>
const char* TypeName() {
    if constexpr (std::is_same_v<T, int32_t>) return "a 32-bit integer";
    if constexpr (std::is_same_v<T, bool>) return "a bool";
    if constexpr (std::is_same_v<T, float>) return "a float";
    if constexpr (std::is_same_v<T, double>) return "a double";
    if constexpr (std::is_same_v<T, int64_t>) return "a 64-bit integer";
    if constexpr (std::is_same_v<T, std::string>) return "text";
}

// Reads a default from the settings table strictly as its declared type, with no conversion
// between types. A bool default of "1" is therefore unreadable here, while a server's "1" converts
// to true.
template <class T>
std::optional<T> ParseAs(std::string_view text) {
    if constexpr (std::is_same_v<T, bool>)
        return ParseBool(text);
    else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
        return ParseInteger<T>(text);
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        return ParseReal<T>(text);
    else
        return std::string(text);
}

// The standard conversions; none when the value has no meaning as T (text that is not a number,
// a number out of T's range, NaN or an infinity for an integer).
template <class T>
std::optional<T> Convert(const RemoteConfig::Value& value, std::string_view text) {
    // Text is passed on exactly as received, so "1.0" stays "1.0" and surrounding spaces survive.
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(text);
    } else {
        return std::visit(
            [](const auto& v) -> std::optional<T> {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) {
                    return std::nullopt;
                } else if constexpr (std::is_same_v<T, bool>) {
                    // Any non-zero number is true: 0.5 gives true and 0 gives false.
                    return v != V{};
                } else if constexpr (std::is_same_v<V, bool>) {
                    return static_cast<T>(v ? 1 : 0);
                } else if constexpr (std::is_floating_point_v<T>) {
                    return static_cast<T>(v);
                } else if constexpr (std::is_floating_point_v<V>) {
                    if (!std::isfinite(v)) return std::nullopt;
                    const double r = std::nearbyint(static_cast<double>(v));  // halves to even
                    // The upper limit is written as minus the minimum because that power of two is
                    // exact in a double, while the largest 64-bit integer is not. For 32 bits,
                    // 2147483647.5 rounds to 2147483648 and is refused. Halves go to the even
                    // neighbour: 2.5 gives 2 and 3.5 gives 4.
                    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
                        r >= -static_cast<double>(std::numeric_limits<T>::min()))
                        return std::nullopt;
                    return static_cast<T>(r);
                } else {
                    // Between integer types a value that does not fit is refused instead of being
                    // cut down.
                    if (!std::in_range<T>(v)) return std::nullopt;
                    return static_cast<T>(v);
                }
            },
            value);
    }
}

// The shared checks of both lookups; true when the server may be asked.
bool CanAsk(const char* key) {
    // The key is checked before the SDK, so a null key gets its own message even while the SDK is
    // still starting.
    if (!key) {
        DebugLog("Aborting - Attempting to load remote data for a null object.");
        return false;
    }
    if (!RemoteConfig::IsAdMediationInitialized()) {
        DebugLog(
            "Aborting - Remote parameters were requested before the ad-mediation SDK had initialised. Wait "
            "for its "
            "initialisation (OnSdkInitializedEvent) before loading remote data.");
        return false;
    }
    return true;
}

// Empty text stands both for no SDK and for a key the server does not have; the lookups treat the
// two alike and go on to their fallback.
std::string ServerText(const char* key) {
    eng::Sdk* sdk = CurrentSdk();
    return sdk ? sdk->adMediation().VariableService().GetString(key, "") : std::string();
}

template <class T>
T FromServer(const char* key, const std::string& text) {
    // Once the server has sent text, the local default is out of play: "abc" requested as an
    // integer gives 0, not the default.
    DebugLog("Remote Variable found from server! : remoteValStr = " + text);
    if (std::optional<T> v = Convert<T>(RemoteConfig::Interpret(text), text)) return *v;
    DebugLog(fmt::format("Remote Variable {}: the server's value \"{}\" cannot be read as {}; it reads as 0",
                         key, text, TypeName<T>()));
    return T{};
}

template <class T>
T AdsValue(const RemoteConfigSettings& s, std::string_view key) {
    // Each field goes through the same conversion as a server value, so a non-zero number
    // requested as a bool reads as true; a failed conversion gives zero.
    const auto as = [](auto v) -> T { return Convert<T>(RemoteConfig::Value(v), {}).value_or(T{}); };
    if (key == "rvInterstitialTimer") return as(s.rvInterstitialTimer);
    if (key == "interstitialTimer") return as(s.interstitialTimer);
    if (key == "interstitialStartLevel") return as(s.interstitialStartLevel);
    if (key == "bannersDisabled") return as(s.bannersDisabled);
    if (key == "crossPromoDisabled") return as(s.crossPromoDisabled);
    if (key == "rewardedAdsDisabled") return as(s.rewardedAdsDisabled);
    if (key == "interstitialsDisabled") return as(s.interstitialsDisabled);
    return T{};
}

}  // namespace

// Also false when there is no SDK at all, which makes CanAsk stop the lookup.
bool RemoteConfig::IsAdMediationInitialized() {
    eng::Sdk* sdk = CurrentSdk();
    return sdk && sdk->adMediation().IsInitialized();
}

RemoteConfig::Value RemoteConfig::Interpret(std::string_view text) {
    // The order decides the type. "7" is a 32-bit integer and not a float, "3000000000" overflows
    // that integer and becomes a float, and "1e300" overflows the float and becomes a double.
    if (auto b = ParseBool(text)) return *b;
    if (auto i = ParseInteger<int32_t>(text)) return *i;
    if (auto f = ParseReal<float>(text)) return *f;
    if (auto d = ParseReal<double>(text)) return *d;
    if (auto l = ParseInteger<int64_t>(text)) return *l;
    return std::string(text);
}

void RemoteConfig::ApplySettings(RemoteConfigSettings settings) {
    // The old table is destroyed here, so a reference obtained earlier from GetSettings must not
    // be used afterwards.
    _settings = std::make_unique<RemoteConfigSettings>(std::move(settings));
}

RemoteConfigSettings& RemoteConfig::GetSettings() {
    // Callers can rely on a table being there: before any settings are applied they get a
    // default-constructed one, not null.
    if (!_settings) _settings = std::make_unique<RemoteConfigSettings>();
    return *_settings;
}

template <class T>
T RemoteConfig::LoadRemoteData(const char* key) {
    if (!CanAsk(key)) return T{};
    const std::string text = ServerText(key);
    if (!text.empty()) return FromServer<T>(key, text);
    for (const RemoteConfigValuesClass& entry : GetSettings().remoteValArray) {
        // Key and type must both match, so one key may appear once per type. An entry of another
        // type is passed over and the search goes on.
        if (entry.AdsExperimentVar != key || entry.varType != TypeOf<T>()) continue;
        if (std::optional<T> v = ParseAs<T>(entry.defaultValue)) return *v;
        DebugLog("VARIABLE NOT FOUND IN SETTINGS WINDOW");
        // The first match settles the result: if its default cannot be read, later entries are not
        // tried.
        return T{};
    }
    return T{};
}

template <class T>
T RemoteConfig::LoadAdsVar(const char* key) {
    if (!CanAsk(key)) return T{};
    const std::string text = ServerText(key);
    if (!text.empty()) return FromServer<T>(key, text);
    // Uses the named advertising fields only; the entry table is not searched here.
    return AdsValue<T>(GetSettings(), key);
}

RemoteConfigSettings RemoteConfig::FromPublisher(const eng::RemoteConfigData& data, std::string_view source) {
    RemoteConfigSettings s;
    s.rewardedAdsDisabled = data.rewardedAdsDisabled;
    s.interstitialsDisabled = data.interstitialsDisabled;
    s.bannersDisabled = data.bannersDisabled;
    s.crossPromoDisabled = data.crossPromoDisabled;
    s.interstitialTimer = data.interstitialTimer;
    s.rvInterstitialTimer = data.rvInterstitialTimer;
    s.interstitialStartTimer = data.interstitialStartTimer;
    s.interstitialStartLevel = data.interstitialStartLevel;
    for (size_t i = 0; i < data.remoteValArray.size(); ++i) {
        const eng::RemoteConfigEntry& e = data.remoteValArray[i];
        // Checked before the cast, so that an enum value outside the declared ones never enters
        // the table. The warning gives the index in the publisher's array, which skipped entries
        // do not shift.
        if (e.varType < static_cast<int>(myEnum::Int_) || e.varType > static_cast<int>(myEnum::String_)) {
            eng::Log::Warning(
                fmt::format("Remote config settings {}: remoteValArray[{}] (\"{}\"): unknown varType {} "
                            "(0 to 5); the entry is skipped",
                            source, i, e.AdsExperimentVar, e.varType));
            continue;
        }
        s.remoteValArray.push_back({e.AdsExperimentVar, static_cast<myEnum>(e.varType), e.defaultValue});
    }
    return s;
}

void RemoteConfig::RequestSettingsFromPublisher() {
    eng::Sdk* sdk = CurrentSdk();
    if (!sdk) return;
    // The path is used to name the asset in the warnings of FromPublisher.
    const std::string source = sdk->publisher().remoteConfigSettingsPath();
    sdk->publisher().ProvideRemoteConfigSettings(
        [&source](const eng::RemoteConfigData& data) { ApplySettings(FromPublisher(data, source)); });
}

// The template bodies are in this file, so other files can link only against the types
// instantiated here. A further type needs a line for each lookup.
template int32_t RemoteConfig::LoadRemoteData<int32_t>(const char*);
template bool RemoteConfig::LoadRemoteData<bool>(const char*);
template float RemoteConfig::LoadRemoteData<float>(const char*);
template double RemoteConfig::LoadRemoteData<double>(const char*);
template int64_t RemoteConfig::LoadRemoteData<int64_t>(const char*);
template std::string RemoteConfig::LoadRemoteData<std::string>(const char*);
template int32_t RemoteConfig::LoadAdsVar<int32_t>(const char*);
template bool RemoteConfig::LoadAdsVar<bool>(const char*);
template float RemoteConfig::LoadAdsVar<float>(const char*);
template double RemoteConfig::LoadAdsVar<double>(const char*);
template int64_t RemoteConfig::LoadAdsVar<int64_t>(const char*);
template std::string RemoteConfig::LoadAdsVar<std::string>(const char*);

}  // namespace silicone
