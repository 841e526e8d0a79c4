// The script commands that engine kinds provide: store (the persistent store as JSON), setpref (an
// integer or float in it, as an earlier run would have left it) and screenshot (the current frame); and
// setlevel (the player's current level, through the progress facade).
#pragma once

#include <iosfwd>

#include "main/ScriptDriver.h"

namespace silicone {

void AddEngineCommands(ScriptDriver& driver, eng::Engine& engine, std::ostream& out);

}  // namespace silicone
