// The window's device events as engine input: mouse, touch and keys become queued pointer and key
// events; closing, focus, minimising and the phone's background notifications become application
// notifications; resizes and F11 go to the window's owner (Input::windowEvents).
#pragma once

#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/engine.h"

namespace eng {

class SdlEvents final : public EngineSystem {
public:
    explicit SdlEvents(Engine& engine) : engine_(engine) {}

    static SdlEvents* Install(Engine& engine);
    static SdlEvents* Of(const Engine& engine);

    // Takes every waiting event (nothing without a window); false once the window was closed.
    bool Pump();
    void PollEvents() override { Pump(); }
    void OnShutdown() override { fingers_.clear(); }

    void Translate(const SDL_Event& e);

private:
    void QueueFinger(SDL_FingerID id, PointerEvent::Phase phase, float x, float y);

    Engine& engine_;
    bool closed_ = false;
    std::vector<std::pair<SDL_FingerID, int>> fingers_;  // SDL finger -> pointer finger index
};

}  // namespace eng
