/*
 * Drains SDL's event queue and turns it into engine input and application notifications.
 * PollEvents calls Pump, which passes each event to Translate; pointer and key events are only
 * queued on Input there, to be dispatched later in the frame. The window's owner converts
 * coordinates, so nothing is translated without one. fingers_ carries touch state between events,
 * and closed_, once set, stays set and makes Pump return false.
 */
#include "platform/input/SdlEvents.h"

#include <algorithm>

namespace eng {
namespace {

// Installed for headless runs too; Pump then leaves SDL's queue alone because Input has no window.
const SystemInstallerRegistrar kInstaller(505, "input", [](Engine& engine, const LaunchOptions&) {
    SdlEvents::Install(engine);
});

}  // namespace

SdlEvents* SdlEvents::Install(Engine& engine) {
    // One instance per engine: a second would take events from the same SDL queue, and each would
    // see only part of a touch.
    if (SdlEvents* existing = Of(engine)) return existing;
    return engine.AddSystem(std::make_unique<SdlEvents>(engine));
}

SdlEvents* SdlEvents::Of(const Engine& engine) {
    return engine.GetSystem<SdlEvents>();
}

bool SdlEvents::Pump() {
    if (!engine_.input.windowEvents()) return !closed_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
    return !closed_;
}

void SdlEvents::Translate(const SDL_Event& e) {
    // Looked up for each event, so if a handler clears the window the rest of the queue is
    // dropped. QueueFinger relies on this check and uses the window without its own.
    WindowEvents* window = engine_.input.windowEvents();
    if (!window) return;
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            window->OnWindowClosed();
            engine_.app.Quit(0);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    // SDL normally follows the closing of the last window with SDL_QUIT, so
                    // OnWindowClosed and Quit can run twice for one close and must allow it.
                    closed_ = true;
                    window->OnWindowClosed();
                    engine_.app.Quit(0);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // SDL sends this along with SIZE_CHANGED when the user or system resizes the
                // window, so OnWindowResized may run twice for one change.
                case SDL_WINDOWEVENT_RESIZED:
                    window->OnWindowResized();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine_.SendApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    engine_.SendApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    engine_.SendApplicationPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    // SDL also reports RESTORED when a maximised window returns to normal size,
                    // where no pause came before; the check avoids a stray resume.
                    if (engine_.app.isPaused) engine_.SendApplicationPause(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            engine_.SendApplicationPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine_.SendApplicationPause(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch arrives as fingers; only the left button is the pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            engine_.input.QueuePointer(
                {e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Phase::Down : PointerEvent::Phase::Up,
                 window->WindowToScreen(float(e.button.x), float(e.button.y)), 0});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Moves are queued whether or not a button is down, so the pointer position also
            // follows a hovering mouse.
            engine_.input.QueuePointer(
                {PointerEvent::Phase::Move, window->WindowToScreen(float(e.motion.x), float(e.motion.y)), 0});
            break;
        case SDL_FINGERDOWN:
            QueueFinger(e.tfinger.fingerId, PointerEvent::Phase::Down, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERMOTION:
            QueueFinger(e.tfinger.fingerId, PointerEvent::Phase::Move, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERUP:
            QueueFinger(e.tfinger.fingerId, PointerEvent::Phase::Up, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key gives one down and one up, and holding F11
            // toggles once.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.sym == SDLK_F11) window->ToggleFullscreen();
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            // SDL returns an empty name for keys it cannot name, and these are skipped. The name
            // is in SDL's own buffer, but QueueKey takes a std::string and so gets a copy.
            if (name && *name) engine_.input.QueueKey(name, down);
            break;
        }
        default:
            break;
    }
}

// Every finger is reported; the lowest free index goes to a new finger, so the first finger is 0.
void SdlEvents::QueueFinger(SDL_FingerID id, PointerEvent::Phase phase, float x, float y) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.first == id; });
    if (phase == PointerEvent::Phase::Down && it == fingers_.end()) {
        // With fingers 0 and 1 down, lifting 0 frees it: the next finger gets 0 while the other
        // keeps 1.
        int index = 0;
        while (
            std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == index; }))
            ++index;
        fingers_.push_back({id, index});
        it = fingers_.end() - 1;
    }
    // A move or release of a finger whose press was not seen, or was cleared at shutdown, has no
    // index and is dropped.
    if (it == fingers_.end()) return;
    engine_.input.QueuePointer({phase, engine_.input.windowEvents()->TouchToScreen(x, y), it->second});
    // Erased only after the event is queued, because the index is read through it.
    if (phase == PointerEvent::Phase::Up) fingers_.erase(it);
}

}  // namespace eng
