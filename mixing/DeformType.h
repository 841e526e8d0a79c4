// Which deformer a DeformControl drives.
#pragma once

#include <array>

namespace silicone {

enum class DeformType : int {
    Skew = 0,
    Perlin = 1,
};

constexpr std::array<DeformType, 2> EnumValues(DeformType) {
    return {DeformType::Skew, DeformType::Perlin};
}

}  // namespace silicone
