/*
 * Plays the repair part of the game without scene files: object trees are built in code, events or
 * direct calls drive them, and the engine is stepped at a fixed rate before results are read. A
 * test registers its level with the DataWorld before handing it to the HUD or the toy. Set writes
 * component fields by their reflected names, with NameResolver turning object names into
 * references. The toy tests follow a rub from RubAt through the fill of a DamagePlace to the mesh,
 * the saved data, the sounds and the onPlaceFilled callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "level/CameraChanger.h"
#include "level/DamageIndicator.h"
#include "level/DamagePlace.h"
#include "level/DamagedToy.h"
#include "level/FilledStatusUIE.h"
#include "level/RestoringHUD.h"
#include "app/EventsManager.h"
#include "mixing/SoundManagerLink.h"
#include "platform/assets.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "tests/data/DataFixture.h"

using namespace silicone;

namespace {

// A fixed step makes frame counts into times: Frames(30) is half a second and Frames(60) a full
// one.
constexpr float kDt = 1.0f / 60.0f;

class NameResolver final : public eng::RefResolver {
public:
    explicit NameResolver(std::vector<eng::GameObject*> objects) : objects_(std::move(objects)) {}
    // The first object with that name wins. is_string is checked before get, which throws on other
    // JSON types; a value that finds no object sets the text that Set prints when its ASSERT
    // fails.
    eng::Object* ResolveObject(const eng::json& v, std::string& error) override {
        for (eng::GameObject* o : objects_)
            if (v.is_string() && o->name() == v.get<std::string>()) return o;
        error = "a known object";
        return nullptr;
    }
    eng::json DescribeObject(const eng::Object*) override { return nullptr; }

private:
    std::vector<eng::GameObject*> objects_;
};

// Goes through the type's field table, so a field is reached by its file name and the codec checks
// the value. An ASSERT returns from Set alone: the test is marked failed, but its body carries on
// with the field unset.
void Set(eng::Component& c, const char* field, const eng::json& value, std::vector<eng::GameObject*> objects = {}) {
    NameResolver resolver(std::move(objects));
    eng::CodecContext ctx;
    ctx.refs = &resolver;
    const eng::FieldInfo* f = c.GetType().FindField(field);
    ASSERT_NE(f, nullptr) << field;
    ASSERT_TRUE(f->set(c.GetType().downcast(&c), value, ctx)) << field << ": " << ctx.error;
}

// Records the catalogue sounds asked for.
class HeardSounds final : public SoundManagerLink {
public:
    // Becomes the current sound link for its lifetime. The destructor sets none rather than
    // putting back an earlier link, so two of these must not overlap.
    HeardSounds() { SetCurrent(this); }
    ~HeardSounds() override { SetCurrent(nullptr); }
    void PlaySound(int sound, eng::AudioSource*, bool) override { heard.push_back(sound); }
    void PlayEffect(int sound, bool, float) override { heard.push_back(sound); }
    int Count(int sound) const { return static_cast<int>(std::count(heard.begin(), heard.end(), sound)); }
    std::vector<int> heard;
};

// One number per stage: {3, 2} is a level whose stage 1 has three damaged places and whose stage 2
// has two.
std::shared_ptr<const LevelMeta> Level(const std::string& name, std::vector<int> damagesPerStage) {
    return test::MakeLevel(name, std::move(damagesPerStage));
}

class RestoringTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::AssetDatabase::SetRoot(std::string(SILICONE_SOURCE_DIR) + "/assets");
        eng::AssetDatabase::SetGeneratedRoot(std::string(SILICONE_BINARY_DIR) + "/generated");  // the indicator's sprites
        world = std::make_unique<test::DataWorld>(
            std::string("restoring-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        world->data->LoadData();
    }
    void TearDown() override {
        world.reset();
        eng::AssetDatabase::Clear();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->engine.Frame(kDt);
    }

    // A HUD with its three canvas groups, the indicator row and the button label.
    RestoringHUD* MakeHUD() {
        // Label sits under Hide, and Row is a sibling of Hide, so fading the Hide group leaves the
        // indicator row visible until it is faded on its own.
        eng::GameObject* root = eng::GameObject::Create("HUD");
        root->AddComponent<eng::RectTransform>();
        menu = root->AddComponent<eng::CanvasGroup>();
        eng::GameObject* hide = eng::GameObject::Create("Hide", &root->transform());
        hide->AddComponent<eng::RectTransform>();
        hideCG = hide->AddComponent<eng::CanvasGroup>();
        eng::GameObject* row = eng::GameObject::Create("Row", &root->transform());
        row->AddComponent<eng::RectTransform>();
        rowCG = row->AddComponent<eng::CanvasGroup>();
        eng::GameObject* label = eng::GameObject::Create("Label", &hide->transform());
        label->AddComponent<eng::RectTransform>();
        nextLabel = label->AddComponent<eng::Text>();
        auto* hud = root->AddComponent<RestoringHUD>();
        Set(*hud, "_damageIndicatorPrefab", "templates/DamageIndicator.json");
        Set(*hud, "_indicatorsContainer", "Row", {row});
        Set(*hud, "_menuCG", "HUD", {root});
        Set(*hud, "_hideContainerCG", "Hide", {hide});
        Set(*hud, "_damageIndicatorsCG", "Row", {row});
        Set(*hud, "_nextButtonTMP", "Label", {label});
        Set(*hud, "_menuFadeTime", 0.2);
        return hud;
    }
    static std::vector<bool> Fills(const RestoringHUD& hud) {
        std::vector<bool> out;
        for (const auto& i : hud.DamageIndicators()) out.push_back(i->IsFilled());
        return out;
    }
    static std::vector<int> Punches(const RestoringHUD& hud) {
        std::vector<int> out;
        for (const auto& i : hud.DamageIndicators()) out.push_back(i->PunchCount());
        return out;
    }

    std::unique_ptr<test::DataWorld> world;
    // Set by MakeHUD and null before it. The objects belong to the engine, so these pointers die
    // with the world in TearDown.
    eng::CanvasGroup* menu = nullptr;
    eng::CanvasGroup* hideCG = nullptr;
    eng::CanvasGroup* rowCG = nullptr;
    eng::Text* nextLabel = nullptr;
};

// Setup and CreateIndicators together must leave one set: 3 + 2 = 5 indicators. The children of
// Row are counted as well, which would show a second set that the HUD's list no longer holds.
TEST_F(RestoringTest, IndicatorsFollowTheLevelInStageOrderAndAreMadeOnce) {
    auto level = Level("Two", {3, 2});
    world->AddGameInfo({level});
    RestoringHUD* hud = MakeHUD();
    hud->Setup(level.get());
    hud->CreateIndicators(level.get());
    Frames(1);
    ASSERT_EQ(hud->DamageIndicators().size(), 5u);
    EXPECT_EQ(hud->transform().Find("Row")->childCount(), 5);
    const int expected[][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(static_cast<int>(hud->DamageIndicators()[i]->StageID()), expected[i][0]);
        EXPECT_EQ(static_cast<int>(hud->DamageIndicators()[i]->DamageID()), expected[i][1]);
    }
}

// The label depends on the place's position in its stage: with {3, 2}, the first place of stage 1
// reads Next and the third reads Complete. With {1, 2} the first place is also the stage's last,
// so it reads Complete at once.
TEST_F(RestoringTest, FirstPlaceIsAllEmptyAndNextUnlessTheStageHasOnePlace) {
    auto many = Level("Many", {3, 2});
    auto single = Level("Single", {1, 2});
    world->AddGameInfo({many, single});
    RestoringHUD* hud = MakeHUD();
    hud->Setup(many.get());
    hud->OnDamagedPlaceChanged(StageID::Stage_1, DamageID::Damage_1);
    EXPECT_EQ(Fills(*hud), std::vector<bool>(5, false));
    EXPECT_EQ(nextLabel->text, "Next");
    hud->OnDamagedPlaceChanged(StageID::Stage_1, DamageID::Damage_3);
    EXPECT_EQ(nextLabel->text, "Complete");

    hud->Setup(single.get());
    hud->OnDamagedPlaceChanged(StageID::Stage_1, DamageID::Damage_1);
    EXPECT_EQ(Fills(*hud), std::vector<bool>(3, false));
    EXPECT_EQ(nextLabel->text, "Complete");
}

// The row is filled up to, but not including, the current place. With {2, 3}, stage 2 damage 3 is
// index 2 + 2 = 4, so indices 0 to 3 are filled; damage 1 of that stage is index 2, so 0 and 1
// stay filled.
TEST_F(RestoringTest, EarlierStagesShowFilledAndMovingBackEmptiesFromThatPlaceWithOnePunchEach) {
    auto level = Level("Back", {2, 3});
    world->AddGameInfo({level});
    GameInfo::Level::SetLevel(level.get(), StageID::Stage_2, DamageID::Damage_3);
    RestoringHUD* hud = MakeHUD();
    hud->Setup(level.get());
    hud->OnDamagedPlaceChanged(StageID::Stage_2, DamageID::Damage_3);
    EXPECT_EQ(Fills(*hud), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(nextLabel->text, "Complete");
    Frames(60);  // the punches are over
    const std::vector<int> before = Punches(*hud);

    hud->OnDamagedPlaceChanged(StageID::Stage_2, DamageID::Damage_1);
    EXPECT_EQ(Fills(*hud), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(nextLabel->text, "Next");
    const std::vector<int> after = Punches(*hud);
    EXPECT_EQ(after[0] - before[0], 0);
    EXPECT_EQ(after[1] - before[1], 0);
    // Indices 2 and 3 went from filled to empty and punch once each. Index 4 was empty before and
    // after, so it must not punch.
    EXPECT_EQ(after[2] - before[2], 1);
    EXPECT_EQ(after[3] - before[3], 1);
    EXPECT_EQ(after[4] - before[4], 0);
    // The fill image shows exactly when the indicator is filled.
    Frames(1);
    auto* fill = hud->DamageIndicators()[1]->transform().Find("Icon")->Find("Fill")->gameObject().GetComponent<eng::Image>();
    auto* empty = hud->DamageIndicators()[2]->transform().Find("Icon")->Find("Fill")->gameObject().GetComponent<eng::Image>();
    EXPECT_TRUE(fill->enabled());
    EXPECT_FALSE(empty->enabled());
}

TEST_F(RestoringTest, GameOverFillsTheLastIndicatorWhereverThePlayerIs) {
    auto level = Level("Over", {2, 2});
    world->AddGameInfo({level});
    RestoringHUD* hud = MakeHUD();
    hud->Setup(level.get());
    hud->OnDamagedPlaceChanged(StageID::Stage_1, DamageID::Damage_1);
    hud->OnGameOver();
    EXPECT_EQ(Fills(*hud), (std::vector<bool>{false, false, false, true}));
}

TEST_F(RestoringTest, HidingTwiceWithinTheDelayStillHidesTheRowAndTheMenuFadesOnMixingFinished) {
    auto level = Level("Hide", {1});
    world->AddGameInfo({level});
    RestoringHUD* hud = MakeHUD();
    menu->alpha = 0.0f;
    hud->Setup(level.get());
    EventsManager::SendMixingFinished();
    hud->ShowHideContainer();
    Frames(30);
    EXPECT_FLOAT_EQ(menu->alpha, 1.0f);
    EXPECT_TRUE(menu->blocksRaycasts);
    EXPECT_FLOAT_EQ(rowCG->alpha, 1.0f);

    hud->HideHideContainer();
    Frames(18);  // 0.3 s
    // The second hide comes while the row's delayed hide from the first is still waiting. It must
    // not cancel that hide for good, or the row would stay on screen.
    hud->HideHideContainer();
    Frames(30);  // 0.8 s after the first: the first hide of the row has run, the row is fading
    EXPECT_FLOAT_EQ(hideCG->alpha, 0.0f);
    EXPECT_FALSE(hideCG->interactable);
    // Now 108 frames, or 1.8 s, after the first hide and 1.5 s after the second, enough for the
    // row's fade to end.
    Frames(60);
    EXPECT_FLOAT_EQ(rowCG->alpha, 0.0f);

    hud->OnRestoringFinished();
    Frames(60);
    EXPECT_FLOAT_EQ(menu->alpha, 0.0f);
    EXPECT_FALSE(menu->blocksRaycasts);
}

// Both settings map linearly: rate is 0.1 + 0.2 * force and area radius is 0.06 + 0.025 * radius,
// so force 2 gives 0.5 per second and radius 2 gives 0.11. The time to fill is 1 / rate.
TEST_F(RestoringTest, RateAndAreaFollowForceAndRadius) {
    struct Case {
        float force, radius, rate, area, secondsToFill;
    } cases[] = {
        {0.0f, 0.0f, 0.1f, 0.06f, 10.0f},  // force 0 still fills, slowly
        {1.0f, 1.0f, 0.3f, 0.085f, 10.0f / 3.0f},
        {2.0f, 2.0f, 0.5f, 0.11f, 2.0f},  // the defaults
        {4.0f, 4.0f, 0.9f, 0.16f, 10.0f / 9.0f},
    };
    for (const Case& c : cases) {
        eng::GameObject* o = eng::GameObject::Create("Place");
        DamagePlace* place = o->AddComponent<DamagePlace>();
        DamageSettings settings;
        eng::json j = {{"_damageID", 1}, {"_siliconeRadius", c.radius}, {"_siliconeForce", c.force}};
        eng::CodecContext ctx;
        eng::FieldCodec<DamageSettings>::Read(j, settings, ctx);
        place->Setup(settings);
        EXPECT_NEAR(place->Rate(), c.rate, 1e-6) << c.force;
        EXPECT_NEAR(place->Radius(), c.area, 1e-6) << c.radius;
        // Counts rubbed time in 0.01 s steps. The cap of 20 s is twice the slowest case, so a
        // place that never fills fails the check below and does not hang the test.
        float t = 0.0f;
        while (!place->IsDone() && t < 20.0f) place->Rub(0.01f), t += 0.01f;
        // The tolerance is one step plus rounding: at rate 0.3 the fill needs 3.333 s and is seen
        // as done at 3.34.
        EXPECT_NEAR(t, c.secondsToFill, 0.011f) << c.force;
        EXPECT_FLOAT_EQ(place->Fill(), 1.0f);
    }
    // Values past the editing range are held to it.
    EXPECT_FLOAT_EQ(DamagePlace::FillRate(9.0f), DamagePlace::FillRate(4.0f));
    EXPECT_FLOAT_EQ(DamagePlace::AreaRadius(-1.0f), DamagePlace::AreaRadius(0.0f));
}

// DentDepth takes the distance from the centre, the radius, the full depth and the fill: at the
// centre it is depth * (1 - fill), and it falls to 0 at the rim. Coverage spreads outward as the
// fill grows: at 0.5 the centre is coloured and 0.9 of the radius is not.
TEST_F(RestoringTest, TheDentRisesAndTakesTheColourAsTheFillGoesToOne) {
    const float r = 0.1f, depth = 0.05f;
    EXPECT_FLOAT_EQ(DamagedToy::DentDepth(0.0f, r, depth, 0.0f), depth);
    EXPECT_FLOAT_EQ(DamagedToy::DentDepth(0.0f, r, depth, 0.5f), depth * 0.5f);
    EXPECT_FLOAT_EQ(DamagedToy::DentDepth(0.0f, r, depth, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(DamagedToy::DentDepth(r, r, depth, 0.0f), 0.0f);
    EXPECT_GT(DamagedToy::DentDepth(0.03f, r, depth, 0.0f), DamagedToy::DentDepth(0.07f, r, depth, 0.0f));
    EXPECT_FLOAT_EQ(DamagedToy::Coverage(0.0f, r, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(DamagedToy::Coverage(0.0f, r, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(DamagedToy::Coverage(0.09f, r, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(DamagedToy::Coverage(0.75f * r, r, 1.0f), 1.0f);
    EXPECT_GT(DamagedToy::Coverage(r, r, 1.0f), 0.5f);  // the rim takes the colour too
}

// A toy whose mesh is a sphere with one place on its front, rubbed through its hold callback.
TEST_F(RestoringTest, RubbingFillsOnlyInsideThePlaceSavesThrottledAndAnswersAtOne) {
    auto level = Level("Rub", {1});
    world->AddGameInfo({level});
    eng::GameObject* toyObject = eng::GameObject::Create("Toy");
    toyObject->AddComponent<eng::MeshFilter>()->SetMesh(eng::Mesh::Sphere(0.5f, 24, 48));
    eng::GameObject* placeObject = eng::GameObject::Create("Place", &toyObject->transform());
    placeObject->transform().SetLocalPosition({0.0f, 0.0f, -0.5f});
    placeObject->AddComponent<DamagePlace>();
    DamagedToy* toy = toyObject->AddComponent<DamagedToy>();
    // Without a turn time the toy faces the place at once; a rub made during a turn fills nothing.
    Set(*toy, "_turnTime", 0.0);
    toy->Setup(level.get());
    ASSERT_TRUE(toy->SetCurrentPlace(StageID::Stage_1, DamageID::Damage_1));
    EXPECT_FALSE(toy->SetCurrentPlace(StageID::Stage_1, DamageID::Damage_2));
    ASSERT_TRUE(toy->SetCurrentPlace(StageID::Stage_1, DamageID::Damage_1));
    toy->SetFillColor({0.2f, 0.6f, 0.9f, 1.0f});
    Frames(2);

    // Held for the whole test, so it relies on the toy changing this mesh in place and not
    // swapping in another.
    const eng::Mesh& mesh = *toyObject->GetComponent<eng::MeshFilter>()->sharedMesh();
    auto frontZ = [&] {  // the nearest vertex to the place's centre
        float best = 1e9f, z = 0.0f;
        for (const auto& v : mesh.vertices())
            if (float d = glm::length(v - eng::Vector3(0, 0, -0.5f)); d < best) best = d, z = v.z;
        return z;
    };
    EXPECT_GT(frontZ(), -0.46f);  // dented in

    int filled = 0;
    // The callback holds references to locals, so it is removed under the same key before the test
    // ends.
    toy->onPlaceFilled.Add(this, [&](StageID, DamageID) { ++filled; });
    HeardSounds sounds;
    // Outside the place nothing fills, and a still finger does not either.
    toy->RubAt({0.0f, 0.0f, -0.5f}, kDt);
    toy->RubAt({0.0f, 0.0f, -0.5f}, kDt);
    // These two points differ, so the finger moves, but they lie about 0.7 from the place's
    // centre, past the 0.16 of the largest area setting.
    toy->RubAt({0.5f, 0.0f, 0.0f}, kDt);
    toy->RubAt({0.49f, 0.05f, 0.0f}, kDt);
    EXPECT_FLOAT_EQ(toy->CurrentPlace()->Fill(), 0.0f);
    EXPECT_TRUE(sounds.heard.empty());  // no squish without a rub

    // One second of rubbing at the default rate: half full, saved a couple of times, not every frame.
    for (int i = 0; i < 60; ++i) {
        toy->RubAt({0.02f * (i % 2), 0.01f, -0.5f}, kDt);
        world->engine.Frame(kDt);
    }
    const float half = toy->CurrentPlace()->Fill();
    // 60 frames at 0.5 per second give 0.5. One frame is worth about 0.008, so the tolerance
    // covers a first call that just sets the finger down.
    EXPECT_NEAR(half, 0.5f, 0.02f);
    // The squishes follow the finger, one every _squishInterval (0.16 s), not one a frame.
    EXPECT_GE(sounds.Count(SoundManagerLink::kFillSquish), 6);
    EXPECT_LE(sounds.Count(SoundManagerLink::kFillSquish), 7);
    EXPECT_EQ(sounds.Count(SoundManagerLink::kPlaceFilled), 0);
    EXPECT_GE(toy->SaveCount(), 1);
    EXPECT_LE(toy->SaveCount(), 3);
    const float z = frontZ();
    EXPECT_LT(z, -0.46f);
    EXPECT_GT(z, -0.49f);
    // Saving is throttled, so the stored value may lag behind; an explicit save brings it level
    // before the comparison.
    toy->SaveFill();
    EXPECT_FLOAT_EQ(GameInfo::Game::GetLevelData(level.get())->StageDatas()[0].DamageDatas()[0].Fill(), half);

    for (int i = 0; i < 120 && filled == 0; ++i) {
        toy->RubAt({0.02f * (i % 2), 0.01f, -0.5f}, kDt);
        world->engine.Frame(kDt);
    }
    EXPECT_EQ(filled, 1);
    // No SaveFill call precedes this: reaching 1 must store the fill by itself, whatever the
    // throttle.
    EXPECT_FLOAT_EQ(GameInfo::Game::GetLevelData(level.get())->StageDatas()[0].DamageDatas()[0].Fill(), 1.0f);
    EXPECT_NEAR(frontZ(), -0.5f, 1e-3f);  // the surface is whole again
    EXPECT_TRUE(world->Logged("Place filled: stage 1, damage 1"));
    // A full place takes no more rubbing and answers once.
    toy->RubAt({0.0f, 0.01f, -0.5f}, kDt);
    toy->RubAt({0.01f, 0.0f, -0.5f}, kDt);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(sounds.Count(SoundManagerLink::kPlaceFilled), 1);
    toy->onPlaceFilled.Remove(this);
}

TEST_F(RestoringTest, ThePlaceTurnsTowardTheCameraAndARubWhileTurningFillsNothing) {
    auto level = Level("Turn", {2});
    world->AddGameInfo({level});
    eng::GameObject* toyObject = eng::GameObject::Create("Toy");
    toyObject->AddComponent<eng::MeshFilter>()->SetMesh(eng::Mesh::Sphere(0.5f, 12, 24));
    for (int d = 1; d <= 2; ++d) {
        eng::GameObject* p = eng::GameObject::Create("Place" + std::to_string(d), &toyObject->transform());
        Set(*p->AddComponent<DamagePlace>(), "_damageID", d);
        if (d == 2) {
            p->transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
            // A turn of 90 degrees about y carries the point (0.5, 0, 0) to (0, 0, -0.5), the
            // camera side.
            Set(*p->GetComponent<DamagePlace>(), "_toyRotation", {{"x", 0}, {"y", 90}, {"z", 0}});
        } else {
            p->transform().SetLocalPosition({0.0f, 0.0f, -0.5f});
        }
    }
    DamagedToy* toy = toyObject->AddComponent<DamagedToy>();
    // 0.5 s is 30 frames: the first rub comes after 6 of them, and the later wait of 40 brings the
    // total to 46, past the end.
    Set(*toy, "_turnTime", 0.5);
    toy->Setup(level.get());
    ASSERT_TRUE(toy->SetCurrentPlace(StageID::Stage_1, DamageID::Damage_2));
    Frames(6);  // turning
    toy->RubAt({0.0f, 0.0f, -0.5f}, kDt);
    toy->RubAt({0.01f, 0.0f, -0.5f}, kDt);
    EXPECT_FLOAT_EQ(toy->CurrentPlace()->Fill(), 0.0f);
    Frames(40);
    // The second place now faces the camera side (-z) and takes the rub there.
    const eng::Vector3 at = toy->CurrentPlace()->transform().position();
    EXPECT_NEAR(at.z, -0.5f, 1e-3f);
    toy->RubAt(at, kDt);
    toy->RubAt(at + eng::Vector3(0.01f, 0.0f, 0.0f), kDt);
    EXPECT_GT(toy->CurrentPlace()->Fill(), 0.0f);
}

TEST_F(RestoringTest, StoredFillOutsideTheRangeIsRepairedAndLogged) {
    auto level = Level("Bad", {1});
    world->AddGameInfo({level});
    // Stored before Setup, which reads saved fills into the places. 7.5 must come out as 1 with a
    // log line, and the toy still loads.
    GameInfo::Level::SetDamageFill(level.get(), StageID::Stage_1, DamageID::Damage_1, 7.5f);
    eng::GameObject* toyObject = eng::GameObject::Create("Toy");
    toyObject->AddComponent<eng::MeshFilter>()->SetMesh(eng::Mesh::Sphere(0.5f, 8, 16));
    eng::GameObject* placeObject = eng::GameObject::Create("Place", &toyObject->transform());
    placeObject->AddComponent<DamagePlace>();
    DamagedToy* toy = toyObject->AddComponent<DamagedToy>();
    toy->Setup(level.get());
    EXPECT_FLOAT_EQ(placeObject->GetComponent<DamagePlace>()->Fill(), 1.0f);
    EXPECT_TRUE(world->Logged("outside 0 to 1"));
}

TEST_F(RestoringTest, CameraChangerAndFillStatus) {
    eng::GameObject* mix = eng::GameObject::Create("MixCam");
    eng::Camera* mixing = mix->AddComponent<eng::Camera>();
    eng::GameObject* res = eng::GameObject::Create("ResCam");
    eng::Camera* restoring = res->AddComponent<eng::Camera>();
    eng::GameObject* canvasObject = eng::GameObject::Create("Canvas");
    eng::Canvas* canvas = canvasObject->AddComponent<eng::Canvas>();
    auto* changer = canvasObject->AddComponent<CameraChanger>();
    Set(*changer, "_canvas", "Canvas", {canvasObject});
    Set(*changer, "_mixingCamera", "MixCam", {mix});
    Set(*changer, "_restoringCamera", "ResCam", {res});
    // One direction is driven by the event and the other by a direct call. Each switch moves the
    // canvas to the other camera and leaves one of the two enabled.
    EventsManager::SendMixingFinished();
    EXPECT_EQ(canvas->worldCamera.get(), restoring);
    EXPECT_TRUE(restoring->enabled());
    EXPECT_FALSE(mixing->enabled());
    changer->OnRestoringFinished();
    EXPECT_EQ(canvas->worldCamera.get(), mixing);
    EXPECT_TRUE(mixing->enabled());
    EXPECT_FALSE(restoring->enabled());

    eng::GameObject* status = eng::GameObject::Create("Status");
    status->AddComponent<eng::RectTransform>();
    eng::GameObject* bar = eng::GameObject::Create("Bar", &status->transform());
    bar->AddComponent<eng::RectTransform>();
    eng::Image* img = bar->AddComponent<eng::Image>();
    img->SetFillAmount(0.0f);
    eng::GameObject* label = eng::GameObject::Create("Label", &status->transform());
    label->AddComponent<eng::RectTransform>();
    eng::Text* text = label->AddComponent<eng::Text>();
    auto* fill = status->AddComponent<FilledStatusUIE>();
    Set(*fill, "_fillImg", "Bar", {bar});
    Set(*fill, "_fillTMP", "Label", {label});
    fill->UpdateFill(0.5f);
    Frames(30);
    EXPECT_EQ(text->text, "50%");
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.5f);
    // No frame runs after this call, so the bar still shows 0.5 while the text has already
    // changed. 99.6 percent is rounded, not cut, to 100%.
    fill->UpdateFill(0.996f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.5f);  // tweening
    EXPECT_EQ(text->text, "100%");
}

}  // namespace
