#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeScenes.h"
#include "app/LoadingUIE.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

using namespace silicone;

namespace {

// One frame at 120 per second, so 0.5 s is 60 frames.
constexpr float kDt = 1.0f / 120.0f;

// Resolves a reference written as the object's name.
class NameResolver final : public eng::RefResolver {
public:
    // Knows just the objects handed to it, so a reference can resolve to nothing else in the
    // scene.
    explicit NameResolver(std::vector<eng::GameObject*> objects) : objects_(std::move(objects)) {}
    eng::Object* ResolveObject(const eng::json& v, std::string& error) override {
        for (eng::GameObject* o : objects_)
            if (v.is_string() && o->name() == v.get<std::string>()) return o;
        // Reached when the value is not a string or no object has that name. The text ends up in
        // the failure message of Set through the codec context.
        error = "a known object";
        return nullptr;
    }
    eng::json DescribeObject(const eng::Object*) override { return nullptr; }

private:
    std::vector<eng::GameObject*> objects_;
};

class LoadingUIETest : public ::testing::Test {
protected:
    // LoadScene only files a request. ApplyRequests carries it out at once, so each test starts
    // with "Boot" active without running a frame.
    void SetUp() override {
        scenes = &test::InstallFakeScenes(engine);
        scenes->Add("Boot")
            .Add("Game", [](eng::Scene& s) { eng::GameObject::CreateInScene("Shop", s); })
            .Add(
                "Slow", [](eng::Scene& s) { eng::GameObject::CreateInScene("SlowThing", s); }, 240);
        engine.scenes.LoadScene("Boot");
        engine.scenes.ApplyRequests();
    }

    // The screen: a full-screen group with the loading screen on it and the bar image below it.
    LoadingUIE* MakeScreen(const eng::json& fields) {
        // The group starts transparent and the bar empty, so a later alpha or fill above 0 must
        // come from the screen. The fields are set after AddComponent but before any frame runs,
        // so the first frame already works with the test's values.
        eng::GameObject* root = eng::GameObject::Create("Loading");
        root->AddComponent<eng::RectTransform>();
        group = root->AddComponent<eng::CanvasGroup>();
        group->alpha = 0.0f;
        eng::GameObject* barObject = eng::GameObject::Create("Bar", &root->transform());
        barRect = barObject->AddComponent<eng::RectTransform>();
        bar = barObject->AddComponent<eng::Image>();
        bar->SetFillAmount(0.0f);
        auto* screen = root->AddComponent<LoadingUIE>();
        // The value "Bar" matches the name of barObject, which is how NameResolver finds it.
        Set(*screen, "_sliderImg", "Bar", {barObject});
        for (auto it = fields.begin(); it != fields.end(); ++it)
            Set(*screen, it.key().c_str(), it.value(), {});
        return screen;
    }
    // Writes a field through the component's type information, the way serialized data would. A
    // failed ASSERT here leaves only this function, not the calling test, so the test goes on with
    // the field unset.
    void Set(eng::Component& c, const char* field, const eng::json& value,
             std::vector<eng::GameObject*> objects) {
        NameResolver resolver(std::move(objects));
        eng::CodecContext ctx;
        ctx.refs = &resolver;
        const eng::FieldInfo* f = c.GetType().FindField(field);
        ASSERT_NE(f, nullptr) << field;
        ASSERT_TRUE(f->set(c.GetType().downcast(&c), value, ctx)) << field << ": " << ctx.error;
    }
    // Gives the bar value last requested, which can be ahead of the visible bar while a tween is
    // still running.
    static float NextX(LoadingUIE& screen) {
        eng::CodecContext ctx;
        return screen.GetType().FindField("_nextX")->get(&screen, ctx).get<float>();
    }
    std::string ActiveScene() const {
        eng::Scene* s = engine.scenes.GetActiveScene();
        return s ? s->name() : std::string();
    }

    eng::Engine engine;
    test::FakeScenes* scenes = nullptr;
    eng::CanvasGroup* group = nullptr;
    eng::Image* bar = nullptr;
    eng::RectTransform* barRect = nullptr;
};

TEST_F(LoadingUIETest, SelfStartingScreenHoldsForTheMinimumTimeFillsFadesAndRemovesItself) {
    LoadingUIE* screen = MakeScreen({{"_loadOnStart", true}, {"_startScene", 1}});
    // Tests false once the object is destroyed, so it can be checked after the raw screen pointer
    // has become invalid.
    const eng::Ref<eng::GameObject> object(&screen->gameObject());

    std::vector<float> values;  // the bar value asked for, frame by frame
    int loadedFrame = -1, fullFrame = -1, goneFrame = -1;
    float lastFill = 0.0f;
    for (int frame = 1; frame <= 240 && goneFrame < 0; ++frame) {
        engine.Frame(kDt);
        // Has to come before NextX, which would otherwise read a destroyed component.
        if (!object) {
            goneFrame = frame;
            break;
        }
        if (frame == 1) {
            EXPECT_FLOAT_EQ(group->alpha, 1.0f);
        }
        if (loadedFrame < 0 && ActiveScene() == "Game") loadedFrame = frame;
        values.push_back(NextX(*screen));
        lastFill = bar->fillAmount();
        if (fullFrame < 0 && values.back() == 1.0f) fullFrame = frame;
    }
    // The scene loads at once, but the loading phase lasts a little over 0.5 s.
    EXPECT_LE(loadedFrame, 3);
    ASSERT_GT(fullFrame, 0);
    EXPECT_GT(fullFrame * kDt, 0.5f);
    // With 120 frames per second the window is above 60 and up to 63 frames.
    EXPECT_LE(fullFrame * kDt, 0.5f + 3 * kDt);
    // The bar rose with the elapsed time: never down, and about (1 / 0.925) * t / 0.5 half way.
    for (size_t i = 1; i + 1 < static_cast<size_t>(fullFrame); ++i) EXPECT_GE(values[i], values[i - 1]) << i;
    EXPECT_NEAR(values[60], (1.0f / 0.925f) * (59 * kDt / 0.5f), 0.02f);
    EXPECT_FLOAT_EQ(lastFill, 1.0f);
    // The screen survived the scene change and faded out over _fadeTime after 0.05 s, then went.
    ASSERT_GT(goneFrame, 0);
    // No _fadeTime is passed, so the 0.5 is the default fade. Together with the 0.05 s wait that
    // is 66 frames after the full bar, give or take 3.
    EXPECT_NEAR(goneFrame * kDt, fullFrame * kDt + 0.05f + 0.5f, 3 * kDt);
}

TEST_F(LoadingUIETest, BarFollowsProgressOverPointNineTwoFiveOnceTheMinimumTimeHasPassed) {
    LoadingUIE* screen =
        MakeScreen({{"_useFill", false}, {"_sliderWidth", 400.0f}, {"_onScreenMinTime", 0.1f}});
    // Without this the screen would go away with "Boot" when "Slow" replaces it, and the reads of
    // screen below would be invalid.
    eng::DontDestroyOnLoad(&screen->gameObject());
    screen->LoadScene(std::string_view("Slow"));
    float lastWhileLoading = 0.0f;
    for (int i = 0; i < 600 && ActiveScene() != "Slow"; ++i) {
        // Read before the frame runs, so the last value kept is the one from just before "Slow"
        // became active.
        lastWhileLoading = NextX(*screen);
        engine.Frame(kDt);
    }
    ASSERT_EQ(ActiveScene(), "Slow");
    // Just before activation the load reports close to 0.9: the bar stands at that over 0.925, short of full.
    EXPECT_GT(lastWhileLoading, 0.89f / 0.925f * 400.0f - 1.0f);
    // With a width of 400 the limits are about 383.9 and 389.2, since 0.9 / 0.925 * 400 is about
    // 389.19.
    EXPECT_LT(lastWhileLoading, 0.9f / 0.925f * 400.0f + 0.01f);
    for (int i = 0; i < 200 && NextX(*screen) != 400.0f; ++i) engine.Frame(kDt);
    EXPECT_FLOAT_EQ(NextX(*screen), 400.0f);
    // NextX is only the target. The rectangle gets one more frame to arrive there.
    engine.Frame(kDt);
    EXPECT_FLOAT_EQ(barRect->anchoredPosition().x, 400.0f);
}

TEST_F(LoadingUIETest, MoveSliderCutsAtTheWidthAndSkipsTheValueItHas) {
    LoadingUIE* screen = MakeScreen({{"_useFill", false}, {"_sliderWidth", 300.0f}});
    // A duration of 0 places the bar at once, so the position can be checked without running a
    // frame.
    screen->MoveSlider(800.0f, 0.0f);
    EXPECT_FLOAT_EQ(NextX(*screen), 300.0f);
    EXPECT_FLOAT_EQ(barRect->anchoredPosition().x, 300.0f);

    // Moves the bar without the screen knowing. If it still stands at 42 after the call, the
    // repeated value was skipped.
    barRect->SetAnchoredPosition({42.0f, 0.0f});
    screen->MoveSlider(300.0f, 0.0f);  // the value it was last given: no tween
    EXPECT_FLOAT_EQ(barRect->anchoredPosition().x, 42.0f);
    EXPECT_FALSE(eng::Tweens::IsTweening(*barRect));

    screen->MoveSlider(100.0f, 0.5f);
    EXPECT_TRUE(eng::Tweens::IsTweening(*barRect));
    screen->MoveSlider(200.0f, 0.5f);  // the running move is finished first
    EXPECT_FLOAT_EQ(NextX(*screen), 200.0f);
    // 70 frames are about 0.58 s, enough for the 0.5 s move to end.
    for (int i = 0; i < 70; ++i) engine.Frame(kDt);
    EXPECT_NEAR(barRect->anchoredPosition().x, 200.0f, 1e-3f);
}

TEST_F(LoadingUIETest, ReusableScreenFadesInLoadsFadesOutAndStays) {
    LoadingUIE* screen = MakeScreen({{"_fadeTime", 0.5f}, {"_onScreenMinTime", 0.0f}});
    for (int i = 0; i < 10; ++i) engine.Frame(kDt);
    EXPECT_EQ(ActiveScene(), "Boot");  // nothing happens without LoadScene
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);

    // The screen has to outlive "Boot", because it is used again after the scene change.
    eng::DontDestroyOnLoad(&screen->gameObject());
    screen->LoadScene(Scenes::Game);
    int loadedFrame = -1;
    for (int frame = 1; frame <= 200; ++frame) {
        engine.Frame(kDt);
        if (loadedFrame < 0 && ActiveScene() == "Game") {
            loadedFrame = frame;
            // Full alpha at this moment shows that the old scene is replaced only behind an opaque
            // screen.
            EXPECT_NEAR(group->alpha, 1.0f, 1e-4f);
        }
    }
    // The load starts 0.8 x 0.5 s after the call, when the fade-in is over.
    EXPECT_NEAR(loadedFrame * kDt, 0.4f, 3 * kDt);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // DontDestroyOnLoad moved the screen to the persistent scene. Finding it there shows that it
    // hid itself without being destroyed.
    ASSERT_NE(engine.scenes.persistentScene()->FindRoot("Loading"), nullptr);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);

    // Reused: the next load starts the bar from 0 again.
    screen->LoadScene(std::string_view("Boot"));
    // No frame runs in between, so the reset has to happen inside the LoadScene call itself.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
}

// The reused screen takes the presses from the call until halfway into its fade-out, whatever the
// loads: a second load asked while the first runs keeps it in front until the second one's scene shows.
TEST_F(LoadingUIETest, ReusableScreenBlocksPressesUntilTheLatestLoadShows) {
    LoadingUIE* screen = MakeScreen({{"_fadeTime", 0.5f}, {"_onScreenMinTime", 0.0f}});
    group->blocksRaycasts = false;
    eng::DontDestroyOnLoad(&screen->gameObject());
    EXPECT_FALSE(screen->IsLoading());
    screen->LoadScene(Scenes::Game);
    EXPECT_TRUE(screen->IsLoading());
    EXPECT_TRUE(screen->BlocksInput());
    int frames = 0;
    while (screen->BlocksInput() && frames < 400) {
        engine.Frame(kDt);
        ++frames;
    }
    // 0.4 s of fade-in, the load, 0.05 s at full, half of the 0.5 s fade-out.
    EXPECT_NEAR(frames * kDt, 0.4f + 0.05f + 0.25f, 4 * kDt);
    EXPECT_FALSE(screen->IsLoading());
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_GT(group->alpha, 0.1f);  // still fading out over the new scene
    for (int i = 0; i < 60; ++i) engine.Frame(kDt);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(screen->BlocksInput());

    // A second load during the first one's fade-out: the first one's end does not let presses through.
    screen->LoadScene(Scenes::Game);
    for (int i = 0; i < 80; ++i) engine.Frame(kDt);  // into the first one's fade-out
    ASSERT_EQ(ActiveScene(), "Game");
    screen->LoadScene(std::string_view("Boot"));
    for (int i = 0; i < 50; ++i) {
        engine.Frame(kDt);
        EXPECT_TRUE(screen->BlocksInput()) << "frame " << i;
    }
    for (int i = 0; i < 200; ++i) engine.Frame(kDt);
    EXPECT_EQ(ActiveScene(), "Boot");
    EXPECT_FALSE(screen->IsLoading());
    EXPECT_FALSE(screen->BlocksInput());
}

TEST_F(LoadingUIETest, AnUnknownSceneFailsTheRoutineWithAnException) {
    std::vector<std::string> exceptions;
    int key = 0;
    eng::Log::messageReceived().Add(&key, [&](const std::string& m, const std::string&, eng::LogType t) {
        // The failure arrives as a log message of type Exception, and engine.Frame itself returns
        // normally.
        if (t == eng::LogType::Exception) exceptions.push_back(m);
    });
    LoadingUIE* screen = MakeScreen({{"_fadeTime", 0.1f}});
    screen->LoadScene(std::string_view("Nowhere"));
    // The load starts after 0.8 x 0.1 s, about 10 frames, so 30 frames are enough to reach the
    // failure.
    for (int i = 0; i < 30; ++i) engine.Frame(kDt);
    // Comes before the ASSERT, which could return early and leave a lambda that refers to
    // destroyed locals.
    eng::Log::messageReceived().Remove(&key);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("Nowhere"), std::string::npos);
}

}  // namespace
