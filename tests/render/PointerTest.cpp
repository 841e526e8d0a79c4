/*
 * Sends taps and raw pointer events through the engine and checks who receives them: a canvas
 * control, a control in world space or a collider in the scene. Buttons and triggers report
 * through counters local to each test, world boxes through a PressCounter. Screen points count
 * from the bottom left of a 90 by 160 picture, and world targets are turned into such points by
 * the camera. Where picking and drawing have to agree, a Capture checks the same pixel that was
 * tapped.
 */
#include "platform/codecs.h"
#include "platform/physics.h"
#include "tests/render/UiFixture.h"

namespace eng::test {
namespace {

// Counts two separate routes: presses grows when the pointer goes down on the object's collider,
// counted when a control's wired call runs Count.
class PressCounter : public Component {
    ENG_COMPONENT(PressCounter, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        // Publishes Count under the name that a wired call uses after the dot, as in
        // PressCounter.Count.
        t.Method("Count", &PressCounter::Count);
    }
    int presses = 0, counted = 0;
    void OnMouseDown() override { ++presses; }
    void Count() { ++counted; }
};
ENG_REGISTER(PressCounter)

class PointerTest : public UiTest {
protected:
    // The base fixture is constructed first, so its engine exists by now. Physics is installed on
    // it so that presses can find the box colliders.
    PointerTest() { PhysicsSystem::Install(engine); }

    Button* MakeButton(GameObject* canvas, const char* name, Vector2 pos, Vector2 size, int* clicks) {
        Image* img = MakeImage(canvas, name, pos, size, Color::white());
        Button* b = img->gameObject().AddComponent<Button>();
        // The counter is kept by pointer, so the caller's int has to outlive the last click on the
        // button.
        b->onClick.AddListener(clicks, [clicks] { ++*clicks; });
        return b;
    }
    // The box has a collider but no mesh, so it can be pressed but does not appear in a picture.
    GameObject* MakeWorldBox(const Vector3& at) {
        GameObject* go = GameObject::Create("WorldBox");
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>();
        go->AddComponent<PressCounter>();
        return go;
    }
};

TEST_F(PointerTest, APressReachesTheTopControlUnderThePixelOrElseTheWorld) {
    Camera* cam = MakeCamera({0, 0, -5}, Color::black());
    GameObject* canvas = MakeCanvas();
    int lower = 0, upper = 0;
    // Positions are relative to the middle of the canvas at (45, 80). Lower covers x 15 to 75 and
    // y 50 to 110, Upper x 40 to 70 and y 75 to 105, so (60, 95) is in both and (20, 60) only in
    // Lower.
    MakeButton(canvas, "Lower", {0, 0}, {60, 60}, &lower);
    MakeButton(canvas, "Upper", {10, 10}, {30, 30}, &upper);  // drawn later: on top
    GameObject* box = MakeWorldBox({0, -1.5f, 0});
    Frame();

    Tap({60, 95});  // inside both: the upper one takes it
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);
    Tap({20, 60});  // the lower only
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(box->GetComponent<PressCounter>()->presses, 0) << "UI blocks the world";

    // Below the buttons the box's collider is under the pointer.
    const Vector3 boxScreen = cam->WorldToScreenPoint({0, -1.5f, 0});
    // Lower ends at y = 50. If the box's centre were not below that, the next tap would land on
    // the button and say nothing about the world.
    ASSERT_LT(boxScreen.y, 50.0f);
    Tap({boxScreen.x, boxScreen.y});
    EXPECT_EQ(box->GetComponent<PressCounter>()->presses, 1);
    Tap({5, 5});  // nothing there
    EXPECT_EQ(box->GetComponent<PressCounter>()->presses, 1);
}

TEST_F(PointerTest, ReleasingAwayFromTheControlIsNoClick) {
    MakeCamera({0, 0, -5}, Color::black());
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton(canvas, "Button", {0, 0}, {40, 40}, &clicks);
    Frame();
    engine.input.QueuePointer({PointerEvent::Phase::Down, {45, 80}, 0});
    // Queued events are handled by the next frame, so the press needs a frame of its own before
    // isPressed can be checked.
    Frame();
    EXPECT_TRUE(b->isPressed());
    // The button covers x 25 to 65 and y 60 to 100, so (5, 5) is well outside. The release still
    // has to clear the pressed state, although it does not count as a click.
    engine.input.QueuePointer({PointerEvent::Phase::Up, {5, 5}, 0});
    Frame();
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, GroupsThatDoNotBlockLetThePressThroughAndNonInteractableControlsDoNotClick) {
    Camera* cam = MakeCamera({0, 0, -5}, Color::black());
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    // The button fills the whole picture, so a press can reach the box behind it only if the group
    // lets it through.
    Button* b = MakeButton(canvas, "Cover", {0, 0}, {90, 160}, &clicks);
    auto* group = b->gameObject().AddComponent<CanvasGroup>();
    GameObject* box = MakeWorldBox({0, 0, 0});
    const Vector3 at = cam->WorldToScreenPoint({0, 0, 0});

    // The two flags are independent: interactable decides whether the control reacts,
    // blocksRaycasts whether it stops the pointer. With only the first off, the press is swallowed
    // and neither counter moves.
    group->interactable = false;
    Tap({at.x, at.y});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(box->GetComponent<PressCounter>()->presses, 0) << "still blocks raycasts";

    group->blocksRaycasts = false;
    Tap({at.x, at.y});
    EXPECT_EQ(box->GetComponent<PressCounter>()->presses, 1);

    group->interactable = group->blocksRaycasts = true;
    group->alpha = 0.0f;  // invisible but still catching the pointer
    Tap({at.x, at.y});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, WorldSpaceControlsArePickedThroughTheCameraRay) {
    Camera* cam = MakeCamera({0, 0, -5}, Color::black());
    GameObject* tag = GameObject::Create("Tag");
    tag->transform().SetPosition({0.5f, 0.5f, 0.0f});
    // At a scale of 0.01 the 100-unit rectangle is one world unit wide. Centred on (0.5, 0.5) it
    // spans 0 to 1 on both axes, which leaves (-0.5, -0.5) outside.
    tag->transform().SetLocalScale(Vector3(0.01f));
    tag->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    tag->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    Image* img = MakeImage(tag, "Price", {0, 0}, {100, 100}, Color::white());
    auto* trigger = img->gameObject().AddComponent<EventTrigger>();
    int downs = 0;
    trigger->pointerDown.AddListener(&downs, [&downs] { ++downs; });
    const Vector3 on = cam->WorldToScreenPoint({0.5f, 0.5f, 0.0f});
    const Vector3 off = cam->WorldToScreenPoint({-0.5f, -0.5f, 0.0f});
    Tap({on.x, on.y});
    EXPECT_EQ(downs, 1);
    Tap({off.x, off.y});
    EXPECT_EQ(downs, 1);
    Capture();
    EXPECT_EQ(AtScreen(on), (Pixel{255, 255, 255, 255})) << "drawn where it is picked";
}

TEST_F(PointerTest, AWorldCanvasDrawnOnTopShowsThroughWhatStandsInFrontOfItAsItIsPicked) {
    Camera* cam = MakeCamera({0, 0, -5}, Color::black());
    GameObject* wall = GameObject::Create("Wall");  // between the camera and the tag
    wall->transform().SetPosition({0, 0, -1});
    // The wall is 3 units wide and stands one unit nearer the camera, so it covers the whole
    // one-unit tag. It is unlit and not green, which lets a single pixel tell which of the two was
    // drawn.
    wall->transform().SetLocalScale({3, 3, 0.1f});
    wall->AddComponent<MeshFilter>()->SetSharedMesh(Assets::PrimitiveMesh("Box"));
    auto* r = wall->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(Assets::DefaultMaterial("Unlit"));
    GameObject* tag = GameObject::Create("Tag");
    tag->transform().SetLocalScale(Vector3(0.01f));
    tag->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    Canvas* canvas = tag->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    Image* img = MakeImage(tag, "Price", {0, 0}, {100, 100}, Color::green());
    auto* trigger = img->gameObject().AddComponent<EventTrigger>();
    int downs = 0;
    trigger->pointerDown.AddListener(&downs, [&downs] { ++downs; });
    const Vector3 on = cam->WorldToScreenPoint({0, 0, 0});

    Tap({on.x, on.y});
    EXPECT_EQ(downs, 1) << "taps reach a world canvas before the world in front of it";
    Capture();
    EXPECT_NE(AtScreen(on), (Pixel{0, 255, 0, 255})) << "depth-tested: hidden behind the wall";
    // The flag changes only the drawing here: the tap above already reached the tag while it was
    // off.
    canvas->drawOnTop = true;
    Capture();
    EXPECT_EQ(AtScreen(on), (Pixel{0, 255, 0, 255})) << "drawn on top: seen where it is picked";
}

TEST_F(PointerTest, TapOnAControlRunsItsWiredOperation) {
    MakeCamera({0, 0, -5}, Color::black());
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton(canvas, "Button", {0, 0}, {40, 40}, &clicks);
    GameObject* target = GameObject::Create("Target");
    auto* counter = target->AddComponent<PressCounter>();
    // This call is found by object and method name and runs on a click alongside the listener
    // added in code, so one tap raises both counters.
    b->onClick.calls.push_back({target, "PressCounter.Count"});
    // The chain ends with parent(), so label holds the button's object. The new text object is
    // reached below as the button's first child.
    GameObject* label = Rect(&b->gameObject(), "Label", {0, 0}, {40, 40})
                            ->gameObject()
                            .AddComponent<Text>()
                            ->gameObject()
                            .parent();
    (void)label;

    // TapObject aims at an object instead of a pixel and returns whether a handler took the tap.
    EXPECT_TRUE(engine.input.TapObject(b->gameObject()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter->counted, 1);
    // A tap on a child without a handler reaches the button above it.
    EXPECT_TRUE(engine.input.TapObject(*b->gameObject().children()[0]));
    EXPECT_EQ(clicks, 2);
    // An image without a handler cannot take a tap.
    Image* plain = MakeImage(canvas, "Plain", {30, 30}, {10, 10}, Color::white());
    // The search also goes up through the parents, and the canvas above this image has no handler
    // either, so the result is false.
    EXPECT_FALSE(engine.input.TapObject(plain->gameObject()));
}

}  // namespace
}  // namespace eng::test
