// Phone or tablet, the canvas match axis, the 9:16 letterbox, the stage-2 camera, labels that face
// the camera, the atlas catalogue, the window's fitted size, and presses in the bars.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/AtlasSprite.h"
#include "app/AtlasesMeta.h"
#include "app/CameraResolution.h"
#include "app/CameraResolution2.h"
#include "app/CanvasWorldSpaceLookAt.h"
#include "app/CustomCanvasScaler.h"
#include "app/DeviceTypeChecker.h"
#include "mixing/GameManager.h"
#include "platform/app.h"
#include "platform/assets.h"
#include "platform/codecs.h"
#include "platform/physics.h"
#include "platform/render/AssetCodecs.h"
#include "platform/tween.h"
#include "tests/render/RealDisplay.h"
#include "tests/render/UiFixture.h"

namespace {

using namespace eng;
using silicone::ENUM_Device_Type;

TEST(DeviceType, DiagonalAndAspectDecidePhoneOrTablet) {
    struct Case {
        int w, h;
        float dpi;
        float inches;  // diagonal expected
        ENUM_Device_Type type;
    };
    const Case cases[] = {
        {1080, 1920, 361.1f, 6.1f, ENUM_Device_Type::Phone},    // 6.1-inch phone of 16:9
        {2048, 1536, 256.0f, 10.0f, ENUM_Device_Type::Tablet},  // 10-inch 4:3
        {2400, 1080, 329.0f, 8.0f, ENUM_Device_Type::Phone},    // 8 inches, but 2400 / 1080 == 2
        {1000, 1500, 277.4f, 6.5f, ENUM_Device_Type::Phone},    // just within the limit
        {1000, 1500, 273.0f, 6.6f, ENUM_Device_Type::Tablet},
        {1080, 1920, 96.0f, 22.95f, ENUM_Device_Type::Tablet},  // a desktop window
        {1920, 1080, 0.0f, 22.95f, ENUM_Device_Type::Tablet},   // no density reported: 96
        {3000, 400, 96.0f, 31.53f, ENUM_Device_Type::Phone},    // a very wide window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.dpi));
        // The tolerance of 0.02 inch absorbs the rounded values in the table, yet it is smaller
        // than the 0.1 inch between the two rows around the limit.
        EXPECT_NEAR(silicone::DeviceTypeChecker::DiagonalSizeInInches(c.w, c.h, c.dpi), c.inches, 0.02f);
        EXPECT_EQ(silicone::DeviceTypeChecker::DeviceTypeOf(c.w, c.h, c.dpi), c.type);
    }
    // The calls without arguments take their numbers from the current Screen metrics. A 2048 x
    // 1536 screen has a diagonal of exactly 2560 pixels, so 256 dpi gives exactly 10 inches and
    // allows a much tighter tolerance than the table.
    Screen::SetMetrics({2048, 1536, 256.0f});
    EXPECT_EQ(silicone::DeviceTypeChecker::GetDeviceType(), ENUM_Device_Type::Tablet);
    EXPECT_NEAR(silicone::DeviceTypeChecker::DeviceDiagonalSizeInInches(), 10.0f, 1e-3f);
    Screen::SetMetrics({1080, 2340, 422.0f});
    EXPECT_EQ(silicone::DeviceTypeChecker::GetDeviceType(), ENUM_Device_Type::Phone);
}

// The rectangle is in fractions of the screen, not in pixels. For 1536 x 2048 the picture is 2048
// * 9 / 16 = 1152 pixels wide, which is 0.75 of the width, and half of the remaining 0.25 goes to
// each side, so x is 0.125. For 1080 x 2340 it is 1920 pixels high, or 0.8205 of the height.
TEST(Letterbox, ViewportKeepsNineBySixteenCentred) {
    struct Case {
        int w, h;
        Rect r;
    };
    const Case cases[] = {
        {1080, 2340, {0.0f, (1.0f - 0.8205128f) / 2, 1.0f, 0.8205128f}},  // bars above and below
        {1536, 2048, {0.125f, 0.0f, 0.75f, 1.0f}},                        // bars left and right
        {720, 1280, {0.0f, 0.0f, 1.0f, 1.0f}},                            // exactly 9:16
        {1920, 1080, {(1.0f - 0.31640625f) / 2, 0.0f, 0.31640625f, 1.0f}},
        {100, 100, {(1.0f - 0.5625f) / 2, 0.0f, 0.5625f, 1.0f}},
        {3000, 400, {(1.0f - 0.075f) / 2, 0.0f, 0.075f, 1.0f}},
        {0, 0, {0.0f, 0.0f, 1.0f, 1.0f}},  // no screen yet: left as it is drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Rect r = silicone::CameraResolution::LetterboxRect(c.w, c.h);
        EXPECT_NEAR(r.x, c.r.x, 1e-5f);
        EXPECT_NEAR(r.y, c.r.y, 1e-5f);
        EXPECT_NEAR(r.width, c.r.width, 1e-5f);
        EXPECT_NEAR(r.height, c.r.height, 1e-5f);
        // Turning the fractions back into pixels must give 9:16 whatever the screen's own shape:
        // 0.75 * 1536 over 2048 is 0.5625. The 0 x 0 case is left out because the quotient would
        // be 0 / 0.
        if (c.w > 0) EXPECT_NEAR(r.width * c.w / (r.height * c.h), 0.5625f, 1e-4f);
    }
}

// The side that decides takes 90 percent of the display and the other follows from 9:16, with
// fractions cut off. 1080 gives a height of 972 and a width of 546.75, stored as 546; for the
// 800-wide display the width is 720 and the height 1280. An empty display still yields 1 x 1, so
// no side becomes zero.
TEST(WindowSize, PortraitNineBySixteenWithinNinetyPercentOfTheDisplay) {
    struct Case {
        int uw, uh, w, h;
    };
    const Case cases[] = {
        {1920, 1080, 546, 972},  // height decides
        {1920, 1050, 531, 945},  // a desktop with a panel
        {800, 3000, 720, 1280},  // a narrow display: width decides
        {3840, 2160, 1093, 1944}, {0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        Window::FitSize(c.uw, c.uh, w, h);
        EXPECT_EQ(w, c.w) << c.uw << "x" << c.uh;
        EXPECT_EQ(h, c.h) << c.uw << "x" << c.uh;
        // The bound is raised to 1 for the 0 x 0 display, where the 1 x 1 result is larger than
        // the display itself.
        EXPECT_LE(w, std::max(1, c.uw));
        EXPECT_LE(h, std::max(1, c.uh));
    }
}

TEST(Atlases, CurrentListPicksByTagAndUnknownTagsFindNone) {
    // The atlases live on the stack and are declared before the catalogue that refers to them, so
    // they are destroyed after it.
    SpriteAtlas hd, sd, icons;
    hd.SetTag("UI");
    sd.SetTag("UI");
    icons.SetTag("Icons");
    silicone::AtlasesMeta meta;
    meta.hdAtlases = {Ref<SpriteAtlas>(&hd), Ref<SpriteAtlas>(&icons)};
    meta.sdAtlases = {Ref<SpriteAtlas>(&sd)};
    EXPECT_EQ(meta.GetAtlas("UI"), nullptr) << "nothing is current before the choice";
    meta.SetupAtlases(true);
    EXPECT_EQ(meta.GetAtlas("UI"), &hd);
    EXPECT_EQ(meta.GetAtlas("Icons"), &icons);
    EXPECT_EQ(meta.GetAtlas("Nope"), nullptr);
    // Choosing again replaces the current list and does not add to it. That is why the icon atlas,
    // present only in the HD list, can no longer be found afterwards.
    meta.SetupAtlases(false);
    EXPECT_EQ(meta.GetAtlas("UI"), &sd);
    EXPECT_EQ(meta.GetAtlas("Icons"), nullptr) << "the SD list has no icon atlas";
}

// What counts is the width of the 9:16 picture inside the window, times the render scale. 1920 x
// 1080 holds a picture 1080 * 9 / 16 = 607.5 wide, and 1080 x 1920 at half scale renders 540, both
// too narrow. 2560 x 2880 holds one 1620 wide and gets HD. The cases place the switch above 720
// and at or below 1080.
TEST(Atlases, HdOnceTheRenderedPictureIsWide) {
    EXPECT_FALSE(silicone::AtlasesMeta::WantsHd(720, 1280, 1.0f));
    EXPECT_TRUE(silicone::AtlasesMeta::WantsHd(1080, 1920, 1.0f));
    EXPECT_FALSE(silicone::AtlasesMeta::WantsHd(1080, 1920, 0.5f)) << "render scale counts";
    EXPECT_FALSE(silicone::AtlasesMeta::WantsHd(1920, 1080, 1.0f))
        << "a landscape window shows a 607-wide picture";
    EXPECT_TRUE(silicone::AtlasesMeta::WantsHd(2560, 1440 * 2, 1.0f));
    EXPECT_FALSE(silicone::AtlasesMeta::WantsHd(0, 0, 1.0f));
}

TEST(Atlases, DesignerCatalogueHasBothQualities) {
    // Both roots are set before loading because this test reads the project's real catalogue, with
    // files from the source tree and from the generated output of the build.
    AssetDatabase::SetRoot(std::string(SILICONE_SOURCE_DIR) + "/assets");
    AssetDatabase::SetGeneratedRoot(std::string(SILICONE_BINARY_DIR) + "/generated");
    std::string error;
    auto meta = AssetDatabase::Load<silicone::AtlasesMeta>("atlases/Atlases.json", error);
    ASSERT_TRUE(meta) << error;
    ASSERT_FALSE(meta->HdAtlases().empty());
    ASSERT_EQ(meta->HdAtlases().size(), meta->SdAtlases().size());
    meta->SetupAtlases(true);
    // The HD pointer is fetched before switching, since a lookup searches only the list that is
    // current at that moment.
    SpriteAtlas* hd = meta->GetAtlas("UI");
    meta->SetupAtlases(false);
    SpriteAtlas* sd = meta->GetAtlas("UI");
    ASSERT_TRUE(hd && sd);
    ASSERT_TRUE(hd->texture() && sd->texture());
    EXPECT_EQ(hd->texture()->width(), 2 * sd->texture()->width());
    // The same sprites in both, so that a screen can use either.
    ASSERT_EQ(hd->spriteCount(), sd->spriteCount());
    // Checking only the HD names is enough together with the equal counts above: with distinct
    // names, no SD sprite can then be left over without an HD partner.
    for (Sprite* s : hd->GetSprites()) EXPECT_NE(sd->GetSprite(s->name()), nullptr) << s->name();
}

// ---- components in an engine ---------------------------------------------------------------

class ScreenTest : public eng::test::UiTest {
protected:
    ScreenTest() : UiTest(160, 90) {
        TweenManager::Of(engine);
        PhysicsSystem::Install(engine);
    }
    // Fields are written through their reflected name and a JSON value, so the test needs no
    // direct access to them. The function returns void because the fatal ASSERT macros require it.
    // A failed ASSERT leaves only this helper, so the calling test carries on, though it is marked
    // as failed.
    template <class T>
    static void Set(T& c, const char* field, const json& value) {
        const FieldInfo* f = T::StaticType().FindField(field);
        ASSERT_NE(f, nullptr) << field;
        CodecContext ctx;
        ASSERT_TRUE(f->set(T::StaticType().downcast(&c), value, ctx)) << field << ": " << ctx.Describe();
    }
    // The frame runs before the capture so that components can react to the new size first; the
    // captured pixels then belong to the adapted viewport.
    void Resize(int w, int h) {
        render->SetScreenSize(w, h);
        Frame();
        Capture();
    }
};

TEST_F(ScreenTest, LetterboxedPictureWithBlackBarsAtEverySize) {
    const Color bg(0.2f, 0.4f, 0.6f, 1.0f);
    Camera* cam = MakeCamera({0, 0, -5}, bg);
    auto* res = cam->gameObject().AddComponent<silicone::CameraResolution>();
    EXPECT_EQ(res->camera.get(), cam) << "takes the camera on its object";
    struct Size {
        int w, h;
    };
    // One camera goes through all the sizes in turn, so each viewport has to come from the current
    // screen size and not from the viewport left by the previous one. The list has bars on either
    // axis, an exact 9:16 and a single pixel.
    for (const Size s : {Size{108, 234}, Size{154, 205}, Size{160, 90}, Size{100, 100}, Size{300, 40},
                         Size{90, 160}, Size{1, 1}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Resize(s.w, s.h);
        EXPECT_EQ(res->ScreenSizeX, s.w);
        EXPECT_EQ(res->ScreenSizeY, s.h);
        // The picture expected, worked out from the size alone.
        const float pw = std::min(float(s.w), s.h * 9.0f / 16.0f),
                    ph = std::min(float(s.h), s.w * 16.0f / 9.0f);
        // At 160 x 90 the picture is 50.625 wide and 90 high, so it starts at x = 54.69 and y = 0.
        const float px = (s.w - pw) / 2, py = (s.h - ph) / 2;
        const eng::Rect pr = cam->pixelRect();
        EXPECT_NEAR(pr.x, px, 0.01f);
        EXPECT_NEAR(pr.y, py, 0.01f);
        EXPECT_NEAR(pr.width, pw, 0.01f);
        EXPECT_NEAR(pr.height, ph, 0.01f);
        EXPECT_GE(pr.width, 0.0f);
        EXPECT_GE(pr.height, 0.0f);
        // At 1 x 1 the picture is only 0.56 of a pixel wide, too little for any pixel to be surely
        // inside it, so only the rectangle is checked there.
        if (pw < 2 || ph < 2) continue;
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float cx = x + 0.5f, cy = y + 0.5f;
                // Pixels within one unit of the picture's edge count as neither inside nor
                // outside, because the edge can fall between pixels. At 160 x 90 the inside test
                // accepts centres from 55.69 to 104.31, while the bars are tested below 53.69 and
                // above 106.31.
                const bool inside = cx > px + 1 && cx < px + pw - 1 && cy > py + 1 && cy < py + ph - 1;
                const bool outside = cx < px - 1 || cx > px + pw + 1 || cy < py - 1 || cy > py + ph + 1;
                if (inside && !eng::test::Near(At(x, y), eng::test::ToPixel(bg))) ++wrong;
                // The bars must be exactly black and opaque, while the background is compared
                // loosely because its colour goes through rounding.
                if (outside && !(At(x, y) == eng::test::Pixel{0, 0, 0, 255})) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "pixels off the 9:16 picture or bars that are not black";
    }
}

TEST_F(ScreenTest, CanvasMatchesWidthOnPhonesAndHeightOnTablets) {
    GameObject* go = MakeCanvas();
    auto* scaler = go->AddComponent<CanvasScaler>();
    // The start value of 0.5 is neither of the two results, so reaching 0 or 1 proves that the
    // component wrote it.
    scaler->matchWidthOrHeight = 0.5f;
    auto* custom = go->AddComponent<silicone::CustomCanvasScaler>();
    Screen::SetMetrics({1080, 2340, 422.0f});
    Frame();
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f) << "first frame, on a phone";
    Screen::SetMetrics({2048, 1536, 256.0f});
    Frame();
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f) << "only the first frame and the button adapt";
    // The explicit call reads the metrics as they are now, a 10-inch 4:3 screen, and so moves the
    // match from width to height.
    custom->UpdateCanvas();
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
}

TEST_F(ScreenTest, FixFovGivesTheHorizontalAngleOnEachDevice) {
    Camera* cam = MakeCamera();
    // The aspects are fixed by hand, so the later change of screen metrics alters only the device
    // type and not the shape used in the angle formula.
    cam->SetAspect(0.5625f);
    Camera* other = MakeCamera({3, 0, 0});
    other->gameObject().SetName("Other");
    other->SetAspect(1.0f);
    auto* c2 = cam->gameObject().AddComponent<silicone::CameraResolution2>();
    Set(*c2, "_hFOV", 36);
    Set(*c2, "_tabletHFOV", 50);
    c2->Cameras() = {Ref<Camera>(cam), Ref<Camera>(other)};
    Screen::SetMetrics({1080, 1920, 400.0f});
    Frame();
    // The untouched angle of 60 lies very near the 60.0245 expected after the call, so this exact
    // comparison and the tight tolerance below are what tell the two apart.
    EXPECT_EQ(cam->fieldOfView, 60.0f) << "nothing calls FixFov on its own";
    c2->FixFov();
    EXPECT_NEAR(cam->fieldOfView, 60.0245f, 1e-3f);  // 2 atan(tan 18 deg / 0.5625)
    EXPECT_NEAR(other->fieldOfView, 36.0f, 1e-3f);   // square: the same both ways
    Screen::SetMetrics({2048, 1536, 256.0f});
    c2->FixFov();
    // On a tablet the half angle is 25 degrees instead of 18, which gives a vertical angle of
    // about 79.3 degrees at the same aspect.
    EXPECT_NEAR(cam->fieldOfView, 2.0f * glm::degrees(std::atan(std::tan(glm::radians(25.0f)) / 0.5625f)),
                1e-3f);
}

TEST_F(ScreenTest, StageTwoMovesTheCameraToTheWiderView) {
    Camera* cam = MakeCamera({0, 11, -7});
    cam->fieldOfView = 46.0f;
    Camera* second = MakeCamera({5, 0, 0});
    second->gameObject().SetName("Second");
    auto* c2 = cam->gameObject().AddComponent<silicone::CameraResolution2>();
    c2->moveTransform = {0, 10, -8};
    c2->moveRotation = {55, 0, 0};
    c2->cam2 = second;
    // The event is static and may hold other listeners, so the test compares counts with this
    // starting value instead of with fixed numbers. The value already includes the component added
    // above.
    const size_t subscribed = silicone::GameManager::Stage2Caller.Count();
    cam->gameObject().SetActive(false);
    cam->gameObject().SetActive(true);  // enabled again: still one subscription
    EXPECT_EQ(silicone::GameManager::Stage2Caller.Count(), subscribed);
    Frame();

    // Raising the event starts a gradual move of the main camera, while the second camera gets its
    // new angle and far plane within the call itself, before any frame runs.
    silicone::GameManager::Stage2Caller();
    EXPECT_EQ(second->fieldOfView, 70.0f) << "at once";
    EXPECT_EQ(second->farClipPlane, 41.0f);
    for (int i = 0; i < 45; ++i) Frame();  // 0.75 s: on the way
    const float midFov = cam->fieldOfView;
    EXPECT_GT(midFov, 46.0f);
    EXPECT_LT(midFov, 72.10477f);
    EXPECT_GT(glm::distance(cam->transform().position(), Vector3(0, 10, -8)), 0.01f);
    // Together with the 45 frames before, this makes 105 frames or 1.75 seconds, by which time
    // angle, position and rotation must have arrived.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(cam->fieldOfView, 72.10477f, 1e-4f);
    EXPECT_LT(glm::distance(cam->transform().position(), Vector3(0, 10, -8)), 1e-4f);
    EXPECT_LT(glm::distance(cam->transform().eulerAngles(), Vector3(55, 0, 0)), 1e-3f);

    // A destroyed camera object is no listener any more.
    Destroy(&cam->gameObject());
    // A frame passes before the count is read, so the listener need not be gone at the moment of
    // the Destroy call.
    Frame();
    EXPECT_EQ(silicone::GameManager::Stage2Caller.Count(), subscribed - 1);
    // The event is raised once more to show that nothing still reaches the destroyed component.
    silicone::GameManager::Stage2Caller();
    Frame();
}

TEST_F(ScreenTest, LabelTurnsItsReadableFaceToTheCamera) {
    Camera* cam = MakeCamera({4, 3, -4}, Color::black());
    cam->transform().LookAt({0, 0, 0});
    // A world label: red on its left half, green on its right.
    GameObject* label = GameObject::Create("Label");
    label->AddComponent<RectTransform>()->SetSizeDelta({2, 1});
    label->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    label->transform().SetEulerAngles({0, 180, 0});  // its back to the camera at first
    MakeImage(label, "Left", {-0.5f, 0}, {1, 1}, Color(1, 0, 0, 1));
    MakeImage(label, "Right", {0.5f, 0}, {1, 1}, Color(0, 1, 0, 1));
    auto* look = label->AddComponent<silicone::CanvasWorldSpaceLookAt>();
    EXPECT_EQ(look->cam.get(), cam) << "the main camera at creation";
    Frame();
    // The label's forward axis must point away from the camera, along the line of sight, because a
    // canvas is read by looking along its forward axis. A dot product of 1 means the two
    // directions agree; pointing the axis at the camera would give -1 and show mirrored text.
    const Vector3 toLabel = glm::normalize(label->transform().position() - cam->transform().position());
    EXPECT_NEAR(glm::dot(label->transform().forward(), toLabel), 1.0f, 1e-4f);
    Capture();
    const auto red = Find([](const eng::test::Pixel& p) { return p.r > 200 && p.g < 50; });
    const auto green = Find([](const eng::test::Pixel& p) { return p.g > 200 && p.r < 50; });
    // A minimum number of pixels is required first, since the extents compared below mean nothing
    // for a colour that was hardly drawn.
    ASSERT_GT(red.count, 20);
    ASSERT_GT(green.count, 20);
    // The two halves touch, so their extents may overlap by a pixel or so at the seam. Mirrored
    // text would put red on the right and miss this limit by far.
    EXPECT_LT(red.maxX, green.minX + 2) << "left stays left: the text is not mirrored";
    EXPECT_NEAR(red.minY, green.minY, 2) << "upright on the screen";

    // Sitting on the camera: unrotated.
    label->transform().SetPosition(cam->transform().position());
    // With both positions equal the direction to the camera has zero length and cannot be
    // normalised, so this case needs its own result.
    Frame();
    EXPECT_LT(glm::distance(label->transform().eulerAngles(), Vector3(0)), 1e-4f);
}

TEST_F(ScreenTest, AtlasImagesTakeHdSpritesOnLargePicturesAndSdOnSmallOnes) {
    AssetDatabase::SetRoot(std::string(SILICONE_SOURCE_DIR) + "/assets");
    AssetDatabase::SetGeneratedRoot(std::string(SILICONE_BINARY_DIR) + "/generated");
    GameObject* canvas = MakeCanvas();
    auto make = [&](const char* sprite) {
        Image* img = MakeImage(canvas, "Panel", {0, 0}, {40, 10}, Color::white());
        img->gameObject().SetActive(false);  // created inactive: its creation hook waits for the fields
        auto* a = img->gameObject().AddComponent<silicone::AtlasSprite>();
        Set(*a, "_atlases", "atlases/Atlases.json");
        Set(*a, "_spriteName", sprite);
        // Activation comes after both fields are set, because it is what lets the component look
        // up its sprite; with the fields still empty there would be nothing to look up.
        img->gameObject().SetActive(true);
        return img;
    };
    struct Case {
        int w, h, textureWidth;
    };
    // The texture width tells which atlas was used, as HD is twice SD: 896 against 448. The
    // landscape window has the most pixels across but gets SD, since its picture is only 607.5
    // wide.
    for (const Case c : {Case{1080, 1920, 896}, Case{720, 1280, 448}, Case{1920, 1080, 448}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Without clearing the loaded assets, the next case could receive the catalogue with the
        // choice made for the previous size.
        AssetDatabase::Clear();  // a fresh run: nothing chosen yet
        Screen::SetMetrics({c.w, c.h, 160.0f});
        Image* img = make("Panel");
        ASSERT_TRUE(img->sprite);
        EXPECT_EQ(img->sprite->name(), "Panel");
        ASSERT_TRUE(img->sprite->texture());
        EXPECT_EQ(img->sprite->texture()->width(), c.textureWidth);
    }
    EXPECT_FALSE(make("NoSuchSprite")->sprite) << "an unknown sprite leaves the image plain";
}

// Counts the presses that reach its object, so the test below can tell a blocked press from a
// delivered one.
class PressCount : public Component {
    ENG_COMPONENT(PressCount, Component)
public:
    template <class B>
    static void Reflect(B&) {}
    int presses = 0;
    void OnMouseDown() override { ++presses; }
};
ENG_REGISTER(PressCount)

TEST_F(ScreenTest, APressInABarReachesNothingAndThePictureIsPickedByItsOwnPoints) {
    Camera* cam = MakeCamera({0, 0, -5}, Color::black());
    cam->gameObject().AddComponent<silicone::CameraResolution>();
    Frame();  // 160 x 90: the picture is 50.6 wide in the middle
    const eng::Rect pr = cam->pixelRect();
    // The picture starts at about x = 54.7, so the pixel at x = 15 used below is well inside the
    // left bar and not near the edge.
    ASSERT_GT(pr.x, 40.0f);
    // Where the camera's ray through a bar pixel would run, were the bar part of its picture.
    const Vector2 bar(15, 45);
    auto box = [&](const char* name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>();
        return go->AddComponent<PressCount>();
    };
    // The box is placed 8 units deep on the ray of a pixel outside the viewport. Picking that
    // ignored the viewport would hit it, so a count of zero shows that the bar itself stops the
    // press.
    PressCount* hidden = box("Hidden", cam->ScreenToWorldPoint({bar.x, bar.y, 8}));
    PressCount* shown = box("Shown", {0, 0, 3});
    GameObject* labelGo = GameObject::Create("WorldLabel");
    labelGo->AddComponent<RectTransform>()->SetSizeDelta({1, 1});
    labelGo->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    // The button sits on the ray of another bar pixel, at y = 20 instead of 45, so UI and collider
    // picking are tried by separate taps and neither target can hide the other.
    labelGo->transform().SetPosition(cam->ScreenToWorldPoint({bar.x, 20, 4}));
    int clicks = 0;
    Image* img = MakeImage(labelGo, "Button", {0, 0}, {1, 1}, Color::white());
    img->gameObject().AddComponent<Button>()->onClick.AddListener(&clicks, [&clicks] { ++clicks; });
    Frame();

    Tap(bar);
    Tap({bar.x, 20});
    EXPECT_EQ(hidden->presses, 0);
    EXPECT_EQ(clicks, 0);
    // The object's own projection supplies the tap point, so it takes the viewport's offset into
    // account.
    const Vector3 s = cam->WorldToScreenPoint({0, 0, 3});
    Tap({s.x, s.y});
    EXPECT_EQ(shown->presses, 1) << "inside the picture the world is picked";

    // The same picture point reaches the same object after a resize.
    const Vector3 v = cam->WorldToViewportPoint({0, 0, 3});
    render->SetScreenSize(90, 300);  // now bars above and below
    Frame();
    const eng::Rect p2 = cam->pixelRect();
    ASSERT_GT(p2.y, 60.0f);
    // The viewport point is a fraction of the picture, so it stays valid across the resize and is
    // turned back into pixels with the new rectangle. At 90 x 300 the picture is 160 high and
    // starts at y = 70.
    Tap({p2.x + v.x * p2.width, p2.y + v.y * p2.height});
    EXPECT_EQ(shown->presses, 2);
    Tap({45, 20});  // the lower bar
    // The sum is still the two presses already counted on the shown box, so this tap reached
    // neither object.
    EXPECT_EQ(shown->presses + hidden->presses, 2);
}

}  // namespace

namespace {

// Opens a real window: runs under xvfb-run in the test command (see RealDisplay).
TEST(WindowedFit, OpensPortraitAtTheLargestSizeThatFitsTheDisplay) {
    const eng::test::RealDisplay display;
    const bool required = eng::test::RealDisplay::required();
    // Where a display is required its absence is a failure; elsewhere the test may be skipped
    // further down.
    if (required) ASSERT_TRUE(display.available()) << "no DISPLAY: run under xvfb-run";
    eng::Engine engine;
    eng::LaunchOptions o;
    o.headless = false;
    o.fitWindow = true;
    o.width = 5000;  // ignored when fitting
    o.height = 100;
    engine.options = o;
    int noDpiLines = 0;
    // The listener is added before the render system is installed so that messages logged during
    // installation are counted. It refers to a local variable, which also serves as the key for
    // removing it.
    eng::Log::messageReceived().Add(&noDpiLines, [&](const std::string& m, const std::string&, eng::LogType) {
        if (m.find("reports no DPI") != std::string::npos) ++noDpiLines;
    });
    eng::RenderSystem* r = eng::RenderSystem::Install(engine, o);
    eng::Log::messageReceived().Remove(&noDpiLines);
    if (required) ASSERT_TRUE(r->ok()) << r->message();
    if (!r->ok()) GTEST_SKIP() << r->message();
    // These SDL drivers run without showing a window on a display, so the size checks below would
    // prove nothing about a real desktop.
    if (r->window()->driver() == "offscreen" || r->window()->driver() == "dummy") {
        ASSERT_FALSE(required) << "no real window: driver " << r->window()->driver();
        GTEST_SKIP() << "no real display";
    }
    // Xvfb reports no density: that counts as 96, said once.
    if (r->window()->DisplayDpi() <= 0.0f) {
        EXPECT_EQ(r->dpi(), 96.0f);
        EXPECT_EQ(noDpiLines, 1);
    }
    // The usable bounds leave out areas such as panels, so the 90 percent is measured against the
    // space a window can really take.
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    int w = 0, h = 0;
    SDL_GetWindowSize(r->window()->sdl(), &w, &h);
    EXPECT_LE(h, usable.h * 0.9 + 1);
    EXPECT_LE(w, usable.w * 0.9 + 1);
    // Whole-pixel sizes cannot hit 9:16 exactly: 546 x 972 gives 0.5617 instead of 0.5625, well
    // within this tolerance.
    EXPECT_NEAR(double(w) / h, 9.0 / 16.0, 0.003);
    // Only one side has to reach the limit, because the other follows from the fixed shape; the 2
    // pixels allow for rounding.
    EXPECT_TRUE(h >= usable.h * 0.9 - 2 || w >= usable.w * 0.9 - 2) << "as large as fits";
    EXPECT_GT(r->dpi(), 0.0f);
}

}  // namespace
