/*
 * Opens an SDL window with an OpenGL ES 3.0 context, either on a real display or offscreen, and
 * takes it down again. Open starts the video driver, picks a size, creates the window and the
 * context, and only then sets the swap interval and the density. A failure at any of the first
 * steps returns null with a reason, and the destructor undoes whatever had been done. The newest
 * opened window is the current one, and a generation number grows whenever a context appears or
 * goes.
 */
#include "platform/render/Window.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/app.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace eng {
namespace {

// The leak checker runs at exit, after the graphics driver has unloaded its modules: what a module
// kept for the life of the process then reads as a leak of an unknown module, which no suppression
// can name. Sanitizer builds keep every module loaded once a context exists.
void KeepModulesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program reports an empty name and is skipped. RTLD_NOLOAD loads nothing
            // new; it only lets RTLD_NODELETE be added to a module that is already present.
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero tells dl_iterate_phdr to go on to the next module.
            return 0;
        },
        nullptr);
#endif
}

Window* g_current = nullptr;
uint64_t g_generation = 1;

// Offscreen runs report a phone-like density so that screen-size decisions do not depend on the host.
constexpr float kOffscreenDpi = 320.0f;

// Starts SDL video and reports the driver in use. Offscreen mode forces its own driver; windowed
// mode takes the one named in the environment, or else tries x11 and then wayland.
bool InitVideo(Window::Mode mode, std::string& driver, std::string& error) {
    if (mode == Window::Mode::Offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start the offscreen video driver: ") + SDL_GetError();
            return false;
        }
        driver = SDL_GetCurrentVideoDriver();
        return true;
    }
    // A driver named in the environment is honoured as is.
    if (const char* env = std::getenv("SDL_VIDEODRIVER"); env && *env) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a display (") + env + ": " + SDL_GetError() + ")";
            return false;
        }
        driver = SDL_GetCurrentVideoDriver();
        return true;
    }
    // Only real displays: SDL would otherwise fall back to its offscreen driver without saying so.
    std::string reasons;
    for (const char* candidate : {"x11", "wayland"}) {
        // Without a Wayland session this candidate is passed over and leaves no entry in the
        // reasons.
        if (std::strcmp(candidate, "wayland") == 0 && !std::getenv("WAYLAND_DISPLAY")) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, candidate);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            driver = SDL_GetCurrentVideoDriver();
            return true;
        }
        // Each failed driver adds its own message, so the final error explains all the attempts.
        if (!reasons.empty()) reasons += "; ";
        reasons += std::string(candidate) + ": " + SDL_GetError();
    }
    error = "cannot open a display (" + reasons + ")";
    return false;
}

}  // namespace

// Finds the largest 9:16 portrait size within 90% of the usable area. Height leads: 1920 x 1080
// gives 546 x 972.
void Window::FitSize(int usableWidth, int usableHeight, int& width, int& height) {
    constexpr float kShare = 0.9f, kAspect = 9.0f / 16.0f;
    float h = std::floor(float(std::max(0, usableHeight)) * kShare);
    float wdt = std::floor(h * kAspect);
    const float maxW = std::floor(float(std::max(0, usableWidth)) * kShare);
    // On a narrow display the width leads instead: 400 x 1000 would need 506 but allows 360, so
    // the result is 360 x 640.
    if (wdt > maxW) {
        wdt = maxW;
        h = std::floor(wdt / kAspect);
    }
    // Never returns zero, even for an empty area.
    width = std::max(1, int(wdt));
    height = std::max(1, int(h));
}

std::unique_ptr<Window> Window::Open(Mode mode, int width, int height, std::string& error, bool fitDisplay) {
    std::unique_ptr<Window> w(new Window());
    w->mode_ = mode;
    if (!InitVideo(mode, w->driver_, error)) return nullptr;
    // Set only after success, so the destructor does not quit a subsystem that failed to start.
    w->videoInit_ = true;
    if (mode == Mode::Windowed && fitDisplay) {
        SDL_Rect usable{0, 0, 0, 0};
        // Falls back from the usable area to the whole display. If neither has a positive size,
        // the caller's width and height stand.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
            SDL_GetDisplayBounds(0, &usable);
        if (usable.w > 0 && usable.h > 0) FitSize(usable.w, usable.h, width, height);
    }

    SDL_GL_ResetAttributes();
    // SDL reads these attributes while creating the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (mode == Mode::Windowed) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    w->window_ = SDL_CreateWindow("Silicone Shop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, flags);
    if (!w->window_) {
        error = std::string("cannot create a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    KeepModulesLoaded();
    // The swap interval applies to the current context, so this follows SDL_GL_MakeCurrent. vsync_
    // is true only if the driver accepted the request.
    w->vsync_ = mode == Mode::Windowed && SDL_GL_SetSwapInterval(1) == 0;
    if (mode == Mode::Offscreen) SDL_GL_SetSwapInterval(0);

    if (mode == Mode::Offscreen) {
        w->dpi_ = kOffscreenDpi;
    } else {
        w->dpi_ = w->DisplayDpi();
        if (w->dpi_ <= 0.0f) {
            Log::Info("display reports no DPI: counting 96");
            w->dpi_ = kFallbackDpi;
        }
    }

    // Done last, so a failed Open does not replace the current window.
    ++g_generation;
    g_current = w.get();
    return w;
}

float Window::DisplayDpi() const {
    float d = 0.0f;
    if (mode_ != Mode::Windowed || !window_) return 0.0f;
    // Writing the test as !(d > 0) also rejects NaN. Zero means unknown, and Open then uses
    // kFallbackDpi.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &d, nullptr, nullptr) != 0 || !(d > 0.0f))
        return 0.0f;
    return d;
}

// Also runs on a window that Open gave up halfway, so each step checks that its part exists. The
// order is the reverse of creation: context, window, video.
Window::~Window() {
    if (context_) {
        ++g_generation;  // every GL name of this context dies with it
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A newer window may have taken over as current, and it must stay so.
    if (g_current == this) g_current = nullptr;
}

// Measured in pixels, which can exceed the window's size on a high-density display.
Vector2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {float(w), float(h)};
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SetFullscreen(bool on) {
    if (mode_ != Mode::Windowed) return;
    // Uses the desktop's own resolution, so the display mode does not change; 0 goes back to a
    // window.
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

Window* Window::current() {
    return g_current;
}
uint64_t Window::contextGeneration() {
    return g_generation;
}

}  // namespace eng
