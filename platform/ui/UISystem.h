// The screen UI engine kind: lays out canvases, draws them (screen canvases over everything, world-space
// canvases inside each camera), and takes pointer presses first (pointer order 0).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderContext.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiGeometry.h"

namespace eng {

class RenderSystem;
class Material;

class UISystem final : public EngineSystem, public RenderHook, public PointerReceiver {
public:
    static constexpr int kPointerOrder = 0;
    // Screen pixels a held press moves before it becomes a drag.
    static constexpr float kDragThreshold = 10.0f;

    explicit UISystem(Engine& engine);
    ~UISystem() override;
    // Adds the UI system to an engine (and its drawing to the engine's render system, if any).
    static UISystem* Install(Engine& engine);
    static UISystem* Of(const Engine& engine);

    // Sizes every canvas for the current screen and places every rectangle (done before picking and drawing).
    void UpdateLayout();

    struct Hit {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        float distance = 0.0f;  // along the camera ray, for world-space canvases
    };
    // The topmost graphic under a screen point that catches the pointer: screen canvases first (last drawn
    // first), then the nearest on a world-space canvas.
    bool Raycast(const Vector2& screen, Hit& hit);

    bool OnPointer(const PointerEvent& event) override;
    bool TapObject(GameObject& object) override;
    bool ScreenPointOf(GameObject& object, Vector2& screen) override;  // the centre of its rectangle

    void BeforeCameras() override;
    void DrawInCamera(RenderContext& context) override;
    void DrawOverlay(RenderContext& context) override;
    void OnShutdown() override;

    // Draw calls the UI made in the last frame.
    int drawCalls() const { return drawCalls_; }

private:
    struct Batch {
        Ref<Canvas> canvas;
        std::unique_ptr<Mesh> mesh;  // changed (and uploaded) only when the geometry changed
        std::vector<UiGeometry::Run> runs;
        UiGeometry geometry;  // kept for its capacity
    };
    struct Press {
        Ref<GameObject> target;  // took the press (pointer down, then up)
        Ref<GameObject> click;   // the click handler under the press
        Ref<GameObject> drag;    // the drag handler under the press
        Vector2 position;
        Vector2 last;            // the pointer's last position
        bool dragging = false;
    };

    std::vector<Canvas*> RootCanvases(bool screen) const;
    // The same into a list of the system's (per-frame callers: no allocation in a steady frame).
    const std::vector<Canvas*>& RootCanvasesScratch(bool screen) const;
    void LayoutCanvas(Canvas& canvas);
    void Build(Canvas& canvas, Batch& batch);
    void Collect(GameObject& go, UiGeometry& geometry, const UiBuildContext& context, float alpha);
    void DrawBatch(Batch& batch, RenderContext& context, int depthTest);
    float WorldPixelsPerUnit(const Canvas& canvas) const;
    bool RaycastCanvas(Canvas& canvas, const Vector3& origin, const Vector3& direction, Hit& hit);

    Engine& engine_;
    RenderSystem* render_ = nullptr;
    std::map<const Canvas*, Batch> batches_;
    std::map<int, Press> presses_;
    Ref<Material> imageMaterial_, textMaterial_;
    int drawCalls_ = 0;
    mutable std::vector<Canvas*> scratchCanvases_[2], scratchAll_;
    std::vector<std::pair<float, Batch*>> scratchOrder_;
};

}  // namespace eng
