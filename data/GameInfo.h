// The one place through which the level mode reads and changes progress. It binds the save record to the
// level catalogue, so callers work with level assets; every change is written to the secure store at once
// (not flushed). Operations are grouped in the static facades Game, User, Level and _Template.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "app/LoadingUIE.h"
#include "app/Scenes.h"
#include "app/SharedManager.h"
#include "data/LevelData.h"
#include "data/LevelMeta.h"
#include "data/UserData.h"
#include "data/GameInfoLink.h"
#include "platform/assets.h"

namespace silicone {

class GameInfo final : public SharedManager<GameInfo> {
    ENG_COMPONENT(GameInfo, SharedManager<GameInfo>)
public:
    template <class B>
    static void Reflect(B& t);

    class Game {
    public:
        static inline bool isInitialized = false;
        static inline eng::Ref<GameInfo> gameInfo;
        // Set by the game-over screen before it reloads the mixing scene for another try.
        static inline bool IsRestart = false;

        static void Initialize();
        static int32_t CurrentLevel();
        static bool SelectLevel();
        static void SetLevel(int32_t level);
        // The asset's index in the catalogue, -1 when it is not in it.
        static void SetLevel(const LevelMeta* levelMeta);
        // Next level, back to 0 after the last.
        static void IncreaseLevel();
        static void SelectLevelState(bool select);
        // The first record entry named after the asset, or null.
        static LevelData* GetLevelData(const LevelMeta* levelMeta);
        // The entry's attempt count; 1 without an asset or an entry.
        static int32_t GetLevelPlayAttmept(const LevelMeta* levelMeta);
        static float GetLoadingFadeTime();
        // A scene change through the loading screen is on its way (false without a screen or a facade).
        static bool IsLoading();
        static void LoadScene(Scenes scene);
        static void LoadScene(std::string_view sceneName);
    };

    class User {
    public:
        static inline bool isInitialized = false;
        static inline eng::Ref<GameInfo> gameInfo;

        static void Initialize();
        static int32_t Money();
        // Raises no event: callers that refresh a money display send OnCurrencyChanged themselves.
        static void AddMoney(int32_t count);
        // Never below 0; there is no test that the player can afford it.
        static void SpendMoney(int32_t count);
        static void SetTutorialState(bool isDone);
        // The level tutorial has been completed or skipped.
        static bool IsTutorialDone();
    };

    class Level {
    public:
        static inline bool isInitialized = false;
        static inline eng::Ref<GameInfo> gameInfo;
        // Asset -> position of its entry in the record's level list, and back.
        static inline std::map<const LevelMeta*, size_t> LevelDatas;
        static inline std::map<size_t, const LevelMeta*> LevelMetas;

        static void Initialize();
        static void SetupDictionaries();
        // Throws for an index outside the catalogue.
        static const LevelMeta* GetLevelMeta(int32_t index);
        // These throw for an asset that is not in the catalogue.
        static void OnAttemptFail(const LevelMeta* levelMeta);
        static void SetTargetColor(const LevelMeta* levelMeta, eng::Color color);
        static void SetLevel(const LevelMeta* levelMeta, StageID stageID, DamageID damageID);
        static void GetStar(const LevelMeta* levelMeta);
        // Keeps the better of the saved and the given star count (held to 0..3); saves when it rose.
        static void KeepBestStars(const LevelMeta* levelMeta, int32_t stars);
        static void SetDamageFill(const LevelMeta* levelMeta, StageID stageID, DamageID damageID, float fill);
        // The record entry of a catalogue asset.
        static LevelData& Data(const LevelMeta* levelMeta);
    };

    // A pattern for further facades; nothing uses it.
    class _Template {
    public:
        static inline bool isInitialized = false;
        static inline eng::Ref<GameInfo> gameInfo;
        static void Initialize();
    };

    void Start() override;
    void InitManager() override;
    void OnDestroy() override;

    // Binds the data manager's current record, then initialises the facades.
    void LoadAllInfo();
    // The whole record to the secure store, not flushed.
    void SaveData();
    static void ReloadScene();
    void SetupCollections() {}

    const std::vector<eng::Asset<LevelMeta>>& LevelMetasList() const { return _levelMetas; }
    void SetLevelMetas(std::vector<eng::Asset<LevelMeta>> metas) { _levelMetas = std::move(metas); }
    void SetLoadingUIE(LoadingUIE* loading) { loadingUIE = loading; }

private:
    // What the game manager's level-mode buttons reach; registered while this manager is.
    class Link final : public GameInfoLink {
    public:
        void AddMoney(int32_t amount) override { User::AddMoney(amount); }
        void ReloadScene() override { GameInfo::ReloadScene(); }
        void LoadScene(std::string_view sceneName) override { Game::LoadScene(sceneName); }
    };

    static GameInfo& Bound(const eng::Ref<GameInfo>& ref, const char* facade);
    UserData& BoundUser();
    std::vector<LevelData>& BoundLevels();

    eng::Ref<LoadingUIE> loadingUIE;
    std::vector<eng::Asset<LevelMeta>> _levelMetas;
    UserData* _userData = nullptr;
    std::vector<LevelData>* _levelDatas = nullptr;
    Link link_;
};

template <class B>
void GameInfo::Reflect(B& t) {
    t.Field("loadingUIE", &GameInfo::loadingUIE);
    t.Field("_levelMetas", &GameInfo::_levelMetas);
}

}  // namespace silicone
