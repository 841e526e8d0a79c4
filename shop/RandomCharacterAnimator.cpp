/*
 * Shows one randomly chosen model, hides the rest and caches that model's components, then turns
 * the agent's speed into animator parameters on each update.
 */
#include "shop/RandomCharacterAnimator.h"

#include <glm/geometric.hpp>

#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(RandomCharacterAnimator)

void RandomCharacterAnimator::ResetCharacter() {
    if (Characters.empty()) return;
    const int chosen = engine().random.Range(0, static_cast<int>(Characters.size()));
    // Hiding them all first leaves at most one model visible, whatever was shown before.
    for (const auto& c : Characters)
        if (c) c->SetActive(false);
    eng::GameObject* model = Characters[chosen].get();
    if (!model) return;
    model->SetActive(true);
    model->transform().SetAsFirstSibling();
    Anim = model->GetComponentInChildren<eng::Animator>(true);
    highlightEffect = model->GetComponentInChildren<eng::HighlightEffect>(true);
    Look = model->GetComponent<CustomerLook>();
}

void RandomCharacterAnimator::Update() {
    eng::Animator* anim = Anim.get();
    eng::NavMeshAgent* agent = Agent.get();
    if (!anim) return;
    // A missing or inactive agent counts as speed 0, so the character stands; a speed of exactly
    // 0.5 already walks.
    const float speed = agent && agent->isActiveAndEnabled() ? glm::length(agent->velocity()) : 0.0f;
    const bool walking = speed >= kWalkSpeed;
    anim->SetBool("Walk", walking);
    if (!walking) anim->SetTrigger("Idle1");
}

}  // namespace silicone
