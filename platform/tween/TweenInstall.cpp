// Puts a tween manager into every engine the executable starts.
#include "platform/tween.h"

namespace eng {
namespace {
// Early, so that tweens step before animators and agents in the frame's animation step.
const SystemInstallerRegistrar kTweenInstaller{
    100, "tween", [](Engine& engine, const LaunchOptions&) { TweenManager::Of(engine); }};
}  // namespace
}  // namespace eng
