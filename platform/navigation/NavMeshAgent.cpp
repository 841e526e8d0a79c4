/*
 * Keeps an agent's settings and wanted destination on the component, and passes them to the crowd
 * while the agent holds a slot in it. Without a slot the values are just stored, and
 * NavigationSystem::Place applies them when it adds the agent.
 */
#include <algorithm>

#include "platform/codecs.h"
#include "platform/navigation.h"
#include "platform/navigation/NavCrowd.h"

namespace eng {

ENG_REGISTER(NavMeshAgent)

NavCrowd* NavMeshAgent::crowd() const {
    // Callers that get a pointer may therefore pass agent_ on without testing it.
    if (agent_ < 0) return nullptr;
    NavigationSystem* s = NavigationSystem::Of(engine());
    return s ? s->crowd() : nullptr;
}

namespace {

// Speed is a parameter because braking may hold the crowd's limit below the agent's own speed.
NavAgentParams ParamsOf(const NavMeshAgent& a, float speed) {
    NavAgentParams p;
    p.radius = a.radius();
    p.height = a.height();
    p.speed = speed;
    p.acceleration = a.acceleration();
    return p;
}

}  // namespace

void NavMeshAgent::SetSpeed(float v) {
    speed_ = std::max(v, 0.0f);
    // Lifts any braking limit; NavigationSystem::Animate works it out again on its next run.
    appliedSpeed_ = speed_;
    if (NavCrowd* c = crowd()) c->SetParams(agent_, ParamsOf(*this, appliedSpeed_));
}

void NavMeshAgent::SetAcceleration(float v) {
    acceleration_ = std::max(v, 0.0f);
    // Passes appliedSpeed_, so that a change made while braking does not release the brake.
    if (NavCrowd* c = crowd()) c->SetParams(agent_, ParamsOf(*this, appliedSpeed_));
}

void NavMeshAgent::SetRadius(float v) {
    radius_ = std::max(v, 0.01f);
    if (NavCrowd* c = crowd()) c->SetParams(agent_, ParamsOf(*this, appliedSpeed_));
}

void NavMeshAgent::SetHeight(float v) {
    height_ = std::max(v, 0.01f);
    if (NavCrowd* c = crowd()) c->SetParams(agent_, ParamsOf(*this, appliedSpeed_));
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // Stored before any test, so that Place or SetIsStopped(false) can request it later.
    destination_ = target;
    hasDestination_ = true;
    arrived_ = false;
    NavCrowd* c = crowd();
    if (!c) return false;
    if (isStopped_) return true;
    return c->RequestMove(agent_, target);
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (NavCrowd* c = crowd()) c->StopMoving(agent_);
}

bool NavMeshAgent::hasPath() const {
    NavCrowd* c = crowd();
    // What remains is a target whose path is ready.
    return c && c->HasTarget(agent_) && !c->PathPending(agent_);
}

bool NavMeshAgent::pathPending() const {
    NavCrowd* c = crowd();
    return c ? c->PathPending(agent_) : false;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (stopped == isStopped_) return;
    isStopped_ = stopped;
    NavCrowd* c = crowd();
    if (!c) return;
    if (stopped)
        c->StopMoving(agent_);
    else if (hasDestination_ && !arrived_)
        c->RequestMove(agent_, destination_);
}

Vector3 NavMeshAgent::velocity() const {
    NavCrowd* c = crowd();
    return c ? c->Velocity(agent_) : Vector3(0.0f);
}

void NavMeshAgent::SetVelocity(const Vector3& v) {
    if (NavCrowd* c = crowd()) c->SetVelocity(agent_, v);
}

float NavMeshAgent::remainingDistance() const {
    NavCrowd* c = crowd();
    if (!c || !hasDestination_ || arrived_) return 0.0f;
    return c->RemainingDistance(agent_);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    // Cleared first, or Place would send the agent back to its old destination.
    hasDestination_ = false;
    arrived_ = false;
    NavigationSystem* s = NavigationSystem::Of(engine());
    if (!s || !s->crowd()) {
        transform().SetPosition(position);
        return false;
    }
    // Place skips an agent that holds a slot and starts from the transform, so the order is
    // release, move, place.
    s->Unplace(*this);
    transform().SetPosition(position);
    s->Place(*this);
    return agent_ >= 0;
}

void NavMeshAgent::OnEnable() {
    if (NavigationSystem* s = NavigationSystem::Of(engine())) s->Place(*this);
}

void NavMeshAgent::OnDisable() {
    // The destination survives, so enabling the agent again resumes its walk.
    if (NavigationSystem* s = NavigationSystem::Of(engine())) s->Unplace(*this);
}

}  // namespace eng
