// A triangle mesh kept on the CPU (so deformers can bend it) and uploaded to GL when drawn after a change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/Bounds.h"
#include "platform/render/GlHandle.h"
#include "platform/scene.h"

namespace eng {

class Mesh final : public Object {
public:
    struct SubMesh {
        uint32_t indexStart = 0;
        uint32_t indexCount = 0;
    };

    Mesh() = default;
    std::unique_ptr<Mesh> Clone() const;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    // Read access; the Edit* calls hand out the arrays for writing and mark the mesh changed.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }

    std::vector<Vector3>& EditVertices() { return Touch(), vertices_; }
    std::vector<Vector3>& EditNormals() { return Touch(), normals_; }
    std::vector<Vector2>& EditUV() { return Touch(), uv_; }
    std::vector<Color>& EditColors() { return Touch(), colors_; }
    void SetVertices(std::vector<Vector3> v) { vertices_ = std::move(v), Touch(); }
    void SetNormals(std::vector<Vector3> n) { normals_ = std::move(n), Touch(); }
    void SetUV(std::vector<Vector2> uv) { uv_ = std::move(uv), Touch(); }
    void SetColors(std::vector<Color> c) { colors_ = std::move(c), Touch(); }
    // One submesh covering every index.
    void SetTriangles(std::vector<uint32_t> indices);
    void SetSubMeshes(std::vector<uint32_t> indices, std::vector<SubMesh> subMeshes);
    // For writing in place (keeps the arrays' capacity); indices and submeshes must agree afterwards.
    std::vector<uint32_t>& EditTriangles() { return Touch(), triangles_; }
    std::vector<SubMesh>& EditSubMeshes() { return Touch(), subMeshes_; }
    void Clear();

    void RecalculateNormals();
    void RecalculateBounds() { boundsVersion_ = 0; }
    // Local bounds of the vertices, recomputed after a change.
    const Bounds& bounds() const;
    uint64_t version() const { return version_; }
    // Every vertex has the same normal (a flat surface): lighting per vertex equals lighting per pixel.
    bool flat() const;

    // Procedural primitives, centred on the origin; uvs in 0..1.
    static std::unique_ptr<Mesh> Box(const Vector3& size = Vector3(1.0f));
    static std::unique_ptr<Mesh> RoundedBox(const Vector3& size = Vector3(1.0f), float radius = 0.15f,
                                            int segments = 3);
    static std::unique_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 32);
    static std::unique_ptr<Mesh> Sphere(float radius = 0.5f, int rings = 16, int segments = 32);
    static std::unique_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                         int rings = 8);
    static std::unique_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 10);
    static std::unique_ptr<Mesh> Torus(float radius = 0.5f, float tube = 0.2f, int segments = 32,
                                       int sides = 16);
    static std::unique_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);  // facing -z, in the xy plane
    // By primitive name: "Box", "Cube", "RoundedBox", "Cylinder", "Sphere", "Capsule", "Plane", "Torus",
    // "Quad"; "SmallRoundedBox" is a rounded box for objects a few dozen pixels across (300 triangles:
    // two steps per half rim, radius 0.2); "SmallSphere" is a sphere for parts a few dozen pixels across
    // (8 rings of 16 segments: its silhouette is within half a pixel of a round one at 40 pixels);
    // "SmallCapsule" a capsule for limbs a few dozen pixels long (12 segments, 3 rings per cap).
    static std::unique_ptr<Mesh> Primitive(std::string_view name);

    // The mesh file written by tools/ (see MeshFile.cpp for the layout).
    static std::unique_ptr<Mesh> LoadFile(const std::string& path, std::string& error);
    bool SaveFile(const std::string& path, std::string& error) const;

    // GL: binds the vertex array, uploading first if needed. withSmoothNormals adds attribute 4
    // (normals averaged over vertices that share a position), which the outline pass extrudes along.
    void Bind(bool withSmoothNormals = false);
    // The normals averaged over vertices at the same position (so hard edges do not split an
    // outline), one per vertex; 0 where they cancel out. Not thread-safe (shared scratch).
    void SmoothNormals(std::vector<Vector3>& out) const;

private:
    void Touch() { ++version_; }
    void Upload();

    std::string name_;
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<uint32_t> triangles_;
    std::vector<SubMesh> subMeshes_;
    mutable Bounds bounds_;
    mutable uint64_t boundsVersion_ = 0;
    mutable bool flat_ = false;
    mutable uint64_t flatVersion_ = 0;
    uint64_t version_ = 1;

    gl::VertexArray vao_;
    gl::Buffer vbo_, ibo_, smoothVbo_;
    uint64_t uploadedVersion_ = 0, smoothVersion_ = 0;
};

}  // namespace eng
