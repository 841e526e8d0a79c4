// Picks the canvas scaler's match axis from the device: width on phones, height on tablets.
#pragma once

#include "platform/scene.h"
#include "platform/ui.h"

namespace silicone {

class CustomCanvasScaler final : public eng::Component {
    ENG_COMPONENT(CustomCanvasScaler, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Method("UpdateCanvas", &CustomCanvasScaler::UpdateCanvas);
    }

    void UpdateCanvas();

    void Start() override { UpdateCanvas(); }
};

}  // namespace silicone
