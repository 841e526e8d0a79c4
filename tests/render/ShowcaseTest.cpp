/*
 * Draws the showcase scene and checks the result by reading pixels back, once in the fixture's own
 * renderer and once in a real window. BuildShowcaseScene fills a ShowcaseScene whose pointers
 * (camera, bar, button) tell the checks where to look and which colour to expect. Thirty frames
 * run before a picture is taken, so the code-built and file-loaded scenes are compared at the same
 * age. The windowed test runs per sample count, and QualitySettings, which is static, must be set
 * before its engine starts.
 */
#include "platform/assets.h"
#include "platform/prefab.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui.h"
#include "platform/ui/ShowcaseScene.h"
#include "tests/render/RealDisplay.h"
#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

class ShowcaseTest : public RenderTest {
protected:
    ShowcaseTest() : RenderTest(360, 640) { UISystem::Install(engine); }
};

TEST_F(ShowcaseTest, DrawsTheSceneAndWritesAScreenshot) {
    ShowcaseScene s;
    BuildShowcaseScene(s);
    for (int i = 0; i < 30; ++i) Frame();
    const std::string path = std::string(SILICONE_BINARY_DIR) + "/showcase.png";
    ASSERT_TRUE(render->SaveScreenshot(path));
    Capture();
    EXPECT_GT(render->lastFrame().drawCalls, 10);
    // The sky at the top corners, the bar filled on its left and empty on its right.
    EXPECT_EQ(At(2, height - 2), ToPixel(s.camera->backgroundColor));
    Vector3 corners[4];
    s.bar->rectTransform()->GetWorldCorners(corners);
    // Corners 0 and 1 are the bottom and top of the left edge, so their mean is the bar's middle
    // row; 3 shares the right edge.
    const int y = int((corners[0].y + corners[1].y) * 0.5f);
    const float x0 = corners[0].x, x1 = corners[3].x;
    EXPECT_EQ(At(int(x0 + (x1 - x0) * 0.1f), y), ToPixel(s.bar->color));
    EXPECT_EQ(At(int(x0 + (x1 - x0) * 0.9f), y), ToPixel(Color(0.05f, 0.05f, 0.08f, 1.0f)));
    // The button takes a press at its centre.
    s.button->gameObject().GetComponent<RectTransform>()->GetWorldCorners(corners);
    const Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    // Both events are queued before a single frame, which must handle press and release together
    // and count one click.
    engine.input.QueuePointer({PointerEvent::Phase::Down, centre, 0});
    engine.input.QueuePointer({PointerEvent::Phase::Up, centre, 0});
    Frame();
    EXPECT_EQ(s.clicks, 1);
}

TEST_F(ShowcaseTest, TheSceneFileDrawsTheSameAsTheSceneBuiltInCode) {
    ShowcaseScene s;
    BuildShowcaseScene(s);
    for (int i = 0; i < 30; ++i) Frame();
    Capture();
    // Copied because the second Capture writes into pixels again.
    const std::vector<uint8_t> fromCode = pixels;
    DestroyImmediate(s.root);

    AssetDatabase::SetRoot(std::string(SILICONE_SOURCE_DIR) + "/assets");
    auto source = std::make_unique<JsonSceneSource>();
    std::string error;
    ASSERT_TRUE(source->Open(error)) << error;
    engine.scenes.SetSource(std::move(source));
    ASSERT_TRUE(engine.scenes.LoadScene("Showcase"));
    engine.scenes.ApplyRequests();
    for (int i = 0; i < 30; ++i) Frame();
    Capture();
    size_t differing = 0;
    // Counts differing colour bytes, not pixels, so one wrong pixel can add up to four.
    for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != fromCode[i];
    EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// Opens a real window: runs under xvfb-run in the test command (see RealDisplay). With samples > 1
// the world is drawn into a multisampled target first and must still reach the window.
class WindowedShowcase : public ::testing::TestWithParam<int> {
protected:
    // The configured levels are static and would otherwise carry over into the next test of the
    // process.
    ~WindowedShowcase() override { QualitySettings::Configure({}); }
};

TEST_P(WindowedShowcase, ShowsTheShowcaseInARealWindow) {
    QualitySettingsAsset quality;
    quality.levels = {{"Game", {GetParam(), 1.0f}}};
    QualitySettings::Configure(quality);
    // Declared before the engine, so it is destroyed after it and outlives the window.
    const RealDisplay display;
    const bool required = RealDisplay::required();
    if (required) ASSERT_TRUE(display.available()) << "no DISPLAY: run under xvfb-run";
    Engine engine;
    LaunchOptions o;
    o.headless = false;
    o.width = 360;
    o.height = 640;
    engine.options = o;
    RenderSystem* r = RenderSystem::Install(engine, o);
    if (required) ASSERT_TRUE(r->ok()) << r->message();
    if (!r->ok()) GTEST_SKIP() << r->message();
    // SDL can start with a driver that shows nothing. That is a failure where a display is
    // required and a skip elsewhere.
    if (r->window()->driver() == "offscreen" || r->window()->driver() == "dummy") {
        ASSERT_FALSE(required) << "no real window: driver " << r->window()->driver();
        GTEST_SKIP() << "no real display";
    }
    UISystem::Install(engine);
    ShowcaseScene s;
    BuildShowcaseScene(s);
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(r->ScreenSize(), Vector2(360, 640));
    ASSERT_TRUE(r->SaveScreenshot(std::string(SILICONE_BINARY_DIR) + "/showcase-window.png"));
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(r->CaptureFrame(px, w, h));
    // Bytes 8 to 10 are the third pixel of the first row, and rows here run from the top, unlike
    // At, whose y grows upward. Alpha is filled in as 255, so it is not compared.
    EXPECT_EQ((Pixel{px[8], px[9], px[10], 255}), ToPixel(s.camera->backgroundColor))
        << "sky in the top-left corner";
    // At 360 x 640 this is row 636, column 4: (636 * 360 + 4) * 4 = byte 915856.
    const size_t bottom = (size_t(h - 4) * size_t(w) + 4) * 4;  // the floor, under the screen UI
    EXPECT_NE((Pixel{px[bottom], px[bottom + 1], px[bottom + 2], 255}), (Pixel{0, 0, 0, 255}))
        << "the world reaches the window";
    std::printf("driver %s, %dx%d, dpi %.0f, vsync %s\n", r->window()->driver().c_str(), w, h, r->dpi(),
                r->window()->vsync() ? "on" : "off");
}

INSTANTIATE_TEST_SUITE_P(Samples, WindowedShowcase, ::testing::Values(1, 4));

}  // namespace
}  // namespace eng::test
