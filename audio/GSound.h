// The throttle record of one effect type: when it last played, in whole seconds of Unix time.
#pragma once

#include <cstdint>

#include "audio/GameplaySounds.h"

namespace silicone {

class GSound {
public:
    GSound(GameplaySounds type, int64_t time) : soundType(type), lastPlayTime(time) {}

    GameplaySounds SoundType() const { return soundType; }
    int64_t LastPlayTime() const { return lastPlayTime; }
    void SetLastPlayTime(int64_t time) { lastPlayTime = time; }

private:
    GameplaySounds soundType;
    int64_t lastPlayTime;
};

}  // namespace silicone
