// The level scene as a player opens it: through the start-up scene, with the record loaded. Every level
// of the catalogue opens and lays out its first stage's cubes once the white lump is in; no HUD element
// covers the machine, the cubes or the knife's line at a phone and a tablet size; every level is played
// through the pointer to its game-over hand-over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/EventsManager.h"
#include "app/LoadingUIE.h"
#include "data/GameInfo.h"
#include "data/LevelMeta.h"
#include "level/ButtonAnimation.h"
#include "level/DamageIndicator.h"
#include "level/DamagePlace.h"
#include "level/DamagedToy.h"
#include "level/Knife.h"
#include "level/KnifeCutLine.h"
#include "level/KnifeSystem.h"
#include "level/LevelCardUIE.h"
#include "level/LevelFlow.h"
#include "level/MixingUIE.h"
#include "level/NotYetHint.h"
#include "level/RestoringController.h"
#include "level/TipItem.h"
#include "mixing/ColorMixer.h"
#include "mixing/GameManager.h"
#include "mixing/RollingMachine.h"
#include "mixing/SiliconeCube.h"
#include "mixing/SiliconeCubesController.h"
#include "platform/app.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using namespace eng;
using silicone::GameInfo;
using silicone::GameManager;
using silicone::LevelFlow;
using silicone::LevelPhase;

struct LevelScene {
    Engine engine;
    RenderSystem* render = nullptr;
    fs::path dataDir;
    int width, height;
    std::vector<std::string> logged;

    LevelScene(int w, int h, bool offscreen) : width(w), height(h) {
        dataDir = fs::temp_directory_path() /
                  ("silicone-levelscene-" + std::to_string(getpid()) + "-" + std::to_string(w) + "x" + std::to_string(h));
        fs::remove_all(dataDir);
        LaunchOptions o;
        o.headless = true;
        o.offscreen = offscreen;
        o.width = w;
        o.height = h;
        o.seed = 1;
        o.dataDir = dataDir.string();
        o.assetsDir = std::string(SILICONE_SOURCE_DIR) + "/assets";
        o.startScene = "Silicone_Mixing";
        engine.options = o;
        engine.random.Seed(1);
        AssetDatabase::SetRoot(o.assetsDir);
        AssetDatabase::SetGeneratedRoot(std::string(SILICONE_BINARY_DIR) + "/generated");
        auto source = std::make_unique<JsonSceneSource>();
        std::string error;
        EXPECT_TRUE(source->Open(error)) << error;
        JsonSceneSource::Install(engine, std::move(source));
        InstallSystems(engine, o);
        render = RenderSystem::Of(engine);
        Log::messageReceived().Add(this, [this](const std::string& m, const std::string&, LogType) { logged.push_back(m); });
        engine.scenes.LoadScene("Starter");
        engine.scenes.ApplyRequests();
        Run(1.0f);
    }
    ~LevelScene() {
        Log::messageReceived().Remove(this);
        engine.Shutdown();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    void Run(float seconds) {
        for (int i = 0; i < int(seconds * 60.0f); ++i) engine.Frame(1.0f / 60.0f);
    }
    void TapAt(const Vector3& world) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        engine.input.QueuePointer({PointerEvent::Phase::Down, Vector2(s.x, s.y), 0});
        engine.input.QueuePointer({PointerEvent::Phase::Up, Vector2(s.x, s.y), 0});
        engine.Frame(1.0f / 60.0f);
    }
    GameObject* Find(const char* root, const char* path) {
        Scene* scene = engine.scenes.GetActiveScene();
        GameObject* r = scene ? scene->FindRoot(root) : nullptr;
        if (!r) return nullptr;
        if (!*path) return r;
        Transform* t = r->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // The white lump into machine 5, as a player does it: a tap on it, a tap on the machine.
    void Feed() {
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        silicone::SiliconeCube* white = gm->CubesController()->WhiteSilicone();
        ASSERT_NE(white, nullptr);
        TapAt(white->transform().position());
        ASSERT_EQ(gm->CurrentCube(), white);
        TapAt(Find("Machine5", "TapZone")->transform().position());
        Run(6.0f);
    }
    bool Logged(const std::string& part) const {
        for (const std::string& l : logged)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // A press and release on an object's screen point (a screen control's middle, a collider's centre),
    // as a finger does it; false unless the press reached the object.
    bool Tap(GameObject& go) {
        Vector2 at;
        if (!engine.input.ScreenPointOf(go, at)) return false;
        engine.input.ClearLastPress();
        engine.input.QueuePointer({PointerEvent::Phase::Down, at, 0});
        engine.input.QueuePointer({PointerEvent::Phase::Up, at, 0});
        engine.Frame(1.0f / 60.0f);
        const GameObject* picked = engine.input.lastPress().picked.get();
        for (const GameObject* o = picked; o; o = o->parent())
            if (o == &go) return true;
        return engine.input.lastPress().handler.get() == &go;
    }
    // A finger pressed on the world point and rubbed in small circles around it until done() or the
    // seconds are over, then lifted; false when the press did not reach the object.
    template <class Done>
    bool Rub(GameObject& go, const Vector3& world, float seconds, Done done) {
        Vector2 at;
        if (!engine.input.WorldToScreenPoint(world, at)) return false;
        engine.input.ClearLastPress();
        engine.input.QueuePointer({PointerEvent::Phase::Down, at, 0});
        engine.Frame(1.0f / 60.0f);
        bool reached = false;
        for (const GameObject* o = engine.input.lastPress().picked.get(); o; o = o->parent()) reached |= o == &go;
        for (int i = 0; reached && i < int(seconds * 60.0f) && !done(); ++i) {
            const float a = float(i) * 0.9f;
            engine.input.QueuePointer({PointerEvent::Phase::Move, at + Vector2(std::cos(a), std::sin(a)) * 6.0f, 0});
            engine.Frame(1.0f / 60.0f);
        }
        engine.input.QueuePointer({PointerEvent::Phase::Up, at, 0});
        engine.Frame(1.0f / 60.0f);
        return reached;
    }
    // A stage mixed from its recipe and cut, through the pointer: the white lump in, the good cubes,
    // Next, the knife dragged from its handle to past the far end of its line (and released unless
    // release is false: the finger stays down).
    void MixAndCut(const silicone::Stage& stage, bool release) {
        LevelFlow* flow = LevelFlow::Instance();
        ASSERT_EQ(flow->Phase(), LevelPhase::Feed);
        Feed();
        ASSERT_EQ(flow->Phase(), LevelPhase::Mix);
        const auto& settings = stage.GetColorSettings();
        for (size_t i = 0; i < settings.size(); ++i)
            for (int n = 0; settings[i].IsGoodColor() && n < settings[i].Amount(); ++n) {
                Send(static_cast<int>(i));
                Run(2.2f);
            }
        Run(5.0f);
        ASSERT_TRUE(Tap(*Find("LevelUI", "MixingHUD/NextButton")));
        ASSERT_EQ(flow->Phase(), LevelPhase::Cut);
        Run(4.0f);
        GameObject& knife = *Find("KnifeLine", "Knife");
        Vector2 from;
        ASSERT_TRUE(engine.input.ScreenPointOf(knife, from));
        engine.input.ClearLastPress();
        engine.input.QueuePointer({PointerEvent::Phase::Down, from, 0});
        engine.Frame(1.0f / 60.0f);
        const Vector2 to(40.0f, from.y);
        for (int i = 1; i <= 40; ++i) {
            engine.input.QueuePointer({PointerEvent::Phase::Move, from + (to - from) * (float(i) / 40.0f), 0});
            engine.Frame(1.0f / 60.0f);
        }
        if (release) engine.input.QueuePointer({PointerEvent::Phase::Up, to, 0});
        engine.Frame(1.0f / 60.0f);
    }
    // The twist (about 3.7 s), then the restoring camera.
    void AwaitRestore() {
        LevelFlow* flow = LevelFlow::Instance();
        for (int i = 0; i < 600 && flow->Phase() != LevelPhase::Restore; ++i) engine.Frame(1.0f / 60.0f);
        ASSERT_EQ(flow->Phase(), LevelPhase::Restore);
    }
    // One pointer event of a finger (0: the first), then a frame.
    void Finger(PointerEvent::Phase phase, const Vector2& at, int finger) {
        engine.input.QueuePointer({phase, at, finger});
        engine.Frame(1.0f / 60.0f);
    }
    Vector2 ScreenOf(const Vector3& world) {
        Vector2 at;
        EXPECT_TRUE(engine.input.WorldToScreenPoint(world, at));
        return at;
    }
    Vector2 ScreenOf(GameObject& go) {
        Vector2 at;
        EXPECT_TRUE(engine.input.ScreenPointOf(go, at));
        return at;
    }
    // A finger already down moves in small circles around a point for the frames.
    void Circle(const Vector2& at, int finger, int frames) {
        for (int i = 0; i < frames; ++i)
            Finger(PointerEvent::Phase::Move, at + Vector2(std::cos(i * 0.9f), std::sin(i * 0.9f)) * 6.0f, finger);
    }
    void Send(int slot) {
        GameManager* gm = GameManager::Instance();
        for (const auto& c : gm->CubesController()->SiliconeCubes())
            if (c && c->ID() == slot && !c->IsSent()) {
                TapAt(c->transform().position());
                break;
            }
        TapAt(Find("Machine5", "TapZone")->transform().position());
        Run(0.3f);
    }
};

// Screen rectangle (pixels, y up) of a world box.
Rect Project(const Camera& cam, const Bounds& b) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 p(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
        const Vector3 s = cam.WorldToScreenPoint(p);
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.width <= 0) return b;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.width, b.x + b.width) - x0, std::max(a.y + a.height, b.y + b.height) - y0};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every HUD graphic that shows (active, not see-through), as screen rectangles with their names.
std::vector<std::pair<std::string, Rect>> HudOnScreen(LevelScene& scene) {
    std::vector<std::pair<std::string, Rect>> out;
    GameObject* ui = scene.Find("LevelUI", "");
    if (!ui) return out;
    for (Graphic* g : ui->GetComponentsInChildren<Graphic>(false)) {
        if (g->color.a <= 0.01f || CanvasGroup::Of(g->gameObject()).alpha <= 0.01f) continue;
        if (auto* t = dynamic_cast<Text*>(g); t && t->text.empty()) continue;
        auto* rect = g->gameObject().GetComponent<RectTransform>();
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        // A screen canvas lays its children out in screen pixels (y up).
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vector3& c : corners) {
            x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
        }
        out.push_back({g->gameObject().name(), {x0, y0, x1 - x0, y1 - y0}});
    }
    return out;
}

Rect RenderersOnScreen(const Camera& cam, GameObject& root) {
    Rect r{0, 0, 0, 0};
    for (MeshRenderer* m : root.GetComponentsInChildren<MeshRenderer>(false)) r = Union(r, Project(cam, m->bounds()));
    return r;
}

void ExpectClear(LevelScene& scene, const char* phase) {
    SCOPED_TRACE(phase);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    std::vector<std::pair<std::string, Rect>> keep;
    // The machine's body and lump (its badges and gauge are the machine's own).
    GameObject* machine = scene.Find("Machine5", "");
    ASSERT_NE(machine, nullptr);
    keep.push_back({"machine", RenderersOnScreen(*cam, *machine)});
    GameManager* gm = GameManager::Instance();
    for (const auto& c : gm->CubesController()->SiliconeCubes())
        if (c && c->gameObject().activeInHierarchy() && !c->IsSent())
            keep.push_back({"cube " + std::to_string(c->ID()), RenderersOnScreen(*cam, c->gameObject())});
    if (silicone::SiliconeCube* white = gm->CubesController()->WhiteSilicone())
        keep.push_back({"white lump", RenderersOnScreen(*cam, white->gameObject())});
    silicone::KnifeSystem* knife = scene.Find("KnifeLine", "")->GetComponent<silicone::KnifeSystem>();
    if (knife->IsShown()) {
        keep.push_back({"knife", RenderersOnScreen(*cam, knife->GetKnife()->gameObject())});
        keep.push_back({"knife line", RenderersOnScreen(*cam, knife->CutLine()->OverlayRenderer()->gameObject())});
    }
    const auto hud = HudOnScreen(scene);
    EXPECT_GT(hud.size(), 5u);
    for (const auto& [what, area] : keep) {
        EXPECT_GT(area.width, 4.0f) << what << " is on screen";
        for (const auto& [name, rect] : hud)
            EXPECT_FALSE(Overlap(area, rect)) << name << " (" << rect.x << ", " << rect.y << ", " << rect.width << " x "
                                              << rect.height << ") covers the " << what << " (" << area.x << ", "
                                              << area.y << ", " << area.width << " x " << area.height << ")";
    }
}

TEST(LevelScene, NoHudElementCoversTheMachineTheCubesOrTheKnifesLine) {
    struct Size {
        int w, h;
        const char* what;
    };
    for (const Size& s : {Size{720, 1280, "phone 9:16"}, Size{600, 800, "tablet"}}) {
        SCOPED_TRACE(s.what);
        LevelScene scene(s.w, s.h, true);
        LevelFlow* flow = LevelFlow::Instance();
        ASSERT_NE(flow, nullptr);
        ASSERT_EQ(flow->Phase(), LevelPhase::Feed);
        scene.Run(0.5f);
        ExpectClear(scene, "feed");
        scene.Feed();
        ASSERT_EQ(flow->Phase(), LevelPhase::Mix);
        scene.Send(0);
        scene.Run(2.5f);
        ExpectClear(scene, "mix, Clear and Next shown");
        scene.Send(1);
        scene.Run(6.0f);
        flow->OnNextClick();
        scene.Run(4.0f);
        ASSERT_EQ(flow->Phase(), LevelPhase::Cut);
        ExpectClear(scene, "knife, accuracy shown");
    }
}

TEST(LevelScene, EveryLevelOfTheCatalogueOpensAndLaysOutItsFirstStagesCubes) {
    LevelScene scene(720, 1280, false);
    const int count = static_cast<int>(GameInfo::Game::gameInfo->LevelMetasList().size());
    ASSERT_EQ(count, 12);
    for (int level = 0; level < count; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        GameInfo::Game::SetLevel(level);
        scene.engine.scenes.LoadScene("Silicone_Mixing");
        scene.Run(1.0f);
        LevelFlow* flow = LevelFlow::Instance();
        ASSERT_NE(flow, nullptr);
        ASSERT_EQ(flow->Phase(), LevelPhase::Feed);
        const silicone::LevelMeta* meta = GameInfo::Level::GetLevelMeta(level);
        ASSERT_EQ(flow->CurrentLevelMeta(), meta);
        const silicone::Stage& stage = meta->Stages().front();
        EXPECT_EQ(scene.Find("LevelUI", "LevelLabel")->GetComponent<Text>()->text, "Level " + std::to_string(level + 1));

        scene.Feed();
        ASSERT_EQ(flow->Phase(), LevelPhase::Mix);
        const auto& settings = stage.GetColorSettings();
        const auto& cubes = GameManager::Instance()->CubesController()->SiliconeCubes();
        ASSERT_EQ(cubes.size(), settings.size());
        for (size_t i = 0; i < settings.size(); ++i) {
            ASSERT_TRUE(cubes[i]);
            EXPECT_EQ(cubes[i]->Color(), settings[i].Color()) << "slot " << i;
            EXPECT_EQ(cubes[i]->ID(), static_cast<int>(i));
        }
        // The tips show the recipe: its good colours with their amounts, never a decoy.
        std::vector<int> recipe;
        int decoy = -1;
        for (size_t i = 0; i < settings.size(); ++i) {
            if (settings[i].IsGoodColor()) recipe.push_back(settings[i].Amount());
            else if (decoy < 0) decoy = static_cast<int>(i);
        }
        silicone::MixingUIE* hud = scene.Find("LevelUI", "MixingHUD")->GetComponent<silicone::MixingUIE>();
        std::vector<int> shown;
        for (const auto& tip : hud->TipItems()) shown.push_back(tip->TargetAmount());
        EXPECT_EQ(shown, recipe);
        EXPECT_EQ(silicone::ColorMixer::Instance()->TargetColor(), stage.TargetColor());
        // A decoy dropped in counts on no tip (no count down, no tick).
        ASSERT_GE(decoy, 0);
        scene.Send(decoy);
        scene.Run(2.5f);
        for (const auto& tip : hud->TipItems()) {
            EXPECT_EQ(tip->CurrentAmount(), 0) << "a tip counted the decoy";
            EXPECT_EQ(tip->PopupCount(), 0);
        }
    }
}

// Every level of the catalogue played to its end as a player would, through the pointer: the white lump
// in, the recipe's cubes, Next, the knife dragged along its line, then on the restoring bear every place
// of the stage rubbed full and Next / Complete tapped, stage after stage, until the flow hands over to
// game over with three stars. Each stage's places come in the level's order, their fills are saved at
// 1, and they keep the colour they were filled with through the later stages.
TEST(LevelScene, EveryLevelOfTheCatalogueIsRestoredToTheEndByTapsAndDrags) {
    LevelScene scene(720, 1280, false);
    Log::SetEnabled(true);
    const int count = static_cast<int>(GameInfo::Game::gameInfo->LevelMetasList().size());
    ASSERT_EQ(count, 12);
    for (int level = 0; level < count; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        GameInfo::Game::SetLevel(level);
        scene.engine.scenes.LoadScene("Silicone_Mixing");
        scene.Run(1.0f);
        LevelFlow* flow = LevelFlow::Instance();
        ASSERT_NE(flow, nullptr);
        const silicone::LevelMeta* meta = GameInfo::Level::GetLevelMeta(level);
        ASSERT_EQ(flow->CurrentLevelMeta(), meta);
        silicone::DamagedToy* toy = scene.Find("RestoringArea", "DamagedToy")->GetComponent<silicone::DamagedToy>();
        GameObject* restoringNext = scene.Find("RestoringArea", "RestoringCanvas/RestoringHUD/HideContainer/NextButton");
        ASSERT_TRUE(toy && restoringNext);
        // Each place as it was filled, with the colour it took.
        std::vector<std::pair<silicone::DamagePlace*, Color>> filled;
        for (const silicone::Stage& stage : meta->Stages()) {
            const int stageNumber = static_cast<int>(stage.GetStageID());
            SCOPED_TRACE("stage " + std::to_string(stageNumber));
            scene.MixAndCut(stage, true);
            ASSERT_EQ(flow->Phase(), LevelPhase::Twist);
            const float accuracy = GameInfo::Game::GetLevelData(meta)->GetStageData(stage.GetStageID())->Accuracy();
            EXPECT_GT(accuracy, 0.95f) << "the recipe's mix";
            scene.AwaitRestore();
            ASSERT_EQ(flow->Phase(), LevelPhase::Restore);
            for (const silicone::DamageSettings& damage : stage.GetDamageSettingsList()) {
                const int damageNumber = static_cast<int>(damage.GetDamageID());
                SCOPED_TRACE("place " + std::to_string(damageNumber));
                scene.Run(0.8f);  // the bear turns the place toward the camera
                silicone::DamagePlace* place = toy->CurrentPlace();
                ASSERT_NE(place, nullptr);
                ASSERT_EQ(place->StageID(), stage.GetStageID());
                ASSERT_EQ(place->DamageID(), damage.GetDamageID());
                ASSERT_TRUE(scene.Rub(toy->gameObject(), place->transform().position(), 8.0f,
                                      [&] { return place->IsDone(); }))
                    << "the press on the place reaches the bear";
                ASSERT_TRUE(place->IsDone());
                filled.push_back({place, place->Color()});
                const auto* saved = GameInfo::Game::GetLevelData(meta)->GetStageData(stage.GetStageID());
                EXPECT_FLOAT_EQ(saved->GetDamageData(damage.GetDamageID())->Fill(), 1.0f);
                ASSERT_TRUE(scene.Tap(*restoringNext)) << "Next reaches its button";
            }
            scene.Run(1.0f);
        }
        EXPECT_EQ(flow->Phase(), LevelPhase::GameOver) << "game over follows the last stage";
        EXPECT_TRUE(scene.Logged("LevelFlow: level " + std::to_string(level + 1) + " restored: game over"));
        EXPECT_TRUE(scene.Logged("LevelFlow: level " + std::to_string(level + 1) + " won with 3 stars"))
            << "the recipe earns three stars";
        // A later stage's mix never recolours the places filled before it.
        for (const auto& [place, color] : filled)
            EXPECT_EQ(place->Color(), color) << place->gameObject().name() << " changed colour";
        EXPECT_FALSE(scene.Logged("Fill the place to the top first"));
    }
    // After the catalogue's last level, Next flies the stars and goes to the menu (not back to level 1),
    // with the home button pressed in the same moment answered by nothing more.
    scene.Run(3.0f);
    GameObject* next = scene.Find("GameOverUI", "Panel/Buttons/Row/NextButton");
    GameObject* home = scene.Find("GameOverUI", "Panel/Buttons/HomeButton");
    ASSERT_TRUE(next && home);
    const int money = GameInfo::User::Money();
    // A returning player (the shop's tutorial done) stays on the menu.
    Prefs::Of(scene.engine)->SetInt("TutorialDone", 1);
    ASSERT_TRUE(scene.Tap(*next)) << "Next on the game-over screen takes the tap";
    scene.Run(0.2f);
    EXPECT_FALSE(scene.Tap(*home)) << "the buttons no longer take taps once Next is pressed";
    scene.Run(5.0f);
    EXPECT_EQ(GameInfo::User::Money(), money + 3);
    EXPECT_EQ(GameInfo::Game::CurrentLevel(), count - 1);
    ASSERT_NE(scene.engine.scenes.GetActiveScene(), nullptr);
    EXPECT_EQ(scene.engine.scenes.GetActiveScene()->name(), "MainMenu");
}

// Screen rectangle of a RectTransform of a screen canvas (laid out in pixels, y up).
Rect ScreenRect(GameObject& go) {
    Vector3 c[4];
    go.GetComponent<RectTransform>()->GetWorldCorners(c);
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::abs(c[2].x - c[0].x), std::abs(c[2].y - c[0].y)};
}

// Next pressed before the place is full answers where the player looks: the bubble above the button,
// the place's glow flashing wide, its indicator punching. Every indicator of the longest level is on
// screen. The bubble never covers a place of the bear
// (each turned toward the camera, as when it is current, with the area a finger rubs) nor the button,
// at a phone and a tablet size.
TEST(LevelScene, ARefusedNextShowsItsHintWithoutCoveringThePlacesOrTheButton) {
    struct Size {
        int w, h;
        const char* what;
    };
    for (const Size& size : {Size{720, 1280, "phone 9:16"}, Size{600, 800, "tablet"}}) {
        SCOPED_TRACE(size.what);
        LevelScene scene(size.w, size.h, false);
        Log::SetEnabled(true);
        GameInfo::Game::SetLevel(11);  // the last level uses every place of the bear
        scene.engine.scenes.LoadScene("Silicone_Mixing");
        scene.Run(1.0f);
        const silicone::LevelMeta* meta = GameInfo::Level::GetLevelMeta(11);
        silicone::DamagedToy* toy = scene.Find("RestoringArea", "DamagedToy")->GetComponent<silicone::DamagedToy>();
        auto* restoring = scene.Find("RestoringArea", "RestoringController")->GetComponent<silicone::RestoringController>();
        GameObject* next = scene.Find("RestoringArea", "RestoringCanvas/RestoringHUD/HideContainer/NextButton");
        GameObject* bubble = scene.Find("RestoringArea", "RestoringCanvas/RestoringHUD/HideContainer/NotYetBubble");
        ASSERT_TRUE(toy && restoring && next && bubble);
        Camera* camera = scene.Find("RestoringArea", "RestoringCamera")->GetComponent<Camera>();
        // The restoring phase of the level's first stage, as the flow starts it after the twist.
        silicone::EventsManager::SendMixingFinished();
        restoring->Begin(meta->Stages().front().TargetColor());
        scene.Run(1.0f);
        ASSERT_TRUE(scene.Tap(*next));
        EXPECT_TRUE(scene.Logged("Fill the place to the top first"));
        silicone::NotYetHint* hint = bubble->GetComponent<silicone::NotYetHint>();
        EXPECT_EQ(hint->ShownCount(), 1);
        EXPECT_TRUE(hint->IsShown());
        EXPECT_EQ(restoring->HUD()->DamageIndicators().front()->PunchCount(), 1);
        // The glow pulses wider than its resting pulse for a moment, then calms down.
        Transform* marker = &scene.Find("RestoringArea", "PlaceMarker")->transform();
        const float rest = 2.6f * toy->CurrentPlace()->Radius() * toy->transform().lossyScale().x;
        for (int i = 0; i < 50; ++i) {
            scene.engine.Frame(1.0f / 60.0f);
            EXPECT_GT(marker->localScale().x, rest * 1.16f) << "frame " << i;
        }
        scene.Run(2.5f);
        EXPECT_FALSE(hint->IsShown());
        EXPECT_LT(marker->localScale().x, rest * 1.16f);

        // The row shows every place of the level, nine here, inside the screen.
        scene.Run(0.5f);
        ASSERT_EQ(restoring->HUD()->DamageIndicators().size(), 9u);
        for (const auto& indicator : restoring->HUD()->DamageIndicators()) {
            const Rect r = ScreenRect(indicator->gameObject());
            EXPECT_GE(r.x, 0.0f) << indicator->gameObject().name();
            EXPECT_LE(r.x + r.width, float(size.w)) << "an indicator runs off the screen's right edge";
        }
        const Rect hintArea = ScreenRect(*bubble);
        const Rect button = ScreenRect(*next);
        EXPECT_FALSE(Overlap(hintArea, button));
        EXPECT_GE(hintArea.x, 0.0f);
        EXPECT_LE(hintArea.x + hintArea.width, float(size.w));
        for (const silicone::Stage& stage : meta->Stages())
            for (const silicone::DamageSettings& damage : stage.GetDamageSettingsList()) {
                SCOPED_TRACE("place " + std::to_string(int(stage.GetStageID())) + "_" +
                             std::to_string(int(damage.GetDamageID())));
                ASSERT_TRUE(toy->SetCurrentPlace(stage.GetStageID(), damage.GetDamageID()));
                scene.Run(0.8f);
                const silicone::DamagePlace* place = toy->CurrentPlace();
                const Vector3 at = place->transform().position();
                const float r = place->Radius() * 1.25f * toy->transform().lossyScale().x;
                Rect area{0, 0, 0, 0};
                for (const Vector3& d : {camera->transform().right(), camera->transform().up()})
                    for (float sign : {-1.0f, 1.0f}) {
                        const Vector3 p = camera->WorldToScreenPoint(at + d * (r * sign));
                        area = Union(area, Rect{p.x, p.y, 0.01f, 0.01f});
                    }
                EXPECT_GT(area.y, 0.0f);
                EXPECT_FALSE(Overlap(hintArea, area))
                    << "the bubble (" << hintArea.x << ", " << hintArea.y << ", " << hintArea.width << " x "
                    << hintArea.height << ") covers the place (" << area.x << ", " << area.y << ", " << area.width
                    << " x " << area.height << ")";
                EXPECT_FALSE(Overlap(button, area)) << "the Next button covers the place";
            }
    }
}

// The pixel at a screen point (y up) of a captured frame (rows top first), 0 to 1.
Color PixelAt(const std::vector<uint8_t>& px, int w, int h, Vector2 at) {
    const int x = std::clamp(int(at.x), 0, w - 1), y = std::clamp(h - 1 - int(at.y), 0, h - 1);
    const uint8_t* p = &px[(size_t(y) * w + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
}
float Luma(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
float Distance(const Color& a, const Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The indicator of a one-place level, as the player sees it rendered: centred under the title, clear of
// the top bar and the hint, its rim standing out from the background, a halo marking it as the current
// place, and its colour rising from the bottom as the place is rubbed (half full: the stage's colour below,
// the empty well above), full once the place is done. At a phone and a tablet size.
TEST(LevelScene, TheOnePlaceIndicatorShowsTheCurrentPlaceAndHowFullItIsOnScreen) {
    struct Size {
        int w, h;
        const char* what;
    };
    for (const Size& size : {Size{720, 1280, "phone 9:16"}, Size{1536, 2048, "tablet"}}) {
        SCOPED_TRACE(size.what);
        LevelScene scene(size.w, size.h, true);
        ASSERT_TRUE(scene.render && scene.render->ok());
        const silicone::LevelMeta* meta = GameInfo::Level::GetLevelMeta(0);
        const silicone::Stage& stage = meta->Stages().front();
        ASSERT_EQ(stage.GetDamageSettingsList().size(), 1u);
        silicone::DamagedToy* toy = scene.Find("RestoringArea", "DamagedToy")->GetComponent<silicone::DamagedToy>();
        scene.MixAndCut(stage, true);
        scene.AwaitRestore();
        scene.Run(1.0f);
        auto* restoring = scene.Find("RestoringArea", "RestoringController")->GetComponent<silicone::RestoringController>();
        ASSERT_EQ(restoring->HUD()->DamageIndicators().size(), 1u);
        silicone::DamageIndicator* indicator = restoring->HUD()->DamageIndicators().front().get();
        EXPECT_TRUE(indicator->IsCurrent());
        const Rect r = ScreenRect(indicator->gameObject());
        const Vector2 c(r.x + r.width / 2, r.y + r.height / 2);
        const float k = r.width / 56.0f;  // template units to pixels
        EXPECT_NEAR(c.x, size.w / 2.0f, 1.5f) << "centred";
        const Rect withHalo{r.x - 8 * k, r.y - 8 * k, r.width + 16 * k, r.height + 16 * k};
        for (const char* path : {"HomeButton", "LevelLabel", "MoneyPanel"})
            EXPECT_FALSE(Overlap(withHalo, ScreenRect(*scene.Find("LevelUI", path)))) << "covers " << path;
        EXPECT_FALSE(Overlap(withHalo, ScreenRect(*scene.Find("RestoringArea", "RestoringCanvas/RestoringHUD/HideContainer/Hint"))))
            << "covers the hint";

        const float well = r.width / 2 - 8 * k;  // radius of the coloured part
        auto look = [&](const char* when, float fill) {
            SCOPED_TRACE(when);
            std::vector<uint8_t> px;
            int w = 0, h = 0;
            ASSERT_TRUE(scene.render->CaptureFrame(px, w, h));
            const Color background = PixelAt(px, w, h, c + Vector2(r.width * 1.2f, 0));
            const Color rim = PixelAt(px, w, h, c + Vector2(r.width / 2 - 2 * k, 0));
            const Color halo = PixelAt(px, w, h, c + Vector2(r.width / 2 + 4 * k, 0));
            EXPECT_GT(std::abs(Luma(rim) - Luma(background)), 0.35f) << "the rim stands out from the background";
            EXPECT_GT(Distance(halo, background), 0.2f) << "the current place wears its halo";
            const Color target = stage.TargetColor();
            const Color low = PixelAt(px, w, h, c - Vector2(0, well * 0.6f));
            const Color high = PixelAt(px, w, h, c + Vector2(0, well * 0.6f));
            EXPECT_LT(Distance(low, target), 0.12f) << "the stage's colour at the bottom";
            if (fill < 0.7f)
                EXPECT_GT(Luma(high), 0.9f) << "the empty well above the fill";
            else
                EXPECT_LT(Distance(high, target), 0.12f) << "full to the top";
        };
        silicone::DamagePlace* place = toy->CurrentPlace();
        ASSERT_TRUE(scene.Rub(toy->gameObject(), place->transform().position(), 8.0f, [&] { return place->Fill() >= 0.5f; }));
        ASSERT_LT(place->Fill(), 0.7f);
        scene.Run(0.2f);
        look("half full", place->Fill());
        ASSERT_TRUE(scene.Rub(toy->gameObject(), place->transform().position(), 8.0f, [&] { return place->IsDone(); }));
        scene.Run(0.5f);
        EXPECT_TRUE(indicator->IsFilled());
        look("full", 1.0f);
    }
}

// The debug fill bar covers nothing a player or a developer needs: not the top bar (home, title, stars),
// the indicators, the hint, the Next button nor the debug button and its panel, at a phone, a tall phone
// and a tablet size.
TEST(LevelScene, TheDebugFillBarCoversNothingOfTheRestoringScreen) {
    struct Size {
        int w, h;
    };
    for (const Size& size : {Size{720, 1280}, Size{1080, 2340}, Size{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        LevelScene scene(size.w, size.h, true);  // rendered: the canvases lay out as they draw
        GameInfo::Game::SetLevel(11);  // nine indicators: the widest row
        scene.engine.scenes.LoadScene("Silicone_Mixing");
        scene.Run(1.0f);
        auto* restoring = scene.Find("RestoringArea", "RestoringController")->GetComponent<silicone::RestoringController>();
        silicone::EventsManager::SendMixingFinished();
        restoring->Begin(GameInfo::Level::GetLevelMeta(11)->Stages().front().TargetColor());
        scene.Run(1.0f);
        const Rect bar = ScreenRect(*scene.Find("RestoringArea", "RestoringCanvas/RestoringHUD/FillStatus"));
        EXPECT_GE(bar.x, 0.0f);
        EXPECT_GE(bar.y, 0.0f);
        EXPECT_LE(bar.x + bar.width, float(size.w));
        EXPECT_LE(bar.y + bar.height, float(size.h));
        std::vector<std::pair<std::string, Rect>> keep;
        for (const char* path : {"HomeButton", "LevelLabel", "MoneyPanel"})
            keep.push_back({path, ScreenRect(*scene.Find("LevelUI", path))});
        for (const char* path : {"DebugButton", "SelectPanel"}) keep.push_back({path, ScreenRect(*scene.Find("DebugUI", path))});
        for (const char* path : {"HideContainer/Hint", "HideContainer/NextButton", "HideContainer/NotYetBubble"})
            keep.push_back({path, ScreenRect(*scene.Find("RestoringArea", (std::string("RestoringCanvas/RestoringHUD/") + path).c_str()))});
        for (const auto& indicator : restoring->HUD()->DamageIndicators())
            keep.push_back({"an indicator", ScreenRect(indicator->gameObject())});
        for (const auto& [what, area] : keep)
            EXPECT_FALSE(Overlap(bar, area)) << "the fill bar (" << bar.x << ", " << bar.y << ", " << bar.width << " x "
                                             << bar.height << ") covers " << what;
    }
}

// The restoring HUD's top (the indicator row and the hint) never lies over the bear, whichever place of
// the longest level faces the camera: rendered with the bear's renderers on and off, no pixel under the
// row or the hint changes. At a phone, a tall phone and a tablet size.
TEST(LevelScene, TheRestoringHintAndIndicatorsStayOffTheBearInEveryPose) {
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        LevelScene scene(w, h, true);
        ASSERT_TRUE(scene.render && scene.render->ok());
        GameInfo::Game::SetLevel(11);  // the last level uses every place of the bear
        scene.engine.scenes.LoadScene("Silicone_Mixing");
        scene.Run(1.0f);
        const silicone::LevelMeta* meta = GameInfo::Level::GetLevelMeta(11);
        silicone::DamagedToy* toy = scene.Find("RestoringArea", "DamagedToy")->GetComponent<silicone::DamagedToy>();
        auto* restoring = scene.Find("RestoringArea", "RestoringController")->GetComponent<silicone::RestoringController>();
        silicone::EventsManager::SendMixingFinished();
        restoring->Begin(meta->Stages().front().TargetColor());
        scene.Run(1.0f);
        std::vector<std::pair<std::string, Rect>> top{
            {"hint", ScreenRect(*scene.Find("RestoringArea", "RestoringCanvas/RestoringHUD/HideContainer/Hint"))}};
        for (const auto& indicator : restoring->HUD()->DamageIndicators())
            top.push_back({"an indicator", ScreenRect(indicator->gameObject())});
        const std::vector<MeshRenderer*> bear = toy->gameObject().GetComponentsInChildren<MeshRenderer>(false);
        ASSERT_FALSE(bear.empty());
        auto capture = [&](bool shown) {
            for (MeshRenderer* m : bear) m->SetEnabled(shown);
            std::vector<uint8_t> px;
            int cw = 0, ch = 0;
            EXPECT_TRUE(scene.render->CaptureFrame(px, cw, ch));
            for (MeshRenderer* m : bear) m->SetEnabled(true);
            return px;
        };
        for (const silicone::Stage& stage : meta->Stages())
            for (const silicone::DamageSettings& damage : stage.GetDamageSettingsList()) {
                SCOPED_TRACE("place " + std::to_string(int(stage.GetStageID())) + "_" +
                             std::to_string(int(damage.GetDamageID())));
                ASSERT_TRUE(toy->SetCurrentPlace(stage.GetStageID(), damage.GetDamageID()));
                scene.Run(0.8f);
                const std::vector<uint8_t> with = capture(true), without = capture(false);
                for (const auto& [what, r] : top) {
                    int covered = 0;
                    for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.height)); ++y)
                        for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.width)); ++x)
                            covered += Distance(PixelAt(with, w, h, {x + 0.5f, y + 0.5f}),
                                                PixelAt(without, w, h, {x + 0.5f, y + 0.5f})) > 0.03f;
                    EXPECT_EQ(covered, 0) << "the bear shows under the " << what << " (" << r.x << ", " << r.y
                                          << ", " << r.width << " x " << r.height << ")";
                }
            }
    }
}

// At a size with bars beside the level scene's picture (a 3:4 tablet), no control of the level lesson or
// the HUD sits in a bar: everything drawn on a screen canvas while the lesson leads the player lies inside
// the main camera's picture.
TEST(LevelScene, NothingOfTheLessonOrTheHudSitsInTheBarsBesideThePicture) {
    LevelScene scene(1536, 2048, true);
    LevelFlow* flow = LevelFlow::Instance();
    ASSERT_NE(flow, nullptr);
    scene.Run(0.5f);
    GameObject* skip = scene.Find("LevelTutorial", "SkipCanvas/SkipButton");
    ASSERT_TRUE(skip && skip->activeInHierarchy()) << "a fresh player gets the lesson";
    const Rect picture = Camera::main()->pixelRect();
    ASSERT_GT(picture.x, 100.0f) << "this size has bars";
    int checked = 0;
    std::vector<Canvas*> canvases;
    for (const auto& root : scene.engine.scenes.GetActiveScene()->roots())
        for (Canvas* c : root->GetComponentsInChildren<Canvas>()) canvases.push_back(c);
    for (Canvas* canvas : canvases) {
        if (canvas->renderMode == RenderMode::WorldSpace) continue;
        for (Graphic* g : canvas->gameObject().GetComponentsInChildren<Graphic>(false)) {
            if (!g->enabled() || g->color.a <= 0.01f || CanvasGroup::Of(g->gameObject()).alpha <= 0.01f) continue;
            if (auto* t = dynamic_cast<Text*>(g); t && t->text.empty()) continue;
            const Rect r = ScreenRect(g->gameObject());
            ++checked;
            EXPECT_TRUE(r.x >= picture.x - 1 && r.x + r.width <= picture.x + picture.width + 1)
                << g->gameObject().name() << " (" << r.x << " to " << r.x + r.width << ") leaves the picture ("
                << picture.x << " to " << picture.x + picture.width << ")";
        }
    }
    EXPECT_GT(checked, 5);
}

// The menu's settings gear is a round button, and its shadow is round too: rendered with and without the
// shadow, the shadow darkens the rim under the button and leaves the corners of its own rectangle as
// they were (a rounded-square shadow darkens them). At a phone and a tablet size.
TEST(LevelScene, TheSettingsGearsShadowIsRoundLikeItsButton) {
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        LevelScene scene(w, h, true);
        ASSERT_TRUE(scene.render && scene.render->ok());
        Prefs::Of(scene.engine)->SetInt("TutorialDone", 1);  // a returning player: the menu stays
        scene.engine.scenes.LoadScene("MainMenu");
        scene.Run(1.5f);
        ASSERT_EQ(scene.engine.scenes.GetActiveScene()->name(), "MainMenu");
        GameObject* shadow = scene.Find("MenuUI", "SettingsButtonShadow");
        GameObject* button = scene.Find("MenuUI", "SettingsButton");
        ASSERT_TRUE(shadow && button);
        Graphic* image = shadow->GetComponent<Graphic>();
        auto capture = [&](bool shown) {
            image->SetEnabled(shown);
            std::vector<uint8_t> px;
            int cw = 0, ch = 0;
            EXPECT_TRUE(scene.render->CaptureFrame(px, cw, ch));
            return px;
        };
        const std::vector<uint8_t> with = capture(true), without = capture(false);
        image->SetEnabled(true);
        auto darkening = [&](Vector2 at) { return Luma(PixelAt(without, w, h, at)) - Luma(PixelAt(with, w, h, at)); };
        const Rect s = ScreenRect(*shadow), b = ScreenRect(*button);
        const Vector2 under(b.x + b.width / 2, b.y - 0.02f * b.height);
        EXPECT_GT(darkening(under), 0.04f) << "a shadow shows under the button";
        for (const Vector2& corner : {Vector2(s.x, s.y), Vector2(s.x + s.width, s.y), Vector2(s.x, s.y + s.height),
                                      Vector2(s.x + s.width, s.y + s.height)}) {
            const Vector2 c(s.x + s.width / 2, s.y + s.height / 2);
            const Vector2 at = corner + (c - corner) * 0.2f;
            EXPECT_LT(std::abs(darkening(at)), 0.01f) << "the shadow darkens its corner at " << at.x << ", " << at.y;
        }
    }
}

// Two fingers on the bear: the second one neither rubs nor lets the first one go when it lifts, and it
// taps Next as a single finger would; the first finger, still down while the bear turns to the next
// place, fills nothing during the turn and rubs the new place once it faces the camera. Level 4's first
// stage has two places; Complete on it leads to the second stage's feeding.
TEST(LevelScene, ASecondFingerNeitherRubsNorLetsTheFirstGoAndTheHeldOneRubsOnAfterTheTurn) {
    LevelScene scene(720, 1280, false);
    Log::SetEnabled(true);
    GameInfo::Game::SetLevel(3);
    scene.engine.scenes.LoadScene("Silicone_Mixing");
    scene.Run(1.0f);
    const silicone::LevelMeta* meta = GameInfo::Level::GetLevelMeta(3);
    LevelFlow* flow = LevelFlow::Instance();
    silicone::DamagedToy* toy = scene.Find("RestoringArea", "DamagedToy")->GetComponent<silicone::DamagedToy>();
    GameObject* next = scene.Find("RestoringArea", "RestoringCanvas/RestoringHUD/HideContainer/NextButton");
    scene.MixAndCut(meta->Stages().front(), true);
    scene.AwaitRestore();
    scene.Run(0.8f);
    silicone::DamagePlace* first = toy->CurrentPlace();
    const Vector2 at = scene.ScreenOf(first->transform().position());
    const Vector2 aside = at + Vector2(0.0f, 150.0f);  // higher up the bear's body
    using Phase = PointerEvent::Phase;

    // Two still fingers fill nothing, nor does the second one rubbing away from the place.
    scene.Finger(Phase::Down, at, 0);
    scene.Finger(Phase::Down, aside, 1);
    for (int i = 0; i < 30; ++i) scene.Finger(Phase::Move, at, 0);
    scene.Circle(aside, 1, 30);
    EXPECT_FLOAT_EQ(first->Fill(), 0.0f);
    // The first finger rubs; the second lifting does not end its press.
    scene.Circle(at, 0, 30);
    const float rubbed = first->Fill();
    EXPECT_GT(rubbed, 0.15f);
    scene.Finger(Phase::Up, aside, 1);
    scene.Circle(at, 0, 30);
    EXPECT_GT(first->Fill(), rubbed + 0.15f) << "the first finger was let go";
    // Next tapped by the second finger before the place is full: refused; the first rubs it full.
    scene.Finger(Phase::Down, scene.ScreenOf(*next), 1);
    scene.Finger(Phase::Up, scene.ScreenOf(*next), 1);
    EXPECT_TRUE(scene.Logged("Fill the place to the top first"));
    EXPECT_EQ(toy->CurrentPlace(), first);
    for (int i = 0; i < 30 && !first->IsDone(); ++i) scene.Circle(at, 0, 8);
    ASSERT_TRUE(first->IsDone());
    // Next by the second finger while the first stays down: the bear turns under the held finger.
    scene.Finger(Phase::Down, scene.ScreenOf(*next), 1);
    scene.Finger(Phase::Up, scene.ScreenOf(*next), 1);
    silicone::DamagePlace* second = toy->CurrentPlace();
    ASSERT_NE(second, first);
    const Vector2 secondAt = scene.ScreenOf(second->transform().position());
    scene.Circle(secondAt, 0, 20);  // during the turn
    EXPECT_FLOAT_EQ(second->Fill(), 0.0f) << "a rub while the bear turns";
    scene.Run(0.6f);
    const Vector2 facing = scene.ScreenOf(second->transform().position());
    for (int i = 0; i < 40 && !second->IsDone(); ++i) scene.Circle(facing, 0, 8);
    EXPECT_TRUE(second->IsDone()) << "the held finger rubs the new place";
    scene.Finger(Phase::Down, scene.ScreenOf(*next), 1);
    scene.Finger(Phase::Up, scene.ScreenOf(*next), 1);
    scene.Finger(Phase::Up, facing, 0);
    scene.Run(1.0f);
    EXPECT_EQ(flow->Phase(), LevelPhase::Feed);
    EXPECT_TRUE(scene.Logged("LevelFlow: stage 1 restored; stage 2: feed the machine"));
}

// A finger kept down from the knife's cut through the twist and the change to the restoring camera
// rubs nothing on the bear (its press belongs to the knife); lifted and pressed again, it rubs.
TEST(LevelScene, AFingerHeldThroughTheCutAndTheCameraChangeRubsOnlyOncePressedAgain) {
    LevelScene scene(720, 1280, false);
    const silicone::LevelMeta* meta = GameInfo::Level::GetLevelMeta(0);
    silicone::DamagedToy* toy = scene.Find("RestoringArea", "DamagedToy")->GetComponent<silicone::DamagedToy>();
    scene.MixAndCut(meta->Stages().front(), false);
    scene.AwaitRestore();
    scene.Run(0.8f);
    silicone::DamagePlace* place = toy->CurrentPlace();
    const Vector2 at = scene.ScreenOf(place->transform().position());
    scene.Circle(at, 0, 60);
    EXPECT_FLOAT_EQ(place->Fill(), 0.0f);
    scene.Finger(PointerEvent::Phase::Up, at, 0);
    scene.Finger(PointerEvent::Phase::Down, at, 0);
    scene.Circle(at, 0, 60);
    EXPECT_GT(place->Fill(), 0.3f);
    scene.Finger(PointerEvent::Phase::Up, at, 0);
}

// A pause or a quit while the finger is still rubbing keeps the fill reached in the save record (the
// rub's own saves come only every half second, and the store is written for the last time before the
// scene goes away).
TEST(LevelScene, APauseOrAQuitWhileRubbingKeepsTheFillReached) {
    LevelScene scene(720, 1280, false);
    const silicone::LevelMeta* meta = GameInfo::Level::GetLevelMeta(0);
    silicone::DamagedToy* toy = scene.Find("RestoringArea", "DamagedToy")->GetComponent<silicone::DamagedToy>();
    scene.MixAndCut(meta->Stages().front(), true);
    scene.AwaitRestore();
    scene.Run(0.8f);
    silicone::DamagePlace* place = toy->CurrentPlace();
    auto saved = [&] {
        return GameInfo::Game::GetLevelData(meta)->GetStageData(place->StageID())->GetDamageData(place->DamageID())->Fill();
    };
    const Vector2 at = scene.ScreenOf(place->transform().position());
    scene.Finger(PointerEvent::Phase::Down, at, 0);
    scene.Circle(at, 0, 40);
    ASSERT_GT(place->Fill(), 0.2f);
    scene.engine.SendApplicationPause(true);
    EXPECT_FLOAT_EQ(saved(), place->Fill()) << "at the pause";
    scene.engine.SendApplicationPause(false);
    scene.Circle(at, 0, 20);
    scene.engine.SendApplicationQuit();
    EXPECT_FLOAT_EQ(saved(), place->Fill()) << "at the quit";
    EXPECT_LT(place->Fill(), 1.0f);
}

}  // namespace

namespace {

// A finger held on the scene's home button presses it in; sliding off and lifting lets it spring back
// without a click (the scene stays).
TEST(LevelScene, EveryButtonPressesInUnderAFingerAndSpringsBackWhenItLifts) {
    LevelScene scene(720, 1280, true);
    GameObject* ui = scene.Find("LevelUI", "");
    ASSERT_NE(ui, nullptr);
    std::vector<std::string> animated;
    for (auto* a : ui->GetComponentsInChildren<silicone::ButtonAnimation>(true)) animated.push_back(a->gameObject().name());
    std::sort(animated.begin(), animated.end());
    EXPECT_EQ(animated, (std::vector<std::string>{"ClearButton", "HomeButton", "NextButton"}));

    GameObject* home = nullptr;
    for (auto* a : ui->GetComponentsInChildren<silicone::ButtonAnimation>(true))
        if (a->gameObject().name() == "HomeButton") home = &a->gameObject();
    ASSERT_NE(home, nullptr);
    Vector3 corners[4];
    home->GetComponent<RectTransform>()->GetWorldCorners(corners);
    const Vector2 at((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    const float rest = home->transform().localScale().x;
    scene.engine.input.QueuePointer({PointerEvent::Phase::Down, at, 0});
    scene.Run(0.3f);
    EXPECT_NEAR(home->transform().localScale().x, rest * 0.9f, 1e-3f);
    const Vector2 away(at.x + 300.0f, at.y - 500.0f);
    scene.engine.input.QueuePointer({PointerEvent::Phase::Move, away, 0});
    scene.engine.input.QueuePointer({PointerEvent::Phase::Up, away, 0});
    scene.Run(0.3f);
    EXPECT_NEAR(home->transform().localScale().x, rest, 1e-3f);
    EXPECT_EQ(scene.engine.scenes.GetActiveScene()->name(), "Silicone_Mixing");
}

}  // namespace

// A scene change after start-up goes through the loading screen that lives with the director: it fades in
// over the menu and takes every press from the first frame on (a second tap on Shop, a tap on Levels), the
// shop loads once, and the screen ends transparent and lets presses through. The shop's home button and a
// level card tapped twice in one frame load once too, and Escape during a change leaves nothing.
TEST(LevelScene, SceneChangesGoThroughTheLoadingScreenWhichTakesPressesAndLoadsOnce) {
    LevelScene scene(720, 1280, false);
    Prefs::Of(scene.engine)->SetInt("TutorialDone", 1);  // a returning player: the menu stays
    scene.engine.scenes.LoadScene("MainMenu");
    scene.Run(1.5f);
    ASSERT_EQ(scene.engine.scenes.GetActiveScene()->name(), "MainMenu");
    GameObject* screenObject = scene.engine.scenes.persistentScene()->FindRoot("Director");
    ASSERT_NE(screenObject, nullptr);
    Transform* screenTransform = screenObject->transform().Find("LoadingScreen");
    ASSERT_NE(screenTransform, nullptr);
    auto* loading = screenTransform->gameObject().GetComponent<silicone::LoadingUIE>();
    auto* group = screenTransform->gameObject().GetComponent<CanvasGroup>();
    ASSERT_TRUE(loading && group);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);

    std::vector<std::string> loads;
    scene.engine.scenes.sceneLoaded.Add(&loads, [&](Scene* s, LoadSceneMode) { loads.push_back(s->name()); });
    auto pickedUnderScreen = [&] {
        for (const GameObject* o = scene.engine.input.lastPress().picked.get(); o; o = o->parent())
            if (o == &screenTransform->gameObject()) return true;
        return false;
    };
    auto tap = [&](GameObject& go, int times) {
        const Vector2 at = scene.ScreenOf(go);
        scene.engine.input.ClearLastPress();
        for (int i = 0; i < times; ++i) {
            scene.engine.input.QueuePointer({PointerEvent::Phase::Down, at, 0});
            scene.engine.input.QueuePointer({PointerEvent::Phase::Up, at, 0});
        }
        scene.engine.Frame(1.0f / 60.0f);
    };
    // Runs until the scene is active and the screen lets presses through; the frames it took.
    auto awaitScene = [&](const std::string& name) {
        int frames = 0;
        while (frames < 600 && (scene.engine.scenes.GetActiveScene()->name() != name || group->blocksRaycasts)) {
            scene.engine.Frame(1.0f / 60.0f);
            ++frames;
        }
        return frames;
    };

    GameObject* shop = scene.Find("MenuUI", "ShopButton");
    GameObject* levels = scene.Find("MenuUI", "LevelsButton");
    ASSERT_TRUE(shop && levels);
    tap(*shop, 1);
    EXPECT_TRUE(loading->IsLoading());
    EXPECT_TRUE(GameInfo::Game::IsLoading());
    EXPECT_TRUE(group->blocksRaycasts);
    // The fade-in rises frame by frame over the menu, which takes no press meanwhile.
    float last = group->alpha;
    for (int i = 0; i < 6; ++i) {
        scene.engine.Frame(1.0f / 60.0f);
        EXPECT_GE(group->alpha, last);
        last = group->alpha;
    }
    EXPECT_GT(group->alpha, 0.1f);
    EXPECT_LT(group->alpha, 0.9f);
    tap(*shop, 1);
    EXPECT_TRUE(pickedUnderScreen()) << "a second tap on Shop reached the menu";
    tap(*levels, 1);
    EXPECT_TRUE(pickedUnderScreen()) << "a tap on Levels reached the menu";
    EXPECT_FALSE(scene.Find("MenuUI", "LevelGrid")->activeInHierarchy());
    const int frames = awaitScene("Game");
    EXPECT_LT(frames, 600);
    // About 1.4 s in all: 0.4 s of fade-in, the load held for at least 0.5 s, half of the 0.5 s fade-out.
    EXPECT_GT(frames, 60);
    EXPECT_EQ(loads, std::vector<std::string>{"Game"});
    EXPECT_FALSE(GameInfo::Game::IsLoading());
    scene.Run(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);

    // The shop's home button, tapped twice in one frame: the first press reaches it and starts the way
    // back to the menu, the second is the screen's; one load.
    GameObject* home = scene.Find("ShopUI", "HomeButton");
    ASSERT_NE(home, nullptr);
    tap(*home, 2);
    EXPECT_TRUE(GameInfo::Game::IsLoading());
    EXPECT_TRUE(pickedUnderScreen());
    // Escape while the change is on its way starts nothing more.
    scene.engine.input.QueueKey("Escape", true);
    scene.engine.Frame(1.0f / 60.0f);
    scene.engine.input.QueueKey("Escape", false);
    awaitScene("MainMenu");
    scene.Run(0.5f);
    EXPECT_EQ(loads, (std::vector<std::string>{"Game", "MainMenu"}));
    EXPECT_EQ(scene.engine.scenes.GetActiveScene()->name(), "MainMenu");

    // A level card tapped twice in one frame: one load of the level scene.
    tap(*scene.Find("MenuUI", "LevelsButton"), 1);
    scene.Run(0.6f);
    GameObject* card = nullptr;
    for (auto* c : scene.Find("MenuUI", "LevelGrid")->GetComponentsInChildren<silicone::LevelCardUIE>())
        if (!c->IsLocked()) card = &c->gameObject();
    ASSERT_NE(card, nullptr);
    tap(*card, 2);
    awaitScene("Silicone_Mixing");
    scene.Run(1.0f);
    EXPECT_EQ(loads, (std::vector<std::string>{"Game", "MainMenu", "Silicone_Mixing"}));
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    scene.engine.scenes.sceneLoaded.Remove(&loads);
}
