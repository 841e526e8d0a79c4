// A canvas: the root of a screen UI tree, drawn over the screen (or inside a camera's viewport), or
// placed in the world (speech bubbles, price tags). Its RectTransform is sized by the UI system.
#pragma once

#include "platform/render/Camera.h"
#include "platform/scene.h"

namespace eng {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Component {
    ENG_COMPONENT(Canvas, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("renderMode", &Canvas::renderMode);
        t.Field("sortingOrder", &Canvas::sortingOrder);
        t.Field("worldCamera", &Canvas::worldCamera);
        t.Field("planeDistance", &Canvas::planeDistance);
        t.Field("drawOnTop", &Canvas::drawOnTop);
    }

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;     // among screen canvases, and world ones drawn on top: higher is later
    Ref<Camera> worldCamera;  // screen-space-camera: the camera whose viewport holds the canvas;
                              // world space: the camera that picks on it (the main camera when unset)
    float planeDistance = 100.0f;
    // World space: drawn after the other world canvases with no depth test, so scenery and people in
    // front never hide it (taps reach world canvases before the world behind them anyway).
    bool drawOnTop = false;

    // Canvas units to screen pixels (screen-space canvases; 1 in world space).
    float scaleFactor() const { return scaleFactor_; }
    // The outermost canvas above this object (itself for a root).
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }
    // The screen rectangle a screen-space canvas covers, in pixels.
    Rect pixelRect() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    float scaleFactor_ = 1.0f;
};

}  // namespace eng
