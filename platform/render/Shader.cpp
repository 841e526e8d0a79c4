/*
 * Holds the shaders by name and turns each into GL programs on demand. Registering stores a
 * description and resolves its property names to indices, without touching GL. Use() does the GL
 * work: it looks for the program of the requested variant key and, if there is none, assembles
 * both stages' sources, compiles, links and records the uniform locations. A revision counter and
 * the context generation tell it when its programs are out of date, so Use() needs a current
 * context.
 */
#include "platform/render/Shader.h"

#include <GLES3/gl3.h>

#include <map>

#include "platform/app.h"

namespace eng {

void RegisterBuiltinShaders();

struct ShaderRegistry {
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
    static ShaderRegistry& Get() {
        static ShaderRegistry* r =
            new ShaderRegistry();  // lives for the process: materials keep raw pointers
        static bool builtinsDone = false;
        if (!builtinsDone) {
            // Set before the call: a Shader::Register made from inside it comes back through Get()
            // and would otherwise start the registration again.
            builtinsDone = true;
            RegisterBuiltinShaders();
        }
        return *r;
    }
};

Shader* Shader::Register(ShaderDesc desc) {
    auto& reg = ShaderRegistry::Get();
    auto it = reg.shaders.find(desc.name);
    if (it != reg.shaders.end()) {
        Shader& s = *it->second;
        // Changed in place, so materials holding this pointer see the new description. Resolve()
        // must follow, since the stored indices refer to the old property list, and the new
        // revision makes the next Use() discard the old programs.
        s.desc_ = std::move(desc);
        s.Resolve();
        ++s.revision_;
        return &s;
    }
    // Taken before desc is moved from. The shader is made with plain new because its constructor
    // is private and out of reach of std::make_unique.
    const std::string name = desc.name;
    auto* raw = new Shader(std::move(desc));
    reg.shaders.emplace(name, std::unique_ptr<Shader>(raw));
    return raw;
}

Shader* Shader::Find(std::string_view name) {
    auto& reg = ShaderRegistry::Get();
    auto it = reg.shaders.find(name);
    if (it != reg.shaders.end()) return it->second.get();
    // Reached only when nothing is registered as "Standard", so a shader registered under that
    // name takes precedence over the alias.
    if (name == "Standard") return Find("Lit");
    return nullptr;
}

namespace {
struct PropertyIds {
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names{""};  // by id; 0 is no property
};
PropertyIds& Ids() {
    static auto* ids = new PropertyIds();  // lives for the process
    return *ids;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    PropertyIds& p = Ids();
    if (auto it = p.ids.find(name); it != p.ids.end()) return it->second;
    // Ids are positions in names, whose entry 0 is taken, so the first name gets 1. Nothing is
    // ever removed, which keeps ids valid when stored in statics.
    const int id = int(p.names.size());
    p.ids.emplace(std::string(name), id);
    p.names.emplace_back(name);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    const PropertyIds& p = Ids();
    return p.names[id > 0 && size_t(id) < p.names.size() ? size_t(id) : 0];
}

int Shader::FindPropertyIndex(int id) const {
    for (size_t i = 0; i < propertyIds_.size(); ++i)
        if (propertyIds_[i] == id) return int(i);
    return -1;
}

// Works out the indices that depend on desc_ and must run again whenever it is replaced. A main
// texture or keyword property that is missing or of the wrong type becomes -1. Keywords push that
// -1 too, so that entry k still belongs to keyword k and its bit in the variant key.
void Shader::Resolve() {
    propertyIds_.clear();
    for (const auto& p : desc_.properties) propertyIds_.push_back(PropertyToID(p.name));
    const int main = FindPropertyIndex(desc_.mainTexture);
    mainTextureIndex_ = main >= 0 && desc_.properties[main].type == ShaderPropertyType::Texture ? main : -1;
    keywordIndices_.clear();
    for (const auto& k : desc_.keywords) {
        const int i = FindPropertyIndex(k.property);
        keywordIndices_.push_back(i >= 0 && desc_.properties[i].type == ShaderPropertyType::Float ? i : -1);
    }
}

int Shader::FindPropertyIndex(std::string_view name) const {
    for (size_t i = 0; i < desc_.properties.size(); ++i)
        if (desc_.properties[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// The #version directive has to be the very first line of the source, so this piece goes first and
// its literal opens without a line break.
const char* kCommon = R"(#version 300 es
precision highp float;
precision highp int;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform mat3 u_NormalMatrix;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform vec3 u_CameraPos;
uniform vec4 u_Time;
)";

const char* kVertexInputs = R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec3 a_SmoothNormal;
)";

// The invariant qualifier makes programs that compute the position by this same code from the same
// inputs agree exactly, so depths match between variants of a shader.
const char* kStandardVertex = R"(invariant gl_Position;
out vec3 v_WorldPos;
out vec3 v_WorldNormal;
out vec2 v_UV;
out vec4 v_Color;
#ifdef ENG_VERTEX_LIGHTING
out vec3 v_Lighting;
#endif
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_WorldNormal = normalize(u_NormalMatrix * a_Normal);
#ifdef ENG_VERTEX_LIGHTING
    v_Lighting = u_Ambient + u_LightColor * max(dot(v_WorldNormal, u_LightDir), 0.0);
#endif
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_ViewProj * world;
}
)";

// With per-vertex lighting the argument n is ignored. Otherwise it is normalised again, because
// interpolation between vertices shortens normals.
const char* kFragmentInputs = R"(in vec3 v_WorldPos;
in vec3 v_WorldNormal;
in vec2 v_UV;
in vec4 v_Color;
out vec4 fragColor;
#ifdef ENG_VERTEX_LIGHTING
in vec3 v_Lighting;
vec3 eng_Lighting(vec3 n) { return v_Lighting; }
#else
vec3 eng_Lighting(vec3 n) {
    return u_Ambient + u_LightColor * max(dot(normalize(n), u_LightDir), 0.0);
}
#endif
)";

// Uniforms of the properties and the variant's defines. A texture property that the variant leaves
// unbound, and that the sources read only through eng_Texture, becomes a constant naming its default
// colour, so that eng_Texture gives that colour without a fetch.
std::string Declarations(const ShaderDesc& desc, uint32_t variant) {
    std::string out;
    // Counts texture properties only, as the key's bits do. With two textures and one keyword,
    // variant 0x10002 leaves the first texture unbound (bit 0 clear), declares the second as a
    // sampler (bit 1) and defines the keyword (bit 16).
    uint32_t texture = 0;
    for (const auto& p : desc.properties) {
        switch (p.type) {
            case ShaderPropertyType::Color:
            case ShaderPropertyType::Vector:
                out += "uniform vec4 " + p.name + ";\n";
                break;
            case ShaderPropertyType::Float:
                out += "uniform float " + p.name + ";\n";
                break;
            case ShaderPropertyType::Texture: {
                // Textures past the 16 that have a bit cannot be reported as unbound, so they are
                // always declared as samplers.
                const bool bound = texture >= Shader::kTextureBits || (variant >> texture) & 1u;
                ++texture;
                // A plain text search: "texture(_MainTex" is found, but not with a space after the
                // bracket, nor textureLod. A source that reads a texture without eng_Texture needs
                // this exact form to keep its sampler.
                const std::string direct = "texture(" + p.name;
                const bool sampledDirectly = desc.fragmentSource.find(direct) != std::string::npos ||
                                             desc.vertexSource.find(direct) != std::string::npos;
                if (bound || sampledDirectly)
                    out += "uniform sampler2D " + p.name + ";\n";
                else
                    out += "const int " + p.name + " = " + (p.defaultTexture == "black" ? "1" : "0") + ";\n";
                break;
            }
        }
    }
    // Bits 16 to 29 leave room for 14 keywords, as bit 30 is the vertex lighting flag; later
    // keywords are never defined.
    for (size_t k = 0; k < desc.keywords.size() && k < 30 - Shader::kKeywordShift; ++k)
        if ((variant >> (Shader::kKeywordShift + k)) & 1u)
            out += "#define " + desc.keywords[k].define + " 1\n";
    if (variant & Shader::kVertexLighting) out += "#define ENG_VERTEX_LIGHTING 1\n";
    // The declared type of the property picks the overload: a sampler is fetched, while a const
    // int gives opaque black for 1 and white for 0.
    out += R"(vec4 eng_Texture(sampler2D s, vec2 uv) { return texture(s, uv); }
vec4 eng_Texture(int unbound, vec2 uv) { return unbound == 1 ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(1.0); }
)";
    return out;
}

// Returns an empty handle and fills log when compilation fails, so callers test valid(). The log
// is cut to fit the buffer.
gl::ShaderObject Compile(GLenum stage, const std::string& src, std::string& log) {
    gl::ShaderObject s(glCreateShader(stage));
    const char* p = src.c_str();
    glShaderSource(s.get(), 1, &p, nullptr);
    glCompileShader(s.get());
    GLint ok = 0;
    glGetShaderiv(s.get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s.get(), sizeof buf, nullptr, buf);
        log = buf;
        return {};
    }
    return s;
}

}  // namespace

std::string Shader::FullSource(bool vertexStage, uint32_t variant) const {
    if (!desc_.vertexSource.empty()) variant &= ~kVertexLighting;  // its own stage fills no v_Lighting
    std::string src = kCommon + Declarations(desc_, variant);
    if (vertexStage)
        return src + kVertexInputs + (desc_.vertexSource.empty() ? kStandardVertex : desc_.vertexSource);
    return src + kFragmentInputs + desc_.fragmentSource;
}

bool Shader::Build(Variant& variant) {
    Linked& l = variant.linked;
    // Cleared first, so every failing return below leaves program 0, locations of -1 and an empty
    // properties list; check program before indexing that list.
    l = {};
    variant.program.reset();
    std::string log;
    gl::ShaderObject vs = Compile(GL_VERTEX_SHADER, FullSource(true, variant.key), log);
    if (!vs.valid()) {
        Log::Error("shader \"" + desc_.name + "\": vertex stage: " + log);
        return false;
    }
    gl::ShaderObject fs = Compile(GL_FRAGMENT_SHADER, FullSource(false, variant.key), log);
    if (!fs.valid()) {
        Log::Error("shader \"" + desc_.name + "\": fragment stage: " + log);
        return false;
    }
    gl::Program prog(glCreateProgram());
    glAttachShader(prog.get(), vs.get());
    glAttachShader(prog.get(), fs.get());
    glLinkProgram(prog.get());
    GLint ok = 0;
    glGetProgramiv(prog.get(), GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetProgramInfoLog(prog.get(), sizeof buf, nullptr, buf);
        Log::Error("shader \"" + desc_.name + "\": link: " + buf);
        return false;
    }
    const GLuint p = prog.get();
    l.program = p;
    // A uniform the linked program does not use gets -1, which GL ignores when it is set. This
    // includes textures that Declarations() turned into constants.
    l.model = glGetUniformLocation(p, "u_Model");
    l.viewProj = glGetUniformLocation(p, "u_ViewProj");
    l.normalMatrix = glGetUniformLocation(p, "u_NormalMatrix");
    l.lightDir = glGetUniformLocation(p, "u_LightDir");
    l.lightColor = glGetUniformLocation(p, "u_LightColor");
    l.ambient = glGetUniformLocation(p, "u_Ambient");
    l.cameraPos = glGetUniformLocation(p, "u_CameraPos");
    l.time = glGetUniformLocation(p, "u_Time");
    for (const auto& prop : desc_.properties)
        l.properties.push_back(glGetUniformLocation(p, prop.name.c_str()));
    variant.program = std::move(prog);
    return true;
}

const Shader::Linked& Shader::Use(uint32_t key) {
    // The same masking as in FullSource(), done before the search; otherwise keys differing only
    // in this bit would build two identical programs.
    if (!desc_.vertexSource.empty()) key &= ~kVertexLighting;
    if (builtRevision_ != revision_ || builtGeneration_ != gl::ContextGeneration()) {
        // A replaced source or a new context (programs of another context are stale): every
        // variant builds again.
        variants_.clear();
        builtRevision_ = revision_;
        builtGeneration_ = gl::ContextGeneration();
    }
    Variant* v = nullptr;
    for (auto& candidate : variants_)
        if (candidate->key == key) v = candidate.get();
    if (!v) {
        // Variants are held by pointer, so a reference returned earlier survives the growth of
        // this vector. It does not survive the clear above.
        variants_.push_back(std::make_unique<Variant>());
        v = variants_.back().get();
        v->key = key;
        v->failed = !Build(*v);  // a failure is logged once, when the variant is first used
    }
    // A failed variant stays in the list with program 0, so it is not built again on each call.
    // The program bound before then remains in use, and the caller has to check the returned
    // program before drawing.
    if (v->linked.program) glUseProgram(v->linked.program);
    return v->linked;
}

}  // namespace eng
