// Draws a sprite as a quad in the object's xy plane, sized by the sprite's pixels per unit, tinted by color.
#pragma once

#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace eng {

class SpriteRenderer final : public Renderer {
    ENG_COMPONENT(SpriteRenderer, Renderer)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("sprite", &SpriteRenderer::sprite);
        t.Field("color", &SpriteRenderer::color);
        t.Field("flipX", &SpriteRenderer::flipX);
        t.Field("flipY", &SpriteRenderer::flipY);
    }

    Ref<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false, flipY = false;

    void Awake() override;
    Bounds bounds() const override;
    void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

private:
    void Rebuild();
    std::unique_ptr<Mesh> quad_;
    // What the quad was built from.
    const Sprite* builtSprite_ = nullptr;
    Color builtColor_;
    bool builtFlipX_ = false, builtFlipY_ = false;
};

}  // namespace eng
