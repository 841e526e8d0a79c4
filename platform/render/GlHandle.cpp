#include "platform/render/GlHandle.h"

#include "platform/render/Window.h"

namespace eng::gl {

uint64_t ContextGeneration() {
    return Window::contextGeneration();
}
bool HasContext() {
    return Window::current() != nullptr;
}

}  // namespace eng::gl
