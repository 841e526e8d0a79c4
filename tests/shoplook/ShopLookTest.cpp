// The shop's mixing area as a player sees it, rendered offscreen from the real designer data: what a
// feeding, a colour sweep and a thrown toy look like at the pixels that matter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "mixing/RollingSilicone.h"
#include "mixing/SiliconeCube.h"
#include "mixing/SiliconeCubesController.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/render.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "shop/BuyControl.h"
#include "shop/ColorPurchaseController.h"
#include "shop/QueueActive.h"
#include "tutorial/TutorialManager2.h"

namespace {

namespace fs = std::filesystem;
using eng::Color;
using eng::Vector3;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class ShopLook : public ::testing::Test {
protected:
    static constexpr int kWidth = 180, kHeight = 320;

    ShopLook() {
        dataDir = fs::temp_directory_path() / ("silicone-shoplook-" + std::to_string(getpid()));
        eng::LaunchOptions o;
        o.headless = true;
        o.offscreen = true;
        o.width = kWidth;
        o.height = kHeight;
        o.seed = 1;
        o.dataDir = dataDir.string();
        o.assetsDir = std::string(SILICONE_SOURCE_DIR) + "/assets";
        engine.options = o;
        engine.random.Seed(1);
        eng::AssetDatabase::SetRoot(o.assetsDir);
        eng::AssetDatabase::SetGeneratedRoot(std::string(SILICONE_BINARY_DIR) + "/generated");
        auto source = std::make_unique<eng::JsonSceneSource>();
        std::string error;
        EXPECT_TRUE(source->Open(error)) << error;
        eng::JsonSceneSource::Install(engine, std::move(source));
        eng::InstallSystems(engine, o);
        render = eng::RenderSystem::Of(engine);
        engine.scenes.LoadScene("Game");
        engine.scenes.ApplyRequests();
    }
    ~ShopLook() override {
        engine.Shutdown();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 120.0f + 0.5f); ++i) engine.Frame(1.0f / 120.0f);
    }
    // Renders the frame that the last step drew and keeps its pixels.
    bool Capture() {
        if (!render || !render->ok()) return false;
        int w = 0, h = 0;
        return render->CaptureFrame(pixels, w, h) && w == kWidth && h == kHeight;
    }
    // This engine's main camera (a camera of an earlier test's engine may still be listed).
    eng::Camera* MainCamera() const {
        for (eng::Camera* c : eng::Camera::allCameras())
            if (&c->engine() == &engine && c->name() == "Main Camera") return c;
        return nullptr;
    }
    Rgb At(const Vector3& world) const {
        const Vector3 s = MainCamera()->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x), y = kHeight - 1 - static_cast<int>(s.y);
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    silicone::GameManager* Manager() const { return silicone::GameManager::Instance(); }
    silicone::RollingMachine* Machine0() const { return Manager() ? Manager()->Machine(0) : nullptr; }
    // The lump's centre as the camera sees it.
    Vector3 LumpCentre() const { return Machine0()->Silicone()->transform().position(); }
    void SendCube(int slot) {
        silicone::SiliconeCube* cube = Manager()->CubesController()->SiliconeCubes()[slot].get();
        Manager()->OnDownCube(cube);
        Run(0.2f);
        Manager()->CubeToMachine(0);
    }

    eng::Engine engine;
    eng::RenderSystem* render = nullptr;
    fs::path dataDir;
    std::vector<uint8_t> pixels;
};

bool IsWhitish(const Rgb& p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}

// A finished sweep stays finished: once the lump's front reads as the cube's colour, it never turns
// white again while the lump rolls on.
TEST_F(ShopLook, TheColourSweepNeverRollsBackToWhite) {
    Run(4.0f);
    ASSERT_TRUE(Machine0() && Machine0()->HasWhiteSilicone());
    ASSERT_TRUE(Capture()) << "offscreen rendering";
    SendCube(0);  // cyan
    bool coloured = false;
    int framesColoured = 0;
    for (int frame = 0; frame < 5 * 120; ++frame) {
        engine.Frame(1.0f / 120.0f);
        if (frame % 4) continue;
        ASSERT_TRUE(Capture());
        const Rgb p = At(LumpCentre());
        const bool cyan = p.r < 80 && p.g > 150 && p.b > 150;
        if (cyan) coloured = true, ++framesColoured;
        if (coloured)
            EXPECT_FALSE(IsWhitish(p)) << "white again " << frame << " frames after the cube was sent";
    }
    EXPECT_TRUE(coloured);
    EXPECT_GT(framesColoured, 60);
}

// The feeding sheet comes up onto the lump between the rollers: it never covers the cube row in
// front of the machine, nor the front of the machine's base.
TEST_F(ShopLook, TheFeedingSheetNeverCoversTheCubeRowOrTheBase) {
    Run(4.0f);
    ASSERT_TRUE(Machine0() && Machine0()->HasWhiteSilicone());
    const auto& cubes = Manager()->CubesController()->SiliconeCubes();
    ASSERT_FALSE(cubes.empty());
    std::vector<Vector3> points;
    for (const auto& c : cubes)
        if (c) points.push_back(c->transform().position());
    // The front edge of the base, below the front roller.
    const eng::Transform& machine = Machine0()->transform();
    const Vector3 baseFront = machine.TransformPoint(Vector3(0.0f, 0.3f, -0.75f));
    ASSERT_TRUE(Capture()) << "offscreen rendering";
    std::vector<Rgb> before;
    for (const Vector3& p : points) before.push_back(At(p));
    const Rgb baseBefore = At(baseFront);

    Machine0()->ResetSilicone();  // a fresh portion of white silicone: the sheet rolls in
    for (int frame = 0; frame < 3 * 120; ++frame) {
        engine.Frame(1.0f / 120.0f);
        if (frame % 3) continue;
        ASSERT_TRUE(Capture());
        for (size_t i = 0; i < points.size(); ++i) {
            const Rgb p = At(points[i]);
            EXPECT_TRUE(std::abs(p.r - before[i].r) < 40 && std::abs(p.g - before[i].g) < 40 &&
                        std::abs(p.b - before[i].b) < 40)
                << "cube " << i << " covered " << frame << " frames into the feeding";
        }
        const Rgb b = At(baseFront);
        EXPECT_TRUE(std::abs(b.r - baseBefore.r) < 40 && std::abs(b.b - baseBefore.b) < 40)
            << "base covered " << frame << " frames into the feeding";
        if (HasFailure()) break;
    }
}

// Each tutorial hint, shown over the first stage, leaves every point of what it points at as it was
// (it covers none of it) and is itself in sight (nothing in the scene, such as the counter, hides it).
TEST_F(ShopLook, EveryHintLeavesItsTargetInSightAndIsInSightItself) {
    using Hint = silicone::ShopTutorialLink::Hint;
    Run(8.0f);  // the first customer is at its place, the colour tag is on offer
    auto* tutorial = silicone::TutorialManager2::Instance();
    ASSERT_TRUE(tutorial && Machine0());
    ASSERT_TRUE(tutorial->queueActive.get() && tutorial->unlockYellowBuyControl.get());
    tutorial->queueActive->UnlockCustomerArea2();  // place 1's tag, as the customer-place hint offers it
    auto* colors = silicone::ColorPurchaseController::Instance();
    ASSERT_TRUE(colors && colors->buyControlList.size() >= 2);
    // Points inside a canvas rectangle: its centre and four points half way to its corners.
    auto inside = [](const eng::Transform* t) {
        std::vector<Vector3> points;
        const auto* rect = t ? t->gameObject().GetComponent<eng::RectTransform>() : nullptr;
        if (!rect) return points;
        Vector3 c[4];
        rect->GetWorldCorners(c);
        const Vector3 centre = (c[0] + c[2]) * 0.5f;
        points.push_back(centre);
        for (const Vector3& corner : c) points.push_back(centre + (corner - centre) * 0.5f);
        return points;
    };
    // A colour's cube stands on its colour stand, the first child of its price control.
    auto onCube = [&](size_t k) {
        const Vector3 p = colors->buyControlList[k]->transform().GetChild(0)->position();
        return std::vector<Vector3>{p + Vector3(0.0f, 0.1f, 0.0f), p + Vector3(0.0f, 0.25f, 0.0f)};
    };
    const eng::Transform& machine = Machine0()->transform();
    const std::vector<Vector3> onMachine = {machine.TransformPoint(Vector3(0.0f, 0.66f, -0.5f)),
                                            machine.TransformPoint(Vector3(0.98f, 1.4f, 0.0f)),
                                            machine.TransformPoint(Vector3(0.98f, 0.6f, -0.6f))};
    const Vector3 place0 = tutorial->queueActive->buyControlList[0]->transform().GetChild(0)->position();
    const struct {
        Hint hint;
        const char* name;
        std::vector<Vector3> target;
    } cases[] = {
        {Hint::ChooseBlue, "ChooseBlue", onCube(0)},
        {Hint::ChooseYellow, "ChooseYellow", onCube(1)},
        {Hint::ReleaseToMachine, "ReleaseToMachine", onMachine},
        {Hint::CutSilicone, "CutSilicone", onMachine},
        {Hint::ThrowToMan, "ThrowToMan", {place0 + Vector3(0.0f, 1.2f, 0.0f)}},
        {Hint::UnlockYellow, "UnlockYellow", inside(tutorial->unlockYellowBuyControl->buyTransform.get())},
        {Hint::UnlockCharacter, "UnlockCharacter",
         inside(tutorial->queueActive->buyControlList[1]->buyTransform.get())},
    };
    auto same = [](const Rgb& a, const Rgb& b) {
        return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.target.empty());
        eng::GameObject* hint = tutorial->HintObject(c.hint);
        ASSERT_TRUE(hint);
        eng::Transform* bubbleAt = hint->transform().Find("Bubble");
        ASSERT_TRUE(bubbleAt);
        eng::GameObject* bubble = &bubbleAt->gameObject();
        for (Hint h : {Hint::ChooseBlue, Hint::ReleaseToMachine, Hint::ChooseYellow, Hint::ThrowToMan,
                       Hint::CutSilicone, Hint::UnlockYellow, Hint::UnlockCharacter})
            tutorial->HideHint(h);
        engine.Frame(1e-6f);  // the same moment, drawn without the hint
        ASSERT_TRUE(Capture()) << "offscreen rendering";
        std::vector<Rgb> before;
        for (const Vector3& p : c.target) before.push_back(At(p));
        hint->SetActive(true);
        engine.Frame(1e-6f);
        ASSERT_TRUE(Capture());
        for (size_t i = 0; i < c.target.size(); ++i)
            EXPECT_TRUE(same(At(c.target[i]), before[i])) << "target point " << i << " covered";
        // Most of the bubble shows the hint's orange (the rest is its label): a grid over it.
        const auto* rect = bubble->GetComponent<eng::RectTransform>();
        ASSERT_TRUE(rect);
        Vector3 q[4];
        rect->GetWorldCorners(q);
        int orange = 0, samples = 0;
        for (float u = 0.05f; u < 1.0f; u += 0.1f)
            for (float v = 0.1f; v < 1.0f; v += 0.2f, ++samples) {
                const Vector3 bottom = q[0] + (q[3] - q[0]) * u, top = q[1] + (q[2] - q[1]) * u;
                const Rgb p = At(bottom + (top - bottom) * v);
                if (p.r > 200 && p.g > 90 && p.g < 170 && p.b < 90) ++orange;
            }
        EXPECT_GE(orange * 2, samples)
            << "the bubble is out of sight: " << orange << " of " << samples << " points orange";
        // Its arrow points at the target from close by: within a twentieth of the screen's height.
        eng::Transform* arrowAt = hint->transform().Find("Arrow");
        const auto* arrow = arrowAt ? arrowAt->gameObject().GetComponent<eng::RectTransform>() : nullptr;
        ASSERT_TRUE(arrow);
        arrow->GetWorldCorners(q);
        // The arrow's tip is the middle of one of its sides.
        float nearest = 1e9f;
        for (int side = 0; side < 4; ++side) {
            const Vector3 tip = MainCamera()->WorldToScreenPoint((q[side] + q[(side + 1) % 4]) * 0.5f);
            for (const Vector3& p : c.target) {
                const Vector3 s = MainCamera()->WorldToScreenPoint(p);
                nearest = std::min(nearest, std::hypot(s.x - tip.x, s.y - tip.y));
            }
        }
        EXPECT_LE(nearest, kHeight / 20.0f) << "the arrow is " << nearest << " pixels from its target";
        hint->SetActive(false);
    }
}

}  // namespace
