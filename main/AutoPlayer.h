// A bot that plays the shop through the same taps as a person and prints its timeline: a test tool
// and a soak for `--autoplay MINUTES`.
#pragma once

#include <iosfwd>

#include "platform/engine.h"

namespace silicone {

// Plays `minutes` of game time at `fps` headless frames a second; returns the process status
// (0, or 3 when play stalled).
int RunAutoPlayer(eng::Engine& engine, float minutes, float fps, std::ostream& out);

}  // namespace silicone
