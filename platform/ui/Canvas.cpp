/*
 * Keeps the enabled canvases in a shared ComponentList, and works out a canvas's outermost
 * ancestor and the pixels it covers.
 */
#include "platform/ui/Canvas.h"

#include "platform/codecs.h"
#include "platform/render/ComponentList.h"
#include "platform/render/Screen.h"

namespace eng {

ENG_REGISTER(Canvas)

void Canvas::OnEnable() {
    ComponentList<Canvas>::Get().Add(this);
}
void Canvas::OnDisable() {
    ComponentList<Canvas>::Get().Remove(this);
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Goes on to the top of the hierarchy, so the last active canvas found wins; inactive ones are
    // passed over.
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    return root;
}

Rect Canvas::pixelRect() const {
    // With no active camera, falls through to the whole screen.
    if (renderMode == RenderMode::ScreenSpaceCamera)
        if (const Camera* cam = worldCamera.get(); cam && cam->isActiveAndEnabled()) return cam->pixelRect();
    return {0.0f, 0.0f, float(Screen::width()), float(Screen::height())};
}

}  // namespace eng
