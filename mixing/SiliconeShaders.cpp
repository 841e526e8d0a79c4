#include "mixing/SiliconeShaders.h"

#include "platform/render/Shader.h"

namespace silicone {
namespace {

// The highlight s^24 * 0.18 (s = n.h) stays below half an 8-bit step for s under 0.8, so it is only
// worked out above that, by squaring.
const char* kSpecular = R"(
vec3 eng_SiliconeSpecular(vec3 n) {
    vec3 h = normalize(u_LightDir + normalize(u_CameraPos - v_WorldPos));
    float s = dot(n, h);
    if (s <= 0.8) return vec3(0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    return u_LightColor * (s8 * s8 * s8 * 0.18);
}
)";

// Lump and swirl meshes carry the angle round the lump's axis in u (0..1) and the position along it in v.
// Sweeps and swirls spread from _Angle the way the camera-facing side moves over the turning lump, and
// faster, so a part in view that has taken the colour keeps it.
const char* kLumpFragment = R"(
void main() {
    float d = fract(_Angle - v_UV.x);
    float pattern = texture(_BlurTexture, vec2(d * 2.0, v_UV.y)).r;
    // The front of the sweep is ragged by the pattern and softened over a few percent of a turn.
    float front = _ProgressBlur * 1.15 - 0.15 * pattern;
    float swept = _ProgressBlur > 0.0 ? 1.0 - smoothstep(front - 0.06, front, d) : 0.0;
    vec3 base = mix(_MainColor.rgb, _BlurColor.rgb, swept);
    base *= mix(1.0, 0.86 + 0.14 * pattern, swept * (1.0 - _ProgressBlur));
    vec3 n = normalize(v_WorldNormal);
    vec3 c = base * eng_Lighting(n);
    c += eng_SiliconeSpecular(n);
    fragColor = vec4(c, 1.0);
}
)";

const char* kSolidFragment = R"(
void main() {
    vec3 n = normalize(v_WorldNormal);
    vec3 c = _MainColor.rgb * eng_Lighting(n);
    c += eng_SiliconeSpecular(n);
    fragColor = vec4(c, _MainColor.a);
}
)";

const char* kSwirlFragment = R"(
void main() {
    float d = fract(_Angle - v_UV.x);
    float band = texture(_Texture, vec2(d / max(_Progress, 0.001), v_UV.y)).a;
    float inside = 1.0 - smoothstep(_Progress - 0.04, _Progress, d);
    vec3 n = normalize(v_WorldNormal);
    fragColor = vec4(_Color.rgb * eng_Lighting(n), _Alpha * band * inside);
}
)";

const char* kSwirlWallFragment = R"(
void main() {
    vec3 n = normalize(v_WorldNormal);
    fragColor = vec4(_Color.rgb * eng_Lighting(n), _Alpha);
}
)";

eng::ShaderProperty Prop(const char* name, eng::ShaderPropertyType type,
                         eng::Vector4 def = eng::Vector4(0.0f)) {
    return {name, type, def, "white"};
}

struct AtStart {
    AtStart() { SiliconeShaders::Register(); }
} atStart;

}  // namespace

void SiliconeShaders::Register() {
    using T = eng::ShaderPropertyType;
    const eng::Vector4 white(1.0f);

    eng::ShaderDesc lump;
    lump.name = kLump;
    lump.fragmentSource = std::string(kSpecular) + kLumpFragment;
    lump.properties = {Prop("_MainColor", T::Color, white), Prop("_BlurColor", T::Color, white),
                       Prop("_BlurTexture", T::Texture), Prop("_ProgressBlur", T::Float),
                       Prop("_Angle", T::Float)};
    lump.mainColor = "_MainColor";
    lump.mainTexture = "_BlurTexture";
    eng::Shader::Register(lump);

    eng::ShaderDesc solid;
    solid.name = kSolid;
    solid.fragmentSource = std::string(kSpecular) + kSolidFragment;
    solid.properties = {Prop("_MainColor", T::Color, white)};
    solid.mainColor = "_MainColor";
    eng::Shader::Register(solid);

    eng::ShaderDesc swirl;
    swirl.name = kSwirl;
    swirl.fragmentSource = kSwirlFragment;
    swirl.properties = {Prop("_Color", T::Color, white), Prop("_Texture", T::Texture),
                        Prop("_Alpha", T::Float, white), Prop("_Angle", T::Float),
                        Prop("_Progress", T::Float)};
    swirl.renderQueue = eng::RenderQueue::Transparent;
    swirl.blend = eng::BlendMode::Alpha;
    swirl.zWrite = false;
    swirl.mainTexture = "_Texture";
    eng::Shader::Register(swirl);

    eng::ShaderDesc swirlWall;
    swirlWall.name = kSwirlWall;
    swirlWall.fragmentSource = kSwirlWallFragment;
    swirlWall.properties = {Prop("_Color", T::Color, white), Prop("_Alpha", T::Float)};
    swirlWall.renderQueue = eng::RenderQueue::Transparent;
    swirlWall.blend = eng::BlendMode::Alpha;
    swirlWall.zWrite = false;
    eng::Shader::Register(swirlWall);
}

}  // namespace silicone
