// A sprite atlas: one texture, named sprites on it, and a tag by which atlas catalogues find it.
//
// Atlas file (JSON): {"tag": "UI_HD", "texture": "atlases/ui_hd.png", "sprites": [{"name": "Star",
//   "rect": {"x": 0, "y": 0, "width": 64, "height": 64}, "pivot": {"x": 0.5, "y": 0.5},
//   "border": {"x": 0, "y": 0, "z": 0, "w": 0}, "pixelsPerUnit": 100}]}
// Rects are in texture pixels from the lower-left corner; pivot, border and pixelsPerUnit are optional.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Sprite.h"

namespace eng {

class SpriteAtlas final : public Object {
public:
    static std::unique_ptr<SpriteAtlas> LoadFile(const std::string& path, std::string& error);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    // The sprite of that name, or null.
    Sprite* GetSprite(std::string_view name) const;
    std::vector<Sprite*> GetSprites() const;
    Texture* texture() const { return texture_.get(); }

    // Builds an atlas in code (tests, tools): the atlas keeps the texture and the sprites.
    void SetTexture(std::unique_ptr<Texture> texture);
    Sprite* AddSprite(std::string name, const Rect& rect, const Vector2& pivot = Vector2(0.5f),
                      float pixelsPerUnit = 100.0f, const Vector4& border = Vector4(0.0f));

private:
    std::string tag_;
    Ref<Texture> texture_;
    std::unique_ptr<Texture> ownTexture_;
    std::vector<std::unique_ptr<Sprite>> sprites_;
};

}  // namespace eng
