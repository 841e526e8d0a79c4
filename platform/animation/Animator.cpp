/*
 * Connects a controller's state machine to the transforms under this object. SetController creates
 * the machine, and the first Step after that binds each animated property to a transform and
 * records its rest value. From then on Step advances the machine, samples the current state,
 * blends in the next one during a cross-fade and writes the result. The parameter and state calls
 * go to the machine and do nothing without one.
 */
#include <algorithm>

#include "platform/animation.h"
#include "platform/app.h"
#include "platform/codecs.h"

namespace eng {

ENG_REGISTER(Animator)

using Prop = AnimationClip::Property;

void Animator::SetController(const std::string& path) {
    controllerPath_ = path;
    machine_.reset();
    // Forces the next Step to bind again, so rest values are then taken from the transforms as
    // they stand, including what a previous controller wrote.
    bound_ = false;
    if (path.empty()) return;
    std::string error;
    auto controller = AssetDatabase::Load<AnimatorController>(path, error);
    if (!controller) {
        Log::Error("Animator on " + gameObject().name() + ": " + error);
        return;
    }
    machine_ = std::make_unique<AnimatorStateMachine>(std::move(controller));
}

void Animator::Warn(std::string_view what, std::string_view name) const {
    // One message per kind and name, so a call repeated each frame does not flood the log.
    const std::string key = std::string(what) + ":" + std::string(name);
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning("Animator on " + gameObject().name() + ": " + std::string(what) + " '" + std::string(name) +
                 "'");
}

void Animator::SetBool(std::string_view name, bool value) {
    if (machine_ && !machine_->SetBool(name, value)) Warn("no bool parameter", name);
}

void Animator::SetInteger(std::string_view name, int value) {
    if (machine_ && !machine_->SetInteger(name, value)) Warn("no int parameter", name);
}

void Animator::SetTrigger(std::string_view name) {
    if (machine_ && !machine_->SetTrigger(name)) Warn("no trigger parameter", name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (machine_ && !machine_->ResetTrigger(name)) Warn("no trigger parameter", name);
}

bool Animator::GetBool(std::string_view name) const {
    return machine_ && machine_->GetBool(name);
}

int Animator::GetInteger(std::string_view name) const {
    return machine_ ? machine_->GetInteger(name) : 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (machine_ && !machine_->Play(stateName, normalizedTime)) Warn("no state", stateName);
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
    if (machine_ && !machine_->CrossFade(stateName, seconds)) Warn("no state", stateName);
}

std::string Animator::currentStateName() const {
    return machine_ ? machine_->currentStateName() : std::string();
}

bool Animator::IsInState(std::string_view stateName) const {
    return machine_ && machine_->currentStateName() == stateName;
}

bool Animator::IsInTransition() const {
    return machine_ && machine_->inTransition();
}

float Animator::normalizedTime() const {
    return machine_ ? machine_->normalizedTime() : 0.0f;
}

void Animator::Bind() {
    const auto& bindings = machine_->controller().bindings();
    targets_.assign(bindings.size(), Ref<Transform>());
    rest_.assign(bindings.size(), Vector3(0.0f));
    restRotation_.assign(bindings.size(), QuaternionIdentity());
    for (size_t i = 0; i < bindings.size(); ++i) {
        Transform* t = bindings[i].path.empty() ? &transform() : transform().Find(bindings[i].path);
        // A path that matches no child keeps an empty target, which Step passes over.
        if (!t) continue;
        targets_[i] = t;
        // For a rotation binding this entry is only a filler, as Step writes that property from
        // the quaternions.
        rest_[i] = bindings[i].property == Prop::Position ? t->localPosition() : t->localScale();
        restRotation_[i] = t->localRotation();
    }
    // SamplePose copies into these without resizing them, so their sizes must match the bindings.
    poseA_.resize(bindings.size());
    poseB_.resize(bindings.size());
    rotA_.resize(bindings.size());
    rotB_.resize(bindings.size());
    bound_ = true;
}

void Animator::SamplePose(int state, float time, std::vector<Vector3>& values,
                          std::vector<Quaternion>& rotations) const {
    // Filling in the rest values first also covers a state without a clip, which returns just
    // below with the whole rest pose.
    std::copy(rest_.begin(), rest_.end(), values.begin());
    std::copy(restRotation_.begin(), restRotation_.end(), rotations.begin());
    const auto& s = machine_->controller().states()[state];
    if (!s.clip) return;
    const float local = s.clip->LocalTime(time);
    const auto& curves = s.clip->curves();
    const auto& index = machine_->controller().curveBindings(state);
    for (size_t c = 0; c < curves.size(); ++c) {
        const Vector3 v = curves[c].Sample(local);
        if (curves[c].property == Prop::Rotation)
            rotations[index[c]] = QuaternionFromEuler(v);
        else
            values[index[c]] = v;
    }
}

void Animator::Step(float dt) {
    if (!machine_) return;
    if (!bound_) Bind();
    // Update runs before sampling because it may take a transition and so change which states are
    // sampled below.
    machine_->Update(dt * speed);

    SamplePose(machine_->currentState(), machine_->currentTime(), poseA_, rotA_);
    const float w = machine_->blend();
    if (machine_->inTransition()) {
        SamplePose(machine_->nextState(), machine_->nextTime(), poseB_, rotB_);
        // With w 0.25, positions 0 and 4 blend to 1; rotations use slerp, which keeps them unit
        // length.
        for (size_t i = 0; i < poseA_.size(); ++i) {
            poseA_[i] += (poseB_[i] - poseA_[i]) * w;
            rotA_[i] = glm::slerp(rotA_[i], rotB_[i], w);
        }
    }
    const auto& bindings = machine_->controller().bindings();
    for (size_t i = 0; i < bindings.size(); ++i) {
        Transform* t = targets_[i].get();
        if (!t) continue;
        switch (bindings[i].property) {
            case Prop::Position:
                // Unchanged values are not written, so a held pose does not touch the transform.
                if (t->localPosition() != poseA_[i]) t->SetLocalPosition(poseA_[i]);
                break;
            case Prop::Scale:
                if (t->localScale() != poseA_[i]) t->SetLocalScale(poseA_[i]);
                break;
            case Prop::Rotation:
                if (t->localRotation() != rotA_[i]) t->SetLocalRotation(rotA_[i]);
                break;
        }
    }
}

void Animator::OnEnable() {
    if (AnimationSystem* s = AnimationSystem::Of(engine())) s->Add(*this);
}

void Animator::OnDisable() {
    // The transforms keep the last pose and the binding survives, so enabling again does not
    // record new rest values.
    if (AnimationSystem* s = AnimationSystem::Of(engine())) s->Remove(*this);
}

}  // namespace eng
