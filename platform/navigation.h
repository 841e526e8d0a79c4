// Navigation: a Recast navigation mesh baked from the loaded scenes' walkable floors and static
// obstacles, and agents moved over it by a Detour crowd every frame.
//
// Floors are objects with a NavMeshSurface (a box in the object's space: a unit cube primitive's by
// default); obstacles are objects with a NavMeshObstacle box. The mesh is baked when a scene becomes
// active, and again on NavMesh::Rebuild() after floors or obstacles change. Agents write their
// object's world position (on the floor) and turn it toward where they walk.
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace eng {

class NavCrowd;
class NavigationSystem;

class NavMeshSurface : public Component {
    ENG_COMPONENT(NavMeshSurface, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("center", &NavMeshSurface::center);
        t.Field("size", &NavMeshSurface::size);
        t.Field("agentRadius", &NavMeshSurface::agentRadius);
        t.Field("agentHeight", &NavMeshSurface::agentHeight);
        t.Field("agentClimb", &NavMeshSurface::agentClimb);
        t.Field("agentSlope", &NavMeshSurface::agentSlope);
        t.Field("cellSize", &NavMeshSurface::cellSize);
    }
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    // Bake settings; the first surface in hierarchy order gives them.
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentClimb = 0.3f;
    float agentSlope = 45.0f;
    float cellSize = 0.1f;
};

class NavMeshObstacle : public Component {
    ENG_COMPONENT(NavMeshObstacle, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("center", &NavMeshObstacle::center);
        t.Field("size", &NavMeshObstacle::size);
    }
    Vector3 center{0.0f};
    Vector3 size{1.0f};
};

class NavMeshAgent : public Component {
    ENG_COMPONENT(NavMeshAgent, Component)
public:
    template <class B>
    static void Reflect(B& t);

    float speed() const { return speed_; }
    void SetSpeed(float v);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float v);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void SetAngularSpeed(float v) { angularSpeed_ = v; }
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float v) { stoppingDistance_ = v; }
    float radius() const { return radius_; }
    void SetRadius(float v);
    float height() const { return height_; }
    void SetHeight(float v);
    bool updateRotation = true;

    // Starts walking to the nearest reachable point of the mesh. False when the agent is not on a
    // mesh yet (the destination is kept and taken up once it is) or no mesh point is near.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }
    void ResetPath();
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const { return agent_ >= 0; }
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Along the path; infinite while a path is being planned, 0 without a destination.
    float remainingDistance() const;
    // Moves the agent to the mesh point nearest to position, dropping its path.
    bool Warp(const Vector3& position);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    NavCrowd* crowd() const;

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.4f;
    float height_ = 1.8f;
    Vector3 destination_{0.0f};
    bool hasDestination_ = false;  // wanted, whether or not the crowd has it yet
    bool isStopped_ = false;
    bool arrived_ = false;
    int agent_ = -1;             // crowd slot
    float appliedSpeed_ = 0.0f;  // the crowd's speed limit, lowered while braking
    Vector3 written_{0.0f};      // the position last written to the transform
};

template <class B>
void NavMeshAgent::Reflect(B& t) {
    t.Property(
        "speed", [](const NavMeshAgent& a) { return a.speed(); },
        [](NavMeshAgent& a, float v) { a.SetSpeed(v); });
    t.Property(
        "acceleration", [](const NavMeshAgent& a) { return a.acceleration(); },
        [](NavMeshAgent& a, float v) { a.SetAcceleration(v); });
    t.Property(
        "angularSpeed", [](const NavMeshAgent& a) { return a.angularSpeed(); },
        [](NavMeshAgent& a, float v) { a.SetAngularSpeed(v); });
    t.Property(
        "stoppingDistance", [](const NavMeshAgent& a) { return a.stoppingDistance(); },
        [](NavMeshAgent& a, float v) { a.SetStoppingDistance(v); });
    t.Property(
        "radius", [](const NavMeshAgent& a) { return a.radius(); },
        [](NavMeshAgent& a, float v) { a.SetRadius(v); });
    t.Property(
        "height", [](const NavMeshAgent& a) { return a.height(); },
        [](NavMeshAgent& a, float v) { a.SetHeight(v); });
    t.Field("updateRotation", &NavMeshAgent::updateRotation);
    t.Property(
        "destination", [](const NavMeshAgent& a) { return a.destination(); },
        [](NavMeshAgent& a, Vector3 v) { a.SetDestination(v); });
    t.Property(
        "isStopped", [](const NavMeshAgent& a) { return a.isStopped(); },
        [](NavMeshAgent& a, bool v) { a.SetIsStopped(v); });
    t.Property(
        "velocity", [](const NavMeshAgent& a) { return a.velocity(); },
        [](NavMeshAgent& a, Vector3 v) { a.SetVelocity(v); });
}

class NavMesh {
public:
    // Bakes the mesh again from every loaded scene; false (with a warning) when nothing is walkable.
    static bool Rebuild();
    static bool SamplePosition(const Vector3& position, Vector3& onMesh);
};

// The navigation engine kind: bakes on scene activation, steps the crowd in frame step 8.
class NavigationSystem final : public EngineSystem {
public:
    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem() override;

    static NavigationSystem* Of(Engine& engine);
    static NavigationSystem* Install(Engine& engine);

    bool Rebuild();
    NavCrowd* crowd() const { return crowd_.get(); }

    void Animate(float dt, float unscaledDt) override;
    void OnSceneActivated(Scene& scene) override;
    void OnShutdown() override;

private:
    friend class NavMeshAgent;
    void Place(NavMeshAgent& agent);
    void Unplace(NavMeshAgent& agent);

    Engine& engine_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<Ref<NavMeshAgent>> agents_;
};

}  // namespace eng
