/*
 * Creates sprites and turns their pixel rects into texture coordinates by dividing by the
 * texture's size.
 */
#include "platform/render/Sprite.h"

#include <algorithm>

namespace eng {

std::unique_ptr<Sprite> Sprite::Create(Texture* texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit, const Vector4& border) {
    auto s = std::make_unique<Sprite>();
    s->texture_ = texture;
    s->rect_ = rect;
    s->pivot_ = pivot;
    // worldSize() divides by this, so zero, negative or NaN falls back to 100.
    s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->border_ = border;
    return s;
}

Vector2 Sprite::uvMin() const {
    const Texture* t = texture_.get();
    if (!t) return Vector2(0.0f);
    return {rect_.x / float(t->width()), rect_.y / float(t->height())};
}

Vector2 Sprite::uvMax() const {
    const Texture* t = texture_.get();
    if (!t) return Vector2(1.0f);
    // With x = 64 and width 64 on a texture 256 wide, u runs from 0.25 to 0.5.
    return {(rect_.x + rect_.width) / float(t->width()), (rect_.y + rect_.height) / float(t->height())};
}

}  // namespace eng
