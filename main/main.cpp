// silicone-shop: the game, windowed, headless (scripted) or offscreen.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "main/AutoPlayer.h"
#include "main/ScriptDriver.h"
#include "platform/app.h"
#include "platform/assets.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/prefs.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"

#ifndef SILICONE_ASSETS_DIR
#define SILICONE_ASSETS_DIR "assets"
#endif
#ifndef SILICONE_GENERATED_DIR
#define SILICONE_GENERATED_DIR "generated"
#endif

namespace {

volatile std::sig_atomic_t g_signal = 0;
void OnSignal(int) { g_signal = 1; }

const char* kUsage =
    "usage: silicone-shop [options]\n"
    "  --headless            no window, no sound card; fixed frame step\n"
    "  --offscreen           headless, rendering into an offscreen surface (screenshots)\n"
    "  --script FILE         run a test script (with --headless or --offscreen)\n"
    "  --seed N              seed of the random generator\n"
    "  --autoplay MINUTES    headless: a bot plays the shop for this much game time and prints a timeline\n"
    "  --fps N               headless frame rate (default 120)\n"
    "  --data-dir DIR        where the saved store and analytics go\n"
    "  --assets DIR          designer data folder (default: the game's assets)\n"
    "  --generated DIR       media made at build time (default: the build's generated/)\n"
    "  --audio-out FILE.wav  headless: render all sound into a WAV file\n"
    "  --log                 switch the game's debug log on (the shipped settings keep it off)\n"
    "  --size WxH            window or offscreen size (default: offscreen 720x1280; a window\n"
    "                        fits the display in 9:16)\n"
    "  --render-scale S      world render scale, 0.1 to 2 (default: the quality level's)\n"
    "  --scene NAME          start in this listed scene instead of the start-up scene (e.g. Showcase)\n"
    "  --help, --version\n";

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/silicone-shop";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/silicone-shop";
    return ".silicone-shop";
}

}  // namespace

int main(int argc, char** argv) {
    eng::LaunchOptions opt;
    opt.headless = false;
    opt.assetsDir = SILICONE_ASSETS_DIR;
    opt.dataDir = DefaultDataDir();
    std::string script;
    std::string generated = SILICONE_GENERATED_DIR;
    std::string firstScene;
    bool headlessFlag = false;
    float autoplayMinutes = 0.0f;
    bool sizeGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "silicone-shop: " << a << " needs a value\n" << kUsage;
                std::exit(2);
            }
            out = argv[++i];
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--version") {
            std::cout << "silicone-shop " << eng::Application::version() << "\n";
            return 0;
        } else if (a == "--headless") {
            headlessFlag = true;
        } else if (a == "--offscreen") {
            opt.offscreen = true;
        } else if (a == "--script") {
            value(script);
        } else if (a == "--autoplay") {
            value(v);
            autoplayMinutes = std::strtof(v.c_str(), nullptr);
            if (!(autoplayMinutes > 0.0f)) {
                std::cerr << "silicone-shop: --autoplay needs a positive number of minutes\n" << kUsage;
                return 2;
            }
        } else if (a == "--seed") {
            value(v);
            opt.seed = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
        } else if (a == "--fps") {
            value(v);
            opt.fps = std::strtof(v.c_str(), nullptr);
            if (!(opt.fps > 0.0f)) {
                std::cerr << "silicone-shop: --fps needs a positive number\n" << kUsage;
                return 2;
            }
        } else if (a == "--data-dir") {
            value(opt.dataDir);
        } else if (a == "--assets") {
            value(opt.assetsDir);
        } else if (a == "--scene") {
            value(firstScene);
        } else if (a == "--generated") {
            value(generated);
        } else if (a == "--log") {
            opt.log = true;
        } else if (a == "--audio-out") {
            value(opt.audioOut);
        } else if (a == "--render-scale") {
            value(v);
            char* end = nullptr;
            opt.renderScale = std::strtof(v.c_str(), &end);
            if (end == v.c_str() || *end || !(opt.renderScale >= 0.1f && opt.renderScale <= 2.0f)) {
                std::cerr << "silicone-shop: --render-scale needs a number from 0.1 to 2\n" << kUsage;
                return 2;
            }
        } else if (a == "--size") {
            value(v);
            sizeGiven = true;
            if (std::sscanf(v.c_str(), "%dx%d", &opt.width, &opt.height) != 2 || opt.width <= 0 || opt.height <= 0) {
                std::cerr << "silicone-shop: --size needs WxH\n" << kUsage;
                return 2;
            }
        } else {
            std::cerr << "silicone-shop: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    opt.headless = headlessFlag || opt.offscreen;
    // A window without --size opens portrait, as large as the display allows.
    opt.fitWindow = !opt.headless && !sizeGiven;
    if (autoplayMinutes > 0.0f && (!opt.headless || !script.empty())) {
        std::cerr << "silicone-shop: --autoplay needs --headless and no --script\n" << kUsage;
        return 2;
    }
    if (!script.empty() && !opt.headless) {
        std::cerr << "silicone-shop: --script needs --headless or --offscreen\n" << kUsage;
        return 2;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // Every engine log line goes to standard output as "[kind] text".
    eng::Log::SetSink([](eng::LogType type, const std::string& text) {
        std::cout << "[" << eng::LogTypeName(type) << "] " << text << "\n";
        std::cout.flush();
    });
    // With the logger switched off, an exception is still printed (the game closes on it).
    static const int kExceptionPrinter = 0;
    eng::Log::messageReceived().Add(&kExceptionPrinter, [](const std::string& msg, const std::string&, eng::LogType t) {
        if (t == eng::LogType::Exception && !eng::Log::enabled()) std::cerr << "[exception] " << msg << "\n";
    });

    eng::Engine engine;
    engine.options = opt;
    engine.random.Seed(opt.seed);

    eng::AssetDatabase::SetRoot(opt.assetsDir);
    eng::AssetDatabase::SetGeneratedRoot(generated);
    auto source = std::make_unique<eng::JsonSceneSource>();
    std::string error;
    if (!eng::QualitySettings::LoadShipped(error) || !source->Open(error) || !source->ValidateAll(error)) {
        std::cerr << "silicone-shop: bad designer data: " << error << "\n";
        return 1;
    }
    std::string startup = source->startupScene();
    if (!firstScene.empty()) {
        if (source->BuildIndexOf(firstScene) < 0) {
            std::cerr << "silicone-shop: --scene " << firstScene << " is not in the scene list\n";
            return 2;
        }
        startup = firstScene;
    }
    eng::JsonSceneSource::Install(engine, std::move(source));

    eng::InstallSystems(engine, opt);
    if (engine.app.quitRequested()) return engine.app.exitCode() ? engine.app.exitCode() : 1;

    // The start-up scene is there before the first frame.
    engine.scenes.LoadScene(startup);
    engine.scenes.ApplyRequests();

    int status = 0;
    if (!script.empty()) {
        std::ifstream in(script);
        if (!in) {
            std::cerr << "silicone-shop: cannot read script " << script << "\n";
            return 2;
        }
        silicone::ScriptDriver driver(engine, opt.fps, std::cout);
        driver.AddCommand("store", [&](const std::string&, std::string& err) {
            eng::Prefs* prefs = eng::Prefs::Of(engine);
            if (!prefs) {
                err = "store: no persistent store in this run";
                return false;
            }
            std::cout << prefs->ToJson().dump(-1, ' ', false, eng::json::error_handler_t::replace) << "\n";
            return true;
        });
        // "setpref KEY N": an integer in the persistent store, as an earlier run would have left it.
        driver.AddCommand("setpref", [&](const std::string& args, std::string& err) {
            eng::Prefs* prefs = eng::Prefs::Of(engine);
            std::istringstream words(args);
            std::string key;
            int32_t value = 0;
            if (!prefs || !(words >> key >> value)) {
                err = prefs ? "setpref: expected KEY N" : "setpref: no persistent store in this run";
                return false;
            }
            prefs->SetInt(key, value);
            return true;
        });
        driver.AddCommand("screenshot", [&](const std::string& path, std::string& err) {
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
        status = driver.Run(in);
    } else if (autoplayMinutes > 0.0f) {
        status = silicone::RunAutoPlayer(engine, autoplayMinutes, opt.fps, std::cout);
    } else {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        while (!engine.app.quitRequested()) {
            if (g_signal) engine.app.Quit(0);
            const auto now = Clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (opt.headless) dt = 1.0f / opt.fps;
            engine.Frame(dt);
            // Honour the target frame rate (vsync, where on, paces the window already).
            const int target = opt.headless ? static_cast<int>(opt.fps) : engine.app.targetFrameRate;
            if (target > 0) {
                const auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
                std::this_thread::sleep_until(frameEnd);
            }
        }
        status = engine.app.exitCode();
    }
    engine.SendApplicationQuit();
    engine.Shutdown();
    return status;
}
