/*
 * Keeps enabled lights in a shared list and picks the brightest directional one from it.
 */
#include "platform/render/Light.h"

#include "platform/codecs.h"
#include "platform/render/ComponentList.h"

namespace eng {

ENG_REGISTER(Light)

void Light::OnEnable() {
    ComponentList<Light>::Get().Add(this);
}
void Light::OnDisable() {
    ComponentList<Light>::Get().Remove(this);
}

Light* Light::main() {
    Light* best = nullptr;
    ComponentList<Light>::Get().ForEach(Engine::TryCurrent(), [&](Light* l) {
        // The comparison is strict, so of two equally bright lights the first visited wins.
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    });
    return best;
}

}  // namespace eng
