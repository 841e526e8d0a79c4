/*
 * Gives senders one call per game event: each Send operation invokes the matching static event and
 * adds no check or state of its own. A level pointer is passed on as given, null included.
 */
#include "app/EventsManager.h"

namespace silicone {

void EventsManager::SendLevelChoosed(const LevelMeta* levelMeta) {
    OnLevelChoosed.Invoke(levelMeta);
}
void EventsManager::SendMixingStarted() {
    OnMixingStarted.Invoke();
}
void EventsManager::SendColorCubeFall(eng::Color color) {
    OnColorCubeFall.Invoke(color);
}
void EventsManager::SendStageChanged() {
    OnStageChanged.Invoke();
}
void EventsManager::SendClearSilicone(int32_t _machineID) {
    OnClearSilicone.Invoke(_machineID);
}
void EventsManager::SendKnifeReachEnd() {
    OnKnifeReachEnd.Invoke();
}
void EventsManager::SendCurrencyChanged() {
    OnCurrencyChanged.Invoke();
}
void EventsManager::SendMixingFinished() {
    OnMixingFinished.Invoke();
}

}  // namespace silicone
