#include "platform/render/FrameBudget.h"

#include <algorithm>

namespace eng {

FrameBudget::FrameBudget(double periodSeconds, double budgetMs, int missedPeriods)
    : timer_(periodSeconds), budgetMs_(budgetMs), missedPeriods_(std::max(1, missedPeriods)) {}

bool FrameBudget::Record(double frameSeconds, bool paused) {
    if (paused) {
        if (!paused_) {
            // The running period is dropped, the row of misses broken, and the period after the pause
            // not judged (the scene warms up again) unless the start-up's are still to come.
            timer_.Reset();
            missed_ = 0;
            settle_ = std::max(settle_ - periods_, 1);
            periods_ = 0;
        }
        paused_ = true;
        return false;
    }
    if (paused_) {
        paused_ = false;
        return false;
    }
    if (!timer_.Record(frameSeconds)) return false;
    if (++periods_ <= settle_) return false;
    lastP95Ms_ = timer_.report().p95Ms;
    missed_ = lastP95Ms_ > budgetMs_ ? missed_ + 1 : 0;
    if (missed_ < missedPeriods_) return false;
    missed_ = 0;
    periods_ = 0;
    settle_ = 1;
    return true;
}

}  // namespace eng
