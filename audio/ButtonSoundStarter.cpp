/*
 * Passes each click on the object to the sound manager; with no manager instance, nothing plays.
 */
#include "audio/ButtonSoundStarter.h"

#include "audio/SoundManager.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(ButtonSoundStarter)

void ButtonSoundStarter::OnPointerClick(const eng::PointerEventData&) {
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->PlaySound(GameplaySounds::ButtonClick, true, 1.0f);
}

}  // namespace silicone
