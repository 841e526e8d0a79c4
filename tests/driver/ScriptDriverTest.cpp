#include <gtest/gtest.h>

#include <sstream>

#include "main/ScriptDriver.h"
#include "platform/codecs.h"
#include "platform/services.h"

using namespace eng;

namespace {

class Button : public Component {
    ENG_COMPONENT(Button, Component)
public:
    template <class B>
    static void Reflect(B& t) {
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
        if (p) engine().app.Quit(3);
    }
};
ENG_REGISTER(Quitter)

class Driver : public ::testing::Test {
protected:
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
        silicone::ScriptDriver d(engine, 120.0f, out);
        return d.Run(in);
    }
    Button* B(int i) {
        return engine.scenes.GetActiveScene()->FindRoot("Machines")->transform().GetChild(i)->gameObject().GetComponent<Button>();
    }
    Engine engine;
    std::ostringstream out;
};

}  // namespace

TEST_F(Driver, SelectorsGetAndSet) {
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
    EXPECT_EQ(engine.time.frameCount, 60 + 10 + 1);
    EXPECT_EQ(B(2)->presses, 1);
    EXPECT_EQ(B(0)->presses, 0);
}

TEST_F(Driver, BadLinesStopWithLineNumberAndReason) {
    struct Case {
        const char* script;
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
        {"# comment\n\n   # indented comment\nfocus sideways\n",
         "script error: line 4: focus: expected on or off"},
    };
    for (const Case& c : cases) {
        out.str("");
        EXPECT_EQ(Run(c.script), 2) << c.script;
        EXPECT_NE(out.str().find(c.message), std::string::npos) << "got: " << out.str() << "wanted: " << c.message;
    }
}

TEST_F(Driver, GameQuitEndsTheRunWithItsStatus) {
    GameObject::Create("Q")->AddComponent<Quitter>();
    EXPECT_EQ(Run("pause\necho never\n"), 3);
    EXPECT_EQ(out.str().find("never"), std::string::npos);
}

TEST_F(Driver, DumpPrintsScenesObjectsAndFields) {
    EXPECT_EQ(Run("dump\n"), 0);
    const json j = json::parse(out.str());
    ASSERT_EQ(j[0]["scene"], "Game");
    const json& m1 = j[0]["objects"][0]["children"][1];
    EXPECT_EQ(m1["name"], "Machine1");
    EXPECT_EQ(m1["components"][0]["type"], "Button");
    EXPECT_EQ(m1["components"][0]["machineID"], 1);
    EXPECT_EQ(m1["components"][0]["enabled"], true);
}

TEST_F(Driver, DragStartsWhereTheObjectIsSeenAndEndsWhereAsked) {
    GameObject* knife = GameObject::Create("Knife");
    knife->transform().SetPosition({3, 4, 0});
    auto* t = knife->AddComponent<Tracker>();
    engine.input.SetWorldToScreenProvider([](const Vector3& w, Vector2& s) {
        s = Vector2(w.x * 10.0f, w.y * 10.0f);
        return true;
    });
    EXPECT_EQ(Run("frames 1\ndrag Game/Knife 100 200 0.1\n"), 0);
    ASSERT_GE(t->seen.size(), 10u);
    EXPECT_NEAR(t->seen.front().x, 30.0f, 1e-3);  // the press frame: where the object is seen
    EXPECT_NEAR(t->seen.front().y, 40.0f, 1e-3);
    EXPECT_NEAR(t->seen.back().x, 100.0f, 1e-3);
    EXPECT_NEAR(t->seen.back().y, static_cast<float>(Screen::height()) - 200.0f, 1e-3)
        << "Y counts from the top";
    EXPECT_FALSE(t->held);
}
