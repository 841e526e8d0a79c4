/*
 * Stores each typed value as two entries: the value under the hash of its key, and the hash of the
 * value's text under the hash of the key plus suffix. Getters read the value, turn it back into
 * text and let CheckValue compare hashes, so the setter and getter of a type must produce
 * identical text. Entry names and checks both depend on secretKey, so it must be set before the
 * first access and stay the same between runs.
 */
#include "data/SecurePreferences.h"

#include <charconv>

#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/prefs.h"
#include "platform/services.h"

namespace silicone {

ENG_REGISTER(SecurePreferences)

int64_t ParseLongText(std::string_view text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number in range: "12a" parses as 12 but stops before the end, so it
    // gives 0, as do empty and overflowing text.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

std::string SecurePreferences::Md5(std::string_view text) const {
    return eng::Md5Hex(text, secretKey);
}

std::string SecurePreferences::ConvertKeyForMd5Value(std::string_view key) {
    return std::string(key) + CHECK_SUFFIX;
}

void SecurePreferences::SaveMd5Value(std::string_view key, std::string_view valueText) {
    eng::PlayerPrefs::SetString(Md5(ConvertKeyForMd5Value(key)), Md5(valueText));
}

bool SecurePreferences::CheckValue(std::string_view key, std::string_view valueText) {
    std::string line = "Check value: key ";
    line.append(key).append(" value ").append(valueText);
    eng::Log::Info(line);
    return eng::PlayerPrefs::GetString(Md5(ConvertKeyForMd5Value(key))) == Md5(valueText);
}

void SecurePreferences::SetInt(std::string_view key, int32_t value) {
    eng::PlayerPrefs::SetInt(Md5(key), value);
    SaveMd5Value(key, std::to_string(value));
}

void SecurePreferences::SetFloat(std::string_view key, float value) {
    eng::PlayerPrefs::SetFloat(Md5(key), value);
    SaveMd5Value(key, eng::FloatToText(value));
}

void SecurePreferences::SetBool(std::string_view key, bool value) {
    // Stored as an integer, so the text GetBool rebuilds with to_string matches the "1" or "0"
    // hashed here.
    eng::PlayerPrefs::SetInt(Md5(key), value ? 1 : 0);
    SaveMd5Value(key, value ? "1" : "0");
}

void SecurePreferences::SetString(std::string_view key, std::string_view value) {
    eng::PlayerPrefs::SetString(Md5(key), value);
    SaveMd5Value(key, value);
}

void SecurePreferences::SetLong(std::string_view key, int64_t value) {
    SetString(key, std::to_string(value));
}

int32_t SecurePreferences::GetInt(std::string_view key) {
    const int32_t value = eng::PlayerPrefs::GetInt(Md5(key));
    return CheckValue(key, std::to_string(value)) ? value : 0;
}

float SecurePreferences::GetFloat(std::string_view key) {
    const float value = eng::PlayerPrefs::GetFloat(Md5(key));
    return CheckValue(key, eng::FloatToText(value)) ? value : 0.0f;
}

bool SecurePreferences::GetBool(std::string_view key) {
    const int32_t value = eng::PlayerPrefs::GetInt(Md5(key));
    // A 5 written by SetInt passes the check yet reads as false, since just 1 means true.
    return CheckValue(key, std::to_string(value)) && value == 1;
}

std::string SecurePreferences::GetString(std::string_view key) {
    std::string value = eng::PlayerPrefs::GetString(Md5(key));
    return CheckValue(key, value) ? value : std::string();
}

int64_t SecurePreferences::GetLong(std::string_view key) {
    // A failed check arrives as empty text, which parses to 0.
    return ParseLongText(GetString(key));
}

std::optional<std::string> SecurePreferences::LoadFileData(std::string_view) {
    return std::nullopt;
}

void SecurePreferences::SaveFileData(std::string_view, std::string_view) {}

bool SecurePreferences::HasKey(std::string_view key) {
    return eng::PlayerPrefs::HasKey(Md5(key));
}

bool SecurePreferences::HasFile(std::string_view) {
    return false;
}

void SecurePreferences::SaveData() {
    eng::PlayerPrefs::Save();
}

void SecurePreferences::RemoveKey(std::string_view key) {
    // Both entries go, or a stale check would outlive its value.
    eng::PlayerPrefs::DeleteKey(Md5(key));
    eng::PlayerPrefs::DeleteKey(Md5(ConvertKeyForMd5Value(key)));
}

void SecurePreferences::ClearData() {
    eng::PlayerPrefs::DeleteAll();
}

}  // namespace silicone
