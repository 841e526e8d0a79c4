/*
 * Drives the static GameInfo facade on a fresh DataWorld per test and compares what its getters
 * return with the JSON record in the preferences. Each test calls LoadData first and AddGameInfo
 * second, because the level list is merged into the record already loaded. A change goes through
 * the facade, lands in the live store, where StoredNow parses it, and reaches the disk only at a
 * later flush. Levels are named by asset pointer or by their index in the list, which need not be
 * their index in the record.
 */
#include <gtest/gtest.h>

#include "data/GameInfoLink.h"
#include "platform/codecs.h"
#include "tests/data/DataFixture.h"

namespace silicone {
namespace {

using test::DataWorld;
using test::MakeLevel;

// B has two stages, and its first has two damages, so Stage_2 and Damage_2 exist for the tests
// that change them. The shared pointers keep the assets alive while the tests hand out raw ones
// from get().
struct Catalogue {
    std::shared_ptr<const LevelMeta> a = MakeLevel("A", {1}), b = MakeLevel("B", {2, 1}),
                                     c = MakeLevel("C", {3});
    std::vector<std::shared_ptr<const LevelMeta>> all() const { return {a, b, c}; }
};

// The record as the secure store holds it right now (not necessarily on disk).
GameData StoredNow(DataWorld& w) {
    GameData g;
    // A failed parse marks the test as failed but does not stop it, so the caller then compares a
    // partly filled or default record.
    EXPECT_TRUE(eng::FromJson(w.prefs->GetString(DataManager::PREF_KEY), g));
    return g;
}

TEST(GameInfo, SetupAddsAnEntryForEveryLevelAndKeepsStoredOnesInTheirPlace) {
    DataWorld w("info-setup");
    Catalogue cat;
    // The record must be in the store before LoadData reads it. It holds "Old", which the
    // catalogue does not list, and lacks B.
    w.prefs->SetString(
        DataManager::PREF_KEY,
        R"({"levelsData":[{"_levelName":"A","_playAttempt":3},{"_levelName":"Old","_playAttempt":9},)"
        R"({"_levelName":"C","_playAttempt":2}]})");
    w.data->LoadData();
    w.AddGameInfo(cat.all());

    const GameData stored = StoredNow(w);
    std::vector<std::string> names;
    for (const LevelData& l : stored.LevelsData()) names.push_back(l.LevelName());
    // The three stored entries keep indices 0 to 2, even the unlisted one, and B is appended at 3.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "Old", "C", "B"}));
    EXPECT_EQ(stored.LevelsData()[3].StageDatas().size(), 2u);  // B made from its asset

    // These indices follow the order of the catalogue, not of the record: B is level 1 here
    // although its entry is at 3.
    EXPECT_EQ(GameInfo::Level::GetLevelMeta(0), cat.a.get());
    EXPECT_EQ(GameInfo::Level::GetLevelMeta(1), cat.b.get());
    EXPECT_EQ(GameInfo::Level::GetLevelMeta(2), cat.c.get());
    EXPECT_THROW(GameInfo::Level::GetLevelMeta(3), std::out_of_range);
    EXPECT_EQ(GameInfo::Game::GetLevelPlayAttmept(cat.a.get()), 3);
    // An entry made at setup starts at attempt 1, not 0.
    EXPECT_EQ(GameInfo::Game::GetLevelPlayAttmept(cat.b.get()), 1);
    EXPECT_EQ(GameInfo::Game::GetLevelData(cat.c.get())->PlayAttemptsCount(), 2);
    // LevelMetas goes by the record's index, so 3 leads to B.
    EXPECT_EQ(GameInfo::Level::LevelMetas.at(3), cat.b.get());
}

TEST(GameInfo, EveryChangeIsInTheStoreAtOnceAndOnDiskAfterTheNextFlush) {
    DataWorld w("info-changes");
    Catalogue cat;
    w.data->LoadData();
    w.AddGameInfo(cat.all());
    // Taken before any change, to show later that the file stayed as it was. The reopened store is
    // asked for the hashed key, while StoredNow uses the plain one.
    const std::string onDisk = w.Reopen()->GetString(w.prefs->Md5(DataManager::PREF_KEY));

    GameInfo::User::AddMoney(30);
    GameInfo::User::SetTutorialState(true);
    GameInfo::Game::SetLevel(2);
    GameInfo::Game::SelectLevelState(true);
    GameInfo::Level::OnAttemptFail(cat.b.get());
    GameInfo::Level::SetTargetColor(cat.b.get(), {0.25f, 0.5f, 0.75f, 1});
    GameInfo::Level::SetLevel(cat.b.get(), StageID::Stage_2, DamageID::Damage_1);
    GameInfo::Level::GetStar(cat.c.get());
    GameInfo::Level::KeepBestStars(cat.c.get(), 2);
    GameInfo::Level::KeepBestStars(cat.c.get(), 1);  // a worse finish keeps the best
    GameInfo::Level::SetDamageFill(cat.b.get(), StageID::Stage_1, DamageID::Damage_2, 0.5f);

    const GameData g = StoredNow(w);
    EXPECT_EQ(g.UserData().Money(), 30);
    EXPECT_TRUE(g.UserData().IsTutorialDone());
    EXPECT_EQ(g.UserData().CurrentLevel(), 2);
    EXPECT_TRUE(g.UserData().SelectLevel());
    // This record began empty, so its entries stand in catalogue order: B at 1 and C at 2.
    const LevelData& b = g.LevelsData()[1];
    EXPECT_EQ(b.LevelName(), "B");
    // One failed attempt on top of the starting 1.
    EXPECT_EQ(b.PlayAttemptsCount(), 2);
    EXPECT_EQ(b.TargetColor(), eng::Color(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(b.StageID(), StageID::Stage_2);
    EXPECT_EQ(b.StageDatas()[0].DamageDatas()[1].Fill(), 0.5f);
    EXPECT_TRUE(g.LevelsData()[2].GotStar());
    EXPECT_EQ(g.LevelsData()[2].BestStars(), 2);
    EXPECT_EQ(GameInfo::Game::CurrentLevel(), 2);
    EXPECT_TRUE(GameInfo::Game::SelectLevel());
    EXPECT_EQ(GameInfo::User::Money(), 30);

    // Not flushed by the facade; the director's pause flush takes it to disk.
    EXPECT_EQ(w.Reopen()->GetString(w.prefs->Md5(DataManager::PREF_KEY)), onDisk);
    w.data->OnAppDeactivate();
    GameData disk;
    ASSERT_TRUE(eng::FromJson(w.Reopen()->GetString(w.prefs->Md5(DataManager::PREF_KEY)), disk));
    EXPECT_EQ(disk.UserData().Money(), 30);
}

TEST(GameInfo, LevelNumbersWrapAndUnknownAssetsGiveMinusOne) {
    DataWorld w("info-levels");
    Catalogue cat;
    w.data->LoadData();
    w.AddGameInfo(cat.all());
    GameInfo::Game::SetLevel(1);
    // With three levels, 1 goes to 2, and 2 wraps to 0.
    GameInfo::Game::IncreaseLevel();
    EXPECT_EQ(GameInfo::Game::CurrentLevel(), 2);
    GameInfo::Game::IncreaseLevel();
    EXPECT_EQ(GameInfo::Game::CurrentLevel(), 0);
    GameInfo::Game::SetLevel(cat.c.get());
    EXPECT_EQ(GameInfo::Game::CurrentLevel(), 2);

    const auto stranger = MakeLevel("Stranger", {1});
    GameInfo::Game::SetLevel(stranger.get());
    EXPECT_EQ(GameInfo::Game::CurrentLevel(), -1);
    // The -1 is stored as well, so it is there at the next load.
    EXPECT_EQ(StoredNow(w).UserData().CurrentLevel(), -1);
    // Getters answer an unknown or null asset with a default, whereas a change to an unknown one
    // throws, as GetStar shows below.
    EXPECT_EQ(GameInfo::Game::GetLevelPlayAttmept(stranger.get()), 1);
    EXPECT_EQ(GameInfo::Game::GetLevelPlayAttmept(nullptr), 1);
    EXPECT_EQ(GameInfo::Game::GetLevelData(stranger.get()), nullptr);
    EXPECT_THROW(GameInfo::Level::GetStar(stranger.get()), std::out_of_range);
}

TEST(GameInfo, SpendingNeverGoesBelowZero) {
    DataWorld w("info-money");
    w.data->LoadData();
    w.AddGameInfo({});
    GameInfo::User::AddMoney(30);
    GameInfo::User::SpendMoney(50);
    // 30 - 50 would be -20, and the spend stops at 0.
    EXPECT_EQ(GameInfo::User::Money(), 0);
    GameInfo::User::AddMoney(80);
    GameInfo::User::SpendMoney(30);
    EXPECT_EQ(GameInfo::User::Money(), 50);
    EXPECT_EQ(StoredNow(w).UserData().Money(), 50);
}

TEST(GameInfo, MoneySaturatesAtTheEndsOfItsRange) {
    DataWorld w("info-money-top");
    w.data->LoadData();
    w.AddGameInfo({});
    // 2147483600 + 100 is 53 more than an int can hold, so the second add stops at 2147483647.
    GameInfo::User::AddMoney(2147483600);
    GameInfo::User::AddMoney(100);
    EXPECT_EQ(GameInfo::User::Money(), 2147483647);
    EXPECT_EQ(StoredNow(w).UserData().Money(), 2147483647);
    GameInfo::User::SpendMoney(-2147483647 - 1);  // a negative spend adds, up to the top as well
    EXPECT_EQ(GameInfo::User::Money(), 2147483647);
    // Spending the full amount leaves 0. Adding the lowest int then gives a negative balance: the
    // floor at zero belongs to spending, not to AddMoney.
    GameInfo::User::SpendMoney(2147483647);
    GameInfo::User::AddMoney(-2147483647 - 1);
    EXPECT_EQ(GameInfo::User::Money(), -2147483647 - 1);
}

TEST(GameInfo, ALevelListedTwiceIsADesignerError) {
    DataWorld w("info-twice");
    const auto a = MakeLevel("A", {1});
    w.data->LoadData();
    EXPECT_THROW(w.AddGameInfo({a, a}), std::invalid_argument);
}

TEST(GameInfo, LevelChangesAfterAClearedRecordLandInTheNewRecord) {
    DataWorld w("info-cleared");
    Catalogue cat;
    w.data->LoadData();
    w.AddGameInfo(cat.all());
    GameInfo::Level::GetStar(cat.b.get());
    w.data->ClearGameData();
    // Reloads the facade from the cleared record before the next change.
    w.info->LoadAllInfo();
    EXPECT_EQ(GameInfo::User::Money(), 0);
    GameInfo::Level::OnAttemptFail(cat.c.get());
    const GameData g = StoredNow(w);
    // Clearing drops every entry, B's star included, and the first change to C makes an entry for
    // C alone. It starts at attempt 1, so the fail brings it to 2.
    ASSERT_EQ(g.LevelsData().size(), 1u);
    EXPECT_EQ(g.LevelsData()[0].LevelName(), "C");
    EXPECT_EQ(g.LevelsData()[0].PlayAttemptsCount(), 2);
}

TEST(GameInfo, TheGameManagersButtonsReachTheFacade) {
    DataWorld w("info-link");
    w.data->LoadData();
    w.AddGameInfo({});
    GameInfoLink* link = GameInfoLink::Current();
    ASSERT_NE(link, nullptr);
    link->AddMoney(100);
    EXPECT_EQ(GameInfo::User::Money(), 100);
    EXPECT_EQ(GameInfo::Game::GetLoadingFadeTime(), 0.0f);
    eng::Destroy(&w.info->gameObject());
    // A frame is run before the check, so the link need not be gone straight after Destroy.
    w.engine.Frame(0.01f);
    EXPECT_EQ(GameInfoLink::Current(), nullptr);
}

}  // namespace
}  // namespace silicone
