// One physics step of resting and falling cubes, and one crowd step of walking agents, each through
// its engine system (transform sync, step, write-back, triggers / crowd update, transform writes).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/physics/PhysicsWorld.h"

using namespace eng;

namespace {

GameObject* Cube(Vector3 at, bool body) {
    GameObject* go = GameObject::Create("Cube");
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>();
    if (body) go->AddComponent<Rigidbody>();
    return go;
}

// Half the cubes rest on the floor; the other half fall onto them from staggered heights and are
// lifted back up once they have landed, so every step has both.
void BM_PhysicsStep(benchmark::State& state) {
    Engine engine;
    engine.scenes.CreateScene("Bench");
    PhysicsSystem* physics = PhysicsSystem::Install(engine);
    GameObject* floor = Cube({0, -0.5f, 0}, false);
    floor->GetComponent<BoxCollider>()->SetSize({30, 1, 30});
    // A trigger zone over part of the pile, as the machines have.
    GameObject* zone = Cube({2, 1, 2}, false);
    zone->GetComponent<BoxCollider>()->SetSize({3, 2, 3});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);

    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> falling;
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>((i / 2) % 5) * 1.6f - 3.2f;
        const float z = static_cast<float>((i / 2) / 5 % 5) * 1.6f - 3.2f;
        if (i % 2 == 0) {
            Cube({x, 0.5f, z}, true);
        } else {
            falling.push_back(Cube({x + 0.3f, 3.0f + static_cast<float>(i % 7), z + 0.2f}, true));
        }
    }
    auto step = [&] {
        physics->BeforeFixedStep();
        physics->FixedStep(0.02f);
        physics->AfterFixedStep();
    };
    for (int i = 0; i < 50; ++i) step();  // the resting half settles

    int k = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        for (GameObject* c : falling) {
            const Vector3 p = c->transform().position();
            if (p.y < 2.2f && c->GetComponent<Rigidbody>()->velocity().y > -0.5f) {
                c->transform().SetPosition({p.x, 6.0f + static_cast<float>(k++ % 4), p.z});
                c->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
            }
        }
        const uint64_t before = bench::AllocCount();
        step();
        allocs += bench::AllocCount() - before;
    }
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["bodies"] = static_cast<double>(physics->world().bodyCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(50)->Unit(benchmark::kMicrosecond);

// Agents walking back and forth across a floor with an obstacle in the middle.
void BM_CrowdStep(benchmark::State& state) {
    Engine engine;
    engine.scenes.CreateScene("Bench");
    NavigationSystem* nav = NavigationSystem::Install(engine);
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->transform().SetLocalScale({20, 1, 20});
    floor->AddComponent<NavMeshSurface>();
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({0, 1, 0});
    wall->AddComponent<NavMeshObstacle>()->size = {1, 2, 10};
    if (!nav->Rebuild()) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    std::vector<NavMeshAgent*> agents;
    std::vector<float> side;
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Agent");
        const float z = static_cast<float>(i) * 2.0f - static_cast<float>(n);
        go->transform().SetPosition({i % 2 ? 7.0f : -7.0f, 0, z});
        agents.push_back(go->AddComponent<NavMeshAgent>());
        side.push_back(i % 2 ? -7.0f : 7.0f);
        agents.back()->SetDestination({side.back(), 0, -z});
    }
    constexpr float kFrame = 1.0f / 120.0f;
    for (int i = 0; i < 30; ++i) nav->Animate(kFrame, kFrame);
    for (auto _ : state) {
        for (size_t i = 0; i < agents.size(); ++i) {
            if (agents[i]->hasPath() || agents[i]->pathPending()) continue;
            side[i] = -side[i];
            agents[i]->SetDestination({side[i], 0, agents[i]->transform().position().z * -1.0f});
        }
        nav->Animate(kFrame, kFrame);
    }
}
BENCHMARK(BM_CrowdStep)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
