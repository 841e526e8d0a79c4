// Loaded render assets (textures, meshes, materials, sprites, atlases) by path, loaded once and shared.
// Paths are asset paths under the assets folder (AssetDatabase's root).
// Special mesh paths: "primitive:Box" (and the other primitive names of Mesh::Primitive).
// Sprite paths: "textures/x.png" (the whole texture) or "atlases/ui.json#Name" (a sprite of an atlas).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/reflect.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"

namespace eng {

class Assets {
public:
    // The file of an asset path; empty for a path outside the assets folder.
    static std::string Resolve(std::string_view path);

    // Null (and an error in the log naming the path) when the asset cannot be loaded.
    static Texture* LoadTexture(std::string_view path);
    static Mesh* LoadMesh(std::string_view path);
    static Material* LoadMaterial(std::string_view path);
    static Sprite* LoadSprite(std::string_view path);
    static SpriteAtlas* LoadAtlas(std::string_view path);

    static Mesh* PrimitiveMesh(std::string_view name) { return LoadMesh("primitive:" + std::string(name)); }
    // A shared white material of a built-in shader ("Lit" by default).
    static Material* DefaultMaterial(std::string_view shader = "Lit");
    static Texture* WhiteTexture();
    static Texture* BlackTexture();

    // Keeps an asset made in code under a key (a later load of that key returns it).
    template <class T>
    static T* Keep(std::unique_ptr<T> asset, std::string key) {
        T* raw = asset.get();
        KeepObject(std::unique_ptr<Object>(asset.release()), std::move(key));
        return raw;
    }
    // The key an asset was loaded or kept under; empty for anything else.
    static std::string PathOf(const Object* asset);
    // Frees every asset (handles to them read as null afterwards).
    static void Clear();

private:
    static void KeepObject(std::unique_ptr<Object> asset, std::string key);
    static Object* FindKey(std::string_view key);
};

// Asset references in designer data are their paths.
// An asset made at run time (a renderer's own material copy, a generated mesh) is written as
// "instance:<index>:<generation>", which reads back as the same object while it lives.
std::string InstanceKey(const Object* object);
Object* FindInstance(std::string_view key);

// Their codecs are in platform/render/AssetCodecs.h, for the files that register components with
// such fields; declared here so that no file takes them for references to scene objects.
template <>
struct FieldCodec<Ref<Texture>>;
template <>
struct FieldCodec<Ref<Mesh>>;
template <>
struct FieldCodec<Ref<Material>>;
template <>
struct FieldCodec<Ref<Sprite>>;
template <>
struct FieldCodec<Ref<SpriteAtlas>>;

}  // namespace eng
