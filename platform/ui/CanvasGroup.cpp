/*
 * Folds the canvas groups on an object and its ancestors into one alpha and two flags.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/codecs.h"

namespace eng {

ENG_REGISTER(CanvasGroup)

CanvasGroup::Effect CanvasGroup::Of(const GameObject& object) {
    Effect e;
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            e.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the object's whole list, so groups beside the stopping one still count;
        // only ancestors are cut off.
        if (stop) break;
    }
    return e;
}

}  // namespace eng
