/*
 * Completes Init on a later frame through Step, then reports back by callback. ActivateApp is
 * refused until that has succeeded.
 */
#include "platform/sdk.h"

namespace eng {

void Social::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    Log::Info("Social: Init(onInitComplete, onHideUnity)");
    onInitComplete_ = std::move(onInitComplete);
    onHideUnity_ = std::move(onHideUnity);
    pending_ = true;
    initFrame_ = engine_ ? engine_->time.frameCount : 0;
}

void Social::ActivateApp() {
    if (!initialized_) {
        Log::Warning("Social: ActivateApp refused: not initialised");
        return;
    }
    ++activations_;
    Log::Info("Social: ActivateApp()");
}

void Social::Step() {
    // Strictly later: an Init in frame 10 completes at frame 11 or after, never in the same frame.
    if (!pending_ || !engine_ || engine_->time.frameCount <= initFrame_) return;
    pending_ = false;
    initialized_ = !failInit_;
    Log::Info(initialized_ ? "Social: initialised" : "Social: initialisation failed");
    if (onInitComplete_) {
        // Called through a copy, since the callback may call Init again and replace
        // onInitComplete_ while running. It runs after a failed initialisation too.
        auto callback = onInitComplete_;
        engine_->Guard([&] { callback(); });
    }
}

}  // namespace eng
