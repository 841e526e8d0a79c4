/*
 * Prepares the engine in a fixed order: options and seed, data roots, checks of the data and of
 * the requested names, then scene source, systems and first scene. The checks come before anything
 * is installed, so a bad setting leaves with a message and status 1 for data or 2 for an option.
 */
#include "main/GameBoot.h"

#include <algorithm>
#include <memory>

#include "app/Scenes.h"
#include "platform/app.h"
#include "platform/assets.h"
#include "platform/codecs.h"
#include "platform/prefab.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderQuality.h"

namespace silicone {

int BootGame(eng::Engine& engine, const eng::LaunchOptions& opt, const std::string& generatedDir,
             const std::string& firstScene, std::string& error) {
    engine.options = opt;
    engine.random.Seed(opt.seed);
    // A scene of the game itself needs the director's managers (store, record, progress): it starts
    // through the start-up scene, whose director opens it in place of its settings' start scene.
    bool throughDirector = false;
    for (Scenes s : EnumValues(Scenes{}))
        if (s != Scenes::Starter && s != Scenes::Null && !firstScene.empty() && ScenesName(s) == firstScene)
            throughDirector = true;
    // Changes the engine's own copy of the options; opt stays as the caller gave it.
    if (throughDirector) engine.options.startScene = firstScene;

    eng::AssetDatabase::SetRoot(opt.assetsDir);
    eng::AssetDatabase::SetGeneratedRoot(generatedDir);
    auto source = std::make_unique<eng::JsonSceneSource>();
    std::string bad;
    // The chain stops at the first step that fails, so bad holds that step's reason.
    if (!eng::QualitySettings::LoadShipped(bad) || !eng::RenderQuality::LoadShipped(bad) || !source->Open(bad) ||
        !source->ValidateAll(bad)) {
        error = "bad designer data: " + bad;
        return 1;
    }
    if (!opt.quality.empty()) {
        // The level names can be checked only now that the shipped quality data is loaded.
        const auto names = eng::RenderQuality::names();
        if (std::find(names.begin(), names.end(), opt.quality) == names.end()) {
            std::string known;
            for (const auto& n : names) known += (known.empty() ? "" : ", ") + n;
            error = "--quality " + opt.quality + " is not a quality level (known: " + (known.empty() ? "none" : known) + ")";
            return 2;
        }
    }
    std::string startup = source->startupScene();
    if (!firstScene.empty()) {
        if (source->BuildIndexOf(firstScene) < 0) {
            error = "--scene " + firstScene + " is not in the scene list";
            return 2;
        }
        if (!throughDirector) startup = firstScene;
    }
    eng::JsonSceneSource::Install(engine, std::move(source));

    eng::InstallSystems(engine, opt);
    // A quit during installation with exit code 0 still returns 1, so the caller does not take it
    // for a running game.
    if (engine.app.quitRequested()) return engine.app.exitCode() ? engine.app.exitCode() : 1;

    engine.scenes.LoadScene(startup);
    engine.scenes.ApplyRequests();
    return 0;
}

}  // namespace silicone
