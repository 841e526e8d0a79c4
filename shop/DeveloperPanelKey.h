// A developer shortcut: a key shows or hides a hidden panel (the remote-values panel). Players have no
// such key on a phone and no label points at it.
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace silicone {

class DeveloperPanelKey final : public eng::Component {
    ENG_COMPONENT(DeveloperPanelKey, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("key", &DeveloperPanelKey::key);
        t.Field("panel", &DeveloperPanelKey::panel);
        t.Field("onShown", &DeveloperPanelKey::onShown);
    }

    std::string key = "F9";
    eng::Ref<eng::GameObject> panel;
    // Raised each time the panel is shown (its pop-in).
    eng::PersistentEvent onShown;

    void Update() override;
};

}  // namespace silicone
