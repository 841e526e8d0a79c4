/*
 * Installs a static loader as the current save link during static initialization.
 */
#include "data/SaveDataLoader.h"

#include "data/DataManager.h"
#include "data/GameInfo.h"

namespace silicone {

namespace {
SaveDataLoader loader;
const bool kRegistered = [] {
    SaveDataLink::SetCurrent(&loader);
    return true;
}();
}  // namespace

void SaveDataLoader::LoadSavedProgress() {
    // The record comes first, because the facade draws on it.
    if (DataManager* data = DataManager::Instance()) data->LoadData();
    if (GameInfo* info = GameInfo::Instance()) info->LoadAllInfo();
}

}  // namespace silicone
