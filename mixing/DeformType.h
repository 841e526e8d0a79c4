// Which deformer a DeformControl drives.
#pragma once

namespace silicone {

enum class DeformType : int {
    Skew = 0,
    Perlin = 1,
};

}  // namespace silicone
