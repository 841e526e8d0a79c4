// RAII owners of GL object names. A name made under an earlier context is dropped, not deleted.
// Free of the GL headers: the calls are in GlHandle.cpp.
#pragma once

#include <cstdint>
#include <utility>

namespace eng::gl {

using Name = unsigned int;  // Name
using Location = int;       // GLint

// Bumped whenever a GL context is created or destroyed; names from another generation are stale.
uint64_t ContextGeneration();
bool HasContext();

template <void (*Delete)(Name)>
class Handle {
public:
    Handle() = default;
    explicit Handle(Name name) : name_(name), generation_(ContextGeneration()) {}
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

    Name get() const { return valid() ? name_ : 0; }
    bool valid() const { return name_ != 0 && generation_ == ContextGeneration(); }
    void reset() {
        if (valid()) Delete(name_);
        name_ = 0;
    }

private:
    Name name_ = 0;
    uint64_t generation_ = 0;
};

void DeleteBuffer(Name n);
void DeleteVertexArray(Name n);
void DeleteTexture(Name n);
void DeleteFramebuffer(Name n);
void DeleteRenderbuffer(Name n);
void DeleteProgram(Name n);
void DeleteShader(Name n);

using Buffer = Handle<DeleteBuffer>;
using VertexArray = Handle<DeleteVertexArray>;
using TextureName = Handle<DeleteTexture>;
using Framebuffer = Handle<DeleteFramebuffer>;
using Renderbuffer = Handle<DeleteRenderbuffer>;
using Program = Handle<DeleteProgram>;
using ShaderObject = Handle<DeleteShader>;

Buffer MakeBuffer();
VertexArray MakeVertexArray();
TextureName MakeTexture();
Framebuffer MakeFramebuffer();
Renderbuffer MakeRenderbuffer();

}  // namespace eng::gl
