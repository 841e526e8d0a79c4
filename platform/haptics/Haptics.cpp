/*
 * Turns a pulse kind into controller rumble and keeps a bounded record of it. Pulse finds the
 * current engine's system and calls Play, which looks up the motor pattern, asks
 * controllerConnected for a usable device and records the outcome whether or not anything rumbled.
 * The device is opened on demand: a lost one is closed and the list scanned again at the next
 * pulse. Until sdlReady_ is set no device is looked for, yet pulses are still counted and
 * recorded.
 */
#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>

#include "platform/haptics.h"

namespace eng {

const char* HapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::MediumImpact: return "MediumImpact";
        case HapticType::RigidImpact: return "RigidImpact";
        case HapticType::HeavyImpact: return "HeavyImpact";
    }
    return "MediumImpact";
}

HapticPattern Haptics::PatternOf(HapticType type) {
    switch (type) {
        case HapticType::MediumImpact: return {0.45f, 0.45f, 40};  // a firm, even tap
        case HapticType::RigidImpact: return {0.15f, 0.90f, 20};   // short and sharp: the fast motor
        case HapticType::HeavyImpact: return {1.00f, 0.70f, 70};   // long and deep: the slow motor
    }
    return {};
}

Haptics::Haptics(Engine& engine, HapticsSettings settings) : engine_(engine), settings_(settings) {
    if (!settings_.useControllers) return;
    // Game controllers need the joystick and event subsystems only, no video.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        // Not fatal: sdlReady_ stays false and Play goes on recording, with rumbled false.
        Log::Warning(fmt::format("Haptics: no game-controller support ({}); pulses are not felt", SDL_GetError()));
        return;
    }
    sdlReady_ = true;
}

Haptics::~Haptics() {
    CloseController();
    // SDL counts subsystem starts, so only a successful one is undone, and after the controller is
    // closed.
    if (sdlReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Haptics* Haptics::Of(Engine& engine) { return engine.GetSystem<Haptics>(); }

void Haptics::Pulse(HapticType type) {
    if (Engine* e = Engine::TryCurrent())
        if (Haptics* h = Of(*e)) h->Play(type);
}

void Haptics::Play(HapticType type) {
    const size_t index = static_cast<size_t>(type);
    // A value cast from outside the enum would index past counts_; a negative one becomes a huge
    // size_t and is refused too.
    if (!enabled_ || index >= counts_.size()) return;
    HapticPulse pulse;
    pulse.type = type;
    pulse.pattern = PatternOf(type);
    pulse.frame = engine_.time.frameCount;
    if (controllerConnected()) {
        // Scales 0..1 to SDL's 16-bit range, dropping the fraction: 0.45 * 65535 = 29490.75 gives
        // 29490.
        const auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xFFFF); };
        pulse.rumbled = SDL_GameControllerRumble(controller_, strength(pulse.pattern.lowFrequency),
                                                 strength(pulse.pattern.highFrequency),
                                                 pulse.pattern.durationMs) == 0;
    }
    ++counts_[index];
    // Dropping the front keeps the order; counts_ is untouched, so after 300 pulses the record
    // holds 256 and total() is 300.
    if (pulses_.size() >= kRecordLimit) pulses_.erase(pulses_.begin());
    pulses_.push_back(pulse);
    if (settings_.logPulses) Log::Info(fmt::format("Haptic: {}", HapticTypeName(type)));
}

void Haptics::ClearRecord() {
    pulses_.clear();
    counts_ = {};
}

bool Haptics::controllerConnected() {
    if (!sdlReady_) return false;
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
    CloseController();
    return OpenController();
}

bool Haptics::OpenController() {
    // The window's event pump keeps SDL's device list current (hot-plugging included).
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        // The first controller with rumble wins; one without is closed again so its handle does
        // not leak.
        if (SDL_GameControllerHasRumble(c)) {
            controller_ = c;
            return true;
        }
        SDL_GameControllerClose(c);
    }
    return false;
}

void Haptics::CloseController() {
    if (controller_) SDL_GameControllerClose(controller_);
    // Null makes a second close do nothing, as when the destructor follows OnShutdown.
    controller_ = nullptr;
}

void Haptics::OnShutdown() { CloseController(); }

namespace {

void InstallHaptics(Engine& engine, const LaunchOptions& options) {
    HapticsSettings settings;
    // Headless runs have no controllers; their pulses go to the log for scripted checks.
    settings.useControllers = !options.headless;
    settings.logPulses = options.headless;
    engine.AddSystem(std::make_unique<Haptics>(engine, settings));
}

const SystemInstallerRegistrar kHapticsInstaller{85, "haptics", &InstallHaptics};

}  // namespace

}  // namespace eng
