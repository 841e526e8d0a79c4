// The colour-mixing rules of ColorMixer.
#pragma once

#include <array>

namespace silicone {

enum class MixType : int {
    ByColor = 0,               // MixColors1
    ByChanel = 1,              // MixColors2
    ByColorAndMainChanel = 2,  // MixColors3
    FullAvg = 3,               // MixColors4
    ByFerrenAlgorithm = 4,     // MixColors5
};

constexpr std::array<MixType, 5> EnumValues(MixType) {
    return {MixType::ByColor, MixType::ByChanel, MixType::ByColorAndMainChanel, MixType::FullAvg,
            MixType::ByFerrenAlgorithm};
}

}  // namespace silicone
