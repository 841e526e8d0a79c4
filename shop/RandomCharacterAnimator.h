// Picks one of a customer's character models and drives that model's animator from the agent's speed.
#pragma once

#include <vector>

#include "platform/animation.h"
#include "platform/highlight.h"
#include "platform/navigation.h"
#include "platform/scene.h"
#include "shop/CustomerLook.h"

namespace silicone {

class RandomCharacterAnimator final : public eng::Component {
    ENG_COMPONENT(RandomCharacterAnimator, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("Characters", &RandomCharacterAnimator::Characters);
        t.Field("Agent", &RandomCharacterAnimator::Agent);
        t.Field("Anim", &RandomCharacterAnimator::Anim);
        t.Field("highlightEffect", &RandomCharacterAnimator::highlightEffect);
    }

    // Below this speed the character stands.
    static constexpr float kWalkSpeed = 0.5f;

    std::vector<eng::Ref<eng::GameObject>> Characters;
    eng::Ref<eng::NavMeshAgent> Agent;
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::HighlightEffect> highlightEffect;
    // What the model in use wears (its CustomerLook), when it has one.
    eng::Ref<CustomerLook> Look;

    void ResetCharacter();

    void Update() override;
};

}  // namespace silicone
