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
//   vec3 eng_Lighting(vec3 worldNormal): ambient plus the directional light's diffuse term.
// An empty vertex source uses the standard stage, which fills the four varyings above.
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
    const std::vector<ShaderProperty>& properties() const { return desc_.properties; }
    uint64_t revision() const { return revision_; }

    // GL side: the linked program (0 when it fails to build; the failure is logged once).
    struct Linked {
        gl::Name program = 0;
        gl::Location model = -1, viewProj = -1, normalMatrix = -1, lightDir = -1, lightColor = -1,
                     ambient = -1, cameraPos = -1, time = -1;
        std::vector<gl::Location> properties;  // per declared property
    };
    const Linked& Use();

    // Builds the full source of one stage (for tests and tools that check a shader compiles).
    std::string FullSource(bool vertexStage) const;

private:
    explicit Shader(ShaderDesc desc) : desc_(std::move(desc)) {}
    bool Build();

    ShaderDesc desc_;
    uint64_t revision_ = 1;
    gl::Program program_;
    Linked linked_;
    uint64_t builtRevision_ = 0;
    bool failed_ = false;
    friend struct ShaderRegistry;
};

}  // namespace eng
