/*
 * Owns the window with its GL context, the screen size and the pacing of presented frames. An
 * installer adds the system to the engine and quits with an error code when it reports a failure.
 * Animate steps the particle systems; Render draws the frame and hands it to Present, which limits
 * the queued frames and measures the time between swaps. That interval feeds both the timing
 * report and the automatic step-down of quality. Window and touch positions are turned into screen
 * pixels with the origin at the bottom left.
 */
#include "platform/render/RenderSystem.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>

#include "platform/app.h"
#include "platform/render/Camera.h"
#include "platform/render/ComponentList.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderQuality.h"
#include "platform/services.h"

namespace eng {
namespace {

constexpr float kMaxRenderScale = 2.0f;  // the largest scale a quality level or --render-scale may ask for

const SystemInstallerRegistrar kInstaller(500, "render", [](Engine& engine, const LaunchOptions& options) {
    RenderSystem* r = RenderSystem::Install(engine, options);
    // A message that begins with --size concerns an option's value and exits with 2; other
    // failures exit with 1.
    if (!r->ok() && r->message().rfind("--size", 0) == 0) {
        std::fprintf(stderr, "silicone-shop: %s\n", r->message().c_str());
        engine.app.Quit(2);
    } else if (!r->ok()) {
        std::fprintf(stderr,
                     "silicone-shop: %s; start with --offscreen (renders without a display) or --headless\n",
                     r->message().c_str());
        engine.app.Quit(1);
    }
});

RenderSystem::Mode ModeOf(const LaunchOptions& o) {
    if (o.offscreen) return RenderSystem::Mode::Offscreen;
    if (o.headless) return RenderSystem::Mode::Headless;
    return RenderSystem::Mode::Windowed;
}

}  // namespace

// The order matters: screen size and timing come first because headless mode returns right after
// them, then the window, the size check that needs its context, and last the quality, which needs
// the renderer string. If opening or the size check fails, message_ is set and window_ is null,
// which the drawing methods test for.
RenderSystem::RenderSystem(Engine& engine, const LaunchOptions& options)
    : engine_(engine), mode_(ModeOf(options)) {
    screen_ = {float(std::max(1, options.width)), float(std::max(1, options.height))};
    PublishScreen();
    QualitySettings::SetRenderScaleOverride(options.renderScale);
    if (options.frameTiming > 0.0f) SetFrameTiming(options.frameTiming, true);
    if (mode_ == Mode::Headless) return;
    std::string error;
    window_ = Window::Open(mode_ == Mode::Offscreen ? Window::Mode::Offscreen : Window::Mode::Windowed,
                           options.width, options.height, error, options.fitWindow);
    if (!window_) {
        message_ = error;
        return;
    }
    // The frame, and the world's target at the largest render scale, must fit the context's buffers.
    GLint renderbuffer = 0, texture = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // The smallest limit is divided by the largest render scale: a limit of 8192 gives 4096, so a
    // world drawn at scale 2 still fits. A result of 0 skips the check.
    const int side = std::min({renderbuffer, texture, viewport[0], viewport[1]}) / int(kMaxRenderScale);
    const Vector2 asked = mode_ == Mode::Windowed ? window_->drawableSize() : screen_;
    if (side > 0 && (asked.x > side || asked.y > side)) {
        message_ = fmt::format("--size {}x{} is more than this renderer holds (at most {} pixels a side, so that "
                               "the world fits at render scale {})",
                               int(asked.x), int(asked.y), side, int(kMaxRenderScale));
        window_.reset();
        return;
    }
    dpi_ = window_->dpi();
    if (mode_ == Mode::Windowed) screen_ = window_->drawableSize();
    // Stops SDL from also making mouse events out of touches, so one finger does not arrive as two
    // inputs.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    PublishScreen();
    engine_.input.SetWindowEvents(this);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    renderer_ = renderer ? reinterpret_cast<const char*>(renderer) : "";
    // A window gets the quality for its machine; offscreen keeps the quality levels' own unless asked.
    if (mode_ == Mode::Windowed || !options.quality.empty()) ChooseQuality(options.quality);
}

// ChooseQuality reports an unknown name through message_, which ok() also reads. The text is
// therefore printed and the old one put back, so that a bad name given at run time leaves ok() as
// it was.
bool RenderSystem::SetQuality(const std::string& name) {
    if (!window_) return false;
    const std::string before = message_;
    ChooseQuality(name);
    if (message_ == before) return true;
    std::printf("render: %s\n", message_.c_str());
    std::fflush(stdout);
    message_ = before;
    return false;
}

void RenderSystem::ChooseQuality(const std::string& name) {
    std::string why, error;
    if (!RenderQuality::Choose(renderer_, name, why, error)) {
        message_ = error;
        return;
    }
    const RenderQualityLevel* q = RenderQuality::level();
    if (!q) return;
    const RenderPipelineAsset p = QualitySettings::renderPipeline();  // --render-scale included
    std::printf("render: quality \"%s\" (%s): %d sample%s%s, render scale %.2g%s\n", q->name.c_str(),
                why.c_str(), p.msaaSampleCount, p.msaaSampleCount == 1 ? "" : "s", p.fxaa ? " with FXAA" : "",
                double(p.renderScale), p.simpleLighting ? ", simple lighting" : "");
    std::fflush(stdout);
    // A level picked by name is not watched. An automatic one starts a fresh budget, which drops
    // anything recorded for an earlier choice.
    if (RenderQuality::automatic()) {
        const RenderQualityAsset& a = RenderQuality::asset();
        budget_ = FrameBudget(a.periodSeconds, a.frameBudgetMs, a.missedPeriods);
    }
}

// An automatic quality steps down when frames keep missing their budget (FrameBudget says which
// frames are judged).
void RenderSystem::WatchBudget(double frameSeconds) {
    if (!RenderQuality::automatic()) return;
    const uint32_t hidden = SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;
    const bool paused = engine_.app.isPaused || (SDL_GetWindowFlags(window_->sdl()) & hidden) != 0;
    if (!budget_.Record(frameSeconds, paused)) return;
    const RenderQualityAsset& a = RenderQuality::asset();
    // The name is taken before the step, since level() returns the cheaper level afterwards.
    const std::string from = RenderQuality::level()->name;
    if (!RenderQuality::StepDown()) return;
    std::printf("render: quality \"%s\" -> \"%s\": 95th-percentile frame %.1f ms over a budget of %.1f ms\n",
                from.c_str(), RenderQuality::level()->name.c_str(), budget_.lastP95Ms(), double(a.frameBudgetMs));
    std::fflush(stdout);
}

void RenderSystem::PublishScreen() const {
    Screen::SetMetrics({int(screen_.x), int(screen_.y), dpi_});
}

// Fences are GL objects, so they are deleted while window_ still exists; the member is destroyed
// after this body. The event receiver is cleared if it is still this system, which leaves one set
// by somebody else in place.
RenderSystem::~RenderSystem() {
    if (window_) ReleaseFences();
    if (engine_.input.windowEvents() == this) engine_.input.SetWindowEvents(nullptr);
    engine_.input.SetScreenRayProvider(nullptr);
    engine_.input.SetWorldToScreenProvider(nullptr);
}

RenderSystem* RenderSystem::Install(Engine& engine, const LaunchOptions& options) {
    if (RenderSystem* existing = Of(engine)) return existing;
    RenderSystem* r = engine.AddSystem(std::make_unique<RenderSystem>(engine, options));
    // Both providers look up the main camera on each call, so a change of camera needs no new
    // registration. Here a point behind the camera still gets screen coordinates, but the result
    // is false.
    engine.input.SetWorldToScreenProvider([](const Vector3& world, Vector2& screen) {
        const Camera* cam = Camera::main();
        if (!cam) return false;
        const Vector3 p = cam->WorldToScreenPoint(world);
        screen = Vector2(p.x, p.y);
        return p.z > 0.0f;
    });
    engine.input.SetScreenRayProvider([](Vector2 screen, Vector3& origin, Vector3& direction) {
        const Camera* cam = Camera::main();
        // A point outside the camera's viewport (a letterbox bar) shows nothing of its world.
        if (!cam || !cam->pixelRect().Contains(screen)) return false;
        const Ray ray = cam->ScreenPointToRay(screen);
        origin = ray.origin;
        direction = ray.direction;
        return true;
    });
    return r;
}

RenderSystem* RenderSystem::Of(const Engine& engine) {
    return engine.GetSystem<RenderSystem>();
}

void RenderSystem::SetScreenSize(int width, int height) {
    if (mode_ == Mode::Windowed && window_) return;
    screen_ = {float(std::max(1, width)), float(std::max(1, height))};
    PublishScreen();
}

// Removing first keeps a hook in the list once; adding it again moves it to the end. The list
// holds plain pointers, so a hook must be removed before it is destroyed.
void RenderSystem::AddHook(RenderHook* hook) {
    RemoveHook(hook);
    hooks_.push_back(hook);
}

void RenderSystem::RemoveHook(RenderHook* hook) {
    std::erase(hooks_, hook);
}

void RenderSystem::Animate(float dt, float unscaledDt) {
    // Member buffers keep their capacity: no allocation per frame once warmed up.
    ComponentList<ParticleSystem>::Get().Collect(&engine_, particles_);
    // The Refs are copied before the first step and looked up again one by one, so a system whose
    // Ref has become null by its turn is skipped.
    particleRefs_.assign(particles_.begin(), particles_.end());
    for (auto& r : particleRefs_)
        if (ParticleSystem* p = r.get()) engine_.Guard([&] { p->Step(dt, unscaledDt); });
}

void RenderSystem::Render() {
    if (!window_ || !drawing_) return;
    DrawFrame();
    Present();
}

void RenderSystem::Present() {
    if (!window_) return;
    window_->Swap();
    // With two fences held, the third present waits for the first frame, deletes its fence and
    // shifts the second down to index 0, which frees index 1 for the new fence.
    if (inFlightCount_ == kFramesInFlight) {
        glClientWaitSync(inFlight_[0], GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(inFlight_[0]);
        std::copy(inFlight_ + 1, inFlight_ + kFramesInFlight, inFlight_);
        --inFlightCount_;
    }
    inFlight_[inFlightCount_++] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    const uint64_t now = SDL_GetPerformanceCounter();
    // The first present has no predecessor, so -1 marks it and it is neither judged nor timed.
    // Later intervals include the wait on the fence above.
    const double frame = lastPresentTicks_ ? double(now - lastPresentTicks_) / double(SDL_GetPerformanceFrequency()) : -1.0;
    lastPresentTicks_ = now;
    if (frame < 0.0) return;
    WatchBudget(frame);
    if (timing_) {
        if (timer_.Record(frame) && printTiming_) {
            const FrameTimer::Report& r = timer_.report();
            std::printf("frame timing: %.1f fps, 95th percentile %.2f ms, worst %.2f ms (%d frames in %.1f s)\n",
                        r.fps, r.p95Ms, r.worstMs, r.frames, r.seconds);
            std::fflush(stdout);
        }
    }
}

void RenderSystem::SetFrameTiming(double period, bool print) {
    timing_ = period > 0.0;
    printTiming_ = print;
    timer_ = FrameTimer(period);
}

// Both OnShutdown and the destructor come here; with the count back at 0, the second call does
// nothing.
void RenderSystem::ReleaseFences() {
    for (int i = 0; i < inFlightCount_; ++i) glDeleteSync(inFlight_[i]);
    inFlightCount_ = 0;
}

void RenderSystem::OnShutdown() {
    if (window_) ReleaseFences();
}

bool RenderSystem::CaptureFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!window_) return false;
    // Drawn but not presented, so a capture adds no fence and records no frame time of its own.
    DrawFrame();
    width = int(screen_.x);
    height = int(screen_.y);
    std::vector<uint8_t> raw(size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ScreenFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    // GL returns the bottom row first, so rows are copied in reverse: with a height of 3, output
    // row 0 comes from raw row 2.
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + row * (height - 1 - y), row, rgba.data() + row * y);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // a screen has no transparency
    return true;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!CaptureFrame(px, w, h)) {
        Log::Warning("screenshot " + path + ": nothing is rendered (headless)");
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        Log::Error("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

// ---- window events ------------------------------------------------------------------------

Vector2 RenderSystem::WindowToScreen(float x, float y) const {
    int ww = 1, wh = 1;
    if (window_) SDL_GetWindowSize(window_->sdl(), &ww, &wh);
    // Window units may differ from drawable pixels, and window y runs down: in a 400x300 window
    // with an 800x600 drawable, (100, 50) becomes (200, 500).
    const float sx = screen_.x / float(std::max(1, ww)), sy = screen_.y / float(std::max(1, wh));
    return Vector2(x * sx, screen_.y - y * sy);
}

// Takes fractions of the surface measured from the top left: on a 720x1280 screen, (0.5, 0.25)
// becomes (360, 960).
Vector2 RenderSystem::TouchToScreen(float x, float y) const {
    return Vector2(x * screen_.x, (1.0f - y) * screen_.y);
}

void RenderSystem::OnWindowResized() {
    if (!window_) return;
    screen_ = window_->drawableSize();
    // The window may have moved to another display; one that reports none keeps 96.
    if (const float d = window_->DisplayDpi(); d > 0.0f) dpi_ = d;
    PublishScreen();
}

void RenderSystem::ToggleFullscreen() {
    if (window_) window_->SetFullscreen(!window_->fullscreen());
}

}  // namespace eng
