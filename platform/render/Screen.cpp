/*
 * Answers screen queries from the current engine's render system, looked up afresh on each call,
 * so nothing is cached here and the queries also give a value when no engine is running.
 */
#include "platform/render/Screen.h"

#include "platform/engine.h"
#include "platform/render/RenderSystem.h"

namespace eng {
namespace {

Vector2 SizeNow() {
    const Engine* e = Engine::TryCurrent();
    if (!e) return {720.0f, 1280.0f};
    // The render system's size wins when there is one; before that, the size in the engine options
    // is used.
    if (const RenderSystem* r = RenderSystem::Of(*e)) return r->ScreenSize();
    return {float(e->options.width), float(e->options.height)};
}

}  // namespace

int Screen::width() { return int(SizeNow().x); }
int Screen::height() { return int(SizeNow().y); }

float Screen::dpi() {
    const Engine* e = Engine::TryCurrent();
    const RenderSystem* r = e ? RenderSystem::Of(*e) : nullptr;
    return r ? r->dpi() : 320.0f;
}

bool Screen::fullScreen() {
    const Engine* e = Engine::TryCurrent();
    const RenderSystem* r = e ? RenderSystem::Of(*e) : nullptr;
    return r && r->window() && r->window()->fullscreen();
}

void Screen::SetFullScreen(bool on) {
    const Engine* e = Engine::TryCurrent();
    const RenderSystem* r = e ? RenderSystem::Of(*e) : nullptr;
    // Without a render system or a window the request is dropped, not kept for later.
    if (r && r->window()) r->window()->SetFullscreen(on);
}

}  // namespace eng
