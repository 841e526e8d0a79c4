// The codecs of asset references (textures, meshes, materials, sprites, atlases) by path. Include it
// in the files that register components with such fields.
#pragma once

#include <string>

#include "platform/codecs.h"
#include "platform/render/Assets.h"

namespace eng {

// Converts an asset reference to JSON and back. Write gives null for an empty reference, the
// stored path when Assets knows one, and otherwise an instance key. Read reverses this:
// FindInstance resolves instance keys, and the Load specialisation of the asset type handles other
// text. The FieldCodec specialisations inherit both functions unchanged.
template <class T>
struct AssetCodec {
    static const char* TypeName() { return "asset path (text) or null"; }
    static json Write(const Ref<T>& v, CodecContext&) {
        if (!v) return nullptr;
        const std::string p = Assets::PathOf(v.get());
        return p.empty() ? json(InstanceKey(v.get())) : json(p);
    }
    static bool Read(const json& j, Ref<T>& v, CodecContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        if (!j.is_string()) {
            ctx.error = TypeName();
            return false;
        }
        const std::string key = j.get<std::string>();
        // The cast rejects a live object of the wrong type, such as a mesh's instance key read
        // into a texture field; it then fails like an unknown key, and v keeps its old value.
        T* asset = key.rfind("instance:", 0) == 0 ? dynamic_cast<T*>(FindInstance(key)) : Load(key);
        if (!asset) {
            ctx.error = "an asset that loads (\"" + key + "\" does not)";
            return false;
        }
        v = asset;
        return true;
    }
    static T* Load(const std::string& path);
};
// A full specialisation is an ordinary function, so it needs inline to be defined in a header that
// several files include.
template <>
inline Texture* AssetCodec<Texture>::Load(const std::string& p) {
    return Assets::LoadTexture(p);
}
template <>
inline Mesh* AssetCodec<Mesh>::Load(const std::string& p) {
    return Assets::LoadMesh(p);
}
template <>
inline Material* AssetCodec<Material>::Load(const std::string& p) {
    return Assets::LoadMaterial(p);
}
template <>
inline Sprite* AssetCodec<Sprite>::Load(const std::string& p) {
    return Assets::LoadSprite(p);
}
template <>
inline SpriteAtlas* AssetCodec<SpriteAtlas>::Load(const std::string& p) {
    return Assets::LoadAtlas(p);
}

template <>
struct FieldCodec<Ref<Texture>> : AssetCodec<Texture> {};
template <>
struct FieldCodec<Ref<Mesh>> : AssetCodec<Mesh> {};
template <>
struct FieldCodec<Ref<Material>> : AssetCodec<Material> {};
template <>
struct FieldCodec<Ref<Sprite>> : AssetCodec<Sprite> {};
template <>
struct FieldCodec<Ref<SpriteAtlas>> : AssetCodec<SpriteAtlas> {};

}  // namespace eng
