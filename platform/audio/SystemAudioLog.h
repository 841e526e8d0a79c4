// The sound libraries' own messages on standard error: off, so that a machine without a sound card
// prints only the engine's own line about it.
#pragma once

namespace eng::audio {

class SystemAudioLog {
public:
    // Before the first device is opened: ALSA's error lines go nowhere, and OpenAL Soft logs
    // nothing unless ALSOFT_LOGLEVEL in the environment asks for it.
    static void Quiet();
};

}  // namespace eng::audio
