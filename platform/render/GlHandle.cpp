/*
 * Supplies the GL calls behind the owning handles. Each Make function generates one name and wraps
 * it in a handle, which records the current context generation; the Delete functions run when a
 * handle still valid in that generation is reset. The calls need a current GL context.
 */
#include "platform/render/GlHandle.h"

#include <GLES3/gl3.h>

#include <type_traits>

#include "platform/render/Window.h"

namespace eng::gl {

// The header spells these types without GL headers, so a mismatch must stop the build here, where
// their addresses are passed to GL.
static_assert(std::is_same_v<Name, GLuint> && std::is_same_v<Location, GLint>);

uint64_t ContextGeneration() {
    return Window::contextGeneration();
}
bool HasContext() {
    return Window::current() != nullptr;
}

void DeleteBuffer(Name n) {
    glDeleteBuffers(1, &n);
}
void DeleteVertexArray(Name n) {
    glDeleteVertexArrays(1, &n);
}
void DeleteTexture(Name n) {
    glDeleteTextures(1, &n);
}
void DeleteFramebuffer(Name n) {
    glDeleteFramebuffers(1, &n);
}
void DeleteRenderbuffer(Name n) {
    glDeleteRenderbuffers(1, &n);
}
void DeleteProgram(Name n) {
    glDeleteProgram(n);
}
void DeleteShader(Name n) {
    glDeleteShader(n);
}

Buffer MakeBuffer() {
    // Stays 0 if GL writes no name, and a handle of 0 counts as invalid.
    Name n = 0;
    glGenBuffers(1, &n);
    return Buffer(n);
}
VertexArray MakeVertexArray() {
    Name n = 0;
    glGenVertexArrays(1, &n);
    return VertexArray(n);
}
TextureName MakeTexture() {
    Name n = 0;
    glGenTextures(1, &n);
    return TextureName(n);
}
Framebuffer MakeFramebuffer() {
    Name n = 0;
    glGenFramebuffers(1, &n);
    return Framebuffer(n);
}
Renderbuffer MakeRenderbuffer() {
    Name n = 0;
    glGenRenderbuffers(1, &n);
    return Renderbuffer(n);
}

}  // namespace eng::gl
