/*
 * Holds one global volume, clamped to 0..1, and a list of enabled listeners, from which Current()
 * picks the earliest enabled one that is still active.
 */
#include <algorithm>
#include <vector>

#include "platform/audio.h"
#include "platform/codecs.h"

namespace eng {

ENG_REGISTER(AudioListener)

namespace {

float gVolume = 1.0f;

// Enabled listeners in the order they were enabled.
std::vector<Ref<AudioListener>>& Enabled() {
    static std::vector<Ref<AudioListener>> listeners;
    return listeners;
}

}  // namespace

float AudioListener::volume() { return gVolume; }

void AudioListener::SetVolume(float volume) { gVolume = std::clamp(volume, 0.0f, 1.0f); }

const AudioListener* AudioListener::Current() {
    auto& list = Enabled();
    // Refs to destroyed listeners are dropped first, because the loop below dereferences what
    // remains. The result is null when none is active.
    std::erase_if(list, [](const Ref<AudioListener>& l) { return !l; });
    for (auto& l : list)
        if (l->isActiveAndEnabled()) return l.get();
    return nullptr;
}

void AudioListener::OnEnable() { Enabled().emplace_back(this); }

void AudioListener::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<AudioListener>& l) { return !l || l.get() == this; });
}

}  // namespace eng
