// Builds triangle meshes for the media generators: parametric grids with outward winding.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace tools {

using eng::Vector2;
using eng::Vector3;

class SurfaceBuilder {
public:
    // A grid of (cols + 1) x (rows + 1) points P(u, v), u and v from 0 to 1. Normals come from the
    // surface's partial derivatives (so a seam where u wraps stays smooth), flipped to face `outward`
    // when given; uvs are (u, v) unless uvOf is given.
    void Grid(int cols, int rows, const std::function<Vector3(float u, float v)>& P,
              const std::function<Vector3(const Vector3& p, float u, float v)>& outward = nullptr,
              const std::function<Vector2(float u, float v)>& uvOf = nullptr) {
        const uint32_t base = static_cast<uint32_t>(v_.size());
        const float h = 1e-3f;
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= cols; ++c) {
                const float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rows;
                const Vector3 p = P(u, v);
                const Vector3 du = P(std::min(u + h, 1.0f), v) - P(std::max(u - h, 0.0f), v);
                const Vector3 dv = P(u, std::min(v + h, 1.0f)) - P(u, std::max(v - h, 0.0f));
                Vector3 n = glm::cross(du, dv);
                const float len = glm::length(n);
                Vector3 hint = outward ? outward(p, u, v) : n;
                if (len < 1e-9f)
                    n = glm::length(hint) > 0.0f ? glm::normalize(hint) : Vector3(0, 1, 0);
                else
                    n /= len;
                if (outward && glm::dot(n, hint) < 0.0f) n = -n;
                v_.push_back(p);
                n_.push_back(n);
                uv_.push_back(uvOf ? uvOf(u, v) : Vector2(u, v));
            }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const uint32_t i0 = base + r * (cols + 1) + c, i1 = i0 + 1, i2 = i0 + (cols + 1), i3 = i2 + 1;
                Tri(i0, i1, i3);
                Tri(i0, i3, i2);
            }
    }

    // A flat quad strip between two polylines (for edges of thin sheets), facing `normal`.
    void Strip(const std::vector<Vector3>& a, const std::vector<Vector3>& b,
               const std::vector<Vector3>& normals) {
        const uint32_t base = static_cast<uint32_t>(v_.size());
        const size_t n = a.size();
        for (size_t i = 0; i < n; ++i) {
            v_.push_back(a[i]);
            n_.push_back(normals[i]);
            uv_.push_back({static_cast<float>(i) / (n - 1), 0.0f});
        }
        for (size_t i = 0; i < n; ++i) {
            v_.push_back(b[i]);
            n_.push_back(normals[i]);
            uv_.push_back({static_cast<float>(i) / (n - 1), 1.0f});
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            const uint32_t i0 = base + static_cast<uint32_t>(i), i1 = i0 + 1,
                           i2 = i0 + static_cast<uint32_t>(n), i3 = i2 + 1;
            Tri(i0, i1, i3);
            Tri(i0, i3, i2);
        }
    }

    std::unique_ptr<eng::Mesh> Finish(const std::string& name) {
        auto m = std::make_unique<eng::Mesh>();
        m->SetName(name);
        m->SetVertices(std::move(v_));
        m->SetNormals(std::move(n_));
        m->SetUV(std::move(uv_));
        m->SetTriangles(std::move(idx_));
        v_.clear(), n_.clear(), uv_.clear(), idx_.clear();
        return m;
    }

private:
    // Wound so that cross(b - a, c - a) agrees with the vertex normals (the renderer's front face).
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 face = glm::cross(v_[b] - v_[a], v_[c] - v_[a]);
        if (glm::length(face) < 1e-12f) return;
        if (glm::dot(face, n_[a] + n_[b] + n_[c]) < 0.0f) std::swap(b, c);
        idx_.insert(idx_.end(), {a, b, c});
    }

    std::vector<Vector3> v_, n_;
    std::vector<Vector2> uv_;
    std::vector<uint32_t> idx_;
};

}  // namespace tools
