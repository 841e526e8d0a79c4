// A developer shortcut: a key shows or hides a hidden panel (the remote-values panel). Players have no
// such key on a phone and no label points at it.
#pragma once

#include <string>

#include "platform/scene.h"

namespace silicone {

class DeveloperPanelKey final : public eng::Component {
    ENG_COMPONENT(DeveloperPanelKey, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("key", &DeveloperPanelKey::key);
        t.Field("panel", &DeveloperPanelKey::panel);
    }

    std::string key = "F9";
    eng::Ref<eng::GameObject> panel;

    void Update() override;
};

}  // namespace silicone
