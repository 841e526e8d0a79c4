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
        s.desc_ = std::move(desc);
        ++s.revision_;
        s.failed_ = false;
        return &s;
    }
    const std::string name = desc.name;
    auto* raw = new Shader(std::move(desc));
    reg.shaders.emplace(name, std::unique_ptr<Shader>(raw));
    return raw;
}

Shader* Shader::Find(std::string_view name) {
    auto& reg = ShaderRegistry::Get();
    auto it = reg.shaders.find(name);
    if (it != reg.shaders.end()) return it->second.get();
    if (name == "Standard") return Find("Lit");
    return nullptr;
}

int Shader::FindPropertyIndex(std::string_view name) const {
    for (size_t i = 0; i < desc_.properties.size(); ++i)
        if (desc_.properties[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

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

const char* kStandardVertex = R"(invariant gl_Position;
out vec3 v_WorldPos;
out vec3 v_WorldNormal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_WorldNormal = normalize(u_NormalMatrix * a_Normal);
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_ViewProj * world;
}
)";

const char* kFragmentInputs = R"(in vec3 v_WorldPos;
in vec3 v_WorldNormal;
in vec2 v_UV;
in vec4 v_Color;
out vec4 fragColor;
vec3 eng_Lighting(vec3 n) {
    return u_Ambient + u_LightColor * max(dot(normalize(n), u_LightDir), 0.0);
}
)";

std::string PropertyDeclarations(const std::vector<ShaderProperty>& props) {
    std::string out;
    for (const auto& p : props) {
        switch (p.type) {
            case ShaderPropertyType::Color:
            case ShaderPropertyType::Vector:
                out += "uniform vec4 " + p.name + ";\n";
                break;
            case ShaderPropertyType::Float:
                out += "uniform float " + p.name + ";\n";
                break;
            case ShaderPropertyType::Texture:
                out += "uniform sampler2D " + p.name + ";\n";
                break;
        }
    }
    return out;
}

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

std::string Shader::FullSource(bool vertexStage) const {
    std::string src = kCommon + PropertyDeclarations(desc_.properties);
    if (vertexStage)
        return src + kVertexInputs + (desc_.vertexSource.empty() ? kStandardVertex : desc_.vertexSource);
    return src + kFragmentInputs + desc_.fragmentSource;
}

bool Shader::Build() {
    builtRevision_ = revision_;
    linked_ = {};
    program_.reset();
    std::string log;
    gl::ShaderObject vs = Compile(GL_VERTEX_SHADER, FullSource(true), log);
    if (!vs.valid()) {
        Log::Error("shader \"" + desc_.name + "\": vertex stage: " + log);
        return false;
    }
    gl::ShaderObject fs = Compile(GL_FRAGMENT_SHADER, FullSource(false), log);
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
    linked_.program = p;
    linked_.model = glGetUniformLocation(p, "u_Model");
    linked_.viewProj = glGetUniformLocation(p, "u_ViewProj");
    linked_.normalMatrix = glGetUniformLocation(p, "u_NormalMatrix");
    linked_.lightDir = glGetUniformLocation(p, "u_LightDir");
    linked_.lightColor = glGetUniformLocation(p, "u_LightColor");
    linked_.ambient = glGetUniformLocation(p, "u_Ambient");
    linked_.cameraPos = glGetUniformLocation(p, "u_CameraPos");
    linked_.time = glGetUniformLocation(p, "u_Time");
    for (const auto& prop : desc_.properties)
        linked_.properties.push_back(glGetUniformLocation(p, prop.name.c_str()));
    program_ = std::move(prog);
    return true;
}

const Shader::Linked& Shader::Use() {
    if (builtRevision_ != revision_ || !program_.valid()) {
        if (builtRevision_ == revision_ && failed_) return linked_;  // already reported
        failed_ = !Build();
    }
    if (linked_.program) glUseProgram(linked_.program);
    return linked_;
}

}  // namespace eng
