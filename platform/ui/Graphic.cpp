/*
 * Looks the RectTransform up on each call, so a graphic's rectangle follows later layout changes.
 */
#include "platform/ui/Graphic.h"

#include "platform/codecs.h"

namespace eng {

ENG_REGISTER(Graphic)

Rect Graphic::rect() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect{};
}

}  // namespace eng
