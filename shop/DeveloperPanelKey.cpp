/*
 * Polls the configured key each frame and flips the panel's own active flag; an empty key turns
 * the shortcut off.
 */
#include "shop/DeveloperPanelKey.h"

#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(DeveloperPanelKey)

void DeveloperPanelKey::Update() {
    if (key.empty() || !engine().input.GetKeyDown(key)) return;
    if (eng::GameObject* p = panel.get()) p->SetActive(!p->activeSelf());
}

}  // namespace silicone
