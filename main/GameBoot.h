// Brings the game up as a player starts it, for the executable and for the bot's benchmark.
#pragma once

#include <string>

#include "platform/engine.h"

namespace silicone {

// Seeds the engine, points it at the designer data and the generated media, checks the designer
// data, installs the scene source and the engine's systems and loads the start-up scene (or
// firstScene when not empty; a scene of the game opens through the start-up scene's director, with its
// managers) before the first frame. Returns 0 when the game is up; otherwise the
// process status, with the reason in error (empty when the engine has reported it already).
int BootGame(eng::Engine& engine, const eng::LaunchOptions& opt, const std::string& generatedDir,
             const std::string& firstScene, std::string& error);

}  // namespace silicone
