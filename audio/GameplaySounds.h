// Keys of the sound catalogue: effects and music tracks.
#pragma once

#include <cstdint>

namespace silicone {

enum class GameplaySounds : int32_t {
    ButtonClick = 0,
    SiliconeMachine = 1,
    Deformation = 2,
    VictoryJingle = 3,
    FailJingle = 4,
    SliceSound = 5,
    SiliconeRolling = 6,
    AccuracyJingle = 7,
    // The shop's answers, after the design's entries.
    CoinJingle = 8,
    Purchase = 9,
    CustomerGrumble = 10,
    CustomerKnock = 11,
    SiliconeCut = 12,
    NotYet = 13,
    // The restoring phase: a rub's squish and a filled place's chime.
    FillSquish = 14,
    PlaceFilled = 15,
};

enum class BackgroundMusics : int32_t {
    MainMenuBG = 0,
    GameBG = 1,
};

}  // namespace silicone
