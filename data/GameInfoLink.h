// What the level-mode buttons of the game manager ask of the progress facade (GameInfo). While none
// is registered the buttons do nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace silicone {

class GameInfoLink {
public:
    virtual ~GameInfoLink() = default;
    static GameInfoLink* Current() { return current_; }
    static void SetCurrent(GameInfoLink* info) { current_ = info; }

    virtual void AddMoney(int32_t amount) = 0;
    virtual void ReloadScene() = 0;
    virtual void LoadScene(std::string_view sceneName) = 0;

private:
    static inline GameInfoLink* current_ = nullptr;
};

}  // namespace silicone
