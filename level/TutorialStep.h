// The milestones of the level tutorial, as the level flow reports them.
#pragma once

#include <array>
#include <cstdint>

namespace silicone {

enum class TutorialStep : int32_t {
    None = 0,
    Step_WhiteSiliconeAdded = 1,  // the white lump is in the machine
    Step_CubesGenerated = 2,      // the stage's coloured cubes have been laid out
    Step_CubeFall = 3,            // a coloured cube has fallen into the machine
    Step_CubeColored = 4,         // the silicone has taken a cube's colour
    Step_NextPressed = 5,         // the player pressed Next
    Step_ShowKnife = 6,           // the knife is shown
    Step_KnifeEnd = 7,            // the cut is done
    Step_Restoring = 8,           // the restoring phase has begun
    Step_HideRestoring = 9,       // the restoring demonstration is no longer needed
    Step_RestoringEnd = 10,       // the restoring phase is over
};

constexpr std::array<TutorialStep, 11> EnumValues(TutorialStep) {
    return {TutorialStep::None,           TutorialStep::Step_WhiteSiliconeAdded, TutorialStep::Step_CubesGenerated,
            TutorialStep::Step_CubeFall,  TutorialStep::Step_CubeColored,        TutorialStep::Step_NextPressed,
            TutorialStep::Step_ShowKnife, TutorialStep::Step_KnifeEnd,           TutorialStep::Step_Restoring,
            TutorialStep::Step_HideRestoring, TutorialStep::Step_RestoringEnd};
}

}  // namespace silicone
