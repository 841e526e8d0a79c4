/*
 * Looks up an object's render layer, limited to 0..31 so that it can select one bit of a camera's
 * mask.
 */
#include "platform/render/RenderLayer.h"

#include <algorithm>

#include "platform/codecs.h"

namespace eng {

ENG_REGISTER(RenderLayer)

int RenderLayer::Of(const GameObject& object) {
    const RenderLayer* l = object.GetComponent<RenderLayer>();
    return l ? std::clamp(l->layer, 0, 31) : 0;
}

}  // namespace eng
