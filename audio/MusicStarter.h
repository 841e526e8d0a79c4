// Designer wiring of a scene's music: on the scene's first frame, changes the music to `music` through
// the sound manager, with the music source's high-pass filter on or off after `highPass` at `frequency`.
#pragma once

#include "audio/GameplaySounds.h"
#include "platform/scene.h"

namespace silicone {

class MusicStarter : public eng::Component {
    ENG_COMPONENT(MusicStarter, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("music", &MusicStarter::music);
        t.Field("highPass", &MusicStarter::highPass);
        t.Field("frequency", &MusicStarter::frequency);
    }

    void Start() override;

    BackgroundMusics music = BackgroundMusics::GameBG;
    bool highPass = false;
    float frequency = 0.0f;
};

}  // namespace silicone
