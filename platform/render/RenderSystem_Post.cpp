// The world's picture onto the screen in one full-screen pass: a plain bilinear copy (a render
// scale below 1 scaled up) or screen-space antialiasing (FXAA: edges found from luma contrast and
// blurred along their direction), which scales up in the same pass.
#include <string>

#include "platform/app.h"
#include "platform/render/RenderSystem.h"

namespace eng {
namespace {

// Draws a texture over the whole bound framebuffer with one oversized triangle whose corners come
// from the vertex number. DrawPost builds the program it needs on first use through Link and
// CompileStage, and keeps it, or the fact that it failed, in the matching PostPass. Both fragment
// shaders share this vertex stage. A false result means nothing was drawn, which lets DrawFrame
// choose another way.
const char* kPostVertex = R"(#version 300 es
out vec2 v_UV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_UV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One fetch per pixel; the linear filter set on the texture does the scaling.
const char* kCopyFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_Scene;
in vec2 v_UV;
out vec4 fragColor;
void main() { fragColor = texture(u_Scene, v_UV); }
)";

// The four diagonal lumas give a direction along the edge. Bright above dark, 1 against 0, gives
// dir (-2, 0) and reduce 0.0625, so x becomes -32 and is clamped to -8 texels. Blend a samples a
// sixth of that either way, b adds samples at half; b gives way to a when its luma leaves the
// local range, a sign that it reached past the edge. At lMax 0.8 a contrast below 0.1 counts as
// flat.
const char* kFxaaFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_Scene;
uniform vec2 u_Texel;
in vec2 v_UV;
out vec4 fragColor;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
void main() {
    vec3 m = textureLod(u_Scene, v_UV, 0.0).rgb;
    float lNW = dot(textureLod(u_Scene, v_UV + vec2(-0.5, -0.5) * u_Texel, 0.0).rgb, kLuma);
    float lNE = dot(textureLod(u_Scene, v_UV + vec2(0.5, -0.5) * u_Texel, 0.0).rgb, kLuma);
    float lSW = dot(textureLod(u_Scene, v_UV + vec2(-0.5, 0.5) * u_Texel, 0.0).rgb, kLuma);
    float lSE = dot(textureLod(u_Scene, v_UV + vec2(0.5, 0.5) * u_Texel, 0.0).rgb, kLuma);
    float lM = dot(m, kLuma);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * rcpMin, vec2(-8.0), vec2(8.0)) * u_Texel;
    vec3 a = 0.5 * (textureLod(u_Scene, v_UV - dir * (1.0 / 6.0), 0.0).rgb + textureLod(u_Scene, v_UV + dir * (1.0 / 6.0), 0.0).rgb);
    vec3 b = a * 0.5 + 0.25 * (textureLod(u_Scene, v_UV - dir * 0.5, 0.0).rgb + textureLod(u_Scene, v_UV + dir * 0.5, 0.0).rgb);
    float lB = dot(b, kLuma);
    vec3 blended = (lB < lMin || lB > lMax) ? a : b;
    // Low contrast is no edge: the pixel stays as it was.
    fragColor = vec4(lMax - lMin < max(0.0625, lMax * 0.125) ? m : blended, 1.0);
}
)";

// Returns a shader the caller must delete, or 0 with the reason in log.
GLuint CompileStage(GLenum stage, const char* src, std::string& log) {
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

gl::Program Link(const char* fragment, const char* what) {
    std::string log;
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, kPostVertex, log);
    // Skipped after a vertex failure, so log keeps the first error.
    const GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragment, log) : 0;
    gl::Program p;
    if (vs && fs) {
        p = gl::Program(glCreateProgram());
        glAttachShader(p.get(), vs);
        glAttachShader(p.get(), fs);
        glLinkProgram(p.get());
        GLint ok = 0;
        glGetProgramiv(p.get(), GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048] = {};
            glGetProgramInfoLog(p.get(), sizeof buf, nullptr, buf);
            log = buf;
            p.reset();
        }
    }
    // The program holds its attached shaders, so deleting them here just frees them together with
    // it.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!p.valid()) Log::Error(std::string("render: the ") + what + " pass does not build: " + log);
    return p;
}

}  // namespace

// The caller binds the destination first; W and H are its size, sourceW and sourceH the texture's.
bool RenderSystem::DrawPost(GLuint texture, int sourceW, int sourceH, bool fxaa, int W, int H) {
    PostPass& pass = fxaa ? fxaaPass_ : copyPass_;
    if (!pass.program.valid()) {
        if (pass.failed) return false;
        pass.program = Link(fxaa ? kFxaaFragment : kCopyFragment, fxaa ? "antialiasing" : "scaling");
        if (!pass.program.valid()) {
            // Remembered so that a broken shader is not compiled and logged again each frame.
            pass.failed = true;
            return false;
        }
        pass.scene = glGetUniformLocation(pass.program.get(), "u_Scene");
        pass.texel = glGetUniformLocation(pass.program.get(), "u_Texel");
    }
    // The vertex stage reads no attributes; a vertex array of its own keeps mesh bindings out of
    // this draw.
    if (!postVao_.valid()) postVao_ = gl::MakeVertexArray();
    glViewport(0, 0, W, H);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(pass.program.get());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(pass.scene, 0);
    // Offsets are in source texels, so a 960-wide source gives 1/960 whatever the screen width.
    // The copy shader has no such uniform.
    if (pass.texel >= 0) glUniform2f(pass.texel, 1.0f / float(sourceW), 1.0f / float(sourceH));
    glBindVertexArray(postVao_.get());
    // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), which covers the screen without a
    // diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // The calls above bypassed ApplyState, so its record no longer matches GL.
    state_ = {};
    return true;
}

}  // namespace eng
