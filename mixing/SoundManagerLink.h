// What the mixing core asks of the sound manager: a catalogue sound on a given source. While no sound
// manager is registered nothing plays.
#pragma once

#include "platform/audio.h"

namespace silicone {

class SoundManagerLink {
public:
    // Catalogue keys used here (GameplaySounds).
    static constexpr int kSiliconeRolling = 6;

    virtual ~SoundManagerLink() = default;
    static SoundManagerLink* Current() { return current_; }
    static void SetCurrent(SoundManagerLink* manager) { current_ = manager; }

    virtual void PlaySound(int sound, eng::AudioSource* source, bool oneShot) = 0;

private:
    static inline SoundManagerLink* current_ = nullptr;
};

}  // namespace silicone
