// The game-over screen and its animation on a screen built as designer data builds it: what each star
// count shows and plays, the flight of the won stars into the money (one unit and one currency event
// per arrival), presses that come twice or together, a restart of the animation mid-flight, and the
// restart flag read by the level flow before the screen clears it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/EventsManager.h"
#include "data/GameInfo.h"
#include "level/GameOverAnimation.h"
#include "level/GameOverUIE.h"
#include "level/LevelFlow.h"
#include "level/StarAnimation.h"
#include "mixing/SoundManagerLink.h"
#include "platform/prefab.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "tests/data/DataFixture.h"

namespace {

using silicone::GameInfo;
using silicone::GameOverAnimation;
using silicone::GameOverUIE;
using silicone::SoundManagerLink;

// Stands in for the sound manager and keeps the effects asked for, in order. Each effect must also
// come with ignoreTime set and a pause time of 1, checked at every call.
struct GameOverJingles final : SoundManagerLink {
    std::vector<int> played;
    void PlaySound(int, eng::AudioSource*, bool) override {}
    void PlayEffect(int sound, bool ignoreTime, float pauseTime) override {
        EXPECT_TRUE(ignoreTime);
        EXPECT_FLOAT_EQ(pauseTime, 1.0f);
        played.push_back(sound);
    }
};

// A RectTransform component as scene data. It carries no id; where one is needed, the caller
// writes it into components[0] afterwards, so the Rect has to come first in the component list.
eng::json Rect(float x, float y, float w = 100, float h = 100) {
    return {{"type", "RectTransform"},
            {"fields", {{"anchoredPosition", {{"x", x}, {"y", y}}}, {"sizeDelta", {{"x", w}, {"y", h}}}}}};
}
// An alpha of 0 gives an image that starts out invisible, as the fills, ribbons and rays do.
eng::json Img(const std::string& id, float alpha = 1.0f) {
    return {
        {"type", "Image"}, {"id", id}, {"fields", {{"color", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", alpha}}}}}};
}
// A reference by id. The same id has to stand on an object or component of the tree, as "star0"
// does on the first star's Rect.
eng::json Ref(const std::string& id) {
    return {{"ref", id}};
}

// The screen of the level scene in miniature: three stars with fills and backgrounds in a row, a
// target star in its holder, two title backgrounds and titles, rays, buttons, one confetti effect.
eng::json Screen(const std::string& name = "GameOver") {
    eng::json stars = eng::json::array();
    // The stars stand at x = -150, 0 and 150. Each gets the ids backN, fillN and starN, which the
    // two components below refer to.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        stars.push_back({{"name", "Star" + n},
                         {"components", {Rect(-150.0f + 150.0f * i, 200, 120, 120)}},
                         {"children",
                          {{{"name", "Back"}, {"components", {Rect(0, 0), Img("back" + n)}}},
                           {{"name", "Fill"}, {"components", {Rect(0, 0), Img("fill" + n, 0.0f)}}}}}});
        stars.back()["components"][0]["id"] = "star" + n;
    }
    eng::json panel = {{"name", "Panel"}, {"components", {Rect(0, 0, 600, 700)}}};
    panel["components"][0]["id"] = "panel";
    eng::json children = stars;
    children.push_back({{"name", "LoseRibbon"}, {"components", {Rect(0, 400), Img("loseRibbon", 0)}}});
    children.push_back({{"name", "WinRibbon"}, {"components", {Rect(0, 400), Img("winRibbon", 0)}}});
    children.push_back({{"name", "WinTitle"}, {"components", {Rect(0, 400), Img("winTitle")}}});
    children.push_back({{"name", "LoseTitle"}, {"components", {Rect(0, 400), Img("loseTitle")}}});
    eng::json target = {{"name", "TargetStar"}, {"components", {Rect(0, 0, 80, 80), Img("targetImage")}}};
    target["components"][0]["id"] = "target";
    // The target sits in a holder of its own, away from the stars' parent, so a star that is moved
    // into the target's parent for its flight can be told from one at home.
    children.push_back(
        {{"name", "TargetHolder"}, {"components", {Rect(-60, -20, 80, 80)}}, {"children", {target}}});
    children.push_back(
        {{"name", "Buttons"},
         {"components",
          {Rect(0, -200, 560, 300),
           {{"type", "CanvasGroup"}, {"id", "buttonsCG"}, {"fields", {{"alpha", 0}}}}}},
         {"children",
          {{{"name", "Next"}, {"id", "next"}, {"components", {Rect(140, 0), Img("nextImage")}}},
           {{"name", "TryAgain"},
            {"id", "tryAgain"},
            {"components", {Rect(-140, 0), Img("tryAgainImage")}}}}}});
    // Assigned last because the assignment copies: children pushed after this would not reach the
    // panel.
    panel["children"] = children;
    // The screen and its animation sit on the same root and share references: both get the three
    // fills and the menu's canvas group. In _titleBackgrounds the losing ribbon comes first and
    // the winning one second, and the checks on the ribbons rest on that order.
    return {
        {"name", name},
        {"id", "root"},
        {"components",
         {{{"type", "RectTransform"}},
          {{"type", "CanvasGroup"}, {"id", "menuCG"}, {"fields", {{"alpha", 0}}}},
          {{"type", "GameOverUIE"},
           {"fields",
            {{"_gameOverAnimation", Ref("animation")},
             {"_menuCG", Ref("menuCG")},
             {"_nextButton", Ref("next")},
             {"_tryAgainButton", Ref("tryAgain")},
             {"_winTitle", Ref("winTitle")},
             {"_loseTitle", Ref("loseTitle")},
             {"_fillImages", {Ref("fill0"), Ref("fill1"), Ref("fill2")}}}}},
          {{"type", "GameOverAnimation"},
           {"id", "animation"},
           {"fields",
            {{"_starsRT", {Ref("star0"), Ref("star1"), Ref("star2")}},
             {"_starsFill", {Ref("fill0"), Ref("fill1"), Ref("fill2")}},
             {"_starsBackgrounds", {Ref("back0"), Ref("back1"), Ref("back2")}},
             {"_titleBackgrounds", {Ref("loseRibbon"), Ref("winRibbon")}},
             {"_raysSprite", Ref("rays")},
             {"_menuCG", Ref("menuCG")},
             {"_buttonsCG", Ref("buttonsCG")},
             {"_targetStarRT", Ref("target")},
             {"_menuRT", Ref("panel")},
             {"_conffetiCamera", Ref("confetti")},
             {"_conffetiPS", {Ref("confettiPS")}}}}}}},
        {"children",
         {{{"name", "Rays"}, {"components", {Rect(0, 200, 900, 900), Img("rays", 0)}}},
          panel,
          {{"name", "Confetti"},
           {"id", "confetti"},
           {"active", false},
           {"components",
            {{{"type", "ParticleSystem"}, {"id", "confettiPS"}, {"fields", {{"playOnAwake", false}}}}}}}}}};
}

// Holds a data world, the recording sound link and a counter of currency events. Build makes the
// screen, Show takes it through the first phase, and Run moves time on in steps of 1/120 s. A test
// that builds another scene has to set screen itself.
class GameOver : public ::testing::Test {
protected:
    GameOver() : world(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        eng::TweenManager::Of(world.engine);
        // Saved data is loaded before the levels are added and before any screen is built.
        world.data->LoadData();
        // One playable stage, so a level flow in the fixture sets up instead of leaving.
        const std::vector<silicone::ColorSettings> colors{{eng::Color(0.9f, 0.2f, 0.2f, 1.0f), 1, true}};
        std::vector<silicone::Stage> stages{
            silicone::Stage(silicone::StageID::Stage_1, eng::Color(0.9f, 0.5f, 0.5f, 1.0f), colors,
                            {silicone::DamageSettings(silicone::DamageID::Damage_1)})};
        world.AddGameInfo(
            {std::make_shared<const silicone::LevelMeta>("Level_A", "Level_A", std::move(stages))});
        SoundManagerLink::SetCurrent(&jingles);
        // Bound to the fixture, so the destructor can take this listener off again by the same
        // key.
        EventsManager().Add(this, [this] { ++currencyEvents; });
    }
    // The event, the sound link and the restart flag are static and outlive the fixture. Left as
    // they are, the first two would point at a destroyed object and the flag would carry over into
    // the next test.
    ~GameOver() override {
        EventsManager().Remove(this);
        SoundManagerLink::SetCurrent(nullptr);
        GameInfo::Game::IsRestart = false;
        world.engine.Shutdown();
    }
    // Inside the fixture this name hides the class of the same name, so EventsManager() means the
    // currency event.
    static eng::Action<>& EventsManager() { return silicone::EventsManager::OnCurrencyChanged; }

    // Wraps the data in a prefab made in memory and instantiates it without a parent. Creation
    // hooks run inside this call, so anything they read has to be set before it.
    eng::GameObject* Make(const eng::json& root) {
        auto prefab = std::make_shared<eng::Prefab>();
        prefab->root = root;
        prefab->path = "test.json";
        return eng::InstantiatePrefab(eng::Asset<eng::Prefab>(prefab, "test.json"), nullptr);
    }
    void Build() {
        go = Make(Screen());
        screen = go->GetComponent<GameOverUIE>();
        animation = go->GetComponent<GameOverAnimation>();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(animation, nullptr);
        // Six frames, so that the screen has run a little before a test acts on it.
        Run(0.05f);
    }
    void Run(float seconds) {
        // Half a frame is added before cutting, which rounds to the nearest frame: 0.05 s gives 6
        // frames and 0.02 s gives 2.
        for (int i = 0; i < int(seconds * 120.0f + 0.5f); ++i) world.engine.Frame(1.0f / 120.0f);
    }
    // Game over with the count, through the screen's delay and the whole first phase.
    void Show(int stars) {
        // The count has to arrive before the game-over call. The run then lasts 3.7 s, the 0.7 s
        // delay and three seconds of animation.
        screen->OnStarsCalculated(stars);
        screen->OnGameOver();
        Run(GameOverUIE::kGameOverDelay + 3.0f);
    }
    // Paths are relative to go, which Build sets, and a path that is not found gives null.
    eng::GameObject* Child(const std::string& path) const {
        eng::Transform* t = go->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // Does not check for null: the path must exist and its object must carry an Image.
    float Alpha(const std::string& path) const { return Child(path)->GetComponent<eng::Image>()->color.a; }

    silicone::test::DataWorld world;
    GameOverJingles jingles;
    int currencyEvents = 0;
    eng::GameObject* go = nullptr;
    GameOverUIE* screen = nullptr;
    GameOverAnimation* animation = nullptr;
};

TEST_F(GameOver, EachStarCountShowsItsTitleButtonsJingleStarsRaysAndConfetti) {
    struct Case {
        int given;
        int shown;
    };
    // The last two cases lie outside the range and must behave just like 0 and 3, apart from one
    // log line.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{-2, 0}, Case{5, 3}}) {
        SCOPED_TRACE("stars " + std::to_string(c.given));
        // All cases share one fixture, so the jingles and log lines of the case before have to go
        // first.
        jingles.played.clear();
        world.lines.clear();
        Build();
        screen->OnStarsCalculated(c.given);
        screen->OnGameOver();
        Run(GameOverUIE::kGameOverDelay - 0.1f);
        EXPECT_FALSE(screen->IsShown()) << "the screen waits 0.7 s after game over";
        EXPECT_TRUE(jingles.played.empty());
        Run(3.1f);
        const bool win = c.shown > 0;
        // Checks both directions: a clamped count must be logged and a valid one must not. For 5
        // the line ends "is outside 0 to 3, clamped to 3".
        EXPECT_EQ(c.given != c.shown,
                  world.Logged("GameOverUIE.OnStarsCalculated: star count " + std::to_string(c.given) +
                               " is outside 0 to 3, clamped to " + std::to_string(c.shown)));
        // Exactly one jingle for the screen, however many stars are punched in.
        ASSERT_EQ(jingles.played.size(), 1u);
        EXPECT_EQ(jingles.played[0], win ? SoundManagerLink::kVictoryJingle : SoundManagerLink::kFailJingle);
        EXPECT_EQ(Child("Panel/Buttons/Next")->activeSelf(), win);
        // With one or two stars both buttons are offered, with none only Try Again, and with three
        // only Next.
        EXPECT_EQ(Child("Panel/Buttons/TryAgain")->activeSelf(), c.shown < 3);
        EXPECT_EQ(Child("Panel/WinTitle")->GetComponent<eng::Image>()->enabled(), win);
        EXPECT_EQ(Child("Panel/LoseTitle")->GetComponent<eng::Image>()->enabled(), !win);
        EXPECT_FLOAT_EQ(Alpha("Panel/WinRibbon"), win ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(Alpha("Panel/LoseRibbon"), win ? 0.0f : 1.0f);
        EXPECT_EQ(animation->PunchedStars(), c.shown);
        for (int i = 0; i < 3; ++i) {
            const std::string star = "Panel/Star" + std::to_string(i) + "/Fill";
            EXPECT_FLOAT_EQ(Alpha(star), i < c.shown ? 1.0f : 0.0f) << star;
            // A star that was not won has its fill switched off as well as transparent.
            EXPECT_EQ(Child(star)->GetComponent<eng::Image>()->enabled(), i < c.shown) << star;
            EXPECT_FLOAT_EQ(Child("Panel/Star" + std::to_string(i))->transform().localScale().x, 1.0f)
                << "a punch ends where it started";
        }
        EXPECT_EQ(animation->AreRaysTurning(), win);
        EXPECT_NEAR(Alpha("Rays"), win ? GameOverAnimation::kRaysAlpha : 0.0f, 1e-4f);
        EXPECT_EQ(animation->IsConfettiShown(), win);
        EXPECT_EQ(Child("Confetti")->activeSelf(), win);
        EXPECT_TRUE(screen->ButtonsAnswer());
        EXPECT_FLOAT_EQ(animation->MenuCG()->alpha, 1.0f);
        // The old screen is removed and two frames run before the next case builds its own.
        eng::Destroy(go);
        Run(0.02f);
    }
}

TEST_F(GameOver, TheButtonsAnswerOnlyAfterTheirDelay) {
    Build();
    screen->OnStarsCalculated(2);
    screen->OnGameOver();
    // This is 0.5 s into the first phase, so the screen shows but its buttons have 0.7 s still to
    // wait.
    Run(GameOverUIE::kGameOverDelay + 0.5f);
    ASSERT_TRUE(screen->IsShown());
    EXPECT_FALSE(screen->ButtonsAnswer()) << "1.2 s of first phase before the screen takes taps";
    // Brings the first phase to 1.5 s, past the 1.2 s the buttons wait.
    Run(1.0f);
    EXPECT_TRUE(screen->ButtonsAnswer());
}

TEST_F(GameOver, NextWithTwoStarsAddsExactlyTwoOneAtEachArrivalWithAnEventEach) {
    Build();
    Show(2);
    // Money is a running total, so every check below is made against the amount held before the
    // press.
    const int start = GameInfo::User::Money();
    int finished = 0, nexts = 0;
    screen->onFlightFinished.Add(this, [&] { ++finished; });
    screen->onNextPressed.Add(this, [&] { ++nexts; });
    std::vector<int> moneyAtArrival;
    // Reads the money from inside the arrival event. The values start + 1 and start + 2 show that
    // each unit is already added when the event is raised.
    animation->onStarArrived.Add(this, [&](int32_t) { moneyAtArrival.push_back(GameInfo::User::Money()); });

    screen->OnNextLevelPressed();
    screen->OnNextLevelPressed();  // twice
    // The first press has made the choice. Had this one counted, it would have asked for a scene
    // and left a log line.
    screen->OnTryAgainPressed();   // and the other button together
    EXPECT_FALSE(world.Logged("couldn't be loaded")) << "Try Again after Next loads nothing";
    EXPECT_FALSE(screen->ButtonsAnswer());
    Run(0.5f);
    EXPECT_EQ(GameInfo::User::Money(), start) << "nothing before the first star arrives";
    // Brings the flight to 0.6 s: the first star lands between 0.5 and 0.6 s, with the second
    // still to come.
    Run(0.1f);
    EXPECT_EQ(GameInfo::User::Money(), start + 1);
    EXPECT_EQ(currencyEvents, 1);
    EXPECT_EQ(finished, 0) << "the way on waits for the last star";
    Run(3.0f);
    EXPECT_EQ(GameInfo::User::Money(), start + 2);
    EXPECT_EQ(currencyEvents, 2);
    EXPECT_EQ((std::vector<int>{start + 1, start + 2}), moneyAtArrival);
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(animation->MenuCG()->alpha, 0.0f) << "the screen is reset to hidden after the flight";
    screen->OnNextLevelPressed();
    Run(3.0f);
    EXPECT_EQ(GameInfo::User::Money(), start + 2) << "a press after the flight adds nothing";
    EXPECT_EQ(finished, 1);
    // These listeners hold references to local variables of the test, so they have to be removed
    // before it returns.
    screen->onFlightFinished.Remove(this);
    screen->onNextPressed.Remove(this);
    animation->onStarArrived.Remove(this);
}

TEST_F(GameOver, TryAgainSetsTheRestartFlagAndLoadsTheLevelSceneOnce) {
    Build();
    Show(1);
    screen->OnTryAgainPressed();
    screen->OnTryAgainPressed();
    // Next is on offer with one star, so it is the choice already made, not the star count, that
    // turns it away.
    screen->OnNextLevelPressed();
    EXPECT_TRUE(GameInfo::Game::IsRestart);
    // The test engine has no scene list: the one request is refused with the engine's line.
    EXPECT_EQ(world.CountLogged("Scene 'Silicone_Mixing' couldn't be loaded"), 1);
    Run(3.0f);
    EXPECT_EQ(currencyEvents, 0) << "no star flies after Try Again";
}

TEST_F(GameOver, NoTryAgainOnThreeStarsAndNoNextOnNone) {
    Build();
    Show(3);
    screen->OnTryAgainPressed();
    // With three stars the press is refused before it has any effect: no restart flag, and the
    // choice stays open.
    EXPECT_FALSE(GameInfo::Game::IsRestart);
    EXPECT_FALSE(screen->IsChoiceMade());
    eng::Destroy(go);
    Run(0.02f);
    // Build points go, screen and animation at the new screen; the old ones went with the
    // destroyed object.
    Build();
    Show(0);
    const int start = GameInfo::User::Money();
    screen->OnNextLevelPressed();
    // Long enough for a flight to land all its stars, had one started.
    Run(4.0f);
    EXPECT_FALSE(screen->IsChoiceMade());
    EXPECT_EQ(GameInfo::User::Money(), start);
}

TEST_F(GameOver, NextDuringTheStarPunchesStillFliesEveryWonStar) {
    Build();
    screen->OnStarsCalculated(3);
    screen->OnGameOver();
    Run(GameOverUIE::kGameOverDelay + 0.5f);  // one star punched in so far
    ASSERT_LT(animation->PunchedStars(), 3);
    const int start = GameInfo::User::Money();
    // Called directly because the buttons do not answer this early in the first phase.
    animation->SecondPhase();
    Run(5.0f);
    // All three are paid although fewer were punched in: the flight goes by the stars won, not by
    // those shown so far.
    EXPECT_EQ(GameInfo::User::Money(), start + 3);
    EXPECT_EQ(animation->ArrivedStars(), 0) << "reset after the flight";
}

TEST_F(GameOver, StartingTheAnimationAgainMidFlightResetsEveryStar) {
    Build();
    eng::Transform* parents[3];
    eng::Vector2 positions[3];
    // Taken before anything plays, since a flight changes a star's parent and position.
    for (int i = 0; i < 3; ++i) {
        parents[i] = animation->StarRT(i)->transform().parent();
        positions[i] = animation->StarRT(i)->anchoredPosition();
    }
    Show(3);
    animation->SecondPhase();
    Run(0.8f);  // the first star has arrived, the second flies
    ASSERT_EQ(animation->ArrivedStars(), 1);
    // The second star hangs under another parent now, so the reset has real work to undo.
    ASSERT_NE(animation->StarRT(1)->transform().parent(), parents[1]);
    // No frame runs between this call and the checks, so the reset must be complete when it
    // returns.
    animation->StartAnimation(3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("star " + std::to_string(i));
        eng::RectTransform* star = animation->StarRT(i);
        EXPECT_EQ(star->transform().parent(), parents[i]);
        EXPECT_NEAR(star->anchoredPosition().x, positions[i].x, 1e-3f);
        EXPECT_NEAR(star->anchoredPosition().y, positions[i].y, 1e-3f);
        EXPECT_NEAR(star->transform().localScale().x, 1.0f, 1e-5f);
        EXPECT_NEAR(star->transform().localEulerAngles().z, 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(animation->StarFill(i)->color.a, 0.0f);
    }
    EXPECT_FALSE(animation->IsFlying());
    EXPECT_EQ(animation->ArrivedStars(), 0);
    // Read after the first arrival, so the unit that star earned is already counted in it.
    const int money = GameInfo::User::Money();
    Run(4.0f);
    EXPECT_EQ(GameInfo::User::Money(), money) << "the stopped flight adds nothing more";
    // The restarted first phase plays to its end with all three stars punched in again. No second
    // phase was asked for, so no star flies and the money stays.
    EXPECT_EQ(animation->PunchedStars(), 3);
}

// The flow comes before the screen in the level scene: its creation hook sees the flag that the
// screen's creation hook then clears.
TEST_F(GameOver, TheLevelFlowReadsTheRestartFlagBeforeTheScreenClearsIt) {
    // Set before the scene is made, because both hooks run while it is being created.
    GameInfo::Game::IsRestart = true;
    eng::json scene = {
        {"name", "Level"},
        {"children", {{{"name", "LevelFlow"}, {"components", {{{"type", "LevelFlow"}}}}}, Screen()}}};
    // LevelFlow is the first child and the screen the second, and the order of their hooks follows
    // from that. Swapped, the flow would find the flag already cleared.
    eng::GameObject* level = Make(scene);
    silicone::LevelFlow* flow = level->GetComponentInChildren<silicone::LevelFlow>();
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(flow->IsRestart());
    EXPECT_FALSE(GameInfo::Game::IsRestart);
}

// Home and the screen's buttons share the flow's one way out: after Home, neither Try Again nor Next
// does anything.
TEST_F(GameOver, AfterHomeNeitherTryAgainNorNextLeavesAgain) {
    eng::json scene = {
        {"name", "Level"},
        {"children", {{{"name", "LevelFlow"}, {"components", {{{"type", "LevelFlow"}}}}}, Screen()}}};
    eng::GameObject* level = Make(scene);
    silicone::LevelFlow* flow = level->GetComponentInChildren<silicone::LevelFlow>();
    // Build is not used here, so go stays null and the helpers that look up children by path
    // cannot be used in this test.
    screen = level->GetComponentInChildren<GameOverUIE>();
    ASSERT_TRUE(flow && screen);
    Run(0.05f);
    screen->OnStarsCalculated(1);
    screen->OnGameOver();
    // Covers the 0.7 s delay and the 1.2 s before the buttons answer, with about a second to
    // spare.
    Run(3.0f);
    ASSERT_TRUE(screen->ButtonsAnswer());
    // Cleared so that the counts below hold only the scene requests made from here on.
    world.lines.clear();
    flow->OnHomePressed();
    flow->OnHomePressed();
    EXPECT_EQ(world.CountLogged("couldn't be loaded"), 1) << "one scene change for Home, once";
    screen->OnTryAgainPressed();
    screen->OnNextLevelPressed();
    Run(3.0f);
    EXPECT_EQ(world.CountLogged("couldn't be loaded"), 1);
    // Try Again is turned away before it sets the flag, so a later level would not take itself for
    // a restart.
    EXPECT_FALSE(GameInfo::Game::IsRestart);
    EXPECT_FALSE(screen->IsChoiceMade());
    EXPECT_EQ(currencyEvents, 0);
}

// A single star: it pops up to its size, flies into the target after its delay, and its arrival adds
// one unit with one currency event and its own end event; the star goes back hidden to its place,
// while the target's punch plays on to its end rather than being cut off by that reset.
TEST_F(GameOver, ASingleStarPopsUpFliesInAddsOneAndGoesBackWhileTheTargetPunchPlaysOn) {
    eng::json star = {{"name", "Star"}, {"components", {Rect(30, 40, 100, 100), Img("starImage")}}};
    star["components"][0]["id"] = "star";
    eng::json target = {{"name", "Target"}, {"components", {Rect(0, 0, 80, 80), Img("targetImage")}}};
    target["components"][0]["id"] = "target";
    // The star lies under the object that animates it and the target under a holder at (200, 300),
    // so the flight crosses from one parent to another.
    eng::json root = {
        {"name", "Reward"},
        {"components", {{{"type", "RectTransform"}}}},
        {"children",
         {{{"name", "Single"},
           {"components",
            {Rect(0, 0),
             {{"type", "StarAnimation"},
              {"fields", {{"_starRT", Ref("star")}, {"_targetRT", Ref("target")}, {"_moveDelay", 0.5}}}}}},
           {"children", {star}}},
          {{"name", "Holder"}, {"components", {Rect(200, 300)}}, {"children", {target}}}}}};
    eng::GameObject* reward = Make(root);
    auto* single = reward->transform().Find("Single")->gameObject().GetComponent<silicone::StarAnimation>();
    // Kept as a reference because the path stops matching once the star has moved under the
    // target's parent.
    eng::Transform& starT = reward->transform().Find("Single/Star")->gameObject().transform();
    eng::Transform& targetT = reward->transform().Find("Holder/Target")->gameObject().transform();
    eng::Transform* home = starT.parent();
    Run(0.05f);
    EXPECT_FLOAT_EQ(starT.localScale().x, 0.0f) << "hidden until it is won";
    int ended = 0;
    single->OnAnimationEndedEvent().AddListener(this, [&] { ++ended; });
    const int start = GameInfo::User::Money();
    single->StartAnimation();
    // Ends just before the move delay of 0.5 s: the star has its full size and has not left its
    // parent.
    Run(0.45f);
    EXPECT_NEAR(starT.localScale().x, 1.0f, 1e-3f) << "popped up to its recorded size";
    EXPECT_EQ(starT.parent(), home);
    // 0.75 s after the start: the star is on its way, and nothing is paid before it lands.
    Run(0.3f);
    EXPECT_EQ(starT.parent(), targetT.parent()) << "flying inside the target's parent";
    EXPECT_EQ(GameInfo::User::Money(), start);
    // 1.15 s after the start: the star has landed, paid its unit, raised its end event and gone
    // home.
    Run(0.4f);
    EXPECT_EQ(GameInfo::User::Money(), start + 1);
    EXPECT_EQ(currencyEvents, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(starT.parent(), home);
    EXPECT_FLOAT_EQ(starT.localScale().x, 0.0f);
    // Home is the anchored position of (30, 40) given in the data, restored after the change of
    // parent and back.
    EXPECT_NEAR(starT.localPosition().x, 30.0f, 1e-3f);
    EXPECT_NEAR(starT.localPosition().y, 40.0f, 1e-3f);
    EXPECT_TRUE(single->IsTargetPunching()) << "the reset leaves the target's punch running";
    Run(0.5f);
    EXPECT_FALSE(single->IsTargetPunching());
    EXPECT_NEAR(targetT.localScale().x, 1.0f, 1e-5f) << "the punch ends at rest";
    // Waits well past the end of both animations, to show that neither the reset nor the end of
    // the punch pays again.
    Run(2.0f);
    EXPECT_EQ(GameInfo::User::Money(), start + 1) << "one star, one unit";
    // The listener refers to the local counter, so it is taken off before that goes out of scope.
    single->OnAnimationEndedEvent().RemoveListener(this);
}

}  // namespace
