// What a machine's detector zone does to a cube that touches it.
#pragma once

#include <array>

namespace silicone {

enum class ZoneType : int {
    Color = 0,  // the cube is absorbed by the machine
    Respawn = 1,
    Automove = 2,  // the cube is pushed to the machine's drop point
    SiliconeZone = 3,
    OutScreenZone = 4,
};

constexpr std::array<ZoneType, 5> EnumValues(ZoneType) {
    return {ZoneType::Color, ZoneType::Respawn, ZoneType::Automove, ZoneType::SiliconeZone,
            ZoneType::OutScreenZone};
}

}  // namespace silicone
