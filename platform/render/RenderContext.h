// What a render hook draws with: the current camera (or the screen overlay) and an immediate draw call.
#pragma once

#include "platform/math.h"
#include "platform/render/Renderer.h"

namespace eng {

class Camera;
class RenderSystem;

class RenderContext {
public:
    const Camera* camera = nullptr;  // null while drawing the screen overlay
    Matrix4 viewProj{1.0f};
    Vector3 cameraPosition{0.0f};
    Vector2 viewportSize{1.0f};  // pixels of the viewport being drawn
    float pixelScale = 1.0f;     // target pixels per screen pixel (the render scale in camera passes)

    // Draws one item now, with the material's shader state; depthTest < 0 keeps the shader's, 0 off, 1 on.
    void Draw(const DrawItem& item, int depthTest = -1);

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;
};

// Engine kinds that draw into the frame (the screen UI) register one of these with the render system.
class RenderHook {
public:
    virtual ~RenderHook() = default;
    virtual void BeforeCameras() {}
    // After a camera's world is drawn (world-space UI).
    virtual void DrawInCamera(RenderContext& /*context*/) {}
    // After every camera, over the whole screen (screen-space UI).
    virtual void DrawOverlay(RenderContext& /*context*/) {}
};

}  // namespace eng
