// A stage (silicone layer) of a level.
#pragma once

#include <cstdint>

namespace silicone {

enum class StageID : int32_t { None = 0, Stage_1 = 1, Stage_2 = 2, Stage_3 = 3 };

}  // namespace silicone
