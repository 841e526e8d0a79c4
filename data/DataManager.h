// Holds the level mode's progress record: loads it once at start-up (a fresh one when none is stored
// or the stored one fails its check), and writes it back through the secure store.
#pragma once

#include <memory>
#include <string>

#include "app/SharedManager.h"
#include "data/GameData.h"
#include "data/SecurePreferences.h"
#include "platform/codecs.h"

namespace silicone {

class DataManager final : public SharedManager<DataManager> {
    ENG_COMPONENT(DataManager, SharedManager<DataManager>)
public:
    static constexpr const char* PREF_KEY = "GAME_DATA";

    template <class B>
    static void Reflect(B& t);

    void LoadData();
    // Serializes the record, writes it under PREF_KEY and flushes the store to disk.
    void SaveGameData() { SaveData(); }
    // Writes the record to the store without logging and without flushing.
    void SetGameData();
    // A fresh record in memory and on disk.
    void ClearGameData();
    // Sets LastLaunchDate to the local date and time; does not save.
    void UpdateDate();
    void OnAppDeactivate() override { SaveData(); }

    // The current record; null before LoadData.
    silicone::GameData* GameData() { return gameData.get(); }

    void SetPrefsManager(SecurePreferences* prefs) { prefsManager = prefs; }

private:
    // Reads and parses the stored record; null when none is stored or it is unusable.
    std::unique_ptr<silicone::GameData> LloadData();
    void CreateData();
    void CheckDataFields();
    void SaveData();
    SecurePreferences& Prefs();

    // The record's text: levels unchanged since the last write are copied from levelTexts.
    std::string RecordText();

    eng::Ref<SecurePreferences> prefsManager;
    std::unique_ptr<silicone::GameData> gameData;
    eng::RecordWriter::ListMemo<LevelData> levelTexts;
};

template <class B>
void DataManager::Reflect(B& t) {
    t.Field("prefsManager", &DataManager::prefsManager);
}

}  // namespace silicone
