// Runs a test script against the live game: waits, taps, keys, reads and writes of declared fields.
#pragma once

#include <csignal>
#include <functional>
#include <iosfwd>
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

    // Extra commands provided by engine kinds (store, screenshot).
    using Command = std::function<bool(const std::string& args, std::string& error)>;
    void AddCommand(std::string name, Command command);

    // Runs the script; returns the process status: 0, 2 on a script error, or the game's own status
    // when the game quits during the script.
    int Run(std::istream& script);

    // Selectors: "Scene/Root/Child", "#Type", "#Type:N", "#Type[field=value]".
    eng::GameObject* Select(const std::string& selector, std::string& error, const eng::TypeInfo** type = nullptr);
    std::string PathOf(const eng::GameObject& go) const;
    eng::json Dump(const eng::GameObject& go);
    eng::json DumpAll();

private:
    bool Execute(const std::string& line, std::string& error);
    void Frames(int64_t n);
    bool Tap(const std::string& selector, eng::GameObject& go, std::string& error);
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
    std::vector<std::pair<std::string, Command>> commands_;
    const volatile std::sig_atomic_t* interrupt_ = nullptr;
};

}  // namespace silicone
