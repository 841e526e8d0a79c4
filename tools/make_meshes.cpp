// Writes the silicone meshes: the lump (body and side walls), the frames of the feeding sheet rolling
// up into the lump, the frames of the lump twisting into a spiral toy, and the restoring phase's bear.
//   make_meshes OUTDIR
// All in the lump's frame: axis along +z, radius kRadius, length kLength, centred on the origin. Around
// the axis, u runs from 0 to 1 against the sense of a positive turn about z, so that a point of the
// lump at u = (a - 50) / 360 sits 50 degrees round from +x when the lump has turned by a degrees.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "SurfaceBuilder.h"

namespace {

using eng::Vector2;
using eng::Vector3;
using tools::SurfaceBuilder;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRadius = 0.5f;
constexpr float kLength = 1.4f;
constexpr int kUnwindFrames = 48;
constexpr int kTwistFrames = 36;
// The twist is drawn at a fifth of the lump's size under a holder scaled five times, so that the
// product's short slide in the holder's frame carries it well out of the machine toward the player.
constexpr float kTwistScale = 0.2f;
// Segments round the lump's body and its end walls (the same, so that their rims meet): a lump is
// about 120 pixels across, where 48 keep its outline within a fifth of a pixel of a circle.
constexpr int kAround = 48;

float Fract(float x) {
    return x - std::floor(x);
}

bool Save(eng::Mesh& mesh, const std::filesystem::path& file) {
    std::string error;
    if (!mesh.SaveFile(file.string(), error)) {
        std::fprintf(stderr, "make_meshes: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The angle phi (from +x toward +y) of u.
float PhiOf(float u) {
    return -2.0f * kPi * u;
}

// A soft bulge: a little wider in the middle.
float BodyRadius(float v) {
    const float z = 2.0f * v - 1.0f;
    return kRadius * (1.0f + 0.035f * (1.0f - z * z));
}

std::unique_ptr<eng::Mesh> LumpBody() {
    SurfaceBuilder b;
    b.Grid(
        kAround, 12,
        [](float u, float v) {
            const float phi = PhiOf(u), r = BodyRadius(v);
            return Vector3(r * std::cos(phi), r * std::sin(phi), (v - 0.5f) * kLength);
        },
        [](const Vector3& p, float, float) { return Vector3(p.x, p.y, 0.0f); });
    return b.Finish("LumpBody");
}

// The two end walls, gently domed.
std::unique_ptr<eng::Mesh> LumpWall() {
    SurfaceBuilder b;
    for (int side = -1; side <= 1; side += 2) {
        b.Grid(
            kAround, 4,
            [side](float u, float v) {
                const float phi = PhiOf(u), rho = v * kRadius;
                const float dome = 0.04f * (1.0f - v * v);
                return Vector3(rho * std::cos(phi), rho * std::sin(phi), side * (kLength * 0.5f + dome));
            },
            [side](const Vector3&, float, float) { return Vector3(0.0f, 0.0f, static_cast<float>(side)); },
            [](float u, float v) {
                return Vector2(0.5f + 0.5f * v * std::cos(2 * kPi * u),
                               0.5f + 0.5f * v * std::sin(2 * kPi * u));
            });
    }
    return b.Finish("LumpWall");
}

// The feeding sheet in the frame of the machine's lump holder: x toward the back of the machine, y up,
// the camera in front and above (at about 127 degrees). The sheet object itself turns by +184 degrees
// about z over 3.2 s (easing out-quad) while these frames play at 24 a second; each frame turns the
// sheet back by that angle, so that its free end always comes in from above and behind the lump and
// never hangs toward the camera over the rollers and the cube row.
constexpr float kUnwindFramerate = 24.0f;
constexpr float kSheetTurn = 184.0f;
constexpr float kSheetTurnTime = 3.2f;
// Where the free end runs, seen from the holder: under the lump, back and down between the rollers
// (out of view), so the sheet shows only as it comes up the front of the lump and over it.
constexpr float kTailAngle = -60.0f;

float SheetTurnAt(float t) {
    const float x = std::min(t / kSheetTurnTime, 1.0f);
    return kSheetTurn * (1.0f - (1.0f - x) * (1.0f - x));
}

// The sheet's centre line at arc length s from its leading edge, when a length w of it has wrapped
// round the lump: the wrapped part lies on the lump from the leading edge counter-clockwise up to the
// contact point (so the sheet is drawn in clockwise, the way the lump's surface moves), and the free
// part leaves the contact along the tangent, bending gently as it goes. Returns the point and the
// outward normal.
void SheetPoint(float s, float w, float contact, float centreRadius, Vector2& p, Vector2& n) {
    if (s <= w) {
        const float phi = contact - (w - s) / centreRadius;
        n = Vector2(std::cos(phi), std::sin(phi));
        p = n * centreRadius;
        return;
    }
    constexpr int kSteps = 12;
    constexpr float kBend = 0.22f;  // radians per unit of free length
    const float ds = (s - w) / kSteps;
    float heading = contact + 0.5f * kPi;
    Vector2 q = Vector2(std::cos(contact), std::sin(contact)) * centreRadius;
    for (int i = 0; i < kSteps; ++i) {
        heading -= 0.5f * kBend * ds;
        q += Vector2(std::cos(heading), std::sin(heading)) * ds;
        heading -= 0.5f * kBend * ds;
    }
    p = q;
    n = Vector2(std::cos(heading - 0.5f * kPi), std::sin(heading - 0.5f * kPi));
}

std::unique_ptr<eng::Mesh> UnwindFrame(int frame) {
    const float thickness = 0.05f;
    const float centre = kRadius - thickness * 0.5f;
    const float length = 2.0f * kPi * centre;
    // Eased so the sheet catches slowly and rolls up faster at the end.
    const float t = static_cast<float>(frame) / (kUnwindFrames - 1);
    const float w = length * (t * t * (3.0f - 2.0f * t));
    // The free end leaves at kTailAngle in the holder's frame: undo the sheet object's turn so far.
    const float turn = SheetTurnAt(static_cast<float>(frame) / kUnwindFramerate);
    const float contact = (kTailAngle - turn) * kPi / 180.0f - 0.5f * kPi;
    const int cols = 96;
    SurfaceBuilder b;
    for (int face = -1; face <= 1; face += 2) {
        const float off = face * thickness * 0.5f;
        b.Grid(
            cols, 4,
            [=](float u, float v) {
                Vector2 p, n;
                SheetPoint(u * length, w, contact, centre, p, n);
                p += n * off;
                return Vector3(p.x, p.y, (v - 0.5f) * kLength * 0.98f);
            },
            [=](const Vector3&, float u, float) {
                Vector2 p, n;
                SheetPoint(u * length, w, contact, centre, p, n);
                return Vector3(n * static_cast<float>(face), 0.0f);
            },
            [](float u, float v) { return Vector2(Fract(u), v); });
    }
    // The two long edges.
    for (int side = -1; side <= 1; side += 2) {
        std::vector<Vector3> inner, outer, normals;
        for (int i = 0; i <= cols; ++i) {
            Vector2 p, n;
            SheetPoint(length * i / cols, w, contact, centre, p, n);
            const float z = side * kLength * 0.49f;
            inner.push_back(Vector3(p - n * thickness * 0.5f, z));
            outer.push_back(Vector3(p + n * thickness * 0.5f, z));
            normals.push_back(Vector3(0.0f, 0.0f, static_cast<float>(side)));
        }
        b.Strip(inner, outer, normals);
    }
    return b.Finish("Unwind_" + std::to_string(frame));
}

// The lump twisting into a spiral toy: it narrows, lengthens, grows three lobes that wind round its
// axis, and rounds off its ends.
std::unique_ptr<eng::Mesh> TwistFrame(int frame) {
    const float p = static_cast<float>(frame) / (kTwistFrames - 1);
    const float e = p * p * (3.0f - 2.0f * p);
    const float radius = kRadius * (1.0f - 0.5f * e);
    const float length = kLength * (1.0f + 0.3f * e);
    const float lobes = 0.42f * e;
    const float turns = 2.25f * e;
    const float k = 40.0f * (1.0f - e) + 3.0f * e;  // end profile: flat at first, round at the end
    SurfaceBuilder b;
    auto P = [=](float u, float v) {
        const float phi = PhiOf(u);
        const float z = (v - 0.5f) * length;
        const float zn = std::fabs(2.0f * v - 1.0f);
        const float taper = std::pow(std::max(0.0f, 1.0f - std::pow(zn, k)), 1.0f / k);
        const float wind = 2.0f * kPi * turns * v;
        const float rho = radius * taper * (1.0f + lobes * std::cos(3.0f * (phi - wind)));
        return Vector3(rho * std::cos(phi), rho * std::sin(phi), z);
    };
    // Outward is the grid's own orientation (u runs clockwise, v along +z, so -du x dv points out):
    // a hint from the axis would point inward on the steep flanks of the lobes near the ends, turning
    // those faces away from the camera (holes).
    b.Grid(48, 72, P, [&P](const Vector3&, float u, float v) {
        const float h = 1e-3f;
        const Vector3 du = P(std::min(u + h, 1.0f), v) - P(std::max(u - h, 0.0f), v);
        const Vector3 dv = P(u, std::min(v + h, 1.0f)) - P(u, std::max(v - h, 0.0f));
        const Vector3 out = -glm::cross(du, dv);
        return glm::length(out) > 1e-12f ? out : Vector3(0.0f, 0.0f, v < 0.5f ? -1.0f : 1.0f);
    });
    auto mesh = b.Finish("Twist_" + std::to_string(frame));
    for (Vector3& q : mesh->EditVertices()) q *= kTwistScale;
    return mesh;
}

// The restoring phase's damaged toy: a round, friendly silicone bear sitting up, about 1.4 units tall
// with its feet at y = 0, facing -z (toward a camera in front of it). Smooth ellipsoid parts, their
// colours baked into the vertices: a cream body, a lighter muzzle and belly, dark eyes and nose. The
// dents are carved at run time, where the designer puts the places.
struct BearPart {
    Vector3 centre, radii;
    int cols, rows;
    eng::Color color;
};

std::unique_ptr<eng::Mesh> RestoreBear() {
    const eng::Color cream{0.97f, 0.9f, 0.8f, 1.0f}, light{1.0f, 0.97f, 0.92f, 1.0f},
        dark{0.16f, 0.12f, 0.14f, 1.0f};
    const BearPart parts[] = {
        {{0.0f, 0.44f, 0.0f}, {0.42f, 0.45f, 0.38f}, 112, 72, cream},      // body
        {{0.0f, 0.42f, -0.2f}, {0.27f, 0.3f, 0.2f}, 80, 56, light},       // belly
        {{0.0f, 1.05f, 0.0f}, {0.34f, 0.31f, 0.31f}, 112, 72, cream},      // head
        {{-0.25f, 1.3f, 0.04f}, {0.11f, 0.11f, 0.07f}, 24, 16, cream},    // ears
        {{0.25f, 1.3f, 0.04f}, {0.11f, 0.11f, 0.07f}, 24, 16, cream},
        {{0.0f, 0.98f, -0.27f}, {0.13f, 0.1f, 0.08f}, 32, 20, light},     // muzzle
        {{0.0f, 1.02f, -0.345f}, {0.045f, 0.032f, 0.025f}, 16, 10, dark}, // nose
        {{-0.12f, 1.12f, -0.28f}, {0.035f, 0.04f, 0.02f}, 16, 10, dark},  // eyes
        {{0.12f, 1.12f, -0.28f}, {0.035f, 0.04f, 0.02f}, 16, 10, dark},
        {{-0.4f, 0.55f, -0.05f}, {0.11f, 0.2f, 0.11f}, 40, 28, cream},    // arms
        {{0.4f, 0.55f, -0.05f}, {0.11f, 0.2f, 0.11f}, 40, 28, cream},
        {{-0.22f, 0.12f, -0.2f}, {0.14f, 0.12f, 0.17f}, 24, 16, cream},   // feet
        {{0.22f, 0.12f, -0.2f}, {0.14f, 0.12f, 0.17f}, 24, 16, cream},
    };
    SurfaceBuilder b;
    std::vector<eng::Color> colors;
    for (const BearPart& part : parts) {
        b.Grid(
            part.cols, part.rows,
            [&part](float u, float v) {
                const float phi = 2.0f * kPi * u, theta = kPi * v;
                return part.centre + Vector3(part.radii.x * std::sin(theta) * std::cos(phi),
                                             part.radii.y * std::cos(theta),
                                             part.radii.z * std::sin(theta) * std::sin(phi));
            },
            [&part](const Vector3& p, float, float) { return (p - part.centre) / (part.radii * part.radii); });
        colors.insert(colors.end(), static_cast<size_t>((part.cols + 1) * (part.rows + 1)), part.color);
    }
    auto mesh = b.Finish("RestoreBear");
    mesh->SetColors(std::move(colors));
    return mesh;
}

std::string Numbered(const char* stem, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s_%02d.mesh", stem, i);
    return buf;
}

}  // namespace

// What hides the shop floor from every camera of the shop (Game.json), in world units: the counter's
// foot (x -3.6 to 3.6, z -1.5 to 3, with rounded edges of 1.08 in x and 0.675 in z) less 0.3 on every
// side, which keeps it inside the rounded corners; the walkway, a plane just over the floor (x -6.5 to
// 6.5, z 3.5 to 10.1), less 0.1; and what lies behind the back wall (x -7 to 7 at z 9.65), from 0.1
// behind it. The floor and its grout leave these out, so the rasteriser never touches them.
struct FloorRect {
    float x0, z0, x1, z1;
};
constexpr FloorRect kHiddenFloor[] = {
    {-3.3f, -1.2f, 3.3f, 2.7f}, {-6.4f, 3.6f, 6.4f, 10.0f}, {-6.9f, 9.75f, 6.9f, 100.0f}};

// [a, b] less every interval of `cut`, in order.
std::vector<std::pair<float, float>> Subtract(float a, float b, std::vector<std::pair<float, float>> cut) {
    std::sort(cut.begin(), cut.end());
    std::vector<std::pair<float, float>> out;
    for (const auto& [c0, c1] : cut) {
        if (c1 <= a || c0 >= b) continue;
        if (c0 > a) out.push_back({a, c0});
        a = std::max(a, c1);
    }
    if (a < b) out.push_back({a, b});
    return out;
}

// A flat face up over [x0, x1] x [z0, z1] of `b`, uv as the engine's Plane (0 to 1 over its 10 x 10;
// the grout, untextured, takes them as they come).
void FloorCell(SurfaceBuilder& b, float x0, float z0, float x1, float z1) {
    b.Grid(
        1, 1, [=](float u, float v) { return Vector3(x0 + (x1 - x0) * u, 0.0f, z0 + (z1 - z0) * v); },
        [](const Vector3&, float, float) { return Vector3(0, 1, 0); },
        [=](float u, float v) { return Vector2((x0 + (x1 - x0) * u) / 10.0f + 0.5f, (z0 + (z1 - z0) * v) / 10.0f + 0.5f); });
}

// The shop floor (Game.json: "Floor", the engine's 10 x 10 plane scaled 3 at z 4: x -15 to 15, z -11
// to 19), in the object's own units, less the hidden rectangles. Cut along every rectangle's edges
// into cells that share their corners, so no pixel falls between two cells.
std::unique_ptr<eng::Mesh> ShopFloor() {
    constexpr float kScale = 3.0f, kZ = 4.0f, kHalf = 15.0f;
    std::vector<float> xs = {-kHalf, kHalf}, zs = {kZ - kHalf, kZ + kHalf};
    for (const FloorRect& r : kHiddenFloor) {
        xs.insert(xs.end(), {r.x0, r.x1});
        zs.insert(zs.end(), {r.z0, r.z1});
    }
    auto prepare = [](std::vector<float>& v, float lo, float hi) {
        for (float& x : v) x = std::clamp(x, lo, hi);
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    prepare(xs, -kHalf, kHalf);
    prepare(zs, kZ - kHalf, kZ + kHalf);
    SurfaceBuilder b;
    for (size_t j = 0; j + 1 < zs.size(); ++j)
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const float cx = 0.5f * (xs[i] + xs[i + 1]), cz = 0.5f * (zs[j] + zs[j + 1]);
            bool hidden = false;
            for (const FloorRect& r : kHiddenFloor) hidden = hidden || (cx > r.x0 && cx < r.x1 && cz > r.z0 && cz < r.z1);
            if (!hidden)
                FloorCell(b, xs[i] / kScale, (zs[j] - kZ) / kScale, xs[i + 1] / kScale, (zs[j + 1] - kZ) / kScale);
        }
    return b.Finish("ShopFloor");
}

// The grout between the shop floor's square tiles: thin flat strips facing up, a tile of 0.75 units,
// over the part of the floor the camera sees (x -9 to 9, z -6 to 10) less the hidden rectangles.
// Drawn over a plain floor, the grid costs a few hundred triangles instead of a texture fetch for
// every floor pixel.
std::unique_ptr<eng::Mesh> FloorGrout() {
    constexpr float kTile = 0.75f, kHalfWidth = 0.018f;
    constexpr float x0 = -9.0f, x1 = 9.0f, z0 = -6.0f, z1 = 10.0f;
    SurfaceBuilder b;
    // The stretches of a strip from `a` to `b` along one axis, at `c` +- the half width across it, that
    // no hidden rectangle covers its whole width.
    auto visible = [&](float c, float a, float b, bool alongZ) {
        std::vector<std::pair<float, float>> cut;
        for (const FloorRect& r : kHiddenFloor) {
            const float lo = alongZ ? r.x0 : r.z0, hi = alongZ ? r.x1 : r.z1;
            if (c - kHalfWidth >= lo && c + kHalfWidth <= hi) cut.push_back(alongZ ? std::pair{r.z0, r.z1} : std::pair{r.x0, r.x1});
        }
        return Subtract(a, b, cut);
    };
    for (float x = x0; x <= x1 + 1e-3f; x += kTile)
        for (const auto& [a, c] : visible(x, z0, z1, true)) FloorCell(b, x - kHalfWidth, a, x + kHalfWidth, c);
    for (float z = z0; z <= z1 + 1e-3f; z += kTile)
        for (const auto& [a, c] : visible(z, x0, x1, false)) FloorCell(b, a, z - kHalfWidth, c, z + kHalfWidth);
    return b.Finish("FloorGrout");
}

// A blob shadow's quad (as the engine's Quad: 1 x 1 in x and y, facing -z, uv = position + 0.5) with
// a rectangle cut out of it, for a shadow under an object that hides the rectangle: the rasteriser
// then blends only the rim that shows. Eight cells around the hole, sharing their corners exactly.
std::unique_ptr<eng::Mesh> ShadowRim(const char* name, Vector2 holeMin, Vector2 holeMax) {
    const float xs[4] = {-0.5f, holeMin.x, holeMax.x, 0.5f}, ys[4] = {-0.5f, holeMin.y, holeMax.y, 0.5f};
    SurfaceBuilder b;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1) continue;
            const float x0 = xs[i], x1 = xs[i + 1], y0 = ys[j], y1 = ys[j + 1];
            b.Grid(
                1, 1, [=](float u, float v) { return Vector3(x0 + (x1 - x0) * u, y0 + (y1 - y0) * v, 0.0f); },
                [](const Vector3&, float, float) { return Vector3(0, 0, -1); },
                [=](float u, float v) { return Vector2(x0 + (x1 - x0) * u + 0.5f, y0 + (y1 - y0) * v + 0.5f); });
        }
    return b.Finish(name);
}

// The counter's shadow in the shop (Game.json: "CounterShadow", a quad of 8.8 x 6.2 at z 0.6 turned to
// lie on the floor, its y along the world's z; the counter's foot spans x -3.6 to 3.6 and z -1.5 to 3,
// with rounded edges of 1.08 in x and 0.675 in z). The hole is the part of the foot the counter hides
// from the shop's cameras: its rectangle less 0.3 on every side (inside the rounded corners).
std::unique_ptr<eng::Mesh> CounterShadow() {
    constexpr float kW = 8.8f, kD = 6.2f, kZ = 0.6f;
    return ShadowRim("CounterShadow", Vector2(-3.3f / kW, (-1.2f - kZ) / kD), Vector2(3.3f / kW, (2.7f - kZ) / kD));
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_meshes OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    bool ok = Save(*LumpBody(), out / "LumpBody.mesh") && Save(*LumpWall(), out / "LumpWall.mesh") &&
              Save(*RestoreBear(), out / "RestoreBear.mesh") && Save(*FloorGrout(), out / "FloorGrout.mesh") &&
              Save(*ShopFloor(), out / "ShopFloor.mesh") && Save(*CounterShadow(), out / "CounterShadow.mesh");
    for (int i = 0; ok && i < kUnwindFrames; ++i) ok = Save(*UnwindFrame(i), out / Numbered("Unwind", i));
    for (int i = 0; ok && i < kTwistFrames; ++i) ok = Save(*TwistFrame(i), out / Numbered("Twist", i));
    return ok ? 0 : 1;
}
