// Builds a Detour navigation mesh from triangles: walkable floor and blocking obstacles.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

class dtNavMesh;

namespace eng {

struct NavBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentClimb = 0.3f;   // highest step an agent walks up
    float agentSlope = 45.0f;  // steepest walkable slope, degrees
    float cellSize = 0.1f;     // horizontal voxel size
    float cellHeight = 0.05f;
};

// Triangles in world space; floor triangles are walkable where their slope allows, obstacle
// triangles never are and block the floor under them.
class NavGeometry {
public:
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable);
    // A box given by its centre and size in a local frame placed in the world by toWorld.
    void AddBox(const Matrix4& toWorld, const Vector3& center, const Vector3& size, bool walkable);

    bool empty() const { return tris_.empty(); }
    int triangleCount() const { return static_cast<int>(tris_.size() / 3); }

private:
    friend class NavMeshBuilder;
    std::vector<float> verts_;
    std::vector<int> tris_;
    std::vector<unsigned char> walkable_;
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

class NavMeshBuilder {
public:
    // The flag of every walkable polygon built; agents' filters include it.
    static constexpr unsigned short kWalkFlag = 1;
    // Null with a reason in error when nothing walkable remains.
    static NavMeshPtr Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                            std::string& error);
};

}  // namespace eng
