// Haptics: single pulses of three kinds, played as game-controller rumble where a controller with
// rumble is connected, and always recorded so that tests (and headless runs, in the log) see them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine.h"

struct _SDL_GameController;  // SDL_GameController

namespace eng {

enum class HapticType { MediumImpact = 0, RigidImpact = 1, HeavyImpact = 2 };
const char* HapticTypeName(HapticType type);  // "MediumImpact", ...

// Rumble motor strengths (0..1) and length of a pulse kind.
struct HapticPattern {
    float lowFrequency = 0.0f;   // the large, slow motor
    float highFrequency = 0.0f;  // the small, fast motor
    uint32_t durationMs = 0;
};

struct HapticPulse {
    HapticType type = HapticType::MediumImpact;
    HapticPattern pattern;
    int64_t frame = 0;     // engine frame count when played
    bool rumbled = false;  // a controller took it
};

struct HapticsSettings {
    bool useControllers = true;  // open SDL's game-controller subsystem (needs no display)
    bool logPulses = false;      // one log line per pulse: "Haptic: MediumImpact"
};

class Haptics final : public EngineSystem {
public:
    Haptics(Engine& engine, HapticsSettings settings);
    ~Haptics() override;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    static Haptics* Of(Engine& engine);
    // A pulse through the current engine's haptics; nothing when it has none.
    static void Pulse(HapticType type);
    static HapticPattern PatternOf(HapticType type);

    // A pulse, unless the player switched vibration off (then nothing is played or recorded).
    void Play(HapticType type);
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // The most recent pulses, oldest first (at most kRecordLimit), and counts since start.
    static constexpr size_t kRecordLimit = 256;
    const std::vector<HapticPulse>& pulses() const { return pulses_; }
    int64_t count(HapticType type) const { return counts_[static_cast<size_t>(type)]; }
    int64_t total() const { return counts_[0] + counts_[1] + counts_[2]; }
    void ClearRecord();

    bool controllersEnabled() const { return sdlReady_; }
    bool controllerConnected();

    void OnShutdown() override;

private:
    bool OpenController();
    void CloseController();

    Engine& engine_;
    HapticsSettings settings_;
    bool sdlReady_ = false;
    bool enabled_ = true;
    _SDL_GameController* controller_ = nullptr;
    std::vector<HapticPulse> pulses_;
    std::array<int64_t, 3> counts_{};
};

}  // namespace eng
