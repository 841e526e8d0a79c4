/*
 * Walks agents over a baked floor with a wall in the middle and checks where they end up, how fast
 * they go and when they stop. The mesh comes about in two ways: loading a scene through TestSource
 * bakes it on activation, while the other tests build the shop in the active scene and call
 * NavMesh::Rebuild themselves. Agents then move only as frames run, so each test sets a
 * destination, steps the engine at 120 frames per second and compares positions. NavigationSystem
 * has to be installed in the engine before any of this.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/navigation.h"

using namespace eng;

namespace {

// A scene list of one scene, "Shop", whose objects a test function makes.
class TestSource : public SceneSource {
public:
    explicit TestSource(std::function<void(Scene&)> build) : build_(std::move(build)) {}
    // Only "Shop" has an index; -1 marks other names as not in the list.
    int BuildIndexOf(std::string_view name) const override { return name == "Shop" ? 0 : -1; }
    std::string NameOf(int index) const override { return index == 0 ? "Shop" : ""; }
    std::unique_ptr<SceneLoadJob> BeginLoad(const std::string&) override {
        struct Job : SceneLoadJob {
            std::function<void(Scene&)> build;
            // The load is finished at its first step, so no test has to wait for it; the objects
            // are made later, in Activate.
            bool Step() override { return true; }
            float progress() const override { return 1.0f; }
            void Activate(Scene& scene) override { build(scene); }
        };
        auto job = std::make_unique<Job>();
        // The job gets its own copy of the function and so needs nothing from the source once the
        // load has begun.
        job->build = build_;
        return job;
    }

private:
    std::function<void(Scene&)> build_;
};

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override { NavigationSystem::Install(engine); }

    // A 20 x 20 floor with its top at y = 0, and a wall 1 m thick and 12 m long across x = 0.
    static void BuildShop(Scene& scene) {
        GameObject* floor = GameObject::CreateInScene("Floor", scene);
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->transform().SetLocalScale({20, 1, 20});
        floor->AddComponent<NavMeshSurface>();
        GameObject* wall = GameObject::CreateInScene("Wall", scene);
        wall->transform().SetPosition({0, 1, 0});
        // Centred on the origin, this covers x from -0.5 to 0.5 and z from -6 to 6, the numbers
        // InWall uses. The floor reaches z = 10 either way, which leaves a 4 m gap at each end.
        // Change the two together.
        wall->AddComponent<NavMeshObstacle>()->size = {1, 2, 12};
    }
    // Without a scene the object is made by plain Create; the scene's build function passes its
    // own scene so that the agent belongs to it.
    NavMeshAgent* Agent(const char* name, Vector3 at, Scene* scene = nullptr) {
        GameObject* go = scene ? GameObject::CreateInScene(name, *scene) : GameObject::Create(name);
        go->transform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    // A fresh engine may have no active scene, so one is made for BuildShop to fill.
    Scene* Active() {
        Scene* s = engine.scenes.GetActiveScene();
        return s ? s : engine.scenes.CreateScene("Test");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 120.0f);
    }
    // Looks from above and ignores height. The margin widens the wall on all sides to allow for an
    // agent's body.
    static bool InWall(const Vector3& p, float margin) {
        return std::fabs(p.x) < 0.5f + margin && std::fabs(p.z) < 6.0f + margin;
    }

    Engine engine;
};

TEST_F(NavigationTest, MeshIsBakedWhenTheSceneActivatesAndAgentsWalkAroundTheWall) {
    // Filled in by the lambda when the scene activates, so they are null until the frame after
    // LoadScene.
    NavMeshAgent* west = nullptr;
    NavMeshAgent* east = nullptr;
    engine.scenes.SetSource(std::make_unique<TestSource>([&](Scene& scene) {
        BuildShop(scene);
        west = Agent("West", {-5, 0, 1}, &scene);
        east = Agent("East", {5, 0, -1}, &scene);
    }));
    ASSERT_TRUE(engine.scenes.LoadScene("Shop"));
    Frames(1);
    ASSERT_TRUE(west && east);
    ASSERT_TRUE(west->isOnNavMesh());
    ASSERT_TRUE(east->isOnNavMesh());
    Vector3 onMesh;
    // Sampling may find no point or may answer with a nearby one; both are accepted as long as the
    // point is not inside the wall.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, onMesh) && InWall(onMesh, 0.0f));

    // Crossing paths: each must go around the wall's end.
    ASSERT_TRUE(west->SetDestination({5, 0, 1}));
    ASSERT_TRUE(east->SetDestination({-5, 0, -1}));
    float topSpeed = 0.0f;
    int inside = 0;
    // Fifteen seconds of frames, with both agents checked after each one, so a brief cut through
    // the wall is caught as well as a wrong end point.
    for (int i = 0; i < 120 * 15; ++i) {
        Frames(1);
        for (NavMeshAgent* a : {west, east}) {
            inside += InWall(a->transform().position(), 0.25f) ? 1 : 0;  // bodies keep clear too
            topSpeed = std::max(topSpeed, glm::length(a->velocity()));
        }
    }
    EXPECT_EQ(inside, 0);
    // No speed is set in this test, so 3.5 is the agent's default.
    EXPECT_NEAR(topSpeed, 3.5f, 0.05f);
    EXPECT_LT(glm::distance(west->transform().position(), Vector3(5, 0, 1)), 0.1f);
    EXPECT_LT(glm::distance(east->transform().position(), Vector3(-5, 0, -1)), 0.1f);
    EXPECT_NEAR(west->transform().position().y, 0.0f, 0.02f);
    EXPECT_LT(glm::length(west->velocity()), 0.01f);
    EXPECT_FLOAT_EQ(west->remainingDistance(), 0.0f);
}

TEST_F(NavigationTest, AgentFollowsSpeedStopsAndTurnsTowardItsWay) {
    BuildShop(*Active());
    // No scene is loaded here to trigger the bake, so it is asked for directly.
    ASSERT_TRUE(NavMesh::Rebuild());
    // At z = 8 the way is clear of the wall, which ends at z = 6, so the path is one straight
    // line.
    NavMeshAgent* a = Agent("Walker", {-5, 0, 8});
    a->SetSpeed(2.0f);
    // Fast enough to finish the turn well within the first second, before the facing is checked.
    a->SetAngularSpeed(3600.0f);
    ASSERT_TRUE(a->SetDestination({5, 0, 8}));
    Frames(120);
    // Open floor: a straight walk along +x at the set speed, facing it.
    EXPECT_NEAR(glm::length(a->velocity()), 2.0f, 0.05f);
    EXPECT_NEAR(a->transform().position().z, 8.0f, 0.05f);
    // The way is 10 m long from x = -5, so what is left is 10 minus the distance walked.
    EXPECT_NEAR(a->remainingDistance(), 10.0f - (a->transform().position().x + 5.0f), 0.05f);
    const Vector3 forward = a->transform().forward();
    EXPECT_NEAR(forward.x, 1.0f, 0.01f);

    a->SetIsStopped(true);
    // The first half second lets the agent come to rest; the position held is measured over the
    // second one.
    Frames(60);
    const Vector3 held = a->transform().position();
    Frames(60);
    EXPECT_LT(glm::length(a->velocity()), 1e-3f);
    EXPECT_LT(glm::distance(a->transform().position(), held), 1e-3f);
    a->SetIsStopped(false);
    // No new SetDestination is needed: stopping keeps the destination, and the agent walks on to
    // it.
    Frames(120 * 5);
    EXPECT_LT(glm::distance(a->transform().position(), Vector3(5, 0, 8)), 0.1f);
}

TEST_F(NavigationTest, StoppingDistanceEndsTheWalkEarly) {
    BuildShop(*Active());
    ASSERT_TRUE(NavMesh::Rebuild());
    NavMeshAgent* a = Agent("Walker", {-6, 0, 8});
    a->SetStoppingDistance(2.0f);
    a->SetDestination({6, 0, 8});
    Frames(120 * 6);
    const float left = 6.0f - a->transform().position().x;
    // The goal is at x = 6 and the stopping distance is 2, so the agent should rest near x = 4.
    EXPECT_GT(left, 1.9f);
    EXPECT_LT(left, 2.05f);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
}

TEST_F(NavigationTest, ScriptMovesAndWarpsPutTheAgentWhereTheyWant) {
    BuildShop(*Active());
    ASSERT_TRUE(NavMesh::Rebuild());
    NavMeshAgent* a = Agent("Walker", {-5, 0, 8});
    Frames(1);
    // A script may write the transform directly. The agent has to carry on from there and not pull
    // the object back to where it was.
    a->transform().SetPosition({3, 0, -8});
    Frames(1);
    EXPECT_LT(glm::distance(a->transform().position(), Vector3(3, 0, -8)), 0.05f);
    ASSERT_TRUE(a->SetDestination({-3, 0, -8}));
    Frames(120 * 4);
    EXPECT_LT(glm::distance(a->transform().position(), Vector3(-3, 0, -8)), 0.1f);

    EXPECT_TRUE(a->Warp({7, 0, 7}));
    // A warp also drops the path left from the earlier walk, so the agent stays where it was put.
    EXPECT_FALSE(a->hasPath());
    Frames(10);
    EXPECT_LT(glm::distance(a->transform().position(), Vector3(7, 0, 7)), 0.05f);
}

TEST_F(NavigationTest, AgentWaitsForTheMeshAndNoSurfaceMeansNoMesh) {
    // With no surface in the scene there is nothing to bake, and Rebuild reports that by returning
    // false.
    EXPECT_FALSE(NavMesh::Rebuild());
    NavMeshAgent* a = Agent("Early", {-5, 0, 8});
    // Returns false because there is no mesh yet, but the destination is kept: once the mesh
    // exists the agent walks there without being told again.
    EXPECT_FALSE(a->SetDestination({5, 0, 8}));
    EXPECT_FALSE(a->isOnNavMesh());
    BuildShop(*Active());
    ASSERT_TRUE(NavMesh::Rebuild());
    // True straight after the rebuild, before another frame has run.
    EXPECT_TRUE(a->isOnNavMesh());
    Frames(120 * 5);
    EXPECT_LT(glm::distance(a->transform().position(), Vector3(5, 0, 8)), 0.1f);
}

}  // namespace
