/*
 * Checks rendering as a whole: quality levels, antialiasing, a second engine, running without a
 * display, and UI layout. The picture tests build a small scene, capture a frame and compare
 * pixels, often against a capture made under another setting. QualitySettings, RenderQuality and
 * Material keep static state that outlives a test's engine, so the fixtures that change it put it
 * back in their destructors. A level chosen through RenderQuality takes the place of the
 * QualitySettings pipeline until it is cleared. The layout tests read positions from the
 * transforms instead of pixels.
 */
#include <cstdlib>

#include "tests/render/UiFixture.h"

namespace eng::test {
namespace {

class QualityTest : public RenderTest {
protected:
    ~QualityTest() override { QualitySettings::Configure({}); }
    // Turned 30 degrees so that its edges cut across pixels; an upright box could line up with the
    // pixel grid and show no blending. Unlit keeps the face pure red, which Mixed() relies on.
    void RedBox() {
        GameObject* go = GameObject::Create("Box");
        go->transform().SetEulerAngles({0, 0, 30});
        go->AddComponent<MeshFilter>()->SetSharedMesh(Assets::PrimitiveMesh("Box"));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(Assets::DefaultMaterial("Unlit"));
        r->material()->SetColor(Color::red());
    }
    // Pixels that are neither the box nor the background: the blend along edges.
    int Mixed() const {
        // The comparison is exact, alpha included, so the scene must be pure red on pure black;
        // another background would be counted whole.
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != Pixel{255, 0, 0, 255} && At(x, y) != Pixel{0, 0, 0, 255}) ++n;
        return n;
    }
};

TEST_F(QualityTest, LevelsHaveNamesAndTheirPipelineScalesAndMultisamples) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Menu", "Game"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1) << "no such level";

    MakeCamera({0, 0, -5}, Color::black());
    RedBox();
    Capture();
    EXPECT_EQ(Mixed(), 0) << "one sample per pixel: hard edges";
    const Pixel centre = At(45, 80);

    QualitySettingsAsset asset;
    // The numbers are the sample count and the render scale: Low draws the 90x160 screen at 45x80
    // with one sample, High at full size with four.
    asset.levels = {{"Low", {1, 0.5f}}, {"High", {4, 1.0f}}};
    QualitySettings::Configure(asset);
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    Capture();
    EXPECT_EQ(At(45, 80), centre) << "a half-size target is scaled up";
    EXPECT_GT(Mixed(), 0) << "and filtered on the way";

    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::renderPipeline().msaaSampleCount, 4);
    Capture();
    EXPECT_EQ(At(45, 80), centre);
    EXPECT_GT(Mixed(), 0) << "four samples blend the edges";
}

// The fields after the name are sample count, render scale, full-screen antialiasing and simple
// lighting. The order of the list matters: StepDown() walks it from front to back, so levels must
// go from dearest to cheapest.
RenderQualityAsset ThreeLevels() {
    RenderQualityAsset a;
    a.levels = {{"Sharp", 4, 1.0f, false, false}, {"Soft", 1, 1.0f, true, false}, {"Small", 1, 0.5f, true, true}};
    a.hardwareLevel = "Sharp";
    a.softwareLevel = "Soft";
    a.softwareRenderers = {"llvmpipe", "SwiftShader"};
    return a;
}

TEST(RenderQualityChoice, ASoftwareRendererGetsItsLevelANameWinsAndStepsGoCheaper) {
    std::string why, error;
    ASSERT_TRUE(RenderQuality::Configure(ThreeLevels(), error)) << error;
    EXPECT_EQ(RenderQuality::level(), nullptr) << "nothing chosen yet: the quality levels hold";

    ASSERT_TRUE(RenderQuality::Choose("llvmpipe (LLVM 15.0.6, 256 bits)", "", why, error));
    EXPECT_EQ(RenderQuality::level()->name, "Soft");
    EXPECT_TRUE(RenderQuality::automatic());
    EXPECT_NE(why.find("software renderer \"llvmpipe"), std::string::npos) << why;
    ASSERT_TRUE(RenderQuality::Choose("Google SwiftShader", "", why, error));
    EXPECT_EQ(RenderQuality::level()->name, "Soft") << "any listed name, any case";
    ASSERT_TRUE(RenderQuality::Choose("Mesa Intel(R) UHD Graphics 620", "", why, error));
    EXPECT_EQ(RenderQuality::level()->name, "Sharp");

    EXPECT_TRUE(RenderQuality::StepDown());
    EXPECT_EQ(RenderQuality::level()->name, "Soft");
    EXPECT_TRUE(RenderQuality::StepDown());
    EXPECT_EQ(RenderQuality::level()->name, "Small");
    EXPECT_FALSE(RenderQuality::StepDown()) << "nothing cheaper";

    ASSERT_TRUE(RenderQuality::Choose("llvmpipe", "Sharp", why, error));
    EXPECT_EQ(RenderQuality::level()->name, "Sharp") << "a name wins over the renderer";
    EXPECT_FALSE(RenderQuality::automatic());
    EXPECT_FALSE(RenderQuality::Choose("llvmpipe", "Ultra", why, error));
    EXPECT_EQ(error, "no quality level named \"Ultra\" (known: Sharp, Soft, Small)");
    EXPECT_EQ(RenderQuality::level()->name, "Sharp") << "a refused name changes nothing";

    // This resets the quality levels but not the chosen level, which is still Sharp from above,
    // hence the four samples.
    QualitySettings::Configure({});
    const RenderPipelineAsset p = QualitySettings::renderPipeline();
    EXPECT_EQ(p.msaaSampleCount, 4) << "the chosen level replaces the quality level's pipeline";
    RenderQuality::Choose("", "Small", why, error);
    EXPECT_TRUE(QualitySettings::renderPipeline().fxaa);
    EXPECT_TRUE(QualitySettings::renderPipeline().simpleLighting);
    EXPECT_FLOAT_EQ(QualitySettings::renderPipeline().renderScale, 0.5f);

    RenderQualityAsset bad = ThreeLevels();
    // Level names in the asset are checked when it is configured, so an unknown one is refused
    // there and not at a later Choose().
    bad.softwareLevel = "Missing";
    EXPECT_FALSE(RenderQuality::Configure(bad, error));
    EXPECT_EQ(error, "no quality level named \"Missing\"");
    RenderQuality::Clear();
    EXPECT_EQ(QualitySettings::renderPipeline().msaaSampleCount, 1) << "cleared: the level's own again";
}

class QualityPassTest : public UiTest {
protected:
    // Drawing with the Small level turns on Material's static simple-lighting flag. No frame
    // follows the Clear() here, so the flag is reset by hand.
    ~QualityPassTest() override {
        RenderQuality::Clear();
        Material::SetSimpleLighting(false);
    }
    // Chooses by name, so the level does not depend on which GL renderer the test machine has.
    void Use(const char* name) {
        std::string why, error;
        ASSERT_TRUE(RenderQuality::Configure(ThreeLevels(), error)) << error;
        ASSERT_TRUE(RenderQuality::Choose("", name, why, error)) << error;
    }
    void RedBox() {
        GameObject* go = GameObject::Create("Box");
        go->transform().SetEulerAngles({0, 0, 30});
        go->AddComponent<MeshFilter>()->SetSharedMesh(Assets::PrimitiveMesh("Box"));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(Assets::DefaultMaterial("Unlit"));
        r->material()->SetColor(Color::red());
    }
    // Counts blended pixels in columns x0 up to but not including x1. Pure white is left out as
    // well, because the UI bar would otherwise count as blended.
    int Mixed(int x0, int x1) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(x, y) != Pixel{255, 0, 0, 255} && At(x, y) != Pixel{0, 0, 0, 255} &&
                    At(x, y) != Pixel{255, 255, 255, 255})
                    ++n;
        return n;
    }
};

// The cheap levels antialias in a full-screen pass after the world (and scale it up in the same
// pass); the screen UI is drawn after it, at the window's resolution, and keeps its hard edges.
TEST_F(QualityPassTest, ScreenSpaceAntialiasingSoftensTheWorldButNotTheScreenUi) {
    MakeCamera({0, 0, -5}, Color::black());
    RedBox();
    GameObject* canvas = MakeCanvas();
    MakeImage(canvas, "Bar", {0, -60}, {61, 21}, Color::white());
    Capture();
    const Pixel centre = At(45, 80);
    ASSERT_EQ(Mixed(0, width), 0) << "one sample and no pass: hard edges";
    const Ink bar = Find([](Pixel p) { return p == Pixel{255, 255, 255, 255}; });

    for (const char* level : {"Soft", "Small"}) {
        SCOPED_TRACE(level);
        Use(level);
        Capture();
        EXPECT_EQ(At(45, 80), centre) << "the picture stays where it was";
        EXPECT_GT(Mixed(0, width), 10) << "the box's slanted edges are blended";
        const Ink after = Find([](Pixel p) { return p == Pixel{255, 255, 255, 255}; });
        EXPECT_EQ(after.count, bar.count) << "the screen UI is not antialiased or scaled";
        EXPECT_EQ(after.minX, bar.minX);
        EXPECT_EQ(after.maxY, bar.maxY);
    }
    EXPECT_TRUE(Material::simpleLighting()) << "the small level lights per vertex";
}

// Shaders, meshes and textures outlive an engine; a second engine in one process (a new context)
// builds their GL objects again and draws the same picture as the first.
TEST(OffscreenRender, ASecondEngineDrawsWhatTheFirstDrew) {
    std::vector<uint8_t> first;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first engine" : "second engine");
        // Declared inside the loop, so the first engine is shut down and destroyed before the
        // second is built.
        Engine engine;
        LaunchOptions o;
        o.headless = true;
        o.offscreen = true;
        o.width = 90;
        o.height = 160;
        engine.options = o;
        RenderSystem* render = RenderSystem::Install(engine, o);
        ASSERT_TRUE(render->ok()) << render->message();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform().SetPosition({0, 0, -5});
        cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>()->type = LightType::Directional;
        sun->transform().SetEulerAngles({30, 20, 0});
        GameObject* box = GameObject::Create("Box");
        box->transform().SetEulerAngles({20, 30, 0});
        box->AddComponent<MeshFilter>()->SetSharedMesh(Assets::PrimitiveMesh("Box"));
        box->AddComponent<MeshRenderer>()->material()->SetColor(Color(1.0f, 0.5f, 0.25f, 1.0f));
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(render->CaptureFrame(px, w, h));
        // Four bytes per pixel, rows of w pixels: for 90x160 the centre is at (80 * 90 + 45) * 4 =
        // 28980.
        const uint8_t* centre = &px[(size_t(h / 2) * w + w / 2) * 4];
        EXPECT_GT(centre[0], 100) << "the box is drawn";
        if (run == 0) {
            first = px;
        } else {
            ASSERT_EQ(px.size(), first.size());
            size_t differing = 0;
            for (size_t k = 0; k < px.size(); ++k) differing += px[k] != first[k] ? 1 : 0;
            EXPECT_EQ(differing, 0u) << "the same picture";
        }
        engine.Shutdown();
    }
}

// With offscreen left at its default there is no GL context: ok() is true because nothing failed,
// rendering() is false, and captures are refused. Screen size, rays and UI picking still work.
TEST(HeadlessRender, NoContextButScreenRaysAndUiPicking) {
    Engine engine;
    LaunchOptions o;
    o.width = 300;
    o.height = 500;
    engine.options = o;
    RenderSystem* r = RenderSystem::Install(engine, o);
    UISystem::Install(engine);
    EXPECT_TRUE(r->ok());
    EXPECT_FALSE(r->rendering());
    EXPECT_EQ(Screen::width(), 300);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(r->CaptureFrame(px, w, h));
    EXPECT_FALSE(r->SaveScreenshot("/tmp/never.png"));

    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    Vector3 origin, dir;
    // (150, 250) is the middle of 300x500, so the ray runs along the unturned camera's forward
    // axis, +z.
    ASSERT_TRUE(engine.input.ScreenPointToRay({150, 250}, origin, dir));
    EXPECT_NEAR(glm::length(dir - Vector3(0, 0, 1)), 0.0f, 1e-5f);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* b = GameObject::Create("Button", &canvas->transform());
    b->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    b->AddComponent<Image>();
    int clicks = 0;
    b->AddComponent<Button>()->onClick.AddListener(&clicks, [&clicks] { ++clicks; });
    // Press and release are queued together at the centre of the screen, where the button lies,
    // and one frame must make a click of them.
    engine.input.QueuePointer({PointerEvent::Phase::Down, {150, 250}, 0});
    engine.input.QueuePointer({PointerEvent::Phase::Up, {150, 250}, 0});
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);
}

TEST(WindowedRender, WithoutADisplayItSaysSoAndNamesTheOtherModes) {
    struct Env {
        std::string name, value;
        // Tells a variable that was unset from one set to nothing; getenv gives null only for the
        // first.
        bool had;
    };
    std::vector<Env> saved;
    for (const char* n : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(n);
        saved.push_back({n, v ? v : "", v != nullptr});
        // SDL could otherwise find the machine's own display or a forced driver, and the window
        // might open.
        unsetenv(n);
    }
    Engine engine;
    LaunchOptions o;
    o.headless = false;
    engine.options = o;
    testing::internal::CaptureStderr();
    InstallSystems(engine, o);
    const std::string err = testing::internal::GetCapturedStderr();
    // Restored before the first check, because a failed ASSERT returns early and later tests would
    // run without their display settings. Variables that were not set stay unset.
    for (const Env& e : saved)
        if (e.had) setenv(e.name.c_str(), e.value.c_str(), 1);

    EXPECT_TRUE(engine.app.quitRequested());
    EXPECT_NE(engine.app.exitCode(), 0);
    // One line of ours (a sound library may add its own complaints).
    std::vector<std::string> ours;
    // Splits on newlines. A last line without one ends at err.size(), so at becomes size + 1 and
    // the loop stops.
    for (size_t at = 0, end; at < err.size(); at = end + 1) {
        end = err.find('\n', at);
        if (end == std::string::npos) end = err.size();
        const std::string line = err.substr(at, end - at);
        if (line.find("display") != std::string::npos || line.rfind("silicone-shop", 0) == 0)
            ours.push_back(line);
    }
    ASSERT_EQ(ours.size(), 1u) << err;
    EXPECT_NE(ours[0].find("cannot open a display"), std::string::npos) << err;
    EXPECT_NE(err.find("--offscreen"), std::string::npos);
    EXPECT_NE(err.find("--headless"), std::string::npos);
    RenderSystem* r = RenderSystem::Of(engine);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok());
}

class LayoutTest : public UiTest {
protected:
    LayoutTest() : UiTest(200, 100) {}
    // The corners start at the bottom-left and go clockwise, so index 1 is the top-left; y counts
    // upwards.
    static Vector2 TopLeft(const RectTransform* rt) {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        return {c[1].x, c[1].y};
    }
};

TEST_F(LayoutTest, AnchoredPositionsSurviveAParentResizeAndFollowTransformMoves) {
    GameObject* canvas = MakeCanvas();
    // Anchors (0, 0) to (1, 1) with a zero size delta make the panel fill the canvas, so it
    // follows the screen resize below.
    RectTransform* panel = Rect(canvas, "Panel", {0, 0}, {0, 0}, Vector2(0.0f), Vector2(1.0f));
    // With stretched anchors the size delta is added to the parent's size: 200 - 20 = 180 by 100 -
    // 20 = 80.
    RectTransform* fill =
        Rect(&panel->gameObject(), "Fill", {0, 0}, {-20, -20}, Vector2(0.0f), Vector2(1.0f));
    RectTransform* corner =
        Rect(&panel->gameObject(), "Corner", {-10, -10}, {20, 20}, Vector2(1.0f), Vector2(1.0f));
    // With the pivot at its own top-right corner, the position is that corner: 200 - 10 = 190, 100
    // - 10 = 90.
    corner->SetPivot(Vector2(1.0f));
    Frame();
    EXPECT_EQ(fill->rect().size(), Vector2(180, 80));
    EXPECT_EQ(Vector2(corner->transform().position()), Vector2(190, 90)) << "10 in from the top-right corner";

    render->SetScreenSize(300, 100);
    Frame();
    EXPECT_EQ(fill->rect().size(), Vector2(280, 80));
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));
    EXPECT_EQ(Vector2(corner->transform().position()), Vector2(290, 90));

    // Moving 5 left has to change the anchored x to -15; otherwise the next layout would put the
    // corner back at 290 instead of 285.
    corner->transform().SetLocalPosition(corner->transform().localPosition() + Vector3(-5, 0, 0));
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-15, -10))
        << "a move of the transform is a move of the anchored position";
    Frame();
    EXPECT_EQ(Vector2(corner->transform().position()), Vector2(285, 90));
}

TEST_F(LayoutTest, RowsAndGridsPlaceTheirChildren) {
    GameObject* canvas = MakeCanvas();
    RectTransform* row = Rect(canvas, "Row", {0, 0}, {200, 100});
    auto* h = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    h->padding = {5, 5, 5, 5};
    h->spacing = 10;
    // Forced expansion would spread the children over the spare width and spoil the fixed steps of
    // 20 + 10 = 30.
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i) kids.push_back(Rect(&row->gameObject(), "Cell", {0, 0}, {20, 20}));
    GameObject* hidden = GameObject::Create("Hidden", &row->transform());
    hidden->AddComponent<RectTransform>();
    // An inactive child takes no slot; if counted, it would widen the row and shift the centred
    // result below.
    hidden->SetActive(false);
    Frame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TopLeft(kids[i]), Vector2(5 + 30 * i, 95)) << i;

    h->childAlignment = TextAnchor::MiddleCenter;
    Frame();
    // Three cells and two gaps are 60 + 20 = 80 wide, leaving 60 on the left. Vertically, a
    // 20-high cell centred in 100 has its top at 60.
    EXPECT_EQ(TopLeft(kids[0]), Vector2((200 - 80) / 2, 60)) << "the row is centred";

    // Two enabled layout groups on one object would both place the same children.
    row->gameObject().GetComponent<HorizontalLayoutGroup>()->SetEnabled(false);
    auto* grid = row->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {20, 20};
    grid->spacing = {5, 5};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Two columns send the third child to a second row, one cell and one gap lower: 100 - 25 = 75.
    grid->constraintCount = 2;
    Frame();
    EXPECT_EQ(TopLeft(kids[0]), Vector2(0, 100));
    EXPECT_EQ(TopLeft(kids[1]), Vector2(25, 100));
    EXPECT_EQ(TopLeft(kids[2]), Vector2(0, 75));
}

}  // namespace
}  // namespace eng::test
