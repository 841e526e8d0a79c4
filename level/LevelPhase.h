// Where the level flow is in one stage of a level.
#pragma once

#include <array>
#include <cstdint>

namespace silicone {

enum class LevelPhase : int32_t {
    None = 0,     // not set up yet
    Feed = 1,     // the white lump waits to be put into the machine
    Mix = 2,      // the stage's cubes are laid out
    Cut = 3,      // Next pressed: the machine stops and the knife shows
    Twist = 4,    // cut: the lump twists into the toy
    Mixed = 5,    // the toy is shown; the restoring phase takes over from here
    Failed = 6,   // the level could not be played; the player was sent back
    Restore = 7,  // the stage's damaged places are filled, one after the other
    Restored = 8, // the level's last stage is restored: game over takes over
    GameOver = 9, // the stars are counted and saved; the game-over screen shows them
};

constexpr std::array<LevelPhase, 10> EnumValues(LevelPhase) {
    return {LevelPhase::None,   LevelPhase::Feed,    LevelPhase::Mix,      LevelPhase::Cut,
            LevelPhase::Twist,  LevelPhase::Mixed,   LevelPhase::Failed,   LevelPhase::Restore,
            LevelPhase::Restored, LevelPhase::GameOver};
}

}  // namespace silicone
