// Writes the shop's customer character models: four people built of a lathed torso, a head with a
// face and a hair piece, arms with hands and legs with shoes, each in its own skin, hair and clothes.
//   make_characters OUTDIR
// OUTDIR/Torso.mesh, Hair*.mesh, Character0..3.json (model templates, which the customer template
// nests) and materials/*.json. The hierarchy is the one the customer animator drives: Body (waist at
// 0.95, with Head, ArmL and ArmR pivoting at the shoulders) and LegL, LegR pivoting at the hips.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

struct Rgb {
    float r, g, b;
};

struct Person {
    const char* name;
    Rgb skin, hair, top, bottom, shoes;
    const char* hairMesh;  // generated hair piece
    float width;           // torso width factor
    bool skirt;
};

// Skin tones, hair and clothes chosen to stay apart from one another and from the cream floor.
const Person kPeople[] = {
    {"Character0",
     {0.98f, 0.80f, 0.66f},
     {0.30f, 0.18f, 0.10f},
     {0.90f, 0.28f, 0.30f},
     {0.22f, 0.30f, 0.55f},
     {0.15f, 0.15f, 0.18f},
     "HairShort",
     1.0f,
     false},
    {"Character1",
     {0.72f, 0.50f, 0.36f},
     {0.10f, 0.08f, 0.08f},
     {0.20f, 0.62f, 0.52f},
     {0.92f, 0.78f, 0.35f},
     {0.35f, 0.20f, 0.12f},
     "HairLong",
     0.92f,
     true},
    {"Character2",
     {0.90f, 0.70f, 0.55f},
     {0.95f, 0.75f, 0.30f},
     {0.35f, 0.45f, 0.90f},
     {0.25f, 0.25f, 0.28f},
     {0.85f, 0.85f, 0.88f},
     "HairBun",
     0.95f,
     false},
    {"Character3",
     {0.50f, 0.33f, 0.24f},
     {0.55f, 0.18f, 0.55f},
     {0.98f, 0.62f, 0.20f},
     {0.30f, 0.45f, 0.30f},
     {0.12f, 0.12f, 0.12f},
     "HairCap",
     1.08f,
     false},
};

bool Save(eng::Mesh& mesh, const std::filesystem::path& file) {
    std::string error;
    if (!mesh.SaveFile(file.string(), error)) {
        std::fprintf(stderr, "make_characters: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Customers are a few dozen pixels across: their surfaces use about as many segments as keep the
// silhouette within half a pixel of a smooth one (20 around a torso 70 pixels wide).
constexpr int kAround = 20;

// A surface of revolution about y: radius r(v) at height y(v), v from bottom (0) to top (1).
std::unique_ptr<eng::Mesh> Lathe(const std::string& name, int rows, float (*radius)(float),
                                 float (*height)(float), float depth = 1.0f) {
    SurfaceBuilder b;
    b.Grid(
        kAround, rows,
        [radius, height, depth](float u, float v) {
            const float a = 2.0f * kPi * u, r = radius(v);
            return Vector3(r * std::cos(a), height(v), -r * std::sin(a) * depth);
        },
        [](const Vector3& p, float, float) { return Vector3(p.x, 0.0f, p.z); });
    return b.Finish(name);
}

// Waist (0) to neck (1): hips, a slight waist, broad shoulders rounding in to the neck.
float TorsoRadius(float v) {
    if (v > 0.82f) {
        const float t = (v - 0.82f) / 0.18f;
        return 0.08f + 0.17f * std::sqrt(std::max(0.0f, 1.0f - t * t));
    }
    return 0.21f + 0.04f * v;
}
float TorsoHeight(float v) {
    return -0.08f + 0.53f * v;
}

// A dome over the top of the head (radius 0.19), down to angle `low` below the equator at the back.
std::unique_ptr<eng::Mesh> HairPiece(const std::string& name, float lowBack, float lowFront, float puff) {
    SurfaceBuilder b;
    b.Grid(
        kAround, 8,
        [lowBack, lowFront, puff](float u, float v) {
            const float a = 2.0f * kPi * u;
            // Front (+z) comes down less than the back.
            const float front = 0.5f - 0.5f * std::sin(a);
            const float low = lowFront * front + lowBack * (1.0f - front);
            const float phi = -low + (0.5f * kPi + low) * v;
            const float r = 0.2f + puff * (1.0f - front) * (1.0f - v);
            return Vector3(r * std::cos(phi) * std::cos(a), r * std::sin(phi) + 0.01f,
                           -r * std::cos(phi) * std::sin(a));
        },
        [](const Vector3& p, float, float) { return p; });
    return b.Finish(name);
}

json V(float x, float y, float z) {
    return {{"x", x}, {"y", y}, {"z", z}};
}

json Part(const std::string& name, const std::string& mesh, const std::string& material, json position,
          json scale, json rotation = nullptr) {
    json o = {{"name", name}, {"position", position}, {"scale", scale}};
    if (!rotation.is_null()) o["rotation"] = rotation;
    o["components"] =
        json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", mesh}}}},
                     {{"type", "MeshRenderer"}, {"fields", {{"materials", json::array({material})}}}}});
    return o;
}

json Joint(const std::string& name, json position, json children) {
    return {{"name", name}, {"position", position}, {"children", std::move(children)}};
}

bool WriteJson(const json& j, const std::filesystem::path& file) {
    std::ofstream out(file);
    out << j.dump(1) << "\n";
    return static_cast<bool>(out);
}

bool Material(const std::filesystem::path& dir, const std::string& name, Rgb c, float gloss) {
    return WriteJson({{"shader", "Lit"},
                      {"properties",
                       {{"_Color", {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", 1}}}, {"_Glossiness", gloss}}}},
                     dir / (name + ".json"));
}

json Model(const Person& p) {
    const std::string g = "generated/characters/";
    const std::string m = g + "materials/" + p.name;
    const std::string skin = m + "Skin.json", hair = m + "Hair.json", top = m + "Top.json",
                      bottom = m + "Bottom.json", shoes = m + "Shoes.json";
    const std::string dark = g + "materials/Eye.json", mouth = g + "materials/Mouth.json",
                      white = g + "materials/EyeWhite.json";
    const float w = p.width;

    json head = Joint(
        "Head", V(0, 0.55f, 0),
        {Part("Face", "primitive:SmallSphere", skin, V(0, 0.0f, 0), V(0.38f, 0.4f, 0.37f)),
         Part("Hair", g + p.hairMesh + ".mesh", hair, V(0, 0.02f, -0.01f), V(1, 1, 1)),
         Part("EyeWhiteL", "primitive:SmallSphere", white, V(-0.07f, 0.05f, 0.165f), V(0.1f, 0.11f, 0.05f)),
         Part("EyeWhiteR", "primitive:SmallSphere", white, V(0.07f, 0.05f, 0.165f), V(0.1f, 0.11f, 0.05f)),
         Part("EyeL", "primitive:SmallSphere", dark, V(-0.068f, 0.045f, 0.188f), V(0.06f, 0.07f, 0.03f)),
         Part("EyeR", "primitive:SmallSphere", dark, V(0.068f, 0.045f, 0.188f), V(0.06f, 0.07f, 0.03f)),
         Part("Nose", "primitive:SmallSphere", skin, V(0, -0.01f, 0.19f), V(0.055f, 0.055f, 0.055f)),
         Part("Mouth", "primitive:SmallSphere", mouth, V(0, -0.08f, 0.168f), V(0.1f, 0.035f, 0.04f))});
    if (std::string(p.hairMesh) == "HairBun")
        head["children"].push_back(
            Part("Bun", "primitive:SmallSphere", hair, V(0, 0.2f, -0.1f), V(0.16f, 0.16f, 0.16f)));
    if (std::string(p.hairMesh) == "HairCap")
        head["children"].push_back(
            Part("Brim", "primitive:Cylinder", hair, V(0, 0.1f, 0.14f), V(0.3f, 0.01f, 0.22f)));

    auto arm = [&](const char* name, float x) {
        return Joint(name, V(x * w, 0.35f, 0),
                     {Part("Sleeve", "primitive:SmallCapsule", top, V(0, -0.17f, 0), V(0.14f, 0.2f, 0.14f)),
                      Part("Hand", "primitive:SmallSphere", skin, V(0, -0.42f, 0), V(0.11f, 0.12f, 0.11f))});
    };
    json body = Joint("Body", V(0, 0.95f, 0),
                      {Part("Torso", g + "Torso.mesh", top, V(0, 0, 0), V(w, 1, 0.8f)),
                       Part("Neck", "primitive:Cylinder", skin, V(0, 0.46f, 0), V(0.12f, 0.05f, 0.12f)), head,
                       arm("ArmL", -0.28f), arm("ArmR", 0.28f)});
    // Hips close the gap between the torso and the legs' tops.
    if (p.skirt)
        body["children"].push_back(
            Part("Skirt", "primitive:Cylinder", bottom, V(0, -0.22f, 0), V(0.52f * w, 0.17f, 0.44f)));
    else
        body["children"].push_back(
            Part("Hips", "primitive:Cylinder", bottom, V(0, -0.22f, 0), V(0.42f * w, 0.16f, 0.34f)));
    auto leg = [&](const char* name, float x) {
        return Joint(
            name, V(x, 0.55f, 0),
            {Part("Leg", "primitive:SmallCapsule", p.skirt ? skin : bottom, V(0, -0.26f, 0),
                  V(0.15f, 0.29f, 0.15f)),
             Part("Shoe", "primitive:SmallSphere", shoes, V(0, -0.52f, 0.04f), V(0.15f, 0.09f, 0.24f))});
    };
    json root = {
        {"name", p.name},
        {"components",
         json::array({{{"type", "Animator"}, {"fields", {{"controller", "animation/Customer.json"}}}},
                      {{"type", "HighlightEffect"}}})},
        {"children", json::array({body, leg("LegL", -0.11f), leg("LegR", 0.11f)})}};
    return {{"root", root}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_characters OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::filesystem::path materials = out / "materials";
    std::filesystem::create_directories(materials);
    bool ok = Save(*Lathe("Torso", 14, TorsoRadius, TorsoHeight), out / "Torso.mesh") &&
              Save(*HairPiece("HairShort", 0.15f, -0.5f, 0.0f), out / "HairShort.mesh") &&
              Save(*HairPiece("HairLong", 1.1f, -0.45f, 0.06f), out / "HairLong.mesh") &&
              Save(*HairPiece("HairBun", 0.35f, -0.55f, 0.0f), out / "HairBun.mesh") &&
              Save(*HairPiece("HairCap", 0.05f, -0.25f, 0.0f), out / "HairCap.mesh");
    ok = ok && Material(materials, "Eye", {0.08f, 0.06f, 0.06f}, 0.8f) &&
         Material(materials, "EyeWhite", {1, 1, 1}, 0.3f) &&
         Material(materials, "Mouth", {0.7f, 0.2f, 0.25f}, 0.2f);
    for (const Person& p : kPeople) {
        const std::string n = p.name;
        ok = ok && Material(materials, n + "Skin", p.skin, 0.15f) &&
             Material(materials, n + "Hair", p.hair, 0.3f) && Material(materials, n + "Top", p.top, 0.1f) &&
             Material(materials, n + "Bottom", p.bottom, 0.1f) &&
             Material(materials, n + "Shoes", p.shoes, 0.4f) && WriteJson(Model(p), out / (n + ".json"));
    }
    return ok ? 0 : 1;
}
