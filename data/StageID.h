// A stage (silicone layer) of a level.
#pragma once

#include <array>
#include <cstdint>

namespace silicone {

enum class StageID : int32_t { None = 0, Stage_1 = 1, Stage_2 = 2, Stage_3 = 3 };

constexpr std::array<StageID, 4> EnumValues(StageID) {
    return {StageID::None, StageID::Stage_1, StageID::Stage_2, StageID::Stage_3};
}

}  // namespace silicone
