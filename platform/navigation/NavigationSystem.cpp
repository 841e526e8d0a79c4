/*
 * Bakes the mesh from the active objects of all loaded scenes and moves the agents over it each
 * frame. Rebuild collects boxes, builds the mesh and a new crowd, and places the enabled agents
 * again. Place and Unplace tie an agent to a crowd slot, while agents_ also remembers agents that
 * have none yet. Animate first takes in moves made by scripts, then sets braking limits, steps the
 * crowd and writes the results back to the transforms. The static NavMesh calls forward to the
 * current engine's system.
 */
#include <algorithm>
#include <cmath>

#include "platform/app.h"
#include "platform/navigation.h"
#include "platform/navigation/NavCrowd.h"

namespace eng {

namespace {

const SystemInstallerRegistrar kInstaller(300, "navigation", [](Engine& engine, const LaunchOptions&) {
    NavigationSystem::Install(engine);
});

constexpr float kMaxStep = 1.0f / 30.0f;  // longer frames are split: the crowd steers per step
// Slack on top of the stopping distance, so that an agent need not hit its goal exactly to arrive.
constexpr float kArrival = 0.01f;
constexpr float kCreep = 0.05f;  // m/s left when braking, so that the last centimetres are walked

NavAgentParams ParamsOf(const NavMeshAgent& a) {
    NavAgentParams p;
    p.radius = a.radius();
    p.height = a.height();
    p.speed = a.speed();
    p.acceleration = a.acceleration();
    return p;
}

void Collect(const GameObject& go, NavGeometry& geometry, const NavMeshSurface*& first, bool& anySurface) {
    // An inactive object ends the walk for its whole subtree.
    if (!go.activeInHierarchy()) return;
    const Matrix4 toWorld = go.transform().localToWorldMatrix();
    for (const NavMeshSurface* s : go.GetComponents<NavMeshSurface>()) {
        if (!s->isActiveAndEnabled()) continue;
        // Parents come before children, so the bake settings come from the first enabled surface
        // in hierarchy order.
        if (!first) first = s;
        anySurface = true;
        geometry.AddBox(toWorld, s->center, s->size, true);
    }
    for (const NavMeshObstacle* o : go.GetComponents<NavMeshObstacle>())
        if (o->isActiveAndEnabled()) geometry.AddBox(toWorld, o->center, o->size, false);
    for (auto& child : go.children()) Collect(*child, geometry, first, anySurface);
}

// Turns rotation toward a yaw, by at most maxDegrees.
Quaternion TurnToward(const Quaternion& from, float yawDegrees, float maxDegrees) {
    const Quaternion to = QuaternionAngleAxis(yawDegrees, Vector3(0, 1, 0));
    // A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
    // keeps rounding from pushing acos out of its domain.
    const float cosHalf = std::min(1.0f, std::fabs(glm::dot(from, to)));
    const float angle = glm::degrees(2.0f * std::acos(cosHalf));
    // With 90 degrees to go and 6 allowed, slerp gets 6 / 90 of the way. The second test avoids
    // dividing by almost zero.
    if (angle <= maxDegrees || angle < 1e-3f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

NavigationSystem::NavigationSystem(Engine& engine) : engine_(engine) {}

NavigationSystem::~NavigationSystem() = default;

NavigationSystem* NavigationSystem::Of(Engine& engine) {
    return engine.GetSystem<NavigationSystem>();
}

NavigationSystem* NavigationSystem::Install(Engine& engine) {
    if (NavigationSystem* existing = Of(engine)) return existing;
    return engine.AddSystem(std::make_unique<NavigationSystem>(engine));
}

bool NavigationSystem::Rebuild() {
    // Slot numbers belong to the crowd about to be freed. The old mesh is gone even if the new
    // bake fails.
    for (auto& a : agents_)
        if (a) a->agent_ = -1;
    crowd_.reset();

    NavGeometry geometry;
    const NavMeshSurface* first = nullptr;
    bool anySurface = false;
    for (Scene* scene : engine_.scenes.AllScenes())
        for (auto& root : scene->roots()) Collect(*root, geometry, first, anySurface);
    if (!anySurface) return false;

    NavBuildSettings settings;
    settings.agentRadius = first->agentRadius;
    settings.agentHeight = first->agentHeight;
    settings.agentClimb = first->agentClimb;
    settings.agentSlope = first->agentSlope;
    settings.cellSize = std::max(first->cellSize, 0.01f);
    // A fifth of the cell size, but at least 0.01: 0.1 gives 0.02, while 0.03 would give 0.006 and
    // is raised.
    settings.cellHeight = std::max(settings.cellSize * 0.2f, 0.01f);
    std::string error;
    NavMeshPtr mesh = NavMeshBuilder::Build(geometry, settings, error);
    if (!mesh) {
        Log::Warning("Navigation mesh not built: " + error);
        return false;
    }
    crowd_ = std::make_unique<NavCrowd>(std::move(mesh), std::max(1.0f, settings.agentRadius * 2.0f),
                                        settings.cellHeight);
    if (!crowd_->valid()) {
        Log::Warning("Navigation mesh not built: the crowd could not start");
        crowd_.reset();
        return false;
    }
    // Loops over a copy, so that a change to agents_ during placing cannot invalidate the
    // iteration.
    auto agents = agents_;
    for (auto& a : agents)
        if (a && a->isActiveAndEnabled()) Place(*a);
    return true;
}

void NavigationSystem::Place(NavMeshAgent& agent) {
    // Listed even without a mesh, so that a later Rebuild can place the agent.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.emplace_back(&agent);
    if (!crowd_ || agent.agent_ >= 0) return;
    agent.appliedSpeed_ = agent.speed();
    agent.agent_ = crowd_->AddAgent(agent.transform().position(), ParamsOf(agent));
    if (agent.agent_ < 0) {
        Log::Warning("NavMeshAgent on " + agent.gameObject().name() + " is not near the navigation mesh");
        return;
    }
    agent.transform().SetPosition(crowd_->Position(agent.agent_));
    // Read back from the transform, because Animate tests for exact equality to notice moves made
    // by others.
    agent.written_ = agent.transform().position();
    if (agent.hasDestination_ && !agent.arrived_ && !agent.isStopped_)
        crowd_->RequestMove(agent.agent_, agent.destination_);
}

void NavigationSystem::Unplace(NavMeshAgent& agent) {
    if (crowd_ && agent.agent_ >= 0) crowd_->RemoveAgent(agent.agent_);
    agent.agent_ = -1;
    // Empties the entry but does not erase it, so a loop running over agents_ stays valid; Animate
    // sweeps empty entries out.
    for (auto& a : agents_)
        if (a == &agent) a.reset();
}

void NavigationSystem::Animate(float dt, float) {
    // The loops below dereference every entry, so empty ones must go first.
    agents_.erase(
        std::remove_if(agents_.begin(), agents_.end(), [](const Ref<NavMeshAgent>& a) { return !a; }),
        agents_.end());
    if (!crowd_ || dt <= 0.0f) return;

    // A script that moved an agent's object puts the agent there.
    for (auto& ref : agents_) {
        NavMeshAgent& a = *ref;
        if (a.agent_ < 0 || a.transform().position() == a.written_) continue;
        // Place skips agents with a slot, so the old one is released first. If the new position is
        // off the mesh, the agent stays without a slot and is not retried here each frame.
        crowd_->RemoveAgent(a.agent_);
        a.agent_ = -1;
        Place(a);
    }

    // Braking so that an agent with a stopping distance comes to rest there.
    for (auto& ref : agents_) {
        NavMeshAgent& a = *ref;
        if (a.agent_ < 0 || a.stoppingDistance() <= 0.0f) continue;
        float allowed = a.speed();
        if (a.hasDestination_ && !a.arrived_ && crowd_->HasTarget(a.agent_)) {
            const float d = crowd_->RemainingDistance(a.agent_) - a.stoppingDistance();
            // While a path is being planned the distance is infinite and full speed stays allowed.
            // Otherwise the limit is the speed from which the agent can just stop in d:
            // acceleration 8 and d = 0.25 give sqrt(4) + 0.05 = 2.05.
            if (std::isfinite(d))
                allowed = std::min(allowed, std::sqrt(2.0f * a.acceleration() * std::max(d, 0.0f)) + kCreep);
        }
        if (allowed != a.appliedSpeed_) {
            a.appliedSpeed_ = allowed;
            NavAgentParams p = ParamsOf(a);
            p.speed = allowed;
            crowd_->SetParams(a.agent_, p);
        }
    }

    // A frame of 0.05 s makes ceil(1.5) = 2 steps of 0.025 s.
    const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep)));
    for (int i = 0; i < steps; ++i) crowd_->Update(dt / steps);

    for (auto& ref : agents_) {
        NavMeshAgent& a = *ref;
        if (a.agent_ < 0) continue;
        if (a.hasDestination_ && !a.arrived_ && crowd_->HasTarget(a.agent_) &&
            !crowd_->PathPending(a.agent_) &&
            crowd_->RemainingDistance(a.agent_) <= a.stoppingDistance() + kArrival) {
            // Keeps the destination from being requested again when the agent is next placed or
            // resumed.
            a.arrived_ = true;
            crowd_->StopMoving(a.agent_);
        }
        Transform& t = a.transform();
        const Vector3 p = crowd_->Position(a.agent_);
        if (p != a.written_) {  // a resting agent leaves its transform untouched
            t.SetPosition(p);
            a.written_ = t.position();
        }
        if (a.updateRotation && a.hasDestination_ && !a.arrived_) {
            const Vector3 v = crowd_->Velocity(a.agent_);
            // Compares squared speed, so below 0.1 m/s the agent keeps its facing and does not
            // follow a jittering direction.
            if (v.x * v.x + v.z * v.z > 0.01f) {
                // Yaw 0 looks along +Z, so x comes first: a velocity of (1,0,0) gives 90 degrees.
                const float yaw = glm::degrees(std::atan2(v.x, v.z));
                t.SetRotation(TurnToward(t.rotation(), yaw, a.angularSpeed() * dt));
            }
        }
    }
}

void NavigationSystem::OnSceneActivated(Scene&) {
    // Bakes from every loaded scene, not just the one activated.
    Rebuild();
}

void NavigationSystem::OnShutdown() {
    // Agents may still hold slot numbers after this; NavMeshAgent::crowd() then returns null and
    // Unplace skips the crowd.
    crowd_.reset();
    agents_.clear();
}

bool NavMesh::Rebuild() {
    Engine* engine = Engine::TryCurrent();
    NavigationSystem* s = engine ? NavigationSystem::Of(*engine) : nullptr;
    return s && s->Rebuild();
}

bool NavMesh::SamplePosition(const Vector3& position, Vector3& onMesh) {
    Engine* engine = Engine::TryCurrent();
    NavigationSystem* s = engine ? NavigationSystem::Of(*engine) : nullptr;
    // Leaves onMesh unchanged when it returns false.
    return s && s->crowd() && s->crowd()->NearestPoint(position, onMesh);
}

}  // namespace eng
