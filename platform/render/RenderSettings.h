// Scene-wide render settings: the ambient light. Without one the ambient is RenderSettings::kDefaultAmbient.
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace eng {

class RenderSettings final : public Component {
    ENG_COMPONENT(RenderSettings, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("ambientLight", &RenderSettings::ambientLight);
    }

    static constexpr Color kDefaultAmbient{0.4f, 0.4f, 0.4f, 1.0f};
    Color ambientLight = kDefaultAmbient;

    // The ambient of the running engine's first enabled settings.
    static Color CurrentAmbient();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
