// The press animation of a button and the pop-in of a window: sizes reached, a press that interrupts a
// release, a paused game, a switched-off animation, and the delayed click event raised once per click.
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelFixture.h"
#include "level/ButtonAnimation.h"
#include "level/WindowPopupAnimation.h"

namespace {

using namespace eng;
using silicone::ButtonAnimation;
using silicone::WindowPopupAnimation;

// Builds one button from scene data and counts its click events. Tests call the button's press,
// release and click methods directly, then run frames to let the animation or the delay play out.
class ButtonAnimationTest : public leveltest::LevelTest {
protected:
    // A button at rest size 2 with its own click event.
    void Build() {
        // The rest size is 2 and not 1, so a shrink relative to rest (2 to 1.8) cannot be mistaken
        // for one to a fixed scale of 0.9.
        GameObject* go = Make(json::parse(R"({
          "name": "Button",
          "scale": {"x": 2, "y": 2, "z": 2},
          "components": [
            {"type": "RectTransform", "id": "rt", "fields": {"sizeDelta": {"x": 100, "y": 50}}},
            {"type": "ButtonAnimation", "fields": {"_canThrowEvent": true, "_rectTransform": {"ref": "rt"}}}]})"));
        ASSERT_NE(go, nullptr);
        button = go->GetComponent<ButtonAnimation>();
        ASSERT_NE(button, nullptr);
        button->OnClickEvent().AddListener(this, [this] { ++events; });
        tr = &go->transform();
        Run(1);
    }
    // The division is cut to whole frames, so two are added: the run then lasts more than one
    // frame beyond the time asked for.
    void RunFor(float seconds) { Run(static_cast<int>(seconds / kDt) + 2); }

    ButtonAnimation* button = nullptr;
    Transform* tr = nullptr;
    int events = 0;
};

TEST_F(ButtonAnimationTest, ShrinksOnPressAndGrowsBackOnReleaseEvenWhilePaused) {
    Build();
    EXPECT_FLOAT_EQ(button->StartScale().x, 2.0f);
    // The second pass stops scaled time altogether, so it can succeed only if the animation and
    // the click delay count unscaled time. It starts from rest size because the first pass ended
    // with a full release.
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        engine.time.timeScale = timeScale;
        button->OnButtonDown();
        RunFor(0.15f);
        EXPECT_NEAR(tr->localScale().x, 1.8f, 1e-4f);
        EXPECT_NEAR(tr->localScale().y, 1.8f, 1e-4f);
        EXPECT_NEAR(tr->localScale().z, 1.8f, 1e-4f);
        button->OnButtonUp();
        RunFor(0.15f);
        EXPECT_NEAR(tr->localScale().x, 2.0f, 1e-4f);
        // The click event waits on unscaled time too.
        const int before = events;
        button->OnButtonPressed();
        RunFor(0.05f);
        EXPECT_EQ(events, before + 1);
    }
}

TEST_F(ButtonAnimationTest, PressDuringReleaseJumpsToRestSizeThenShrinks) {
    Build();
    button->OnButtonDown();
    RunFor(0.15f);
    button->OnButtonUp();
    Run(3);
    ASSERT_LT(tr->localScale().x, 1.99f);  // mid-release
    button->OnButtonDown();
    // No frame has run since the press, so the jump happens inside OnButtonDown itself.
    EXPECT_NEAR(tr->localScale().x, 2.0f, 1e-4f);
    Run(1);
    EXPECT_LT(tr->localScale().x, 2.0f);
    RunFor(0.15f);
    // 1.8 is 90% of the rest size. Shrinking from the half-released size would have ended lower.
    EXPECT_NEAR(tr->localScale().x, 1.8f, 1e-4f);
}

TEST_F(ButtonAnimationTest, SwitchedOffNeitherShrinksNorGrowsButStillClicks) {
    Build();
    button->SetIsEnabled(false);
    button->OnButtonDown();
    RunFor(0.15f);
    EXPECT_FLOAT_EQ(tr->localScale().x, 2.0f);
    // A size that is neither rest (2) nor pressed (1.8), so any scaling by the release would show.
    tr->SetLocalScale(Vector3(1.5f));
    button->OnButtonUp();
    RunFor(0.15f);
    EXPECT_FLOAT_EQ(tr->localScale().x, 1.5f);
    button->OnButtonPressed();
    RunFor(0.05f);
    EXPECT_EQ(events, 1);
}

TEST_F(ButtonAnimationTest, ClicksWithinTheDelayRaiseOneEventAndALaterClickAnother) {
    Build();
    button->OnButtonPressed();
    Run(2);
    // The first click is still waiting, and this one must neither raise an event of its own nor
    // drop the first.
    button->OnButtonPressed();
    EXPECT_EQ(events, 0);  // delayed
    EXPECT_TRUE(button->IsEventThrowing());
    RunFor(0.05f);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(button->IsEventThrowing());
    // A longer wait, in case the second click's event were merely late.
    RunFor(0.2f);
    EXPECT_EQ(events, 1);
    button->OnButtonPressed();
    RunFor(0.05f);
    EXPECT_EQ(events, 2);
}

TEST_F(ButtonAnimationTest, ADestroyedButtonRaisesNoPendingEvent) {
    Build();
    button->OnButtonPressed();
    // The click is pending at this point; the frames that follow run past its delay with the
    // button gone.
    Destroy(&button->gameObject());
    RunFor(0.1f);
    EXPECT_EQ(events, 0);
}

TEST_F(ButtonAnimationTest, WindowPopsInFromItsSmallSizeAndRestartsWhenPlayedAgain) {
    GameObject* go = Make(json::parse(R"({
      "name": "Window",
      "scale": {"x": 1.5, "y": 1.5, "z": 1.5},
      "components": [
        {"type": "RectTransform", "id": "rt"},
        {"type": "WindowPopupAnimation", "fields": {"_menuRT": {"ref": "rt"}}}]})"));
    ASSERT_NE(go, nullptr);
    auto* popup = go->GetComponent<WindowPopupAnimation>();
    Transform& t = go->transform();
    EXPECT_FLOAT_EQ(popup->MenuStartScale(), 1.5f);
    popup->PlayAnimation();
    // 0.6 is 40% of the window's own size of 1.5, set by PlayAnimation before any frame runs.
    EXPECT_NEAR(t.localScale().x, 0.6f, 1e-5f);
    float peak = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Run(1);
        // The overshoot lasts only part of the animation, so the largest size is kept over every
        // frame instead of reading the last one.
        peak = std::max(peak, t.localScale().x);
    }
    EXPECT_GT(peak, 1.5f);  // out-back overshoots
    popup->PlayAnimation();  // mid-animation: starts over from the small size
    EXPECT_NEAR(t.localScale().x, 0.6f, 1e-5f);
    RunFor(0.45f);
    // The restart must still aim at the recorded 1.5, not at the size the window had when it was
    // interrupted.
    EXPECT_NEAR(t.localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(t.localScale().z, 1.5f, 1e-4f);
    EXPECT_FALSE(popup->IsPlaying());
}

}  // namespace
