// A damage of a stage.
#pragma once

#include <array>
#include <cstdint>

namespace silicone {

enum class DamageID : int32_t { None = 0, Damage_1 = 1, Damage_2 = 2, Damage_3 = 3 };

constexpr std::array<DamageID, 4> EnumValues(DamageID) {
    return {DamageID::None, DamageID::Damage_1, DamageID::Damage_2, DamageID::Damage_3};
}

}  // namespace silicone
