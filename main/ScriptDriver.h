// Runs a test script against the live game: waits, taps, keys, reads and writes of declared fields.
#pragma once

#include <csignal>
#include <functional>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace silicone {

class ScriptDriver {
public:
    ScriptDriver(eng::Engine& engine, float fps, std::ostream& out);

    // dump's key of a component's type: a name no declared field can take.
    static constexpr const char* kTypeKey = "$type";

    // A signal number set by a handler (SIGINT, SIGTERM): the run stops at the next frame through the
    // quit path, with status 128 + the signal.
    void SetInterrupt(const volatile std::sig_atomic_t* signal) { interrupt_ = signal; }

    // One table holds every command: the driver's own, then those engine kinds add (store,
    // screenshot; see ScriptCommands.h). A name added again replaces the earlier command.
    using Command = std::function<bool(const std::string& args, std::string& error)>;
    void AddCommand(std::string name, Command command);

    // Runs the script (read from path, if given: includes are relative to it; else to the current
    // folder); returns the process status: 0, 2 on a script error, or the game's own status when the
    // game quits during the script.
    int Run(std::istream& script, const std::string& path = {});

    // Selectors: "Scene/Root/Child", "#Type", "#Type:N", "#Type[field=value]".
    eng::GameObject* Select(const std::string& selector, std::string& error, const eng::TypeInfo** type = nullptr);
    std::string PathOf(const eng::GameObject& go) const;
    eng::json Dump(const eng::GameObject& go);
    eng::json DumpAll();

private:
    // The driver's own commands: name -> member, each taking the command's name, its arguments and
    // the error to fill.
    using Member = bool (ScriptDriver::*)(const std::string& cmd, const std::string& args, std::string& error);
    struct Builtin {
        const char* name;
        Member run;
    };
    static const Builtin kBuiltins[];
    void AddBuiltins();
    bool Wait(const std::string& cmd, const std::string& args, std::string& error);
    bool FramesCommand(const std::string& cmd, const std::string& args, std::string& error);
    bool TapCommand(const std::string& cmd, const std::string& args, std::string& error);
    bool TapDirect(const std::string& cmd, const std::string& args, std::string& error);
    bool Drag(const std::string& cmd, const std::string& args, std::string& error);
    bool TapScreen(const std::string& cmd, const std::string& args, std::string& error);
    bool Rub(const std::string& cmd, const std::string& args, std::string& error);
    bool Key(const std::string& cmd, const std::string& args, std::string& error);
    bool Pause(const std::string& cmd, const std::string& args, std::string& error);
    bool Focus(const std::string& cmd, const std::string& args, std::string& error);
    bool QuitCommand(const std::string& cmd, const std::string& args, std::string& error);
    bool Echo(const std::string& cmd, const std::string& args, std::string& error);
    bool GetOrSet(const std::string& cmd, const std::string& args, std::string& error);
    bool DumpCommand(const std::string& cmd, const std::string& args, std::string& error);
    bool Include(const std::string& cmd, const std::string& args, std::string& error);
    // wait-scene NAME [S]: frames until NAME is active and no loading screen takes the presses (at most
    // S seconds, 10 by default).
    bool WaitScene(const std::string& cmd, const std::string& args, std::string& error);
    bool SceneShows(const std::string& name) const;

    bool Execute(const std::string& line, std::string& error);
    // The lines of one script or included file; false with "line N: ..." in error.
    bool RunLines(std::istream& script, std::string& error);
    void Frames(int64_t n);
    bool PressAt(const std::string& cmd, const std::string& selector, eng::GameObject& go, bool release,
                 eng::Vector2& at, std::string& error);
    eng::Vector2 FromTop(float x, float y) const;
    bool Interrupted();
    // Seconds text -> frames at the run's rate; error when not a decimal or past the bound.
    bool FrameCount(const std::string& what, const std::string& text, int64_t& frames, std::string& error);
    bool quit() const { return engine_.app.quitRequested(); }

    eng::Engine& engine_;
    float fps_;
    std::ostream& out_;
    std::map<std::string, Command> commands_;
    std::vector<std::filesystem::path> running_;  // the script and the includes being run, outermost first
    const volatile std::sig_atomic_t* interrupt_ = nullptr;
};

}  // namespace silicone
