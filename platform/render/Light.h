// A light. The renderer uses the brightest enabled directional light; its direction is the object's forward.
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace eng {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Component {
    ENG_COMPONENT(Light, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("type", &Light::type);
        t.Field("color", &Light::color);
        t.Field("intensity", &Light::intensity);
    }

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;

    // The light used for drawing, or null.
    static Light* main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
