#include "platform/engine.h"
#include "platform/services.h"

namespace eng {

namespace {
ScreenMetrics& Current() {
    static ScreenMetrics metrics;
    return metrics;
}
}  // namespace

const ScreenMetrics& Screen::metrics() {
    return Current();
}
void Screen::SetMetrics(const ScreenMetrics& metrics) {
    Current() = metrics;
}

namespace {
// The launch size until a renderer reports the real surface.
const SystemInstallerRegistrar kScreenInstaller(5, "screen", [](Engine&, const LaunchOptions& options) {
    Screen::SetMetrics({options.width, options.height, ScreenMetrics{}.dpi});
});
}  // namespace

}  // namespace eng
