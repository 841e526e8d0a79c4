// Alpha and input switches for a UI subtree; nested groups multiply their alphas and combine their flags
// (a group with ignoreParentGroups starts afresh).
#pragma once

#include "platform/scene.h"

namespace eng {

class CanvasGroup final : public Component {
    ENG_COMPONENT(CanvasGroup, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("alpha", &CanvasGroup::alpha);
        t.Field("interactable", &CanvasGroup::interactable);
        t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the groups on an object and above it do to that object.
    static Effect Of(const GameObject& object);
};

}  // namespace eng
