/*
 * Moves agents over one navigation mesh with a Detour query and crowd, both of which point into
 * that mesh. World positions are raised by the height offset on the way in and lowered by it on
 * the way out. The slot returned by AddAgent is the handle for every later call on that agent.
 * When the crowd could not be created, adding, requesting and updating do nothing or report
 * failure. The per-agent getters and SetVelocity read the crowd directly, so they need a valid
 * crowd and slot.
 */
#include "platform/navigation/NavCrowd.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>

namespace eng {

namespace {

// Half-extents: a search around x = 10 covers 7 to 13, and reaches 4 up and down.
const float kSearchExtents[3] = {3.0f, 4.0f, 3.0f};

dtCrowdAgentParams ToDetour(const NavAgentParams& p) {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = p.speed;
    // Both ranges grow with the radius: 0.4 gives 4.8 for neighbour queries and 12 for path
    // shortcuts.
    d.collisionQueryRange = p.radius * 12.0f;
    d.pathOptimizationRange = p.radius * 30.0f;
    d.separationWeight = 2.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    d.obstacleAvoidanceType = 3;
    // Selects the filter that the NavCrowd constructor sets up.
    d.queryFilterType = 0;
    return d;
}

Vector3 V(const float* f) {
    return {f[0], f[1], f[2]};
}

}  // namespace

NavCrowd::NavCrowd(NavMeshPtr mesh, float maxAgentRadius, float heightOffset)
    : offset_(heightOffset),
      mesh_(std::move(mesh)),
      query_(nullptr, dtFreeNavMeshQuery),
      crowd_(nullptr, dtFreeCrowd) {
    if (!mesh_) return;
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), 2048))) {
        query_.reset();
        return;
    }
    // Kept local until init succeeds, so a non-null crowd_ is always an initialised one.
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
    if (!crowd || !crowd->init(kMaxAgents, maxAgentRadius, mesh_.get())) return;
    crowd->getEditableFilter(0)->setIncludeFlags(NavMeshBuilder::kWalkFlag);
    crowd->getEditableFilter(0)->setExcludeFlags(0);
    crowd_ = std::move(crowd);
}

// Members go in reverse order: crowd, query, then the mesh they both point into.
NavCrowd::~NavCrowd() = default;

bool NavCrowd::NearestPoint(const Vector3& p, Vector3& onMesh) const {
    if (!query_) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(NavMeshBuilder::kWalkFlag);
    dtPolyRef ref = 0;
    float nearest[3];
    const Vector3 m = ToMesh(p);
    const float pos[3] = {m.x, m.y, m.z};
    // Detour reports success with a zero ref when the box holds no polygon, so both are tested;
    // onMesh is untouched on failure.
    if (dtStatusFailed(query_->findNearestPoly(pos, kSearchExtents, &filter, &ref, nearest)) || !ref)
        return false;
    onMesh = FromMesh(nearest);
    return true;
}

int NavCrowd::AddAgent(const Vector3& p, const NavAgentParams& params) {
    if (!crowd_) return -1;
    Vector3 start;
    if (!NearestPoint(p, start)) return -1;
    // NearestPoint answers in world heights, while the crowd wants mesh heights.
    start = ToMesh(start);
    const float pos[3] = {start.x, start.y, start.z};
    const dtCrowdAgentParams d = ToDetour(params);
    return crowd_->addAgent(pos, &d);
}

void NavCrowd::RemoveAgent(int agent) {
    if (crowd_ && agent >= 0) crowd_->removeAgent(agent);
}

void NavCrowd::SetParams(int agent, const NavAgentParams& params) {
    if (!crowd_ || agent < 0) return;
    const dtCrowdAgentParams d = ToDetour(params);
    crowd_->updateAgentParameters(agent, &d);
}

bool NavCrowd::RequestMove(int agent, const Vector3& destination) {
    if (!crowd_ || agent < 0) return false;
    const Vector3 m = ToMesh(destination);
    const float pos[3] = {m.x, m.y, m.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(pos, kSearchExtents, crowd_->getFilter(0), &ref, nearest)) ||
        !ref)
        return false;
    // Only records the request; later updates plan the path.
    return crowd_->requestMoveTarget(agent, ref, nearest);
}

void NavCrowd::StopMoving(int agent) {
    if (crowd_ && agent >= 0) crowd_->resetMoveTarget(agent);
}

void NavCrowd::Update(float dt) {
    if (crowd_ && dt > 0.0f) crowd_->update(dt, nullptr);
}

Vector3 NavCrowd::Position(int agent) const {
    return FromMesh(crowd_->getAgent(agent)->npos);
}

Vector3 NavCrowd::Velocity(int agent) const {
    return V(crowd_->getAgent(agent)->vel);
}

void NavCrowd::SetVelocity(int agent, const Vector3& v) {
    dtCrowdAgent* a = crowd_->getEditableAgent(agent);
    // vel is the current velocity and nvel the one wanted next; later steering pulls vel back
    // within the acceleration limit.
    dtVset(a->vel, v.x, v.y, v.z);
    dtVset(a->nvel, v.x, v.y, v.z);
}

bool NavCrowd::HasTarget(int agent) const {
    const dtCrowdAgent* a = crowd_->getAgent(agent);
    return a->targetState != DT_CROWDAGENT_TARGET_NONE && a->targetState != DT_CROWDAGENT_TARGET_FAILED &&
           a->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

bool NavCrowd::PathPending(int agent) const {
    const unsigned char s = crowd_->getAgent(agent)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavCrowd::PathPartial(int agent) const {
    return crowd_->getAgent(agent)->partial;
}

float NavCrowd::RemainingDistance(int agent) const {
    const dtCrowdAgent* a = crowd_->getAgent(agent);
    if (a->targetState != DT_CROWDAGENT_TARGET_VALID) {
        // 0 also stands for no target or a failed one, so check HasTarget to tell these from
        // arrival.
        return PathPending(agent) ? INFINITY : 0.0f;
    }
    Vector3 from = V(a->npos);
    float d = 0.0f;
    // Sums the legs: from (0,0,0) through corners (3,0,0) and (3,0,4) gives 3 + 4 = 7.
    for (int i = 0; i < a->ncorners; ++i) {
        const Vector3 c = V(&a->cornerVerts[i * 3]);
        d += glm::length(c - from);
        from = c;
    }
    // The crowd keeps only the next few corners. When the last is not the path's end, the rest is
    // taken as a straight line, which may be shorter than the real path.
    if (a->ncorners == 0 || !(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += glm::length(V(a->corridor.getTarget()) - from);
    return d;
}

}  // namespace eng
