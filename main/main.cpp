// silicone-shop: the game, windowed, headless (scripted) or offscreen.
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "main/AutoPlayer.h"
#include "main/GameBoot.h"
#include "main/InstallPaths.h"
#include "main/LevelAutoPlayer.h"
#include "main/ScriptCommands.h"
#include "main/ScriptDriver.h"
#include "main/Signals.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/FrameTimingOverlay.h"

namespace {

// The run's progress could not be written to the store (sysexits' EX_IOERR).
constexpr int kUnsavedExitCode = 74;
// The largest side a frame may have: the renderer also checks what its context holds.
constexpr uint64_t kMaxSide = 8192;

// Goes to standard output for --help and to standard error after a bad option. The option loop in
// main does not read this text, so a new option, range or default has to be changed in both
// places.
const char* kUsage =
    "usage: silicone-shop [options]\n"
    "  --headless            no window, no sound card; fixed frame step\n"
    "  --offscreen           headless, rendering into an offscreen surface (screenshots)\n"
    "  --script FILE         run a test script (with --headless or --offscreen)\n"
    "  --seed N              seed of the random generator\n"
    "  --autoplay MINUTES    headless: a bot plays the shop for this much game time and prints a timeline\n"
    "  --autoplay-levels N   headless: a bot plays N levels of the level mode from the current one and\n"
    "                        prints per level the stars, each stage's accuracy, the time and the money\n"
    "  --sloppy              with --autoplay-levels: one wrong cube in every stage\n"
    "  --fps N               headless frame rate (default 120)\n"
    "  --data-dir DIR        where the saved store and analytics go (default: $XDG_DATA_HOME/silicone-shop,\n"
    "                        or ~/.local/share/silicone-shop)\n"
    "  --assets DIR          designer data folder (default: the installed game's, or the source tree's)\n"
    "  --generated DIR       media made at build time (default: installed beside the assets, or the build's)\n"
    "  --audio-out FILE.wav  headless: render all sound into a WAV file\n"
    "  --log                 switch the game's debug log on (the shipped settings keep it off)\n"
    "  --size WxH            window or offscreen size (default: offscreen 720x1280; a window\n"
    "                        fits the display in 9:16)\n"
    "  --render-scale S      world render scale, 0.1 to 2 (default: the quality level's)\n"
    "  --quality NAME        render quality level from settings/RenderQuality.json (default: a\n"
    "                        window chooses for its renderer and steps down when frames run late)\n"
    "  --frame-timing [S]    print frames per second and the 95th-percentile frame time every S\n"
    "                        seconds (default 5), with an overlay in the window's bottom-left corner\n"
    "  --scene NAME          start in this listed scene (e.g. Showcase); a game scene (Game,\n"
    "                        Silicone_Mixing) opens after the start-up scene, with saved progress\n"
    "  --help, --version     this text, or the version; both name the data folders in use\n"
    "exit status: 0 done; 1 bad designer data or the game closed on an error; 2 bad options or a\n"
    "  script error; 3 a bot stalled (or a level could not be finished); 74 progress could not be saved; 128+N ended by signal N\n";

// The folders a run with these options would use, for --help and --version.
void PrintFolders(const eng::LaunchOptions& opt, const std::string& generated) {
    std::cout << "data folder (saves): " << opt.dataDir << "\n"
              << "assets: " << opt.assetsDir << "\n"
              << "generated media: " << generated << "\n";
}

// Ends the process with std::exit, so callers need no return after it, but the locals of main are
// not destroyed. Every call comes before the engine is created.
[[noreturn]] void Usage(const std::string& message) {
    std::cerr << "silicone-shop: " << message << "\n" << kUsage;
    std::exit(2);
}

// Whole decimal digits within [lo, hi]; no sign, spaces or trailing text.
bool Whole(const std::string& s, uint64_t lo, uint64_t hi, uint64_t& out) {
    // The largest 19-digit number, 9999999999999999999, still fits in 64 bits, so std::stoull
    // cannot throw here. Leading zeros count towards the 19.
    if (s.empty() || s.size() > 19 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoull(s);
    // A number outside the range has already been written to out, so callers may use out only when
    // the result is true.
    return out >= lo && out <= hi;
}

// A plain decimal ("120", "59.94") within [lo, hi].
bool Decimal(const std::string& s, double lo, double hi, double& out) {
    // Lets through "5." and ".5"; turns away ".", "-1", "1e3" and "1.2.3".
    if (s.empty() || s.find_first_not_of("0123456789.") != std::string::npos || s.find('.') != s.rfind('.') ||
        s.find_first_of("0123456789") == std::string::npos)
        return false;
    // Text with too many digits for a double becomes infinity, which then fails the upper bound.
    out = std::strtod(s.c_str(), nullptr);
    return out >= lo && out <= hi;
}

}  // namespace

// Control runs in one line: read the options, refuse combinations that cannot work together, boot
// the engine, then run exactly one of four modes (script, level bot, shop bot or plain frame
// loop). All four modes meet again at the closing steps, which announce the quit, save the store
// and shut the engine down. Option errors return 2 before the engine exists, and a failed boot
// returns its own status without reaching the closing steps.
int main(int argc, char** argv) {
    eng::LaunchOptions opt;
    opt.headless = false;
    // The default folders are filled in before the options are read, so an option simply
    // overwrites them and --help can name the folders either way.
    opt.assetsDir = silicone::InstallPaths::AssetsDir();
    opt.dataDir = eng::Prefs::ResolveDataDir("").string();
    std::string script;
    std::string generated = silicone::InstallPaths::GeneratedDir();
    bool help = false, version = false;
    std::string firstScene;
    bool headlessFlag = false;
    float autoplayMinutes = 0.0f;
    silicone::LevelAutoPlayOptions levelBot;
    // Zero means the level bot was not asked for; the checks below and the choice of mode both
    // test for it.
    levelBot.levels = 0;
    bool sizeGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument whatever it looks like, even one that starts with dashes, and
        // moves the loop's own index past it so that it is not read again as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "silicone-shop: " << a << " needs a value\n" << kUsage;
                std::exit(2);
            }
            out = argv[++i];
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--version") {
            version = true;
        } else if (a == "--headless") {
            headlessFlag = true;
        } else if (a == "--offscreen") {
            opt.offscreen = true;
        } else if (a == "--script") {
            value(script);
        } else if (a == "--autoplay") {
            value(v);
            double minutes = 0.0;
            // The lower bound keeps an accepted value above 0, because 0 minutes stands for no
            // shop bot further down.
            if (!Decimal(v, 0.001, 6000.0, minutes))
                Usage("--autoplay needs a number of minutes from 0.001 to 6000");
            autoplayMinutes = static_cast<float>(minutes);
        } else if (a == "--autoplay-levels") {
            value(v);
            uint64_t levels = 0;
            if (!Whole(v, 1, 10000, levels)) Usage("--autoplay-levels needs a number of levels from 1 to 10000");
            levelBot.levels = static_cast<int>(levels);
        } else if (a == "--sloppy") {
            levelBot.sloppy = true;
        } else if (a == "--seed") {
            value(v);
            uint64_t seed;
            // The upper bound is the largest 32-bit value, so the cast below loses nothing.
            if (!Whole(v, 0, UINT32_MAX, seed)) Usage("--seed needs a whole number from 0 to 4294967295");
            opt.seed = static_cast<uint32_t>(seed);
        } else if (a == "--fps") {
            value(v);
            double fps;
            // A rate of at least 1 keeps the fixed step 1 / fps finite and the headless target
            // frame rate above 0.
            if (!Decimal(v, 1.0, 1000.0, fps)) Usage("--fps needs a frame rate from 1 to 1000");
            opt.fps = static_cast<float>(fps);
        } else if (a == "--data-dir") {
            value(opt.dataDir);
            if (opt.dataDir.empty()) Usage("--data-dir needs a folder");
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
            if (opt.audioOut.empty()) Usage("--audio-out needs a file");
            // Made absolute first because a bare name such as "out.wav" has an empty parent path;
            // this way its folder is the current one.
            const std::filesystem::path dir = std::filesystem::absolute(opt.audioOut).parent_path();
            std::error_code ec;
            // With the error code passed in, a folder that is missing or cannot be examined gives
            // false instead of an exception.
            if (!std::filesystem::is_directory(dir, ec))
                Usage("--audio-out needs a file in an existing folder (" + dir.string() + " is not one)");
        } else if (a == "--render-scale") {
            value(v);
            double scale = 1.0;
            if (!Decimal(v, 0.1, 2.0, scale)) Usage("--render-scale needs a number from 0.1 to 2");
            opt.renderScale = static_cast<float>(scale);
        } else if (a == "--quality") {
            value(opt.quality);
            if (opt.quality.empty()) Usage("--quality needs a level name");
        } else if (a == "--frame-timing") {
            opt.frameTiming = 5.0f;
            double period = 0.0;
            // The period is optional, so the next argument is taken only if it reads as a number:
            // "--frame-timing 2" sets 2, while "--frame-timing --log" keeps 5 and leaves --log to
            // the loop. The wide range here lets "700" reach the message about the period below
            // instead of being reported as an unknown option.
            if (i + 1 < argc && Decimal(argv[i + 1], 0.0, 1e9, period)) {
                if (period < 0.5 || period > 600.0) Usage("--frame-timing needs a period from 0.5 to 600 seconds");
                opt.frameTiming = static_cast<float>(period);
                ++i;
            }
        } else if (a == "--size") {
            value(v);
            sizeGiven = true;
            // Splits at the first x: "720x1280" gives 720 and 1280. In "1x2x3" the second part is
            // "2x3", which Whole refuses.
            const size_t x = v.find('x');
            uint64_t w, h;
            if (x == std::string::npos || !Whole(v.substr(0, x), 1, kMaxSide, w) ||
                !Whole(v.substr(x + 1), 1, kMaxSide, h))
                Usage("--size needs WxH, each from 1 to " + std::to_string(kMaxSide));
            opt.width = static_cast<int>(w);
            opt.height = static_cast<int>(h);
        } else {
            std::cerr << "silicone-shop: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    // After every option, so that the folders named are those --data-dir and the others chose.
    if (help || version) {
        // With both options given, --help wins. A bad option anywhere on the command line has
        // already ended the run with status 2 by now.
        std::cout << (help ? kUsage : "silicone-shop " + std::string(eng::Application::version()) + "\n");
        PrintFolders(opt, generated);
        return 0;
    }
    // Offscreen implies headless, so the checks below need to test only opt.headless.
    opt.headless = headlessFlag || opt.offscreen;
    // A window without --size opens portrait, as large as the display allows.
    opt.fitWindow = !opt.headless && !sizeGiven;
    // This check and the next one leave at most one of script, shop bot and level bot set, so the
    // order of the branches that choose the mode does not matter.
    if (autoplayMinutes > 0.0f && (!opt.headless || !script.empty())) {
        std::cerr << "silicone-shop: --autoplay needs --headless and no --script\n" << kUsage;
        return 2;
    }
    if (levelBot.levels > 0 && (!opt.headless || !script.empty() || autoplayMinutes > 0.0f)) {
        std::cerr << "silicone-shop: --autoplay-levels needs --headless and neither --script nor --autoplay\n"
                  << kUsage;
        return 2;
    }
    if (levelBot.sloppy && levelBot.levels == 0) Usage("--sloppy needs --autoplay-levels");
    // The level bot starts in the level scene, as the Levels button would take a player there.
    if (levelBot.levels > 0 && firstScene.empty()) firstScene = "Silicone_Mixing";
    if (!script.empty() && !opt.headless) {
        std::cerr << "silicone-shop: --script needs --headless or --offscreen\n" << kUsage;
        return 2;
    }
    std::ifstream scriptIn;
    if (!script.empty()) {
        std::error_code ec;
        // Checked before opening because on Linux a stream can open a folder without an error and
        // fail only when it is read.
        if (!std::filesystem::is_regular_file(script, ec))
            Usage("--script " + script + " is not a readable file");
        scriptIn.open(script);
        if (!scriptIn) Usage("--script " + script + " is not a readable file");
    }

    // Installed before the boot, so a signal that arrives while the game loads is recorded instead
    // of killing the process, and takes effect once frames run.
    silicone::InstallSignalHandlers();

    // Every engine log line goes to standard output as "[kind] text".
    eng::Log::SetSink([](eng::LogType type, const std::string& text) {
        std::cout << "[" << eng::LogTypeName(type) << "] " << text << "\n";
        // Flushed after each line, so that a log sent to a pipe or file is complete up to the last
        // message even if the process dies.
        std::cout.flush();
    });

    eng::Engine engine;
    std::string error;
    // Any result other than 0 is the exit status itself; the error text may be empty, and then
    // nothing is printed.
    if (const int failed = silicone::BootGame(engine, opt, generated, firstScene, error)) {
        if (!error.empty()) std::cerr << "silicone-shop: " << error << "\n";
        return failed;
    }
    // A script stops on a signal between its frames by itself; the bot and the window loop stop here.
    if (script.empty()) silicone::WatchSignals(engine);

    if (opt.frameTiming > 0.0f) eng::FrameTimingOverlay::Create(engine);

    int status = 0;
    if (!script.empty()) {
        silicone::ScriptDriver driver(engine, opt.fps, std::cout);
        // The interrupt and the engine's commands have to be in place before Run, which does not
        // return until the script is over.
        driver.SetInterrupt(silicone::CaughtSignal());
        silicone::AddEngineCommands(driver, engine, std::cout);
        status = driver.Run(scriptIn, script);
    } else if (levelBot.levels > 0) {
        levelBot.fps = opt.fps;
        status = silicone::RunLevelAutoPlayer(engine, levelBot, std::cout);
        // A quit with a code other than 0 replaces the bot's result, for example 143 after SIGTERM
        // (128 + 15). A quit with code 0 leaves the bot's status as it is.
        if (engine.app.quitRequested() && engine.app.exitCode() != 0) status = engine.app.exitCode();
    } else if (autoplayMinutes > 0.0f) {
        status = silicone::RunAutoPlayer(engine, autoplayMinutes, opt.fps, std::cout);
        // The game's own ending (a signal, an exception closing it) outranks the bot's result.
        if (engine.app.quitRequested() && engine.app.exitCode() != 0) status = engine.app.exitCode();
    } else {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        while (!engine.app.quitRequested()) {
            const auto now = Clock::now();
            // Measured from the start of one frame to the start of the next, so it includes the
            // sleep below. The first frame gets a step close to 0.
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // Headless frames advance by a fixed step, 1/120 s at 120 frames per second, however
            // long the last frame really took.
            if (opt.headless) dt = 1.0f / opt.fps;
            engine.Frame(dt);
            // Honour the target frame rate (vsync, where on, paces the window already).
            const int target = opt.headless ? static_cast<int>(opt.fps) : engine.app.targetFrameRate;
            // A target of 0 or less means no cap, and the next frame starts at once.
            if (target > 0) {
                // The deadline counts from the start of the frame, so the work is part of the
                // period: at 60 frames per second, a frame that took 6 ms sleeps for about 10.7
                // ms. A frame that is already late does not sleep, and its delay is not made up
                // later.
                const auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(1.0 / target));
                std::this_thread::sleep_until(frameEnd);
            }
        }
        status = engine.app.exitCode();
    }
    // The quit is announced before the save, so that values written to the store in response still
    // reach the file. Shutdown comes last because the store is looked up through the engine.
    engine.SendApplicationQuit();
    // An engine without a store has nothing to save, and that does not count as a failure.
    if (eng::Prefs* prefs = eng::Prefs::Of(engine); prefs && !prefs->Save()) {
        std::cerr << "silicone-shop: progress could not be saved to " << prefs->filePath().string() << " ("
                  << prefs->saveError() << ")\n";
        // The message is printed in any case, but an earlier status such as 2 or 143 is kept,
        // since it tells why the run ended.
        if (status == 0) status = kUnsavedExitCode;
    }
    engine.Shutdown();
    return status;
}
