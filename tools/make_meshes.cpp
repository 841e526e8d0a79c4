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

// The grout between the shop floor's square tiles: thin flat strips facing up, a tile of 0.75 units,
// over the part of the floor the camera sees (x -9 to 9, z -6 to 10). Drawn over a plain floor, the
// grid costs a few hundred triangles instead of a texture fetch for every floor pixel.
std::unique_ptr<eng::Mesh> FloorGrout() {
    constexpr float kTile = 0.75f, kHalfWidth = 0.018f;
    constexpr float x0 = -9.0f, x1 = 9.0f, z0 = -6.0f, z1 = 10.0f;
    SurfaceBuilder b;
    auto strip = [&](float ax, float az, float bx, float bz) {
        b.Grid(1, 1, [=](float u, float v) { return Vector3(ax + (bx - ax) * u, 0.0f, az + (bz - az) * v); },
               [](const Vector3&, float, float) { return Vector3(0, 1, 0); });
    };
    for (float x = x0; x <= x1 + 1e-3f; x += kTile) strip(x - kHalfWidth, z0, x + kHalfWidth, z1);
    for (float z = z0; z <= z1 + 1e-3f; z += kTile) strip(x0, z - kHalfWidth, x1, z + kHalfWidth);
    return b.Finish("FloorGrout");
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_meshes OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    bool ok = Save(*LumpBody(), out / "LumpBody.mesh") && Save(*LumpWall(), out / "LumpWall.mesh") &&
              Save(*RestoreBear(), out / "RestoreBear.mesh") && Save(*FloorGrout(), out / "FloorGrout.mesh");
    for (int i = 0; ok && i < kUnwindFrames; ++i) ok = Save(*UnwindFrame(i), out / Numbered("Unwind", i));
    for (int i = 0; ok && i < kTwistFrames; ++i) ok = Save(*TwistFrame(i), out / Numbered("Twist", i));
    return ok ? 0 : 1;
}
