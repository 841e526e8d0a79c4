// For tests of the real window: where a display is set (the test command runs everything under
// xvfb-run), the X11 driver replaces the offscreen one the other tests are given, until the end of
// the test. With SILICONE_REAL_WINDOW set (the test command), a window that cannot open fails the
// test instead of skipping it.
#pragma once

#include <cstdlib>
#include <string>

namespace eng::test {

class RealDisplay {
public:
    RealDisplay() {
        const char* before = std::getenv("SDL_VIDEODRIVER");
        had_ = before != nullptr;
        if (had_) before_ = before;
        const char* display = std::getenv("DISPLAY");
        available_ = display && *display;
        if (available_) setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~RealDisplay() { had_ ? setenv("SDL_VIDEODRIVER", before_.c_str(), 1) : unsetenv("SDL_VIDEODRIVER"); }
    RealDisplay(const RealDisplay&) = delete;
    RealDisplay& operator=(const RealDisplay&) = delete;

    static bool required() { return std::getenv("SILICONE_REAL_WINDOW") != nullptr; }
    bool available() const { return available_; }

private:
    std::string before_;
    bool had_ = false;
    bool available_ = false;
};

}  // namespace eng::test
