#include "platform/ui/Graphic.h"

namespace eng {

ENG_REGISTER(Graphic)

Rect Graphic::rect() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect{};
}

}  // namespace eng
