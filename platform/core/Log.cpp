/*
 * Passes log lines to a replaceable sink and to messageReceived subscribers, and records requests
 * to quit. The level helpers all go through Write, which reads one process-wide state, so the
 * switch, sink and subscribers carry over from one engine to the next.
 */
#include "platform/app.h"

namespace eng {

namespace {
struct LogState {
    bool enabled = true;
    Action<const std::string&, const std::string&, LogType> received;
    std::function<void(LogType, const std::string&)> sink;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log: return "log";
        case LogType::Warning: return "warning";
        case LogType::Error: return "error";
        case LogType::Assert: return "assert";
        case LogType::Exception: return "exception";
    }
    // A value matching no case is named like a plain log line.
    return "log";
}

void Log::Write(LogType type, std::string_view message) {
    LogState& s = state();
    // The switch silences the game's own lines; a warning, an error, a failed assertion or an
    // exception always reaches the sink (the terminal), whatever it says.
    const bool plain = type == LogType::Log;
    if (!s.enabled && plain) return;
    const std::string text(message);
    if (s.sink) s.sink(type, text);
    // Subscribers get less than the sink: while logging is off, a warning, error or assertion
    // stops at the sink, and only an exception reaches both.
    if (s.enabled || type == LogType::Exception) s.received.Invoke(text, std::string(), type);
}

void Log::Info(std::string_view m) { Write(LogType::Log, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }
void Log::Assert(std::string_view m) { Write(LogType::Assert, m); }
void Log::Exception(std::string_view m) { Write(LogType::Exception, m); }

bool Log::enabled() { return state().enabled; }
void Log::SetEnabled(bool on) { state().enabled = on; }

Action<const std::string&, const std::string&, LogType>& Log::messageReceived() { return state().received; }

void Log::SetSink(std::function<void(LogType, const std::string&)> sink) { state().sink = std::move(sink); }

void Application::Quit(int exitCode) {
    // The first request's code is kept: Quit(2) followed by Quit(0) leaves 2.
    if (!quitRequested_) exitCode_ = exitCode;
    quitRequested_ = true;
}

}  // namespace eng
