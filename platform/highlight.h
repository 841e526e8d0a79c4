// The highlight (outline) effect: an outline drawn around the visible silhouette of an object and its
// children.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace eng {

class Renderer;

class HighlightEffect final : public Component {
    ENG_COMPONENT(HighlightEffect, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Property(
            "highlighted", [](const HighlightEffect& h) { return h.highlighted(); },
            [](HighlightEffect& h, bool v) { h.SetHighlighted(v); });
        t.Field("outline", &HighlightEffect::outline);
        t.Field("outlineColor", &HighlightEffect::outlineColor);
        t.Field("outlineWidth", &HighlightEffect::outlineWidth);
    }

    float outline = 1.0f;  // outline opacity, 0..1
    Color outlineColor = Color::black();
    // Thickness in points: one point is a 640th of the render target's height (so 2 is 4 pixels at 1280).
    float outlineWidth = 0.45f;

    bool highlighted() const { return highlighted_; }
    void SetHighlighted(bool on) { highlighted_ = on; }
    // Takes the renderers of the object and its children again (after they changed).
    void Refresh();
    const std::vector<Renderer*> renderers();
    // The same, appended to out (no allocation once out has grown).
    void CollectRenderers(std::vector<Renderer*>& out);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool highlighted_ = false;
    bool collected_ = false;
    std::vector<Ref<Renderer>> renderers_;
};

}  // namespace eng
