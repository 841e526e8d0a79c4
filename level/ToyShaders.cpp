/*
 * Fills one shader descriptor with a name, GLSL text, properties and a keyword, and hands it to
 * the renderer. A namespace-scope object does this in its constructor, during static
 * initialisation, so the shader needs no call from the game's own start-up.
 */
#include "level/ToyShaders.h"

#include "platform/render/Shader.h"

namespace silicone {
namespace {

// The built-in lit shader's lighting over albedo times vertex colour; a soft sheen like silicone's.
const char* kSiliconeToyFragment = R"(
void main() {
    vec4 albedo = _Color * eng_Texture(_MainTex, v_UV) * v_Color;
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

eng::ShaderProperty ToyProp(const char* name, eng::ShaderPropertyType type,
                         eng::Vector4 def = eng::Vector4(0.0f)) {
    return {name, type, def, "white"};
}

struct RegisterToyShaders {
    RegisterToyShaders() { ToyShaders::Register(); }
} registerToyShaders;

}  // namespace

void ToyShaders::Register() {
    using T = eng::ShaderPropertyType;
    eng::ShaderDesc toy;
    toy.name = kSiliconeToy;
    toy.fragmentSource = kSiliconeToyFragment;
    // The default gloss of 0.6 gives a highlight exponent of exp2(1 + 6) = 128 and a strength of
    // 0.3.
    toy.properties = {ToyProp("_Color", T::Color, eng::Vector4(1.0f)), ToyProp("_MainTex", T::Texture),
                      ToyProp("_Glossiness", T::Float, eng::Vector4(0.6f))};
    // Ties the source's ENG_SPECULAR branch to the property that shapes its highlight.
    toy.keywords = {{"ENG_SPECULAR", "_Glossiness"}};
    eng::Shader::Register(toy);
}

}  // namespace silicone
