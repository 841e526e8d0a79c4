// The second shop stage, raised by the colour purchases. The game manager publishes it as
// GameManager::Stage2Caller; it lives here so that screen adaptation (the camera's move to the second
// stage) listens without reaching up into the mixing core.
#pragma once

#include "platform/schedule.h"

namespace silicone {

class Stage2Link {
public:
    static inline eng::Action<> Stage2Caller;
};

}  // namespace silicone
