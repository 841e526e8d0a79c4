// Writes the shop's customer character models: four body styles (trousers, skirt, dress, broad), each
// a model template whose CustomerLook lists what a customer may wear on it (heads with nine hair
// styles, with or without glasses; long or short sleeves; legs; palettes of skin, hair and clothes
// colours), combined per customer at run time.
//   make_characters OUTDIR
// OUTDIR/*.mesh (one mesh per joint and variant), Character0..3.json (model templates, which the
// customer template nests) and materials/Customer.json. The hierarchy is the one the customer
// animator drives: Body (waist at 0.95, with Head, ArmL and ArmR pivoting at the shoulders) and LegL,
// LegR pivoting at the hips; ArmR/CarryPoint is where a carried toy sits in the right hand.
//
// Every joint is one mesh drawn with one per-customer material ("Customer/Palette"): a vertex's
// colour names its palette slot in alpha (fixed, skin, hair, top, bottom, shoes, accent) and a shade in
// rgb, so a customer is six draws whatever it wears.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "SurfaceBuilder.h"

namespace {

using eng::Vector3;
using json = nlohmann::ordered_json;
using tools::SurfaceBuilder;

constexpr float kPi = std::numbers::pi_v<float>;

// Palette slots, as the shader reads them from a vertex colour's alpha (slot / 7).
enum Slot { kFixed = 0, kSkin, kHair, kTop, kBottom, kShoes, kAccent };

struct Rgb {
    float r, g, b;
};

// ---- palettes (designer data: chosen to stay apart from one another and from the cream floor) ----

const Rgb kSkinTones[] = {{0.98f, 0.82f, 0.70f}, {0.93f, 0.72f, 0.56f}, {0.80f, 0.58f, 0.42f},
                          {0.66f, 0.45f, 0.31f}, {0.50f, 0.33f, 0.23f}, {0.36f, 0.24f, 0.17f}};
const Rgb kHairColors[] = {{0.10f, 0.08f, 0.08f}, {0.32f, 0.19f, 0.10f}, {0.58f, 0.34f, 0.16f},
                           {0.95f, 0.78f, 0.38f}, {0.78f, 0.30f, 0.12f}, {0.72f, 0.72f, 0.74f},
                           {0.55f, 0.20f, 0.58f}, {0.20f, 0.50f, 0.80f}};
const Rgb kTopColors[] = {{0.90f, 0.26f, 0.28f}, {0.22f, 0.62f, 0.52f}, {0.32f, 0.44f, 0.90f},
                          {0.98f, 0.62f, 0.18f}, {0.62f, 0.36f, 0.80f}, {0.95f, 0.86f, 0.30f},
                          {0.30f, 0.72f, 0.30f}, {0.96f, 0.52f, 0.66f}, {0.18f, 0.70f, 0.86f},
                          {0.95f, 0.95f, 0.95f}, {0.56f, 0.32f, 0.22f}, {0.26f, 0.28f, 0.36f}};
const Rgb kBottomColors[] = {{0.22f, 0.30f, 0.55f}, {0.25f, 0.25f, 0.28f}, {0.45f, 0.32f, 0.22f},
                             {0.30f, 0.45f, 0.30f}, {0.60f, 0.55f, 0.48f}, {0.52f, 0.18f, 0.24f},
                             {0.35f, 0.52f, 0.70f}};
const Rgb kShoeColors[] = {{0.14f, 0.14f, 0.16f}, {0.38f, 0.22f, 0.13f}, {0.88f, 0.88f, 0.90f},
                           {0.75f, 0.20f, 0.20f}, {0.20f, 0.30f, 0.55f}};
const Rgb kAccentColors[] = {{0.95f, 0.80f, 0.20f}, {0.85f, 0.20f, 0.25f}, {0.20f, 0.55f, 0.85f},
                             {0.95f, 0.95f, 0.95f}, {0.30f, 0.70f, 0.40f}, {0.15f, 0.15f, 0.18f}};

// ---- geometry ----------------------------------------------------------------------------------

// Customers are a few dozen pixels across: their surfaces use about as many segments as keep the
// silhouette within half a pixel of a smooth one (20 around a torso 70 pixels wide).
constexpr int kAround = 20;

glm::mat4 Place(Vector3 at, Vector3 scale, Vector3 eulerDegrees = Vector3(0.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(eulerDegrees.y), Vector3(0, 1, 0));
    m = glm::rotate(m, glm::radians(eulerDegrees.x), Vector3(1, 0, 0));
    m = glm::rotate(m, glm::radians(eulerDegrees.z), Vector3(0, 0, 1));
    return glm::scale(m, scale);
}

// One joint's mesh, painted part by part.
class Painter {
public:
    void Add(const eng::Mesh& part, const glm::mat4& xf, Slot slot, Rgb shade = {1, 1, 1}) {
        const uint32_t base = static_cast<uint32_t>(v_.size());
        const glm::mat3 normalXf = glm::transpose(glm::inverse(glm::mat3(xf)));
        const bool mirrored = glm::determinant(glm::mat3(xf)) < 0.0f;
        const eng::Color c(shade.r, shade.g, shade.b, static_cast<float>(slot) / 7.0f);
        for (size_t i = 0; i < part.vertices().size(); ++i) {
            v_.push_back(Vector3(xf * glm::vec4(part.vertices()[i], 1.0f)));
            const Vector3 n = i < part.normals().size() ? normalXf * part.normals()[i] : Vector3(0, 1, 0);
            n_.push_back(glm::length(n) > 0.0f ? glm::normalize(n) : Vector3(0, 1, 0));
            c_.push_back(c);
        }
        const auto& t = part.triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            idx_.push_back(base + t[i]);
            idx_.push_back(base + (mirrored ? t[i + 2] : t[i + 1]));
            idx_.push_back(base + (mirrored ? t[i + 1] : t[i + 2]));
        }
    }
    void Add(const std::unique_ptr<eng::Mesh>& part, const glm::mat4& xf, Slot slot, Rgb shade = {1, 1, 1}) {
        Add(*part, xf, slot, shade);
    }
    bool Save(const std::filesystem::path& file) {
        eng::Mesh m;
        m.SetName(file.stem().string());
        m.SetVertices(std::move(v_));
        m.SetNormals(std::move(n_));
        m.SetColors(std::move(c_));
        m.SetTriangles(std::move(idx_));
        v_.clear(), n_.clear(), c_.clear(), idx_.clear();
        std::string error;
        if (!m.SaveFile(file.string(), error)) {
            std::fprintf(stderr, "make_characters: %s\n", error.c_str());
            return false;
        }
        return true;
    }

private:
    std::vector<Vector3> v_, n_;
    std::vector<eng::Color> c_;
    std::vector<uint32_t> idx_;
};

// A surface of revolution about y: radius r(v) at height y(v), v from bottom (0) to top (1).
std::unique_ptr<eng::Mesh> Lathe(int rows, const std::function<float(float)>& radius,
                                 const std::function<float(float)>& height, float depth = 1.0f) {
    SurfaceBuilder b;
    b.Grid(
        kAround, rows,
        [&](float u, float v) {
            const float a = 2.0f * kPi * u, r = radius(v);
            return Vector3(r * std::cos(a), height(v), -r * std::sin(a) * depth);
        },
        [](const Vector3& p, float, float) { return Vector3(p.x, 0.0f, p.z); });
    return b.Finish("Lathe");
}

// Waist (0) to neck (1): hips, a slight waist, shoulders rounding in to the neck; `belly` rounds the
// middle out.
std::unique_ptr<eng::Mesh> Torso(float belly) {
    return Lathe(
        14,
        [belly](float v) {
            if (v > 0.82f) {
                const float t = (v - 0.82f) / 0.18f;
                return 0.08f + 0.17f * std::sqrt(std::max(0.0f, 1.0f - t * t));
            }
            return 0.21f + 0.04f * v + belly * std::sin(v / 0.82f * kPi);
        },
        [](float v) { return -0.08f + 0.53f * v; });
}

// A skirt flaring from the waist (radius top) to its hem (radius bottom), `length` long, hollow
// below (a closed top ring).
std::unique_ptr<eng::Mesh> Skirt(float top, float bottom, float length) {
    return Lathe(
        4, [top, bottom](float v) { return v >= 1.0f ? 0.0f : bottom + (top - bottom) * v; },
        [length](float v) { return v >= 1.0f ? 0.0f : -length + length * v; });
}

// A dome over the top of the head (radius 0.2), down to `lowBack` radians below the equator at the
// back and `lowFront` at the front (negative: above the equator); `puff` swells the back.
std::unique_ptr<eng::Mesh> HairDome(float lowBack, float lowFront, float puff, float radius = 0.2f) {
    SurfaceBuilder b;
    b.Grid(
        kAround, 8,
        [=](float u, float v) {
            const float a = 2.0f * kPi * u;
            const float front = 0.5f - 0.5f * std::sin(a);  // 1 at the front (+z), 0 at the back
            const float low = lowFront * front + lowBack * (1.0f - front);
            const float phi = -low + (0.5f * kPi + low) * v;
            const float r = radius + puff * (1.0f - front) * (1.0f - v);
            return Vector3(r * std::cos(phi) * std::cos(a), r * std::sin(phi) + 0.01f,
                           -r * std::cos(phi) * std::sin(a));
        },
        [](const Vector3& p, float, float) { return p; });
    return b.Finish("Hair");
}

// A ball of curls: a sphere whose radius ripples.
std::unique_ptr<eng::Mesh> Curls(float radius) {
    SurfaceBuilder b;
    b.Grid(
        kAround, 10,
        [radius](float u, float v) {
            const float a = 2.0f * kPi * u, phi = -0.5f * kPi + kPi * v;
            const float r = radius * (1.0f + 0.07f * std::sin(7.0f * a) * std::sin(5.0f * kPi * v));
            return Vector3(r * std::cos(phi) * std::cos(a), r * std::sin(phi), -r * std::cos(phi) * std::sin(a));
        },
        [](const Vector3& p, float, float) { return p; });
    return b.Finish("Curls");
}

struct Primitives {
    std::unique_ptr<eng::Mesh> sphere = eng::Mesh::Primitive("SmallSphere");
    std::unique_ptr<eng::Mesh> tiny = eng::Mesh::Sphere(0.5f, 5, 8);  // eyes, a few pixels across
    std::unique_ptr<eng::Mesh> capsule = eng::Mesh::Primitive("SmallCapsule");
    std::unique_ptr<eng::Mesh> cylinder = eng::Mesh::Cylinder(0.5f, 2.0f, 16);
    std::unique_ptr<eng::Mesh> ring = eng::Mesh::Torus(0.5f, 0.08f, 14, 6);
};

// ---- heads ------------------------------------------------------------------------------------

const char* const kHairStyles[] = {"Short", "Long", "Bun", "Ponytail", "Curly", "Cap", "Bob", "Spiky", "Bald"};

void Face(Painter& p, const Primitives& k) {
    const Rgb white{1, 1, 1}, dark{0.08f, 0.06f, 0.06f}, mouth{0.70f, 0.22f, 0.26f};
    p.Add(k.sphere, Place({0, 0, 0}, {0.38f, 0.4f, 0.37f}), kSkin);
    p.Add(k.tiny, Place({-0.07f, 0.05f, 0.165f}, {0.1f, 0.11f, 0.05f}), kFixed, white);
    p.Add(k.tiny, Place({0.07f, 0.05f, 0.165f}, {0.1f, 0.11f, 0.05f}), kFixed, white);
    p.Add(k.tiny, Place({-0.068f, 0.045f, 0.188f}, {0.06f, 0.07f, 0.03f}), kFixed, dark);
    p.Add(k.tiny, Place({0.068f, 0.045f, 0.188f}, {0.06f, 0.07f, 0.03f}), kFixed, dark);
    p.Add(k.tiny, Place({0, -0.01f, 0.19f}, {0.055f, 0.055f, 0.055f}), kSkin, {0.96f, 0.9f, 0.88f});
    p.Add(k.tiny, Place({0, -0.08f, 0.168f}, {0.1f, 0.035f, 0.04f}), kFixed, mouth);
    p.Add(k.tiny, Place({-0.185f, 0.0f, 0.0f}, {0.05f, 0.08f, 0.06f}), kSkin);  // ears
    p.Add(k.tiny, Place({0.185f, 0.0f, 0.0f}, {0.05f, 0.08f, 0.06f}), kSkin);
}

// Fringes end above the eyes (whites up to y 0.105: 0.5 rad above the equator of the hair's dome).
void Hair(Painter& p, const Primitives& k, const std::string& style) {
    const glm::mat4 at = Place({0, 0.02f, -0.01f}, {1, 1, 1});
    if (style == "Short") {
        p.Add(HairDome(0.15f, -0.5f, 0.0f), at, kHair);
    } else if (style == "Long") {
        p.Add(HairDome(1.1f, -0.5f, 0.06f), at, kHair);
    } else if (style == "Bun") {
        p.Add(HairDome(0.35f, -0.55f, 0.0f), at, kHair);
        p.Add(k.sphere, Place({0, 0.2f, -0.1f}, {0.16f, 0.16f, 0.16f}), kHair);
    } else if (style == "Ponytail") {
        p.Add(HairDome(0.3f, -0.5f, 0.0f), at, kHair);
        p.Add(k.sphere, Place({0, 0.1f, -0.2f}, {0.07f, 0.07f, 0.07f}), kAccent);  // the band
        p.Add(k.capsule, Place({0, -0.02f, -0.25f}, {0.11f, 0.13f, 0.1f}, {-20, 0, 0}), kHair);
    } else if (style == "Curly") {
        // Far enough back and up that the eyes (z 0.165 at y 0.05) stay clear.
        p.Add(Curls(0.225f), Place({0, 0.09f, -0.085f}, {1, 1, 1}), kHair);
    } else if (style == "Cap") {
        p.Add(HairDome(0.2f, -0.5f, 0.0f), at, kHair);
        p.Add(HairDome(-0.05f, -0.4f, 0.0f, 0.212f), Place({0, 0.03f, -0.01f}, {1, 1, 1}), kAccent);
        p.Add(k.cylinder, Place({0, 0.1f, 0.15f}, {0.3f, 0.012f, 0.22f}), kAccent, {0.85f, 0.85f, 0.85f});
    } else if (style == "Bob") {
        p.Add(HairDome(0.75f, -0.5f, 0.03f, 0.21f), at, kHair);
    } else if (style == "Spiky") {
        p.Add(HairDome(0.1f, -0.55f, 0.0f), at, kHair);
        for (int i = 0; i < 5; ++i) {
            const float x = -0.1f + 0.05f * static_cast<float>(i);
            p.Add(k.capsule, Place({x, 0.2f, 0.02f - 0.02f * static_cast<float>(i % 2)}, {0.06f, 0.05f, 0.06f},
                                   {-10, 0, -x * 120.0f}),
                  kHair);
        }
    } else if (style == "Bald") {
        // A fringe round the back and a beard (the mouth stays clear).
        p.Add(HairDome(0.45f, 0.25f, 0.0f, 0.195f), Place({0, -0.02f, -0.012f}, {1, 0.55f, 1}), kHair);
        p.Add(k.sphere, Place({0, -0.13f, 0.1f}, {0.26f, 0.12f, 0.17f}), kHair);
    }
}

void Glasses(Painter& p, const Primitives& k) {
    const Rgb frame{0.12f, 0.12f, 0.14f};
    for (float x : {-0.07f, 0.07f})
        p.Add(k.ring, Place({x, 0.05f, 0.2f}, {0.1f, 0.05f, 0.1f}, {90, 0, 0}), kFixed, frame);
    p.Add(k.cylinder, Place({0, 0.055f, 0.205f}, {0.012f, 0.02f, 0.012f}, {0, 0, 90}), kFixed, frame);
}

// ---- bodies, arms, legs ----------------------------------------------------------------------

struct BodyStyle {
    const char* name;
    float width;  // torso width factor (the shoulders follow)
    float belly;
    enum { kTrousers, kSkirt, kDress } bottom;
    std::vector<const char*> legs;  // leg meshes a customer of this body may wear
    bool beards;                    // may wear the bald head with a beard
};

const BodyStyle kBodies[] = {
    {"Character0", 1.0f, 0.0f, BodyStyle::kTrousers, {"LegTrousers", "LegShorts"}, true},
    {"Character1", 0.92f, 0.0f, BodyStyle::kSkirt, {"LegBare", "LegTights"}, false},
    {"Character2", 0.95f, 0.0f, BodyStyle::kDress, {"LegBare", "LegTights"}, false},
    {"Character3", 1.08f, 0.035f, BodyStyle::kTrousers, {"LegTrousers", "LegShorts"}, true},
};

void Body(Painter& p, const Primitives& k, const BodyStyle& s) {
    const float w = s.width;
    p.Add(Torso(s.belly), Place({0, 0, 0}, {w, 1, 0.8f}), kTop);
    p.Add(k.cylinder, Place({0, 0.46f, 0}, {0.12f, 0.05f, 0.12f}), kSkin);
    switch (s.bottom) {
        case BodyStyle::kTrousers:
            // Hips close the gap between the torso and the legs' tops; a belt between.
            p.Add(k.cylinder, Place({0, -0.22f, 0}, {0.42f * w, 0.16f, 0.34f}), kBottom);
            p.Add(k.cylinder, Place({0, -0.07f, 0}, {0.43f * w, 0.025f, 0.35f}), kAccent);
            break;
        case BodyStyle::kSkirt:
            p.Add(Skirt(0.21f, 0.29f, 0.32f), Place({0, -0.06f, 0}, {w, 1, 0.85f}), kBottom);
            break;
        case BodyStyle::kDress:
            p.Add(Skirt(0.22f, 0.31f, 0.36f), Place({0, -0.06f, 0}, {w, 1, 0.85f}), kTop);
            p.Add(k.cylinder, Place({0, 0.43f, 0}, {0.2f, 0.02f, 0.17f}), kAccent);  // collar
            break;
    }
}

bool Arm(Painter& p, const Primitives& k, bool shortSleeve, const std::filesystem::path& file) {
    if (shortSleeve) {
        p.Add(k.capsule, Place({0, -0.085f, 0}, {0.15f, 0.115f, 0.15f}), kTop);
        p.Add(k.capsule, Place({0, -0.26f, 0}, {0.1f, 0.14f, 0.1f}), kSkin);
    } else {
        p.Add(k.capsule, Place({0, -0.17f, 0}, {0.14f, 0.2f, 0.14f}), kTop);
    }
    p.Add(k.sphere, Place({0, -0.42f, 0}, {0.11f, 0.12f, 0.11f}), kSkin);
    return p.Save(file);
}

bool Leg(Painter& p, const Primitives& k, const std::string& kind, const std::filesystem::path& file) {
    if (kind == "LegTrousers") {
        p.Add(k.capsule, Place({0, -0.26f, 0}, {0.15f, 0.29f, 0.15f}), kBottom);
    } else if (kind == "LegShorts") {
        p.Add(k.capsule, Place({0, -0.12f, 0}, {0.16f, 0.15f, 0.16f}), kBottom);
        p.Add(k.capsule, Place({0, -0.32f, 0}, {0.12f, 0.21f, 0.12f}), kSkin);
    } else if (kind == "LegTights") {
        p.Add(k.capsule, Place({0, -0.26f, 0}, {0.13f, 0.29f, 0.13f}), kAccent, {0.8f, 0.8f, 0.8f});
    } else {
        p.Add(k.capsule, Place({0, -0.26f, 0}, {0.13f, 0.29f, 0.13f}), kSkin);
    }
    p.Add(k.sphere, Place({0, -0.52f, 0.04f}, {0.15f, 0.09f, 0.24f}), kShoes);
    return p.Save(file);
}

// ---- templates -------------------------------------------------------------------------------

json V(float x, float y, float z) {
    return {{"x", x}, {"y", y}, {"z", z}};
}

json Colors(const Rgb* c, size_t n) {
    json a = json::array();
    for (size_t i = 0; i < n; ++i) a.push_back({{"r", c[i].r}, {"g", c[i].g}, {"b", c[i].b}, {"a", 1}});
    return a;
}
template <size_t N>
json Colors(const Rgb (&c)[N]) {
    return Colors(c, N);
}

const std::string kDir = "generated/characters/";
const std::string kMaterial = kDir + "materials/Customer.json";

json Drawn(const std::string& name, const std::string& id, const std::string& mesh, json position,
           json children = json::array()) {
    json o = {{"name", name}, {"position", position}};
    o["components"] = json::array(
        {{{"type", "MeshFilter"}, {"id", id}, {"fields", {{"mesh", mesh}}}},
         {{"type", "MeshRenderer"}, {"id", id + "R"}, {"fields", {{"materials", json::array({kMaterial})}}}}});
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

json MeshList(const std::vector<std::string>& names) {
    json a = json::array();
    for (const auto& n : names) a.push_back(kDir + n + ".mesh");
    return a;
}

json Model(const BodyStyle& s) {
    const float shoulder = 0.28f * s.width;
    std::vector<std::string> heads, glasses, legs;
    for (const char* h : kHairStyles) {
        if (!s.beards && std::string(h) == "Bald") continue;
        heads.push_back(std::string("Head") + h);
        glasses.push_back(std::string("Head") + h + "Glasses");
    }
    for (const char* l : s.legs) legs.push_back(l);
    const std::string head = kDir + heads[0] + ".mesh", arm = kDir + "ArmLong.mesh", leg = kDir + legs[0] + ".mesh";

    json armR = Drawn("ArmR", "armR", arm, V(shoulder, 0.35f, 0),
                      json::array({{{"name", "CarryPoint"}, {"id", "carry"}, {"position", V(0, -0.46f, 0.05f)}}}));
    json body = Drawn("Body", "body", kDir + s.name + "Body.mesh", V(0, 0.95f, 0),
                      json::array({Drawn("Head", "head", head, V(0, 0.55f, 0)),
                                   Drawn("ArmL", "armL", arm, V(-shoulder, 0.35f, 0)), armR}));
    auto refs = [](std::initializer_list<const char*> ids) {
        json a = json::array();
        for (const char* id : ids) a.push_back({{"ref", id}});
        return a;
    };
    json look = {{"type", "CustomerLook"},
                 {"fields",
                  {{"heads", MeshList(heads)},
                   {"headsWithGlasses", MeshList(glasses)},
                   {"arms", MeshList({"ArmLong", "ArmShort"})},
                   {"legs", MeshList(legs)},
                   {"skinTones", Colors(kSkinTones)},
                   {"hairColors", Colors(kHairColors)},
                   {"topColors", Colors(kTopColors)},
                   {"bottomColors", Colors(kBottomColors)},
                   {"shoeColors", Colors(kShoeColors)},
                   {"accentColors", Colors(kAccentColors)},
                   {"glassesChance", 0.25f},
                   {"head", {{"ref", "head"}}},
                   {"armFilters", refs({"armL", "armR"})},
                   {"legFilters", refs({"legL", "legR"})},
                   {"renderers", refs({"bodyR", "headR", "armLR", "armRR", "legLR", "legRR"})},
                   {"carryPoint", {{"ref", "carry"}}}}}};
    json root = {{"name", s.name},
                 {"components", json::array({{{"type", "Animator"}, {"fields", {{"controller", "animation/Customer.json"}}}},
                                             {{"type", "HighlightEffect"}},
                                             look})},
                 {"children", json::array({body, Drawn("LegL", "legL", leg, V(-0.11f, 0.55f, 0)),
                                           Drawn("LegR", "legR", leg, V(0.11f, 0.55f, 0))})}};
    return {{"root", root}};
}

bool WriteJson(const json& j, const std::filesystem::path& file) {
    std::ofstream out(file);
    out << j.dump(1) << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_characters OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out / "materials");
    const Primitives k;
    Painter p;
    bool ok = true;
    for (const char* style : kHairStyles) {
        for (bool glasses : {false, true}) {
            Face(p, k);
            Hair(p, k, style);
            if (glasses) Glasses(p, k);
            ok = ok && p.Save(out / (std::string("Head") + style + (glasses ? "Glasses" : "") + ".mesh"));
        }
    }
    ok = ok && Arm(p, k, false, out / "ArmLong.mesh") && Arm(p, k, true, out / "ArmShort.mesh");
    for (const char* leg : {"LegTrousers", "LegShorts", "LegBare", "LegTights"})
        ok = ok && Leg(p, k, leg, out / (std::string(leg) + ".mesh"));
    for (const BodyStyle& s : kBodies) {
        Body(p, k, s);
        ok = ok && p.Save(out / (std::string(s.name) + "Body.mesh")) &&
             WriteJson(Model(s), out / (std::string(s.name) + ".json"));
    }
    // The palette's start values are a plain outfit; every customer gets its own copy, dressed.
    ok = ok && WriteJson({{"shader", "Customer/Palette"}}, out / "materials" / "Customer.json");
    return ok ? 0 : 1;
}
