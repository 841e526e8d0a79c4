// Animation: keyframed clips of child transforms, animator controllers (parameters, states,
// transitions) loaded from JSON assets, and the Animator component stepped in frame step 8.
//
// Clip file:
//   { "length": 1.0, "loop": true,
//     "curves": [ { "path": "Body/ArmL", "property": "rotation", "interpolation": "smooth",
//                   "keys": [[0, 0, 0, 30], [0.5, 0, 0, -30], [1, 0, 0, 30]] } ] }
//   path: child path from the animator's object ("" is the object itself); property: "position",
//   "rotation" (Euler degrees) or "scale", local values; keys: [time, x, y, z] in ascending time;
//   interpolation: "linear" (default), "smooth" or "step". length defaults to the last key's time.
//
// Controller file:
//   { "parameters": [ {"name": "Walk", "type": "bool", "default": false},
//                     {"name": "Happy", "type": "trigger"}, {"name": "Bored", "type": "int"} ],
//     "defaultState": "Idle",
//     "states": [ {"name": "Idle", "clip": "animation/Customer/Idle.json", "speed": 1} ],
//     "transitions": [ {"from": "Idle", "to": "Walk", "duration": 0.2,
//                       "conditions": [{"parameter": "Walk", "mode": "if"}]},
//                      {"from": "*", "to": "Happy", "conditions": [{"parameter": "Happy", "mode": "if"}]},
//                      {"from": "Happy", "to": "Idle", "exitTime": 1.0} ] }
//   modes: "if", "ifNot" (bool; "if" also takes a trigger), "equals", "notEqual", "greater", "less"
//   (int, with "value"). "from": "*" is any state (never itself unless "canTransitionToSelf").
//   A transition fires when all its conditions hold and, with an exitTime, when the source state's
//   normalised time reaches it (each loop again for looping clips). Triggers it used are consumed.
//   duration: cross-fade seconds (default 0.1). Any-state transitions are checked first, then the
//   current state's, in file order; during a cross-fade only any-state ones are.
//   Every property that some clip of the controller animates is written each step; a clip that
//   leaves one out restores its value from when the animator bound to its transforms.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace eng {

class AnimationClip {
public:
    enum class Property { Position = 0, Rotation = 1, Scale = 2 };
    enum class Interpolation { Linear, Smooth, Step };
    struct Key {
        float time = 0.0f;
        Vector3 value{0.0f};
    };
    struct Curve {
        std::string path;
        Property property = Property::Position;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<Key> keys;
        Vector3 Sample(float time) const;
    };

    // Null with "<where>: expected <what>" in error for malformed data.
    static std::shared_ptr<AnimationClip> Parse(const json& j, std::string& error);

    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<Curve>& curves() const { return curves_; }
    // Clip-local time for a time since the state started.
    float LocalTime(float time) const;

private:
    float length_ = 0.0f;
    bool loop_ = false;
    std::vector<Curve> curves_;
};

class AnimatorController {
public:
    enum class ParameterType { Bool, Trigger, Int };
    enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        int defaultValue = 0;
    };
    struct State {
        std::string name;
        std::string clipPath;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1.0f;
    };
    struct Condition {
        int parameter = -1;
        ConditionMode mode = ConditionMode::If;
        int value = 0;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0.0f;
        float duration = 0.1f;
        bool canTransitionToSelf = false;
    };
    // What a curve of a state's clip writes: an index into bindings().
    struct Binding {
        std::string path;
        AnimationClip::Property property;
    };

    using ClipLoader =
        std::function<std::shared_ptr<const AnimationClip>(const std::string& path, std::string& error)>;
    // Clips are loaded through loader (by asset path); null with the reason in error.
    static std::shared_ptr<AnimatorController> Parse(const json& j, const ClipLoader& loader,
                                                     std::string& error);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    const std::vector<Binding>& bindings() const { return bindings_; }
    // For state s, curve c of its clip writes binding curveBindings(s)[c].
    const std::vector<int>& curveBindings(int state) const { return curveBindings_[state]; }
    int defaultState() const { return defaultState_; }
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

private:
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<Binding> bindings_;
    std::vector<std::vector<int>> curveBindings_;
    int defaultState_ = 0;
};

template <>
struct AssetTraits<AnimationClip> {
    static std::shared_ptr<AnimationClip> Load(const std::filesystem::path& file, std::string& error);
};
template <>
struct AssetTraits<AnimatorController> {
    static std::shared_ptr<AnimatorController> Load(const std::filesystem::path& file, std::string& error);
};

// The running state of one controller: parameter values, the current state and a cross-fade.
class AnimatorStateMachine {
public:
    explicit AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& controller() const { return *controller_; }

    // False when there is no parameter of that name and type.
    bool SetBool(std::string_view name, bool value);
    bool SetInteger(std::string_view name, int value);
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetTrigger(std::string_view name) const;

    // Jumps to a state at a normalised time, ending any cross-fade. False for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    bool CrossFade(std::string_view state, float seconds);

    // Advances dt seconds (already scaled by the playback speed), then takes a transition if one fires.
    void Update(float dt);

    int currentState() const { return current_; }
    const std::string& currentStateName() const;
    float currentTime() const { return time_; }
    float normalizedTime() const;
    bool inTransition() const { return next_ >= 0; }
    int nextState() const { return next_; }
    float nextTime() const { return nextTime_; }
    // Weight of the next state in the cross-fade, 0..1.
    float blend() const;

private:
    int Param(std::string_view name, AnimatorController::ParameterType type) const;
    bool Holds(const AnimatorController::Transition& t) const;
    bool ExitReached(const AnimatorController::Transition& t, float before, float after) const;
    void Take(const AnimatorController::Transition& t);
    float Normalized(int state, float time) const;
    float Length(int state) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<int> values_;
    int current_ = 0;
    float time_ = 0.0f;
    int next_ = -1;
    float nextTime_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
};

class Animator : public Component {
    ENG_COMPONENT(Animator, Component)
public:
    template <class B>
    static void Reflect(B& t);

    // Asset path of the controller ("animation/Customer.json"); loading resets the state machine.
    const std::string& controller() const { return controllerPath_; }
    void SetController(const std::string& path);
    bool hasController() const { return machine_ != nullptr; }

    float speed = 1.0f;

    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    void CrossFade(std::string_view stateName, float seconds);

    std::string currentStateName() const;
    bool IsInState(std::string_view stateName) const;
    bool IsInTransition() const;
    float normalizedTime() const;

    // Frame step 8: the state machine advances and the pose is written to the transforms.
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Warn(std::string_view what, std::string_view name) const;
    void Bind();
    void SamplePose(int state, float time, std::vector<Vector3>& values,
                    std::vector<Quaternion>& rotations) const;

    std::string controllerPath_;
    std::unique_ptr<AnimatorStateMachine> machine_;
    std::vector<Ref<Transform>> targets_;  // per binding
    std::vector<Vector3> rest_;            // per binding: position or scale, or Euler of the rotation
    std::vector<Quaternion> restRotation_;
    std::vector<Vector3> poseA_, poseB_;
    std::vector<Quaternion> rotA_, rotB_;
    bool bound_ = false;
    mutable std::vector<std::string> warned_;
};

template <class B>
void Animator::Reflect(B& t) {
    t.Property(
        "controller", [](const Animator& a) { return a.controller(); },
        [](Animator& a, std::string v) { a.SetController(v); });
    t.Field("speed", &Animator::speed);
    t.Property(
        "state", [](const Animator& a) { return a.currentStateName(); },
        [](Animator& a, std::string v) { a.Play(v); });
}

// Steps every enabled animator in frame step 8 (scaled time).
class AnimationSystem final : public EngineSystem {
public:
    static AnimationSystem* Of(Engine& engine);
    static AnimationSystem* Install(Engine& engine);

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Animate(float dt, float unscaledDt) override;
    void OnShutdown() override { animators_.clear(); }

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace eng
