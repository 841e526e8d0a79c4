// Watches frame times against the budget of an automatic quality: a period whose 95th-percentile
// frame exceeds the budget misses, and enough misses in a row ask for a cheaper level. Not judged:
// the first periods (the start-up scene loads), the period after a change, and time the game spends
// paused or minimised (its frames say nothing of the machine), nor the period after it.
#pragma once

#include "platform/render/FrameTimer.h"

namespace eng {

class FrameBudget {
public:
    FrameBudget() = default;
    FrameBudget(double periodSeconds, double budgetMs, int missedPeriods);

    // One frame interval; paused: the game was paused or minimised during it (the frame does not
    // count, and neither does the first one after, which spans the pause). True when the level
    // should step down; the watch then starts over as after a change.
    bool Record(double frameSeconds, bool paused);
    // The 95th-percentile frame time of the last judged period (0 before one).
    double lastP95Ms() const { return lastP95Ms_; }

    // Periods judged at start before any can miss (the scene loads of a start-up).
    static constexpr int kStartPeriods = 2;

private:
    FrameTimer timer_;
    double budgetMs_ = 16.7;
    int missedPeriods_ = 2;
    int periods_ = 0;  // periods closed since the start, a change or a pause
    int settle_ = kStartPeriods;  // periods left out from periods_ on
    int missed_ = 0;
    bool paused_ = false;
    double lastP95Ms_ = 0.0;
};

}  // namespace eng
