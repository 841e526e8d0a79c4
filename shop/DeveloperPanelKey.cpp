/*
 * Flips the panel's active state when its key goes down, raising onShown only if that leaves the
 * panel active.
 */
#include "shop/DeveloperPanelKey.h"

#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(DeveloperPanelKey)

void DeveloperPanelKey::Update() {
    if (key.empty() || !engine().input.GetKeyDown(key)) return;
    eng::GameObject* p = panel.get();
    if (!p) return;
    p->SetActive(!p->activeSelf());
    if (p->activeSelf()) onShown.Invoke();
}

}  // namespace silicone
