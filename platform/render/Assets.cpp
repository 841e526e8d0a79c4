/*
 * Loads render assets on first request and hands out raw pointers to shared objects that one
 * process-wide store owns. A Load call looks up its key first; on a miss it resolves the path,
 * reads the file and stores the result. Failures are logged and not cached, so a later call tries
 * again. A second index leads from an object back to its key, which PathOf reads. Instance keys
 * bypass the store and go through object ids.
 */
#include "platform/render/Assets.h"

#include <cstdio>
#include <map>
#include <unordered_map>

#include "platform/app.h"
#include "platform/assets.h"

namespace eng {
namespace {

struct Store {
    // Owns the assets. std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::unique_ptr<Object>, std::less<>> byKey;
    // Also holds sprites owned by an atlas, which have no entry of their own in byKey.
    std::unordered_map<const Object*, std::string> keyOf;
    // Shortcuts to objects owned by byKey, so they must be nulled whenever it is cleared.
    Texture* white = nullptr;
    Texture* black = nullptr;
    Material* defaultMaterial = nullptr;
};

// Never destroyed: assets may be released by Clear(), but the store outlives every static user.
Store& AssetStore() {
    static Store* s = new Store();
    return *s;
}

// Gives null for an unknown key, and also for an asset of another type, because the dynamic_cast
// then fails.
template <class T>
T* Cached(std::string_view key) {
    auto& s = AssetStore();
    auto it = s.byKey.find(key);
    return it == s.byKey.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

// Takes ownership and indexes both ways. The raw pointer and the keyOf entry come first because
// the last assignment moves key and asset away.
template <class T>
T* Put(std::string key, std::unique_ptr<T> asset) {
    T* raw = asset.get();
    auto& s = AssetStore();
    s.keyOf[raw] = key;
    s.byKey[std::move(key)] = std::move(asset);
    return raw;
}

}  // namespace

std::string Assets::Resolve(std::string_view path) {
    return AssetDatabase::Resolve(path).string();
}

// An empty file name means the path was refused, so LoadFile is skipped and the error text is
// written here instead.
Texture* Assets::LoadTexture(std::string_view path) {
    if (auto* t = Cached<Texture>(path)) return t;
    std::string error;
    const std::string file = Resolve(path);
    auto t = file.empty() ? nullptr : Texture::LoadFile(file, error);
    if (file.empty()) error = std::string(path) + ": not a path inside the assets folder";
    if (!t) {
        Log::Error("texture: " + error);
        return nullptr;
    }
    return Put(std::string(path), std::move(t));
}

// Primitives are cached under their full path, prefix included: "primitive:Box" skips Resolve and
// asks Mesh::Primitive for "Box".
Mesh* Assets::LoadMesh(std::string_view path) {
    if (auto* m = Cached<Mesh>(path)) return m;
    constexpr std::string_view kPrimitive = "primitive:";
    std::unique_ptr<Mesh> m;
    if (path.substr(0, kPrimitive.size()) == kPrimitive) {
        m = Mesh::Primitive(path.substr(kPrimitive.size()));
        if (!m) {
            Log::Error("mesh: no primitive named \"" + std::string(path.substr(kPrimitive.size())) + "\"");
            return nullptr;
        }
    } else {
        std::string error;
        const std::string file = Resolve(path);
        m = file.empty() ? nullptr : Mesh::LoadFile(file, error);
        if (file.empty()) error = std::string(path) + ": not a path inside the assets folder";
        if (!m) {
            Log::Error("mesh: " + error);
            return nullptr;
        }
    }
    return Put(std::string(path), std::move(m));
}

Material* Assets::LoadMaterial(std::string_view path) {
    if (auto* m = Cached<Material>(path)) return m;
    std::string error;
    const std::string file = Resolve(path);
    auto m = file.empty() ? nullptr : Material::LoadFile(file, error);
    if (file.empty()) error = std::string(path) + ": not a path inside the assets folder";
    if (!m) {
        Log::Error("material: " + error);
        return nullptr;
    }
    return Put(std::string(path), std::move(m));
}

SpriteAtlas* Assets::LoadAtlas(std::string_view path) {
    if (auto* a = Cached<SpriteAtlas>(path)) return a;
    std::string error;
    const std::string file = Resolve(path);
    auto a = file.empty() ? nullptr : SpriteAtlas::LoadFile(file, error);
    if (file.empty()) error = std::string(path) + ": not a path inside the assets folder";
    if (!a) {
        Log::Error("sprite atlas: " + error);
        return nullptr;
    }
    return Put(std::string(path), std::move(a));
}

// A whole-texture sprite needs a key of its own, since the bare path is the texture's:
// "textures/x.png" holds the Texture and "textures/x.png#" the Sprite.
Sprite* Assets::LoadSprite(std::string_view path) {
    if (auto* s = Cached<Sprite>(std::string(path) + "#")) return s;
    // Splits at the first '#': "atlases/ui.json#Name" loads the atlas "atlases/ui.json" and asks
    // it for "Name". The sprite is not Put, because the atlas owns it; only its key is recorded,
    // for PathOf.
    if (const size_t hash = path.find('#'); hash != std::string_view::npos) {
        SpriteAtlas* atlas = LoadAtlas(path.substr(0, hash));
        if (!atlas) return nullptr;
        Sprite* s = atlas->GetSprite(path.substr(hash + 1));
        if (!s)
            Log::Error("sprite: atlas \"" + std::string(path.substr(0, hash)) + "\" has no sprite named \"" +
                       std::string(path.substr(hash + 1)) + "\"");
        else
            AssetStore().keyOf[s] = std::string(path);
        return s;
    }
    Texture* t = LoadTexture(path);
    if (!t) return nullptr;
    auto s = Sprite::Create(t, Rect{0, 0, float(t->width()), float(t->height())});
    s->SetName(std::string(path));
    return Put(std::string(path) + "#", std::move(s));
}

// An unknown shader name still gets its own "builtin:" entry, whose Material falls back to "Lit".
// The "Lit" material is also remembered in a pointer, which saves building the key.
Material* Assets::DefaultMaterial(std::string_view shader) {
    auto& s = AssetStore();
    if (shader == "Lit" && s.defaultMaterial) return s.defaultMaterial;
    const std::string key = "builtin:" + std::string(shader);
    Material* m = Cached<Material>(key);
    if (!m) {
        auto made = std::make_unique<Material>(shader);
        made->SetName(std::string(shader) + " (Default)");
        m = Put(key, std::move(made));
    }
    if (shader == "Lit") s.defaultMaterial = m;
    return m;
}

// Made on first use, and made again after Clear has reset the pointer.
Texture* Assets::WhiteTexture() {
    auto& s = AssetStore();
    if (!s.white) s.white = Put("builtin:white", Texture::Solid(Color::white()));
    return s.white;
}

Texture* Assets::BlackTexture() {
    auto& s = AssetStore();
    if (!s.black) s.black = Put("builtin:black", Texture::Solid(Color::black()));
    return s.black;
}

// Keeping an asset under a key already in use destroys the one held there.
void Assets::KeepObject(std::unique_ptr<Object> asset, std::string key) {
    auto& s = AssetStore();
    s.keyOf[asset.get()] = key;
    s.byKey[std::move(key)] = std::move(asset);
}

Object* Assets::FindKey(std::string_view key) {
    return Cached<Object>(key);
}

// Null and unknown objects give an empty string. "textures/x.png#" comes back as "textures/x.png",
// while "atlases/ui.json#Name" stays whole because its '#' is not last.
std::string Assets::PathOf(const Object* asset) {
    if (!asset) return {};
    auto& s = AssetStore();
    auto it = s.keyOf.find(asset);
    if (it == s.keyOf.end()) return {};
    // A whole-texture sprite is stored under "path#" but named by its path.
    std::string key = it->second;
    if (!key.empty() && key.back() == '#') key.pop_back();
    return key;
}

// The object must not be null. Index 12 with generation 3 gives "instance:12:3".
std::string InstanceKey(const Object* object) {
    const ObjectId id = object->id();
    return "instance:" + std::to_string(id.index) + ":" + std::to_string(id.generation);
}

// sscanf needs a terminated string, which a string_view does not promise, hence the copy. Unless
// both numbers parse, the result is null.
Object* FindInstance(std::string_view key) {
    ObjectId id;
    if (std::sscanf(std::string(key).c_str(), "instance:%u:%u", &id.index, &id.generation) != 2)
        return nullptr;
    return Object::Lookup(id);
}

// Pointers handed out earlier are invalid afterwards. The shortcuts are nulled so that the next
// request makes new objects instead of returning freed ones.
void Assets::Clear() {
    auto& s = AssetStore();
    s.keyOf.clear();
    s.white = s.black = nullptr;
    s.defaultMaterial = nullptr;
    // Atlases own their sprites; free in reverse key order is fine since nothing owns another by key.
    s.byKey.clear();
}

}  // namespace eng
