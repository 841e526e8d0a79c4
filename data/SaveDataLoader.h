// Loads saved progress for the director: the data manager's record, then the progress facade bound
// to it (each when present).
#pragma once

#include "app/SaveDataLink.h"

namespace silicone {

class SaveDataLoader final : public SaveDataLink {
public:
    void LoadSavedProgress() override;
};

}  // namespace silicone
