// Designer scenes and templates (prefabs) from JSON, and the scene list.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/assets.h"
#include "platform/scene.h"

namespace eng {

// A template file: one object tree, cloned under a parent when instantiated.
class Prefab {
public:
    json root;         // the template's root object
    std::string path;  // its asset path
};

template <>
struct AssetTraits<Prefab> {
    static std::shared_ptr<Prefab> Load(const std::filesystem::path& file, std::string& error);
};

// Makes the template's objects under parent (world pose from the template's root under it) and
// runs their creation hooks at once. Throws std::runtime_error on bad designer data.
GameObject* InstantiatePrefab(const Asset<Prefab>& prefab, Transform* parent = nullptr);
GameObject* InstantiatePrefab(const Asset<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                              Transform* parent = nullptr);

// The scene list (assets/scenes/index.json: {"scenes": ["Starter", ...]}; the first is the start-up
// scene; a scene's build index is its position) and the builder of scenes/<name>.json.
class JsonSceneSource final : public SceneSource {
public:
    // Reads the scene list; false with error on a missing, malformed or empty list.
    bool Open(std::string& error);
    // Makes this the engine's scene source; assets that no scene holds any more are freed on unload.
    static void Install(Engine& engine, std::unique_ptr<JsonSceneSource> source);
    int BuildIndexOf(std::string_view name) const override;
    std::string NameOf(int buildIndex) const override;
    std::unique_ptr<SceneLoadJob> BeginLoad(const std::string& name) override;
    const std::vector<std::string>& names() const { return names_; }
    std::string startupScene() const { return names_.empty() ? std::string() : names_.front(); }

    // Builds every listed scene, every template and asset they reach (through "template" nodes and
    // through component fields, transitively) without running hooks, to find bad designer data
    // before start-up; the first problem in error.
    bool ValidateAll(std::string& error);

    // A check of designer data that needs the scene list (a setting naming a scene): ValidateAll runs
    // it on every component of that type that a listed scene or a reached template builds. scene is
    // the listed scene being built (empty for a template). False with error stops start-up.
    using Check = std::function<bool(const Component& component, const JsonSceneSource& source,
                                     const std::string& scene, std::string& error)>;
    static void AddCheck(std::string typeName, Check check);

    // Objects built per frame step by background loads.
    int objectsPerStep = 8;

private:
    std::vector<std::string> names_;
};

}  // namespace eng
