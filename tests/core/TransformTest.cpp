// World values of a transform are kept between reads; every change to it or above it shows in the
// next read.
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine.h"

using namespace eng;

namespace {

// Compares by the distance between the two points, so one tolerance covers the three axes
// together.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

TEST(TransformCache, WorldValuesFollowEveryChangeAboveThem) {
    Engine engine;
    engine.scenes.CreateScene("Test");
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", &root->transform());
    GameObject* leaf = GameObject::Create("Leaf", &mid->transform());
    GameObject* other = GameObject::Create("Other");
    other->transform().SetPosition({0, 10, 0});
    mid->transform().SetLocalPosition({1, 0, 0});
    leaf->transform().SetLocalPosition({0, 0, 1});

    // The steps build on each other: each starts from what the one before left, so moving or
    // dropping one changes the values expected after it.
    struct Step {
        const char* what;
        std::function<void()> change;
        Vector3 position, scale;
    } steps[] = {
        {"as built", [] {}, {1, 0, 1}, {1, 1, 1}},
        {"root moves",
         [&] {
             root->transform().SetPosition({5, 0, 0});
         },
         {6, 0, 1},
         {1, 1, 1}},
        {"root turns 90 about y",
         [&] {
             // Yaw 90 turns +X to -Z and +Z to +X: mid goes to (5,0,-1), and the leaf one further
             // along X to (6,0,-1).
             root->transform().SetEulerAngles({0, 90, 0});
         },
         {6, 0, -1},
         {1, 1, 1}},
        {"mid scales",
         [&] {
             // Doubles the leaf's offset from mid: 5 + 2 = 7.
             mid->transform().SetLocalScale({2, 2, 2});
         },
         {7, 0, -1},
         {2, 2, 2}},
        {"leaf moves itself",
         [&] {
             // Local (0,1,0) scaled by 2 lies 2 above mid at (5,0,-1).
             leaf->transform().SetLocalPosition({0, 1, 0});
         },
         {5, 2, -1},
         {2, 2, 2}},
        {"mid moves under another parent, keeping its world place",
         [&] { mid->transform().SetParent(&other->transform(), true); },
         {5, 2, -1},
         {2, 2, 2}},
        {"the new parent moves",
         [&] {
             // Mid's local place (5,-10,-1) stays, so mid and leaf rise by 1. Without a parent
             // that same local value becomes mid's world place, and the leaf sits 2 above it at
             // -8.
             other->transform().SetPosition({0, 11, 0});
         },
         {5, 3, -1},
         {2, 2, 2}},
        {"mid leaves its parent without keeping its place (local (5, -10, -1))",
         [&] { mid->transform().SetParent(nullptr, false); },
         {5, -8, -1},
         {2, 2, 2}},
    };
    for (const Step& s : steps) {
        s.change();
        // Read twice: the second read comes from the kept values.
        for (int read = 0; read < 2; ++read) {
            ExpectNear(leaf->transform().position(), s.position, s.what);
            ExpectNear(leaf->transform().lossyScale(), s.scale, s.what);
            // Column 3 of a glm matrix holds the translation, so the matrix must agree with the
            // position.
            ExpectNear(Vector3(leaf->transform().localToWorldMatrix()[3]), s.position, s.what);
        }
    }
    // The rotation follows its parent's too.
    mid->transform().SetEulerAngles({0, 0, 0});
    // This read also fills the kept rotation, so the next check would fail if the parent's turn
    // left it in place.
    ExpectNear(leaf->transform().forward(), {0, 0, 1}, "leaf forward before");
    mid->transform().SetEulerAngles({0, 90, 0});
    ExpectNear(leaf->transform().forward(), {1, 0, 0}, "leaf forward after its parent turned");
}

}  // namespace
