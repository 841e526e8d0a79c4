/*
 * Passes typed reads and writes on to eng::PlayerPrefs under the caller's own key. Two types
 * travel as another one: 64-bit integers as decimal text and booleans as the integers 1 and 0, so
 * a key has to be read with the getter that matches its setter.
 */
#include "data/Preferences.h"

#include "platform/prefs.h"

namespace silicone {

int32_t Preferences::GetInt(std::string_view key) {
    return eng::PlayerPrefs::GetInt(key);
}
void Preferences::SetInt(std::string_view key, int32_t value) {
    eng::PlayerPrefs::SetInt(key, value);
}
int64_t Preferences::GetLong(std::string_view key) {
    // Text that is not entirely a number in the 64-bit range, such as "12x" or an empty text,
    // reads as 0.
    return ParseLongText(eng::PlayerPrefs::GetString(key));
}
void Preferences::SetLong(std::string_view key, int64_t value) {
    eng::PlayerPrefs::SetString(key, std::to_string(value));
}
float Preferences::GetFloat(std::string_view key) {
    return eng::PlayerPrefs::GetFloat(key);
}
void Preferences::SetFloat(std::string_view key, float value) {
    eng::PlayerPrefs::SetFloat(key, value);
}
bool Preferences::GetBool(std::string_view key) {
    // Only 1 counts as true; a stored 2 reads as false.
    return eng::PlayerPrefs::GetInt(key) == 1;
}
void Preferences::SetBool(std::string_view key, bool value) {
    eng::PlayerPrefs::SetInt(key, value ? 1 : 0);
}
std::string Preferences::GetString(std::string_view key) {
    return eng::PlayerPrefs::GetString(key);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    eng::PlayerPrefs::SetString(key, value);
}
std::optional<std::string> Preferences::LoadFileData(std::string_view) {
    // No file storage here, which agrees with HasFile returning false.
    return std::nullopt;
}
void Preferences::SaveFileData(std::string_view, std::string_view) {}
bool Preferences::HasKey(std::string_view key) {
    return eng::PlayerPrefs::HasKey(key);
}
bool Preferences::HasFile(std::string_view) {
    return false;
}
void Preferences::SaveData() {
    eng::PlayerPrefs::Save();
}
void Preferences::RemoveKey(std::string_view key) {
    eng::PlayerPrefs::DeleteKey(key);
}
void Preferences::ClearData() {
    eng::PlayerPrefs::DeleteAll();
}

}  // namespace silicone
