/*
 * Hands the designer's three values to the sound manager at Start, if an instance exists.
 */
#include "audio/MusicStarter.h"

#include "audio/SoundManager.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(MusicStarter)

void MusicStarter::Start() {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(music, highPass, frequency);
}

}  // namespace silicone
