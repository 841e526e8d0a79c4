// The screen templates of the designer data (a button with its press slot, a pop-in window), made
// as the screens make them and tapped through the engine's pointer path.
#include "platform/prefab.h"
#include "tests/render/UiFixture.h"

namespace eng::test {
namespace {

class TemplateWidgets : public UiTest {
protected:
    TemplateWidgets() { AssetDatabase::SetRoot(std::filesystem::path(SILICONE_SOURCE_DIR) / "assets"); }
    ~TemplateWidgets() override { AssetDatabase::Clear(); }

    GameObject* Make(const char* path, Transform& parent) {
        std::string err;
        Asset<Prefab> prefab = Asset<Prefab>::Load(path, err);
        EXPECT_TRUE(prefab) << err;
        return prefab ? InstantiatePrefab(prefab, &parent) : nullptr;
    }
    // A button of the template, shrunk to fit the small test screen, counting its clicks and the
    // presses and releases its press slot hears.
    GameObject* MakeButton(Transform& parent, Vector2 size, int* clicks, int* downs, int* ups) {
        GameObject* b = Make("templates/Button.json", parent);
        if (!b) return nullptr;
        b->GetComponent<RectTransform>()->SetSizeDelta(size);
        b->GetComponent<Button>()->onClick.AddListener(clicks, [clicks] { ++*clicks; });
        auto* press = b->GetComponent<EventTrigger>();
        press->pointerDown.AddListener(downs, [downs] { ++*downs; });
        press->pointerUp.AddListener(ups, [ups] { ++*ups; });
        return b;
    }
};

TEST_F(TemplateWidgets, AWindowTakesTheTapsMeantForWhatLiesBehindItAndItsButtonClicks) {
    GameObject* canvas = MakeCanvas();
    int behindClicks = 0, behindDowns = 0, behindUps = 0;
    GameObject* behind = MakeButton(canvas->transform(), {40, 30}, &behindClicks, &behindDowns, &behindUps);
    ASSERT_NE(behind, nullptr);
    EXPECT_EQ(behind->transform().Find("Label")->gameObject().GetComponent<Text>()->text, "Button");
    Frame();
    Tap({45, 80});
    EXPECT_EQ(behindClicks, 1);
    EXPECT_EQ(behindDowns, 1) << "the press slot hears the press";
    EXPECT_EQ(behindUps, 1);

    GameObject* window = Make("templates/Window.json", canvas->transform());
    ASSERT_NE(window, nullptr);
    Transform* content = window->transform().Find("Panel/Content");
    ASSERT_NE(content, nullptr);
    int clicks = 0, downs = 0, ups = 0;
    GameObject* inner = MakeButton(*content, {40, 20}, &clicks, &downs, &ups);
    ASSERT_NE(inner, nullptr);
    Frame();
    Tap({45, 80});  // the button behind the window
    EXPECT_EQ(behindClicks, 1) << "the window blocks what lies behind it";
    EXPECT_EQ(clicks, 0);
    Tap({45, 30});  // the content area sits 50 units below the window's middle (y counts up)
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    window->SetActive(false);
    Frame();
    Tap({45, 80});
    EXPECT_EQ(behindClicks, 2) << "a closed window blocks nothing";
}

}  // namespace
}  // namespace eng::test
