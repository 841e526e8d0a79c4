// The script's taps go through real picking: screen UI first, then the nearest collider, and a tap
// whose press another object takes fails the script.
#include <gtest/gtest.h>

#include <sstream>

#include "main/ScriptDriver.h"
#include "platform/codecs.h"
#include "platform/physics.h"
#include "platform/services.h"
#include "tests/render/UiFixture.h"

namespace eng::test {
namespace {

class Pressed : public Component {
    ENG_COMPONENT(Pressed, Component)
public:
    template <class B>
    static void Reflect(B&) {}
    int presses = 0;
    void OnMouseDown() override { ++presses; }
};
ENG_REGISTER(Pressed)

class ScriptTap : public UiTest {
protected:
    ScriptTap() : UiTest(90, 160) {
        PhysicsSystem::Install(engine);
        engine.scenes.CreateScene("Game");
        MakeCamera({0, 0, -5}, Color::black());
        front = Box("Front", {0, 0, 0});
        back = Box("Back", {0, 0, 3});         // straight behind the front box
        under = Box("UnderUi", {0, 2.5f, 0});  // in the upper part of the screen, below a button
        GameObject* canvas = MakeCanvas();
        Image* img = MakeImage(canvas, "Button", {0, 55}, {90, 40}, Color::white());
        img->gameObject().AddComponent<Button>()->onClick.AddListener(&clicks, [this] { ++clicks; });
        Frame();
    }
    Pressed* Box(const char* name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->transform().SetLocalScale(Vector3(0.8f));
        go->AddComponent<BoxCollider>();
        return go->AddComponent<Pressed>();
    }
    int Run(const std::string& script) {
        out.str("");
        std::istringstream in(script);
        silicone::ScriptDriver d(engine, 60.0f, out);
        return d.Run(in);
    }

    Pressed *front = nullptr, *back = nullptr, *under = nullptr;
    int clicks = 0;
    std::ostringstream out;
};

TEST_F(ScriptTap, APressReachesOnlyWhatIsOnTopAtTheObjectsScreenPoint) {
    const Vector3 underScreen = Camera::main()->WorldToScreenPoint(under->transform().position());
    ASSERT_GT(underScreen.y, 115.0f) << "the box is seen under the button (115 to 155 from the bottom)";
    ASSERT_LT(underScreen.y, 155.0f);

    EXPECT_EQ(Run("tap Front\n"), 0) << out.str();
    EXPECT_EQ(front->presses, 1);

    struct Case {
        const char* line;
        const char* message;
        const char* onTop;  // its path ends so, with the tap's pixel counted from the top
    } covered[] = {
        {"tap Back\n", "script error: line 1: tap: Back is covered by ", "Front (at 45, 80)"},
        {"tap UnderUi\n", "script error: line 1: tap: UnderUi is covered by ", "Canvas/Button (at 45, "},
    };
    for (const Case& c : covered) {
        EXPECT_EQ(Run(c.line), 2) << c.line;
        EXPECT_NE(out.str().find(c.message), std::string::npos) << "got: " << out.str();
        EXPECT_NE(out.str().find(c.onTop), std::string::npos) << "got: " << out.str();
    }
    EXPECT_EQ(back->presses, 0);
    EXPECT_EQ(under->presses, 0);
    EXPECT_EQ(front->presses, 2) << "the covered tap pressed what was on top, as a finger would";
    EXPECT_EQ(clicks, 1);

    EXPECT_EQ(Run("tap Canvas/Button\ntap-direct Back\n"), 0) << out.str();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(back->presses, 1) << "the direct press skips picking";
}

TEST_F(ScriptTap, ObjectsOutOfReachAndScreenPixelsCountedFromTheTop) {
    under->transform().SetPosition({0, 40, 0});  // far above the view
    GameObject::Create("Plain");
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"tap UnderUi\n", "tap: UnderUi is off screen"},
        {"tap Plain\n", "tap: Plain cannot take a press"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), 2) << c.line;
        EXPECT_NE(out.str().find(c.message), std::string::npos) << "got: " << out.str();
    }
    // The front box is at the centre; the button covers the top of the screen.
    ASSERT_EQ(Screen::height(), 160);
    EXPECT_EQ(Run("tap-screen 45 80\ntap-screen 45 30\n"), 0);
    EXPECT_EQ(front->presses, 1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace eng::test
