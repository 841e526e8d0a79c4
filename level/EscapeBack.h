// Escape (and a phone's back button) goes back one step: the level scene's select panel hides when it
// shows, else the last open window of the list closes; with none open, the scene goes to _scene
// (nothing when it is empty, as in the menu itself).
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"

namespace silicone {

class MixingSceneTEMP;

class EscapeBack final : public eng::Component {
    ENG_COMPONENT(EscapeBack, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_windows", &EscapeBack::_windows);
        t.Field("_scene", &EscapeBack::_scene);
        t.Field("_selectPanel", &EscapeBack::_selectPanel);
    }

    // True when it did something.
    bool GoBack();

    void Update() override;

private:
    std::vector<eng::Ref<eng::GameObject>> _windows;
    std::string _scene = "MainMenu";
    eng::Ref<MixingSceneTEMP> _selectPanel;
    bool _leaving = false;
};

}  // namespace silicone
