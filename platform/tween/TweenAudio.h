// Tweens of audio properties. Header-only: include it where the audio kind is linked.
#pragma once

#include "platform/audio.h"
#include "platform/tween.h"

namespace eng {

// Fades the source's volume (0..1); bound to the source.
inline Tween TweenFade(AudioSource& source, float volume, float duration) {
    AudioSource* s = &source;
    return Tweens::To<float>(
        s, [s] { return s->volume(); }, [s](float v) { s->SetVolume(v); }, volume, duration);
}

// The same, owned by the component that starts them (see Tweens::By).
inline Tween TweenFade(const Component& owner, AudioSource& source, float volume, float duration) {
    return Tweens::Owned(owner, [&] { return TweenFade(source, volume, duration); });
}
}  // namespace eng
