// The rendering engine kind: the window (or offscreen target), the frame's drawing and screenshots.
// The window's events are translated by platform/input/SdlEvents, which calls back here for the window's
// own changes.
#pragma once

#include <GLES3/gl3.h>
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/FrameBudget.h"
#include "platform/render/FrameTimer.h"
#include "platform/render/GlHandle.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Window.h"

namespace eng {

class ParticleSystem;
class HighlightEffect;
class Material;

class Camera;

class RenderSystem final : public EngineSystem, public WindowEvents {
public:
    enum class Mode { Headless, Offscreen, Windowed };

    RenderSystem(Engine& engine, const LaunchOptions& options);
    ~RenderSystem() override;

    // Adds the render system to an engine (headless: no window and no GL; offscreen: SDL's offscreen
    // driver; otherwise a window). Installs the main camera's screen ray for picking.
    static RenderSystem* Install(Engine& engine, const LaunchOptions& options);
    static RenderSystem* Of(const Engine& engine);

    // False when the window or context could not be made; message() says why in one line.
    bool ok() const { return message_.empty(); }
    const std::string& message() const { return message_; }
    Mode mode() const { return mode_; }
    // Drawing happens (a window or offscreen target exists).
    bool rendering() const { return window_ != nullptr; }
    Window* window() const { return window_.get(); }

    Vector2 ScreenSize() const { return screen_; }
    float dpi() const { return dpi_; }
    // Hands the surface size and density to Screen (platform/services.h).
    void PublishScreen() const;
    // Picks the render quality level called name, or the level for this renderer (stepping down when
    // frames run late) when name is empty; false (with why in message()) for an unknown name. Without
    // a GL context nothing is chosen.
    bool SetQuality(const std::string& name);
    // Headless and offscreen: changes the screen size (windowed, the window decides).
    void SetScreenSize(int width, int height);

    // The window's side of its events.
    Vector2 WindowToScreen(float x, float y) const override;
    Vector2 TouchToScreen(float x, float y) const override;
    void OnWindowResized() override;
    void ToggleFullscreen() override;
    void OnWindowClosed() override { closed_ = true; }
    bool closed() const { return closed_; }
    // Draws the frame (frame step 11) and presents it.
    void Render() override;
    // Swaps, then waits until at most kFramesInFlight frames are queued in the driver: a
    // rasteriser that never blocks the caller would otherwise keep queuing frames (and memory).
    void Present();
    int framesInFlight() const { return inFlightCount_; }
    // Frame timing from one presented frame to the next (windowed and offscreen); reports every
    // `period` seconds, printed when `print` is set. A period of 0 stops it.
    void SetFrameTiming(double period, bool print);
    const FrameTimer* frameTimer() const { return timing_ ? &timer_ : nullptr; }
    void Animate(float dt, float unscaledDt) override;
    void OnShutdown() override;

    // Renders the current state and writes it as PNG; false (with a log line) when nothing renders.
    bool SaveScreenshot(const std::string& path);
    // Renders the current state into rgba (rows top-down, width x height x 4 bytes).
    bool CaptureFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    void AddHook(RenderHook* hook);
    void RemoveHook(RenderHook* hook);

    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int triangles = 0;
    };
    const Stats& lastFrame() const { return stats_; }

    // Measuring: draws everything with one constant-colour shader (each item keeps its blend, depth
    // and cull state), which leaves the rasteriser's fill cost without the shading.
    void SetFlatShading(bool on) { flatShading_ = on; }
    // Measuring: a world drawn at another scale goes to the screen by a framebuffer blit instead of
    // the full-screen pass.
    void SetBlitScaling(bool on) { blitScaling_ = on; }
    // Off: frames run without drawing or presenting (a measurement's warm-up of the simulation).
    void SetDrawing(bool on) { drawing_ = on; }

    // Called by Graphics::ClearScreen from inside a camera hook.
    void ClearWholeTarget(const Color& color);
    void Draw(const DrawItem& item, const RenderContext& context, int depthTest, bool smoothNormals = false);

private:
    struct Target {
        gl::Framebuffer fbo;
        gl::Renderbuffer color, depth;
        gl::TextureName texture;  // the colour, when it is to be sampled (then color stays empty)
        int width = 0, height = 0, samples = 1;
    };
    struct PostPass {
        gl::Program program;
        GLint scene = -1, texel = -1;
        bool failed = false;
    };
    void DrawFrame();
    void RenderCamera(Camera& camera, int targetW, int targetH, float scale);
    void CollectOutlined();
    void DrawOutlines(const Camera& camera, RenderContext& ctx);
    bool EnsureTarget(Target& t, int w, int h, int samples, bool textured = false);
    // Draws the texture over the whole W x H target (bilinear, or antialiased); false if the pass
    // cannot be built.
    bool DrawPost(GLuint texture, int sourceW, int sourceH, bool fxaa, int W, int H);
    void ChooseQuality(const std::string& name);
    void WatchBudget(double frameSeconds);
    GLuint ScreenFramebuffer() const;
    void ApplyState(const struct ShaderDesc& desc, int depthTest, bool mirrored);
    void ResetStateCache();
    void ReleaseFences();

    Engine& engine_;
    Mode mode_;
    std::unique_ptr<Window> window_;
    std::string message_;
    Vector2 screen_{720.0f, 1280.0f};
    std::vector<ParticleSystem*> particles_;
    std::vector<Ref<ParticleSystem>> particleRefs_;
    float dpi_ = 320.0f;
    bool closed_ = false;
    bool inFrame_ = false;
    bool flatShading_ = false;
    bool blitScaling_ = false;
    bool drawing_ = true;
    int boundTargetW_ = 0, boundTargetH_ = 0;
    GLuint boundFbo_ = 0;
    Target screenTarget_;                 // offscreen mode: the "screen"
    Target sceneTarget_, resolveTarget_;  // render scale and multisampling
    Target postTarget_;                   // the world, sampled by the full-screen pass
    PostPass copyPass_, fxaaPass_;
    gl::VertexArray postVao_;
    FrameBudget budget_;
    std::string renderer_;
    std::vector<RenderHook*> hooks_;
    uint64_t nextFrameTicks_ = 0;
    FrameTimer timer_;
    bool timing_ = false, printTiming_ = false;
    uint64_t lastPresentTicks_ = 0;
    Stats stats_;
    // Frames handed to the rasteriser and not yet finished, oldest first (at most kFramesInFlight).
    static constexpr int kFramesInFlight = 2;
    GLsync inFlight_[kFramesInFlight] = {};
    int inFlightCount_ = 0;

    // Per-frame lists, kept as members so that a steady frame does not allocate.
    struct Sorted {
        DrawItem item;
        int queue;
        float distance;
        bool mark;  // marks its pixels in the stencil (an outlined renderer)
        int order;  // in collection order (ties keep it)
    };
    struct Scratch {
        std::vector<Ref<Camera>> cameras;
        std::vector<Camera*> cameraList;
        std::vector<Ref<Component>> listeners;
        std::vector<RenderHook*> hooks;
        std::vector<Renderer*> renderers, outlined;
        std::vector<HighlightEffect*> effects;
        std::vector<DrawItem> items;
        std::vector<Sorted> opaque, transparent;
    } scratch_;
    Ref<Material> outlineMaterial_, flatMaterial_;

    struct StateCache {
        int blend = -1, depthTest = -1, depthWrite = -1, cull = -1, frontCW = -1;
    } state_;
};

}  // namespace eng
