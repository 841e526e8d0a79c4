/*
 * Carries out the level mode's progress operations on the record held by DataManager. LoadAllInfo
 * takes pointers to that record's user part and level list, then initialises the facades, which
 * keep a reference to the shared GameInfo. The static operations reach the record through Bound
 * and then BoundUser or BoundLevels, which throw when that set-up has not happened. Level matches
 * catalogue assets to record entries by file name and keeps their positions in two maps. Start
 * initialises Game alone, so scene changes work before LoadAllInfo while progress calls still
 * throw.
 */
#include "data/GameInfo.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>

#include "data/DataManager.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/prefab.h"

namespace silicone {

ENG_REGISTER(GameInfo)

namespace {
// The facades bind to one run's GameInfo and catalogue; the restart flag belongs to one run.
const bool kFacadesPerRun = eng::PerRunState::Register([] {
    // These statics would otherwise outlive the GameInfo they refer to. Flag and reference are
    // cleared together because Initialize tests both.
    GameInfo::Game::isInitialized = false;
    GameInfo::Game::gameInfo = {};
    GameInfo::Game::IsRestart = false;
    GameInfo::User::isInitialized = false;
    GameInfo::User::gameInfo = {};
    GameInfo::Level::isInitialized = false;
    GameInfo::Level::gameInfo = {};
    // The maps are keyed by asset addresses and list positions, which mean nothing for another
    // run's assets and record.
    GameInfo::Level::LevelDatas.clear();
    GameInfo::Level::LevelMetas.clear();
    GameInfo::_Template::isInitialized = false;
    GameInfo::_Template::gameInfo = {};
});

// Every entry of the level list names a level, and each level once: checked before the first frame,
// where a gap or a repeat would otherwise stop the game when the level mode first reads the list.
const bool kLevelListChecked = [] {
    eng::JsonSceneSource::AddCheck("GameInfo", [](const eng::Component& c, const eng::JsonSceneSource&,
                                                  const std::string& scene, std::string& error) {
        const auto& levels = static_cast<const GameInfo&>(c).LevelMetasList();
        std::string object = c.gameObject().name();
        // Walks up the parents, putting each name in front: an object C under B under A is
        // reported as A/B/C.
        for (const eng::GameObject* p = c.gameObject().parent(); p; p = p->parent())
            if (p->name().rfind('[', 0) != 0) object = p->name() + "/" + object;  // not the loader's "[staging]"
        const std::string where = (scene.empty() ? std::string("a template") : "scenes/" + scene + ".json") +
                                  ": GameInfo on " + object + ": /fields/_levelMetas/";
        // Repeats are found by asset path: for the list a, b, a the insert fails at index 2, and
        // that index goes into the error text.
        std::set<std::string> seen;
        for (size_t i = 0; i < levels.size(); ++i) {
            if (!levels[i]) {
                error = where + std::to_string(i) + ": expected a level asset (got null)";
                return false;
            }
            if (!seen.insert(levels[i].path()).second) {
                error = where + std::to_string(i) + ": expected each level once (\"" + levels[i].path() +
                        "\" is listed twice)";
                return false;
            }
        }
        return true;
    });
    return true;
}();

// The balance stops at the ends of its 32-bit range rather than wrapping.
int32_t SaturatedMoney(int64_t money) {
    // The clamp works on the 64-bit value before narrowing, so 2147483648 becomes 2147483647
    // instead of a negative number.
    return static_cast<int32_t>(std::clamp<int64_t>(money, INT32_MIN, INT32_MAX));
}

}  // namespace

// Turns a facade's stored reference into a usable object or throws; the facade name serves just
// the message.
GameInfo& GameInfo::Bound(const eng::Ref<GameInfo>& ref, const char* facade) {
    GameInfo* info = ref.get();
    if (!info)
        throw std::logic_error(std::string("GameInfo.") + facade + " is used before it is initialised");
    return *info;
}

// The pointer is null until LoadAllInfo sets it, so a call made too early ends in an exception and
// not in a null access.
UserData& GameInfo::BoundUser() {
    if (!_userData) throw std::logic_error("GameInfo: no record is bound (LoadAllInfo has not run)");
    return *_userData;
}

// The same guard for the level list. References to its elements last only until an entry is added,
// since the vector may then move them.
std::vector<LevelData>& GameInfo::BoundLevels() {
    if (!_levelDatas) throw std::logic_error("GameInfo: no record is bound (LoadAllInfo has not run)");
    return *_levelDatas;
}

// InitManager comes first because Game::Initialize reads Instance() and binds nothing while that
// is null.
void GameInfo::Start() {
    InitManager();
    Game::Initialize();
}

// Only the shared instance registers its link; a second GameInfo leaves the registered one in
// place.
void GameInfo::InitManager() {
    SharedManager<GameInfo>::InitManager();
    if (Instance() == this) GameInfoLink::SetCurrent(&link_);
}

// The link is a member of this object, so it must not stay registered after destruction. The
// comparison keeps a duplicate from removing the link of the instance in use.
void GameInfo::OnDestroy() {
    if (GameInfoLink::Current() == &link_) GameInfoLink::SetCurrent(nullptr);
}

// DataManager::LoadData must have run before this, or there is no record to bind.
void GameInfo::LoadAllInfo() {
    DataManager* data = DataManager::Instance();
    if (!data || !data->GameData())
        throw std::logic_error("GameInfo.LoadAllInfo: the data manager has no record");
    // Both pointers lead into the record object. They survive a cleared record because DataManager
    // assigns a new value to that object instead of replacing it. They must be set before
    // Level::Initialize, which reads the level list.
    _userData = &data->GameData()->UserData();
    _levelDatas = &data->GameData()->LevelsData();
    Game::Initialize();
    User::Initialize();
    Level::Initialize();
}

// Without a data manager the change stays in memory and no error is raised.
void GameInfo::SaveData() {
    if (DataManager* data = DataManager::Instance()) data->SetGameData();
}

// Static, so it finds the manager through Game's reference. With no active scene it does nothing.
void GameInfo::ReloadScene() {
    GameInfo& info = Bound(Game::gameInfo, "Game");
    eng::Scene* active = info.engine().scenes.GetActiveScene();
    if (!active) return;
    Game::LoadScene(std::string_view(active->name()));
}

// ---- Game ----------------------------------------------------------------------------------

void GameInfo::Game::Initialize() {
    // Once per process; again only if the manager it stored is gone.
    if (isInitialized && gameInfo.get()) return;
    // With no instance yet the flag stays false, so a later call tries again.
    GameInfo* info = GameInfo::Instance();
    if (!info) return;
    gameInfo = info;
    isInitialized = true;
}

int32_t GameInfo::Game::CurrentLevel() {
    return Bound(gameInfo, "Game").BoundUser().CurrentLevel();
}

bool GameInfo::Game::SelectLevel() {
    return Bound(gameInfo, "Game").BoundUser().SelectLevel();
}

// The number is passed on without a check against the catalogue, including the -1 that the asset
// overload gives.
void GameInfo::Game::SetLevel(int32_t level) {
    GameInfo& info = Bound(gameInfo, "Game");
    info.BoundUser().SetCurrentLevel(level);
    info.SaveData();
}

// Compares asset addresses, not file names. A null asset matches nothing and ends as -1; the
// integer overload then stores and saves the index.
void GameInfo::Game::SetLevel(const LevelMeta* levelMeta) {
    GameInfo& info = Bound(gameInfo, "Game");
    int32_t index = -1;
    for (size_t i = 0; i < info._levelMetas.size(); ++i)
        if (levelMeta && info._levelMetas[i].get() == levelMeta) {
            index = static_cast<int32_t>(i);
            break;
        }
    SetLevel(index);
}

void GameInfo::Game::IncreaseLevel() {
    GameInfo& info = Bound(gameInfo, "Game");
    const int32_t next = info.BoundUser().CurrentLevel() + 1;
    // With three levels, 1 goes to 2, while 2 gives 3, which is not below 3, and so returns to 0.
    // A current level of -1 moves to 0 when the catalogue has levels.
    SetLevel(next < static_cast<int32_t>(info._levelMetas.size()) ? next : 0);
}

void GameInfo::Game::SelectLevelState(bool select) {
    GameInfo& info = Bound(gameInfo, "Game");
    info.BoundUser().SetSelectLevel(select);
    info.SaveData();
}

// Searches the record by file name without the Level maps, so it needs only a bound record and
// adds no entry. The pointer leads into the level list and must not be kept across an operation
// that may add one.
LevelData* GameInfo::Game::GetLevelData(const LevelMeta* levelMeta) {
    if (!levelMeta) return nullptr;
    for (LevelData& data : Bound(gameInfo, "Game").BoundLevels())
        if (data.LevelName() == levelMeta->FileName()) return &data;
    return nullptr;
}

int32_t GameInfo::Game::GetLevelPlayAttmept(const LevelMeta* levelMeta) {
    const LevelData* data = GetLevelData(levelMeta);
    // The fallback of 1 equals the attempt count a new entry starts with.
    return data ? data->PlayAttemptsCount() : 1;
}

float GameInfo::Game::GetLoadingFadeTime() {
    const LoadingUIE* loading = Bound(gameInfo, "Game").loadingUIE.get();
    return loading ? loading->FadeTime() : 0.0f;
}

// Reads the reference directly instead of through Bound, so it can be asked before initialisation
// without throwing.
bool GameInfo::Game::IsLoading() {
    const GameInfo* info = gameInfo.get();
    LoadingUIE* loading = info ? info->loadingUIE.get() : nullptr;
    return loading && loading->IsLoading();
}

// The loading screen takes over the change when there is one; otherwise the scene is loaded
// directly, in place of the current ones.
void GameInfo::Game::LoadScene(Scenes scene) {
    GameInfo& info = Bound(gameInfo, "Game");
    if (LoadingUIE* loading = info.loadingUIE.get())
        loading->LoadScene(scene);
    else
        info.engine().scenes.LoadScene(ScenesName(scene), eng::LoadSceneMode::Single);
}

void GameInfo::Game::LoadScene(std::string_view sceneName) {
    GameInfo& info = Bound(gameInfo, "Game");
    if (LoadingUIE* loading = info.loadingUIE.get())
        loading->LoadScene(sceneName);
    else
        info.engine().scenes.LoadScene(sceneName, eng::LoadSceneMode::Single);
}

// ---- User ----------------------------------------------------------------------------------

void GameInfo::User::Initialize() {
    // Once per process; again only if the manager it stored is gone.
    if (isInitialized && gameInfo.get()) return;
    GameInfo* info = GameInfo::Instance();
    if (!info) return;
    gameInfo = info;
    isInitialized = true;
}

int32_t GameInfo::User::Money() {
    return Bound(gameInfo, "User").BoundUser().Money();
}

void GameInfo::User::AddMoney(int32_t count) {
    GameInfo& info = Bound(gameInfo, "User");
    UserData& user = info.BoundUser();
    // The sum is formed in 64 bits, so it cannot overflow before it is clamped: 2147483000 plus
    // 1000 is stored as 2147483647.
    user.SetMoney(SaturatedMoney(static_cast<int64_t>(user.Money()) + count));
    info.SaveData();
}

void GameInfo::User::SpendMoney(int32_t count) {
    GameInfo& info = Bound(gameInfo, "User");
    UserData& user = info.BoundUser();
    // A balance of 30 less 50 leaves -20, which is stored as 0. A negative count raises the
    // balance, and SaturatedMoney then holds the upper end.
    const int64_t left = static_cast<int64_t>(user.Money()) - count;
    user.SetMoney(left < 0 ? 0 : SaturatedMoney(left));
    info.SaveData();
}

bool GameInfo::User::IsTutorialDone() {
    return Bound(gameInfo, "User").BoundUser().IsTutorialDone();
}

void GameInfo::User::SetTutorialState(bool isDone) {
    GameInfo& info = Bound(gameInfo, "User");
    info.BoundUser().SetIsTutorialDone(isDone);
    info.SaveData();
}

// ---- Level ---------------------------------------------------------------------------------

void GameInfo::Level::Initialize() {
    // Once per process; again only if the manager it stored is gone.
    if (isInitialized && gameInfo.get()) return;
    GameInfo* info = GameInfo::Instance();
    if (!info) return;
    gameInfo = info;
    isInitialized = true;
    // Runs on binding only, so a repeated LoadAllInfo with the same manager keeps the maps; Data
    // corrects positions that no longer fit.
    SetupDictionaries();
}

// Gives each catalogue level a record entry and notes its position. With a record holding only B
// and a catalogue of A, B, level A is appended at position 1 and B keeps 0. Positions are stored
// instead of pointers because appending may move the entries.
void GameInfo::Level::SetupDictionaries() {
    GameInfo& info = Bound(gameInfo, "Level");
    std::vector<LevelData>& datas = info.BoundLevels();
    LevelDatas.clear();
    LevelMetas.clear();
    for (const eng::Asset<LevelMeta>& asset : info._levelMetas) {
        const LevelMeta* meta = asset.get();
        if (!meta) throw std::invalid_argument("GameInfo: an entry of _levelMetas has no level asset");
        // The list size stands for "not found" and is also the position an appended entry will
        // take.
        size_t index = datas.size();
        for (size_t i = 0; i < datas.size(); ++i)
            if (datas[i].LevelName() == meta->FileName()) {
                index = i;
                break;
            }
        if (index == datas.size()) datas.emplace_back(*meta);
        if (!LevelDatas.emplace(meta, index).second)
            throw std::invalid_argument("GameInfo: level " + meta->FileName() +
                                        " is listed twice in _levelMetas");
        LevelMetas.emplace(index, meta);
    }
    // One save after the loop stores all the entries added by it.
    info.SaveData();
}

const LevelMeta* GameInfo::Level::GetLevelMeta(int32_t index) {
    GameInfo& info = Bound(gameInfo, "Level");
    // The negative test must come before the cast, which would turn -1 into a huge unsigned value.
    if (index < 0 || static_cast<size_t>(index) >= info._levelMetas.size())
        throw std::out_of_range("GameInfo.Level.GetLevelMeta: no level " + std::to_string(index));
    return info._levelMetas[static_cast<size_t>(index)].get();
}

// Finds the entry through the map, then checks that the stored position still holds the asset's
// file name. A null asset is never a key, so it throws here and the code below can rely on a valid
// pointer.
LevelData& GameInfo::Level::Data(const LevelMeta* levelMeta) {
    GameInfo& info = Bound(gameInfo, "Level");
    const auto it = LevelDatas.find(levelMeta);
    if (it == LevelDatas.end())
        throw std::out_of_range("GameInfo.Level: the level " + (levelMeta ? levelMeta->FileName() : "null") +
                                " is not in the catalogue");
    std::vector<LevelData>& datas = info.BoundLevels();
    if (it->second < datas.size() && datas[it->second].LevelName() == levelMeta->FileName())
        return datas[it->second];
    // The bound record was renewed since the maps were built (a cleared record): find or add the entry.
    for (size_t i = 0; i < datas.size(); ++i)
        if (datas[i].LevelName() == levelMeta->FileName()) {
            // Both maps are corrected, so the next call takes the short way again.
            it->second = i;
            LevelMetas[i] = levelMeta;
            return datas[i];
        }
    // The position is read before the append. After a clear empties the list, the first level
    // asked for gets position 0, whatever it had before.
    it->second = datas.size();
    LevelMetas[datas.size()] = levelMeta;
    return datas.emplace_back(*levelMeta);
}

void GameInfo::Level::OnAttemptFail(const LevelMeta* levelMeta) {
    Data(levelMeta).OnAttemptFail();
    Bound(gameInfo, "Level").SaveData();
}

void GameInfo::Level::SetTargetColor(const LevelMeta* levelMeta, eng::Color color) {
    Data(levelMeta).SetTargetColor(color);
    Bound(gameInfo, "Level").SaveData();
}

void GameInfo::Level::SetLevel(const LevelMeta* levelMeta, StageID stageID, DamageID damageID) {
    // One lookup serves both changes; the reference stays valid because neither setter adds a
    // level entry.
    LevelData& data = Data(levelMeta);
    data.SetStageID(stageID);
    data.SetDamageID(damageID);
    Bound(gameInfo, "Level").SaveData();
}

void GameInfo::Level::GetStar(const LevelMeta* levelMeta) {
    Data(levelMeta).SetGotStar(true);
    Bound(gameInfo, "Level").SaveData();
}

void GameInfo::Level::KeepBestStars(const LevelMeta* levelMeta, int32_t stars) {
    // An equal or lower count changes nothing, so the write is skipped.
    if (Data(levelMeta).KeepBestStars(stars)) Bound(gameInfo, "Level").SaveData();
}

void GameInfo::Level::SetDamageFill(const LevelMeta* levelMeta, StageID stageID, DamageID damageID,
                                    float fill) {
    // An unknown stage or damage throws here, before anything is saved.
    Data(levelMeta).SetDamageFill(stageID, damageID, fill);
    Bound(gameInfo, "Level").SaveData();
}

// ---- _Template -----------------------------------------------------------------------------

void GameInfo::_Template::Initialize() {
    // Once per process; again only if the manager it stored is gone.
    if (isInitialized && gameInfo.get()) return;
    GameInfo* info = GameInfo::Instance();
    if (!info) return;
    gameInfo = info;
    isInitialized = true;
}

}  // namespace silicone
