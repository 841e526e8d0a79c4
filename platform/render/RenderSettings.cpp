/*
 * Enabled settings enter a shared list and leave it when disabled; the ambient lookup walks that
 * list for the current engine and takes the first entry, or the default colour when there is none.
 */
#include "platform/render/RenderSettings.h"

#include "platform/codecs.h"
#include "platform/render/ComponentList.h"

namespace eng {

ENG_REGISTER(RenderSettings)

void RenderSettings::OnEnable() {
    ComponentList<RenderSettings>::Get().Add(this);
}
void RenderSettings::OnDisable() {
    ComponentList<RenderSettings>::Get().Remove(this);
}

Color RenderSettings::CurrentAmbient() {
    const RenderSettings* first = nullptr;
    ComponentList<RenderSettings>::Get().ForEach(Engine::TryCurrent(), [&](RenderSettings* s) {
        if (!first) first = s;
    });
    return first ? first->ambientLight : kDefaultAmbient;
}

}  // namespace eng
