// The phase of the level tutorial.
#pragma once

#include <array>
#include <cstdint>

namespace silicone {

enum class TutorialState : int32_t { None = 0, SiliconeAdding = 1, SiliconeColoring = 2, SiliconeSlicing = 3 };

// The argument's value is ignored: its type selects the overload. A new phase must be listed here
// and the array size raised.
constexpr std::array<TutorialState, 4> EnumValues(TutorialState) {
    return {TutorialState::None, TutorialState::SiliconeAdding, TutorialState::SiliconeColoring,
            TutorialState::SiliconeSlicing};
}

}  // namespace silicone
