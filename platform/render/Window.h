// The SDL window and its OpenGL ES 3.0 context: a real window, or SDL's offscreen driver (EGL pbuffer).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math.h"

namespace eng {

class Window {
public:
    enum class Mode { Windowed, Offscreen };
    static constexpr float kFallbackDpi = 96.0f;  // a display that reports none

    // Null on failure, with a one-line reason in error. fitDisplay (windowed): width and height are
    // ignored and the window opens at FitSize of the display's usable area.
    static std::unique_ptr<Window> Open(Mode mode, int width, int height, std::string& error,
                                        bool fitDisplay = false);
    // The largest portrait 9:16 size within 90 % of a usable area (at least 1 x 1).
    static void FitSize(int usableWidth, int usableHeight, int& width, int& height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Mode mode() const { return mode_; }
    SDL_Window* sdl() const { return window_; }
    // Pixel size of the GL drawable (differs from the window size on high-DPI displays).
    Vector2 drawableSize() const;
    float dpi() const { return dpi_; }
    // What the window's display reports now; 0 when it reports nothing (or offscreen).
    float DisplayDpi() const;
    bool vsync() const { return vsync_; }
    bool fullscreen() const;
    void SetFullscreen(bool on);
    void Swap();
    const std::string& driver() const { return driver_; }

    static Window* current();
    static uint64_t contextGeneration();

private:
    Window() = default;

    Mode mode_ = Mode::Offscreen;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    float dpi_ = 0.0f;
    bool vsync_ = false;
    bool videoInit_ = false;
    std::string driver_;
};

}  // namespace eng
