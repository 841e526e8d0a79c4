/*
 * Drives dragging from pointer events to moved objects and checks each stage. The fixture projects
 * a world point to the screen, queues a pointer event there and runs one frame, so the checks
 * after each step see that event already handled. Draggable boxes are tried in plane, axis and
 * hold modes, with a rigid body where sleeping or falling matters. Two small components help: one
 * corrects a position after the drag, the other records the drag events a screen control receives.
 * Grab and release counts are kept in the fixture and add up over a whole test.
 */
#include "platform/codecs.h"
#include "platform/input/Draggable.h"
#include "platform/physics.h"
#include "tests/render/UiFixture.h"

namespace eng::test {
namespace {

// Screen points are whole pixels away from the world points they stand for.
constexpr float kNear = 1e-2f;

// Drags through the engine's pointer path: queued pointer events, UI and world picking, the camera ray.
class DragTest : public UiTest {
protected:
    DragTest() {
        PhysicsSystem::Install(engine);
        cam = MakeCamera({0, 0, -10}, Color::black());
    }

    // A unit box at the origin (under parent, when given) that can be dragged.
    Draggable* MakeBox(DragMode mode, const Vector3& axis, Transform* parent = nullptr) {
        // The counters are bound to the fixture, not to the box, so a test that makes several
        // boxes sees one total for them all.
        GameObject* go = GameObject::Create("Box", parent);
        go->AddComponent<BoxCollider>();
        Draggable* d = go->AddComponent<Draggable>();
        d->_mode = mode;
        d->_axis = axis;
        d->onGrab.AddListener(this, [this] { ++grabs; });
        d->onRelease.AddListener(this, [this] { ++releases; });
        return d;
    }
    // Depth is dropped here. Callers pass points with z = -0.5, the front face of a unit box at
    // the origin, so that the press meets the box at the very point they name.
    Vector2 ScreenOf(const Vector3& world) const {
        const Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // One event and one frame per call: a Down followed by a Move is handled in two separate
    // frames.
    void Pointer(PointerEvent::Phase phase, Vector2 at) {
        engine.input.QueuePointer({phase, at, 0});
        Frame();
    }
    // Queues nothing, so the pointer rests where it was. It counts 60 frames to the second and
    // adds one: 0.5 gives 31 frames.
    void Still(float seconds) {
        for (int i = 0; i < int(seconds * 60.0f) + 1; ++i) Frame();
    }

    Camera* cam = nullptr;
    int grabs = 0, releases = 0;
};

TEST_F(DragTest, APressGrabsTheBodyWhichFollowsThePointerOnItsPlaneSleepsWhenStillAndFallsWhenLetGo) {
    // In plane mode the axis is the normal of the plane, so this box slides in x and y.
    Draggable* box = MakeBox(DragMode::Plane, {0, 0, 1});
    auto* rb = box->gameObject().AddComponent<Rigidbody>();
    Frame();
    Pointer(PointerEvent::Phase::Down, ScreenOf({0, 0, -0.5f}));
    EXPECT_TRUE(box->isHeld());
    EXPECT_EQ(grabs, 1);
    EXPECT_TRUE(rb->isKinematic()) << "held, it follows the pointer instead of falling";

    // The plane runs through the grabbed point on the front face (z = -0.5), facing the camera.
    Pointer(PointerEvent::Phase::Move, ScreenOf({1.5f, 1.0f, -0.5f}));
    // The press took the front face at (0, 0, -0.5), half a unit before the centre. That offset is
    // kept: the pointer at (1.5, 1, -0.5) puts the centre at (1.5, 1, 0).
    EXPECT_NEAR(box->transform().position().x, 1.5f, kNear);
    EXPECT_NEAR(box->transform().position().y, 1.0f, kNear);
    // The tolerance is tighter than kNear because pixel error acts only along the plane and must
    // not leak into z.
    EXPECT_NEAR(box->transform().position().z, 0.0f, 1e-4f);
    EXPECT_TRUE(box->isMoving());
    Frame();  // a fixed step carries the move into the body
    EXPECT_FALSE(rb->IsSleeping());

    Still(0.3f);
    EXPECT_FALSE(box->isMoving());
    EXPECT_TRUE(rb->IsSleeping()) << "held at rest, the body sleeps";
    Pointer(PointerEvent::Phase::Move, ScreenOf({-1.0f, 0.5f, -0.5f}));
    EXPECT_TRUE(box->isMoving());
    Frame();
    EXPECT_FALSE(rb->IsSleeping()) << "moving again wakes it";
    EXPECT_NEAR(box->transform().position().x, -1.0f, kNear);

    Pointer(PointerEvent::Phase::Up, ScreenOf({-1.0f, 0.5f, -0.5f}));
    EXPECT_FALSE(box->isHeld());
    EXPECT_EQ(releases, 1);
    // The body was dynamic before the grab, so the release has to make it dynamic again or it
    // would hang in the air.
    EXPECT_FALSE(rb->isKinematic());
    Still(0.5f);
    // It was let go at y = 0.5, so being below zero takes a fall of more than half a unit.
    EXPECT_LT(box->transform().position().y, 0.0f) << "let go, it falls";
    EXPECT_EQ(grabs, 1);

    // A move with no press drags nothing.
    const Vector3 before = box->transform().position();
    // Kinematic stops the fall, so a change of position could now come only from the pointer.
    rb->SetIsKinematic(true);
    Pointer(PointerEvent::Phase::Move, ScreenOf({2.0f, 2.0f, -0.5f}));
    EXPECT_EQ(box->transform().position(), before);
}

// Keeps its object's local x within bounds after all movement, as the knife does.
class Clamp : public Component {
    ENG_COMPONENT(Clamp, Component)
public:
    template <class B>
    static void Reflect(B&) {}
    float most = 1.0f;
    // Runs after the drag has placed the object in the same frame. Only the upper side is bounded:
    // with most = 1, a local x of 3 becomes 1 while -2 stays.
    void LateUpdate() override {
        Vector3 p = transform().localPosition();
        if (p.x > most) {
            p.x = most;
            transform().SetLocalPosition(p);
        }
    }
};
ENG_REGISTER(Clamp)

TEST_F(DragTest, AnAxisInTheParentsSpaceKeepsTheObjectOnItsLine) {
    GameObject* rail = GameObject::Create("Rail");
    rail->transform().SetEulerAngles({0, 0, 90});  // the rail's x runs along the world's y
    // The axis is given in the rail's space. Local x is world y here, so the pointer's world x
    // must be ignored and its world y followed.
    Draggable* knife = MakeBox(DragMode::Axis, {1, 0, 0}, &rail->transform());
    Frame();
    Pointer(PointerEvent::Phase::Down, ScreenOf({0, 0, -0.5f}));
    ASSERT_TRUE(knife->isHeld());
    Pointer(PointerEvent::Phase::Move, ScreenOf({2.0f, 1.5f, -0.5f}));
    EXPECT_NEAR(knife->transform().position().x, 0.0f, kNear) << "across the line: no move";
    EXPECT_NEAR(knife->transform().position().y, 1.5f, kNear);
    EXPECT_NEAR(knife->transform().position().z, 0.0f, kNear);
    Pointer(PointerEvent::Phase::Move, ScreenOf({-1.0f, -2.0f, -0.5f}));
    EXPECT_NEAR(knife->transform().position().y, -2.0f, kNear);
    Pointer(PointerEvent::Phase::Up, ScreenOf({-1.0f, -2.0f, -0.5f}));
    EXPECT_EQ(grabs, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_NEAR(knife->transform().position().y, -2.0f, kNear) << "released where it was";

    // Held past a bound that a late update keeps: at rest once the pointer rests, asleep.
    knife->gameObject().AddComponent<Clamp>();
    auto* rb = knife->gameObject().AddComponent<Rigidbody>();
    // Without this the new body would fall from y = -2 before the press reaches it.
    rb->SetIsKinematic(true);
    Frame();
    Pointer(PointerEvent::Phase::Down, ScreenOf({0, -2.0f, -0.5f}));
    Pointer(PointerEvent::Phase::Move, ScreenOf({0, 3.0f, -0.5f}));
    // The pointer asks for local x = 3 and the late update cuts it to 1, which the turned rail
    // shows as world y = 1.
    EXPECT_NEAR(knife->transform().position().y, 1.0f, kNear) << "clamped after the drag";
    EXPECT_TRUE(knife->isMoving());
    Still(0.3f);
    EXPECT_NEAR(knife->transform().position().y, 1.0f, kNear);
    // The pointer still asks for 3 and the box is still held back at 1. That standing difference
    // must not count as movement, or the body would never sleep.
    EXPECT_FALSE(knife->isMoving()) << "the pointer rests: the correction stays";
    EXPECT_TRUE(rb->IsSleeping());
    Pointer(PointerEvent::Phase::Up, ScreenOf({0, 3.0f, -0.5f}));
}

TEST_F(DragTest, AHeldPressReportsWhereItMeetsTheColliderEveryFrameWithoutMovingIt) {
    Draggable* toy = MakeBox(DragMode::Hold, {0, 0, 1});
    // The face now spans -2 to 2 in x and y, while its depth, and so z = -0.5, is unchanged.
    toy->transform().SetLocalScale({4, 4, 1});
    std::vector<Vector3> points;
    toy->onHold.Add(this, [&](Vector3 p) { points.push_back(p); });
    // Something in front of the toy's edge does not hide the toy from its own press.
    GameObject* front = GameObject::Create("Front");
    front->transform().SetPosition({1.5f, 0, -3});
    front->AddComponent<BoxCollider>();
    Frame();

    Pointer(PointerEvent::Phase::Down, ScreenOf({0.5f, 0.5f, -0.5f}));
    ASSERT_TRUE(toy->isHeld());
    EXPECT_EQ(points.size(), 1u) << "the press's own frame reports once";
    ASSERT_TRUE(toy->hasHit());
    EXPECT_NEAR(toy->hitPoint().x, 0.5f, kNear);
    EXPECT_NEAR(toy->hitPoint().y, 0.5f, kNear);
    EXPECT_NEAR(toy->hitPoint().z, -0.5f, kNear) << "on the face the camera sees";
    const size_t reported = points.size();
    Pointer(PointerEvent::Phase::Move, ScreenOf({1.5f, -1.0f, -0.5f}));  // behind Front
    EXPECT_NEAR(toy->hitPoint().x, 1.5f, kNear);
    EXPECT_NEAR(toy->hitPoint().y, -1.0f, kNear);
    Frame();
    // The count was 1 after the press. The Move frame adds one and the plain frame another, which
    // makes 3, although the pointer rested in the last.
    EXPECT_EQ(points.size(), reported + 2) << "one report each frame of the press";
    EXPECT_NEAR(points.back().x, 1.5f, kNear);
    EXPECT_EQ(toy->transform().position(), Vector3(0.0f)) << "a held press moves nothing";
    EXPECT_FALSE(toy->isMoving());

    // The toy ends at x = 2, so 2.6 misses it. The press itself goes on: reports stop, yet the
    // later Up still counts as a release.
    Pointer(PointerEvent::Phase::Move, ScreenOf({2.6f, 0.0f, -0.5f}));  // off the toy
    EXPECT_FALSE(toy->hasHit());
    const size_t offToy = points.size();
    Frame();
    EXPECT_EQ(points.size(), offToy);
    Pointer(PointerEvent::Phase::Up, ScreenOf({2.6f, 0.0f, -0.5f}));
    Frame();
    EXPECT_EQ(points.size(), offToy);
    EXPECT_EQ(releases, 1);
}

TEST_F(DragTest, AHeldObjectThatIsDeactivatedIsLetGoQuietlyAndCanBeGrabbedAgain) {
    Draggable* box = MakeBox(DragMode::Plane, {0, 0, 1});
    auto* rb = box->gameObject().AddComponent<Rigidbody>();
    // Without gravity the box stays at the origin, where the second press expects it.
    rb->SetUseGravity(false);
    Frame();
    Pointer(PointerEvent::Phase::Down, ScreenOf({0, 0, -0.5f}));
    ASSERT_TRUE(box->isHeld());
    box->gameObject().SetActive(false);
    // Checked with no frame in between: deactivation itself ends the hold. The Up that follows
    // finds nothing held, so no release is raised.
    EXPECT_FALSE(box->isHeld());
    EXPECT_FALSE(rb->isKinematic()) << "its body is given back as it was";
    Pointer(PointerEvent::Phase::Up, ScreenOf({0, 0, -0.5f}));
    EXPECT_EQ(releases, 0);
    box->gameObject().SetActive(true);
    Frame();
    Pointer(PointerEvent::Phase::Down, ScreenOf({0, 0, -0.5f}));
    EXPECT_TRUE(box->isHeld());
    EXPECT_EQ(grabs, 2);
}

// Records the drag events it gets.
class DragRecorder : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
    ENG_COMPONENT(DragRecorder, Component)
public:
    template <class B>
    static void Reflect(B&) {}
    std::vector<std::string> seen;
    // Sums the deltas of drag events only; the begin event's delta is not added.
    Vector2 moved{0.0f};
    void OnBeginDrag(const PointerEventData&) override { seen.push_back("begin"); }
    void OnDrag(const PointerEventData& e) override {
        seen.push_back("drag");
        moved += e.delta;
    }
    void OnEndDrag(const PointerEventData&) override { seen.push_back("end"); }
};
ENG_REGISTER(DragRecorder)

TEST_F(DragTest, AControlGetsBeginDragAndEndPastTheThresholdAndADragCancelsAClickBelow) {
    GameObject* canvas = MakeCanvas();
    Image* list = MakeImage(canvas, "List", {0, 0}, {80, 120}, Color::white());
    auto* rec = list->gameObject().AddComponent<DragRecorder>();
    int clicks = 0;
    Image* item = MakeImage(&list->gameObject(), "Item", {0, 0}, {40, 40}, Color::white());
    // The button sits on the child and the recorder on its parent, so one press can end as a click
    // on the item or as a drag of the list.
    item->gameObject().AddComponent<Button>()->onClick.AddListener(&clicks, [&] { ++clicks; });
    MakeBox(DragMode::Plane, {0, 0, 1});  // behind the list
    Frame();

    const Vector2 at(45, 80);
    Pointer(PointerEvent::Phase::Down, at);
    EXPECT_EQ(grabs, 0) << "the screen control takes the press before the world";
    Pointer(PointerEvent::Phase::Move, at + Vector2(4, 0));
    EXPECT_TRUE(rec->seen.empty()) << "below the threshold";
    Pointer(PointerEvent::Phase::Move, at + Vector2(12, 0));
    Pointer(PointerEvent::Phase::Move, at + Vector2(12, 9));
    Pointer(PointerEvent::Phase::Up, at + Vector2(12, 9));
    // The move that crosses the threshold raises begin and drag together; the next move adds the
    // second drag.
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    // The moves go from 4 to 12 in x, then from 0 to 9 in y: (8, 0) + (0, 9). The first 4 pixels,
    // moved below the threshold, are not made up for.
    EXPECT_EQ(rec->moved, Vector2(8, 9)) << "deltas from one event to the next";
    EXPECT_EQ(clicks, 0) << "the drag took the press from the button";

    rec->seen.clear();
    Pointer(PointerEvent::Phase::Down, at);
    // About 4.2 pixels in a straight line, still too short for a drag.
    Pointer(PointerEvent::Phase::Move, at + Vector2(3, 3));
    Pointer(PointerEvent::Phase::Up, at + Vector2(3, 3));
    EXPECT_TRUE(rec->seen.empty());
    EXPECT_EQ(clicks, 1) << "a small slip is still a click";
}

}  // namespace
}  // namespace eng::test
