/*
 * Runs the physics system inside a real engine and checks falling, sleeping, drag, triggers,
 * switched-off colliders, kinematic moves, raycasts and pointer presses. A test builds its
 * objects, mostly with the fixture's helpers, advances time through Step, and then reads
 * positions, velocities or what Contacts has recorded. The helpers put Contacts on what they
 * build, so both sides of a trigger contact can be checked. Expected numbers follow from the
 * geometry and the 0.02 s step, with tolerances that leave room for stepwise integration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/physics.h"

using namespace eng;

namespace {

// Counts trigger entries and presses on its object.
class Contacts : public Component {
    ENG_COMPONENT(Contacts, Component)
public:
    template <class B>
    static void Reflect(B&) {}
    // Repeated entries by the same collider are kept, so the size counts entries, not distinct
    // visitors.
    std::vector<Ref<Collider>> entered;
    int presses = 0;
    void OnTriggerEnter(Collider* other) override { entered.emplace_back(other); }
    void OnMouseDown() override { ++presses; }
};
ENG_REGISTER(Contacts)

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { physics = PhysicsSystem::Install(engine); }

    // One frame of exactly one fixed step.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(engine.time.fixedDeltaTime);
    }

    // size is the full edge length, not half of it. Without a body the box is fixed scenery; with
    // one it falls unless the test makes it kinematic or turns gravity off.
    GameObject* Box(const char* name, Vector3 pos, Vector3 size, bool body, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        if (body) go->AddComponent<Rigidbody>();
        go->AddComponent<Contacts>();
        return go;
    }
    GameObject* Sphere(const char* name, Vector3 pos, float radius, bool body) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        if (body) go->AddComponent<Rigidbody>();
        go->AddComponent<Contacts>();
        return go;
    }
    // The box is 1 m thick, so its centre lies half a metre under the requested top: Floor(-3) is
    // centred at y = -3.5.
    GameObject* Floor(float top = 0.0f) { return Box("Floor", {0, top - 0.5f, 0}, {20, 1, 20}, false); }
    static std::vector<Ref<Collider>>& Entered(GameObject* go) {
        return go->GetComponent<Contacts>()->entered;
    }

    Engine engine;
    PhysicsSystem* physics = nullptr;
};

TEST_F(PhysicsTest, CubeFallsSettlesAndSleeps) {
    Floor();
    GameObject* cube = Box("Cube", {0, 3, 0}, {1, 1, 1}, true);
    auto* rb = cube->GetComponent<Rigidbody>();

    Step(15);  // 0.3 s of free fall: y = 3 - g t^2 / 2
    // The formula gives a drop of 0.44 m, so y is about 2.56. Adding up the speed step by step
    // gives nearer 0.47 m, which the tolerance covers.
    EXPECT_NEAR(cube->transform().position().y, 3.0f - 0.5f * 9.81f * 0.09f, 0.1f);
    EXPECT_LT(rb->velocity().y, -2.0f);
    EXPECT_FALSE(rb->IsSleeping());

    // Counts from the 15 steps already taken. The cap of 250 steps (5 s) only stops a body that
    // stays awake from looping forever; the limit under test is 150 steps, or 3 s.
    int steps = 15;
    while (!rb->IsSleeping() && steps < 250) {
        Step();
        ++steps;
    }
    ASSERT_TRUE(rb->IsSleeping()) << "still awake after " << steps * 0.02f << " s";
    EXPECT_LT(steps, 150);
    EXPECT_NEAR(cube->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(rb->velocity()), 0.01f);

    // Asleep, it stays exactly where it is.
    const Vector3 rest = cube->transform().position();
    Step(20);
    // Compared without a tolerance: a sleeping body may not drift at all.
    EXPECT_EQ(cube->transform().position(), rest);
    EXPECT_TRUE(rb->IsSleeping());

    // A script moving it wakes it and it falls from there.
    cube->transform().SetPosition({2, 2, 0});
    Step();
    EXPECT_FALSE(rb->IsSleeping());
    // One step drops the cube by only about 4 mm (9.81 * 0.02 * 0.02), hence the plain less-than.
    EXPECT_LT(cube->transform().position().y, 2.0f);
    EXPECT_NEAR(cube->transform().position().x, 2.0f, 1e-3f);
    // Falling the 1.5 m back to the rest height takes about 0.55 s, so 2 s leaves time to settle.
    Step(100);
    EXPECT_NEAR(cube->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, GravityOffAndDragFollowTheirSettings) {
    GameObject* cube = Box("Cube", {0, 3, 0}, {1, 1, 1}, true);
    auto* rb = cube->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetDrag(3.0f);
    rb->SetVelocity({4, 0, 0});
    Step(50);
    // v / (1 + dt drag) every step: 4 * 1.06^-50
    EXPECT_NEAR(rb->velocity().x, 4.0f * std::pow(1.0f / 1.06f, 50.0f), 0.01f);
    EXPECT_NEAR(cube->transform().position().y, 3.0f, 1e-4f);

    rb->SetUseGravity(true);
    rb->SetDrag(0.0f);
    Step(10);
    // With the drag gone, 0.2 s of gravity gives about -1.96 m/s, so -1.5 leaves a margin.
    EXPECT_LT(rb->velocity().y, -1.5f);
}

TEST_F(PhysicsTest, TriggerReportsEachEntryOnceToBothSides) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, false, true);
    Box("Ground", {0, -6, 0}, {4, 1, 4}, false);
    GameObject* ball = Sphere("Ball", {0, 4, 0}, 0.5f, true);

    // The ground's top is at y = -5.5, so the ball rests near y = -5. The 9 m drop takes about
    // 1.35 s of the 2.4 s simulated.
    Step(120);  // falls through the zone and comes to rest below it
    ASSERT_LT(ball->transform().position().y, -4.0f);
    // The size is asserted before the element is read, because indexing an empty vector is
    // undefined.
    ASSERT_EQ(Entered(zone).size(), 1u);
    EXPECT_EQ(Entered(zone)[0].get(), ball->GetComponent<Collider>());
    ASSERT_EQ(Entered(ball).size(), 1u);
    EXPECT_EQ(Entered(ball)[0].get(), zone->GetComponent<Collider>());

    // Back above: it enters again.
    ball->transform().SetPosition({0, 4, 0});
    // Clears any speed left from the first fall, so the second one also starts from rest.
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Step(120);
    EXPECT_EQ(Entered(zone).size(), 2u);
    EXPECT_EQ(Entered(ball).size(), 2u);
}

TEST_F(PhysicsTest, TriggerNeedsTheShapesToOverlapNotTheirBoxes) {
    struct Case {
        Vector3 ball;
        float zoneYaw;
        bool overlaps;
    };
    // A 2 m cube zone; a ball of radius 0.5 whose bounding box always overlaps the zone's.
    const Case cases[] = {
        {{1.3f, 1.3f, 1.3f}, 0.0f, false},   // near the corner: 0.52 from it
        {{1.2f, 1.2f, 1.2f}, 0.0f, true},    // 0.35 from the corner
        {{1.55f, 0.0f, 0.0f}, 0.0f, false},  // 0.55 from the face
        {{1.45f, 0.0f, 0.0f}, 0.0f, true},
        {{1.2f, 0.0f, 1.2f}, 45.0f, false},  // turned zone: 0.70 from its face
        {{1.7f, 0.0f, 0.0f}, 45.0f, true},   // its edge now points at the ball
    };
    // For the turned zone, distances go by its own faces: (1.2, 1.2) lies 1.70 out along the
    // diagonal, 0.70 beyond the face at 1. Its edge reaches 1.41 along x, so a ball at 1.7 is only
    // 0.29 away, less than its radius.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ball " << c.ball.x << "," << c.ball.y << "," << c.ball.z << " yaw " << c.zoneYaw);
        GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, false, true);
        zone->transform().SetEulerAngles({0, c.zoneYaw, 0});
        // Starts well outside and moves in only after a step, so the overlap begins with a move
        // and counts as an entry.
        GameObject* ball = Sphere("Ball", {5, 0, 0}, 0.5f, true);
        // Kinematic, so gravity does not shift the ball off the exact spot the case names.
        ball->GetComponent<Rigidbody>()->SetIsKinematic(true);
        Step();
        ball->transform().SetPosition(c.ball);
        // Staying inside for three steps must still give a single entry.
        Step(3);
        EXPECT_EQ(Entered(zone).size(), c.overlaps ? 1u : 0u);
        EXPECT_EQ(Entered(ball).size(), c.overlaps ? 1u : 0u);
        // Both go at once, so the next case meets no leftover zone and starts with empty Contacts.
        DestroyImmediate(zone);
        DestroyImmediate(ball);
    }
}

TEST_F(PhysicsTest, SwitchingAColliderOffStopsItsReportsAndRemovesIt) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, false, true);
    GameObject* mover = Box("Mover", {5, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    mover->GetComponent<Rigidbody>()->SetIsKinematic(true);
    auto* zoneCollider = zone->GetComponent<Collider>();

    mover->transform().SetPosition({0, 0, 0});
    Step(2);
    ASSERT_EQ(Entered(zone).size(), 1u);

    // The mover now leaves and comes back while the zone is off; neither side may gain an entry.
    zoneCollider->SetEnabled(false);
    mover->transform().SetPosition({5, 0, 0});
    Step(2);
    mover->transform().SetPosition({0.5f, 0, 0});
    Step(2);
    EXPECT_EQ(Entered(zone).size(), 1u);
    EXPECT_EQ(Entered(mover).size(), 1u);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 3.5f, hit) && hit.collider == zoneCollider);

    // On again with the mover inside: a new entry.
    zoneCollider->SetEnabled(true);
    Step();
    EXPECT_EQ(Entered(zone).size(), 2u);

    // The entering side switched off: no report either.
    mover->GetComponent<Collider>()->SetEnabled(false);
    mover->transform().SetPosition({5, 0, 0});
    Step();
    mover->transform().SetPosition({0, 0, 0});
    Step(2);
    EXPECT_EQ(Entered(zone).size(), 2u);

    // A floor switched off lets a body through.
    GameObject* floor = Floor(-3.0f);
    // At x = z = 3 the cube is clear of the zone. It drops half a metre onto the floor's top at -3
    // and so rests centred at -2.5.
    GameObject* cube = Box("Cube", {3, -2, 3}, {1, 1, 1}, true);
    Step(60);
    EXPECT_NEAR(cube->transform().position().y, -2.5f, 0.03f);
    // The cube must be asleep here, or the lines below would not show that losing its support
    // wakes it.
    ASSERT_TRUE(cube->GetComponent<Rigidbody>()->IsSleeping());
    floor->GetComponent<Collider>()->SetEnabled(false);
    Step(20);  // 0.4 s of free fall: 0.78 m
    EXPECT_NEAR(cube->transform().position().y, -2.5f - 0.78f, 0.05f);
}

TEST_F(PhysicsTest, KinematicMoveBySciptCarriesTheBody) {
    // The lift's top is at 0.25, so a 1 m crate centred at 0.75 starts out just resting on it.
    GameObject* lift = Box("Lift", {0, 0, 0}, {4, 0.5f, 4}, true);
    lift->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* crate = Box("Crate", {0, 0.75f, 0}, {1, 1, 1}, true);
    Step(30);
    ASSERT_NEAR(crate->transform().position().y, 0.75f, 0.03f);

    // The script raises the lift 1 m over a second: the crate rides on it.
    for (int i = 1; i <= 50; ++i) {
        // 2 cm per 0.02 s step is 1 m/s. Taking a step after each move lets the crate follow
        // gradually instead of meeting a 1 m jump.
        lift->transform().SetPosition({0, i * 0.02f, 0});
        Step();
    }
    EXPECT_NEAR(lift->transform().position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(crate->transform().position().y, 1.75f, 0.05f);

    // The body is where the script put it: a ray finds its top there.
    RaycastHit hit;
    // x = z = 1.8 lies within the lift's half width of 2 but outside the crate's 0.5, so the ray
    // passes the crate.
    ASSERT_TRUE(Physics::Raycast({1.8f, 5, 1.8f}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, lift->GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, 1.25f, 1e-3f);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOfACompoundBody) {
    GameObject* body = GameObject::Create("Body");
    body->transform().SetPosition({0, 0, 0});
    auto* near = body->AddComponent<BoxCollider>();
    auto* far = body->AddComponent<BoxCollider>();
    // Both boxes belong to the one Rigidbody added below; this one spans z -3.5 to -2.5.
    far->SetCenter({0, 0, -3});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Box("Zone", {0, 0, 3}, {2, 2, 2}, false, true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, 20, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Zone");
    // The zone spans z 2 to 4, so its face is 10 - 4 = 6 away. Triggers count as hits unless the
    // caller turns them off.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, 20, hit, /*hitTriggers=*/false));
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.point.z, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
    // From the other end the far box comes first, so the order in which the colliders were added
    // does not decide.
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.collider, far);
    // A ray of 5.5 m ends at z = 4.5, while the nearest solid face is at 0.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, 5.5f, hit, false));
}

TEST_F(PhysicsTest, PointerAndTapsPressTheNearestCollider) {
    GameObject* back = Box("Back", {0, 0, -2}, {1, 1, 1}, false);
    GameObject* front = Box("Front", {0, 0, 0}, {1, 1, 1}, false);
    GameObject* bare = GameObject::Create("Bare");
    // Maps 100 pixels to one unit and looks along -z from z = 10, so pixel (0, 0) points through
    // both boxes.
    engine.input.SetScreenRayProvider([](Vector2 screen, Vector3& origin, Vector3& dir) {
        origin = {screen.x / 100.0f, screen.y / 100.0f, 10.0f};
        dir = {0, 0, -1};
        return true;
    });

    // Down and up arrive in the same frame, which still has to count as one press.
    engine.input.QueuePointer({PointerEvent::Phase::Down, {0, 0}, 0});
    engine.input.QueuePointer({PointerEvent::Phase::Up, {0, 0}, 0});
    Step();
    EXPECT_EQ(front->GetComponent<Contacts>()->presses, 1);
    EXPECT_EQ(back->GetComponent<Contacts>()->presses, 0);

    front->GetComponent<Collider>()->SetEnabled(false);
    engine.input.QueuePointer({PointerEvent::Phase::Down, {0, 0}, 0});
    Step();
    EXPECT_EQ(back->GetComponent<Contacts>()->presses, 1);

    // The result tells whether the object took the press: a switched-off collider refuses it, and
    // so does an object with no collider.
    EXPECT_FALSE(physics->TapObject(*front));
    EXPECT_TRUE(physics->TapObject(*back));
    EXPECT_EQ(back->GetComponent<Contacts>()->presses, 2);
    EXPECT_FALSE(physics->TapObject(*bare));
}

}  // namespace
