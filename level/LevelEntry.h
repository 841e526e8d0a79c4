// A button's way into the level scene (the shop's Levels button until the menu has its own).
#pragma once

#include <string>

#include "platform/scene.h"

namespace silicone {

class LevelEntry final : public eng::Component {
    ENG_COMPONENT(LevelEntry, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_scene", &LevelEntry::_scene);
        t.Method("OnPressed", &LevelEntry::OnPressed);
    }

    // Loads the level scene (through the loading screen when there is one).
    void OnPressed();

private:
    std::string _scene = "Silicone_Mixing";
    bool _leaving = false;
};

}  // namespace silicone
