// The generated silicone meshes as a camera sees them: the toy is a closed surface whose every face
// turns outward (a face turned inward is culled, and the inside shows through as a hole).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/render/Mesh.h"

namespace {

const std::string kMeshes = std::string(SILICONE_BINARY_DIR) + "/generated/meshes/";

std::unique_ptr<eng::Mesh> Load(const std::string& name) {
    std::string error;
    auto mesh = eng::Mesh::LoadFile(kMeshes + name, error);
    EXPECT_TRUE(mesh) << name << ": " << error;
    return mesh;
}

struct Closure {
    int openEdges = 0;       // used by one face only
    int misturnedEdges = 0;  // two faces running the same way along it: one of them is flipped
    double volume = 0.0;     // signed: positive when the faces turn outward
};

// Welds vertices that share a position (uv seams and poles; positions on a half-millimetre grid),
// then checks every edge.
Closure Check(const eng::Mesh& mesh) {
    const auto& v = mesh.vertices();
    std::map<std::tuple<long, long, long>, int> weld;
    std::vector<int> id(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const auto key = std::make_tuple(std::lround(v[i].x * 2e3 + 0.37), std::lround(v[i].y * 2e3 + 0.37),
                                         std::lround(v[i].z * 2e3 + 0.37));
        id[i] = weld.emplace(key, static_cast<int>(weld.size())).first->second;
    }
    std::map<std::pair<int, int>, int> directed;
    Closure c;
    const auto& t = mesh.triangles();
    for (size_t k = 0; k + 2 < t.size(); k += 3) {
        const int a = id[t[k]], b = id[t[k + 1]], d = id[t[k + 2]];
        if (a == b || b == d || a == d) continue;
        ++directed[{a, b}], ++directed[{b, d}], ++directed[{d, a}];
        c.volume += glm::dot(v[t[k]], glm::cross(v[t[k + 1]], v[t[k + 2]])) / 6.0;
    }
    for (const auto& [edge, n] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        const int reverse = back == directed.end() ? 0 : back->second;
        if (n + reverse < 2) ++c.openEdges;
        if (n > 1) ++c.misturnedEdges;
    }
    return c;
}

TEST(MeshMedia, EveryTwistFrameIsClosedAndTurnedOutward) {
    for (int i = 0; i < 36; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Twist_%02d.mesh", i);
        auto mesh = Load(name);
        if (!mesh) return;
        const Closure c = Check(*mesh);
        EXPECT_EQ(c.openEdges, 0) << name;
        EXPECT_EQ(c.misturnedEdges, 0) << name;
        EXPECT_GT(c.volume, 0.0) << name;
    }
}

}  // namespace
