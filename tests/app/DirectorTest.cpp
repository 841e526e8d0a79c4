/*
 * Tests the application director from start-up to shutdown against a real engine object, fake
 * scenes and a temporary data directory. The fixture writes a settings file, and MakeStarter
 * builds the start-up scene around it; the director starts its managers on the first Frame, so
 * most tests call these two in that order. Probe managers append to one shared event list, from
 * which the tests read the order of the calls. Preferences are checked by reopening the store from
 * disk, and some tests cover scene managers, quality levels and BaseObject.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeScenes.h"
#include "app/BaseObject.h"
#include "app/GameSettingsMeta.h"
#include "app/SharedManager.h"
#include "app/SiliconeDirector.h"
#include "platform/assets.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render.h"

using namespace silicone;
namespace fs = std::filesystem;

namespace {

// Shared by all probes and emptied in SetUp. Tests clear it again after start-up when only later
// events matter.
std::vector<std::string> g_events;

// Several objects carry this one type, so events are told apart by object name. Each logs its own
// initialisation, including those that do not become Instance().
class ProbeManager : public SharedManager<ProbeManager> {
    ENG_COMPONENT(ProbeManager, SharedManager<ProbeManager>)
public:
    void InitManager() override {
        g_events.push_back("init " + name());
        SharedManager<ProbeManager>::InitManager();
    }
    void OnAppDeactivate() override { g_events.push_back("deactivate " + name()); }
};
ENG_REGISTER(ProbeManager)

// A manager of the game scene: it registers itself when the scene starts.
class SceneManagerProbe : public SharedManager<SceneManagerProbe> {
    ENG_COMPONENT(SceneManagerProbe, SharedManager<SceneManagerProbe>)
public:
    void Start() override { InitManager(); }
};
ENG_REGISTER(SceneManagerProbe)

class Thrower : public eng::Component {
    ENG_COMPONENT(Thrower, eng::Component)
public:
    // Throws from inside a frame, to show what the engine and director make of an exception in
    // ordinary game code.
    void Update() override { throw std::runtime_error("boom"); }
};
ENG_REGISTER(Thrower)

void SetField(eng::Component& c, const char* field, const eng::json& value) {
    const eng::TypeInfo& type = c.GetType();
    const eng::FieldInfo* f = type.FindField(field);
    // ASSERT macros return from this helper only: a failure is recorded, but the calling test
    // carries on.
    ASSERT_NE(f, nullptr) << field;
    eng::CodecContext ctx;
    // The setter works on the concrete type, hence the downcast from the component base. The
    // decoder's own message is added when it refuses the value.
    ASSERT_TRUE(f->set(type.downcast(&c), value, ctx)) << field << ": " << ctx.error;
}

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        // Process id and test name keep parallel runs and neighbouring tests out of each other's
        // files.
        dir = fs::temp_directory_path() / ("silicone-director-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes leftovers of an earlier run that ended before TearDown and had the same process
        // id.
        fs::remove_all(dir);
        fs::create_directories(dir / "assets" / "settings");
        eng::AssetDatabase::Clear();
        eng::AssetDatabase::SetRoot(dir / "assets");
        // The key of the colour error rate is spelt with a Cyrillic letter that looks like a Latin
        // c. Retyping it in Latin would make the settings fail to load.
        WriteSettings(R"({"_startScene": 1, "_loadLevel": 3, "_enableDebug": true, "_startMoney": 500,
                          "_errorRate": 0.2, "_сolorErrorRate": 0.05})");
        eng::Prefs::Install(engine, (dir / "data").string());

        scenes = &test::InstallFakeScenes(engine);
        // Start scene 1 of the settings is expected to open "Game"; StartUpInOrder checks this by
        // name.
        scenes->Add("Starter").Add("Game",
                                   [](eng::Scene& s) { eng::GameObject::CreateInScene("GameThing", s); });
        starter = engine.scenes.CreateScene("Starter");
    }
    void TearDown() override {
        // The engine goes down while its data directory still exists; the directory is deleted
        // last.
        engine.Shutdown();
        // The log switch is global and some tests leave it off, which would carry over to the next
        // test.
        eng::Log::SetEnabled(true);
        eng::AssetDatabase::Clear();
        fs::remove_all(dir);
    }

    void WriteSettings(const std::string& text) {
        std::ofstream(dir / "assets" / "settings" / "GameSettings.json") << text;
        // Drops the loaded assets, so that the next load reads the new text from disk.
        eng::AssetDatabase::Clear();
    }

    // The start-up scene: the director with a manager of its own, and managers below it.
    SiliconeDirector* MakeStarter(bool withSettings = true) {
        // Creation order sets the expected event order: Director, M1, M2, M3. M3 hangs below M2,
        // which shows that managers are found at any depth, and the switched-off object must not
        // appear.
        eng::GameObject* root = eng::GameObject::CreateInScene("Director", *starter);
        auto* director = root->AddComponent<SiliconeDirector>();
        if (withSettings) SetField(*director, "_appSettings", "settings/GameSettings.json");
        root->AddComponent<ProbeManager>();
        eng::GameObject::Create("M1", &root->transform())->AddComponent<ProbeManager>();
        eng::GameObject* off = eng::GameObject::Create("Off", &root->transform());
        off->AddComponent<ProbeManager>();
        off->SetActive(false);
        eng::GameObject* m2 = eng::GameObject::Create("M2", &root->transform());
        m2->AddComponent<ProbeManager>();
        eng::GameObject::Create("M3", &m2->transform())->AddComponent<ProbeManager>();
        return director;
    }

    bool StoreOnDisk(const char* key) {
        // A second store on the same directory sees only what has been written to disk, not the
        // unsaved values of the running one.
        eng::Prefs reopened(dir / "data");
        return reopened.HasKey(key);
    }

    void Frame() { engine.Frame(1.0f / 120); }

    eng::Engine engine;
    fs::path dir;
    test::FakeScenes* scenes = nullptr;
    eng::Scene* starter = nullptr;
};

TEST_F(DirectorTest, SettingsAssetKeepsTheColourErrorRateUnderTheCyrillicKey) {
    // The two bytes are the UTF-8 form of the Cyrillic letter U+0441.
    EXPECT_STREQ(GameSettingsMeta::kColorErrorRateKey, "_\xD1\x81olorErrorRate");
    WriteSettings(R"({"_colorErrorRate": 0.5})");  // a Latin c is another key: a misspelt setting
    std::string error;
    EXPECT_FALSE(eng::AssetDatabase::Load<GameSettingsMeta>("settings/GameSettings.json", error));
    EXPECT_NE(error.find("settings/GameSettings.json: /_colorErrorRate: expected a field of the record"),
              std::string::npos)
        << error;
    WriteSettings("{}");  // a fresh asset's defaults
    auto fresh = eng::AssetDatabase::Load<GameSettingsMeta>("settings/GameSettings.json", error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_FLOAT_EQ(fresh->ColorErrorRate(), 0.001f);
    EXPECT_EQ(fresh->StartScene(), Scenes::DRAFT_1);
    EXPECT_EQ(fresh->LoadLevel(), 0);
    EXPECT_FALSE(fresh->EnableDebug());
    EXPECT_EQ(fresh->StartMoney(), 125);
    EXPECT_FLOAT_EQ(fresh->ErrorRate(), 0.0f);

    // The same field spelt with the Cyrillic letter loads, and the value replaces the 0.001
    // default.
    WriteSettings(R"({"_сolorErrorRate": 0.5})");
    auto cyrillic = eng::AssetDatabase::Load<GameSettingsMeta>("settings/GameSettings.json", error);
    ASSERT_TRUE(cyrillic) << error;
    EXPECT_FLOAT_EQ(cyrillic->ColorErrorRate(), 0.5f);
}

TEST_F(DirectorTest, StartUpInOrder) {
    // Switched off beforehand, so that the check two lines down proves that creating the director
    // turns it on.
    eng::Log::SetEnabled(false);
    SiliconeDirector* director = MakeStarter();
    EXPECT_TRUE(eng::Log::enabled());  // switched on at creation
    EXPECT_FALSE(director->IsDirectorReady());
    // Adding the component is not enough: the instance is registered during the first frame.
    EXPECT_EQ(SiliconeDirector::Instance(), nullptr);

    Frame();
    EXPECT_TRUE(director->IsDirectorReady());
    EXPECT_EQ(SiliconeDirector::Instance(), director);
    EXPECT_EQ(engine.app.targetFrameRate, 120);
    EXPECT_EQ(engine.app.backgroundLoadingPriority, eng::ThreadPriority::Low);
    // The object named Off is missing because it was inactive when the managers were collected.
    EXPECT_EQ(g_events, (std::vector<std::string>{"init Director", "init M1", "init M2", "init M3"}));
    ASSERT_NE(ProbeManager::Instance(), nullptr);
    // The first manager initialised keeps the instance; the three after it do not replace it.
    EXPECT_EQ(ProbeManager::Instance()->name(), "Director");

    EXPECT_EQ(SiliconeDirector::StartMoney(), 500);
    EXPECT_EQ(SiliconeDirector::LoadLevel(), 3);
    EXPECT_TRUE(SiliconeDirector::EnableDebug());
    EXPECT_FLOAT_EQ(SiliconeDirector::ErrorRate(), 0.2f);
    EXPECT_FLOAT_EQ(SiliconeDirector::ColorErrorRate(), 0.05f);
    EXPECT_TRUE(eng::Log::enabled());

    // The start scene replaced the start-up scene; the director and its managers survived.
    ASSERT_NE(engine.scenes.GetActiveScene(), nullptr);
    EXPECT_EQ(engine.scenes.GetActiveScene()->name(), "Game");
    EXPECT_EQ(engine.scenes.GetSceneByName("Starter"), nullptr);
    // Moving the root to the persistent scene keeps its children with it, which the lookup of
    // M2/M3 confirms.
    EXPECT_EQ(director->gameObject().scene(), engine.scenes.persistentScene());
    EXPECT_NE(director->gameObject().transform().Find("M2/M3"), nullptr);
}

TEST_F(DirectorTest, EnableDebugOffSwitchesTheLogOff) {
    WriteSettings(R"({"_startScene": 1, "_enableDebug": false})");
    MakeStarter();
    Frame();
    EXPECT_FALSE(SiliconeDirector::EnableDebug());
    // The log is on after creation, so being off here shows that the setting was applied during
    // start-up.
    EXPECT_FALSE(eng::Log::enabled());
}

TEST_F(DirectorTest, PauseResumeAndQuitBeforeTheFirstFrameDoNothing) {
    MakeStarter();
    // An unsaved value makes a flush visible: it must still be unsaved after all three signals.
    eng::PlayerPrefs::SetInt("k", 1);
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    engine.SendApplicationQuit();
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(eng::PlayerPrefs::store().hasUnsavedChanges());
    EXPECT_FALSE(StoreOnDisk("k"));
}

TEST_F(DirectorTest, PauseNotifiesInOrderAndFlushesResumeOnlyFlushesQuitDoesBoth) {
    MakeStarter();
    Frame();
    // Drops the four init events, so that the comparisons below see deactivations alone.
    g_events.clear();

    eng::PlayerPrefs::SetInt("paused", 1);
    engine.SendApplicationPause(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"deactivate Director", "deactivate M1", "deactivate M2",
                                                  "deactivate M3"}));
    EXPECT_TRUE(StoreOnDisk("paused"));

    g_events.clear();
    eng::PlayerPrefs::SetInt("resumed", 1);
    engine.SendApplicationPause(false);
    // Resuming notifies no manager, yet the value written just before it reaches the disk.
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(StoreOnDisk("resumed"));

    eng::PlayerPrefs::SetInt("quit", 1);
    engine.SendApplicationQuit();
    // Quitting notifies the four managers again, even though a pause has already done so.
    EXPECT_EQ(g_events.size(), 4u);
    EXPECT_TRUE(StoreOnDisk("quit"));
}

TEST_F(DirectorTest, ADestroyedManagerIsSkippedOnDeactivate) {
    SiliconeDirector* director = MakeStarter();
    Frame();
    g_events.clear();
    // Only the component is destroyed and its object M1 stays. The frame that follows lets the
    // destruction take effect before the pause.
    eng::Destroy(director->gameObject().transform().Find("M1")->gameObject().GetComponent<ProbeManager>());
    Frame();
    engine.SendApplicationPause(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"deactivate Director", "deactivate M2", "deactivate M3"}));
}

TEST_F(DirectorTest, MissingSettingsClosesTheAppWithoutLoadingTheStartScene) {
    std::vector<std::string> exceptions;
    // Only the address of this variable is used, to identify the subscription when it is removed.
    int key = 0;
    eng::Log::messageReceived().Add(&key, [&](const std::string& m, const std::string&, eng::LogType t) {
        if (t == eng::LogType::Exception) exceptions.push_back(m);
    });
    SiliconeDirector* director = MakeStarter(/*withSettings=*/false);
    Frame();
    eng::Log::messageReceived().Remove(&key);

    // The text must match exactly, and there must be just one such exception.
    EXPECT_EQ(exceptions, (std::vector<std::string>{"Не назначен файл настроек в starter"}));
    EXPECT_TRUE(engine.app.quitRequested());
    EXPECT_NE(engine.app.exitCode(), 0);
    EXPECT_EQ(g_events.size(), 4u);  // the managers were initialised first
    EXPECT_TRUE(director->IsDirectorReady());
    // Without settings the static getters give zero instead of failing, whereas ReloadParams
    // throws.
    EXPECT_EQ(SiliconeDirector::StartMoney(), 0);
    EXPECT_EQ(engine.scenes.GetActiveScene()->name(), "Starter");
    // A second frame would reveal a load of the start scene that had merely been delayed.
    Frame();
    EXPECT_EQ(engine.scenes.GetActiveScene()->name(), "Starter");

    EXPECT_THROW(director->ReloadParams(), std::runtime_error);
}

TEST_F(DirectorTest, AnExceptionAnywhereClosesTheAppOtherEntriesDoNot) {
    MakeStarter();
    Frame();
    eng::Log::Error("an error");
    eng::Log::Warning("a warning");
    eng::Log::Assert("an assertion");
    eng::Log::Info("a line");
    // Errors, warnings and assertions are logged too, but only an entry of type Exception may
    // close the app.
    EXPECT_FALSE(engine.app.quitRequested());

    // Closing goes through the quit path: the main loop sends quit, which flushes the store.
    eng::PlayerPrefs::SetInt("before-crash", 7);
    eng::GameObject::Create("Bad")->AddComponent<Thrower>();
    Frame();
    EXPECT_TRUE(engine.app.quitRequested());
    EXPECT_EQ(engine.app.exitCode(), AppDirector::kShutdownExitCode);
    // The test calls Frame directly and has no main loop, so it sends the quit signal itself.
    engine.SendApplicationQuit();
    EXPECT_TRUE(StoreOnDisk("before-crash"));
}

TEST_F(DirectorTest, ADisabledDirectorNoLongerListensToTheLog) {
    SiliconeDirector* director = MakeStarter();
    Frame();
    // Disabling the component must end its log subscription, and enabling it again must restore
    // it; the second half guards against a director that stays deaf.
    director->SetEnabled(false);
    eng::Log::Exception("ignored");
    EXPECT_FALSE(engine.app.quitRequested());
    director->SetEnabled(true);
    eng::Log::Exception("seen");
    EXPECT_TRUE(engine.app.quitRequested());
}

TEST_F(DirectorTest, ExceptionsStillCloseTheAppWithTheLogSwitchedOff) {
    WriteSettings(R"({"_startScene": 1, "_enableDebug": false})");
    MakeStarter();
    Frame();
    // Makes sure the log really is off, since otherwise the test would prove nothing.
    ASSERT_FALSE(eng::Log::enabled());
    eng::Log::Exception("quiet");
    EXPECT_TRUE(engine.app.quitRequested());
}

TEST_F(DirectorTest, GameSceneManagersRegisterAgainAfterASceneReload) {
    scenes->Add("Shop", [](eng::Scene& s) {
        eng::GameObject::CreateInScene("Mgr", s)->AddComponent<SceneManagerProbe>();
        // Both objects try to register when they start. Mgr was created first and wins.
        eng::GameObject::CreateInScene("Dup", s)->AddComponent<SceneManagerProbe>();
    });
    engine.scenes.LoadScene("Shop");
    // Loading only queues a request; this carries it out, and the next frame then starts the new
    // objects.
    engine.scenes.ApplyRequests();
    Frame();
    SceneManagerProbe* first = SceneManagerProbe::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Mgr");  // the duplicate stays unregistered

    engine.scenes.LoadScene("Shop");
    engine.scenes.ApplyRequests();
    // The old instance went with its scene, and the new managers have not started yet, so there is
    // none at this moment. A stale pointer would fail here.
    EXPECT_EQ(SceneManagerProbe::Instance(), nullptr);
    Frame();
    ASSERT_NE(SceneManagerProbe::Instance(), nullptr);
    EXPECT_EQ(SceneManagerProbe::Instance()->name(), "Mgr");
    EXPECT_EQ(SceneManagerProbe::Instance()->gameObject().scene(), engine.scenes.GetActiveScene());
}

TEST_F(DirectorTest, QualityLevelsByNameHash) {
    eng::QualitySettingsAsset levels;
    levels.levels = {{"Menu", {2, 1.0f}}, {"Game", {4, 0.8f}}, {"Low", {1, 0.5f}}};
    // Level 1 is "Game", so the director should remember its 4 samples and render scale of 0.8.
    levels.current = 1;
    eng::QualitySettings::Configure(levels);
    SiliconeDirector* director = MakeStarter();
    Frame();

    eng::CodecContext ctx;
    const eng::json names = director->GetType().FindField("_qualitySettingsNames")->get(director, ctx);
    // The hashes keep the order of the levels, so a position in this list is also a quality level.
    EXPECT_EQ(names, (eng::json{AppDirector::QualityNameHash("Menu"), AppDirector::QualityNameHash("Game"),
                                AppDirector::QualityNameHash("Low")}));
    EXPECT_EQ(director->GetType().FindField("_oldMSAA")->get(director, ctx), 4);
    EXPECT_FLOAT_EQ(director->GetType().FindField("_oldRenderScale")->get(director, ctx).get<float>(), 0.8f);

    // A hash that matches no level leaves the current one, 1, in place.
    director->SetQuality(AppDirector::QualityNameHash("Nowhere"));
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 1);
    director->SetQuality(AppDirector::QualityNameHash("Low"));
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 2);
    director->SetQuality(AppDirector::QualityNameHash("Menu"));
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 0);
    // Quality settings are global, so they are emptied for the tests that follow.
    eng::QualitySettings::Configure({});
}

TEST_F(DirectorTest, ApplicationVersionIsTheBuildVersion) {
    EXPECT_EQ(AppDirector::GetApplicationVersion(), SILICONE_VERSION);
    // One string is joined at run time, so equal hashes show that the text counts and not its
    // address.
    EXPECT_EQ(AppDirector::QualityNameHash("Game"), AppDirector::QualityNameHash(std::string("Ga") + "me"));
    EXPECT_NE(AppDirector::QualityNameHash("Game"), AppDirector::QualityNameHash("Menu"));
}

// Adds nothing to BaseObject; it exists so that the base behaviour can be tested on a registered
// component.
class Deactivatable : public BaseObject {
    ENG_COMPONENT(Deactivatable, BaseObject)
};
ENG_REGISTER(Deactivatable)

TEST_F(DirectorTest, BaseObjectSwitchesItsObjectOffOnTheNextDisableWhenAsked) {
    auto* b = eng::GameObject::Create("B")->AddComponent<Deactivatable>();
    EXPECT_TRUE(b->IsActive());
    EXPECT_EQ(b->ObjectName(), "B");

    b->SetEnabled(false);  // a plain disable leaves the object on
    EXPECT_TRUE(b->gameObject().activeSelf());
    b->SetEnabled(true);

    // The request alone changes nothing; the next disable acts on it and then clears it, so it
    // works once.
    b->SetIsDeactivating(true);
    b->SetEnabled(false);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_FALSE(b->IsDeactivating());

    // The component is enabled again but its object is still off. SetActive(true) must switch the
    // object on and cancel the pending request.
    b->SetEnabled(true);
    b->SetIsDeactivating(true);
    b->SetActive(true);
    EXPECT_FALSE(b->IsDeactivating());
    EXPECT_TRUE(b->IsActive());
}

}  // namespace
