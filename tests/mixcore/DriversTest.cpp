// Cube yaw, the vertex-animation frame lists and passes, and the deform step counts.
#include <gtest/gtest.h>

#include <vector>

#include "MixFixture.h"
#include "mixing/DeformControl.h"
#include "mixing/SiliconeCube.h"
#include "mixing/VertexAnimationPlayer.h"
#include "platform/codecs.h"
#include "platform/deform.h"
#include "platform/render.h"

using namespace silicone;
using eng::Color;
using eng::json;

namespace {

// Shared base for the cube, frame and deform tests, which build their objects from JSON with
// Make(). The frame counts below rest on a step of 1/120 s, so Frames(120) is one second.
class DriversTest : public mixtest::MixTest {};

TEST_F(DriversTest, CubeYawIsAQuarterTurnPerQuarterOfBrightnessRoundedHalfToEven) {
    struct Case {
        Color color;
        float yaw;
    };
    // k is the mean of red, green and blue times 4; it is rounded and multiplied by 90. For the
    // dark blue row 0.3922 / 3 * 4 = 0.523, which rounds to 1 and gives 90. Alpha takes no part,
    // or that row would give 0.
    const Case cases[] = {
        {{1, 1, 0, 1}, 270},                 // k = 2.6667 -> 3
        {{0.5f, 0.5f, 0.5f, 1}, 180},        // k = 2
        {{0.125f, 0.125f, 0.125f, 1}, 0},    // k = 0.5 -> 0 (half to even)
        {{0.375f, 0.375f, 0.375f, 1}, 180},  // k = 1.5 -> 2 (half to even)
        {{1, 1, 1, 1}, 360},                 // k = 4
        {{0, 0, 0, 1}, 0},
        {{0, 0, 0.39215687f, 0}, 90},  // the dark blue cube with alpha 0
        {{0.2f, 0.3f, 0.1f, 1}, 90},   // k = 0.8 -> 1
    };
    for (const Case& c : cases) {
        // Compared exactly and without wrapping: white gives 360, not 0.
        EXPECT_EQ(SiliconeCube::CubeYaw(c.color), c.yaw) << c.color.r << " " << c.color.g << " " << c.color.b;
    }
}

TEST_F(DriversTest, CubeSetupPlacesAtStartHeightTurnsColourCubesOnlyAndKeepsTheOtherAxes) {
    const json cube = json::parse(R"({"name": "Cube", "position": {"x": 0.3, "y": 2, "z": -0.2},
        "rotation": {"x": 10, "y": 0, "z": 0}, "components": [{"type": "SiliconeCube"}]})");
    eng::GameObject* a = Make(cube);
    // The fourth argument marks a colour cube and the last is its ID. The y of 2 from the JSON
    // gives way to the start height, while x and the 10 degree tilt stay.
    a->GetComponent<SiliconeCube>()->Setup(nullptr, Color(1, 1, 0, 1), nullptr, true, 2);
    EXPECT_FLOAT_EQ(a->transform().localPosition().y, 0.45f);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 0.3f);
    EXPECT_NEAR(a->transform().localEulerAngles().y, 270.0f, 1e-3f);
    EXPECT_NEAR(a->transform().localEulerAngles().x, 10.0f, 1e-3f);

    eng::GameObject* white = Make(cube);
    white->GetComponent<SiliconeCube>()->Setup(nullptr, Color::white(), nullptr, false, -1);
    EXPECT_NEAR(white->transform().localEulerAngles().y, 0.0f, 1e-3f);
    EXPECT_EQ(white->GetComponent<SiliconeCube>()->ID(), -1);
}

// A player whose frames are children holding meshes: frame i holds a mesh of its own.
class FramesTest : public DriversTest {
protected:
    // Builds a player with one inactive child per frame and lists the children in _frames by
    // reference. _frames and _meshFilter are written after the caller's fields and so replace any
    // given there. Tests call Setup() themselves, once the meshes are in place.
    VertexAnimationPlayer* MakePlayer(int frames, const json& fields) {
        json children = json::array();
        json refs = json::array();
        for (int i = 0; i < frames; ++i) {
            const std::string id = "f" + std::to_string(i);
            json child = json::parse(R"({"active": false, "components": [{"type": "MeshFilter"}]})");
            child["name"] = "Frame" + std::to_string(i);
            child["id"] = id;
            children.push_back(child);
            refs.push_back(json::object({{"ref", id}}));
        }
        json f = fields;
        f["_frames"] = refs;
        f["_meshFilter"] = json::parse(R"({"ref": "filter"})");
        json root = json::parse(R"({"name": "Player",
            "components": [{"type": "MeshFilter", "id": "filter"}, {"type": "VertexAnimationPlayer"}]})");
        // Index 1 is the player and index 0 the filter it draws into, so the order of the
        // components in the JSON matters.
        root["components"][1]["fields"] = f;
        root["children"] = children;
        eng::GameObject* go = Make(root);
        // Each frame gets a mesh of its own, named by its index.
        for (int i = 0; i < frames; ++i) {
            auto mesh = eng::Mesh::Box();
            mesh->SetName(std::to_string(i));
            // The filters get plain pointers, so this vector has to keep the meshes alive. Its
            // growth moves only the unique_ptrs, and the meshes stay where they are.
            meshes.push_back(std::move(mesh));
            go->transform().GetChild(i)->gameObject().GetComponent<eng::MeshFilter>()->SetSharedMesh(
                meshes.back().get());
        }
        // Points at the filter of the player made last, so Shown() reads that one when a test
        // makes several.
        filter = go->GetComponent<eng::MeshFilter>();
        return go->GetComponent<VertexAnimationPlayer>();
    }
    // Turns the player's frame list into the indexes given as mesh names, with -1 for an empty
    // slot. Every mesh name must be a number, or stoi throws.
    static std::vector<int> Order(const VertexAnimationPlayer& p) {
        std::vector<int> out;
        for (const auto& m : p.Meshes()) out.push_back(m ? std::stoi(m->name()) : -1);
        return out;
    }
    int Shown() const { return filter->sharedMesh() ? std::stoi(filter->sharedMesh()->name()) : -1; }

    std::vector<std::unique_ptr<eng::Mesh>> meshes;
    eng::MeshFilter* filter = nullptr;
};

TEST_F(FramesTest, SetupBuildsTheFrameListBySkippingOrDuplicating) {
    // Skipping 2 takes every third frame: 0, 3, 6 and 9 out of ten. With no frame rate given the
    // time is 4 / 30 s.
    VertexAnimationPlayer* skip = MakePlayer(10, json::parse(R"({"_skipFrames": 2})"));
    skip->Setup();
    EXPECT_EQ(Order(*skip), (std::vector<int>{0, 3, 6, 9}));
    EXPECT_EQ(skip->FramesCount(), 4);
    EXPECT_FLOAT_EQ(skip->AnimationTime(), 4.0f / 30.0f);

    // The range x to y includes both ends, and each frame in it gets two extra copies: 5 + 2 * 2 =
    // 9 entries.
    VertexAnimationPlayer* dup =
        MakePlayer(5, json::parse(R"({"_framesToDuplicate": {"x": 1, "y": 2}, "_duplicatesCount": 2})"));
    dup->Setup();
    EXPECT_EQ(Order(*dup), (std::vector<int>{0, 1, 1, 1, 2, 2, 2, 3, 4}));

    // With the curve on, no frame is held longer.
    VertexAnimationPlayer* curved =
        MakePlayer(5, json::parse(R"({"_framesToDuplicate": {"x": 1, "y": 2}, "_duplicatesCount": 2,
                                                             "_useAnimationCurve": true})"));
    curved->Setup();
    EXPECT_EQ(Order(*curved), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(FramesTest, PingPongPlaysForwardOnceReversesAndReportsThenPlaysBackward) {
    VertexAnimationPlayer* p = MakePlayer(3, json::parse(R"({"_pingPong": true, "_framerate": 12})"));
    p->Setup();
    std::vector<int32_t> stopped;
    p->OnAnimationStoppedEvent.Add(this, [&](int32_t id) { stopped.push_back(id); });

    p->Play(4);
    // Starts with what is shown straight after Play(), before any frame has run, so the first mesh
    // must be up at once.
    std::vector<int> shown{Shown()};
    // Only changes are noted, and the loop ends at the first report. The limit of 60 frames is
    // half a second, twice the length of the pass, so a pass that never reports fails the checks
    // instead of hanging.
    for (int i = 0; i < 60 && stopped.empty(); ++i) {
        Frames(1);
        if (Shown() != shown.back()) shown.push_back(Shown());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(stopped, (std::vector<int32_t>{4}));
    EXPECT_EQ(Order(*p), (std::vector<int>{2, 1, 0}));
    // One pass of three frames at 12 a second: a quarter of a second.
    Frames(60);
    EXPECT_EQ(stopped.size(), 1u) << "a pass that does not loop reports once";

    // The list was left reversed by the first pass, so this one starts from frame 2. The id given
    // to Play() is the one the event reports.
    p->Play(5);
    shown = {Shown()};
    for (int i = 0; i < 60 && stopped.size() < 2; ++i) {
        Frames(1);
        if (Shown() != shown.back()) shown.push_back(Shown());
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(stopped, (std::vector<int32_t>{4, 5}));
}

TEST_F(FramesTest, PassesRunOnRealTimeAndStopLeavesTheFrameWithoutAnEvent) {
    VertexAnimationPlayer* p = MakePlayer(4, json::parse(R"({"_framerate": 10})"));
    p->Setup();
    int events = 0;
    p->OnAnimationStoppedEvent.Add(this, [&](int32_t) { ++events; });
    // At a quarter speed the 25 frames below are only 0.052 s of game time, which would still show
    // frame 0. Seeing frame 2 shows that the pass follows real time.
    engine.time.timeScale = 0.25f;  // game time slowed; the pass keeps real time
    p->Play(0);
    Frames(25);  // 0.208 s real: the third frame (0.2 s) is up
    EXPECT_EQ(Shown(), 2);
    p->Stop();
    // A further second, far beyond the 0.4 s of the whole pass, so an unstopped pass would have
    // moved on and reported.
    Frames(120);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(FramesTest, LoopedPassesKeepGoingAndNeverReport) {
    VertexAnimationPlayer* p = MakePlayer(2, json::parse(R"({"_framerate": 20, "_looped": true})"));
    p->Setup();
    int events = 0;
    p->OnAnimationStoppedEvent.Add(this, [&](int32_t) { ++events; });
    p->Play(1);
    int changes = 0, last = Shown();
    // One second at 20 frames a second gives about 20 changes, and the bound of 18 leaves a little
    // room for waits that end on whole engine frames. With two different meshes every step is
    // visible as a change.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        if (Shown() != last) ++changes, last = Shown();
    }
    EXPECT_GE(changes, 18);  // a frame every 0.05 s for a second
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(p->IsPlaying());
}

TEST_F(FramesTest, RecalculateFrameTimeStretchesOnePassToTheTimeAsked) {
    VertexAnimationPlayer* p = MakePlayer(6, json::parse(R"({"_framerate": 30})"));
    p->Setup();  // 6 frames at 30: 0.2 s
    // 0.6 s over 6 frames is 0.1 s each. The second call asks for less than the 0.2 s the
    // animation takes, so it goes back to 1/30 s and the earlier stretch is gone.
    p->RecalculateFrameTime(0.6f);
    EXPECT_NEAR(p->FrameTime(), 0.1f, 1e-6f);
    p->RecalculateFrameTime(0.1f);  // shorter than the animation: the plain frame time
    EXPECT_NEAR(p->FrameTime(), 1.0f / 30.0f, 1e-6f);
}

// A deform control on an object with both deformers over a mesh.
class DeformTest : public DriversTest {
protected:
    DeformControl* MakeControl(const json& fields) {
        json root = json::parse(R"({"name": "Cube",
            "components": [{"type": "MeshFilter", "fields": {"mesh": "primitive:Box"}},
                           {"type": "RadialSkewDeformer", "id": "skew"},
                           {"type": "PerlinNoiseDeformer", "id": "noise"},
                           {"type": "DeformControl", "fields": {"_deformScript": {"ref": "skew"},
                              "_deformScript2": {"ref": "noise"}, "_deform": {"ref": "held"}}}],
            "children": [{"name": "Held", "id": "held"}]})");
        // The caller's fields are merged one at a time into component 3, the DeformControl, so the
        // references to both deformers and the held child remain unless a test names them.
        for (auto& [k, v] : fields.items()) root["components"][3]["fields"][k] = v;
        eng::GameObject* go = Make(root);
        skew = go->GetComponent<eng::RadialSkewDeformer>();
        noise = go->GetComponent<eng::PerlinNoiseDeformer>();
        return go->GetComponent<DeformControl>();
    }
    // Frames until the amount stops changing; returns the values seen after the call and each frame.
    template <class Read>
    std::vector<float> Run(Read read, int maxFrames = 2000) {
        // The first value is read before any frame runs, because a run takes its first step inside
        // PlayDeform().
        std::vector<float> seen{read()};
        // Ten frames in a row without a change count as the end, and maxFrames bounds a run that
        // never settles. Equal neighbouring values are stored once, so the size of the result is
        // the number of distinct steps.
        int still = 0;
        for (int i = 0; i < maxFrames && still < 10; ++i) {
            Frames(1);
            const float v = read();
            if (v != seen.back()) {
                seen.push_back(v);
                still = 0;
            } else {
                ++still;
            }
        }
        return seen;
    }
    eng::RadialSkewDeformer* skew = nullptr;
    eng::PerlinNoiseDeformer* noise = nullptr;
};

TEST_F(DeformTest, SkewRunTakesOneStepPerFrameAndEndsExactlyOnTheTarget) {
    DeformControl* d = MakeControl(json::parse(R"({"_value": 1.0})"));
    d->PlayDeform(1.5f);
    // The base time of 0.35 s times 1.5 is 0.525 s, and one step is a hundredth of that. At
    // 0.00525 s a step is shorter than a frame of 0.00833 s, so each step still costs one whole
    // frame.
    EXPECT_FLOAT_EQ(d->StepTime(), 0.525f * 0.01f);
    const std::vector<float> seen = Run([&] { return skew->factor(); });
    // 101 steps (single-precision sums of 0.01 pass 1 only at the 101st), then the exact target.
    ASSERT_EQ(seen.size(), 102u);
    EXPECT_FLOAT_EQ(seen.front(), 0.01f);
    // Index 0 is the first step, so index 100 is the 101st, just past 1, and index 99 the 100th,
    // still below it. The last entry is the exact target, which takes away the overshoot.
    EXPECT_GT(seen[100], 1.0f);
    EXPECT_LT(seen[99], 1.0f);
    EXPECT_EQ(seen.back(), 1.0f);
}

TEST_F(DeformTest, SkewRunWithTargetZeroSetsZeroAndEndsWithoutWaiting) {
    DeformControl* d = MakeControl(json::parse(R"({"_value": 0.0})"));
    // A value other than zero, so that the reset inside the call can be seen.
    skew->SetFactor(0.4f);
    d->PlayDeform(1.0f);
    EXPECT_EQ(skew->factor(), 0.0f);
    EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
}

TEST_F(DeformTest, NoiseRunRisesFallsPastZeroAndTheNextRunFlipsAtOnce) {
    // Type 1 makes the run drive the noise magnitude instead of the skew factor.
    DeformControl* d = MakeControl(json::parse(R"({"_value": 0.5, "_type": 1})"));
    d->PlayDeform(2.0f);
    const std::vector<float> seen = Run([&] { return noise->magnitude(); });
    // Rise: 51 steps to 0.51; fall: 102 steps to -0.51; then the flipped target exactly.
    ASSERT_EQ(seen.size(), 51u + 102u + 1u);
    // Index 50 is the last rising step. The 102 falling steps take off 1.02, so 0.51 becomes -0.51
    // at index 152, and index 153 holds the exact -0.5.
    EXPECT_NEAR(seen[50], 0.51f, 1e-5f);
    EXPECT_NEAR(seen[152], -0.51f, 1e-5f);
    EXPECT_EQ(seen.back(), -0.5f);
    EXPECT_EQ(d->Value(), -0.5f);

    // This run starts with the value at -0.5. It sets both the magnitude and the value to 0.5
    // inside the call and leaves no routine running, so no frames are needed before the checks.
    d->PlayDeform(2.0f);
    EXPECT_EQ(noise->magnitude(), 0.5f);
    EXPECT_EQ(d->Value(), 0.5f);
    EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
}

TEST_F(DeformTest, StretchAndHeldAngle) {
    DeformControl* d = MakeControl(
        json::parse(R"({"_value": 0.2, "_neweScale": 1.5, "_rotation": {"x": 0, "y": 45, "z": 0}})"));
    eng::Transform& tr = d->transform();
    // x and y differ so that the z check can tell them apart: 1.25 times the y scale is 2.5, while
    // 1.25 times z's own scale would be 1.25.
    tr.SetLocalScale({1.0f, 2.0f, 1.0f});
    d->PlayDeform(1.0f);  // _time = 0.35 s
    d->EnableRotation();
    // The parent is turned after holding is switched on, so the child keeps 45 degrees in world
    // space only if its rotation is set again after the turn.
    tr.SetEulerAngles({0.0f, 130.0f, 0.0f});
    // The longer stretch ends at 0.2 + 0.525 = 0.725 s, so one second covers both.
    Wait(1.0f);
    EXPECT_NEAR(tr.localScale().x, 1.5f, 1e-4f);          // 1.5 x its x scale over 0.233 s
    EXPECT_NEAR(tr.localScale().z, 1.25f * 2.0f, 1e-4f);  // 1.25 x its y scale after 0.2 s, over 0.525 s
    const eng::Transform& held = *tr.GetChild(0);
    EXPECT_NEAR(held.eulerAngles().y, 45.0f, 1e-3f);
}

}  // namespace
