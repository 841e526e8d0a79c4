// The knife on its line: clamping, the y and z it keeps, progress from the larger-x end, the overlay that
// keeps its furthest point, the slicing loop started once per movement, and the report at the end.
#include <gtest/gtest.h>

#include <string>

#include "LevelFixture.h"
#include "level/Knife.h"
#include "level/KnifeCutLine.h"
#include "level/KnifeSystem.h"
#include "mixing/GameManager.h"
#include "mixing/SoundManagerLink.h"
#include "platform/physics.h"

namespace {

using namespace eng;
using silicone::Knife;
using silicone::KnifeCutLine;
using silicone::KnifeSystem;

// Counts the slicing loops asked for and plays the source's own clip, as the sound manager would.
class CountingSounds final : public silicone::SoundManagerLink {
public:
    int sliceStarts = 0;
    // A call counts when it asks for the slice sound as a loop (oneShot false) on a real source,
    // so sliceStarts is the number of times the loop was started, not the number of frames it ran.
    // The source is really played, which lets the tests compare the count with
    // source->isPlaying().
    void PlaySound(int sound, AudioSource* source, bool oneShot) override {
        if (sound != kSliceSound || oneShot || !source) return;
        ++sliceStarts;
        source->SetLoop(true);
        source->Play();
    }
};

class KnifeTest : public leveltest::LevelTest {
protected:
    // The base constructor has already set the scratch assets folder, so both files land where
    // Build's JSON looks for them. They have to exist before Build makes the objects that name
    // them.
    KnifeTest() {
        silicone::SoundManagerLink::SetCurrent(&sounds);
        WriteToneWav("audio/Slice.wav");
        WriteAsset("materials/CutLine.json", R"({"shader": "Level/CutLine"})");
    }
    // Runs before the members are destroyed and before the base destructor shuts the engine down,
    // so nothing during shutdown can reach the counter through the shared link once it is gone.
    ~KnifeTest() override { silicone::SoundManagerLink::SetCurrent(nullptr); }

    // A line from local x startX to endX under one parent, the knife shown at the start.
    void Build(float startX, float endX) {
        const json root = json::parse(R"({
          "name": "KnifeLine",
          "position": {"x": 1, "y": 2, "z": 3},
          "components": [{"type": "KnifeSystem", "id": "ks", "fields": {
            "_startPoint": {"ref": "start"}, "_endPoint": {"ref": "end"},
            "_knife": {"ref": "knife"}, "_cutLine": {"ref": "line"}, "machineID": 5}}],
          "children": [
            {"name": "Start", "id": "start", "position": {"x": 0, "y": 0.4, "z": -0.2}},
            {"name": "End", "id": "end", "position": {"x": 0, "y": 0.4, "z": -0.2}},
            {"name": "Knife", "active": false, "components": [
              {"type": "Knife", "id": "knife", "fields": {"_audioS": {"ref": "as"}, "_rigidbody": {"ref": "rb"}}},
              {"type": "Rigidbody", "id": "rb", "fields": {"isKinematic": true, "useGravity": false}},
              {"type": "AudioSource", "id": "as", "fields": {"clip": "audio/Slice.wav", "loop": true,
                                                             "playOnAwake": false}}]},
            {"name": "CutLine", "components": [{"type": "KnifeCutLine", "id": "line",
                                                "fields": {"_renderer": {"ref": "overlay"}}}],
             "children": [{"name": "Overlay", "components": [
               {"type": "MeshFilter", "fields": {"mesh": "primitive:Plane"}},
               {"type": "MeshRenderer", "id": "overlay", "fields": {"materials": ["materials/CutLine.json"]}}]}]}
          ]})");
        GameObject* go = Make(root);
        ASSERT_NE(go, nullptr);
        // The JSON is a fixed text with both ends at x 0, so the wanted ends are written here,
        // after the objects exist. Height and depth stay equal to those in the JSON.
        go->transform().Find("Start")->SetLocalPosition(Vector3(startX, 0.4f, -0.2f));
        go->transform().Find("End")->SetLocalPosition(Vector3(endX, 0.4f, -0.2f));
        system = go->GetComponent<KnifeSystem>();
        ASSERT_NE(system, nullptr);
        // Bounds are taken when the system wakes; the ends moved after that, so take them again.
        system->Awake();
        knife = system->GetKnife();
        line = system->CutLine();
        body = knife->gameObject().GetComponent<Rigidbody>();
        source = knife->gameObject().GetComponent<AudioSource>();
        line->Setup(knife);
        system->Show();
        Run(1);
        // Read after a full frame, and kept because At builds positions that the tests compare
        // exactly. The literals 0.4 and -0.2 are compared with a tolerance only.
        shown = knife->transform().localPosition();
    }
    // Where a drag would have put the knife this frame. The overlay and the end check read the knife
    // after all movement, which may be a frame later.
    void DragTo(float x, float y = 0.4f, float z = -0.2f) {
        // Written straight to the transform, so the value may lie off the line. Whatever
        // correction the knife makes happens in the frame that follows, and the tests read its
        // result.
        knife->transform().SetLocalPosition(Vector3(x, y, z));
        Run(1);
    }
    // Keeps the shown y and z, so a comparison with At(x) fails if a drag leaves any trace in
    // height or depth.
    Vector3 At(float x) const { return Vector3(x, shown.y, shown.z); }

    CountingSounds sounds;
    KnifeSystem* system = nullptr;
    Knife* knife = nullptr;
    KnifeCutLine* line = nullptr;
    Rigidbody* body = nullptr;
    AudioSource* source = nullptr;
    Vector3 shown;  // where the knife was shown, on the parent's axes
};

// With the ends at 2 and -2 the expected progress is (2 - x) / 4: x 2 gives 0, x 0 gives 0.5 and x
// -2 gives 1. The bounds are held as smaller x then larger x, although the start point is the
// larger one here.
TEST_F(KnifeTest, ADragBeyondEitherEndStopsOnThatEndAndDepthAndHeightAreUndone) {
    Build(2.0f, -2.0f);
    EXPECT_EQ(system->KnifeMinMaxX().x, -2.0f);
    EXPECT_EQ(system->KnifeMinMaxX().y, 2.0f);
    EXPECT_EQ(knife->transform().localPosition().x, 2.0f) << "shown at the start point";
    EXPECT_NEAR(shown.y, 0.4f, 1e-5f);
    EXPECT_NEAR(shown.z, -0.2f, 1e-5f);
    EXPECT_EQ(knife->CurrentProgress(), 0.0f);
    knife->OnSelect();
    DragTo(5.0f, 1.3f, 0.7f);
    EXPECT_EQ(knife->transform().localPosition(), At(2.0f));
    EXPECT_EQ(knife->CurrentProgress(), 0.0f);
    // x 0 lies inside the line and passes unchanged while y and z are put back, so the correction
    // of height and depth does not depend on the clamp in x.
    DragTo(0.0f, -3.0f, 4.0f);
    EXPECT_EQ(knife->transform().localPosition(), At(0.0f));
    EXPECT_FLOAT_EQ(knife->CurrentProgress(), 0.5f);
    DragTo(-9.0f, 2.0f, 2.0f);
    EXPECT_EQ(knife->transform().localPosition(), At(-2.0f));
    EXPECT_EQ(knife->CurrentProgress(), 1.0f);
    // Released, it stays where it is; a move without a grab is not corrected.
    knife->OnDeselect();
    DragTo(1.0f, 3.0f, 3.0f);
    EXPECT_EQ(knife->transform().localPosition(), Vector3(1.0f, 3.0f, 3.0f));
    // x 1 would be progress 0.25 if it were worked out again; the old 1 shows that progress stands
    // still while the knife is not held.
    EXPECT_EQ(knife->CurrentProgress(), 1.0f);
}

TEST_F(KnifeTest, DraggedBackTheOverlayKeepsItsFurthestPointAndAFreshShowStartsEmpty) {
    Build(2.0f, -2.0f);
    EXPECT_EQ(line->ShownProgress(), 0.0f);
    EXPECT_TRUE(line->OverlayRenderer()->gameObject().activeSelf());
    knife->OnSelect();
    // Two drags forward: x 0.4 is progress 0.4 and x 0 is 0.5. The extra frame after them gives
    // the overlay time to read the second one.
    DragTo(0.4f);
    DragTo(0.0f);
    Run(1);
    EXPECT_FLOAT_EQ(line->ShownProgress(), 0.5f);
    // Back to (2 - 1.2) / 4 = 0.2. The knife's own progress falls, while the overlay and
    // LastProgress stay at 0.5.
    DragTo(1.2f);
    EXPECT_FLOAT_EQ(knife->CurrentProgress(), 0.2f);
    Run(1);
    EXPECT_FLOAT_EQ(line->ShownProgress(), 0.5f) << "the overlay never shrinks";
    EXPECT_FLOAT_EQ(line->LastProgress(), 0.5f);

    // No frame runs between Hide and these checks, so an undelayed hide has to fill the overlay
    // and switch off both objects within the call.
    system->Hide();
    EXPECT_EQ(line->ShownProgress(), 1.0f) << "hidden full";
    EXPECT_FALSE(line->OverlayRenderer()->gameObject().activeSelf());
    EXPECT_FALSE(knife->gameObject().activeSelf());
    EXPECT_FALSE(knife->IsMoving());

    // The show before left the overlay at 1 and the knife at x 1.2; a new show has to reset both,
    // not carry on from them.
    system->Show();
    Run(1);
    EXPECT_EQ(knife->CurrentProgress(), 0.0f);
    EXPECT_EQ(line->ShownProgress(), 0.0f);
    EXPECT_EQ(knife->transform().localPosition().x, 2.0f);
}

TEST_F(KnifeTest, ADelayedHideFillsTheLineAndTakesItAwayAfterItsDelay) {
    Build(2.0f, -2.0f);
    line->Hide(true);
    // Read before any frame, so the fill is immediate and only the removal waits. The checks that
    // follow, at 0.05 s and 0.15 s, lie on either side of the 0.1 s delay and do not depend on the
    // exact frame.
    EXPECT_EQ(line->ShownProgress(), 1.0f);
    EXPECT_FALSE(line->CanCheckProgress());
    Run(6);  // 0.05 s
    EXPECT_TRUE(line->OverlayRenderer()->gameObject().activeSelf());
    Run(12);  // past 0.1 s
    EXPECT_FALSE(line->OverlayRenderer()->gameObject().activeSelf());
}

TEST_F(KnifeTest, TheSlicingLoopStartsOncePerMovementAndStopsAtRestOrRelease) {
    Build(2.0f, -2.0f);
    knife->OnSelect();
    // Rest is given by the sleeping body, not by an unchanged position. The tests switch it by
    // hand with Sleep and WakeUp, since the body is kinematic and is moved through its transform.
    body->Sleep();
    DragTo(2.0f);
    EXPECT_EQ(sounds.sliceStarts, 0) << "grabbed at rest is silent";
    EXPECT_FALSE(source->isPlaying());

    body->WakeUp();
    // Runs from x 2.0 to 0.55 in steps of 0.05, well short of the end at -2, so 30 frames of
    // movement are seen without the end of the line coming into play.
    for (int i = 0; i < 30; ++i) DragTo(2.0f - 0.05f * float(i));
    EXPECT_EQ(sounds.sliceStarts, 1) << "never started over itself";
    EXPECT_TRUE(source->isPlaying());

    body->Sleep();
    Run(1);
    EXPECT_FALSE(source->isPlaying());
    body->WakeUp();
    // No drag here: waking the body while the knife is still held is enough to start the loop a
    // second time.
    Run(5);
    EXPECT_EQ(sounds.sliceStarts, 2) << "moving again starts it again";

    // The body is still awake, so this stop comes from the release and not from rest.
    knife->OnDeselect();
    Run(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(sounds.sliceStarts, 2);
}

// Progress counts from the larger x, here the end point. The knife shown at -1.5 still reads 0
// until it is held for a frame, then becomes (1.5 + 1.5) / 3 = 1.
TEST_F(KnifeTest, AStartPointAtTheSmallerXPutsTheKnifeAtProgressOneOnItsFirstCorrection) {
    Build(-1.5f, 1.5f);
    EXPECT_EQ(system->KnifeMinMaxX().x, -1.5f);
    EXPECT_EQ(system->KnifeMinMaxX().y, 1.5f);
    EXPECT_EQ(knife->CurrentProgress(), 0.0f);
    knife->OnSelect();
    Run(1);
    EXPECT_EQ(knife->CurrentProgress(), 1.0f);
    DragTo(1.5f);
    EXPECT_EQ(knife->CurrentProgress(), 0.0f);
}

// The end of the line is reported once per show, however long the knife is held there.
TEST_F(KnifeTest, TheEndOfTheLineIsReportedOncePerShow) {
    Build(2.0f, -2.0f);
    knife->OnSelect();
    // Progress 0.75, short of the end, so nothing may be reported yet.
    DragTo(-1.0f);
    EXPECT_EQ(system->ReportCount(), 0);
    for (int i = 0; i < 10; ++i) DragTo(-2.5f);
    EXPECT_EQ(system->ReportCount(), 1);
    knife->OnDeselect();
    knife->OnSelect();
    for (int i = 0; i < 10; ++i) DragTo(-2.0f);
    EXPECT_EQ(system->ReportCount(), 1) << "grabbed again at the end";
    system->Hide();
    system->Show();
    knife->OnSelect();
    DragTo(-3.0f);
    // One more frame, because the end check may see the clamped knife a frame after the drag.
    Run(1);
    EXPECT_EQ(system->ReportCount(), 2) << "a new show reports again";
}

TEST_F(KnifeTest, ALineWithoutLengthOrWithoutAnEndIsRefused) {
    GameObject* parent = GameObject::Create("P");
    GameObject* a = GameObject::Create("A", &parent->transform());
    GameObject* b = GameObject::Create("B", &parent->transform());
    a->transform().SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    // The same x as A but another y and z: length is measured along x alone, so these two points
    // make no line.
    b->transform().SetLocalPosition(Vector3(1.0f, 5.0f, 2.0f));
    Vector2 bounds{7.0f, 7.0f};
    std::string why;
    EXPECT_FALSE(KnifeSystem::LineBounds(&a->transform(), &b->transform(), bounds, why));
    EXPECT_NE(why.find("length"), std::string::npos) << why;
    EXPECT_FALSE(KnifeSystem::LineBounds(&a->transform(), nullptr, bounds, why));
    b->transform().SetLocalPosition(Vector3(-1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(KnifeSystem::LineBounds(&a->transform(), &b->transform(), bounds, why));
    // A is at 1 and B at -1, so the bounds come out sorted by x and not in the order the points
    // were passed.
    EXPECT_EQ(bounds, Vector2(-1.0f, 1.0f));
}

}  // namespace
