#include "main/ScriptCommands.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>

#include "data/GameInfo.h"
#include "platform/codecs.h"
#include "platform/prefs.h"
#include "platform/render/RenderSystem.h"

namespace silicone {

void AddEngineCommands(ScriptDriver& driver, eng::Engine& engine, std::ostream& out) {
    driver.AddCommand("store", [&engine, &out](const std::string& args, std::string& err) {
        if (!args.empty()) {
            err = "store: expected nothing after it, got '" + args + "'";
            return false;
        }
        eng::Prefs* prefs = eng::Prefs::Of(engine);
        if (!prefs) {
            err = "store: no persistent store in this run";
            return false;
        }
        out << prefs->ToJson().dump(-1, ' ', false, eng::json::error_handler_t::replace) << "\n";
        return true;
    });
    // "setpref KEY N": an integer in the persistent store, as an earlier run would have left it;
    // "setpref KEY N.M" (a number with a point) a float, as a purchase stores it.
    driver.AddCommand("setpref", [&engine, &out](const std::string& args, std::string& err) {
        eng::Prefs* prefs = eng::Prefs::Of(engine);
        std::istringstream words(args);
        std::string key, number, extra;
        if (!prefs || !(words >> key >> number) || (words >> extra)) {
            err = prefs ? "setpref: expected KEY N" : "setpref: no persistent store in this run";
            return false;
        }
        const bool isFloat = number.find('.') != std::string::npos;
        std::istringstream in(number);
        float f = 0.0f;
        int32_t i = 0;
        if (!(isFloat ? (in >> f) : (in >> i)) || !in.eof() || !std::isfinite(f)) {
            err = "setpref: expected a number, got '" + number + "'";
            return false;
        }
        if (isFloat)
            prefs->SetFloat(key, f);
        else
            prefs->SetInt(key, i);
        return true;
    });
    // "setlevel N": the player's current level, 1 to the catalogue's count, set and saved through the
    // progress facade as finishing the levels before it would have left it (there is no select yet).
    driver.AddCommand("setlevel", [](const std::string& args, std::string& err) {
        std::istringstream words(args);
        int32_t level = 0;
        std::string extra;
        if (!(words >> level) || (words >> extra)) {
            err = "setlevel: expected a level number";
            return false;
        }
        GameInfo* info = GameInfo::Game::isInitialized ? GameInfo::Game::gameInfo.get() : nullptr;
        if (!info) {
            err = "setlevel: no progress is loaded in this run";
            return false;
        }
        const auto count = static_cast<int32_t>(info->LevelMetasList().size());
        if (level < 1 || level > count) {
            err = "setlevel: level " + std::to_string(level) + " is not in the catalogue of " + std::to_string(count);
            return false;
        }
        GameInfo::Game::SetLevel(level - 1);
        return true;
    });
    driver.AddCommand("screenshot", [&engine, &out](const std::string& path, std::string& err) {
        eng::RenderSystem* r = eng::RenderSystem::Of(engine);
        if (path.empty()) {
            err = "screenshot: expected FILE.png";
            return false;
        }
        if (!r || !r->window()) {
            err = "screenshot: nothing is rendered in this run (start with --offscreen)";
            return false;
        }
        if (!r->SaveScreenshot(path)) {
            err = "screenshot: could not write " + path;
            return false;
        }
        return true;
    });
}

}  // namespace silicone
