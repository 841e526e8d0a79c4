/*
 * Feeds script text to ScriptDriver over a small scene and checks the status it returns, the text
 * it prints and what happened in the engine. A script that runs through gives 0, a script error
 * gives 2, and a quit or a signal gives its own status. The fixture keeps one engine and one
 * output buffer for the whole test, while Run makes a new driver per call, so frames and text add
 * up between runs unless a test clears the text. Small components stand in for game objects: they
 * count presses, record the pointer, or raise a quit or a signal while frames advance.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "app/LoadingUIE.h"
#include "main/ScriptDriver.h"
#include "platform/codecs.h"
#include "platform/physics.h"
#include "platform/services.h"
#include "tests/store/TempDir.h"

using namespace eng;

namespace {

// The target of the selector tests, with an integer, a colour and an object reference to get and
// set. Presses are counted in OnMouseDown, so a tap can be told from a tap that went elsewhere.
class Button : public Component {
    ENG_COMPONENT(Button, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        // The name given here is the one scripts use after a selector and the one a dump prints.
        t.Field("presses", &Button::presses);
        t.Field("machineID", &Button::machineID);
        t.Field("tint", &Button::tint);
        t.Field("link", &Button::link);
    }
    int presses = 0;
    int machineID = 0;
    Color tint = Color::white();
    Ref<GameObject> link;
    int framesSeen = 0;
    void OnMouseDown() override { ++presses; }
    void Update() override { ++framesSeen; }
};
ENG_REGISTER(Button)

// Records where the pointer is while it is held.
class Tracker : public Component {
    ENG_COMPONENT(Tracker, Component)
public:
    template <class B>
    static void Reflect(B&) {}
    std::vector<Vector2> seen;
    bool held = false;
    void OnMouseDown() override { held = true; }
    void OnMouseUp() override { held = false; }
    void Update() override {
        // Adds one sample per held frame. The press comes before Update within a frame, so the
        // first sample is the position of the press itself.
        if (held) seen.push_back(engine().input.mousePosition());
    }
};
ENG_REGISTER(Tracker)

class Quitter : public Component {
    ENG_COMPONENT(Quitter, Component)
public:
    template <class B>
    static void Reflect(B&) {}
    void OnApplicationPause(bool p) override {
        // Quits only when the pause begins; the call with false, on resuming, does nothing.
        if (p) engine().app.Quit(3);
    }
};
ENG_REGISTER(Quitter)

class Driver : public ::testing::Test {
protected:
    // Builds the scene "Game" with a root "Machines" that has three children, Machine0 to
    // Machine2, each with a Button whose machineID equals its index. A second root, "Plain", has
    // no Button and no collider, for the cases where a press must be refused.
    void SetUp() override {
        Scene* s = engine.scenes.CreateScene("Game");
        GameObject* machines = GameObject::CreateInScene("Machines", *s);
        for (int i = 0; i < 3; ++i) {
            GameObject* m = GameObject::Create("Machine" + std::to_string(i), &machines->transform());
            m->AddComponent<Button>()->machineID = i;
        }
        GameObject::CreateInScene("Plain", *s);
    }
    int Run(const std::string& script) {
        std::istringstream in(script);
        // At 120 frames a second, script times turn into frame counts: 0.25 seconds is 30 frames.
        silicone::ScriptDriver d(engine, 120.0f, out);
        return d.Run(in);
    }
    Button* B(int i) {
        // Goes through the scene tree rather than the driver's selectors, so a fault in the
        // selectors cannot hide itself in the check.
        return engine.scenes.GetActiveScene()->FindRoot("Machines")->transform().GetChild(i)->gameObject().GetComponent<Button>();
    }
    Engine engine;
    std::ostringstream out;
};

}  // namespace

TEST_F(Driver, SelectorsGetAndSet) {
    // A path may start with the scene's name or with a root object. "#Button" takes the first
    // match, ":2" the one at index 2 counted from 0, and "[machineID=1]" the one whose field has
    // that value.
    EXPECT_EQ(Run("get Game/Machines/Machine1 machineID\n"
                  "get Machines/Machine2 Button.machineID\n"
                  "get #Button machineID\n"
                  "get #Button:2 machineID\n"
                  "get #Button[machineID=1] presses\n"
                  "set #Button[machineID=1] tint {\"r\":0.5,\"g\":1,\"b\":0,\"a\":1}\n"
                  "get #Button:1 tint\n"
                  "set Game/Machines/Machine0 link \"Game/Plain\"\n"
                  "get Game/Machines/Machine0 link\n"
                  "get Game/Plain position\n"),
              0);
    // Each reply repeats the selector as it was written. Colour parts are floats, so the 1 that
    // was set comes back as 1.0, and a reference is printed as the object's path.
    EXPECT_EQ(out.str(),
              "Game/Machines/Machine1.machineID = 1\n"
              "Machines/Machine2.Button.machineID = 2\n"
              "#Button.machineID = 0\n"
              "#Button:2.machineID = 2\n"
              "#Button[machineID=1].presses = 0\n"
              "#Button:1.tint = {\"r\":0.5,\"g\":1.0,\"b\":0.0,\"a\":1.0}\n"
              "Game/Machines/Machine0.link = \"Game/Plain\"\n"
              "Game/Plain.position = {\"x\":0.0,\"y\":0.0,\"z\":0.0}\n");
}

TEST_F(Driver, WaitsAndTapsAdvanceFrames) {
    EXPECT_EQ(Run("wait 0.5\nframes 10\ntap-direct Game/Machines/Machine2\n"), 0);
    // 0.5 seconds at 120 a second is 60 frames, then 10, and the tap takes one more.
    EXPECT_EQ(engine.time.frameCount, 60 + 10 + 1);
    EXPECT_EQ(B(2)->presses, 1);
    EXPECT_EQ(B(0)->presses, 0);
}

TEST_F(Driver, BadLinesStopWithLineNumberAndReason) {
    // The message needs to be only a part of the output, so some cases leave out the line number
    // or the end of the text.
    struct Case {
        std::string script;
        const char* message;
    } cases[] = {
        {"echo ok\nfly away\n", "script error: line 2: unknown command 'fly'"},
        {"get Game/Nowhere presses\n", "script error: line 1: no such object: Game/Nowhere"},
        {"get #Ghost presses\n", "script error: line 1: selector #Ghost: no component type Ghost"},
        {"get #Button[machineID=9] presses\n", "no object carries a matching Button"},
        {"get #Button nope\n", "script error: line 1: selector #Button: no component declares field nope"},
        {"set #Button presses \"three\"\n", "script error: line 1: set #Button presses: expected integer"},
        {"set #Button tint {\"r\": \"x\"}\n", "expected colour {r,g,b,a}"},
        {"set #Button presses {oops\n", "is not JSON (expected integer)"},
        {"tap Game/Plain\n", "script error: line 1: tap: Game/Plain cannot take a press"},
        {"tap-direct Game/Plain\n",
         "script error: line 1: tap-direct Game/Plain: the object cannot take a press"},
        {"wait soon\n", "script error: line 1: wait: expected seconds"},
        {"# comment\n\n   # indented comment\nfocus sideways\n", "script error: line 4: focus: expected on or off"},
        // Numbers: finite, non-negative decimals of the expected kind, within an hour of game time.
        {"wait nan\n", "wait: expected seconds"},
        {"wait inf\n", "wait: expected seconds"},
        {"wait -1\n", "wait: expected seconds"},
        {"wait 1abc\n", "wait: expected seconds"},
        {"wait 0x10\n", "wait: expected seconds"},
        {"wait 1e15\n", "wait: expected seconds"},
        {"wait 3600.5\n", "wait: 3600.5 seconds is more than the 3600 a line may take"},
        {"frames -5\n", "frames: expected a frame count"},
        {"frames 1e3\n", "frames: expected a frame count"},
        {"frames 2.5\n", "frames: expected a frame count"},
        {"frames 0x7fffffff\n", "frames: expected a frame count"},
        {"frames 432001\n", "frames: 432001 frames is more than the 432000 a line may take"},
        {"drag Game/Machines/Machine0 1 2 7200\n", "drag: 7200 seconds is more than the 3600"},
        {"drag Game/Machines/Machine0 1 2 nan\n", "drag: expected seconds"},
        {"wait-scene\n", "wait-scene: expected NAME [SECONDS]"},
        {"wait-scene Game 1 2\n", "wait-scene: expected NAME [SECONDS]"},
        {"wait-scene Game soon\n", "wait-scene: expected seconds"},
        {"wait-scene Shop 0.5\n", "wait-scene: Shop did not show within 60 frames (active: Game)"},
        // Extra words and unknown key names.
        {"tap-screen 10 20 30\n", "tap-screen: expected X Y"},
        {"tap-screen 10 2x\n", "tap-screen: expected X Y"},
        {"drag Game/Machines/Machine0 1 2 0.1 now\n", "drag: expected SEL X Y SECONDS"},
        {"pause now\n", "pause: expected nothing after it, got 'now'"},
        {"resume 1\n", "resume: expected nothing after it"},
        {"quit please\n", "quit: expected nothing after it"},
        {"key Space Space\n", "key: expected one key name"},
        {"key \xff\n", "key: expected one key name"},
        {"key Spacebar\n", "key: expected one key name"},
        // Values: nesting is limited, and a " # " inside a JSON text is no comment.
        {"set #Button presses " + std::string(100000, '[') + "\n", "nested at most 256 levels deep"},
        {"set #Button presses 1e400\n", "a number within the range of a double"},
    };
    for (const Case& c : cases) {
        out.str("");
        // The script is cut to 80 characters in the failure text because one case holds 100000
        // brackets.
        EXPECT_EQ(Run(c.script), 2) << c.script.substr(0, 80);
        EXPECT_NE(out.str().find(c.message), std::string::npos) << "got: " << out.str() << "wanted: " << c.message;
    }
}

// wait-scene waits for the scene to be the active one and for every loading screen to let presses
// through; the active scene with no loading screen goes on at once.
TEST_F(Driver, WaitSceneGoesOnOnceTheSceneIsActiveAndNoLoadingScreenBlocks) {
    EXPECT_EQ(Run("wait-scene Game\n"), 0);
    // The scene is active already, so the line uses no frame at all.
    EXPECT_EQ(engine.time.frameCount, 0);
    GameObject* screen = GameObject::Create("Loading");
    auto* group = screen->AddComponent<CanvasGroup>();
    screen->AddComponent<silicone::LoadingUIE>();
    // This flag is what makes the loading screen count as blocking. The scene is active
    // throughout, so the wait below can time out only because of the screen.
    group->blocksRaycasts = true;
    out.str("");
    // 0.25 seconds at 120 a second gives the limit of 30 frames named in the message.
    EXPECT_EQ(Run("wait-scene Game 0.25\n"), 2);
    EXPECT_NE(out.str().find("Game did not show within 30 frames"), std::string::npos) << out.str();
    // The loading object is still there; letting presses through is enough for the wait to end.
    group->blocksRaycasts = false;
    EXPECT_EQ(Run("wait-scene Game\n"), 0);
}

TEST_F(Driver, GameQuitEndsTheRunWithItsStatus) {
    GameObject::Create("Q")->AddComponent<Quitter>();
    // The pause line reaches Quitter, which asks to quit with 3. The driver must return that
    // status and not run the echo.
    EXPECT_EQ(Run("pause\necho never\n"), 3);
    EXPECT_EQ(out.str().find("never"), std::string::npos);
}

TEST_F(Driver, DumpPrintsScenesObjectsAndFields) {
    EXPECT_EQ(Run("dump\n"), 0);
    const json j = json::parse(out.str());
    ASSERT_EQ(j[0]["scene"], "Game");
    // Index 0 is Machines, the root created first, and child 1 is Machine1.
    const json& m1 = j[0]["objects"][0]["children"][1];
    EXPECT_EQ(m1["name"], "Machine1");
    EXPECT_EQ(m1["components"][0]["$type"], "Button");
    EXPECT_EQ(m1["components"][0]["machineID"], 1);
    // "enabled" is dumped too, although Button does not list it in Reflect.
    EXPECT_EQ(m1["components"][0]["enabled"], true);
}

// A component field named "type" is dumped beside the component's type, not over it.
class Labelled : public Component {
    ENG_COMPONENT(Labelled, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("type", &Labelled::type);
        t.Field("label", &Labelled::label);
    }
    int type = 2;
    std::string label;
};
ENG_REGISTER(Labelled)

TEST_F(Driver, DumpKeepsTheTypeBesideAFieldNamedType) {
    GameObject::Create("L")->AddComponent<Labelled>();
    EXPECT_EQ(Run("dump Game/L\n"), 0);
    // With a selector, dump prints that one object, not the array of scenes, so the components are
    // at the top level.
    const json j = json::parse(out.str());
    EXPECT_EQ(j["components"][0]["$type"], "Labelled");
    EXPECT_EQ(j["components"][0]["type"], 2);
}

TEST_F(Driver, CommentsStartOnlyOutsideJsonTexts) {
    auto* l = GameObject::Create("L")->AddComponent<Labelled>();
    // The first # is inside the quoted text and belongs to the value. The ones after the closing
    // quote and after the 3 start comments, which must not reach the JSON parser.
    EXPECT_EQ(Run("set Game/L label \"a # b\"  # the label\nset Game/L type 3 # three\n"), 0) << out.str();
    EXPECT_EQ(l->label, "a # b");
    EXPECT_EQ(l->type, 3);
}

TEST_F(Driver, KeysGoInUnderTheWindowsNames) {
    EXPECT_EQ(Run("key space\nkey G\n"), 0) << out.str();
    // Each key line takes one frame, and both a lower-case and an upper-case name are accepted.
    EXPECT_EQ(engine.time.frameCount, 2);
}

// Raises a signal number in the flag the driver watches, at a given frame.
class Signaller : public Component {
    ENG_COMPONENT(Signaller, Component)
public:
    template <class B>
    static void Reflect(B&) {}
    // Not owned. It must be set before the frame counter reaches atFrame, since Update writes
    // through it without a null check.
    volatile std::sig_atomic_t* flag = nullptr;
    int atFrame = 0;
    void Update() override {
        // Writes the number into the flag and raises no real signal, so the test process itself is
        // not interrupted.
        if (engine().time.frameCount == atFrame) *flag = SIGTERM;
    }
};
ENG_REGISTER(Signaller)

TEST_F(Driver, ASignalStopsALongWaitThroughTheQuitPath) {
    volatile std::sig_atomic_t signal = 0;
    auto* s = GameObject::Create("S")->AddComponent<Signaller>();
    s->flag = &signal;
    s->atFrame = 30;
    // 3000 seconds would be 360000 frames, so an end near frame 30 shows that the flag is looked
    // at during the wait and not only between lines.
    std::istringstream in("wait 3000\necho never\n");
    silicone::ScriptDriver d(engine, 120.0f, out);
    d.SetInterrupt(&signal);
    // 128 plus the signal number, as shells report a process ended by a signal: 143 for SIGTERM,
    // which is 15.
    EXPECT_EQ(d.Run(in), 128 + SIGTERM);
    EXPECT_TRUE(engine.app.quitRequested());
    // The flag goes up in frame 30, which leaves room for one frame more at most.
    EXPECT_LE(engine.time.frameCount, 31);
    EXPECT_NE(out.str().find("script stopped by signal 15"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("never"), std::string::npos);
}

TEST_F(Driver, DragPressesThroughPickingWhereTheObjectIsSeenAndEndsWhereAsked) {
    // The drag finds its target by casting a ray at colliders, so the physics system has to be in
    // place first.
    PhysicsSystem::Install(engine);
    // A flat view: screen = 10 x world, rays straight into the screen.
    engine.input.SetWorldToScreenProvider([](const Vector3& w, Vector2& s) {
        s = Vector2(w.x * 10.0f, w.y * 10.0f);
        return true;
    });
    // The reverse of the projection above: pixel (30, 40) gives a ray through world (3, 4). It
    // starts at z = -10 and runs towards larger z, so of two boxes in line the one with the
    // smaller z is hit first.
    engine.input.SetScreenRayProvider([](Vector2 s, Vector3& o, Vector3& d) {
        o = Vector3(s.x / 10.0f, s.y / 10.0f, -10.0f);
        d = Vector3(0, 0, 1);
        return true;
    });
    GameObject* knife = GameObject::Create("Knife");
    // World (3, 4) is seen at pixel (30, 40), where the press is expected.
    knife->transform().SetPosition({3, 4, 0});
    knife->AddComponent<BoxCollider>();
    auto* t = knife->AddComponent<Tracker>();
    EXPECT_EQ(Run("frames 1\ndrag Game/Knife 100 200 0.1\n"), 0) << out.str();
    // 0.1 seconds at 120 a second is about 12 frames; asking for 10 leaves a little room for how
    // the ends are counted.
    ASSERT_GE(t->seen.size(), 10u);
    EXPECT_NEAR(t->seen.front().x, 30.0f, 1e-3);  // the press frame: where the object is seen
    EXPECT_NEAR(t->seen.front().y, 40.0f, 1e-3);
    EXPECT_NEAR(t->seen.back().x, 100.0f, 1e-3);
    // The script gives 200 from the top, while the engine's pointer counts from the bottom, so the
    // expected value is the height less 200.
    EXPECT_NEAR(t->seen.back().y, static_cast<float>(Screen::height()) - 200.0f, 1e-3)
        << "Y counts from the top";
    EXPECT_FALSE(t->held);

    // Covered, the drag is refused (and its press let go); with no collider, it cannot start.
    GameObject* cover = GameObject::Create("Cover");
    // Same x and y as the knife but at z = -2, nearer to the start of the ray, so the press lands
    // on the cover.
    cover->transform().SetPosition({3, 4, -2});
    cover->AddComponent<BoxCollider>();
    EXPECT_EQ(Run("drag Game/Knife 100 200 0.1\n"), 2);
    EXPECT_NE(out.str().find("drag: Game/Knife is covered by Game/Cover (at 30, "), std::string::npos) << out.str();
    // A press left down after the refusal would carry over into the next line or run.
    EXPECT_FALSE(t->held);
    EXPECT_EQ(Run("drag Game/Plain 100 200 0.1\n"), 2);
    EXPECT_NE(out.str().find("drag: Game/Plain cannot take a press"), std::string::npos) << out.str();
}

namespace {

void WriteFile(const std::filesystem::path& p, const std::string& text) {
    // An ofstream does not create folders, so lib/parts has to be made first.
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before a test opens it.
    std::ofstream(p) << text;
}

}  // namespace

TEST_F(Driver, IncludeRunsAFileRelativeToTheIncludingScriptInPlace) {
    const eng::test::TempDir dir("driver-include");
    WriteFile(dir / "main.txt", "echo one\ninclude lib/toy.txt\necho four\n");
    // The path is taken from the folder of the file that holds the line: parts/press.txt inside
    // lib/toy.txt means lib/parts/press.txt.
    WriteFile(dir / "lib/toy.txt", "# a recipe\necho two\ninclude parts/press.txt\n");
    WriteFile(dir / "lib/parts/press.txt", "tap-direct Game/Machines/Machine1\necho three\n");
    std::ifstream in(dir / "main.txt");
    silicone::ScriptDriver d(engine, 120.0f, out);
    // The second argument tells the driver where the script lies; the stream alone carries no path
    // to resolve includes from.
    EXPECT_EQ(d.Run(in, (dir / "main.txt").string()), 0) << out.str();
    // An included file runs at the place of its line, and the including script then goes on, so
    // "four" comes last.
    EXPECT_EQ(out.str(), "one\ntwo\nthree\nfour\n");
    EXPECT_EQ(B(1)->presses, 1);
}

TEST_F(Driver, AMissingIncludeACycleOrAnErrorInsideStopTheScriptSayingWhere) {
    const eng::test::TempDir dir("driver-include-errors");
    WriteFile(dir / "a.txt", "echo a\ninclude b.txt\n");
    WriteFile(dir / "b.txt", "\ninclude a.txt\n");
    // The bad command is in the middle, to show that neither the rest of this file nor the line
    // after the include in main.txt is run.
    WriteFile(dir / "bad.txt", "echo fine\nfrobnicate\necho never\n");
    struct Case {
        std::string script, message;
    } cases[] = {
        {"include nowhere.txt\n", "script error: line 1: include nowhere.txt: no such file ("},
        {"include\n", "script error: line 1: include: expected FILE"},
        {"echo x\ninclude a.txt\n",
         "script error: line 2: include a.txt: line 2: include b.txt: line 2: include a.txt: an include cycle ("},
        {"include bad.txt\necho after\n",
         "script error: line 1: include bad.txt: line 2: unknown command 'frobnicate'"},
    };
    for (const Case& c : cases) {
        out.str("");
        // Overwrites main.txt for each case, so it has to come before the stream below is opened.
        WriteFile(dir / "main.txt", c.script);
        std::ifstream in(dir / "main.txt");
        silicone::ScriptDriver d(engine, 120.0f, out);
        EXPECT_EQ(d.Run(in, (dir / "main.txt").string()), 2) << c.script;
        EXPECT_NE(out.str().find(c.message), std::string::npos) << c.script << " printed:\n" << out.str();
        EXPECT_EQ(out.str().find("never"), std::string::npos);
        EXPECT_EQ(out.str().find("after"), std::string::npos);
    }
}
