// The shop at a portrait phone, a tablet and a landscape desktop size, rendered offscreen: a 9:16
// picture with black bars, and taps at the same picture point reach the same cube and machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "mixing/RollingSilicone.h"
#include "mixing/SiliconeCube.h"
#include "mixing/SiliconeCubesController.h"
#include "mixing/TrashController.h"
#include "mixing/TwistOutPut.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/render/Assets.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/BuyControl.h"
#include "shop/CharacterControllerGame.h"
#include "shop/FloatingText.h"
#include "shop/HudKeepOut.h"
#include "shop/MatchRateEffect.h"
#include "tutorial/TutorialManager2.h"

namespace {

namespace fs = std::filesystem;
using namespace eng;

// The screen rectangle (pixels, y up) that the given canvas rectangles cover, as the camera sees them.
Rect ScreenBox(const Camera& cam, const std::vector<const RectTransform*>& rects) {
    // The box starts inside out, so the first corner sets all four edges. With an empty list it
    // stays that way, x 1e9 and width -2e9, and the separation tests below then read it as apart
    // from everything. A check built on this box therefore means something only when a rectangle
    // went in.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const RectTransform* rect : rects) {
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        for (const Vector3& corner : corners) {
            // Every corner is projected, not just two opposite ones, because a canvas standing in
            // the world can be tilted to the camera, and then its leftmost and lowest points on
            // screen may come from different corners.
            const Vector3 s = cam.WorldToScreenPoint(corner);
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y);
            x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// One complete run of the game for one test. The constructor launches it, loads the shop and steps
// four seconds; the destructor shuts it down. Objects, components and the camera fetched through
// it belong to the running engine, so pointers to them must not outlive the Shop.
struct Shop {
    Engine engine;
    // Borrowed from the engine and filled in once the systems are installed. It can be null or not
    // ok, so the tests that draw or depend on rendering assert on it first.
    RenderSystem* render = nullptr;
    fs::path dataDir;
    int width, height;

    // beforeLoad runs with the store open and before the shop scene loads (what an earlier run left).
    Shop(int w, int h, const std::function<void()>& beforeLoad = {}) : width(w), height(h) {
        // The process id and the size make the directory name, so test processes running side by
        // side do not share saved data. Two shops of the same size in one process get the same
        // path, so the first must be gone before the second is built.
        dataDir = fs::temp_directory_path() / ("silicone-screen-" + std::to_string(getpid()) + "-" +
                                               std::to_string(w) + "x" + std::to_string(h));
        // A run that was killed leaves its directory behind, and a later process can be given the
        // same id. Clearing it first keeps "fresh" cases free of purchases from such a run.
        fs::remove_all(dataDir);
        LaunchOptions o;
        o.headless = true;
        o.offscreen = true;
        o.width = w;
        o.height = h;
        o.seed = 1;
        o.dataDir = dataDir.string();
        o.assetsDir = std::string(SILICONE_SOURCE_DIR) + "/assets";
        engine.options = o;
        // A fixed seed makes a run repeatable: the same size and saved keys meet the same random
        // choices, so a failure can be reproduced.
        engine.random.Seed(1);
        AssetDatabase::SetRoot(o.assetsDir);
        AssetDatabase::SetGeneratedRoot(std::string(SILICONE_BINARY_DIR) + "/generated");
        auto source = std::make_unique<JsonSceneSource>();
        std::string error;
        // This is EXPECT and not ASSERT because gtest's fatal assertions return from the function,
        // which a constructor does not allow. A failure here is recorded with the error text and
        // construction goes on.
        EXPECT_TRUE(source->Open(error)) << error;
        JsonSceneSource::Install(engine, std::move(source));
        InstallSystems(engine, o);
        render = RenderSystem::Of(engine);
        // An empty function tests false, so shops built without a hook skip this. The hook sits
        // after InstallSystems, when the preference store can be written, and before LoadScene, so
        // the objects in the scene find the keys already there when they start.
        if (beforeLoad) beforeLoad();
        engine.scenes.LoadScene("Game");
        // Loading is a request that is carried out here at once, so the active scene exists before
        // the first frame is stepped and before a test looks anything up.
        engine.scenes.ApplyRequests();
        Run(4.0f);  // machine 0 fed, the cube row laid out
    }
    ~Shop() {
        // The engine goes down before its data directory is deleted, so nothing it writes while
        // closing lands in a directory already removed. The error_code form of remove_all reports
        // failure without throwing, which matters in a destructor.
        engine.Shutdown();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    void Run(float seconds) {
        // Time passes in fixed steps of a sixtieth of a second, with no tie to the real clock. The
        // count is cut to a whole number: 0.25 seconds gives 15 frames, and anything shorter than
        // one step gives none.
        for (int i = 0; i < int(seconds * 60.0f); ++i) engine.Frame(1.0f / 60.0f);
    }
    // Finds a root object by name and then walks the slash-separated path below it. The result is
    // null when either the root or the path is missing, so callers check it before use, or rely on
    // the object being part of the scene.
    GameObject* Object(const char* root, const char* path) {
        GameObject* r = engine.scenes.GetActiveScene()->FindRoot(root);
        Transform* t = r ? r->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    // The 9:16 picture, worked out from the size alone.
    Rect Picture() const {
        // Each side is limited by the other through the 9:16 ratio, and what is left over is split
        // evenly into bars. For 360x780 the width stays 360 and the height becomes 640, so the
        // picture starts at y 70. For 960x540 the height stays 540 and the width becomes 303.75,
        // starting at x 328.125.
        const float pw = std::min(float(width), height * 9.0f / 16.0f);
        const float ph = std::min(float(height), width * 16.0f / 9.0f);
        return {(width - pw) / 2, (height - ph) / 2, pw, ph};
    }
    // Turns a point given as fractions of the picture into screen pixels, adding the bar's offset.
    // At 360x780 the middle (0.5, 0.5) becomes (180, 390). It uses Picture and not the camera, so
    // a wrong camera rectangle cannot hide itself in the taps.
    Vector2 AtPicture(const Vector2& uv) const {
        const Rect p = Picture();
        return {p.x + uv.x * p.width, p.y + uv.y * p.height};
    }
    // Press and release are queued together and handled by a single frame, so the tap is complete
    // and its effect can be checked as soon as this returns. Coordinates are screen pixels with y
    // up, as in Picture.
    void Tap(const Vector2& at) {
        engine.input.QueuePointer({PointerEvent::Phase::Down, at, 0});
        engine.input.QueuePointer({PointerEvent::Phase::Up, at, 0});
        engine.Frame(1.0f / 60.0f);
    }
};

TEST(ShopScreen, NineBySixteenWithBlackBarsAndTheSameObjectsUnderTheSamePicturePoints) {
    struct Size {
        int w, h;
        const char* what;
    };
    // The sizes cover both kinds of bar: the phone has them above and below (70 pixels each), the
    // tablet and the desktop at the sides (75 and about 328 pixels).
    const Size sizes[] = {
        {360, 780, "portrait phone"}, {600, 800, "tablet"}, {960, 540, "landscape desktop"}};
    // These outlive the loop on purpose. The first size's points stay at the front as the
    // reference that the later sizes are compared with.
    std::vector<Vector2> cubeUv, zoneUv;
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.what);
        Shop shop(s.w, s.h);
        ASSERT_TRUE(shop.render && shop.render->ok());
        silicone::GameManager* gm = silicone::GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        // The expected rectangle comes from the window size alone and the other from the camera,
        // so the two are computed independently. The pixel counts below use the expected one.
        const Rect want = shop.Picture();
        const Rect got = cam->pixelRect();
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
        EXPECT_NEAR(got.width, want.width, 0.01f);
        EXPECT_NEAR(got.height, want.height, 0.01f);

        std::vector<uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(shop.render->CaptureFrame(px, w, h));
        ASSERT_EQ(w, s.w);
        int barPixels = 0, litBar = 0, picturePixels = 0, blackPicture = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The captured image has its top row first while the picture rectangle counts y
                // upwards, so the row is flipped: y 0 reads row h - 1. A pixel takes four bytes,
                // and the fourth plays no part in the black test.
                const uint8_t* p = &px[(size_t(h - 1 - y) * w + x) * 4];
                const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
                // Pixels are judged at their centres, and a band of one pixel on each side of the
                // picture's edge is counted neither as bar nor as picture. That keeps rounding at
                // a fractional edge such as x 328.125 from failing the test.
                const float cx = x + 0.5f, cy = y + 0.5f;
                if (cx < want.x - 1 || cx > want.x + want.width + 1 || cy < want.y - 1 ||
                    cy > want.y + want.height + 1) {
                    ++barPixels;
                    litBar += black ? 0 : 1;
                } else if (cx > want.x + 1 && cx < want.x + want.width - 1 && cy > want.y + 1 &&
                           cy < want.y + want.height - 1) {
                    ++picturePixels;
                    blackPicture += black ? 1 : 0;
                }
            }
        // Without this the next check could pass with no bar pixels counted at all. At 360x780 the
        // count is 69 rows at the bottom and 69 at the top, 138 x 360 = 49680, well over the tenth
        // of the screen, 28080.
        EXPECT_GT(barPixels, s.w * s.h / 10) << "these sizes all have bars";
        EXPECT_EQ(litBar, 0) << "bars are black";
        // A little black is allowed inside the picture, since dark details may draw as pure black,
        // but less than one pixel in a hundred. A shop that failed to draw would go far beyond
        // that.
        EXPECT_LT(blackPicture, picturePixels / 100) << "the shop fills its picture";

        // The cube and the machine's tap zone sit at the same picture points at every size.
        GameObject* cube = shop.Object("Colors", "BuyColor0/Stand/Slot0/SiliconeCube");
        GameObject* zone = shop.Object("Machines", "BuyMachine0/Machine0/TapZone");
        ASSERT_TRUE(cube && zone);
        // Viewport coordinates are fractions of the camera's own rectangle, so the same object
        // must give the same numbers whatever the window size or the bars.
        const Vector3 cv = cam->WorldToViewportPoint(cube->transform().position());
        const Vector3 zv = cam->WorldToViewportPoint(zone->transform().position());
        // The point is stored before it is compared, so the front element exists on the first
        // pass. There the first size is compared with itself, and real comparisons start with the
        // second.
        cubeUv.push_back({cv.x, cv.y});
        zoneUv.push_back({zv.x, zv.y});
        EXPECT_NEAR(cv.x, cubeUv.front().x, 1e-4f);
        EXPECT_NEAR(cv.y, cubeUv.front().y, 1e-4f);
        EXPECT_NEAR(zv.x, zoneUv.front().x, 1e-4f);
        EXPECT_NEAR(zv.y, zoneUv.front().y, 1e-4f);

        // A bar beside the cube reaches nothing; the cube's picture point selects it.
        const Vector2 cubeAt = shop.AtPicture({cv.x, cv.y});
        // Picks a point in the middle of a bar that this size really has. The tablet has side
        // bars, so it taps x 37.5 at the cube's height; the phone has none, so it taps y 35
        // straight below the cube.
        const Vector2 bar = want.x > 2 ? Vector2(want.x * 0.5f, cubeAt.y) : Vector2(cubeAt.x, want.y * 0.5f);
        // The bar is tapped first, while no cube is selected, so an empty selection afterwards
        // shows that the tap reached nothing. After the cube's own tap the same check would say
        // nothing about the bar.
        shop.Tap(bar);
        EXPECT_EQ(gm->CurrentCube(), nullptr);
        shop.Tap(cubeAt);
        ASSERT_NE(gm->CurrentCube(), nullptr);
        // The object's address is compared, not just the presence of a selection, so picking a
        // neighbouring cube fails here.
        EXPECT_EQ(&gm->CurrentCube()->gameObject(), cube);
        shop.Run(0.3f);

        // The machine's picture point takes the cube in.
        shop.Tap(shop.AtPicture({zv.x, zv.y}));
        // The machine's tap shows in two ways: the selection is empty again, and machine 0 has
        // gone into its cool-down. The cleared selection alone could also come from a tap that
        // merely dropped the cube.
        EXPECT_EQ(gm->CurrentCube(), nullptr);
        ASSERT_NE(gm->Machine(0), nullptr);
        EXPECT_TRUE(gm->Machine(0)->hasCoolDown);
    }
}

// At the second stage with every queue place open, each waiting customer's bubble (swatch, price,
// patience bar) lies whole inside the picture and clear of the other bubbles. The picture is 9:16 at
// every size, so a phone and a tablet see the same.
TEST(ShopScreen, WaitingCustomersBubblesAtTheSecondStageStayInThePictureAndApart) {
    struct Size {
        int w, h;
        const char* what;
    };
    const Size sizes[] = {{720, 1280, "phone 9:16"}, {600, 800, "tablet"}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.what);
        Shop shop(s.w, s.h, [] {
            PlayerPrefs::SetInt("TutorialDone", 1);
            for (const char* key :
                 {"Active_queue_10", "Active_queue_20", "Active_queue_30", "Active_queue_40",
                  "Active_color_10", "Active_color_20", "Active_color_30"})
                PlayerPrefs::SetFloat(key, 100000.0f);  // bought, above any price
        });
        shop.Run(2.0f);  // the restore and the camera's move to the wider view
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        // This is a precondition for the rest. If the saved purchases did not bring the wider
        // view, the bubbles would be measured in the wrong stage, so the test stops here.
        ASSERT_NEAR(cam->fieldOfView, 72.10477f, 0.01f) << "the second stage";
        // The largest number of waiting bubbles seen in one sample. It ends the search once all
        // five places are filled together, and it shows at the end that the crowded case was
        // really measured.
        size_t most = 0;
        // Four samples for each second of game time, for at most 90 seconds. Each sample is
        // checked, not just the final full one, so bubbles are also tested while the queue is
        // filling.
        for (int step = 0; step < 4 * 90 && most < 5; ++step) {
            shop.Run(0.25f);
            std::vector<Rect> boxes;
            for (const auto& root : shop.engine.scenes.GetActiveScene()->roots())
                for (auto* c : root->GetComponentsInChildren<silicone::CharacterControllerGame>(false)) {
                    GameObject* bubble = c->TargetColorCanvas.get();
                    // Customers still walking in or on their way out are left out: both the place
                    // in the queue and the running timer are required, along with a bubble that is
                    // really shown.
                    if (!c->timer_active || !c->inQueue || !bubble || !bubble->activeInHierarchy()) continue;
                    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                    for (auto* image : bubble->GetComponentsInChildren<Image>(false)) {
                        if (image->color.a <= 0.0f) continue;  // the tap area is see-through
                        auto* rect = image->gameObject().GetComponent<RectTransform>();
                        Vector3 corners[4];
                        rect->GetWorldCorners(corners);
                        for (const Vector3& corner : corners) {
                            // This box is kept in viewport units, where the picture runs from 0 to
                            // 1 both ways. That is why the bounds check below compares with 0 and
                            // 1 and needs no pixel size.
                            const Vector3 v = cam->WorldToViewportPoint(corner);
                            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
                            x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
                        }
                    }
                    EXPECT_TRUE(x0 >= 0.0f && y0 >= 0.0f && x1 <= 1.0f && y1 <= 1.0f)
                        << "bubble at (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1
                        << ") leaves the picture";
                    boxes.push_back({x0, y0, x1 - x0, y1 - y0});
                }
            // Each pair is compared once. Two boxes are apart when one ends before the other
            // begins on at least one axis, and boxes that only touch count as apart.
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j) {
                    const Rect& a = boxes[i];
                    const Rect& b = boxes[j];
                    const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                                       a.y + a.height <= b.y || b.y + b.height <= a.y;
                    EXPECT_TRUE(apart) << "two bubbles overlap at x " << a.x << " and " << b.x;
                }
            most = std::max(most, boxes.size());
            // Stops after the first sample that fails, so one misplaced bubble is not reported
            // again for the rest of the 90 seconds. The count check after the loop may then fail
            // too, as a consequence.
            if (HasFailure()) break;
        }
        EXPECT_EQ(most, 5u) << "all five places had a waiting customer at once";
    }
}

// A waiting customer's bubble, pointer and all, sits over its head and covers none of it: the lowest
// point of the bubble is above the top of the head on screen, and the bubble is centred over the head
// within a few pixels (only where the money panel presses a bubble down does it come lower, and only as
// far as pressed); at the first stage fresh and with its places bought, and at the second stage with
// every place open, on a phone and a tall phone.
TEST(ShopScreen, WaitingCustomersBubblesSitOverTheirHeadsAndCoverNoneOfThem) {
    const std::vector<const char*> stage1 = {"Active_machine_10", "Active_queue_10", "Active_queue_20",
                                             "Active_color_10"};
    const std::vector<const char*> stage2 = {"Active_machine_10", "Active_machine_20", "Active_queue_10",
                                             "Active_queue_20",   "Active_queue_30",   "Active_queue_40",
                                             "Active_color_10",   "Active_color_20",   "Active_color_30"};
    // The number of places is one, open from the start, plus one for each queue key in the list:
    // none bought gives 1, two give 3 and four give 5. Changing a list means changing its count.
    const struct {
        const char* what;
        int w, h;
        std::vector<const char*> bought;
        size_t places;
    } cases[] = {{"first stage, fresh", 360, 640, {}, 1},
                 {"first stage, its places bought", 540, 1170, stage1, 3},
                 {"second stage, every place open", 360, 640, stage2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shop shop(c.w, c.h, [&] {
            // The fresh case writes nothing at all, not even the tutorial flag, so it runs as a
            // new player's first game.
            if (c.bought.empty()) return;
            PlayerPrefs::SetInt("TutorialDone", 1);
            for (const char* key : c.bought) PlayerPrefs::SetFloat(key, 100000.0f);
        });
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        std::vector<silicone::CharacterControllerGame*> waiting;
        // Waits up to 40 seconds of game time for all the places to be filled at once. The list is
        // rebuilt each frame, because a customer may leave while another is still walking in, and
        // a kept pointer would then be out of date.
        for (int i = 0; i < 40 * 30 && waiting.size() < c.places; ++i) {
            shop.engine.Frame(1.0f / 30.0f);
            waiting.clear();
            for (const auto& root : shop.engine.scenes.GetActiveScene()->roots())
                for (auto* k : root->GetComponentsInChildren<silicone::CharacterControllerGame>(false))
                    if (k->inQueue && k->timer_active) waiting.push_back(k);
        }
        ASSERT_EQ(waiting.size(), c.places) << "every open place has its customer";
        shop.Run(0.5f);  // turned to face the player
        // The sideways tolerance grows with the picture, one fiftieth of its height. At 360x640
        // that is 12.8 pixels; at 540x1170 the picture is 960 high, which gives 19.2.
        const float few = cam->pixelRect().height / 50.0f;
        for (size_t n = 0; n < waiting.size(); ++n) {
            silicone::CharacterControllerGame* k = waiting[n];
            // The head: the top of the model's highest part, and the screen box of that part.
            const MeshRenderer* highest = nullptr;
            // Chooses the mesh whose top edge, centre plus half height, is highest in the world.
            // Comparing centres alone could prefer a tall body over a small head sitting on it.
            for (auto* r : k->gameObject().transform().Find("Models")->gameObject().GetComponentsInChildren<MeshRenderer>(false))
                if (!highest || r->bounds().center.y + r->bounds().extents.y >
                                    highest->bounds().center.y + highest->bounds().extents.y)
                    highest = r;
            ASSERT_TRUE(highest);
            const Bounds hb = highest->bounds();
            // The head's top is projected once, before the frames below. The bubble is what is
            // expected to move during that second, so it is measured afresh each frame against
            // this fixed point.
            const Vector3 crown = cam->WorldToScreenPoint(hb.center + Vector3(0, hb.extents.y, 0));
            GameObject* bubble = k->TargetColorCanvas.get();
            ASSERT_TRUE(bubble && bubble->activeInHierarchy());
            // Over several frames: the bubble breathes.
            for (int frame = 0; frame < 30; ++frame) {
                shop.engine.Frame(1.0f / 30.0f);
                std::vector<const RectTransform*> shown;
                // Fully transparent images take taps but show nothing. Counting them would stretch
                // the box beyond what a player sees and could make a clear bubble seem to cover
                // the head.
                for (auto* image : bubble->GetComponentsInChildren<Image>(false))
                    if (image->color.a > 0.0f) shown.push_back(image->gameObject().GetComponent<RectTransform>());
                const Rect b = ScreenBox(*cam, shown);
                // Under the money panel a bubble comes down only as far as the panel presses it.
                auto* clear = bubble->GetComponent<silicone::StayClearOfHud>();
                // How many pixels the bubble sits below its rest height: the rest point, given in
                // the customer's own space, is projected, and the bubble's present height is taken
                // off. If they are at 500 and 480, it is pressed by 20, and a lower edge at 450 is
                // judged as if at 470. Without the component it is 0.
                const float pressed =
                    clear ? cam->WorldToScreenPoint(k->transform().TransformPoint({0, clear->RestHeight(), 0})).y -
                                cam->WorldToScreenPoint(bubble->transform().position()).y
                          : 0.0f;
                EXPECT_GT(b.y + pressed, crown.y) << "customer " << n << ": the bubble reaches down to " << b.y
                                                  << " (pressed down " << pressed << "), the head's top is at "
                                                  << crown.y;
                EXPECT_NEAR(b.x + b.width / 2, crown.x, few) << "customer " << n << ": the bubble beside its head";
                // The first bad frame ends the whole test, remaining cases included, so one offset
                // does not print up to thirty messages for each customer.
                if (HasFailure()) return;
            }
        }
    }
}

// The money panel never hides any part of a customer's bubble, walking in or waiting: at the first
// stage fresh and with its places bought, and at the second stage with every place open.
TEST(ShopScreen, CustomersBubblesNeverPassUnderTheMoneyPanel) {
    const char* stage1Places[] = {"Active_machine_10", "Active_machine_20", "Active_queue_10",
                                  "Active_queue_20",   "Active_color_10",   "Active_color_20"};
    const char* stage2[] = {"Active_machine_10", "Active_machine_20", "Active_queue_10",
                            "Active_queue_20",   "Active_queue_30",   "Active_queue_40",
                            "Active_color_10",   "Active_color_20",   "Active_color_30"};
    const struct {
        const char* what;
        int w, h;
        std::vector<const char*> bought;
    } cases[] = {
        {"first stage, fresh", 720, 1280, {}},
        {"first stage, its places bought", 720, 1280, {std::begin(stage1Places), std::end(stage1Places)}},
        {"second stage, every place open", 600, 800, {std::begin(stage2), std::end(stage2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shop shop(c.w, c.h, [&] {
            if (c.bought.empty()) return;
            PlayerPrefs::SetInt("TutorialDone", 1);
            for (const char* key : c.bought)
                PlayerPrefs::SetFloat(key, 100000.0f);  // bought, above any price
        });
        Camera* cam = Camera::main();
        GameObject* panelObject = shop.Object("ShopUI", "MoneyPanel");
        ASSERT_TRUE(cam && panelObject);
        Vector3 q[4];
        panelObject->GetComponent<RectTransform>()->GetWorldCorners(q);  // a screen canvas: pixels
        // Corners 0 and 2 are used as the lower left and the upper right. That is enough here
        // because the panel lies flat on the screen, unlike the bubbles, which need all four
        // corners projected.
        const Rect money{q[0].x, q[0].y, q[2].x - q[0].x, q[2].y - q[0].y};
        const Rect pic = cam->pixelRect();
        // Makes sure that the panel has a width and lies in the top fifth of the picture. A panel
        // of no size or off the screen would be clear of each bubble, and the test would pass
        // without testing anything.
        ASSERT_TRUE(money.width > 0 && money.x >= pic.x && money.y + money.height <= pic.y + pic.height &&
                    money.y > pic.y + pic.height * 0.8f)
            << "the money panel at the top of the picture";
        int seen = 0;
        // Ten seconds at 60 frames a second. The game steps every frame, while the bubbles are
        // measured on even ones, giving 300 samples for half the measuring work.
        for (int frame = 0; frame < 10 * 60; ++frame) {
            shop.engine.Frame(1.0f / 60.0f);
            if (frame % 2) continue;
            for (const auto& root : shop.engine.scenes.GetActiveScene()->roots())
                for (auto* customer :
                     root->GetComponentsInChildren<silicone::CharacterControllerGame>(false)) {
                    GameObject* bubble = customer->TargetColorCanvas.get();
                    // Unlike the tests above, this asks for neither a queue place nor a running
                    // timer, since a bubble may also slide under the panel while its customer is
                    // walking.
                    if (!bubble || !bubble->activeInHierarchy()) continue;
                    std::vector<const RectTransform*> shown;
                    for (auto* image : bubble->GetComponentsInChildren<Image>(false))
                        if (image->color.a > 0.0f)
                            shown.push_back(image->gameObject().GetComponent<RectTransform>());
                    const Rect b = ScreenBox(*cam, shown);
                    // Counts the bubbles compared with the panel. If customers never came, the
                    // loop would find no overlap, so the check after it requires at least one.
                    ++seen;
                    const bool apart = b.x >= money.x + money.width || money.x >= b.x + b.width ||
                                       b.y >= money.y + money.height || money.y >= b.y + b.height;
                    EXPECT_TRUE(apart)
                        << "a bubble at (" << b.x << ", " << b.y << ")-(" << b.x + b.width << ", "
                        << b.y + b.height << ") is under the money panel at frame " << frame;
                }
            if (HasFailure()) break;
        }
        EXPECT_GT(seen, 0) << "customers came with their bubbles";
    }
}

// The next place's price tag, on offer beside the customers waiting at the open places, covers no
// part of any of them (a tap on a customer would reach the tag): one place open, three, and four at
// the second stage.
TEST(ShopScreen, APriceTagOnOfferCoversNoWaitingCustomer) {
    // Places are again one plus the queue keys listed, so 1, 3 and 4. In each case the queue is
    // left short of its five places, which leaves a next one to be offered.
    const struct {
        const char* what;
        std::vector<const char*> bought;
        size_t places;
    } cases[] = {
        {"one place", {}, 1},
        {"three places", {"Active_queue_10", "Active_queue_20"}, 3},
        {"four places, second stage",
         {"Active_queue_10", "Active_queue_20", "Active_queue_30", "Active_color_10", "Active_color_20",
          "Active_color_30"},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shop shop(720, 1280, [&] {
            // Set in each case, even the one with nothing bought, so the tutorial counts as done
            // and the first case differs from the others only in its purchases.
            PlayerPrefs::SetInt("TutorialDone", 1);
            for (const char* key : c.bought) PlayerPrefs::SetFloat(key, 100000.0f);
        });
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        std::vector<silicone::CharacterControllerGame*> waiting;
        // At most 30 seconds to fill the open places. A queue place is enough here, with no look
        // at the timer, because the body is what a tag could cover and not the bubble.
        for (int i = 0; i < 30 * 60 && waiting.size() < c.places; ++i) {
            shop.engine.Frame(1.0f / 60.0f);
            waiting.clear();
            for (const auto& root : shop.engine.scenes.GetActiveScene()->roots())
                for (auto* k : root->GetComponentsInChildren<silicone::CharacterControllerGame>(false))
                    if (k->inQueue) waiting.push_back(k);
        }
        ASSERT_EQ(waiting.size(), c.places) << "every open place has its customer";
        shop.Run(0.5f);  // turned to face the player
        std::vector<Rect> tags;
        for (const auto& root : shop.engine.scenes.GetActiveScene()->roots())
            for (auto* control : root->GetComponentsInChildren<silicone::BuyControl>(false)) {
                const Transform* tag = control->buyTransform.get();
                // A control may have no tag, or one that is hidden because it is not for sale now.
                // Just the tags shown at this moment are collected.
                if (tag && tag->gameObject().activeInHierarchy())
                    tags.push_back(ScreenBox(*cam, {tag->gameObject().GetComponent<RectTransform>()}));
            }
        ASSERT_GE(tags.size(), 2u) << "the next place's tag and others on offer";
        // The middle of each customer's body, from its knees to its head: where a player taps it.
        for (size_t n = 0; n < waiting.size(); ++n)
            for (float x : {-0.2f, 0.0f, 0.2f})
                for (float y : {0.5f, 1.0f, 1.5f, 2.0f}) {
                    // Twelve points for each customer, three across and four up, offset from its
                    // position along the world's axes. The way the customer is facing therefore
                    // does not move the points.
                    const Vector3 p =
                        cam->WorldToScreenPoint(waiting[n]->transform().position() + Vector3(x, y, 0));
                    // The comparison is strict on all four sides, so a point lying exactly on a
                    // tag's edge does not count as covered.
                    for (const Rect& t : tags)
                        EXPECT_FALSE(p.x > t.x && p.x < t.x + t.width && p.y > t.y && p.y < t.y + t.height)
                            << "a tag at (" << t.x << ", " << t.y << ")-(" << t.x + t.width << ", "
                            << t.y + t.height << ") covers customer " << n << " at (" << p.x << ", " << p.y
                            << ")";
                }
    }
}

// A machine's MIXING and READY badges, shown, cover no price tag on offer, no cube and no other
// machine's badges: with one machine fresh and with every machine and place bought.
TEST(ShopScreen, MachineBadgesCoverNoPriceTagOnOffer) {
    const struct {
        const char* what;
        std::vector<const char*> bought;
    } cases[] = {
        {"first stage, fresh", {}},
        {"every machine and place bought",
         {"Active_machine_10", "Active_machine_20", "Active_queue_10", "Active_queue_20", "Active_queue_30",
          "Active_color_10", "Active_color_20", "Active_color_30"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shop shop(720, 1280, [&] {
            PlayerPrefs::SetInt("TutorialDone", 1);
            for (const char* key : c.bought) PlayerPrefs::SetFloat(key, 100000.0f);
        });
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        // Badges go in two at a time, mixing then ready, for each machine. The overlap loop relies
        // on that order to tell from the index which machine a badge belongs to.
        std::vector<Rect> tags, badges;
        // Runs in step with the tags: the name at an index describes the box at that index.
        // Anything added to one list must be added to the other, or the failure messages name the
        // wrong object or read past the end.
        std::vector<std::string> tagNames;
        for (const auto& root : shop.engine.scenes.GetActiveScene()->roots()) {
            for (auto* control : root->GetComponentsInChildren<silicone::BuyControl>(false)) {
                const Transform* tag = control->buyTransform.get();
                if (tag && tag->gameObject().activeInHierarchy()) {
                    tags.push_back(ScreenBox(*cam, {tag->gameObject().GetComponent<RectTransform>()}));
                    tagNames.push_back(control->gameObject().name());
                }
            }
            for (auto* m : root->GetComponentsInChildren<silicone::RollingMachine>(false))
                for (GameObject* badge : {m->mixHolder.get(), m->readyHolder.get()}) {
                    ASSERT_TRUE(badge);
                    // Badges normally show at different moments, so they are switched on by hand.
                    // No frame is stepped afterwards, so the machines' own updates have no chance
                    // to hide them before they are measured.
                    badge->SetActive(true);
                    badges.push_back(ScreenBox(*cam, {badge->GetComponent<RectTransform>()}));
                }
        }
        // This is checked before the cubes join the same list. Later, the cubes alone would make
        // it non-empty, and missing price tags would go unnoticed.
        ASSERT_FALSE(tags.empty());
        ASSERT_GE(badges.size(), 2u);
        // Nor the cubes a player taps next.
        for (const auto& root : shop.engine.scenes.GetActiveScene()->roots())
            for (auto* cube : root->GetComponentsInChildren<silicone::SiliconeCube>(false)) {
                const Vector3 p = cam->WorldToScreenPoint(cube->transform().position());
                // A cube stands in as a box of 2 x 2 pixels round its centre, so it goes through
                // the same overlap loop as the tags. What is tested is that its middle stays free,
                // not its whole outline.
                tags.push_back({p.x - 1, p.y - 1, 2, 2});
                tagNames.push_back("cube " + cube->gameObject().name());
            }
        auto apart = [](const Rect& a, const Rect& b) {
            return a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height || b.y >= a.y + a.height;
        };
        for (size_t i = 0; i < badges.size(); ++i) {
            const Rect& b = badges[i];
            for (size_t k = 0; k < tags.size(); ++k) {
                const Rect& t = tags[k];
                EXPECT_TRUE(apart(b, t)) << "badge " << i << " (" << b.x << ", " << b.y << ")-(" << b.x + b.width
                                         << ", " << b.y + b.height << ") over " << tagNames[k] << "'s tag (" << t.x
                                         << ", " << t.y << ")-(" << t.x + t.width << ", " << t.y + t.height << ")";
            }
            // Halving the index gives the machine: badges 0 and 1 belong to one, 2 and 3 to the
            // next. Badges of the same machine are not compared with each other, so they may share
            // a spot.
            for (size_t j = i + 1; j < badges.size(); ++j)
                if (i / 2 != j / 2) EXPECT_TRUE(apart(b, badges[j])) << "badges of two machines overlap";
        }
    }
}

// The "Match %" label and the floating numbers of served and leaving customers cover nothing a player
// needs, all the while they show: no price tag on offer, no tutorial hint, neither the money panel nor
// the Levels button, no customer's body or bubble (waiting, walking in or leaving), and not each other.
// Happy and unhappy serves half a second apart, at the first stage fresh with the tutorial's place hint
// shown, with its places bought on a tall phone, and with everything bought.
TEST(ShopScreen, TheMatchLabelAndFloatingNumbersCoverNothingAPlayerNeeds) {
    using Hint = silicone::ShopTutorialLink::Hint;
    const std::vector<const char*> stage1Places = {"Active_machine_10", "Active_queue_10", "Active_queue_20",
                                                   "Active_color_10"};
    const std::vector<const char*> everything = {
        "Active_machine_10", "Active_machine_20", "Active_queue_10", "Active_queue_20", "Active_queue_30",
        "Active_queue_40",   "Active_color_10",   "Active_color_20", "Active_color_30", "Active_color_40",
        "Active_color_50"};
    const struct {
        const char* what;
        int w, h;
        std::vector<const char*> bought;  // none: a fresh player in the tutorial
    } cases[] = {{"first stage, fresh, the place hint shown", 360, 640, {}},
                 {"first stage, its places bought", 540, 1170, stage1Places},
                 {"everything bought", 360, 640, everything}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shop shop(c.w, c.h, [&] {
            if (c.bought.empty()) return;
            PlayerPrefs::SetInt("TutorialDone", 1);
            for (const char* key : c.bought) PlayerPrefs::SetFloat(key, 100000.0f);
        });
        Camera* cam = Camera::main();
        auto* effect = silicone::MatchRateEffect::Instance();
        auto* tutorial = silicone::TutorialManager2::Instance();
        ASSERT_TRUE(cam && effect && effect->MatchText.get() && tutorial);
        // The hint is forced on here instead of playing up to that step of the tutorial. From then
        // on the check finds it like any other shown hint and keeps the labels off it.
        if (c.bought.empty()) tutorial->HintObject(Hint::UnlockCharacter)->SetActive(true);
        Text* label = effect->MatchText.get();
        const Rect pic = cam->pixelRect();
        auto apart = [](const Rect& a, const Rect& b) {
            return a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height || b.y >= a.y + a.height;
        };
        auto show = [](const Rect& r) {
            return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ")-(" +
                   std::to_string(int(r.x + r.width)) + ", " + std::to_string(int(r.y + r.height)) + ")";
        };
        // The screen box round the bounds of all meshes under an object. It is at least as large
        // as the drawn shape, so a label that clears it clears the body too. With no meshes it
        // stays inside out and overlaps nothing.
        auto meshes = [&](const GameObject& go) {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (auto* r : go.GetComponentsInChildren<MeshRenderer>(false)) {
                const Bounds b = r->bounds();
                // The three bits of k choose the sign on each axis, so 0 to 7 visits all eight
                // corners. For k = 5 that is +x, -y, +z. All of them are needed, since perspective
                // decides which corner ends up outermost.
                for (int k = 0; k < 8; ++k) {
                    const Vector3 s = cam->WorldToScreenPoint(
                        b.center + Vector3(k & 1 ? b.extents.x : -b.extents.x, k & 2 ? b.extents.y : -b.extents.y,
                                           k & 4 ? b.extents.z : -b.extents.z));
                    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
                }
            }
            return Rect{x0, y0, x1 - x0, y1 - y0};
        };
        auto screenRect = [&](const char* path) {
            Vector3 q[4];
            shop.Object("ShopUI", path)->GetComponent<RectTransform>()->GetWorldCorners(q);  // pixels
            return Rect{q[0].x, q[0].y, q[2].x - q[0].x, q[2].y - q[0].y};
        };
        // These counts show that the test did its work. A label that failed to appear would
        // overlap nothing, and without them that would look like a pass.
        int matchFrames = 0, numberFrames = 0, checks = 0;
        // Checks every shown label against everything a player needs and against the other labels.
        auto check = [&](int frame) {
            std::vector<std::pair<std::string, Rect>> keep = {{"the money panel", screenRect("MoneyPanel")},
                                                              {"the Levels button", screenRect("LevelsButton")}};
            const auto& roots = shop.engine.scenes.GetActiveScene()->roots();
            for (const auto& root : roots) {
                for (auto* control : root->GetComponentsInChildren<silicone::BuyControl>(false)) {
                    const Transform* tag = control->buyTransform.get();
                    if (tag && tag->gameObject().activeInHierarchy())
                        keep.push_back({control->gameObject().name() + "'s tag",
                                        ScreenBox(*cam, {tag->gameObject().GetComponent<RectTransform>()})});
                }
                for (auto* k : root->GetComponentsInChildren<silicone::CharacterControllerGame>(false)) {
                    // The body is added before the bubble is looked at, so a customer whose bubble
                    // is hidden still counts. There is no filter on the queue either, which brings
                    // in those walking in and those leaving.
                    keep.push_back({"a customer's body", meshes(k->gameObject())});
                    GameObject* bubble = k->TargetColorCanvas.get();
                    if (!bubble || !bubble->activeInHierarchy()) continue;
                    std::vector<const RectTransform*> shown;
                    for (auto* image : bubble->GetComponentsInChildren<Image>(false))
                        if (image->color.a > 0.0f) shown.push_back(image->gameObject().GetComponent<RectTransform>());
                    keep.push_back({"a customer's bubble", ScreenBox(*cam, shown)});
                }
            }
            for (Hint h : {Hint::ChooseBlue, Hint::ReleaseToMachine, Hint::CutSilicone, Hint::ThrowToMan,
                           Hint::ChooseYellow, Hint::UnlockYellow, Hint::UnlockCharacter}) {
                GameObject* go = tutorial->HintObject(h);
                if (!go || !go->activeInHierarchy()) continue;
                keep.push_back({"hint " + std::to_string(int(h)),
                                ScreenBox(*cam, {go->transform().Find("Bubble")->gameObject().GetComponent<RectTransform>(),
                                                 go->transform().Find("Arrow")->gameObject().GetComponent<RectTransform>()})});
            }
            std::vector<std::pair<std::string, Rect>> labels;
            // The label grows and shrinks, so it counts as shown only when active and above a
            // twentieth of full scale. Below that it is too small to be read or to hide anything.
            if (label->gameObject().activeInHierarchy() && label->transform().localScale().x > 0.05f) {
                // The size comes from the words as laid out, times the scale on screen, not from
                // the label's rectangle, which may be larger. Text of 200 x 50 at scale 0.5 gives
                // halves of 50 and 12.5, a box of 100 x 25 centred on the label's position.
                const Vector2 half = label->preferredSize() * (label->transform().lossyScale().x * 0.5f);
                const Vector3 at = label->transform().position();
                labels.push_back({"the match label", {at.x - half.x, at.y - half.y, half.x * 2, half.y * 2}});
                ++matchFrames;
            }
            for (const auto& root : roots)
                for (auto* number : root->GetComponentsInChildren<silicone::FloatingText>(false)) {
                    Text* t = number->valueText.get();
                    if (!t || number->transform().localScale().x <= 0.05f) continue;
                    const Vector2 half = t->preferredSize() * (number->transform().lossyScale().x * 0.5f);
                    const Vector3 at = number->transform().position();
                    labels.push_back({"the number " + t->text, {at.x - half.x, at.y - half.y, half.x * 2, half.y * 2}});
                    // Counts numbers and not frames: two numbers showing together add two.
                    ++numberFrames;
                }
            for (size_t i = 0; i < labels.size(); ++i) {
                const auto& [name, box] = labels[i];
                EXPECT_TRUE(box.x >= pic.x && box.y >= pic.y && box.x + box.width <= pic.x + pic.width &&
                            box.y + box.height <= pic.y + pic.height)
                    << "frame " << frame << ": " << name << " " << show(box) << " leaves the picture";
                // Each label is held against each item to keep clear, and the message gives both
                // names and boxes, so a failure can be placed without drawing the frame.
                for (const auto& [what, r] : keep) {
                    ++checks;
                    EXPECT_TRUE(apart(box, r)) << "frame " << frame << ": " << name << " " << show(box) << " over "
                                               << what << " " << show(r);
                }
                for (size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_TRUE(apart(box, labels[j].second))
                        << "frame " << frame << ": " << name << " " << show(box) << " over " << labels[j].first
                        << " " << show(labels[j].second);
            }
        };
        auto waiting = [&] {
            std::vector<silicone::CharacterControllerGame*> out;
            for (const auto& root : shop.engine.scenes.GetActiveScene()->roots())
                for (auto* k : root->GetComponentsInChildren<silicone::CharacterControllerGame>(false))
                    if (k->inQueue && !k->GiveColorColorBool()) out.push_back(k);
            return out;
        };
        // The frame number runs on through all rounds, so a number in a failure message points to
        // one moment of the case.
        int frame = 0, served = 0;
        for (int round = 0; round < 3; ++round) {
            // Waits up to 20 seconds for someone to serve, and checks each of those frames too,
            // since labels from the round before may still be showing.
            for (int i = 0; i < 20 * 30 && waiting().empty(); ++i, ++frame) {
                shop.engine.Frame(1.0f / 30.0f);
                check(frame);
            }
            auto ready = waiting();
            ASSERT_FALSE(ready.empty()) << "a waiting customer";
            // The rates mix good and poor matches in both orders: the rounds serve 100 then 95, 60
            // then 95, and 100 then 40. That brings up different labels and numbers together.
            ready[0]->GiveColor(round == 1 ? 60.0f : 100.0f);
            ++served;
            for (int i = 0; i < 5 * 30; ++i, ++frame) {
                // Frame 15 at 30 frames a second is half a second after the first serve. If nobody
                // else is waiting then, the second serve is skipped and the round goes on with
                // one.
                if (i == 15)  // a second serve while the first one's labels show
                    if (auto more = waiting(); !more.empty()) {
                        more[0]->GiveColor(round == 2 ? 40.0f : 95.0f);
                        ++served;
                    }
                shop.engine.Frame(1.0f / 30.0f);
                check(frame);
                if (HasFailure()) return;
            }
        }
        // One serve for each round is certain, because an empty queue stops the test above. Second
        // serves come on top and are not required.
        EXPECT_GE(served, 3);
        // More than 90 of the 450 frames that follow the serves, so the label has to stay visible
        // for a good part of the rounds, not flash up once.
        EXPECT_GT(matchFrames, 3 * 30) << "the match label showed";
        EXPECT_GT(numberFrames, 3 * 30) << "the floating numbers showed";
        EXPECT_GT(checks, 1000);
    }
}

// Every tutorial hint (bubble and arrow), at every point of its bounce and pulse, lies inside the
// picture with a margin of a few pixels, on a phone and on a tablet.
TEST(ShopScreen, TutorialHintsStayInsideThePictureThroughTheirWholeBounce) {
    using Hint = silicone::ShopTutorialLink::Hint;
    constexpr float kMargin = 3.0f;  // screen pixels
    const Hint hints[] = {Hint::ChooseBlue,   Hint::ReleaseToMachine, Hint::CutSilicone,    Hint::ThrowToMan,
                          Hint::ChooseYellow, Hint::UnlockYellow,     Hint::UnlockCharacter};
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{600, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Shop shop(w, h);
        auto* tutorial = silicone::TutorialManager2::Instance();
        Camera* cam = Camera::main();
        ASSERT_TRUE(tutorial && cam);
        const Rect pic = cam->pixelRect();
        for (Hint hint : hints) {
            SCOPED_TRACE("hint " + std::to_string(static_cast<int>(hint)));
            // All hints are hidden first, the one under test included, and that one is switched on
            // below. Otherwise a hint from the pass before would stay on beside it.
            for (Hint other : hints) tutorial->HideHint(other);
            GameObject* go = tutorial->HintObject(hint);
            ASSERT_TRUE(go);
            std::vector<const RectTransform*> parts;
            // The order matters: the bubble goes in first and the arrow second, and the code below
            // picks them out by index 0 and 1.
            for (const char* part : {"Bubble", "Arrow"}) {
                Transform* t = go->transform().Find(part);
                ASSERT_TRUE(t && t->gameObject().GetComponent<RectTransform>()) << part;
                parts.push_back(t->gameObject().GetComponent<RectTransform>());
            }
            go->SetActive(true);
            // Its words fit in the bubble on the lines they were written on, clear of the arrow: boxes
            // in the hint's own canvas units, the text's and the arrow's as they are laid out.
            Transform* labelAt = go->transform().Find("Bubble/Label");
            Text* label = labelAt ? labelAt->gameObject().GetComponent<Text>() : nullptr;
            Text* arrow = parts[1]->gameObject().GetComponent<Text>();
            ASSERT_TRUE(label && arrow);
            // Gives a box in the hint's own units, so the screen size and the hint's pulse do not
            // change the result. The centre comes from the rectangle and the size from the caller,
            // or from the rectangle itself when the given width is zero. A centre at 0 and words
            // of 150 x 30 give x -75, y -15.
            auto local = [&](const RectTransform& r, Vector2 size) {
                Vector3 c[4];
                r.GetWorldCorners(c);
                const Vector3 a = go->transform().InverseTransformPoint(c[0]);
                const Vector3 b = go->transform().InverseTransformPoint(c[2]);
                const Vector2 mid((a.x + b.x) / 2, (a.y + b.y) / 2);
                if (size.x <= 0.0f) size = Vector2(std::abs(b.x - a.x), std::abs(b.y - a.y));
                return Rect{mid.x - size.x / 2, mid.y - size.y / 2, size.x, size.y};
            };
            // With wrapping off the text breaks only where it was written to, so this measures its
            // intended lines. Wrapping is turned on again before the second measurement, which
            // needs it, and before the frames are run.
            label->enableWordWrapping = false;
            const Vector2 words = label->preferredSize();
            label->enableWordWrapping = true;
            const Rect bubble = local(*parts[0], {});
            const Rect text = local(*labelAt->gameObject().GetComponent<RectTransform>(), words);
            const Rect glyph = local(*parts[1], arrow->preferredSize());
            EXPECT_TRUE(text.x >= bubble.x && text.x + text.width <= bubble.x + bubble.width &&
                        text.y >= bubble.y && text.y + text.height <= bubble.y + bubble.height)
                << "\"" << label->text << "\" (" << words.x << " x " << words.y << ") overflows its bubble ("
                << bubble.width << " x " << bubble.height << ")";
            // Measured again with wrapping on. If the bubble's width forced an extra line, the
            // height would grow by about a line, far more than the one unit allowed for rounding.
            const float wrapped = label->preferredSize().y;
            EXPECT_LE(wrapped, words.y + 1.0f) << "\"" << label->text << "\" wraps onto another line";
            EXPECT_TRUE(text.x >= glyph.x + glyph.width || glyph.x >= text.x + text.width ||
                        text.y >= glyph.y + glyph.height || glyph.y >= text.y + text.height)
                << "the arrow covers \"" << label->text << "\"";
            // The smallest gap seen between the hint and any of the four edges over the whole
            // second. It turns negative if a part leaves the picture, so one comparison covers
            // both being outside and being too close.
            float worst = 1e9f;
            // One second in steps of 1/120, finer than the usual frame, so the furthest point of
            // the movement is not stepped over.
            for (int frame = 0; frame < 120; ++frame) {  // a whole bounce and more
                shop.engine.Frame(1.0f / 120.0f);
                const Rect b = ScreenBox(*cam, parts);
                worst = std::min({worst, b.x - pic.x, pic.x + pic.width - (b.x + b.width), b.y - pic.y,
                                  pic.y + pic.height - (b.y + b.height)});
            }
            EXPECT_GE(worst, kMargin) << "the hint comes within " << worst << " pixels of the picture's edge";
        }
    }
}

// Everything a player taps lies whole inside the picture: each shown machine (its toy outlet with it),
// each cube on offer, the bin, every waiting customer and every price tag on offer; at the first stage
// fresh and with its machines and places bought, at the second stage (the fourth colour bought, the
// camera pulled back) and with everything bought, on a phone and a tall phone.
TEST(ShopScreen, EverythingAPlayerTapsIsInsideThePictureAtBothStages) {
    const std::vector<const char*> stage1Bought = {"Active_machine_10", "Active_machine_20", "Active_queue_10",
                                                   "Active_queue_20", "Active_color_10", "Active_color_20"};
    const std::vector<const char*> stage2Bought = {"Active_queue_10", "Active_queue_20", "Active_color_10",
                                                   "Active_color_20", "Active_color_30"};
    const std::vector<const char*> everything = {
        "Active_machine_10", "Active_machine_20", "Active_queue_10", "Active_queue_20", "Active_queue_30",
        "Active_queue_40",   "Active_color_10",   "Active_color_20", "Active_color_30", "Active_color_40",
        "Active_color_50"};
    const struct {
        const char* what;
        int w, h;
        std::vector<const char*> bought;
        bool secondStage;
        size_t machines;  // shown at least
    } cases[] = {{"first stage, fresh", 720, 1280, {}, false, 1},
                 {"first stage, three machines", 720, 1280, stage1Bought, false, 3},
                 {"second stage", 1080, 2340, stage2Bought, true, 2},
                 {"everything bought", 720, 1280, everything, true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shop shop(c.w, c.h, [&] {
            if (c.bought.empty()) return;
            PlayerPrefs::SetInt("TutorialDone", 1);
            for (const char* key : c.bought) PlayerPrefs::SetFloat(key, 100000.0f);
        });
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        // Customers walk to every open place.
        for (int i = 0; i < 14 * 60; ++i) shop.engine.Frame(1.0f / 60.0f);
        // Compared as two truth values, so it fails both when the second stage does not pull the
        // camera back and when a first-stage case does so by mistake. The wide view is about 72
        // degrees, well over the limit of 60.
        EXPECT_EQ(cam->fieldOfView > 60.0f, c.secondStage) << "the camera's stage";
        const Rect pic = cam->pixelRect();
        // Counts the calls to inside. One machine alone accounts for three, itself and two shapes
        // of its toy, so the minimum at the end needs cubes, the bin, customers or tags to have
        // been found as well.
        int checked = 0;
        auto inside = [&](const std::string& what, const Rect& r) {
            ++checked;
            EXPECT_TRUE(r.x >= pic.x && r.y >= pic.y && r.x + r.width <= pic.x + pic.width &&
                        r.y + r.height <= pic.y + pic.height)
                << what << " at (" << r.x << ", " << r.y << ")-(" << r.x + r.width << ", " << r.y + r.height
                << ") leaves the picture (" << pic.x << ", " << pic.y << ")-(" << pic.x + pic.width << ", "
                << pic.y + pic.height << ")";
        };
        // The screen box of the meshes drawn under an object.
        auto meshes = [&](const GameObject& go) {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (auto* r : go.GetComponentsInChildren<MeshRenderer>(false)) {
                const Bounds b = r->bounds();
                for (int k = 0; k < 8; ++k) {
                    const Vector3 corner = b.center + Vector3(k & 1 ? b.extents.x : -b.extents.x,
                                                              k & 2 ? b.extents.y : -b.extents.y,
                                                              k & 4 ? b.extents.z : -b.extents.z);
                    const Vector3 s = cam->WorldToScreenPoint(corner);
                    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y);
                    x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
                }
            }
            return Rect{x0, y0, x1 - x0, y1 - y0};
        };
        size_t machines = 0, customers = 0;
        for (const auto& root : shop.engine.scenes.GetActiveScene()->roots()) {
            for (auto* m : root->GetComponentsInChildren<silicone::RollingMachine>(false)) {
                ++machines;
                inside("machine " + std::to_string(m->machineID), meshes(m->gameObject()));
                // The toy at the outlet, as it comes out and as it rests there.
                ASSERT_TRUE(m->twistOut.get());
                GameObject& toy = m->twistOut->gameObject();
                auto* filter = toy.GetComponent<MeshFilter>();
                // The toy must start hidden, because the code below ends by hiding it again. If it
                // were already showing, this check would change the scene it is measuring.
                ASSERT_TRUE(filter && !toy.activeSelf());
                // The mesh and the position are remembered and put back after the measurement, so
                // the machine is left as it was found for the objects still to be checked.
                Mesh* const was = filter->sharedMesh();
                const Vector3 wasAt = toy.transform().localPosition();
                toy.transform().SetLocalPosition({-1.03f, -0.499f, 0.006f});  // where a cut lump twists
                toy.SetActive(true);
                // Measures the toy with two different meshes at the same spot, since the shape,
                // and with it the space it takes on screen, differs between them.
                for (const char* frame : {"generated/meshes/Twist_00.mesh", "generated/meshes/Twist_35.mesh"}) {
                    filter->SetSharedMesh(Assets::LoadMesh(frame));
                    inside("machine " + std::to_string(m->machineID) + "'s toy", meshes(toy));
                }
                filter->SetSharedMesh(was);
                toy.SetActive(false);
                toy.transform().SetLocalPosition(wasAt);
            }
            for (auto* cube : root->GetComponentsInChildren<silicone::SiliconeCube>(false))
                inside("cube " + cube->gameObject().name(), meshes(cube->gameObject()));
            for (auto* bin : root->GetComponentsInChildren<silicone::TrashController>(false))
                inside("the bin", meshes(bin->gameObject()));
            for (auto* k : root->GetComponentsInChildren<silicone::CharacterControllerGame>(false)) {
                // Customers still walking in may rightly be outside the picture, so only those at
                // their places have to be whole inside it.
                if (!k->inQueue) continue;
                ++customers;
                Rect body = meshes(k->gameObject());
                inside("a waiting customer", body);
            }
            for (auto* control : root->GetComponentsInChildren<silicone::BuyControl>(false)) {
                const Transform* tag = control->buyTransform.get();
                if (tag && tag->gameObject().activeInHierarchy())
                    inside(control->gameObject().name() + "'s price tag",
                           ScreenBox(*cam, {tag->gameObject().GetComponent<RectTransform>()}));
            }
        }
        // A lower limit for the case: more machines than listed still pass, fewer mean that a
        // purchase did not take effect or a machine was not shown.
        EXPECT_GE(machines, c.machines);
        EXPECT_GE(customers, 1u) << "customers came to their places";
        EXPECT_GE(checked, 6);
    }
}

// Each engine is a run of the game of its own: the second shop in one process is fed and lays out
// its cube row like the first.
TEST(ShopScreen, ASecondShopInTheSameProcessComesUpLikeTheFirst) {
    // The shop is destroyed at the end of each pass, so the second one starts after a full
    // shutdown. Both use the same size and therefore the same data directory, which is cleared in
    // between.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first shop" : "second shop");
        Shop shop(360, 640);
        ASSERT_TRUE(shop.render && shop.render->ok());
        // The manager is reached through a static accessor, which outlives any one engine. It is
        // fetched anew in each pass, since the pointer from the first shop means nothing once that
        // shop is gone.
        silicone::GameManager* gm = silicone::GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(gm->Machine(0), nullptr);
        // These are results of the constructor's four seconds of play, with nothing further run
        // here. Static state left from the first shop that stopped the feeding or the cube row
        // would show up in the second pass.
        EXPECT_TRUE(gm->Machine(0)->HasWhiteSilicone());
        ASSERT_NE(gm->CubesController(), nullptr);
        EXPECT_FALSE(gm->CubesController()->SiliconeCubes().empty());
        EXPECT_NE(shop.Object("Colors", "BuyColor0/Stand/Slot0/SiliconeCube"), nullptr);
    }
}

}  // namespace
