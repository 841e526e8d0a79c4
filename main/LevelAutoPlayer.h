// A bot that plays the level mode through the same taps and drags as a person and prints one line per
// level (stars, each stage's accuracy, time, money): a test tool for `--autoplay-levels N`.
#pragma once

#include <iosfwd>

#include "platform/engine.h"

namespace silicone {

struct LevelAutoPlayOptions {
    int levels = 1;
    // One wrong cube in every stage (a decoy, or one cube too many), and the lesson skipped.
    bool sloppy = false;
    float fps = 120.0f;
};

// Plays options.levels levels from the current one; returns the process status (0; 3 when play stalled
// or a level could not be finished).
int RunLevelAutoPlayer(eng::Engine& engine, const LevelAutoPlayOptions& options, std::ostream& out);

}  // namespace silicone
