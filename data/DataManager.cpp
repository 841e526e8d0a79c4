#include "data/DataManager.h"

#include <stdexcept>

#include "app/AppDirector.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/services.h"

namespace silicone {

ENG_REGISTER(DataManager)

SecurePreferences& DataManager::Prefs() {
    SecurePreferences* prefs = prefsManager.get();
    if (!prefs) throw std::runtime_error("DataManager: prefsManager is not set");
    return *prefs;
}

void DataManager::LoadData() {
    eng::Log::Info("PrepareData");
    std::unique_ptr<silicone::GameData> loaded = LloadData();
    if (loaded) {
        // Moving into the existing object keeps its address, so the pointers GameInfo holds into
        // it stay usable.
        if (gameData)
            *gameData = std::move(*loaded);
        else
            gameData = std::move(loaded);
        const std::string version = AppDirector::GetApplicationVersion();
        // Changes the version in memory only; this path does not save, so the next save stores it.
        if (gameData->AppVersion() != version) gameData->SetAppVersion(version);
        CheckDataFields();
        return;
    }
    CreateData();
    CheckDataFields();
    SaveData();
}

std::unique_ptr<GameData> DataManager::LloadData() {
    SecurePreferences& prefs = Prefs();
    const std::string text = prefs.GetString(PREF_KEY);
    eng::Log::Info(std::string("LoadData: ") + PREF_KEY + "=" + text);
    if (text.empty()) {
        // An entry that is there but reads empty failed its check value.
        if (prefs.HasKey(PREF_KEY))
            eng::Log::Warning(std::string("LoadData: the stored ") + PREF_KEY +
                              " fails its check value; a fresh record replaces it");
        return nullptr;
    }
    auto record = std::make_unique<silicone::GameData>();
    eng::json j = eng::json::parse(text, nullptr, false);
    eng::CodecContext ctx;
    // A null user record or level list reads as an absent one: CheckDataFields gives empty ones.
    if (j.is_object())
        for (const char* member : {"userData", "levelsData"})
            if (auto it = j.find(member); it != j.end() && it->is_null()) j.erase(it);
    if (j.is_discarded()) {
        ctx.error = "a JSON text";
    } else if (eng::FieldCodec<silicone::GameData>::Read(j, *record, ctx)) {
        return record;
    }
    eng::Log::Warning(std::string("LoadData: the stored ") + PREF_KEY + " is not a valid record (" +
                      ctx.Describe() + "); a fresh record replaces it");
    return nullptr;
}

void DataManager::CreateData() {
    eng::Log::Info("CreateData");
    // A record the progress facade is bound to is renewed in place, so that its references stay valid.
    if (gameData)
        *gameData = silicone::GameData();
    else
        gameData = std::make_unique<silicone::GameData>();
    gameData->SetAppVersion(AppDirector::GetApplicationVersion());
}

void DataManager::CheckDataFields() {
    // The user record and the level list are held by value: a record read without them has fresh ones.
}

std::string DataManager::RecordText() {
    return eng::ToJson(*gameData, levelTexts);
}

void DataManager::SetGameData() {
    if (!gameData) return;
    Prefs().SetString(PREF_KEY, RecordText());
}

void DataManager::SaveData() {
    if (!gameData) return;
    const std::string text = RecordText();
    if (eng::Log::enabled()) eng::Log::Info(std::string("SaveData: ") + PREF_KEY + "=" + text);
    SecurePreferences& prefs = Prefs();
    prefs.SetString(PREF_KEY, text);
    prefs.SaveData();
}

void DataManager::ClearGameData() {
    CreateData();
    CheckDataFields();
    SaveData();
}

void DataManager::UpdateDate() {
    if (gameData) gameData->UserData().SetLastLaunchDate(eng::DateTime::Now().ToString());
}

}  // namespace silicone
