// RAII owners of GL object names. A name made under an earlier context is dropped, not deleted.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <utility>

namespace eng::gl {

// Bumped whenever a GL context is created or destroyed; names from another generation are stale.
uint64_t ContextGeneration();
bool HasContext();

template <void (*Delete)(GLuint)>
class Handle {
public:
    Handle() = default;
    explicit Handle(GLuint name) : name_(name), generation_(ContextGeneration()) {}
    Handle(Handle&& o) noexcept : name_(std::exchange(o.name_, 0)), generation_(o.generation_) {}
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            reset();
            name_ = std::exchange(o.name_, 0);
            generation_ = o.generation_;
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }

    GLuint get() const { return valid() ? name_ : 0; }
    bool valid() const { return name_ != 0 && generation_ == ContextGeneration(); }
    void reset() {
        if (valid()) Delete(name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
    uint64_t generation_ = 0;
};

inline void DeleteBuffer(GLuint n) {
    glDeleteBuffers(1, &n);
}
inline void DeleteVertexArray(GLuint n) {
    glDeleteVertexArrays(1, &n);
}
inline void DeleteTexture(GLuint n) {
    glDeleteTextures(1, &n);
}
inline void DeleteFramebuffer(GLuint n) {
    glDeleteFramebuffers(1, &n);
}
inline void DeleteRenderbuffer(GLuint n) {
    glDeleteRenderbuffers(1, &n);
}
inline void DeleteProgram(GLuint n) {
    glDeleteProgram(n);
}
inline void DeleteShader(GLuint n) {
    glDeleteShader(n);
}

using Buffer = Handle<DeleteBuffer>;
using VertexArray = Handle<DeleteVertexArray>;
using TextureName = Handle<DeleteTexture>;
using Framebuffer = Handle<DeleteFramebuffer>;
using Renderbuffer = Handle<DeleteRenderbuffer>;
using Program = Handle<DeleteProgram>;
using ShaderObject = Handle<DeleteShader>;

inline Buffer MakeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return Buffer(n);
}
inline VertexArray MakeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return VertexArray(n);
}
inline TextureName MakeTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return TextureName(n);
}
inline Framebuffer MakeFramebuffer() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return Framebuffer(n);
}
inline Renderbuffer MakeRenderbuffer() {
    GLuint n = 0;
    glGenRenderbuffers(1, &n);
    return Renderbuffer(n);
}

}  // namespace eng::gl
