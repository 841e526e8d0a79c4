/*
 * Draws a sprite through a four-vertex mesh that is kept between frames. CollectDraws compares the
 * public fields with the values the mesh was last built from and calls Rebuild only when one
 * differs, so callers may set the fields freely. The bounds come from the sprite itself and do not
 * wait for the mesh.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/codecs.h"
#include "platform/render/AssetCodecs.h"
#include "platform/render/Assets.h"

namespace eng {

ENG_REGISTER(SpriteRenderer)

void SpriteRenderer::Awake() {
    if (!sharedMaterial()) SetSharedMaterial(Assets::DefaultMaterial("Sprites/Default"));
}

void SpriteRenderer::Rebuild() {
    const Sprite* s = sprite.get();
    if (!quad_) quad_ = std::make_unique<Mesh>();
    // Recorded before the null check, so a missing sprite is not rebuilt on each call.
    builtSprite_ = s;
    builtColor_ = color;
    builtFlipX_ = flipX;
    builtFlipY_ = flipY;
    if (!s) {
        quad_->Clear();
        return;
    }
    const Vector2 size = s->worldSize();
    // The pivot lands on the object's origin: size 2 x 1 with pivot 0.5, 0.5 spans -1, -0.5 to 1,
    // 0.5.
    const Vector2 lo = -s->pivot() * size, hi = lo + size;
    Vector2 uv0 = s->uvMin(), uv1 = s->uvMax();
    // Flipping mirrors the picture only; the corners and the pivot stay put.
    if (flipX) std::swap(uv0.x, uv1.x);
    if (flipY) std::swap(uv0.y, uv1.y);
    quad_->SetVertices({{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}});
    quad_->SetNormals(std::vector<Vector3>(4, Vector3(0, 0, -1)));
    quad_->SetUV({{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}});
    quad_->SetColors(std::vector<Color>(4, color));
    // Vertices run lower left, lower right, upper left, upper right, so both triangles wind
    // clockwise with x right and y up.
    quad_->SetTriangles({0, 2, 1, 1, 2, 3});
}

Bounds SpriteRenderer::bounds() const {
    const Sprite* s = sprite.get();
    if (!s) return Renderer::bounds();
    const Vector2 size = s->worldSize();
    const Vector2 lo = -s->pivot() * size;
    return Bounds::FromMinMax({lo.x, lo.y, 0.0f}, {lo.x + size.x, lo.y + size.y, 0.0f})
        .Transformed(transform().localToWorldMatrix());
}

void SpriteRenderer::CollectDraws(const Camera&, std::vector<DrawItem>& out) {
    if (!quad_ || builtSprite_ != sprite.get() || builtColor_ != color || builtFlipX_ != flipX ||
        builtFlipY_ != flipY)
        Rebuild();
    if (!sprite || quad_->vertexCount() == 0) return;
    DrawItem item{quad_.get(), 0, DrawMaterial(0), transform().localToWorldMatrix(), sortingOrder, false};
    item.texture = sprite->texture();
    out.push_back(item);
}

}  // namespace eng
