/*
 * Keeps the enabled animators and steps them once per Animate call with the scaled time, ignoring
 * the unscaled one. Animators enter through their OnEnable and leave through OnDisable. Install
 * returns the system already present instead of adding a second.
 */
#include <algorithm>

#include "platform/animation.h"

namespace eng {

namespace {

const SystemInstallerRegistrar kInstaller(310, "animation", [](Engine& engine, const LaunchOptions&) {
    AnimationSystem::Install(engine);
});

}  // namespace

AnimationSystem* AnimationSystem::Of(Engine& engine) {
    return engine.GetSystem<AnimationSystem>();
}

AnimationSystem* AnimationSystem::Install(Engine& engine) {
    if (AnimationSystem* existing = Of(engine)) return existing;
    return engine.AddSystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    // Only empties the slot; the next Animate drops empty slots before it steps the rest.
    for (auto& a : animators_)
        if (a == &animator) a.reset();
}

void AnimationSystem::Animate(float dt, float) {
    animators_.erase(
        std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return !a; }),
        animators_.end());
    for (auto& a : animators_) a->Step(dt);
}

}  // namespace eng
