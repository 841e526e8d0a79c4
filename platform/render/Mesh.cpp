/*
 * Holds a mesh's arrays on the CPU, derives normals, bounds and flatness from them, and sends them
 * to GL as one interleaved vertex buffer and an index buffer. Edits raise a version number, and
 * each derived result remembers the version it was made from, so it is redone on the next request
 * after a change. Bind is the entry to drawing: it uploads when stale and adds smoothed normals on
 * demand. Upload and SmoothNormals use static scratch arrays, so neither may run on two threads at
 * once.
 */
#include "platform/render/Mesh.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace eng {
namespace {

struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
// 12 + 12 + 8 + 4 bytes: no padding, so the array can go to GL as it is.
static_assert(sizeof(GpuVertex) == 36);

// Rounds to nearest rather than truncating: 0.5 gives 127.5, stored as 128.
uint8_t ColorByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

}  // namespace

// Copies only the CPU arrays and the name. The copy starts at version 1 with its caches at 0, so
// it computes its own bounds and makes its own GL buffers when first bound.
std::unique_ptr<Mesh> Mesh::Clone() const {
    auto m = std::make_unique<Mesh>();
    m->name_ = name_;
    m->vertices_ = vertices_;
    m->normals_ = normals_;
    m->uv_ = uv_;
    m->colors_ = colors_;
    m->triangles_ = triangles_;
    m->subMeshes_ = subMeshes_;
    return m;
}

void Mesh::SetTriangles(std::vector<uint32_t> indices) {
    // The count is read before the move, which may leave indices empty.
    const uint32_t n = static_cast<uint32_t>(indices.size());
    SetSubMeshes(std::move(indices), {SubMesh{0, n}});
}

void Mesh::SetSubMeshes(std::vector<uint32_t> indices, std::vector<SubMesh> subMeshes) {
    triangles_ = std::move(indices);
    subMeshes_ = std::move(subMeshes);
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    subMeshes_.clear();
    Touch();
}

// Leaves exactly one normal per vertex. Triangles with an index out of range are skipped, as are
// one or two leftover indices at the end.
void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3(0.0f));
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
        // Not normalised: its length is twice the triangle's area, so larger triangles weigh more
        // in a shared vertex's normal.
        const Vector3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (auto& n : normals_) {
        const float len = glm::length(n);
        // Vertices in no triangle, or whose normals cancel out, point up instead of dividing by
        // zero.
        n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
    Touch();
}

const Bounds& Mesh::bounds() const {
    if (boundsVersion_ == version_) return bounds_;
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        Vector3 mn = vertices_[0], mx = vertices_[0];
        for (const auto& v : vertices_) {
            mn = glm::min(mn, v);
            mx = glm::max(mx, v);
        }
        bounds_ = Bounds::FromMinMax(mn, mx);
    }
    boundsVersion_ = version_;
    return bounds_;
}

bool Mesh::flat() const {
    if (flatVersion_ == version_) return flat_;
    // With fewer normals than vertices the mesh is not flat, because Upload fills the gaps with an
    // up normal that may differ from the rest.
    flat_ = !normals_.empty() && normals_.size() >= vertices_.size();
    for (size_t i = 1; i < normals_.size() && flat_; ++i)
        flat_ = glm::dot(normals_[i] - normals_[0], normals_[i] - normals_[0]) < 1e-10f;
    flatVersion_ = version_;
    return flat_;
}

void Mesh::Upload() {
    // Shared by every mesh (GL runs on one thread); it keeps its capacity between uploads.
    static std::vector<GpuVertex> data;
    data.resize(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        GpuVertex& g = data[i];
        std::memcpy(g.position, &vertices_[i], sizeof g.position);
        const Vector3 n = i < normals_.size() ? normals_[i] : Vector3(0, 1, 0);
        std::memcpy(g.normal, &n, sizeof g.normal);
        const Vector2 t = i < uv_.size() ? uv_[i] : Vector2(0.0f);
        std::memcpy(g.uv, &t, sizeof g.uv);
        const Color c = i < colors_.size() ? colors_[i] : Color::white();
        g.color[0] = ColorByte(c.r), g.color[1] = ColorByte(c.g), g.color[2] = ColorByte(c.b),
        g.color[3] = ColorByte(c.a);
    }
    // GL objects are made on first upload, so a mesh can be built and edited before it needs GL.
    if (!vao_.valid()) {
        vao_ = gl::MakeVertexArray();
        vbo_ = gl::MakeBuffer();
        ibo_ = gl::MakeBuffer();
        smoothVersion_ = 0;
    }
    // Bound first because the vertex array records the attribute pointers and the index buffer
    // binding made below.
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(GpuVertex)), data.data(), GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), (void*)offsetof(GpuVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), (void*)offsetof(GpuVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), (void*)offsetof(GpuVertex, uv));
    glEnableVertexAttribArray(3);
    // GL_TRUE scales the bytes 0..255 to 0..1 for the shader.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                          (void*)offsetof(GpuVertex, color));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(triangles_.size() * sizeof(uint32_t)), triangles_.data(),
                 GL_DYNAMIC_DRAW);
    uploadedVersion_ = version_;
}

void Mesh::SmoothNormals(std::vector<Vector3>& out) const {
    // Vertices sorted by position form runs of equal positions; the order keeps its capacity.
    static std::vector<uint32_t> order;
    const size_t n = vertices_.size();
    order.resize(n);
    out.resize(n);
    for (size_t i = 0; i < n; ++i) order[i] = uint32_t(i);
    // Compares x, then y, then z exactly, without tolerance: positions that differ in the last bit
    // stay in separate runs.
    auto key = [this](uint32_t i) { return std::tie(vertices_[i].x, vertices_[i].y, vertices_[i].z); };
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    for (size_t run = 0; run < n;) {
        size_t end = run;
        Vector3 sum(0.0f);
        for (; end < n && key(order[end]) == key(order[run]); ++end)
            sum += order[end] < normals_.size() ? normals_[order[end]] : Vector3(0.0f);
        const float len = glm::length(sum);
        // A box corner with normals (1,0,0), (0,1,0) and (0,0,1) sums to (1,1,1), length 1.732, so
        // all three vertices get about 0.577 on each axis.
        const Vector3 normal = len > 1e-12f ? sum / len : Vector3(0.0f);
        for (; run < end; ++run) out[order[run]] = normal;
    }
}

void Mesh::Bind(bool withSmoothNormals) {
    if (!vao_.valid() || uploadedVersion_ != version_) Upload();
    glBindVertexArray(vao_.get());
    if (!withSmoothNormals) {
        glDisableVertexAttribArray(4);
        // The constant value of a disabled attribute belongs to the context, not the vertex array,
        // so it is set again on each such bind.
        glVertexAttrib3f(4, 0.0f, 0.0f, 0.0f);
        return;
    }
    if (!smoothVbo_.valid() || smoothVersion_ != version_) {
        static std::vector<Vector3> smooth;  // shared scratch: it keeps its capacity
        SmoothNormals(smooth);
        if (!smoothVbo_.valid()) smoothVbo_ = gl::MakeBuffer();
        glBindBuffer(GL_ARRAY_BUFFER, smoothVbo_.get());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(smooth.size() * sizeof(Vector3)), smooth.data(),
                     GL_DYNAMIC_DRAW);
        smoothVersion_ = version_;
    }
    // glVertexAttribPointer takes its data from the buffer bound at the call, so this must come
    // before it.
    glBindBuffer(GL_ARRAY_BUFFER, smoothVbo_.get());
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
}

}  // namespace eng
