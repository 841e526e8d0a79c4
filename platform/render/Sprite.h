// A sprite: a rectangle of a texture with a pivot, a border (for sliced drawing) and a pixels-per-unit scale.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Texture.h"
#include "platform/scene.h"

namespace eng {

class Sprite final : public Object {
public:
    // rect in texture pixels from the lower-left corner; pivot in 0..1 of the rect; border: left, bottom,
    // right, top.
    static std::unique_ptr<Sprite> Create(Texture* texture, const Rect& rect,
                                          const Vector2& pivot = Vector2(0.5f), float pixelsPerUnit = 100.0f,
                                          const Vector4& border = Vector4(0.0f));

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vector4 border() const { return border_; }
    // Texture coordinates of the rect's lower-left and upper-right corners.
    Vector2 uvMin() const;
    Vector2 uvMax() const;
    // Size in world units (rect size / pixels per unit).
    Vector2 worldSize() const { return rect_.size() / pixelsPerUnit_; }

private:
    std::string name_;
    Ref<Texture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f};
    float pixelsPerUnit_ = 100.0f;
    Vector4 border_{0.0f};
};

}  // namespace eng
