// What the director asks of the saved progress once the managers are initialised: load the record,
// then bind the progress facade to it. The data folder registers the one implementation; with none
// registered nothing is loaded.
#pragma once

namespace silicone {

class SaveDataLink {
public:
    virtual ~SaveDataLink() = default;
    static SaveDataLink* Current() { return current_; }
    static void SetCurrent(SaveDataLink* link) { current_ = link; }

    virtual void LoadSavedProgress() = 0;

private:
    static inline SaveDataLink* current_ = nullptr;
};

}  // namespace silicone
