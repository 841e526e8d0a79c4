// Procedural primitives. Triangles are wound so that cross(b - a, c - a) points outwards (as
// RecalculateNormals assumes); the renderer treats that winding as front-facing.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/Mesh.h"

namespace eng {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Gathers vertices and triangles for one mesh. Add grows v, n and uv together, so one index serves
// all three; Tri and Grid may only name vertices already added, because they read positions and
// normals to settle the winding.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;

    uint32_t Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<uint32_t>(v.size() - 1);
    }
    // A triangle facing along its vertex normals, whatever order it was listed in.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        // For the front of a unit box the first triangle gives a cross product of (0, 0, 1)
        // against normals along -z, so the dot product is -3 and two corners are swapped. Callers
        // can therefore list corners in either order, but their normals must point outwards.
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
        // The length is twice the triangle's area and does not depend on the swap. A RoundedBox of
        // radius 0 has repeated grid lines, and the empty triangles between them are dropped here.
        if (glm::length(face) < 1e-14f) return;  // degenerate (poles)
        idx.insert(idx.end(), {a, b, c});
    }
    // A grid of (cols + 1) x (rows + 1) vertices starting at index base, quads split in two.
    void Grid(uint32_t base, int cols, int rows) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // Vertices must have been added row by row. With base 0 and 2 columns, the cell at
                // row 1, column 1 has corners 4, 5, 7 and 8, split along 4 to 8.
                const uint32_t i0 = base + r * (cols + 1) + c, i1 = i0 + 1, i2 = i0 + (cols + 1), i3 = i2 + 1;
                Tri(i0, i1, i3);
                Tri(i0, i3, i2);
            }
    }
    // Moves the arrays out, so a builder makes one mesh.
    std::unique_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_unique<Mesh>();
        m->SetName(name);
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(idx));
        return m;
    }
};

// The six faces of a box: normal, and the two in-face axes (u to the right, w up, seen from outside).
struct Face {
    Vector3 normal, u, w;
};
constexpr Face kFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front (facing a camera that looks along +z)
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
};

}  // namespace

// Each face has its own 4 vertices, 24 in all, because a corner shared by three faces could not
// hold three flat normals.
std::unique_ptr<Mesh> Mesh::Box(const Vector3& size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    for (const Face& f : kFaces) {
        const uint32_t base = static_cast<uint32_t>(b.v.size());
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= 1; ++i) {
                const float su = i ? 1.0f : -1.0f, sw = j ? 1.0f : -1.0f;
                // The sum is a corner of a cube from -1 to 1, scaled per axis. For size (2, 4, 6)
                // the front corner with i = 1, j = 0 is (1, -1, -1) times (1, 2, 3), or (1, -2,
                // -3).
                b.Add((f.normal + f.u * su + f.w * sw) * h, f.normal, {float(i), float(j)});
            }
        b.Grid(base, 1, 1);
    }
    return b.Finish("Box");
}

// Lays a grid on each face of the sharp box, then pulls every point onto the rounded surface.
// Neighbouring faces meet along the middle of each rim, where their points and normals agree.
std::unique_ptr<Mesh> Mesh::RoundedBox(const Vector3& size, float radius, int segments) {
    Builder b;
    const Vector3 h = size * 0.5f;
    // A radius above half the shortest side would turn the inner box inside out. Sizes must not be
    // negative, as std::clamp needs its lower bound to be no greater than the upper.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = std::max(1, segments);
    const Vector3 inner = h - Vector3(radius);
    // Grid lines along one face axis: each face carries half of every rim (45 degrees of it), sampled
    // at even steps of angle; the flat middle is one span.
    auto lines = [&](float half) {
        std::vector<float> out;
        const float in = half - radius;
        // For half 0.5, radius 0.2 and 2 segments the lines are at -0.5, -0.383 and -0.3, then
        // mirrored at 0.3, 0.383 and 0.5.
        for (int k = 0; k <= segments; ++k)
            out.push_back(-in - radius * std::tan(0.25f * kPi * float(segments - k) / float(segments)));
        for (int k = segments; k >= 0; --k)
            out.push_back(in + radius * std::tan(0.25f * kPi * float(segments - k) / float(segments)));
        return out;
    };
    for (const Face& f : kFaces) {
        const Vector3 au = glm::abs(f.u), aw = glm::abs(f.w);
        // The axes are unit vectors along x, y or z, so each dot product with an absolute axis
        // picks one half size.
        const float hu = glm::dot(au, h), hw = glm::dot(aw, h), hn = glm::dot(glm::abs(f.normal), h);
        const std::vector<float> us = lines(hu), ws = lines(hw);
        const uint32_t base = static_cast<uint32_t>(b.v.size());
        for (size_t j = 0; j < ws.size(); ++j)
            for (size_t i = 0; i < us.size(); ++i) {
                const Vector3 p = f.normal * hn + f.u * us[i] + f.w * ws[j];
                // The nearest point of the inner box is the centre of the rounding. In a unit box
                // with radius 0.2, the corner (0.5, 0.5, -0.5) gives (0.3, 0.3, -0.3), and
                // stepping 0.2 along the diagonal puts the vertex near (0.415, 0.415, -0.415).
                const Vector3 core = glm::clamp(p, -inner, inner);
                Vector3 d = p - core;
                const float len = glm::length(d);
                // With radius 0 the point is its own nearest point and has no direction, so the
                // face normal stands in.
                d = len > 1e-9f ? d / len : f.normal;
                const Vector2 t{(us[i] + hu) / (2.0f * hu), (ws[j] + hw) / (2.0f * hw)};
                b.Add(core + d * radius, d, t);
            }
        b.Grid(base, int(us.size()) - 1, int(ws.size()) - 1);
    }
    return b.Finish("RoundedBox");
}

std::unique_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    Builder b;
    segments = std::max(3, segments);
    const float hh = height * 0.5f;
    const uint32_t side = static_cast<uint32_t>(b.v.size());
    for (int row = 0; row <= 1; ++row)
        for (int s = 0; s <= segments; ++s) {
            // The last column lies on the first but has u = 1; sharing vertices would run the
            // texture backwards across the closing quad.
            const float a = 2.0f * kPi * float(s) / float(segments);
            const Vector3 n{std::cos(a), 0.0f, std::sin(a)};
            b.Add(n * radius + Vector3(0, row ? hh : -hh, 0), n, {float(s) / float(segments), float(row)});
        }
    b.Grid(side, segments, 1);
    for (int cap = 0; cap <= 1; ++cap) {
        const float y = cap ? hh : -hh;
        const Vector3 n{0.0f, cap ? 1.0f : -1.0f, 0.0f};
        // The caps repeat the rim positions because their normals point along y, while those of
        // the side point outwards.
        const uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * float(s) / float(segments);
            b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, n,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        // The rim has segments + 1 vertices, so centre + 2 + s stays within it without wrapping
        // round.
        for (int s = 0; s < segments; ++s) b.Tri(centre, centre + 1 + s, centre + 2 + s);
    }
    return b.Finish("Cylinder");
}

std::unique_ptr<Mesh> Mesh::Sphere(float radius, int rings, int segments) {
    Builder b;
    rings = std::max(2, rings);
    segments = std::max(3, segments);
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * float(r) / float(rings) - 0.5f * kPi;  // -90..90
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * float(s) / float(segments);
            // On a sphere about the origin the unit direction is both the normal and, times the
            // radius, the position. Rows run from the bottom (y = -radius) to the top.
            const Vector3 n{std::cos(phi) * std::cos(a), std::sin(phi), std::cos(phi) * std::sin(a)};
            b.Add(n * radius, n, {float(s) / float(segments), float(r) / float(rings)});
        }
    }
    b.Grid(0, segments, rings);
    return b.Finish("Sphere");
}

std::unique_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    Builder b;
    segments = std::max(3, segments);
    rings = std::max(1, rings);
    // The height includes both caps: radius 0.5 and height 2 leave 0.5 on each side of the centre.
    // A height below twice the radius gives a sphere.
    const float half = std::max(0.0f, height * 0.5f - radius);
    // Two hemispheres of rings each, joined by the straight middle (the rows at the equator repeat).
    int rows = 0;
    for (int hemi = 0; hemi <= 1; ++hemi)
        for (int r = 0; r <= rings; ++r, ++rows) {
            const float phi = hemi == 0 ? -0.5f * kPi + 0.5f * kPi * float(r) / float(rings)
                                        : 0.5f * kPi * float(r) / float(rings);
            const float y = std::sin(phi) * radius + (hemi ? half : -half);
            for (int s = 0; s <= segments; ++s) {
                const float a = 2.0f * kPi * float(s) / float(segments);
                const Vector3 n{std::cos(phi) * std::cos(a), std::sin(phi), std::cos(phi) * std::sin(a)};
                // v follows the height rather than the row number, so the texture is not squeezed
                // in the middle. With radius 0.5 and half 0.5 the lower equator, at y = -0.5, gets
                // v = 0.25.
                const float v = (y + half + radius) / (2.0f * (half + radius));
                b.Add({n.x * radius, y, n.z * radius}, n, {float(s) / float(segments), v});
            }
        }
    // Grid wants spans, not rows: 3 rings make 8 rows and 7 spans, the fourth being the straight
    // middle.
    b.Grid(0, segments, rows - 1);
    return b.Finish("Capsule");
}

std::unique_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
    Builder b;
    subdivisions = std::max(1, subdivisions);
    for (int j = 0; j <= subdivisions; ++j)
        for (int i = 0; i <= subdivisions; ++i) {
            // Dividing by the subdivisions makes both edges land on 0 and 1; 10 subdivisions give
            // 121 vertices and 200 triangles.
            const float u = float(i) / float(subdivisions), v = float(j) / float(subdivisions);
            b.Add({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    b.Grid(0, subdivisions, subdivisions);
    return b.Finish("Plane");
}

std::unique_ptr<Mesh> Mesh::Torus(float radius, float tube, int segments, int sides) {
    Builder b;
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * float(s) / float(segments);
        const Vector3 ring{std::cos(a), 0.0f, std::sin(a)};
        for (int k = 0; k <= sides; ++k) {
            const float t = 2.0f * kPi * float(k) / float(sides);
            // t turns from the outward direction towards +y, so t = 0 lies at radius + tube from
            // the axis and half a turn later at radius - tube.
            const Vector3 n = ring * std::cos(t) + Vector3(0, std::sin(t), 0);
            b.Add(ring * radius + n * tube, n, {float(s) / float(segments), float(k) / float(sides)});
        }
    }
    // The inner loop runs round the tube, so sides is the column count here; swapping the two
    // would join the wrong vertices.
    b.Grid(0, sides, segments);
    return b.Finish("Torus");
}

// Faces -z like the front of Box, towards a camera that looks along +z.
std::unique_ptr<Mesh> Mesh::Quad(float width, float height) {
    Builder b;
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= 1; ++i)
            b.Add({(float(i) - 0.5f) * width, (float(j) - 0.5f) * height, 0.0f}, {0, 0, -1},
                  {float(i), float(j)});
    b.Grid(0, 1, 1);
    return b.Finish("Quad");
}

// Makes a new mesh on each call, owned by the caller. Names are matched exactly, including case,
// and an unknown one gives null.
std::unique_ptr<Mesh> Mesh::Primitive(std::string_view name) {
    if (name == "Box" || name == "Cube") return Box();
    if (name == "RoundedBox") return RoundedBox();
    if (name == "SmallRoundedBox") return RoundedBox(Vector3(1.0f), 0.2f, 2);
    if (name == "Cylinder") return Cylinder();
    if (name == "Sphere") return Sphere();
    if (name == "SmallSphere") return Sphere(0.5f, 8, 16);
    if (name == "Capsule") return Capsule();
    if (name == "SmallCapsule") return Capsule(0.5f, 2.0f, 12, 3);
    if (name == "Plane") return Plane();
    if (name == "Torus") return Torus();
    if (name == "Quad") return Quad();
    return nullptr;
}

}  // namespace eng
