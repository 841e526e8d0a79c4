// An engine with a store in a fresh directory, the three progress managers on objects as the start-up
// scene has them, and the log lines printed meanwhile.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/GameInfo.h"
#include "data/LevelMeta.h"
#include "data/SecurePreferences.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "tests/store/TempDir.h"

namespace silicone::test {

class DataWorld {
public:
    explicit DataWorld(const std::string& name, const std::string& secretKey = "test-secret") : dir(name) {
        eng::Prefs::Install(engine, (dir / "data").string());
        eng::Log::SetEnabled(true);
        eng::Log::messageReceived().Add(this,
                                        [this](const std::string& m, const std::string&, eng::LogType t) {
                                            lines.push_back(t == eng::LogType::Warning ? "warning: " + m : m);
                                        });
        prefs = eng::GameObject::Create("SecurePreferences")->AddComponent<SecurePreferences>();
        prefs->SetSecretKey(secretKey);
        prefs->InitManager();
        data = eng::GameObject::Create("DataManager")->AddComponent<DataManager>();
        data->SetPrefsManager(prefs);
        data->InitManager();
    }
    ~DataWorld() { eng::Log::messageReceived().Remove(this); }

    eng::Prefs& store() { return *eng::Prefs::Of(engine); }
    // The store as a later launch finds it on disk.
    std::unique_ptr<eng::Prefs> Reopen() const { return std::make_unique<eng::Prefs>(dir / "data"); }

    // A progress facade over the given catalogue, bound to the loaded record.
    GameInfo* AddGameInfo(std::vector<std::shared_ptr<const LevelMeta>> levels) {
        info = eng::GameObject::Create("GameInfo")->AddComponent<GameInfo>();
        std::vector<eng::Asset<LevelMeta>> assets;
        for (auto& level : levels) assets.emplace_back(level, "levels/" + level->FileName() + ".json");
        info->SetLevelMetas(std::move(assets));
        info->InitManager();
        info->LoadAllInfo();
        return info;
    }

    bool Logged(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int CountLogged(const std::string& part) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }

    eng::test::TempDir dir;
    eng::Engine engine;
    SecurePreferences* prefs = nullptr;
    DataManager* data = nullptr;
    GameInfo* info = nullptr;
    std::vector<std::string> lines;
};

// A level with stages of the given numbers of damages (stage identifiers 1, 2, ...).
inline std::shared_ptr<const LevelMeta> MakeLevel(const std::string& fileName,
                                                  std::vector<int> damagesPerStage) {
    std::vector<Stage> stages;
    for (size_t s = 0; s < damagesPerStage.size(); ++s) {
        std::vector<DamageSettings> damages;
        for (int d = 1; d <= damagesPerStage[s]; ++d) damages.emplace_back(static_cast<DamageID>(d));
        stages.emplace_back(static_cast<StageID>(s + 1), eng::Color(1, 1, 1, 1), std::vector<ColorSettings>{},
                            std::move(damages));
    }
    return std::make_shared<const LevelMeta>(fileName, fileName + " name", std::move(stages));
}

}  // namespace silicone::test
