// A damage of a stage.
#pragma once

#include <cstdint>

namespace silicone {

enum class DamageID : int32_t { None = 0, Damage_1 = 1, Damage_2 = 2, Damage_3 = 3 };

}  // namespace silicone
