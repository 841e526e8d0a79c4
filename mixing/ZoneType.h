// What a machine's detector zone does to a cube that touches it.
#pragma once

namespace silicone {

enum class ZoneType : int {
    Color = 0,  // the cube is absorbed by the machine
    Respawn = 1,
    Automove = 2,  // the cube is pushed to the machine's drop point
    SiliconeZone = 3,
    OutScreenZone = 4,
};

}  // namespace silicone
