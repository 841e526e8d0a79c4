// A navigation mesh with its query and a Detour crowd that moves agents over it.
#pragma once

#include <memory>

#include "platform/math.h"
#include "platform/navigation/NavMeshBuilder.h"

class dtNavMeshQuery;
class dtCrowd;

namespace eng {

struct NavAgentParams {
    float radius = 0.4f;
    float height = 1.8f;
    float speed = 3.5f;
    float acceleration = 8.0f;
};

class NavCrowd {
public:
    static constexpr int kMaxAgents = 128;

    // heightOffset: how far above the floor geometry the mesh surface lies (one cell height).
    NavCrowd(NavMeshPtr mesh, float maxAgentRadius, float heightOffset);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool valid() const { return crowd_ != nullptr; }

    // The nearest point of the mesh within a few metres of p.
    bool NearestPoint(const Vector3& p, Vector3& onMesh) const;

    // -1 when the crowd is full or p is not near the mesh.
    int AddAgent(const Vector3& p, const NavAgentParams& params);
    void RemoveAgent(int agent);
    void SetParams(int agent, const NavAgentParams& params);
    bool RequestMove(int agent, const Vector3& destination);
    void StopMoving(int agent);  // keeps no target: the agent brakes to a halt
    void Update(float dt);

    Vector3 Position(int agent) const;
    Vector3 Velocity(int agent) const;
    void SetVelocity(int agent, const Vector3& v);
    bool HasTarget(int agent) const;
    bool PathPending(int agent) const;
    bool PathPartial(int agent) const;
    // Length of the path left to the target, through the corners that the crowd steers by.
    float RemainingDistance(int agent) const;

private:
    Vector3 ToMesh(const Vector3& p) const { return {p.x, p.y + offset_, p.z}; }
    Vector3 FromMesh(const float* f) const { return {f[0], f[1] - offset_, f[2]}; }

    float offset_ = 0.0f;
    NavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
};

}  // namespace eng
