// Terminating signals end the game through its quit path, so the store is saved on the way out.
#pragma once

#include <csignal>

#include "platform/engine.h"

namespace silicone {

// SIGTERM, SIGINT, SIGHUP and SIGQUIT are caught (the game then quits with status 128 + N); SIGPIPE
// is ignored, so that a closed output pipe does not end the game.
void InstallSignalHandlers();

// The last terminating signal caught, 0 while none.
const volatile std::sig_atomic_t* CaughtSignal();

// At the start of every frame of this engine, a caught signal becomes Quit(128 + N): the script driver,
// the bot and the window loop all stop at their next frame.
void WatchSignals(eng::Engine& engine);

}  // namespace silicone
