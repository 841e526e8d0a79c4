// Frame timing over a reporting period: frames per second and the 95th-percentile frame time.
// Frames are timed from one presented frame to the next; recording never allocates.
#pragma once

#include <array>
#include <cstddef>

namespace eng {

class FrameTimer {
public:
    struct Report {
        double seconds = 0.0;  // wall time the report covers
        int frames = 0;
        double fps = 0.0;
        double p95Ms = 0.0;    // 95th-percentile frame time
        double worstMs = 0.0;
    };

    // A report every `period` seconds (at least one frame's worth).
    explicit FrameTimer(double period = 5.0) : period_(period) {}

    // Adds one frame interval; true when it closes a period (then report() holds the period's figures).
    bool Record(double frameSeconds);
    const Report& report() const { return report_; }
    // The period's figures so far, without closing it (no frames: zeros).
    Report Peek() const;
    void Reset();
    double period() const { return period_; }

    // Frame intervals kept per period; a longer period keeps its latest frames.
    static constexpr size_t kCapacity = 8192;

private:
    Report Summarise() const;

    double period_;
    double elapsed_ = 0.0;
    size_t count_ = 0;   // frames this period
    size_t next_ = 0;    // ring position
    std::array<float, kCapacity> ms_{};
    mutable std::array<float, kCapacity> sorted_{};
    double worst_ = 0.0;
    Report report_;
};

}  // namespace eng
