/*
 * Collects frame times until a period has elapsed, then stores a summary and starts over.
 */
#include "platform/render/FrameTimer.h"

#include <algorithm>
#include <cmath>

namespace eng {

bool FrameTimer::Record(double frameSeconds) {
    // Written as a negated >= so that NaN is rejected along with negative times.
    if (!(frameSeconds >= 0.0) || !std::isfinite(frameSeconds)) return false;
    const float ms = static_cast<float>(frameSeconds * 1000.0);
    ms_[next_] = ms;
    next_ = (next_ + 1) % kCapacity;
    ++count_;
    worst_ = std::max(worst_, double(ms));
    elapsed_ += frameSeconds;
    if (elapsed_ < period_) return false;
    // Must come before Reset, which zeroes the totals it reads.
    report_ = Summarise();
    Reset();
    return true;
}

FrameTimer::Report FrameTimer::Peek() const {
    return Summarise();
}

void FrameTimer::Reset() {
    elapsed_ = 0.0;
    count_ = 0;
    next_ = 0;
    worst_ = 0.0;
}

FrameTimer::Report FrameTimer::Summarise() const {
    Report r;
    if (count_ == 0) return r;
    // Past kCapacity frames the percentile covers the latest ones only, while count, fps and worst
    // still cover the whole period.
    const size_t n = std::min(count_, kCapacity);
    std::copy_n(ms_.begin(), n, sorted_.begin());
    // Nearest rank: the smallest frame time that at least 95 % of the frames do not exceed.
    const size_t rank = static_cast<size_t>(std::ceil(0.95 * double(n)));
    // Ten frames give rank 10 and index 9, the slowest.
    const size_t k = std::clamp<size_t>(rank, 1, n) - 1;
    std::nth_element(sorted_.begin(), sorted_.begin() + k, sorted_.begin() + n);
    r.seconds = elapsed_;
    r.frames = static_cast<int>(count_);
    r.fps = elapsed_ > 0.0 ? double(count_) / elapsed_ : 0.0;
    r.p95Ms = sorted_[k];
    r.worstMs = worst_;
    return r;
}

}  // namespace eng
