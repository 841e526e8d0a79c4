/*
 * Gives the screen box of each enabled panel that effect labels must avoid. ScreenRect grows the
 * rectangle in local space, then either projects it through the main camera or, on a screen
 * canvas, takes the transformed corners as pixels. LabelSpace collects these boxes through the
 * list that OnEnable and OnDisable maintain.
 */
#include "shop/LabelKeepOut.h"

#include <algorithm>

#include "platform/codecs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shop/HudKeepOut.h"

namespace silicone {

ENG_REGISTER(LabelKeepOut)

void LabelKeepOut::OnEnable() {
    eng::ComponentList<LabelKeepOut>::Get().Add(this);
}

void LabelKeepOut::OnDisable() {
    eng::ComponentList<LabelKeepOut>::Get().Remove(this);
}

bool LabelKeepOut::ScreenRect(eng::Rect& out) const {
    const auto* rect = gameObject().GetComponent<eng::RectTransform>();
    const eng::Canvas* canvas = gameObject().GetComponentInParent<eng::Canvas>();
    if (!rect || !canvas) return false;
    const eng::Rect r = rect->rect();
    const eng::Transform& t = transform();
    // The margin is added before the transform, so it scales and turns with the panel.
    const eng::Vector3 c[4] = {t.TransformPoint({r.x - margin, r.y - margin, 0.0f}),
                               t.TransformPoint({r.x - margin, r.y + r.height + margin, 0.0f}),
                               t.TransformPoint({r.x + r.width + margin, r.y + r.height + margin, 0.0f}),
                               t.TransformPoint({r.x + r.width + margin, r.y - margin, 0.0f})};
    // The root canvas decides, since the nearest canvas may be nested in another one.
    if (canvas->rootCanvas()->renderMode == eng::RenderMode::WorldSpace) {
        const eng::Camera* cam = eng::Camera::main();
        return cam && ScreenBounds(*cam, c, 4, out);
    }
    // A screen canvas lays its children out in screen pixels.
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // Taking the extremes of all four corners also encloses a rotated panel.
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace silicone
