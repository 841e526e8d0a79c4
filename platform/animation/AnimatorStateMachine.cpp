/*
 * Plays an AnimatorController: it keeps the parameter values, the current state with its time and,
 * during a cross-fade, a second state that is fading in. Callers set parameters, and each Update
 * advances the clocks, finishes a due fade and takes at most one transition. Parsed transitions
 * and CrossFade both go through Take, which starts a fade or cuts at once. Parameter and state
 * indexes come from the shared controller, and next_ at -1 means no fade is running.
 */
#include <algorithm>
#include <cmath>

#include "platform/animation.h"

namespace eng {

using PT = AnimatorController::ParameterType;
using CM = AnimatorController::ConditionMode;

// The controller must not be null, as it is read at once. values_ runs parallel to parameters(),
// and triggers start unset.
AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)), current_(controller_->defaultState()) {
    for (const auto& p : controller_->parameters())
        values_.push_back(p.type == PT::Trigger ? 0 : p.defaultValue);
}

int AnimatorStateMachine::Param(std::string_view name, PT type) const {
    const int i = controller_->FindParameter(name);
    return i >= 0 && controller_->parameters()[i].type == type ? i : -1;
}

bool AnimatorStateMachine::SetBool(std::string_view name, bool value) {
    const int i = Param(name, PT::Bool);
    if (i >= 0) values_[i] = value ? 1 : 0;
    return i >= 0;
}

bool AnimatorStateMachine::SetInteger(std::string_view name, int value) {
    const int i = Param(name, PT::Int);
    if (i >= 0) values_[i] = value;
    return i >= 0;
}

// The trigger stays set until a transition that tests it is taken or ResetTrigger clears it, so
// one set during a fade can still act afterwards.
bool AnimatorStateMachine::SetTrigger(std::string_view name) {
    const int i = Param(name, PT::Trigger);
    if (i >= 0) values_[i] = 1;
    return i >= 0;
}

bool AnimatorStateMachine::ResetTrigger(std::string_view name) {
    const int i = Param(name, PT::Trigger);
    if (i >= 0) values_[i] = 0;
    return i >= 0;
}

bool AnimatorStateMachine::GetBool(std::string_view name) const {
    const int i = Param(name, PT::Bool);
    return i >= 0 && values_[i] != 0;
}

int AnimatorStateMachine::GetInteger(std::string_view name) const {
    const int i = Param(name, PT::Int);
    return i >= 0 ? values_[i] : 0;
}

bool AnimatorStateMachine::GetTrigger(std::string_view name) const {
    const int i = Param(name, PT::Trigger);
    return i >= 0 && values_[i] != 0;
}

// Time is given in state lengths: 0.5 in a 2 s clip starts at 1 s. A running fade is dropped.
bool AnimatorStateMachine::Play(std::string_view state, float normalizedTime) {
    const int s = controller_->FindState(state);
    if (s < 0) return false;
    current_ = s;
    next_ = -1;
    time_ = normalizedTime * Length(s);
    return true;
}

bool AnimatorStateMachine::CrossFade(std::string_view state, float seconds) {
    const int s = controller_->FindState(state);
    if (s < 0) return false;
    AnimatorController::Transition t;
    t.to = s;
    t.duration = seconds;
    Take(t);
    return true;
}

const std::string& AnimatorStateMachine::currentStateName() const {
    return controller_->states()[current_].name;
}

// A state without a clip (or with an empty one) lasts a second.
float AnimatorStateMachine::Length(int state) const {
    const auto& clip = controller_->states()[state].clip;
    return clip && clip->length() > 0.0f ? clip->length() : 1.0f;
}

// Time is not wrapped, so 5 s into a 2 s loop gives 2.5; ExitReached needs the whole passes.
float AnimatorStateMachine::Normalized(int state, float time) const {
    return time / Length(state);
}

float AnimatorStateMachine::normalizedTime() const {
    return Normalized(current_, time_);
}

float AnimatorStateMachine::blend() const {
    if (next_ < 0) return 0.0f;
    return fadeDuration_ > 0.0f ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
}

// All conditions must hold together; an empty list holds.
bool AnimatorStateMachine::Holds(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        const int v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case CM::If:
                ok = v != 0;
                break;
            case CM::IfNot:
                ok = v == 0;
                break;
            case CM::Equals:
                ok = v == c.value;
                break;
            case CM::NotEqual:
                ok = v != c.value;
                break;
            case CM::Greater:
                ok = v > c.value;
                break;
            case CM::Less:
                ok = v < c.value;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// before / after: the source state's normalised time around this update.
bool AnimatorStateMachine::ExitReached(const AnimatorController::Transition& t, float before,
                                       float after) const {
    if (!t.hasExitTime) return true;
    const auto& clip = controller_->states()[current_].clip;
    // Stays true while the time is past the exit point, so a condition met later still fires.
    if (!(clip && clip->loop())) return after >= t.exitTime;
    // Looping: each time the clip passes the exit point again.
    const float first =
        before < t.exitTime ? t.exitTime : t.exitTime + std::floor(before - t.exitTime) + 1.0f;
    // With exit time 0.75, moving from 1.7 to 1.8 gives floor(0.95) + 1 = 1, so the next exit is
    // 1.75 and is reached. Starting at exactly 0.75 also gives 1.75, so one pass does not fire
    // twice.
    return first <= after;
}

void AnimatorStateMachine::Take(const AnimatorController::Transition& t) {
    for (const auto& c : t.conditions)
        if (controller_->parameters()[c.parameter].type == PT::Trigger) values_[c.parameter] = 0;
    if (next_ >= 0) {  // an interrupted cross-fade ends at its target
        current_ = next_;
        time_ = nextTime_;
        next_ = -1;
    }
    if (t.duration <= 0.0f) {
        current_ = t.to;
        time_ = 0.0f;
        return;
    }
    // time_ is left alone, so the source state keeps playing while the target fades in from its
    // start.
    next_ = t.to;
    nextTime_ = 0.0f;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = t.duration;
}

void AnimatorStateMachine::Update(float dt) {
    const auto& states = controller_->states();
    float before = Normalized(current_, time_);
    time_ += dt * states[current_].speed;
    if (next_ >= 0) {
        const float nextBefore = Normalized(next_, nextTime_);
        nextTime_ += dt * states[next_].speed;
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) {
            current_ = next_;
            time_ = nextTime_;
            next_ = -1;
            // current_ has changed, so before must come from the same state as after, or
            // ExitReached would compare times of two states.
            before = nextBefore;
        }
    }
    const float after = Normalized(current_, time_);

    for (const auto& t : controller_->transitions()) {
        if (t.from != -1) continue;
        // During a fade the target counts as the present state, so an any-state transition does
        // not restart its own fade unless canTransitionToSelf allows it.
        const int target = next_ >= 0 ? next_ : current_;
        if (t.to == target && !t.canTransitionToSelf) continue;
        if (Holds(t) && ExitReached(t, before, after)) {
            Take(t);
            return;
        }
    }
    // Transitions from a named state wait for the fade to end. In both loops the first match in
    // file order wins.
    if (next_ >= 0) return;
    for (const auto& t : controller_->transitions()) {
        if (t.from != current_) continue;
        if (Holds(t) && ExitReached(t, before, after)) {
            Take(t);
            return;
        }
    }
}

}  // namespace eng
