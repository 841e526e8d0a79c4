/*
 * Registers enabled cameras in a shared list and computes their matrices and point conversions.
 * Screen points become viewport points (0 to 1 across the camera's rectangle) through pixelRect,
 * and viewport points become world points by undoing the projection by hand and then inverting the
 * view matrix. Rays are built from two such world points. main and allCameras both read the list
 * through CollectCameras, which sorts by depth.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/codecs.h"
#include "platform/render/ComponentList.h"
#include "platform/render/Screen.h"

namespace eng {

ENG_REGISTER(Camera)

void Camera::OnEnable() {
    ComponentList<Camera>::Get().Add(this);
}
void Camera::OnDisable() {
    ComponentList<Camera>::Get().Remove(this);
}

Rect Camera::pixelRect() const {
    const Vector2 s = Screen::size();
    // Clamps the edges rather than the size, so a rectangle partly off screen is cut, not shifted:
    // x -0.5 with width 1 leaves 0 to 0.5, or 400 pixels of an 800 pixel screen.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f),
                y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * s.x, y0 * s.y, std::max(0.0f, x1 - x0) * s.x, std::max(0.0f, y1 - y0) * s.y};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    // Zero, the value ResetAspect stores, means the ratio follows the viewport.
    if (aspect_ > 0.0f) return aspect_;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation only, so the scale of the object does not distort the view.
    const Matrix4 camToWorld = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The transform faces +z while camera space looks down -z, so z is flipped after the inverse:
    // a point 5 units ahead ends at z = -5.
    return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(camToWorld);
}

Matrix4 Camera::projectionMatrix() const {
    const float a = aspect();
    // Keeps near above zero and far beyond near; equal planes would divide by zero in the
    // projection.
    const float n = std::max(1e-5f, nearClipPlane), f = std::max(n + 1e-4f, farClipPlane);
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, n,
                          f);
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)), a, n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = projectionMatrix() * view;
    // For a perspective camera w is 0 for points level with the camera, so a tiny value stands in
    // to avoid dividing by zero.
    const float w = std::fabs(clip.w) > 1e-20f ? clip.w : 1e-20f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = pixelRect();
    return {r.width > 0.0f ? (s.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (s.y - r.y) / r.height : 0.0f,
            s.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const float ndcX = v.x * 2.0f - 1.0f, ndcY = v.y * 2.0f - 1.0f;
    Vector3 view;
    if (orthographic) {
        view = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, -v.z};
    } else {
        // Half the view height at distance 1. With a 60 degree field of view it is about 0.577, so
        // at distance 10 the top edge lies 5.77 above the axis.
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        view = {ndcX * v.z * t * aspect(), ndcY * v.z * t, -v.z};
    }
    return Vector3(glm::inverse(worldToCameraMatrix()) * Vector4(view, 1.0f));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const Vector2& v) const {
    const Vector3 a = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    // A second point one unit deeper gives the direction for both projections: it fans out in
    // perspective and stays parallel to the view axis in orthographic.
    const Vector3 b = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1.0f});
    return {a, glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const Vector2& s) const {
    const Vector3 v = ScreenToViewportPoint({s.x, s.y, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cams;
    CollectCameras(cams);
    return cams;
}

void Camera::CollectCameras(std::vector<Camera*>& cams) {
    ComponentList<Camera>::Get().Collect(Engine::TryCurrent(), cams);
    // By depth, enabling order among equals (an insertion sort: a handful of cameras, no buffer).
    for (size_t i = 1; i < cams.size(); ++i)
        for (size_t j = i; j > 0 && cams[j]->depth < cams[j - 1]->depth; --j) std::swap(cams[j], cams[j - 1]);
}

Camera* Camera::main() {
    static std::vector<Camera*> cams;  // main thread only; keeps its capacity
    CollectCameras(cams);
    // The tag beats the name, and the name beats depth. The list is sorted, so the lowest depth
    // wins within each pass and front is the final fallback.
    for (Camera* c : cams)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    for (Camera* c : cams)
        if (c->name() == "Main Camera" || c->name() == "MainCamera") return c;
    return cams.empty() ? nullptr : cams.front();
}

}  // namespace eng
