/*
 * Checks the level descriptions, first as objects built in code and then as JSON files loaded
 * through the asset database. The Stage tests share TwoColourStage, whose repeated colour and
 * unordered damages make the lookup rules visible. The LevelAssetTest fixture writes level files
 * below a temporary asset root and loads them by relative path. One good text serves both sides:
 * it must load in full, and each broken file is that text with a single replacement, matched with
 * the error it must give.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "data/LevelMeta.h"
#include "tests/store/TempDir.h"

namespace silicone {
namespace {

const eng::Color kRed{1, 0, 0, 1};
const eng::Color kBlue{0, 0, 1, 1};

// Red is listed twice with different amounts and flags, and Damage_3 comes before Damage_1, so
// that a lookup taking the last match or using the identifier as a position would be caught.
Stage TwoColourStage() {
    return Stage(StageID::Stage_2, {0.5f, 0.2f, 0.4f, 1},
                 {ColorSettings({0.5f, 0.5f, 0.5f, 1}, 4, true), ColorSettings(kRed, 2, true),
                  ColorSettings(kRed, 7, false), ColorSettings(kBlue, 0, false)},
                 {DamageSettings(DamageID::Damage_3), DamageSettings(DamageID::Damage_1)});
}

TEST(Stage, ColourLookupsUseColourEqualityAndTheFirstMatch) {
    const Stage stage = TwoColourStage();
    struct Case {
        eng::Color color;
        int32_t amount;
        bool good;
    };
    // Equality allows a tiny difference: 0.500001 still matches 0.5, while 0.501 does not. Alpha
    // counts too, as the 0.999 case shows.
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f, 1}, 4, true},
        {{0.500001f, 0.5f, 0.5f, 1}, 4, true},  // within colour equality
        {{0.501f, 0.5f, 0.5f, 1}, 0, false},    // outside it
        {{0.5f, 0.5f, 0.5f, 0.999f}, 0, false},
        {kRed, 2, true},  // the first of two red settings wins
        {kBlue, 0, false},
        {{0, 1, 0, 1}, 0, false},  // not on offer
    };
    for (const Case& c : cases) {
        // Blue, listed with amount 0 and not good, gives the same answers as green, which is not
        // listed; these two lookups cannot tell them apart.
        EXPECT_EQ(stage.GetAmount(c.color), c.amount) << c.color.r << " " << c.color.a;
        EXPECT_EQ(stage.GetGoodColor(c.color), c.good) << c.color.r << " " << c.color.a;
    }
}

TEST(Stage, DamageLookups) {
    const Stage stage = TwoColourStage();
    // The result is the position in the stage's list, so Damage_3 gives 0 and Damage_1 gives 1; -1
    // means the stage lacks that damage.
    EXPECT_EQ(stage.GetIndexOfDamages(DamageID::Damage_3), 0);
    EXPECT_EQ(stage.GetIndexOfDamages(DamageID::Damage_1), 1);
    EXPECT_EQ(stage.GetIndexOfDamages(DamageID::Damage_2), -1);
    EXPECT_EQ(stage.GetDamageSettings(DamageID::Damage_2), nullptr);
    ASSERT_NE(stage.GetDamageSettings(DamageID::Damage_1), nullptr);
    // The settings were made from an identifier alone, so this is the default radius.
    EXPECT_EQ(stage.GetDamageSettings(DamageID::Damage_1)->SiliconeRadius(), 2.0f);

    // A default Stage has the identifier Stage_1, so this level holds stages 1 and 2 but not 3.
    const LevelMeta level("L", "Level", {Stage(), TwoColourStage()});
    EXPECT_EQ(level.GetStage(StageID::Stage_2)->GetIndexOfDamages(DamageID::Damage_1), 1);
    EXPECT_EQ(level.GetStage(StageID::Stage_3), nullptr);
    EXPECT_EQ(level.GetDamageSettings(StageID::Stage_2, DamageID::Damage_3)->GetDamageID(),
              DamageID::Damage_3);
    // Two kinds of absence: a damage missing from an existing stage gives null, but a missing
    // stage throws. Callers have to handle both.
    EXPECT_EQ(level.GetDamageSettings(StageID::Stage_1, DamageID::Damage_1), nullptr);
    EXPECT_THROW(level.GetDamageSettings(StageID::Stage_3, DamageID::Damage_1), std::invalid_argument);
    // A stage made without designer data has the defaults.
    EXPECT_EQ(Stage().GetStageID(), StageID::Stage_1);
    EXPECT_EQ(Stage().TargetColor(), eng::Color(1, 1, 1, 1));
}

// Gives each test an empty level folder and an asset database pointed at it. The database is
// static state shared by the whole test program, so it is cleared both before and after a test.
class LevelAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "assets" / "levels");
        eng::AssetDatabase::Clear();
        eng::AssetDatabase::SetRoot(dir / "assets");
    }
    void TearDown() override { eng::AssetDatabase::Clear(); }

    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test loads it. Writing the same name again replaces the old text.
        std::ofstream(dir / "assets" / "levels" / (name + ".json")) << text;
    }

    // As a member it exists before SetUp runs and outlives TearDown, so the folder is there for as
    // long as the database points at it.
    eng::test::TempDir dir{"level-assets"};
};

// The table of broken levels searches this text literally, so a change of spacing or order here
// can stop its patterns from matching or move them to another place. Stage 2 has no colours and
// lists damage 2 before damage 1, both of which are allowed.
const char* kGoodLevel = R"({"_levelName": "Two Reds", "_reward": 5, "_damageSettings": [
  {"_stageID": 1, "_targetColor": {"r": 1, "g": 0.5, "b": 0.5, "a": 1},
   "_colorSettings": [{"_color": {"r": 1, "g": 0, "b": 0, "a": 1}, "_amount": 2, "_isGoodColor": true}],
   "_damageSettings": [{"_damageID": 1, "_siliconeRadius": 1.5, "_siliconeForce": 3}]},
  {"_stageID": 2, "_targetColor": {"r": 0, "g": 0, "b": 1, "a": 1}, "_colorSettings": [],
   "_damageSettings": [{"_damageID": 2, "_siliconeRadius": 2, "_siliconeForce": 2},
                       {"_damageID": 1, "_siliconeRadius": 2, "_siliconeForce": 2}]}]})";

TEST_F(LevelAssetTest, ALevelFileLoadsWithItsFileNameAsIdentity) {
    Write("Level_07", kGoodLevel);
    std::string error;
    const auto level = eng::Asset<LevelMeta>::Load("levels/Level_07.json", error);
    ASSERT_TRUE(level) << error;
    // The identity is the file name without folder and extension; "Two Reds" is only the name
    // given inside the file.
    EXPECT_EQ(level->FileName(), "Level_07");
    EXPECT_EQ(level->LevelName(), "Two Reds");
    EXPECT_EQ(level->Reward(), 5);
    ASSERT_EQ(level->Stages().size(), 2u);
    EXPECT_EQ(level->GetStage(StageID::Stage_1)->GetAmount(kRed), 2);
    EXPECT_EQ(level->GetDamageSettings(StageID::Stage_1, DamageID::Damage_1)->SiliconeRadius(), 1.5f);
    // Damages keep the order of the file: damage 2 is at 0 and damage 1 at 1.
    EXPECT_EQ(level->GetStage(StageID::Stage_2)->GetIndexOfDamages(DamageID::Damage_1), 1);
}

// Each broken rule names the file, the JSON location and what was expected.
TEST_F(LevelAssetTest, ABrokenLevelFileIsReportedWithItsLocation) {
    struct Case {
        const char* what;
        std::string from, to;  // replaced in the good level
        std::string message;
    };
    // Each pattern is chosen so that its first match is the intended place. The text "_damageID":
    // 2 first occurs in the second stage; turned into 1 it clashes with the entry after it, and
    // the later of the two is reported, at /_damageSettings/1/_damageSettings/1. Amounts 10, -1
    // and 2.5 fall on each side of the range 0 to 9 and between whole numbers. Text that is not
    // JSON has no member path, so that error gives a line instead.
    const Case cases[] = {
        {"missing name", R"("_levelName": "Two Reds", )", "", "levels/Bad.json: /_levelName: expected text"},
        {"name of the wrong type", R"("Two Reds")", "7", "levels/Bad.json: /_levelName: expected text"},
        {"amount above 9", R"("_amount": 2)", R"("_amount": 10)",
         "levels/Bad.json: /_damageSettings/0/_colorSettings/0/_amount: expected integer from 0 to 9"},
        {"amount below 0", R"("_amount": 2)", R"("_amount": -1)",
         "/_damageSettings/0/_colorSettings/0/_amount: expected integer from 0 to 9"},
        {"amount with a fraction", R"("_amount": 2)", R"("_amount": 2.5)",
         "/_colorSettings/0/_amount: expected integer from 0 to 9"},
        {"channel above 1", R"("r": 1, "g": 0.5)", R"("r": 1.5, "g": 0.5)",
         "levels/Bad.json: /_damageSettings/0/_targetColor/r: expected colour channel from 0 to 1"},
        {"channel below 0", R"({"r": 1, "g": 0, "b": 0, "a": 1})", R"({"r": 1, "g": 0, "b": -0.1, "a": 1})",
         "/_damageSettings/0/_colorSettings/0/_color/b: expected colour channel from 0 to 1"},
        {"missing alpha", R"("b": 1, "a": 1})", R"("b": 1})",
         "/_damageSettings/1/_targetColor/a: expected colour"},
        {"duplicate stage", R"("_stageID": 2)", R"("_stageID": 1)",
         "levels/Bad.json: /_damageSettings/1/_stageID: expected stage identifier 1 to 3, unique within its "
         "list"},
        {"stage identifier out of range", R"("_stageID": 2)", R"("_stageID": 4)",
         "/_damageSettings/1/_stageID: expected stage identifier"},
        {"duplicate damage", R"("_damageID": 2)", R"("_damageID": 1)",
         "/_damageSettings/1/_damageSettings/1/_damageID: expected damage identifier 1 to 3, unique"},
        {"missing flag", R"(, "_isGoodColor": true)", "",
         "/_damageSettings/0/_colorSettings/0/_isGoodColor: expected boolean"},
        {"missing damage list", R"("_damageSettings": [{"_damageID": 2)", R"("_damages": [{"_damageID": 2)",
         "/_damageSettings/1/_damageSettings: expected list"},
        {"force not a number", R"("_siliconeForce": 3)", R"("_siliconeForce": "3")",
         "/_damageSettings/0/_damageSettings/0/_siliconeForce: expected number"},
        {"not JSON", R"("_reward": 5,)", R"("_reward": 5,,)", "levels/Bad.json: line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = kGoodLevel;
        const size_t at = text.find(c.from);
        // Stops the test if the good level no longer contains the pattern; without a replacement
        // the case would load a valid file.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        Write("Bad", text);
        // All cases use the same path, so the database is cleared to keep a result from an earlier
        // case from standing in for the new text.
        eng::AssetDatabase::Clear();
        std::string error;
        EXPECT_FALSE(eng::Asset<LevelMeta>::Load("levels/Bad.json", error));
        // A substring is enough, so some cases give the full message with the file name and others
        // only the location and the expectation.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace silicone
