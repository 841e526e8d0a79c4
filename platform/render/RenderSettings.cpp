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
    const auto all = ComponentList<RenderSettings>::Get().Of(Engine::TryCurrent());
    return all.empty() ? kDefaultAmbient : all.front()->ambientLight;
}

}  // namespace eng
