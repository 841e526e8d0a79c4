/*
 * Turns an asynchronous signal into an ordinary quit request: the handler stores only the number,
 * and a per-engine system reads it while events are polled and asks the app to quit.
 */
#include "main/Signals.h"

#include <memory>

namespace silicone {

namespace {

volatile std::sig_atomic_t g_caught = 0;

void OnSignal(int sig) {
    // A store to a volatile sig_atomic_t is among the few things a handler may portably do.
    g_caught = sig;
}

class SignalWatch final : public eng::EngineSystem {
public:
    explicit SignalWatch(eng::Engine& engine) : engine_(engine) {}
    void PollEvents() override {
        if (const int sig = g_caught) engine_.app.Quit(128 + sig);
    }

private:
    eng::Engine& engine_;
};

}  // namespace

void InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

const volatile std::sig_atomic_t* CaughtSignal() {
    return &g_caught;
}

void WatchSignals(eng::Engine& engine) {
    engine.AddSystem(std::make_unique<SignalWatch>(engine));
}

}  // namespace silicone
