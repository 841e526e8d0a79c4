/*
 * Holds the palette shader's source and registers it with default colours. The vertex stage picks
 * the slot's colour and lights it, and the fragment stage only passes the interpolated result on.
 */
#include "shop/CustomerShaders.h"

#include "platform/render/Shader.h"

namespace silicone {
namespace {

// Adding 0.5 before truncating rounds alpha to the nearest slot: 3/7 stored in 8 bits is 109/255,
// which gives 3.49 and so slot 3. Slots 0 and 7 multiply by white, keeping the vertex's own shade.
const char* kPaletteVertex = R"(invariant gl_Position;
out vec3 v_WorldPos;
out vec3 v_WorldNormal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_WorldNormal = normalize(u_NormalMatrix * a_Normal);
    v_UV = a_UV;
    int slot = int(a_Color.a * 7.0 + 0.5);
    vec3 c = slot == 1 ? _Skin.rgb : slot == 2 ? _Hair.rgb : slot == 3 ? _Top.rgb : slot == 4 ? _Bottom.rgb
           : slot == 5 ? _Shoes.rgb : slot == 6 ? _Accent.rgb : vec3(1.0);
    vec3 light = u_Ambient + u_LightColor * max(dot(v_WorldNormal, u_LightDir), 0.0);
    v_Color = vec4(a_Color.rgb * c * light, 1.0);
    gl_Position = u_ViewProj * world;
}
)";

const char* kPaletteFragment = R"(
void main() { fragColor = v_Color; }
)";

eng::ShaderProperty Colour(const char* name, eng::Vector4 def) {
    return {name, eng::ShaderPropertyType::Color, def, "white"};
}

// Runs during static initialisation; the source pointers above are constant-initialised, so they
// are already set.
struct AtStart {
    AtStart() { CustomerShaders::Register(); }
} atStart;

}  // namespace

void CustomerShaders::Register() {
    eng::ShaderDesc palette;
    palette.name = kPalette;
    palette.vertexSource = kPaletteVertex;
    palette.fragmentSource = kPaletteFragment;
    // A plain outfit until a customer is dressed.
    palette.properties = {Colour("_Skin", {0.93f, 0.72f, 0.56f, 1}),   Colour("_Hair", {0.32f, 0.19f, 0.1f, 1}),
                          Colour("_Top", {0.32f, 0.44f, 0.9f, 1}),     Colour("_Bottom", {0.25f, 0.25f, 0.28f, 1}),
                          Colour("_Shoes", {0.14f, 0.14f, 0.16f, 1}), Colour("_Accent", {0.95f, 0.8f, 0.2f, 1})};
    palette.mainColor = "_Top";
    eng::Shader::Register(palette);
}

}  // namespace silicone
