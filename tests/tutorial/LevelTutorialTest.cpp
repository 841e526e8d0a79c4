// The level tutorial's script on a small scene: a cube row, the hand, the two demonstrations and the
// hand's reference points; the level flow's reports are made by hand.
#include <gtest/gtest.h>

#include <vector>

#include "data/Stage.h"
#include "mixing/SiliconeCube.h"
#include "mixing/SiliconeCubesController.h"
#include "platform/codecs.h"
#include "tests/level/LevelFixture.h"
#include "tutorial/CutHelper.h"
#include "tutorial/SiliconeHelper.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialManager.h"

namespace tuttest {

namespace {

using silicone::SiliconeCube;
using silicone::SiliconeCubesController;
using silicone::SiliconeHelper;
using silicone::TutorialManager;
using silicone::TutorialState;
using silicone::TutorialStep;

const eng::Color kRed{0.92f, 0.16f, 0.16f, 1.0f};
const eng::Color kYellow{1.0f, 0.86f, 0.12f, 1.0f};
const eng::Color kBlue{0.14f, 0.34f, 0.94f, 1.0f};

// Positions in the scene JSON are objects with x, y and z, not arrays.
eng::json V(float x, float y, float z) {
    return {{"x", x}, {"y", y}, {"z", z}};
}
// Points at another part of the scene by its "id", so the id must match one given elsewhere in the
// same tree.
eng::json Ref(const char* id) {
    return {{"ref", id}};
}
// The name is what Find looks up in the tests, while the id is what Ref points at; the two are
// independent.
eng::json Point(const char* name, const char* id, eng::json position, eng::json children = eng::json::array()) {
    return {{"name", name}, {"id", id}, {"position", std::move(position)}, {"children", std::move(children)}};
}

class LevelTutorialTest : public leveltest::LevelTest {
protected:
    // Builds the whole scene as JSON, has it made into objects, then keeps pointers to the three
    // components the tests drive. The cube template is written first because the controller's two
    // prefab fields name it by path.
    LevelTutorialTest() {
        WriteAsset("templates/Cube.json",
                   R"({"root": {"name": "Cube", "components": [{"type": "SiliconeCube",
                       "fields": {"_handReference": {"ref": "h"}}}],
                       "children": [{"name": "HandReference", "id": "h", "position": {"x": 0, "y": 1, "z": 0}}]}})");
        // Four slots stand at x = 0, 1, 2 and 3. slotRefs lists just these, so the White point
        // added afterwards is a child of the same object without being a place for a cube.
        eng::json slots = eng::json::array(), slotRefs = eng::json::array();
        for (int i = 0; i < 4; ++i) {
            const std::string id = "s" + std::to_string(i);
            slots.push_back({{"name", "Slot" + std::to_string(i)}, {"id", id}, {"position", V(i * 1.0f, 0, 0)}});
            slotRefs.push_back({{"ref", id}});
        }
        slots.push_back(Point("White", "white", V(-2, 0, 0)));
        // The component moves the child Bob through _target, so the hand's own position stays
        // separate from that motion.
        const eng::json hand = {
            {"name", "Hand"},
            {"components",
             eng::json::array({{{"type", "TutorialHand"},
                                {"id", "hand"},
                                {"fields", {{"_offset", 0.1}, {"_moveTime", 0.4}, {"_target", Ref("bob")}}}}})},
            {"children", eng::json::array({Point("Bob", "bob", V(0, 0, 0))})}};
        // KnifeRef hangs below Move, the part that slides, so whatever follows the reference
        // travels with the demonstration. The offset of -2 sends Move towards negative x.
        const eng::json cut = {
            {"name", "Cut"},
            {"position", V(0, 3, 0)},
            {"components", eng::json::array({{{"type", "CutHelper"},
                                              {"id", "cut"},
                                              {"fields", {{"_offset", -2.0}, {"_target", Ref("cutMove")}}}}})},
            {"children",
             eng::json::array({Point("Move", "cutMove", V(0, 0, 0),
                                     eng::json::array({Point("KnifeRef", "knifeRef", V(0.5, 0.2, 0))}))})}};
        // Starts inactive, so a test has to activate it before running the demonstration by
        // itself. Move and the three points are siblings, which makes their local positions
        // directly comparable.
        const eng::json helperObject = {
            {"name", "Helper"},
            {"active", false},
            {"position", V(10, 0, 0)},
            {"components",
             eng::json::array({{{"type", "SiliconeHelper"},
                                {"id", "helper"},
                                {"fields",
                                 {{"_moveInTime", 0.25},
                                  {"_moveOutTime", 0.25},
                                  {"_movement", Ref("move")},
                                  {"_points", eng::json::array({Ref("p0"), Ref("p1"), Ref("p2")})}}}}})},
            {"children", eng::json::array({Point("Move", "move", V(0.5, 0, 0),
                                                 eng::json::array({Point("SilRef", "silRef", V(0, 0.1, 0))})),
                                           Point("P0", "p0", V(1, 0, 0)), Point("P1", "p1", V(0, 1, 0)),
                                           Point("P2", "p2", V(-1, 0, 0))})}};
        // The references lie well apart, so a hand within 1e-4 of one of them cannot be mistaken
        // for being at another.
        eng::json children = eng::json::array(
            {{{"name", "Cubes"},
              {"components",
               eng::json::array({{{"type", "SiliconeCubesController"},
                                  {"id", "cubes"},
                                  {"fields",
                                   {{"_cubePrefab", "templates/Cube.json"},
                                    {"_cubePrefabBig", "templates/Cube.json"},
                                    {"_whitePoint", Ref("white")},
                                    {"_cubesPoints", slotRefs}}}}})},
              {"children", slots}},
             hand, cut, helperObject, Point("Rest", "rest", V(0, -5, 0)), Point("MachineRef", "machineRef", V(0, 4, 2)),
             Point("NextRef", "nextRef", V(3, -2, 0)), Point("CompleteRef", "completeRef", V(10, -2, 0))});
        // The manager finds its partners through these ids, so renaming an id above means changing
        // it here too.
        const eng::json root = {
            {"name", "Tutorial"},
            {"components",
             eng::json::array({{{"type", "TutorialManager"},
                                {"fields",
                                 {{"_moveTime", 0.5},
                                  {"_siliconeCubesController", Ref("cubes")},
                                  {"_cutHelper", Ref("cut")},
                                  {"_startPointReference", Ref("rest")},
                                  {"_machineHandReference", Ref("machineRef")},
                                  {"_nextButtonHandReference", Ref("nextRef")},
                                  {"_knifeHandReference", Ref("knifeRef")},
                                  {"_siliconeHandReference", Ref("silRef")},
                                  {"_completeHandReference", Ref("completeRef")},
                                  {"_tutorialHand", Ref("hand")},
                                  {"_siliconeHelper", Ref("helper")}}}}})},
            {"children", children}};
        eng::GameObject* go = Make(root);
        tutorial = go->GetComponent<TutorialManager>();
        cubes = go->transform().Find("Cubes")->gameObject().GetComponent<SiliconeCubesController>();
        // The helper's object is still inactive at this point, hence the true argument.
        helper = go->GetComponentInChildren<SiliconeHelper>(true);
        // Counts how often the event fires, which lets the tests tell once from twice.
        tutorial->OnCubesDoneEvent().AddListener(this, [this] { ++cubesDone; });
    }

    // Uses position() and not localPosition(), because the hand changes parent during the knife
    // demonstration and must still compare with scene points.
    eng::Vector3 HandAt() const { return tutorial->Hand()->position(); }
    // Takes names from the tutorial's root down, separated by slashes, as in "Cut/Move/KnifeRef".
    eng::Vector3 At(const char* path) const {
        return tutorial->transform().Find(path)->position();
    }

    // The level flow's start of the tutorial level with these cubes laid out for the stage.
    void LayOut(const silicone::Stage& stage, std::vector<eng::Color> colors) {
        // The stage goes in first, and the step that announces the cubes comes after they exist,
        // since that report is what makes the hand point at one of them.
        tutorial->SetStage(&stage);
        cubes->ShowWhiteSilicone();
        tutorial->OnTutorialStarted();
        tutorial->OnTutorialStepDone(TutorialStep::Step_WhiteSiliconeAdded);
        cubes->GenerateAllCubes(std::move(colors));
        tutorial->OnTutorialStepDone(TutorialStep::Step_CubesGenerated);
    }
    // One recipe cube in: the lump takes its colour, then the hub hears of its fall.
    void CubeIn() {
        // The false check between the two steps says the lump is not finished yet; it is also what
        // lowers CubesLeft.
        tutorial->OnTutorialStepDone(TutorialStep::Step_CubeColored);
        tutorial->OnCheckDone(false);
        tutorial->OnTutorialStepDone(TutorialStep::Step_CubeFall);
    }
    eng::Color Pointed() const {
        const SiliconeCube* c = tutorial->PointedCube();
        // With no cube pointed at, the result is transparent black, which equals none of the
        // opaque colours above.
        return c ? c->Color() : eng::Color{0, 0, 0, 0};
    }

    TutorialManager* tutorial = nullptr;
    SiliconeCubesController* cubes = nullptr;
    SiliconeHelper* helper = nullptr;
    int cubesDone = 0;
};

// Red twice (on two cubes), yellow once, blue a decoy: red and yellow are the lesson's two colours.
const silicone::Stage kStage(silicone::StageID::Stage_1, eng::Color{1, 0.6f, 0.2f, 1},
                             {{kRed, 2, true}, {kYellow, 1, true}, {kBlue, 1, false}}, {});

TEST_F(LevelTutorialTest, AColourOnSeveralCubesCountsOnceAndDecoysAreNeverPointedAt) {
    // The decoy lies in the first slot, so simply taking the first cube would give the wrong
    // answer.
    LayOut(kStage, {kBlue, kRed, kRed, kYellow});
    // Counts colours, not cubes: the recipe has three cubes but only red and yellow, which makes
    // 2. The pairs below hold the cubes still to come for each colour.
    EXPECT_EQ(tutorial->CubesLeft(), 2);
    ASSERT_EQ(tutorial->RemainingCubes().size(), 2u);
    EXPECT_EQ(tutorial->RemainingCubes()[0].first, kRed);
    EXPECT_EQ(tutorial->RemainingCubes()[0].second, 2);
    EXPECT_EQ(tutorial->RemainingCubes()[1].first, kYellow);
    EXPECT_EQ(tutorial->State(), TutorialState::SiliconeColoring);
    // The first pointing is at once: the hand is on the first red cube's reference, not the decoy's.
    EXPECT_EQ(Pointed(), kRed);
    EXPECT_LT(glm::distance(HandAt(), tutorial->PointedCube()->HandReference()->position()), 1e-4f);
    std::vector<eng::Color> pointed;
    for (int i = 0; i < 3; ++i) {
        CubeIn();
        // Records where the hand points after the cube went in, so entry 0 is already the second
        // red and entry 2 is the empty colour.
        pointed.push_back(Pointed());
    }
    // Red, red again (its second cube), then yellow; after yellow nothing is left: the hand rests.
    EXPECT_EQ(pointed[0], kRed);
    EXPECT_EQ(pointed[1], kYellow);
    EXPECT_EQ(tutorial->PointedCube(), nullptr);
    EXPECT_LT(glm::distance(HandAt(), At("Rest")), 1e-4f);
    // Red has gone from 2 to 0 and yellow from 1 to 0 after the three cubes.
    for (const auto& [colour, left] : tutorial->RemainingCubes()) EXPECT_EQ(left, 0);
}

TEST_F(LevelTutorialTest, NextComesOnceAfterAFalseReportPerColourAndATrueOne) {
    const silicone::Stage stage(silicone::StageID::Stage_1, eng::Color{1, 0.6f, 0.2f, 1},
                                {{kRed, 1, true}, {kYellow, 1, true}, {kBlue, 1, false}}, {});
    LayOut(stage, {kRed, kYellow, kBlue});
    // A rolling step before the recipe is in leaves the hand where it is.
    CubeIn();
    const eng::Vector3 before = HandAt();
    // CubesLeft is 1 after the first cube, so a true report is still too early: it neither moves
    // the hand nor lowers the count.
    tutorial->OnCheckDone(true);
    EXPECT_EQ(cubesDone, 0);
    EXPECT_EQ(HandAt(), before);
    EXPECT_EQ(tutorial->CubesLeft(), 1);
    CubeIn();
    // The second cube brought the count to 0, and only now does a true report fire the event. That
    // report takes the count on to -1, which keeps later ones from firing it again.
    tutorial->OnCheckDone(true);
    EXPECT_EQ(cubesDone, 1);
    EXPECT_LT(glm::distance(HandAt(), At("NextRef")), 1e-4f);
    EXPECT_EQ(tutorial->CubesLeft(), -1);
    // Later reports are ignored: Next is shown once.
    tutorial->OnCheckDone(false);
    tutorial->OnCheckDone(true);
    EXPECT_EQ(cubesDone, 1);
}

TEST_F(LevelTutorialTest, MoreFalseReportsThanColoursNeverSendTheHandToNext) {
    const silicone::Stage stage(silicone::StageID::Stage_1, eng::Color{1, 0.6f, 0.2f, 1},
                                {{kRed, 1, true}, {kYellow, 1, true}}, {});
    LayOut(stage, {kRed, kYellow});
    // Two colours allow two false reports; the third takes the count from 0 to below it, past the
    // value at which a true report leads to Next.
    for (int i = 0; i < 3; ++i) tutorial->OnCheckDone(false);
    EXPECT_LT(tutorial->CubesLeft(), 0);
    tutorial->OnCheckDone(true);
    EXPECT_EQ(cubesDone, 0);
    // Checks for a clear distance, since where exactly the hand stays is not the point here.
    EXPECT_GT(glm::distance(HandAt(), At("NextRef")), 0.1f);
}

TEST_F(LevelTutorialTest, TheRestoringDemonstrationVisitsEveryPointAndStartsOver) {
    // StartAnimation is called directly here, without the tutorial's steps, so the test activates
    // the object itself.
    helper->gameObject().SetActive(true);
    helper->StartAnimation();
    eng::Transform* move = helper->Movement();
    const eng::Vector3 home = helper->StartPoint();
    std::vector<int> visited;
    // Out (0.25 s) and back (0.25 s) per point: sample at the far end of each visit.
    for (int visit = 0; visit < 4; ++visit) {
        Run(30);  // 0.25 s: at the point
        // The points are more than a unit apart, so at most one matches. If none does, nothing is
        // added and the comparison of the whole list fails.
        for (int i = 0; i < 3; ++i)
            if (glm::distance(move->localPosition(), helper->transform().Find("P" + std::to_string(i))->localPosition()) <
                1e-3f)
                visited.push_back(i);
        Run(30);  // back home
        EXPECT_LT(glm::distance(move->localPosition(), home), 1e-3f);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0}));
    // Stopping puts it home with the index back at 0.
    Run(10);
    // The fifth visit is on its way to P1, 10 of 30 steps out, so both the index and the position
    // have something to reset.
    helper->StopAnimation();
    EXPECT_EQ(helper->PointIndex(), 0);
    EXPECT_LT(glm::distance(move->localPosition(), home), 1e-5f);
}

TEST_F(LevelTutorialTest, TheHandRidesTheKnifeDemonstrationAndComesBackAtTheCut) {
    LayOut(kStage, {kRed, kYellow});
    // Slicing begins with this press; the knife demonstration itself waits for the next step.
    tutorial->OnTutorialStepDone(TutorialStep::Step_NextPressed);
    EXPECT_EQ(tutorial->State(), TutorialState::SiliconeSlicing);
    tutorial->OnTutorialStepDone(TutorialStep::Step_ShowKnife);
    EXPECT_LT(glm::distance(HandAt(), At("Cut/Move/KnifeRef")), 1e-4f);
    Run(60);
    // It moved with the demonstration and still grips it.
    EXPECT_LT(glm::distance(HandAt(), At("Cut/Move/KnifeRef")), 1e-4f);
    // The distance check alone would also pass if nothing had moved, so this one proves that Move
    // slid towards its offset.
    EXPECT_LT(At("Cut/Move").x, -0.1f);
    tutorial->OnTutorialStepDone(TutorialStep::Step_KnifeEnd);
    // The hand has to hang under the tutorial again, or it would go on moving with the knife part.
    EXPECT_EQ(tutorial->Hand()->parent(), &tutorial->transform());
    EXPECT_LT(glm::distance(HandAt(), At("Rest")), 1e-4f);
    // The demonstration is put back at its start as well, not left where the cut interrupted it.
    EXPECT_FLOAT_EQ(At("Cut/Move").x, 0.0f);
}

TEST_F(LevelTutorialTest, AfterGameOverEveryInputIsIgnored) {
    LayOut(kStage, {kRed, kYellow});
    tutorial->OnGameOver();
    EXPECT_TRUE(tutorial->IsTutorialDone());
    // The end of the tutorial reaches the cubes controller too, which keeps its own flag.
    EXPECT_TRUE(cubes->IsTutorialDone());
    const eng::Vector3 rest = HandAt();
    tutorial->OnTutorialStepDone(TutorialStep::Step_Restoring);
    // The restoring step would otherwise bring up the helper, so its object staying inactive shows
    // the step was dropped.
    EXPECT_FALSE(helper->gameObject().activeSelf());
    tutorial->OnSiliconeCubeSelected();
    EXPECT_FALSE(tutorial->IsMachineSelected());
    tutorial->OnTutorialStepDone(TutorialStep::Step_RestoringEnd);
    tutorial->OnCheckDone(true);
    // Half a second is the full _moveTime, enough for a wrongly started move to show. The position
    // is then compared exactly, as no movement at all is allowed.
    Run(60);
    EXPECT_EQ(HandAt(), rest);
    EXPECT_EQ(cubesDone, 0);
}

TEST_F(LevelTutorialTest, ACubeFallBeforeTheCubesAreLaidOutDoesNothing) {
    // Goes through the opening by hand instead of LayOut, stopping before the cubes exist.
    tutorial->SetStage(&kStage);
    cubes->ShowWhiteSilicone();
    tutorial->OnTutorialStarted();
    const eng::Vector3 onLump = HandAt();
    tutorial->OnTutorialStepDone(TutorialStep::Step_CubeFall);
    EXPECT_EQ(HandAt(), onLump);
    // With no cubes generated there is nothing to point at, and the hand stays on the lump.
    EXPECT_EQ(tutorial->PointedCube(), nullptr);
    // Grabbing the lump sends the hand to the machine once; a second grab does not restart the move.
    tutorial->OnSiliconeCubeSelected();
    // 30 steps are 0.25 s, half of the 0.5 s move to the machine.
    Run(30);
    const eng::Vector3 halfway = HandAt();
    tutorial->OnSiliconeCubeSelected();
    Run(1);
    EXPECT_GT(glm::distance(HandAt(), At("Rest")), 0.0f);
    // One step after the second grab the hand must be nearer the machine than before, so the move
    // went on from where it was.
    EXPECT_LT(glm::distance(HandAt(), At("MachineRef")), glm::distance(halfway, At("MachineRef")));
    // With these the hand has had 91 steps, more than the 60 the move needs, so it must have
    // arrived.
    Run(60);
    EXPECT_LT(glm::distance(HandAt(), At("MachineRef")), 1e-4f);
}

}  // namespace

}  // namespace tuttest
