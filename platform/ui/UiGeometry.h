// Geometry that graphics emit while a canvas is built: vertices in the graphic's local space, turned into
// world space (canvas space for screen canvases) and tinted by the canvas groups as they are added.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render/Texture.h"

namespace eng {

struct UiVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

class UiGeometry {
public:
    struct Run {
        Texture* texture = nullptr;
        bool alphaTexture = false;  // coverage in the red channel (glyphs)
        uint32_t indexStart = 0, indexCount = 0;
    };

    // Set by the canvas builder before each graphic.
    void SetGraphic(const Matrix4& toWorld, float alpha) {
        toWorld_ = toWorld;
        alpha_ = alpha;
    }
    // Following shapes sample this texture (null: white).
    void SetTexture(Texture* texture, bool alphaTexture = false);
    // Corners: lower-left, lower-right, upper-left, upper-right.
    void AddQuad(const UiVertex& ll, const UiVertex& lr, const UiVertex& ul, const UiVertex& ur);
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Run>& runs() const { return runs_; }
    bool empty() const { return indices_.empty(); }
    void Clear();

private:
    uint32_t Push(const UiVertex& v);
    void Extend(uint32_t count);

    Matrix4 toWorld_{1.0f};
    float alpha_ = 1.0f;
    Texture* texture_ = nullptr;
    bool alphaTexture_ = false;
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Run> runs_;
};

}  // namespace eng
