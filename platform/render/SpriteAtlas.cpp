/*
 * Builds sprite atlases, either from a JSON file or step by step in code. Both ways end in
 * AddSprite, which cuts a sprite from the atlas's current texture, so the texture has to be set
 * first. The atlas owns its sprites and hands out plain pointers, which are good only while it
 * lives. Loading is all or nothing: the first bad entry gives null and a message that names the
 * file and the field.
 */
#include "platform/render/SpriteAtlas.h"

#include <fstream>

#include "platform/assets.h"
#include "platform/codecs.h"
#include "platform/reflect.h"
#include "platform/render/Assets.h"

namespace eng {

// Searches in the order of adding. Names are not checked for duplicates, so the first of two equal
// names wins.
Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
    for (const auto& s : sprites_)
        if (s->name() == name) return s.get();
    return nullptr;
}

std::vector<Sprite*> SpriteAtlas::GetSprites() const {
    std::vector<Sprite*> out;
    for (const auto& s : sprites_) out.push_back(s.get());
    return out;
}

void SpriteAtlas::SetTexture(std::unique_ptr<Texture> texture) {
    // Sprites added before this call are not moved to the new texture.
    ownTexture_ = std::move(texture);
    texture_ = ownTexture_.get();
}

Sprite* SpriteAtlas::AddSprite(std::string name, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
                               const Vector4& border) {
    auto s = Sprite::Create(texture_.get(), rect, pivot, pixelsPerUnit, border);
    s->SetName(std::move(name));
    sprites_.push_back(std::move(s));
    // The pointer survives later additions: when the vector grows it moves the unique_ptrs, not
    // the sprites.
    return sprites_.back().get();
}

std::unique_ptr<SpriteAtlas> SpriteAtlas::LoadFile(const std::string& path, std::string& error) {
    json j;
    if (!AssetDatabase::ReadJsonFile(path, j, error)) return nullptr;
    // Returning null through this also drops the half-filled atlas.
    auto fail = [&](const std::string& what) {
        error = path + ": " + what;
        return nullptr;
    };
    if (!j.is_object()) return fail("expected an object");
    auto atlas = std::make_unique<SpriteAtlas>();
    // The tag may be missing, but one of the wrong type fails the load.
    if (auto t = j.find("tag"); t != j.end()) {
        if (!t->is_string()) return fail("tag: expected a text");
        atlas->tag_ = t->get<std::string>();
    }
    auto tex = j.find("texture");
    if (tex == j.end() || !tex->is_string()) return fail("texture: expected a texture path");
    Texture* texture = Assets::LoadTexture(tex->get<std::string>());
    if (!texture) return fail("texture: cannot load \"" + tex->get<std::string>() + "\"");
    // ownTexture_ stays empty here, unlike in SetTexture: the atlas only refers to the texture
    // that Assets returned.
    atlas->texture_ = texture;
    auto sprites = j.find("sprites");
    if (sprites == j.end() || !sprites->is_array()) return fail("sprites: expected a list");
    for (size_t i = 0; i < sprites->size(); ++i) {
        const json& s = (*sprites)[i];
        const std::string where = "sprites[" + std::to_string(i) + "].";
        CodecContext ctx;
        // The object test comes first, and contains() comes before each s[...], because a const
        // json must not be indexed with a missing key. A bad third entry reads "sprites[2].name:
        // expected a text".
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            return fail(where + "name: expected a text");
        Rect rect;
        if (!s.contains("rect") || !FieldCodec<Rect>::Read(s["rect"], rect, ctx))
            return fail(where + "rect: expected {x, y, width, height}");
        Vector2 pivot(0.5f);
        if (s.contains("pivot") && !FieldCodec<Vector2>::Read(s["pivot"], pivot, ctx))
            return fail(where + "pivot: expected {x, y}");
        Vector4 border(0.0f);
        if (s.contains("border")) {
            // x, y, z, w hold the left, bottom, right and top border.
            const json& b = s["border"];
            if (!b.is_object() || !ReadFloatMember(b, "x", border.x) || !ReadFloatMember(b, "y", border.y) ||
                !ReadFloatMember(b, "z", border.z) || !ReadFloatMember(b, "w", border.w))
                return fail(where + "border: expected {x, y, z, w}");
        }
        float ppu = 100.0f;
        if (s.contains("pixelsPerUnit")) {
            if (!s["pixelsPerUnit"].is_number()) return fail(where + "pixelsPerUnit: expected a number");
            ppu = s["pixelsPerUnit"].get<float>();
        }
        // A pixelsPerUnit of zero or less passes the number check above and becomes 100 in
        // Sprite::Create.
        atlas->AddSprite(s["name"].get<std::string>(), rect, pivot, ppu, border);
    }
    return atlas;
}

}  // namespace eng
