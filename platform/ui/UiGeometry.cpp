/*
 * Turns shapes into transformed, tinted vertices, triangle indices and runs of indices that share
 * a texture, so that a canvas needs few draw calls.
 */
#include "platform/ui/UiGeometry.h"

namespace eng {

void UiGeometry::SetTexture(Texture* texture, bool alphaTexture) {
    texture_ = texture;
    alphaTexture_ = alphaTexture;
}

uint32_t UiGeometry::Push(const UiVertex& v) {
    UiVertex w = v;
    w.position = Vector3(toWorld_ * Vector4(v.position, 1.0f));
    w.color.a *= alpha_;
    vertices_.push_back(w);
    return uint32_t(vertices_.size() - 1);
}

// Consecutive shapes with the same texture share one run (one draw call).
void UiGeometry::Extend(uint32_t count) {
    // The indices are already in the list, so a new run starts count back from its end: with 12
    // indices, 6 of them new, it starts at 6.
    if (runs_.empty() || runs_.back().texture != texture_ || runs_.back().alphaTexture != alphaTexture_)
        runs_.push_back({texture_, alphaTexture_, uint32_t(indices_.size() - count), 0});
    runs_.back().indexCount += count;
}

void UiGeometry::AddQuad(const UiVertex& ll, const UiVertex& lr, const UiVertex& ul, const UiVertex& ur) {
    const uint32_t a = Push(ll), b = Push(lr), c = Push(ul), d = Push(ur);
    // Splits the quad from lower-right to upper-left, with both triangles wound clockwise.
    indices_.insert(indices_.end(), {a, c, b, b, c, d});
    Extend(6);
}

void UiGeometry::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    const uint32_t i = Push(a), j = Push(b), k = Push(c);
    indices_.insert(indices_.end(), {i, j, k});
    Extend(3);
}

void UiGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    texture_ = nullptr;
    alphaTexture_ = false;
}

}  // namespace eng
