/*
 * Turns a scene value into the text that scene loading uses as its key.
 */
#include "app/Scenes.h"

namespace silicone {

std::string ScenesName(Scenes scene) {
    switch (scene) {
        case Scenes::MainMenu:
            return "MainMenu";
        case Scenes::Game:
            return "Game";
        case Scenes::Starter:
            return "Starter";
        case Scenes::DRAFT_1:
            return "DRAFT_1";
        case Scenes::Silicone_Deformation:
            return "Silicone_Deformation";
        case Scenes::Silicone_Mixing:
            return "Silicone_Mixing";
        case Scenes::DRAFT_Kestrel:
            return "DRAFT_Kestrel";
        case Scenes::Null:
            // Upper case, unlike the enumerator's own spelling.
            return "NULL";
    }
    // Reached by values outside the enum, as the switch has no default: 7 gives "7".
    return std::to_string(static_cast<int32_t>(scene));
}

}  // namespace silicone
