// Shaders by name: GLSL ES 3.00 sources with named properties. Game code registers its own.
//
// Every stage is compiled after a prelude that supplies "#version 300 es", highp floats, and:
//   uniform mat4 u_Model, u_ViewProj; uniform mat3 u_NormalMatrix;
//   uniform vec3 u_LightDir (unit, towards the light), u_LightColor (colour x intensity), u_Ambient;
//   uniform vec3 u_CameraPos; uniform vec4 u_Time (t/20, t, 2t, 3t);
//   one uniform per declared property, named as the property: vec4 for colours and vectors,
//   float for floats, sampler2D for textures;
//   vertex stage: in vec3 a_Position, a_Normal; in vec2 a_UV; in vec4 a_Color;
//   fragment stage: in vec3 v_WorldPos, v_WorldNormal; in vec2 v_UV; in vec4 v_Color; out vec4 fragColor;
//   vec3 eng_Lighting(vec3 worldNormal): ambient plus the directional light's diffuse term;
//   eng_Texture(name, uv): samples a texture property, or gives its default colour without a fetch
//   when the material has no texture there.
// An empty vertex source uses the standard stage, which fills the four varyings above.
//
// Variants: each shader is built per combination of what a material uses (which texture properties
// are set, which keywords are on), so a material pays only for the terms it shows. A keyword is a
// "#define" made when its float property is not zero (Lit: ENG_SPECULAR with "_Glossiness"). On
// meshes whose normals are all the same, standard-stage shaders get ENG_VERTEX_LIGHTING, and
// eng_Lighting returns the light worked out per vertex (the same value on such a mesh).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/render/GlHandle.h"

namespace eng {

enum class ShaderPropertyType { Color = 0, Float = 1, Vector = 2, Texture = 3 };
enum class BlendMode { Opaque = 0, Alpha = 1, Additive = 2, Premultiplied = 3 };
enum class CullMode { Off = 0, Front = 1, Back = 2 };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue{0.0f};            // colours as (r, g, b, a)
    std::string defaultTexture = "white";  // "white" or "black"
};

namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
}  // namespace RenderQueue

struct ShaderKeyword {
    std::string define;    // made when...
    std::string property;  // ...this float property is not zero
};

struct ShaderDesc {
    std::string name;
    std::string vertexSource;  // body after the prelude; empty: the standard stage
    std::string fragmentSource;
    std::vector<ShaderProperty> properties;
    int renderQueue = RenderQueue::Geometry;
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    bool zTest = true;
    CullMode cull = CullMode::Back;
    std::string mainColor = "_Color";      // Material::color()
    std::string mainTexture = "_MainTex";  // Material::mainTexture()
    std::vector<ShaderKeyword> keywords;
};

class Shader {
public:
    // Adds a shader, or replaces the one of the same name (existing pointers stay valid).
    static Shader* Register(ShaderDesc desc);
    // Null when no shader has that name. Built in: "Lit" (alias "Standard"), "Unlit", "Transparent",
    // "Unlit/Transparent", "Sprites/Default", "Particles/Default", "Particles/Square", "UI/Default",
    // "UI/Text".
    static Shader* Find(std::string_view name);

    const std::string& name() const { return desc_.name; }
    const ShaderDesc& desc() const { return desc_; }
    int renderQueue() const { return desc_.renderQueue; }
    int FindPropertyIndex(std::string_view name) const;
    // A process-wide id for a property name, the same for every shader: resolve a name once and set
    // properties by id in per-frame code (no search by name).
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);  // empty for an unknown id
    int FindPropertyIndex(int id) const;
    const std::vector<int>& propertyIds() const { return propertyIds_; }
    // Resolved once per registration: the main texture's property index (-1 without one) and each
    // keyword's float property index (-1 when undeclared).
    int mainTextureIndex() const { return mainTextureIndex_; }
    const std::vector<int>& keywordIndices() const { return keywordIndices_; }
    const std::vector<ShaderProperty>& properties() const { return desc_.properties; }
    uint64_t revision() const { return revision_; }

    // GL side: the linked program (0 when it fails to build; the failure is logged once).
    // A variant key: bit i set for the i-th texture property bound (kTextureBits of them), bit
    // kKeywordShift + k for the k-th keyword on, kVertexLighting for per-vertex lighting.
    static constexpr uint32_t kTextureBits = 16;
    static constexpr uint32_t kKeywordShift = 16;
    static constexpr uint32_t kVertexLighting = 1u << 30;
    // Every texture bound and every keyword on: what the source reads without variants.
    static constexpr uint32_t kFullVariant = kVertexLighting - 1;

    struct Linked {
        gl::Name program = 0;
        gl::Location model = -1, viewProj = -1, normalMatrix = -1, lightDir = -1, lightColor = -1,
                     ambient = -1, cameraPos = -1, time = -1;
        std::vector<gl::Location> properties;  // per declared property
    };
    // Uses the program of a variant, building it on first use.
    const Linked& Use(uint32_t variant = kFullVariant);
    // The programs built so far (each variant in use is built once).
    int variantCount() const { return int(variants_.size()); }

    // Builds the full source of one stage (for tests and tools that check a shader compiles).
    std::string FullSource(bool vertexStage, uint32_t variant = kFullVariant) const;

private:
    explicit Shader(ShaderDesc desc) : desc_(std::move(desc)) { Resolve(); }
    void Resolve();
    struct Variant {
        uint32_t key = 0;
        gl::Program program;
        Linked linked;
        bool failed = false;
    };
    bool Build(Variant& v);

    ShaderDesc desc_;
    uint64_t revision_ = 1;
    std::vector<std::unique_ptr<Variant>> variants_;
    uint64_t builtRevision_ = 0, builtGeneration_ = 0;
    int mainTextureIndex_ = -1;
    std::vector<int> keywordIndices_;
    std::vector<int> propertyIds_;  // per declared property
    friend struct ShaderRegistry;
};

}  // namespace eng
