// Starts the outside SDKs in their fixed order when the app starts and survives scene loads; offers
// the level analytics operations (reached by designer-wired events).
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene.h"

namespace silicone {

class Initialize final : public eng::Component {
    ENG_COMPONENT(Initialize, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Method("GameOverEvent", &Initialize::GameOverEvent);
    }

    static Initialize* instance() { return instance_.get(); }

    void LevelStart(int32_t n);
    void LevelComplete(int32_t n);
    void LevelFail(int32_t n);
    void LevelRestart(int32_t n);
    void GameOverEvent();
    void ButonClicked(const std::string& skill);
    void MaxLevelNumber(int32_t n);
    void DesignEvents(const std::string& eventName);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitCallback();
    void OnAdMediationInitialized() {}

    bool duplicate_ = false;
    static inline eng::Ref<Initialize> instance_;
};

}  // namespace silicone
