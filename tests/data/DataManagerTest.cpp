/*
 * Checks how progress is kept as one JSON record: how it is loaded, replaced when unusable, and
 * written, and how a level's entry in it behaves. The DataManager tests put a text into a
 * DataWorld's store, load it, and compare the record in memory, the text in the store and the text
 * on disk. These are three separate places: SetGameData takes a change from memory to the store,
 * while SaveGameData and OnAppDeactivate bring it to disk. Logged lines are part of the
 * expectations, so tests clear them after seeding. The LevelData and JSON tests need no store.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "app/AppDirector.h"
#include "platform/codecs.h"
#include "platform/services.h"
#include "tests/data/DataFixture.h"

namespace silicone {
namespace {

using test::DataWorld;

// Taken from the application, so the expected texts follow a change of version by themselves.
const std::string kVersion = AppDirector::GetApplicationVersion();

// Compared as text, so the order of the members and the absence of spaces count as much as the
// values.
std::string FreshRecordText() {
    return R"({"_appVersion":")" + kVersion +
           R"(","userData":{"_money":0,"_elixir":0,"_currentGroupID":0,"_currentLevel":0,"_currentLocation":0,)"
           R"("_selectLevel":false,"_lastLaunchDate":"","_isTutorialDone":false},"levelsData":[]})";
}

// The stored record as the next launch finds it on disk, checked against the secret.
std::string StoredRecord(DataWorld& w) {
    // A second store opened on the same directory sees only what was flushed. A value still
    // waiting in the engine's own store does not show up here.
    auto disk = w.Reopen();
    // The record lies under the MD5 of its key, and its check value under the MD5 of a second key
    // derived from the first.
    const std::string text = disk->GetString(w.prefs->Md5(DataManager::PREF_KEY));
    const std::string check =
        disk->GetString(w.prefs->Md5(SecurePreferences::ConvertKeyForMd5Value(DataManager::PREF_KEY)));
    // On a mismatch the result is a phrase that is no record, so a comparison with an expected
    // record fails and prints the reason.
    return check == w.prefs->Md5(text) ? text : "check value does not match";
}

TEST(DataManager, FirstLaunchCreatesSavesAndFlushesAFreshRecord) {
    DataWorld w("data-first");
    w.data->LoadData();
    // The exact order of the steps. Nothing follows "GAME_DATA=" in the load line because the
    // store is still empty, and the save comes after the creation.
    const std::vector<std::string> want = {"PrepareData", "LoadData: GAME_DATA=", "CreateData",
                                           "SaveData: GAME_DATA=" + FreshRecordText()};
    std::vector<std::string> got;
    // rfind with position 0 tests for a prefix. Lines starting with "Check value" are left out of
    // the sequence.
    for (const std::string& l : w.lines)
        if (l.rfind("Check value", 0) != 0) got.push_back(l);
    EXPECT_EQ(got, want);
    EXPECT_EQ(StoredRecord(w), FreshRecordText());
    ASSERT_NE(w.data->GameData(), nullptr);
    EXPECT_EQ(w.data->GameData()->AppVersion(), kVersion);
}

TEST(DataManager, AStoredRecordLoadsWithOnlyItsVersionChanged) {
    DataWorld w("data-version");
    // The floats need all their digits, such as 0.33333334 and 0.8765432, so a load and a write
    // that rounded them would change the text.
    const std::string old =
        R"({"_appVersion":"0.0.9","userData":{"_money":77,"_elixir":3,"_currentGroupID":2,"_currentLevel":5,)"
        R"("_currentLocation":1,"_selectLevel":true,"_lastLaunchDate":"01/02/2026 03:04:05","_isTutorialDone":true},)"
        R"("levelsData":[{"_levelName":"Level_01","_playAttempt":4,"_gotStar":true,"_stageID":2,"_damageID":3,)"
        R"("_targetColor":{"r":0.1,"g":0.2,"b":0.3,"a":1.0},"_stageDatas":[{"_stageID":1,"_accuracy":0.8765432,)"
        R"("_damageDatas":[{"_damageID":1,"_fill":0.33333334}]}]}]})";
    w.prefs->SetString(DataManager::PREF_KEY, old);
    // Drops what storing the text may have logged, so the checks below speak of the load alone.
    w.lines.clear();
    w.data->LoadData();
    EXPECT_FALSE(w.Logged("CreateData"));
    EXPECT_FALSE(w.Logged("SaveData"));
    EXPECT_TRUE(w.Logged("LoadData: GAME_DATA=" + old));
    // Nothing is written at load: the store still holds the old text.
    EXPECT_EQ(w.prefs->GetString(DataManager::PREF_KEY), old);

    GameData& g = *w.data->GameData();
    EXPECT_EQ(g.AppVersion(), kVersion);
    std::string expected = old;
    // 5 is the length of "0.0.9", so the version is swapped in place whatever the length of the
    // new one.
    expected.replace(expected.find("0.0.9"), 5, kVersion);
    // A record from before the best star count existed reads it as 0 and writes it after the star flag.
    const std::string star = "\"_gotStar\":true,";
    // Inserts right behind the star flag, the place where the record writes this member. Anywhere
    // else the comparison of texts would fail.
    expected.insert(expected.find(star) + star.size(), "\"_bestStars\":0,");
    EXPECT_EQ(eng::ToJson(g), expected);  // every other member, floats included, unchanged
    EXPECT_EQ(g.LevelsData()[0].BestStars(), 0);
    EXPECT_EQ(g.LevelsData()[0].StageDatas()[0].Accuracy(), 0.8765432f);
}

// A stored record that cannot be used is replaced by a fresh one, saved and flushed, with one warning.
TEST(DataManager, AnUnusableStoredRecordIsReplacedByAFreshOne) {
    // Each case ends in the same result, a fresh record on disk. They differ in how the stored
    // text is broken and in what the one warning must contain.
    struct Case {
        const char* what;
        const char* text;  // stored under GAME_DATA with a matching check value...
        bool breakCheck;   // ...or written to the engine store without one
        const char* warning;
    };
    const Case cases[] = {
        {"edited without its check value", R"({"_appVersion":"1","userData":{"_money":999999}})", true,
         "fails its check value"},
        {"not JSON", R"({"_appVersion": "1", "userData": {)", false,
         "is not a valid record (expected a JSON text)"},
        {"member of the wrong type", R"({"userData":{"_money":"lots"}})", false,
         "/userData/_money: expected integer"},
        {"list of the wrong type", R"({"levelsData":{"a":1}})", false, "/levelsData: expected list"},
        {"not an object", R"([1,2,3])", false, "expected object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The index of the case, from its address in the array, names a directory of its own. This
        // works because the loop takes the case by reference.
        DataWorld w(std::string("data-bad-") + std::to_string(&c - cases));
        // Leaves a valid check value, the one for "{}". The first case then writes its text
        // straight into the engine's store, so that the check value no longer fits. The other
        // cases store text and check value together and get as far as the parser.
        w.prefs->SetString(DataManager::PREF_KEY, "{}");
        if (c.breakCheck)
            w.store().SetString(w.prefs->Md5(DataManager::PREF_KEY), c.text);
        else
            w.prefs->SetString(DataManager::PREF_KEY, c.text);
        w.lines.clear();
        w.data->LoadData();
        // DataWorld puts "warning: " before lines of that type, so this counts the warnings: one
        // for each bad record, not one for each step that notices it.
        EXPECT_EQ(w.CountLogged("warning: "), 1);
        EXPECT_TRUE(w.Logged(c.warning));
        EXPECT_TRUE(w.Logged("CreateData"));
        EXPECT_EQ(StoredRecord(w), FreshRecordText());
        // The edited 999999 of the first case must not get through.
        EXPECT_EQ(w.data->GameData()->UserData().Money(), 0);
    }
}

// A record from a later version keeps everything: identifiers this version does not know stay as their
// integers and are written back unchanged, and a null user record or level list reads as an empty one.
TEST(DataManager, ARecordFromALaterVersionIsKeptWhole) {
    // A list with one level that has one stage entry with one damage entry. The identifiers are
    // plain integers, so values outside the enums, such as 7 or -2, can be written.
    auto level = [](int stage, int damage, int stageEntry, int damageEntry) {
        return R"([{"_levelName":"Level_01","_playAttempt":4,"_gotStar":true,"_bestStars":2,"_stageID":)" +
               std::to_string(stage) + R"(,"_damageID":)" + std::to_string(damage) +
               R"(,"_targetColor":{"r":0.1,"g":0.2,"b":0.3,"a":1.0},"_stageDatas":[{"_stageID":)" +
               std::to_string(stageEntry) + R"(,"_accuracy":0.5,"_damageDatas":[{"_damageID":)" +
               std::to_string(damageEntry) + R"(,"_fill":0.25}]}]}])";
    };
    const std::string user =
        R"({"_money":1234,"_elixir":0,"_currentGroupID":0,"_currentLevel":2,"_currentLocation":0,)"
        R"("_selectLevel":true,"_lastLaunchDate":"","_isTutorialDone":true})";
    const std::string freshUser =
        R"({"_money":0,"_elixir":0,"_currentGroupID":0,"_currentLevel":0,"_currentLocation":0,)"
        R"("_selectLevel":false,"_lastLaunchDate":"","_isTutorialDone":false})";
    // Takes the user record and the level list as raw JSON, so that "null" can be passed for
    // either.
    auto record = [](const std::string& version, const std::string& u, const std::string& levels) {
        return R"({"_appVersion":")" + version + R"(","userData":)" + u + R"(,"levelsData":)" + levels + "}";
    };
    // The stored and the loaded text are given apart because a null is not written back as null:
    // it becomes a fresh user record or an empty list.
    struct Case {
        const char* what;
        std::string user, levels;              // as stored by the later version
        std::string loadedUser, loadedLevels;  // as this version holds and writes them
        bool stageFound;                       // the current stage has an entry
    };
    // stageFound follows from the first and third numbers of level(). With (4, 1, 1, 1) the
    // current stage is 4 and the only entry is for stage 1, so nothing is found; (1, 1, 1, 1)
    // finds its entry. An empty level list has none to find.
    const Case cases[] = {
        {"a stage 4", user, level(4, 1, 1, 1), user, level(4, 1, 1, 1), false},
        {"a damage 4, a stage entry 7", user, level(1, 4, 7, -2), user, level(1, 4, 7, -2), false},
        {"a null userData", "null", level(1, 1, 1, 1), freshUser, level(1, 1, 1, 1), true},
        {"a null levelsData", user, "null", user, "[]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataWorld w(std::string("data-later-") + std::to_string(&c - cases));
        w.prefs->SetString(DataManager::PREF_KEY, record("9.0", c.user, c.levels));
        w.lines.clear();
        w.data->LoadData();
        EXPECT_FALSE(w.Logged("CreateData"));
        EXPECT_EQ(w.CountLogged("warning: "), 0);
        // The version is the one member expected to differ by itself: stored as 9.0, it is this
        // application's after the load.
        const std::string loaded = record(kVersion, c.loadedUser, c.loadedLevels);
        const GameData& g = *w.data->GameData();
        EXPECT_EQ(eng::ToJson(g), loaded);
        // The current stage is looked up by its identifier: one this version does not know is absent.
        const bool found =
            !g.LevelsData().empty() && g.LevelsData()[0].GetStageData(g.LevelsData()[0].StageID());
        EXPECT_EQ(found, c.stageFound);
        // Saved again, the unknown values are there as they were read.
        w.data->SaveGameData();
        EXPECT_EQ(StoredRecord(w), loaded);
    }
}

// A member the record does not know, here "extra", is passed over. Neither it nor a missing member
// makes the record unusable, so no fresh one is created.
TEST(DataManager, MissingMembersReadAsZeroFalseOrEmpty) {
    DataWorld w("data-missing");
    w.prefs->SetString(DataManager::PREF_KEY, R"({"levelsData":[{"_levelName":"L"}],"extra":[1]})");
    w.data->LoadData();
    EXPECT_FALSE(w.Logged("CreateData"));
    const GameData& g = *w.data->GameData();
    EXPECT_EQ(g.UserData().Money(), 0);
    EXPECT_EQ(g.UserData().LastLaunchDate(), "");
    ASSERT_EQ(g.LevelsData().size(), 1u);
    EXPECT_EQ(g.LevelsData()[0].PlayAttemptsCount(), 0);
    // A stage that was never stored reads as None, unlike the entry built from a level's
    // description, which starts at Stage_1.
    EXPECT_EQ(g.LevelsData()[0].StageID(), StageID::None);
    EXPECT_TRUE(g.LevelsData()[0].StageDatas().empty());
}

TEST(DataManager, ClearGameDataLeavesAFreshRecordInMemoryAndOnDisk) {
    DataWorld w("data-clear");
    w.data->LoadData();
    w.data->GameData()->UserData().SetMoney(300);
    // Builds the level's entry from its description, so the record to be cleared has both money
    // and a level in it.
    w.data->GameData()->LevelsData().emplace_back(*test::MakeLevel("A", {1}));
    w.data->SaveGameData();
    EXPECT_NE(StoredRecord(w), FreshRecordText());
    // Kept to show that clearing changes the object itself. A new object would leave whoever holds
    // the old pointer with a dangling one.
    GameData* before = w.data->GameData();

    w.data->ClearGameData();
    EXPECT_EQ(eng::ToJson(*w.data->GameData()), FreshRecordText());
    EXPECT_EQ(StoredRecord(w), FreshRecordText());
    EXPECT_EQ(w.data->GameData(), before);  // renewed in place: the facade's references stay valid
}

// Without a loaded record there is nothing to write. If one of these three calls wrote all the
// same, an early pause of the application would replace the player's progress with an empty
// record.
TEST(DataManager, NothingIsWrittenBeforeARecordIsLoaded) {
    DataWorld w("data-early");
    w.prefs->SetString(DataManager::PREF_KEY, "{\"userData\":{\"_money\":12}}");
    w.prefs->SaveData();
    w.data->SetGameData();
    w.data->SaveGameData();
    w.data->OnAppDeactivate();
    EXPECT_EQ(w.prefs->GetString(DataManager::PREF_KEY), "{\"userData\":{\"_money\":12}}");
    EXPECT_FALSE(w.Logged("SaveData"));
}

// Follows one change of money through the three places: after SetGameData it is in the store but
// not on disk, and after OnAppDeactivate it is on disk as well.
TEST(DataManager, SetGameDataWritesWithoutLogOrFlushAndDeactivateFlushes) {
    DataWorld w("data-set");
    w.data->LoadData();
    w.data->GameData()->UserData().SetMoney(41);
    w.lines.clear();
    w.data->SetGameData();
    EXPECT_TRUE(w.lines.empty());
    EXPECT_TRUE(w.store().hasUnsavedChanges());
    EXPECT_EQ(StoredRecord(w), FreshRecordText());  // not on disk yet
    // Read through the live store, which already has the new text, while the line above reads the
    // files.
    EXPECT_NE(w.prefs->GetString(DataManager::PREF_KEY).find("\"_money\":41"), std::string::npos);

    w.data->OnAppDeactivate();
    EXPECT_FALSE(w.store().hasUnsavedChanges());
    EXPECT_NE(StoredRecord(w).find("\"_money\":41"), std::string::npos);
}

TEST(DataManager, EveryWriteStoresTheWholeRecordsTextWhicheverLevelsChanged) {
    // Levels that did not change are copied from the last write: the text must still be the record's
    // own, down to a float's sign and a colour's last bit.
    DataWorld w("data-levels");
    w.data->LoadData();
    GameData& g = *w.data->GameData();
    // Two stages with two damages each, so that a change can hit a middle entry and leave others
    // on both sides unchanged.
    auto level = [](int n) {
        std::vector<Stage> stages;
        for (int s = 1; s <= 2; ++s)
            stages.emplace_back(static_cast<StageID>(s), eng::Color::white(), std::vector<ColorSettings>{},
                                std::vector<DamageSettings>{DamageSettings(DamageID::Damage_1),
                                                            DamageSettings(DamageID::Damage_2)});
        return LevelData(LevelMeta("Level_" + std::to_string(n), "", std::move(stages)));
    };
    for (int n = 0; n < 4; ++n) g.LevelsData().push_back(level(n));
    // The changes build on each other and must stay in this order: the fill goes to 0 before -0,
    // the colour to 0.5 before its neighbour, and index 2 is used while the four first levels are
    // in place. Both small steps matter because == calls 0 and -0 equal, so a test for change by
    // comparing values would keep the old text.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"nothing", [] {}},
        {"money", [&] { g.UserData().SetMoney(77); }},
        {"a fill in the middle", [&] { g.LevelsData()[2].SetDamageFill(StageID::Stage_2, DamageID::Damage_1, 0.5f); }},
        {"a fill to 0", [&] { g.LevelsData()[2].SetDamageFill(StageID::Stage_2, DamageID::Damage_1, 0.0f); }},
        {"the same fill to -0", [&] { g.LevelsData()[2].SetDamageFill(StageID::Stage_2, DamageID::Damage_1, -0.0f); }},
        {"a colour by less than colours compare",
         [&] { g.LevelsData()[0].SetTargetColor({0.5f, 0.5f, 0.5f, 1.0f}); }},
        {"...and back by its last bit", [&] { g.LevelsData()[0].SetTargetColor({0.50000006f, 0.5f, 0.5f, 1.0f}); }},
        {"best stars (a property)", [&] { g.LevelsData()[1].KeepBestStars(2); }},
        {"an attempt of the last level", [&] { g.LevelsData()[3].OnAttemptFail(); }},
        {"a level added", [&] { g.LevelsData().push_back(level(4)); }},
        {"a level removed from the middle", [&] { g.LevelsData().erase(g.LevelsData().begin() + 1); }},
        {"the first and the last swapped", [&] { std::swap(g.LevelsData().front(), g.LevelsData().back()); }},
        {"every level gone", [&] { g.LevelsData().clear(); }},
        {"levels again", [&] { g.LevelsData().push_back(level(9)); }},
    };
    // One write after each change, so a stale copy shows up at the change that caused it, named by
    // c.change. The expected text is built from the whole record each time.
    for (const auto& c : changes) {
        c.apply();
        w.data->SetGameData();
        EXPECT_EQ(w.prefs->GetString(DataManager::PREF_KEY), eng::ToJson(g)) << c.change;
    }
    w.data->SaveGameData();
    // The last write goes to disk, where text and check value must fit together as well.
    EXPECT_EQ(StoredRecord(w), eng::ToJson(g));
}

TEST(DataManager, UpdateDateWritesTheLocalDateTimeWithoutSaving) {
    DataWorld w("data-date");
    w.data->LoadData();
    // The clock may move on to the next second during the call, so the time is taken on both sides
    // and either one is accepted.
    const std::string before = eng::DateTime::Now().ToString();
    w.data->UpdateDate();
    const std::string after = eng::DateTime::Now().ToString();
    const std::string& date = w.data->GameData()->UserData().LastLaunchDate();
    EXPECT_TRUE(date == before || date == after) << date;
    // The store still has the text written by LoadData, with an empty date. The new date is in
    // memory only until the next save.
    EXPECT_EQ(w.prefs->GetString(DataManager::PREF_KEY), FreshRecordText());
}

TEST(LevelData, ANewEntryMirrorsTheStagesAndDamagesOfItsLevel) {
    const auto level = test::MakeLevel("Level_Two", {3, 3});
    LevelData data(*level);
    EXPECT_EQ(data.LevelName(), "Level_Two");
    // The count of attempts starts at 1, not 0: the first try is already under way.
    EXPECT_EQ(data.PlayAttemptsCount(), 1);
    EXPECT_FALSE(data.GotStar());
    EXPECT_EQ(data.StageID(), StageID::Stage_1);
    EXPECT_EQ(data.DamageID(), DamageID::Damage_1);
    EXPECT_EQ(data.TargetColor(), eng::Color(0, 0, 0, 0));
    ASSERT_EQ(data.StageDatas().size(), 2u);
    for (size_t s = 0; s < 2; ++s) {
        const StageData& stage = data.StageDatas()[s];
        // Identifiers start at 1 and positions at 0, so entry 0 is Stage_1. The damages below
        // follow the same rule.
        EXPECT_EQ(stage.GetStageID(), static_cast<StageID>(s + 1));
        ASSERT_EQ(stage.DamageDatas().size(), 3u);
        for (size_t d = 0; d < 3; ++d) {
            EXPECT_EQ(stage.DamageDatas()[d].GetDamageID(), static_cast<DamageID>(d + 1));
            EXPECT_EQ(stage.DamageDatas()[d].Fill(), 0.0f);
        }
    }
    EXPECT_EQ(data.GetLastDamageID(StageID::Stage_2), DamageID::Damage_3);
    // Asking for a stage the level does not have gives null, while writing to one throws, as the
    // next test shows.
    EXPECT_EQ(data.GetStageData(StageID::Stage_3), nullptr);
}

TEST(LevelData, ResetKeepsResultsButClearsFillsAndPosition) {
    // Two damages in the first stage and one in the second, so the two stages have different sets
    // of valid identifiers.
    LevelData data(*test::MakeLevel("L", {2, 1}));
    data.SetDamageFill(StageID::Stage_1, DamageID::Damage_2, 0.75f);
    data.SetDamageFill(StageID::Stage_2, DamageID::Damage_1, 1.0f);
    data.SetColorCorrection(StageID::Stage_2, 0.9f);
    data.SetStageID(StageID::Stage_2);
    data.SetDamageID(DamageID::Damage_2);
    data.SetGotStar(true);
    data.SetTargetColor({0.5f, 0.25f, 0.125f, 1});
    // Raises the attempts from 1 to 2, the number that must survive the reset.
    data.OnAttemptFail();
    // Makes sure the fill was really written; otherwise the zeros found after the reset would
    // prove nothing.
    EXPECT_EQ(data.GetStageData(StageID::Stage_1)->GetDamageData(DamageID::Damage_2)->Fill(), 0.75f);

    data.ResetData();
    EXPECT_EQ(data.StageID(), StageID::Stage_1);
    EXPECT_EQ(data.DamageID(), DamageID::Damage_1);
    for (const StageData& s : data.StageDatas())
        for (const DamageData& d : s.DamageDatas()) EXPECT_EQ(d.Fill(), 0.0f);
    // The value set by SetColorCorrection is the stage's accuracy. It counts as a result and
    // stays, while the fills go.
    EXPECT_EQ(data.GetStageData(StageID::Stage_2)->Accuracy(), 0.9f);
    EXPECT_TRUE(data.GotStar());
    EXPECT_EQ(data.PlayAttemptsCount(), 2);
    EXPECT_EQ(data.TargetColor(), eng::Color(0.5f, 0.25f, 0.125f, 1));
    // A stage or damage the level does not have is a caller error, not a silent write.
    EXPECT_THROW(data.SetDamageFill(StageID::Stage_3, DamageID::Damage_1, 1), std::invalid_argument);
    // Stage_2 exists but has only Damage_1, so the damage is checked within its own stage.
    EXPECT_THROW(data.SetDamageFill(StageID::Stage_2, DamageID::Damage_3, 1), std::invalid_argument);
}

TEST(LevelData, TheBestStarCountKeepsTheBestAndHoldsToZeroToThree) {
    std::vector<std::string> lines;
    eng::Log::SetEnabled(true);
    // The address of lines names the listener, and the same address removes it at the end. The
    // lambda writes into this local vector, so it must not stay registered once the test is over.
    eng::Log::messageReceived().Add(&lines, [&lines](const std::string& m, const std::string&, eng::LogType) {
        lines.push_back(m);
    });
    LevelData data(*test::MakeLevel("L", {1}));
    EXPECT_EQ(data.BestStars(), 0);
    struct Step {
        int32_t given, best;
        bool rose, logged;
    };
    // All steps run on one entry, so each starts from the best so far: 2 lifts it from 0, 1 and 0
    // leave it, 3 lifts it again, 2 leaves it. 7 is cut to 3, which is no better than 3, so it
    // reports no rise but logs a line.
    const Step steps[] = {{2, 2, true, false}, {1, 2, false, false}, {0, 2, false, false},
                          {3, 3, true, false}, {2, 3, false, false}, {7, 3, false, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.given);
        lines.clear();
        EXPECT_EQ(data.KeepBestStars(s.given), s.rose);
        EXPECT_EQ(data.BestStars(), s.best);
        EXPECT_EQ(lines.size(), s.logged ? 1u : 0u);
    }
    // The lines are cleared before each step, so what is left comes from the last one, the 7.
    EXPECT_EQ(lines, std::vector<std::string>{"LevelData.KeepBestStars: star count 7 is outside 0 to 3, clamped to 3"});
    LevelData fresh(*test::MakeLevel("M", {1}));
    lines.clear();
    // -4 is held to 0, and 0 does not beat the starting 0, so nothing rises, yet the bad count is
    // logged.
    EXPECT_FALSE(fresh.KeepBestStars(-4));
    EXPECT_EQ(fresh.BestStars(), 0);
    EXPECT_EQ(lines.size(), 1u);

    // Round trip, and a stored count outside the range (an edited store) is held to it with a line.
    data.ResetData();
    EXPECT_EQ(data.BestStars(), 3);  // a replay keeps the best result
    GameData g;
    g.LevelsData().push_back(data);
    GameData back;
    ASSERT_TRUE(eng::FromJson(eng::ToJson(g), back));
    EXPECT_EQ(back.LevelsData()[0].BestStars(), 3);
    EXPECT_EQ(eng::ToJson(back), eng::ToJson(g));
    // Counts of 9 and -1, put into the text by hand, must read as 3 and 0, with one line each.
    for (const auto& [stored, read] : {std::pair{9, 3}, std::pair{-1, 0}}) {
        lines.clear();
        std::string text = eng::ToJson(g);
        // 14 is the length of "_bestStars":3 with its quotes, so the old number is replaced
        // together with the name.
        text.replace(text.find("\"_bestStars\":3"), 14, "\"_bestStars\":" + std::to_string(stored));
        ASSERT_TRUE(eng::FromJson(text, back)) << text;
        EXPECT_EQ(back.LevelsData()[0].BestStars(), read);
        EXPECT_EQ(lines.size(), 1u);
    }
    eng::Log::messageReceived().Remove(&lines);
}

TEST(GameDataJson, FloatsReadBackToTheSameValue) {
    GameData g;
    LevelData& level = g.LevelsData().emplace_back(*test::MakeLevel("L", {1}));
    // Values that a shorter decimal form would spoil: 0.99999994 is the largest float below 1 and
    // would become 1 if cut to six digits. 16777217 has no float of its own and is already
    // 16777216 here, and 3.4e38 is close to the largest float.
    const float samples[] = {0.1f, 1.0f / 3.0f, 1e-7f, 0.99999994f, 16777217.0f, 3.4e38f, -0.0f};
    for (float v : samples) {
        level.SetTargetColor({v, v, v, v});
        level.SetDamageFill(StageID::Stage_1, DamageID::Damage_1, v);
        GameData back;
        ASSERT_TRUE(eng::FromJson(eng::ToJson(g), back));
        const LevelData& b = back.LevelsData()[0];
        const float r = b.TargetColor().r;
        // Compares the bytes because == takes -0 and 0 for the same value.
        EXPECT_EQ(std::memcmp(&r, &v, sizeof v), 0) << v;  // bit for bit: -0 stays -0
        EXPECT_EQ(b.StageDatas()[0].DamageDatas()[0].Fill(), v);
    }
}

}  // namespace
}  // namespace silicone
