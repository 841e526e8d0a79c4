// The shop's customers as a player sees them, from the real designer data: customers standing side
// by side never look alike over many arrivals, and a served toy reaches its customer small and is
// carried away in the hand, not over the body.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "mixing/SiliconeCube.h"
#include "mixing/SiliconeCubesController.h"
#include "mixing/TwistOutPut.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "shop/CharacterControllerGame.h"
#include "shop/CustomerGenerator.h"
#include "shop/CustomerLook.h"
#include "shop/QueueArea.h"
#include "shop/RandomCharacterAnimator.h"

namespace {

namespace fs = std::filesystem;
using eng::Rect;
using eng::Vector3;
using silicone::CharacterControllerGame;
using silicone::CustomerLook;

// The shop scene past the tutorial; beforeLoad runs with the store open, before the scene loads.
struct Shop {
    eng::Engine engine;
    fs::path dataDir;

    // The order of the steps matters: the data directory is emptied before anything opens it, the
    // asset roots are set before the scene source is opened, and the preferences are written
    // between InstallSystems and LoadScene, so that the scene's objects find the values when they
    // start.
    Shop(bool offscreen, const std::function<void()>& beforeLoad) {
        // The process id keeps test programs running at the same time apart. Two shops in one
        // process get the same path one after the other, so it is cleared first.
        dataDir = fs::temp_directory_path() / ("silicone-customers-" + std::to_string(getpid()));
        fs::remove_all(dataDir);
        eng::LaunchOptions o;
        o.headless = true;
        o.offscreen = offscreen;
        o.width = 360;
        o.height = 640;
        o.seed = 1;
        o.dataDir = dataDir.string();
        o.assetsDir = std::string(SILICONE_SOURCE_DIR) + "/assets";
        engine.options = o;
        engine.random.Seed(1);
        eng::AssetDatabase::SetRoot(o.assetsDir);
        eng::AssetDatabase::SetGeneratedRoot(std::string(SILICONE_BINARY_DIR) + "/generated");
        auto source = std::make_unique<eng::JsonSceneSource>();
        std::string error;
        // An ASSERT returns from its function and does not compile in a constructor, so a source
        // that fails to open is reported with its error text by an EXPECT.
        EXPECT_TRUE(source->Open(error)) << error;
        eng::JsonSceneSource::Install(engine, std::move(source));
        eng::InstallSystems(engine, o);
        eng::PlayerPrefs::SetInt("TutorialDone", 1);
        if (beforeLoad) beforeLoad();
        engine.scenes.LoadScene("Game");
        engine.scenes.ApplyRequests();
        Run(4.0f);  // machine 0 fed, the cube row laid out
    }
    // The engine is shut down before its data directory goes. The error_code overload keeps a
    // failed removal from throwing out of a destructor.
    ~Shop() {
        engine.Shutdown();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    // Fixed steps of 1/60 s, independent of the real clock. The count is cut to a whole number:
    // 4.0 s runs 240 frames, 0.01 s runs none.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) engine.Frame(1.0f / 60.0f);
    }
    // Looks at root objects only and skips inactive ones. The pointers are plain, so a list must
    // be fetched again after a frame, which may have destroyed a customer.
    std::vector<CharacterControllerGame*> Customers() const {
        std::vector<CharacterControllerGame*> out;
        for (const auto& root : engine.scenes.GetActiveScene()->roots())
            if (auto* c = root->GetComponent<CharacterControllerGame>(); c && root->activeInHierarchy())
                out.push_back(c);
        return out;
    }
};

// Null stands for a missing animator, a missing look and a look not yet dressed alike, so callers
// need one check before they use the outfit.
const CustomerLook* LookOf(const CharacterControllerGame& c) {
    const auto* animator = c.gameObject().GetComponent<silicone::RandomCharacterAnimator>();
    const CustomerLook* look = animator ? animator->Look.get() : nullptr;
    return look && look->dressed() ? look : nullptr;
}

// Every queue place open and every colour bought; customers wait 1 s (6 s with the generator's bonus),
// so that they come and go quickly.
TEST(CustomerLook, CustomersSideBySideNeverLookAlikeOverManyArrivals) {
    // The keys end in a fixed 0 after the number: for i = 1 they are "Active_queue_10" and
    // "Active_color_10". Place 0 is not written here.
    Shop shop(false, [] {
        for (int i = 1; i < 5; ++i) eng::PlayerPrefs::SetFloat("Active_queue_" + std::to_string(i) + "0", 1e6f);
        for (int i = 1; i <= 5; ++i) eng::PlayerPrefs::SetFloat("Active_color_" + std::to_string(i) + "0", 1e6f);
    });
    auto* generator = silicone::CustomerGenerator::Instance();
    ASSERT_NE(generator, nullptr);
    generator->customerWaitTime = 1.0f;

    // The Ref turns null when its customer is destroyed. With a plain pointer, a new customer
    // allocated at an old one's address would be taken for one already counted.
    struct Seen {
        eng::Ref<CharacterControllerGame> customer;
    };
    std::vector<Seen> seen;
    // The model's name and the ten outfit choices together. A set drops repeats, so its size
    // against the number of arrivals tells how often an outfit came back.
    std::set<std::tuple<std::string, int, bool, int, int, int, int, int, int, int, int>> outfits;
    std::set<const eng::Mesh*> hairStyles;
    std::set<std::tuple<float, float, float>> tops;
    std::set<std::string> models;
    int arrivals = 0, pairsChecked = 0;
    // 240 s of play are 14400 frames. Every sixth is looked at, which makes 2400 samples 0.1 s
    // apart.
    for (int frame = 0; frame < 240 * 60; ++frame) {
        shop.engine.Frame(1.0f / 60.0f);
        if (frame % 6) continue;
        const std::vector<CharacterControllerGame*> customers = shop.Customers();
        for (CharacterControllerGame* c : customers) {
            const CustomerLook* look = LookOf(*c);
            // This also guards the pair check below, which dereferences LookOf for the same
            // customers without testing it again.
            ASSERT_NE(look, nullptr) << "every customer is dressed when it comes in";
            const bool known = std::any_of(seen.begin(), seen.end(), [c](const Seen& s) { return s.customer.get() == c; });
            if (known) continue;
            seen.push_back({eng::Ref<CharacterControllerGame>(c)});
            ++arrivals;
            const silicone::CustomerOutfit& o = look->outfit();
            const std::string model = look->gameObject().name();
            outfits.insert({model, o.hairStyle, o.glasses, o.arms, o.legs, o.skin, o.hairColor, o.top, o.bottom,
                            o.shoes, o.accent});
            hairStyles.insert(look->HairStyle());
            const eng::Color top = look->TopColor();
            tops.insert({top.r, top.g, top.b});
            models.insert(model);
        }
        // Customers at the same place (one leaving, the next coming) or at places next to each other.
        for (size_t i = 0; i < customers.size(); ++i)
            for (size_t j = i + 1; j < customers.size(); ++j) {
                const silicone::QueueArea* a = customers[i]->queue_target_script.get();
                const silicone::QueueArea* b = customers[j]->queue_target_script.get();
                if (!a || !b) continue;
                // Height is left out, so only the distance on the floor counts. Two customers
                // bound to the same place are 0 apart and are compared too.
                const Vector3 d = a->transform().position() - b->transform().position();
                if (glm::length(Vector3(d.x, 0.0f, d.z)) > silicone::CustomerGenerator::kBesideDistance) continue;
                // A pair is counted again in each sample in which it stands together, so this is a
                // number of comparisons, not of different pairs.
                ++pairsChecked;
                EXPECT_FALSE(CustomerLook::Alike(*LookOf(*customers[i]), *LookOf(*customers[j])))
                    << "frame " << frame << ": customers at " << a->gameObject().name() << " and "
                    << b->gameObject().name() << " alike";
            }
        // Stops after the first sample with a failure, since the same pair would otherwise be
        // reported ten times a second until one of them leaves.
        if (HasFailure()) return;
    }
    // The lower bounds keep the test from passing on an empty shop, where no pair would be
    // compared. With 100 arrivals, the outfit line asks for at least 95 different ones.
    EXPECT_GE(arrivals, 80);
    EXPECT_GE(pairsChecked, 1000);
    EXPECT_GE(static_cast<double>(outfits.size()), 0.95 * arrivals) << "outfits hardly ever repeat";
    EXPECT_EQ(models.size(), 4u);
    EXPECT_GE(hairStyles.size(), 8u);
    EXPECT_GE(tops.size(), 10u);
}

// The screen rectangle (pixels) of world-space bounds.
Rect ScreenRect(const eng::Camera& cam, const eng::Bounds& b) {
    // The limits start inside out, so the first corner replaces all four of them.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the sign for x, y and z: i = 5 (binary 101) gives +x, -y,
        // +z. All eight corners are projected because, depending on the view, any of them can be
        // the outermost on screen.
        const Vector3 corner = b.center + Vector3(i & 1 ? b.extents.x : -b.extents.x,
                                                  i & 2 ? b.extents.y : -b.extents.y,
                                                  i & 4 ? b.extents.z : -b.extents.z);
        const Vector3 s = cam.WorldToScreenPoint(corner);
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The smallest rectangle around both, any gap included: x from 0 to 10 and x from 20 to 25 give x
// 0, width 25.
Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.width, b.x + b.width) - x0, std::max(a.y + a.height, b.y + b.height) - y0};
}

// The customer's body as drawn: every renderer of its model in use.
Rect BodyRect(const eng::Camera& cam, const CustomerLook& look) {
    Rect body{0, 0, 0, 0};
    // The first visible part replaces the zero rectangle instead of being joined to it, which
    // would stretch the body to the screen's origin. With nothing visible the result stays zero,
    // and the caller's height check fails.
    bool first = true;
    for (const auto& r : look.renderers)
        if (r && r->isVisible()) {
            const Rect part = ScreenRect(cam, r->bounds());
            body = first ? part : Union(body, part);
            first = false;
        }
    return body;
}

// Makes one toy, gives it to the first customer found waiting, then measures each frame in screen
// pixels, first the flying copy and later the toy in the hand, until the customer is destroyed or
// 5 s are over.
TEST(CustomerLook, AServedToyArrivesSmallAndIsCarriedAwayInTheHand) {
    Shop shop(true, {});
    silicone::GameManager* gm = silicone::GameManager::Instance();
    eng::Camera* cam = eng::Camera::main();
    ASSERT_TRUE(gm && cam && gm->Machine(0) && gm->Machine(0)->HasWhiteSilicone());
    // A toy: a cube mixed in, the cooldown over, the lump cut and twisted.
    silicone::SiliconeCube* cube = gm->CubesController()->SiliconeCubes()[0].get();
    ASSERT_NE(cube, nullptr);
    gm->OnDownCube(cube);
    shop.Run(0.3f);
    gm->CubeToMachine(0);
    shop.Run(4.0f);
    gm->CubeToMachine(0);
    shop.Run(3.0f);
    ASSERT_NE(gm->CurrentProduct(), nullptr) << "a toy to serve";
    CharacterControllerGame* customer = nullptr;
    // Waits up to 20 s (1200 frames) for a customer that stands in the queue and has
    // giveColorColorBool unset.
    for (int i = 0; i < 20 * 60 && !customer; ++i) {
        shop.engine.Frame(1.0f / 60.0f);
        for (CharacterControllerGame* c : shop.Customers())
            if (c->inQueue && !c->giveColorColorBool) customer = c;
    }
    ASSERT_NE(customer, nullptr) << "a waiting customer";
    const CustomerLook* look = LookOf(*customer);
    ASSERT_TRUE(look && look->carryPoint.get());
    // Tells when the customer is destroyed. The plain pointers customer and look may be used only
    // while this Ref is set, hence the second check right after each frame.
    eng::Ref<CharacterControllerGame> served(customer);
    gm->SiliconeToCharacter(customer);

    int copyFrames = 0, carriedFrames = 0;
    for (int frame = 0; frame < 5 * 60 && served; ++frame) {
        shop.engine.Frame(1.0f / 60.0f);
        if (!served) break;
        const Rect body = BodyRect(*cam, *look);
        ASSERT_GT(body.height, 20.0f);
        // Time since serving, counted after the frame. The jump ends at 0.2 + 0.45 = 0.65 s, so
        // the check from 0.55 s on sees about its last six frames.
        const float t = static_cast<float>(frame + 1) / 60.0f;
        // The flying copy over the customer, on the last part of its jump (0.2 s delay, 0.45 s jump).
        if (t > 0.55f)
            for (const auto& root : shop.engine.scenes.GetActiveScene()->roots())
                if (root->GetComponent<silicone::TwistOutPut>() && root->activeInHierarchy())
                    if (auto* r = root->GetComponent<eng::Renderer>()) {
                        const Rect toy = ScreenRect(*cam, r->bounds());
                        ++copyFrames;
                        // For a body 100 by 200 pixels the flying toy must stay under 60 wide and
                        // 70 high.
                        EXPECT_LT(toy.height, 0.35f * body.height) << "at " << t << " s the flying toy is "
                                                                    << toy.width << "x" << toy.height;
                        EXPECT_LT(toy.width, 0.6f * body.width) << "at " << t << " s";
                    }
        const eng::GameObject* carried = customer->emptySilicone.get();
        if (!carried || !carried->activeInHierarchy()) continue;
        ++carriedFrames;
        const auto* renderer = carried->GetComponent<eng::Renderer>();
        ASSERT_NE(renderer, nullptr);
        const Rect toy = ScreenRect(*cam, renderer->bounds());
        // Small: a fraction of the body; in the hand: within the body's rectangle grown by a fifth of
        // its width, and centred on the hand (a toy held before the chest is a tenth of the body away).
        EXPECT_LT(toy.height, 0.3f * body.height) << "at " << t << " s";
        EXPECT_LT(toy.width, 0.5f * body.width) << "at " << t << " s";
        // One margin, taken from the width, serves all four sides: a body 100 pixels wide lets the
        // toy reach 20 pixels past each edge.
        const float margin = 0.2f * body.width;
        EXPECT_GE(toy.x, body.x - margin) << "at " << t << " s";
        EXPECT_LE(toy.x + toy.width, body.x + body.width + margin) << "at " << t << " s";
        EXPECT_GE(toy.y, body.y - margin) << "at " << t << " s";
        EXPECT_LE(toy.y + toy.height, body.y + body.height + margin) << "at " << t << " s";
        const Vector3 hand = cam->WorldToScreenPoint(look->carryPoint->transform().position());
        const eng::Vector2 centre(toy.x + toy.width / 2, toy.y + toy.height / 2);
        // On a body 200 pixels high the toy's centre may be 12 pixels from the hand. One held
        // before the chest would be about 20 away and fail.
        EXPECT_LT(glm::length(centre - eng::Vector2(hand.x, hand.y)), 0.06f * body.height) << "at " << t << " s";
        if (HasFailure()) return;
    }
    // The size checks run only in frames where a toy is found, so these counts prove that they
    // ran: at least 3 frames of flight and more than 1 s of carrying.
    EXPECT_GT(copyFrames, 2) << "the flying toy was seen over the customer";
    EXPECT_GT(carriedFrames, 60) << "the toy is carried for the walk out";
    EXPECT_FALSE(served) << "the customer is gone 3 s after it left";
}

}  // namespace
