// The mixing HUD's widgets: a tip counts down to a tick, one cube more gives a cross and no further
// punch; the accuracy count goes up in whole steps to the ceiling of the score, with confetti and the
// jingle only at 100 %.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "level/AccuracyCounterUIE.h"
#include "level/TipItem.h"
#include "mixing/SoundManagerLink.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui.h"

namespace {

using namespace eng;
using silicone::AccuracyCounterUIE;
using silicone::TipItem;

// Stands in for the game's sound output and plays nothing, so a test can count how often the 100 %
// jingle was asked for.
class Jingles final : public silicone::SoundManagerLink {
public:
    int accuracy = 0;
    void PlaySound(int, AudioSource*, bool) override {}
    void PlayEffect(int sound, bool ignoreTime, float) override {
        // Both conditions must hold: a jingle requested without ignoreTime is not counted, so the
        // tests also pin that flag.
        if (sound == kAccuracyJingle && ignoreTime) ++accuracy;
    }
};

// gtest builds a new fixture for each test, so the jingle count and the widget pointers start from
// zero and null every time.
class MixingHudTest : public leveltest::LevelTest {
protected:
    // The link is global and holds the address of a member, so the destructor clears it before
    // that member is destroyed.
    MixingHudTest() { silicone::SoundManagerLink::SetCurrent(&jingles); }
    ~MixingHudTest() override { silicone::SoundManagerLink::SetCurrent(nullptr); }

    // Builds the tip from JSON, where each "ref" names the "id" of another object or component in
    // the same tree. Tick and Cross start inactive, so a later active state comes from the tip
    // itself. Returns null when the object could not be made.
    TipItem* MakeTip() {
        GameObject* go = Make(json::parse(R"({
          "name": "Tip",
          "components": [{"type": "RectTransform"}, {"type": "TipItem", "fields": {
            "_iconRT": {"ref": "icon"}, "_amountTMP": {"ref": "amount"}, "_amountShadowTMP": {"ref": "shadow"},
            "_background": {"ref": "back"}, "_fill": {"ref": "fill"},
            "_checkMark": {"ref": "tick"}, "_xMark": {"ref": "cross"},
            "_backgroundColors": [{"r": 1, "g": 1, "b": 1, "a": 1}, {"r": 0.5, "g": 1, "b": 0.5, "a": 1}],
            "_popupTime": 0.2}}],
          "children": [
            {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Image", "id": "back"}]},
            {"name": "Icon", "components": [{"type": "RectTransform", "id": "icon"}], "children": [
              {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "id": "fill"}]}]},
            {"name": "Shadow", "components": [{"type": "RectTransform"}, {"type": "Text", "id": "shadow"}]},
            {"name": "Amount", "components": [{"type": "RectTransform"}, {"type": "Text", "id": "amount"}]},
            {"name": "Tick", "id": "tick", "active": false, "components": [{"type": "RectTransform"}]},
            {"name": "Cross", "id": "cross", "active": false, "components": [{"type": "RectTransform"}]}]})"));
        return go ? go->GetComponent<TipItem>() : nullptr;
    }

    // Fills counter, label, confetti and group, so a test must call this before using them. The
    // confetti neither plays on awake nor loops, so isPlaying() reports a burst the counter
    // started.
    AccuracyCounterUIE* MakeCounter() {
        GameObject* go = Make(json::parse(R"({
          "name": "Counter",
          "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "id": "cg"},
            {"type": "AccuracyCounterUIE", "fields": {"_canvasGroup": {"ref": "cg"}, "_percents": {"ref": "pc"},
                                                      "_confetti": {"ref": "confetti"}}}],
          "children": [
            {"name": "Percents", "components": [{"type": "RectTransform"}, {"type": "Text", "id": "pc"}]},
            {"name": "Confetti", "components": [{"type": "ParticleSystem", "id": "confetti",
              "fields": {"playOnAwake": false, "looping": false, "duration": 0.5}}]}]})"));
        counter = go ? go->GetComponent<AccuracyCounterUIE>() : nullptr;
        label = go ? go->transform().Find("Percents")->gameObject().GetComponent<Text>() : nullptr;
        confetti = go ? go->transform().Find("Confetti")->gameObject().GetComponent<ParticleSystem>() : nullptr;
        group = go ? go->GetComponent<CanvasGroup>() : nullptr;
        Run(1);  // first frame: hidden
        return counter;
    }

    // The child must exist in the tip's tree, because the result of Find is dereferenced
    // unchecked.
    Text* Label(TipItem* tip, const char* child) {
        return tip->transform().Find(child)->gameObject().GetComponent<Text>();
    }
    bool Shown(TipItem* tip, const char* child) { return tip->transform().Find(child)->gameObject().activeSelf(); }

    Jingles jingles;
    AccuracyCounterUIE* counter = nullptr;
    Text* label = nullptr;
    ParticleSystem* confetti = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(MixingHudTest, ATipTicksOnTheExactAmountCrossesOnOneMoreAndPunchesNoMoreAfterThat) {
    TipItem* tip = MakeTip();
    ASSERT_NE(tip, nullptr);
    tip->Setup(Color(0.9f, 0.2f, 0.1f, 1.0f), 3);
    EXPECT_EQ(Label(tip, "Amount")->text, "3");
    EXPECT_EQ(Label(tip, "Shadow")->text, "3");
    EXPECT_EQ(tip->transform().Find("Icon/Fill")->gameObject().GetComponent<Image>()->color,
              Color(0.9f, 0.2f, 0.1f, 1.0f));
    // Two of the three cubes leave 3 - 2 = 1 on the label, with one punch for each cube.
    tip->AddAmount();
    tip->AddAmount();
    EXPECT_EQ(Label(tip, "Amount")->text, "1");
    EXPECT_FALSE(Shown(tip, "Tick"));
    EXPECT_EQ(tip->PopupCount(), 2);
    tip->AddAmount();
    EXPECT_TRUE(Shown(tip, "Tick"));
    EXPECT_FALSE(Shown(tip, "Cross"));
    // The count is hidden through its alpha, not by clearing its text or deactivating the object.
    EXPECT_EQ(Label(tip, "Amount")->color.a, 0.0f) << "the count gives way to the tick";
    EXPECT_EQ(tip->transform().Find("Back")->gameObject().GetComponent<Image>()->color, Color(0.5f, 1, 0.5f, 1));
    EXPECT_FALSE(tip->IsDoneBad());

    // The fourth cube is one over the target of 3: it still punches, swaps tick for cross and puts
    // the first background colour back.
    tip->AddAmount();
    EXPECT_FALSE(Shown(tip, "Tick"));
    EXPECT_TRUE(Shown(tip, "Cross"));
    EXPECT_TRUE(tip->IsDoneBad());
    EXPECT_EQ(tip->PopupCount(), 4);
    EXPECT_EQ(tip->transform().Find("Back")->gameObject().GetComponent<Image>()->color, Color(1, 1, 1, 1));
    tip->AddAmount();
    tip->AddAmount();
    EXPECT_EQ(tip->PopupCount(), 4) << "further cubes change nothing";
    EXPECT_TRUE(Shown(tip, "Cross"));
    // Six cubes went in, yet the amount stays at the target of 3.
    EXPECT_EQ(tip->CurrentAmount(), 3);

    // Setting up the same tip again must undo the cross, the bad state and the transparent count.
    tip->Setup(Color(0.9f, 0.2f, 0.1f, 1.0f), 1);
    EXPECT_FALSE(Shown(tip, "Cross"));
    EXPECT_FALSE(tip->IsDoneBad());
    EXPECT_EQ(Label(tip, "Amount")->color.a, 1.0f);
    EXPECT_EQ(Label(tip, "Amount")->text, "1");
}

TEST_F(MixingHudTest, TheCountGoesUpInWholeStepsToTheScore) {
    ASSERT_NE(MakeCounter(), nullptr);
    EXPECT_EQ(group->alpha, 0.0f) << "hidden on its first frame";
    // 87 / 30 = 2.9, which becomes a whole step of 3.
    EXPECT_EQ(AccuracyCounterUIE::Step(87, 1.0f, 30), 3);
    counter->Show(87.0f);
    EXPECT_EQ(label->text, "3%") << "the first step at once";
    std::vector<int> seen{counter->ShownValue()};
    // The limit of 240 frames makes a count that never ends fail the checks below instead of
    // hanging the test.
    for (int i = 0; i < 240 && counter->IsCounting(); ++i) {
        Run(1);
        // A value can stay for several frames, so only changes are recorded.
        if (counter->ShownValue() != seen.back()) seen.push_back(counter->ShownValue());
    }
    // 87 / 3 = 29 values: 3, 6, 9 and so on up to 87, the first one already shown by Show.
    EXPECT_EQ(seen.size(), 29u);
    EXPECT_EQ(seen.back(), 87);
    EXPECT_EQ(label->text, "87%");
    EXPECT_EQ(counter->JumpCount(), 1);
    EXPECT_FALSE(confetti->isPlaying());
    EXPECT_EQ(jingles.accuracy, 0);
    Run(60);
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(MixingHudTest, ZeroShowsZeroAndJumpsWithoutConfettiAndNinetyNinePointTwoIsAPerfectHundred) {
    ASSERT_NE(MakeCounter(), nullptr);
    counter->Show(0.0f);
    EXPECT_EQ(label->text, "0%");
    EXPECT_EQ(counter->JumpCount(), 1) << "N = 0 jumps at once";
    EXPECT_FALSE(confetti->isPlaying());
    EXPECT_EQ(jingles.accuracy, 0);

    // 99.2 rounds up to 100, which is what earns the confetti and the jingle.
    counter->Show(99.2f);
    EXPECT_NE(label->text, "100%");
    for (int i = 0; i < 240 && counter->IsCounting(); ++i) Run(1);
    EXPECT_EQ(label->text, "100%");
    // The jump count carries on across shows: one for the 0 % and one for this.
    EXPECT_EQ(counter->JumpCount(), 2);
    EXPECT_TRUE(confetti->isPlaying());
    EXPECT_EQ(jingles.accuracy, 1);

    // Every show starts from 0 %; a hide stops the count.
    counter->Show(50.0f);
    // 50 / 30 = 1.67 gives a first step of 2, with nothing left over from the previous 100.
    EXPECT_EQ(counter->ShownValue(), 2);
    counter->Hide();
    EXPECT_EQ(group->alpha, 0.0f);
    // A count still running would have moved past 2 in these 30 frames; hiding freezes the value
    // and does not reset it.
    Run(30);
    EXPECT_EQ(counter->ShownValue(), 2);
    EXPECT_FALSE(counter->IsCounting());
}

}  // namespace
