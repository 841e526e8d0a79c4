/*
 * Static access to the current engine's preferences: each call finds the store afresh through
 * store() and forwards to it, so no reference is kept between engine runs. Setters and deletes
 * change memory only; Save() commits them.
 */
#include <cstdio>
#include <cstdlib>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace eng {

Prefs& PlayerPrefs::store() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        constexpr const char* kWhy = "PlayerPrefs: no running engine (the store belongs to an engine run)";
        Log::Assert(kWhy);
        std::fprintf(stderr, "%s\n", kWhy);  // the program stops here: say why even with no log sink
        std::abort();
    }
    if (Prefs* prefs = Prefs::Of(*engine)) return *prefs;
    return Prefs::InstallInMemory(*engine);
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    store().SetInt(key, value);
}
// No conversion between types: after SetInt(key, 3) this returns defaultValue, though HasKey(key)
// is true.
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    store().SetFloat(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    store().DeleteKey(key);
}
// Also drops pending changes; the next flush empties the table before writing values set
// afterwards.
void PlayerPrefs::DeleteAll() {
    store().DeleteAll();
}
// Blocks until a background write finishes, then commits what is pending. On false the changes
// stay queued for the next flush.
bool PlayerPrefs::Save() {
    return store().Save();
}

}  // namespace eng
