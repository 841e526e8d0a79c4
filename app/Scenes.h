// The game's scenes; a scene is loaded by its enumerator's name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace silicone {

enum class Scenes : int32_t {
    MainMenu = 0,
    Game = 1,
    Starter = 99,
    DRAFT_1 = 100,
    Silicone_Deformation = 101,
    Silicone_Mixing = 102,
    DRAFT_Kestrel = 103,
    Null = -1,  // named "NULL"
};

constexpr std::array<Scenes, 8> EnumValues(Scenes) {
    return {Scenes::MainMenu,
            Scenes::Game,
            Scenes::Starter,
            Scenes::DRAFT_1,
            Scenes::Silicone_Deformation,
            Scenes::Silicone_Mixing,
            Scenes::DRAFT_Kestrel,
            Scenes::Null};
}

// The enumerator's name ("Game", "DRAFT_1", "NULL"); a value without a name gives its number.
std::string ScenesName(Scenes scene);

}  // namespace silicone
