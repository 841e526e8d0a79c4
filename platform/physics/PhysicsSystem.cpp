/*
 * Connects the physics world to the engine's fixed step and pointer input, and backs the static
 * Physics queries. Around a step it syncs objects into Bullet, simulates, then dispatches trigger
 * events, so handlers run once the step is complete. A press becomes a ray, and the object it hits
 * is pressed. The static functions find the system through the current engine; without one,
 * raycasts report a miss and gravity has a default.
 */
#include "platform/physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

namespace {

const SystemInstallerRegistrar kInstaller(200, "physics", [](Engine& engine, const LaunchOptions&) {
    PhysicsSystem::Install(engine);
});

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine)
    : engine_(engine), world_(std::make_unique<PhysicsWorld>(engine)) {}

PhysicsSystem::~PhysicsSystem() {
    // Install gave the input a raw pointer to this object, so it has to be withdrawn before the
    // object goes.
    engine_.input.RemoveReceiver(this);
}

PhysicsSystem* PhysicsSystem::Of(Engine& engine) {
    return engine.GetSystem<PhysicsSystem>();
}

PhysicsSystem* PhysicsSystem::Install(Engine& engine) {
    // A second call returns the first system, so the input receiver is not registered twice.
    if (PhysicsSystem* existing = Of(engine)) return existing;
    PhysicsSystem* s = engine.AddSystem(std::make_unique<PhysicsSystem>(engine));
    engine.input.AddReceiver(s, kPointerOrder);
    return s;
}

void PhysicsSystem::BeforeFixedStep() {
    world_->Sync();
}

void PhysicsSystem::FixedStep(float dt) {
    world_->Step(dt);
}

void PhysicsSystem::AfterFixedStep() {
    world_->DispatchTriggerEvents();
}

void PhysicsSystem::OnShutdown() {
    world_->Clear();
}

bool PhysicsSystem::OnPointer(const PointerEvent& event) {
    if (event.phase != PointerEvent::Phase::Down || event.finger != 0) return false;
    Vector3 origin, direction;
    if (!engine_.input.ScreenPointToRay(event.position, origin, direction)) return false;
    RaycastHit hit;
    // Trigger volumes that take no press (zones a cube falls through) let it through.
    const auto takesPress = [](const Collider& c) {
        if (!c.isTrigger()) return true;
        for (const auto& comp : c.gameObject().components())
            if (comp->GetType().hooks & kHookPointer) return true;
        return false;
    };
    // With pickTriggers off the ray's group filter already leaves triggers out, and takesPress
    // then sees solid colliders alone.
    if (!world_->Raycast(origin, direction, 1e6f, hit, pickTriggers, takesPress)) return false;
    engine_.input.PressObject(hit.collider->gameObject());
    return true;
}

// Presses the object without casting a ray, so whatever stands in front of it does not matter. One
// usable collider is enough.
bool PhysicsSystem::TapObject(GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (Collider* c : object.GetComponents<Collider>()) {
        if (!c->isActiveAndEnabled() || (c->isTrigger() && !pickTriggers)) continue;
        engine_.input.PressObject(object);
        return true;
    }
    return false;
}

bool PhysicsSystem::ScreenPointOf(GameObject& object, Vector2& screen) {
    if (!object.activeInHierarchy()) return false;
    for (Collider* c : object.GetComponents<Collider>()) {
        if (!c->isActiveAndEnabled() || (c->isTrigger() && !pickTriggers)) continue;
        // The first usable collider decides the answer, even if its point cannot be projected. Its
        // centre is in local space, hence TransformPoint.
        return engine_.input.WorldToScreenPoint(object.transform().TransformPoint(c->center()), screen);
    }
    return false;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      bool hitTriggers) {
    Engine* engine = Engine::TryCurrent();
    PhysicsSystem* s = engine ? PhysicsSystem::Of(*engine) : nullptr;
    return s && s->world().Raycast(origin, direction, maxDistance, hit, hitTriggers);
}

bool Physics::RaycastObject(const GameObject& object, const Vector3& origin, const Vector3& direction,
                            float maxDistance, RaycastHit& hit, bool hitTriggers) {
    Engine* engine = Engine::TryCurrent();
    PhysicsSystem* s = engine ? PhysicsSystem::Of(*engine) : nullptr;
    const GameObject* target = &object;
    // Other colliders are passed over instead of ending the ray, so the target is found even
    // behind them.
    return s && s->world().Raycast(origin, direction, maxDistance, hit, hitTriggers,
                                   [target](const Collider& c) { return &c.gameObject() == target; });
}

Vector3 Physics::gravity() {
    Engine* engine = Engine::TryCurrent();
    PhysicsSystem* s = engine ? PhysicsSystem::Of(*engine) : nullptr;
    return s ? s->world().gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& g) {
    Engine* engine = Engine::TryCurrent();
    if (PhysicsSystem* s = engine ? PhysicsSystem::Of(*engine) : nullptr) s->world().SetGravity(g);
}

}  // namespace eng
