// A camera: perspective or orthographic projection, a viewport rectangle on the screen, a depth order, a
// clear.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/render/Bounds.h"
#include "platform/scene.h"

namespace eng {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera final : public Component {
    ENG_COMPONENT(Camera, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("fieldOfView", &Camera::fieldOfView);
        t.Field("nearClipPlane", &Camera::nearClipPlane);
        t.Field("farClipPlane", &Camera::farClipPlane);
        t.Field("rect", &Camera::rect);
        t.Field("depth", &Camera::depth);
        t.Field("clearFlags", &Camera::clearFlags);
        t.Field("backgroundColor", &Camera::backgroundColor);
        t.Field("orthographic", &Camera::orthographic);
        t.Field("orthographicSize", &Camera::orthographicSize);
        t.Field("cullingMask", &Camera::cullingMask);
        t.Property(
            "aspect", [](const Camera& c) { return c.aspect(); }, [](Camera& c, float v) { c.SetAspect(v); });
    }

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport, normalised to the screen
    float depth = 0.0f;                 // cameras render in increasing depth
    CameraClearFlags clearFlags =
        CameraClearFlags::Skybox;  // Skybox clears to backgroundColor (no sky is drawn)
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f;
    int cullingMask = -1;  // renders objects whose RenderLayer bit is set (objects without one are layer 0)

    // Width over height: the viewport's unless set.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0.0f; }

    // The viewport in screen pixels (origin bottom-left).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4 worldToCameraMatrix() const;  // camera space looks down -z
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // z of the results: distance in front of the camera, in world units.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // z of the arguments: distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;

    // The enabled camera on an object named "Main Camera" (or "MainCamera"), else the enabled camera
    // of lowest depth; null when no camera is enabled.
    static Camera* main();
    // Enabled cameras of the running engine in render order (depth, then enabling order).
    static std::vector<Camera*> allCameras();
    // The same into a caller's list (no allocation once it has grown).
    static void CollectCameras(std::vector<Camera*>& out);

    void OnEnable() override;
    void OnDisable() override;

private:
    float aspect_ = 0.0f;
};

}  // namespace eng
