// The static hub of the eight game events between the game manager and the level-mode screens.
#pragma once

#include <cstdint>

#include "platform/math.h"
#include "platform/schedule.h"

namespace silicone {

class LevelMeta;

class EventsManager {
public:
    EventsManager() = delete;

    // Listeners subscribe and unsubscribe on the events directly; senders use the Send operations.
    static inline eng::Action<const LevelMeta*> OnLevelChoosed;
    static inline eng::Action<> OnMixingStarted;
    static inline eng::Action<eng::Color> OnColorCubeFall;
    static inline eng::Action<> OnStageChanged;
    static inline eng::Action<int32_t> OnClearSilicone;
    static inline eng::Action<> OnKnifeReachEnd;
    static inline eng::Action<> OnCurrencyChanged;
    static inline eng::Action<> OnMixingFinished;

    static void SendLevelChoosed(const LevelMeta* levelMeta);
    static void SendMixingStarted();
    static void SendColorCubeFall(eng::Color color);
    static void SendStageChanged();
    static void SendClearSilicone(int32_t _machineID);
    static void SendKnifeReachEnd();
    static void SendCurrencyChanged();
    static void SendMixingFinished();
};

}  // namespace silicone
