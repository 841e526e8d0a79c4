// On a button: a click on its object plays ButtonClick through the sound manager.
#pragma once

#include "platform/scene.h"
#include "platform/ui.h"

namespace silicone {

class ButtonSoundStarter : public eng::Component, public eng::PointerClickHandler {
    ENG_COMPONENT(ButtonSoundStarter, eng::Component)
public:
    template <class B>
    static void Reflect(B&) {}

    void OnPointerClick(const eng::PointerEventData& event) override;
};

}  // namespace silicone
