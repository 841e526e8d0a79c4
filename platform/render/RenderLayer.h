// Puts an object (not its children) on a render layer 0..31, so that cameras can leave it out (cullingMask).
#pragma once

#include "platform/scene.h"

namespace eng {

class RenderLayer final : public Component {
    ENG_COMPONENT(RenderLayer, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("layer", &RenderLayer::layer);
    }
    int layer = 0;

    // The layer of an object: its RenderLayer's, else 0.
    static int Of(const GameObject& object);
};

}  // namespace eng
