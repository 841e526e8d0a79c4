/*
 * Renders small frames and compares single pixels to check how cameras order, clear and place
 * their pictures, then checks the projection maths without drawing. Capture draws a frame and At
 * reads a pixel from it, on a 90 x 160 screen unless a test changes the size. The letterbox tests
 * use a component that rewrites the camera's rect just before it renders. What an earlier Capture
 * left on the screen matters there, so the order of captures is part of those tests.
 */
#include "platform/codecs.h"
#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

using CameraTest = RenderTest;

TEST_F(CameraTest, CamerasRenderByDepthIntoTheirViewports) {
    Camera* back = MakeCamera({0, 0, -5}, Color::red());
    // A lower depth draws earlier, so this camera paints the whole screen before the overlay does.
    back->depth = -1.0f;
    GameObject* go = GameObject::Create("Overlay Camera");
    Camera* front = go->AddComponent<Camera>();
    front->depth = 1.0f;
    // The right half, x 45 to 89 of 90 pixels, hence the pixel width of 45 below.
    front->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    front->clearFlags = CameraClearFlags::SolidColor;
    front->backgroundColor = Color::blue();
    Capture();
    EXPECT_EQ(At(10, 80), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(At(80, 80), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(front->pixelWidth(), 45);
    front->clearFlags = CameraClearFlags::Depth;  // keeps the colour below
    Capture();
    EXPECT_EQ(At(80, 80), (Pixel{255, 0, 0, 255}));
    front->depth = -2.0f;  // now drawn first, then covered
    front->clearFlags = CameraClearFlags::SolidColor;
    Capture();
    EXPECT_EQ(At(80, 80), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(Camera::main(), back) << "the camera named Main Camera";
}

TEST_F(CameraTest, ClearsItsViewportToTheBackgroundColour) {
    MakeCamera({0, 0, -5}, Color(0.2f, 0.4f, 0.6f, 1.0f));
    Capture();
    // Each channel is the colour times 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153. Two
    // opposite corners show that the clear reaches the edges.
    EXPECT_EQ(At(0, 0), (Pixel{51, 102, 153, 255}));
    EXPECT_EQ(At(width - 1, height - 1), (Pixel{51, 102, 153, 255}));
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// The game's letterbox, reduced: keeps a 9:16 picture and clears the whole screen black before rendering.
class Letterbox : public Component, public CameraEventListener {
    ENG_COMPONENT(Letterbox, Component)
public:
    template <class B>
    static void Reflect(B&) {}
    bool clearBars = true;
    void OnPreRender(Camera& cam) override {
        // The ratio of the screen's aspect to 9:16. Below 1 the screen is too narrow and the
        // height shrinks to s; otherwise the width shrinks to 1 / s. For 90 x 200 it is 0.45 /
        // 0.5625 = 0.8.
        const float s = (float(Screen::width()) / float(Screen::height())) / 0.5625f;
        cam.rect = s < 1.0f ? Rect{0.0f, (1.0f - s) * 0.5f, 1.0f, s}
                            : Rect{(1.0f - 1.0f / s) * 0.5f, 0.0f, 1.0f / s, 1.0f};
        // Has to come before the camera clears its own viewport, or black would cover the picture
        // as well.
        if (clearBars) Graphics::ClearScreen(Color::black());
    }
};
ENG_REGISTER(Letterbox)

class LetterboxTest : public RenderTest {
protected:
    LetterboxTest() : RenderTest(90, 200) {}
};

TEST_F(LetterboxTest, BarsAroundA916PictureAreBlack) {
    Camera* cam = MakeCamera({0, 0, -5}, Color::red());
    Capture();  // the whole screen red first, so bars that nobody clears would stay red
    ASSERT_EQ(At(45, 5), (Pixel{255, 0, 0, 255}));

    Letterbox* box = cam->gameObject().AddComponent<Letterbox>();
    cam->backgroundColor = Color::green();
    Capture();
    // 90 x 200 is narrower than 9:16 (s = 0.8): bars of 20 pixels above and below.
    EXPECT_EQ(At(45, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(At(45, 19), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(At(45, 20), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(45, 179), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(45, 180), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(At(0, 100), (Pixel{0, 255, 0, 255})) << "full width";
    EXPECT_EQ(cam->pixelHeight(), 160);

    // A wide screen gets bars left and right.
    render->SetScreenSize(200, 160);
    // Here s = 1.25 / 0.5625 = 2.22, so the picture takes 0.45 of the width: 90 pixels, with 55 on
    // each side.
    Capture();
    EXPECT_EQ(At(0, 80), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(At(100, 80), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(cam->pixelWidth(), 90);

    // Without the clear, whatever was drawn before stays in the bars.
    box->clearBars = false;
    cam->backgroundColor = Color::blue();
    render->SetScreenSize(90, 200);
    // OnPreRender left its letterboxed rect on the camera. Setting it back to full, with the
    // component off, lets the next Capture paint the whole screen blue, which the bars must then
    // keep.
    cam->rect = {0, 0, 1, 1};
    cam->gameObject().GetComponent<Letterbox>()->SetEnabled(false);
    Capture();
    cam->gameObject().GetComponent<Letterbox>()->SetEnabled(true);
    Capture();
    EXPECT_EQ(At(45, 5), (Pixel{0, 0, 255, 255}));
}

struct ProjectionCase {
    bool orthographic;
    Rect rect;
    Vector3 world;
};

TEST_F(CameraTest, ProjectionsRoundTripAndRaysPassThroughThePoint) {
    const ProjectionCase cases[] = {
        {false, {0, 0, 1, 1}, {0.5f, -0.3f, 2.0f}},
        {false, {0.25f, 0.1f, 0.5f, 0.8f}, {-1.0f, 0.7f, 6.0f}},
        {true, {0, 0, 1, 1}, {1.5f, 2.0f, 3.0f}},
    };
    Camera* cam = MakeCamera({1, 2, -5});
    cam->transform().SetEulerAngles({10, -15, 0});
    for (const ProjectionCase& c : cases) {
        cam->orthographic = c.orthographic;
        cam->rect = c.rect;
        // z carries the depth, which ScreenToWorldPoint needs to pick one point along the line of
        // sight.
        const Vector3 screen = cam->WorldToScreenPoint(c.world);
        const Vector3 back = cam->ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::length(back - c.world), 0.0f, 1e-4f);
        const Vector3 vp = cam->WorldToViewportPoint(c.world);
        const float w = float(Screen::width());
        // Viewport coordinates run from 0 to 1 inside rect: with x 0.25 and width 0.5 on 90
        // pixels, 0.5 maps to 22.5 + 22.5 = 45.
        EXPECT_NEAR(screen.x, c.rect.x * w + vp.x * c.rect.width * w, 1e-3f);
        const Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
        const Vector3 toPoint = c.world - ray.origin;
        // A cross product of zero length puts the point on the ray's line; the dot product below
        // rules out that it lies behind the origin.
        EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 1e-4f)
            << "the ray passes the point";
        EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f);
    }
    // A point straight ahead projects to the viewport centre at its distance.
    cam->orthographic = false;
    cam->rect = {0, 0, 1, 1};
    const Vector3 ahead = cam->transform().position() + cam->transform().forward() * 7.0f;
    const Vector3 v = cam->WorldToViewportPoint(ahead);
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
    EXPECT_NEAR(v.z, 7.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam->aspect(), 90.0f / 160.0f);
    // An explicit aspect replaces the one derived from the screen.
    cam->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

}  // namespace
}  // namespace eng::test
