#include "level/LevelShaders.h"

#include "platform/render/Shader.h"

namespace silicone {
namespace {

// u runs along the line (the plane's x), v across it. The cut part is a solid band with soft sides and
// a bright lip at its front, so the fill reads as the knife's trail; the rest is a dashed guide.
const char* kCutLineFragment = R"(
void main() {
    float t = 1.0 - v_UV.x;
    float across = abs(v_UV.y - 0.5) * 2.0;
    float cut = _Progress > 0.0 ? 1.0 - smoothstep(_Progress - 0.006, _Progress, t) : 0.0;
    float dash = step(0.45, fract(t * _Dashes));
    float guideBand = 1.0 - smoothstep(0.3, 0.5, across);
    vec4 guide = vec4(_Color.rgb, _Color.a * dash * guideBand);
    float band = 1.0 - smoothstep(0.7, 1.0, across);
    float lip = _Progress < 1.0 ? smoothstep(_Progress - 0.05, _Progress, t) : 0.0;
    vec3 fillRgb = mix(_FillColor.rgb, vec3(1.0), lip * 0.6);
    vec4 fill = vec4(fillRgb, _FillColor.a * band);
    fragColor = mix(guide, fill, cut);
}
)";

eng::ShaderProperty LevelProp(const char* name, eng::ShaderPropertyType type,
                         eng::Vector4 def = eng::Vector4(0.0f)) {
    return {name, type, def, "white"};
}

struct RegisterLevelShaders {
    RegisterLevelShaders() { LevelShaders::Register(); }
} registerLevelShaders;

}  // namespace

void LevelShaders::Register() {
    using T = eng::ShaderPropertyType;
    eng::ShaderDesc line;
    line.name = kCutLine;
    line.fragmentSource = kCutLineFragment;
    line.properties = {LevelProp("_Color", T::Color, eng::Vector4(1.0f, 1.0f, 1.0f, 0.9f)),
                       LevelProp("_FillColor", T::Color, eng::Vector4(0.95f, 0.3f, 0.45f, 1.0f)),
                       LevelProp("_Progress", T::Float), LevelProp("_Dashes", T::Float, eng::Vector4(12.0f))};
    line.renderQueue = eng::RenderQueue::Transparent;
    line.blend = eng::BlendMode::Alpha;
    line.zWrite = false;
    line.cull = eng::CullMode::Off;
    eng::Shader::Register(line);
}

}  // namespace silicone
