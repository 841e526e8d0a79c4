/*
 * Ties the preference store to the engine that owns it: the static PlayerPrefs calls reach the
 * store of the current Engine, which Prefs::Of also returns. Stores get there by InstallSystems
 * from the launch options, by Prefs::Install with a directory, or by themselves in memory when
 * none was installed. The tests put an Engine in an inner scope, so that its end comes before a
 * second store or engine looks at what is left. The last test needs no engine and checks how the
 * data directory is chosen from the argument and the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "tests/store/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

TEST(PrefsEngine, TheEngineOpensItsStoreInTheLaunchDataDirectory) {
    test::TempDir dir("prefs-engine");
    {
        Engine engine;
        engine.options.dataDir = (dir / "data").string();
        engine.options.width = 1080;
        engine.options.height = 1920;
        InstallSystems(engine, engine.options);

        Prefs* prefs = Prefs::Of(engine);
        ASSERT_NE(prefs, nullptr);
        EXPECT_EQ(prefs->filePath(), dir / "data" / "prefs.sqlite");
        EXPECT_EQ(&PlayerPrefs::store(), prefs);
        EXPECT_EQ(Screen::width(), 1080);
        EXPECT_EQ(Screen::height(), 1920);

        PlayerPrefs::SetInt("PlayerMoney", 250);
        PlayerPrefs::SetFloat("volume", 0.5f);
        PlayerPrefs::SetString("name", "shop");
        PlayerPrefs::DeleteKey("volume");
        EXPECT_EQ(prefs->GetInt("PlayerMoney"), 250);
        EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
        EXPECT_TRUE(PlayerPrefs::Save());

        const std::string id = SystemInfo::deviceUniqueIdentifier();
        EXPECT_EQ(id, SystemInfo::DeviceUniqueIdentifierIn(dir / "data"));
        EXPECT_TRUE(fs::exists(dir / "data" / "device-id"));
    }
    // The engine is gone here, so these entries come from the file. "volume" is missing because it
    // was deleted before Save.
    Prefs reopened(dir / "data");
    EXPECT_EQ(reopened.ToJson().dump(), R"({"PlayerMoney":250,"name":"shop"})");
}

TEST(PrefsEngine, InstallReplacesTheStoreOfAnEngine) {
    test::TempDir dir("prefs-engine-install");
    Engine engine;
    Prefs& first = Prefs::Install(engine, (dir / "a").string());
    first.SetInt("a", 1);
    ASSERT_TRUE(first.Save());
    Prefs& second = Prefs::Install(engine, (dir / "b").string());
    EXPECT_EQ(Prefs::Of(engine), &second);
    EXPECT_FALSE(second.HasKey("a"));
    // The value 1 can come only from the file that first.Save() wrote, so going back to a
    // directory reads its contents again.
    EXPECT_EQ(Prefs::Install(engine, (dir / "a").string()).GetInt("a"), 1);
}

// An engine made without a store gets one in memory that ends with it: nothing of one run is seen by
// the next. Without any engine the store is a programmer error.
TEST(PrefsEngine, AnEngineWithoutAStoreGetsOneInMemoryThatEndsWithIt) {
    // An engine still current at this point would take the calls meant for the new one, and the
    // death checks below would find a store.
    ASSERT_EQ(Engine::TryCurrent(), nullptr);
    {
        Engine engine;
        PlayerPrefs::SetString("k", "v");
        EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
        // The key exists but holds a string, so the integer read gives the caller's 3.
        EXPECT_EQ(PlayerPrefs::GetInt("k", 3), 3);
        EXPECT_EQ(&PlayerPrefs::store(), Prefs::Of(engine));
        EXPECT_FALSE(PlayerPrefs::store().persistent());
        EXPECT_TRUE(PlayerPrefs::Save());
    }
    {
        Engine next;
        EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    }
    // EXPECT_DEATH runs the call in a child process, so the test itself goes on; the text must
    // appear in the child's error output.
    EXPECT_DEATH(PlayerPrefs::SetInt("k", 1), "PlayerPrefs: no running engine");
    EXPECT_DEATH(PlayerPrefs::GetInt("k"), "PlayerPrefs: no running engine");
}

TEST(PrefsEngine, DataDirectoryFollowsTheCommandLineThenXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Prefs::ResolveDataDir("/given/dir"), fs::path("/given/dir"));
    EXPECT_EQ(Prefs::ResolveDataDir(""), fs::path("/xdg/data/silicone-shop"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);  // only absolute paths count
    EXPECT_EQ(Prefs::ResolveDataDir(""), fs::path("/home/player/.local/share/silicone-shop"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefs::ResolveDataDir(""), fs::path("/home/player/.local/share/silicone-shop"));

    // XDG_DATA_HOME is already unset at this point, so it needs work only if it had a value; HOME
    // still holds the test's path and must be put back or removed.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

}  // namespace
}  // namespace eng
