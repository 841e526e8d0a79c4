// The built-in shaders.
#include "platform/render/Shader.h"

namespace eng {
namespace {

// Fills the property in the order name, type, default value, default texture. A Float default is
// passed as a Vector4 filled with one number; when the argument is left out it is zero, so
// "_Glossiness" starts at 0.
ShaderProperty Prop(std::string name, ShaderPropertyType type, Vector4 def = Vector4(0.0f),
                    std::string tex = "white") {
    return {std::move(name), type, def, std::move(tex)};
}

// The normal is normalised again because interpolation across a triangle shortens it. _Glossiness
// drives both the exponent and the strength of the highlight: 0.5 gives exp2(6) = 64 at strength
// 0.25, and 1.0 gives 2048 at strength 0.5. At 0 the highlight is skipped even where ENG_SPECULAR
// is defined.
const char* kLitFragment = R"(
void main() {
    vec4 albedo = _Color * eng_Texture(_MainTex, v_UV);
    vec3 n = normalize(v_WorldNormal);
    vec3 c = albedo.rgb * eng_Lighting(n);
#ifdef ENG_SPECULAR
    if (_Glossiness > 0.0) {
        vec3 h = normalize(u_LightDir + normalize(u_CameraPos - v_WorldPos));
        c += u_LightColor * pow(max(dot(n, h), 0.0), exp2(1.0 + _Glossiness * 10.0)) * (0.5 * _Glossiness);
    }
#endif
    fragColor = vec4(c, albedo.a);
}
)";

const char* kUnlitFragment = R"(
void main() { fragColor = _Color * eng_Texture(_MainTex, v_UV); }
)";

const char* kVertexColorFragment = R"(
void main() { fragColor = _Color * eng_Texture(_MainTex, v_UV) * v_Color; }
)";

// With _SoftCircle on, d is 0 at the centre of the UV square and 1 at the middle of an edge. Alpha
// stays whole up to d = 2/3 and then falls in a straight line to 0: d = 0.8 keeps 0.6 of it. The
// corners lie beyond 1 and vanish.
const char* kParticleFragment = R"(
void main() {
    vec4 c = _Color * eng_Texture(_MainTex, v_UV) * v_Color;
    if (_SoftCircle > 0.5) {
        float d = length(v_UV - vec2(0.5)) * 2.0;
        c.a *= clamp((1.0 - d) * 3.0, 0.0, 1.0);
    }
    fragColor = c;
}
)";

// Texture "_MainTex" is either colour or, for glyph atlases, coverage in the red channel.
const char* kUiFragment = R"(
void main() {
    vec4 t = eng_Texture(_MainTex, v_UV);
    if (_TextureIsAlpha > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = t * v_Color * _Color;
}
)";

// Extrudes along the smoothed normal in screen space by _OutlineWidth pixels.
const char* kOutlineVertex = R"(
invariant gl_Position;
void main() {
    vec4 clip = u_ViewProj * (u_Model * vec4(a_Position, 1.0));
    vec3 n = dot(a_SmoothNormal, a_SmoothNormal) > 0.0 ? a_SmoothNormal : a_Normal;
    vec4 clipN = u_ViewProj * vec4(normalize(u_NormalMatrix * n), 0.0);
    vec2 px = clipN.xy * _ViewportSize.xy;
    float len = length(px);
    vec2 dir = len > 1e-6 ? px / len : vec2(0.0);
    clip.xy += dir * (2.0 * _OutlineWidth) / _ViewportSize.xy * clip.w;
    gl_Position = clip;
}
)";
const char* kOutlineFragment = R"(
void main() { fragColor = _OutlineColor; }
)";

}  // namespace

// Several descriptions start as copies of earlier ones, so a change to lit, unlit, sprite,
// particles or ui above the copy also reaches the shaders derived from it.
void RegisterBuiltinShaders() {
    const Vector4 white(1.0f);
    const auto C = ShaderPropertyType::Color;
    const auto F = ShaderPropertyType::Float;
    const auto T = ShaderPropertyType::Texture;
    const auto V = ShaderPropertyType::Vector;

    ShaderDesc lit;
    lit.name = "Lit";
    lit.fragmentSource = kLitFragment;
    lit.properties = {Prop("_Color", C, white), Prop("_MainTex", T), Prop("_Glossiness", F)};
    // Pairs the keyword with the property that goes with it. Both spellings must match the #ifdef
    // and the uniform in kLitFragment.
    lit.keywords = {{"ENG_SPECULAR", "_Glossiness"}};
    Shader::Register(lit);

    ShaderDesc transparent = lit;
    transparent.name = "Transparent";
    transparent.blend = BlendMode::Alpha;
    // Depth is not written, so a blended surface does not hide others that are drawn after it and
    // lie behind it.
    transparent.zWrite = false;
    transparent.renderQueue = RenderQueue::Transparent;
    Shader::Register(transparent);

    ShaderDesc unlit;
    unlit.name = "Unlit";
    unlit.fragmentSource = kUnlitFragment;
    unlit.properties = {Prop("_Color", C, white), Prop("_MainTex", T)};
    Shader::Register(unlit);

    ShaderDesc unlitT = unlit;
    unlitT.name = "Unlit/Transparent";
    unlitT.blend = BlendMode::Alpha;
    unlitT.zWrite = false;
    unlitT.renderQueue = RenderQueue::Transparent;
    Shader::Register(unlitT);

    ShaderDesc sprite;
    sprite.name = "Sprites/Default";
    sprite.fragmentSource = kVertexColorFragment;
    sprite.properties = {Prop("_Color", C, white), Prop("_MainTex", T)};
    sprite.blend = BlendMode::Alpha;
    sprite.zWrite = false;
    // Both faces are drawn, so a sprite turned away from the camera stays visible.
    sprite.cull = CullMode::Off;
    sprite.renderQueue = RenderQueue::Transparent;
    Shader::Register(sprite);

    ShaderDesc particles = sprite;
    particles.name = "Particles/Default";
    particles.fragmentSource = kParticleFragment;
    // Must stay the last property: the square variant below changes it through back().
    particles.properties.push_back(Prop("_SoftCircle", F, Vector4(1.0f)));
    Shader::Register(particles);
    ShaderDesc square = particles;
    square.name = "Particles/Square";
    // 0 fails the shader's > 0.5 test, so the quad keeps its corners.
    square.properties.back().defaultValue = Vector4(0.0f);
    Shader::Register(square);

    ShaderDesc ui = sprite;
    ui.name = "UI/Default";
    ui.fragmentSource = kUiFragment;
    // Without a depth test the UI covers what is already drawn, whatever its distance.
    ui.zTest = false;
    ui.properties.push_back(Prop("_TextureIsAlpha", F));
    Shader::Register(ui);
    ShaderDesc uiText = ui;
    uiText.name = "UI/Text";
    // back() is "_TextureIsAlpha", pushed last for ui. At 1 the red channel becomes the alpha of a
    // white texel, which the vertex colour then tints.
    uiText.properties.back().defaultValue = Vector4(1.0f);
    Shader::Register(uiText);

    // A constant colour (the render system's flat-shading measurement).
    ShaderDesc flat;
    flat.name = "Hidden/Flat";
    flat.fragmentSource = "void main() { fragColor = _Color; }\n";
    flat.properties = {Prop("_Color", C, Vector4(0.5f, 0.5f, 0.5f, 1.0f))};
    Shader::Register(flat);

    // The vertex shader turns pixels into clip units with 2 * width / viewport * w. At the default
    // width of 2 on a viewport 1000 pixels wide, a sideways normal moves x by 0.004 * w, which is
    // 2 pixels after the divide by w.
    ShaderDesc outline;
    outline.name = "Hidden/Outline";
    outline.vertexSource = kOutlineVertex;
    outline.fragmentSource = kOutlineFragment;
    outline.properties = {Prop("_OutlineColor", C, white), Prop("_OutlineWidth", F, Vector4(2.0f)),
                          Prop("_ViewportSize", V, Vector4(1.0f))};
    outline.blend = BlendMode::Alpha;
    outline.cull = CullMode::Off;
    outline.zWrite = false;
    // This shader has no "_Color", so its main colour has to be named.
    outline.mainColor = "_OutlineColor";
    Shader::Register(outline);
}

}  // namespace eng
