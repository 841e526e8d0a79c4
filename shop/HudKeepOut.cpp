/*
 * Moves world-space labels down on the screen so that HUD panels do not cover them. Enabled
 * HudKeepOut components sit in a shared list, which Lowering walks; it projects the label's
 * corners through the main camera and takes the largest drop a panel asks for. LateUpdate puts the
 * label back at restLocal_, measures, then applies the drop, and that order keeps one frame's
 * result out of the next.
 */
#include "shop/HudKeepOut.h"

#include <algorithm>

#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace silicone {

ENG_REGISTER(HudKeepOut)
ENG_REGISTER(StayClearOfHud)

void HudKeepOut::OnEnable() {
    eng::ComponentList<HudKeepOut>::Get().Add(this);
}

void HudKeepOut::OnDisable() {
    eng::ComponentList<HudKeepOut>::Get().Remove(this);
}

// One point at or behind the camera plane rejects the whole box. Test the result before reading
// out: it is unset after such a point and inverted when count is 0.
bool ScreenBounds(const eng::Camera& cam, const eng::Vector3* points, int count, eng::Rect& out) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < count; ++i) {
        const eng::Vector3 s = cam.WorldToScreenPoint(points[i]);
        if (s.z <= 0.0f) return false;
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return count > 0;
}

bool HudKeepOut::ScreenRect(eng::Rect& out) const {
    const auto* rect = gameObject().GetComponent<eng::RectTransform>();
    if (!rect) return false;
    // A screen canvas lays its children out in screen pixels.
    eng::Vector3 c[4];
    rect->GetWorldCorners(c);
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void StayClearOfHud::Awake() {
    restLocal_ = transform().localPosition();
}

void StayClearOfHud::SetRestHeight(float y) {
    restLocal_.y = y;
    transform().SetLocalPosition(restLocal_);
    // The label now stands at its new rest, so LateUpdate has nothing to undo.
    lowered_ = false;
}

float StayClearOfHud::Lowering() const {
    const eng::Camera* cam = eng::Camera::main();
    const auto* rect = gameObject().GetComponent<eng::RectTransform>();
    if (!cam || !rect) return 0.0f;
    const eng::Rect r = rect->rect();
    const eng::Transform& t = transform();
    const eng::Vector3 corners[4] = {
        t.TransformPoint({r.x - growth, r.y - growth, 0.0f}),
        t.TransformPoint({r.x - growth, r.y + r.height + growth, 0.0f}),
        t.TransformPoint({r.x + r.width + growth, r.y + r.height + growth, 0.0f}),
        t.TransformPoint({r.x + r.width + growth, r.y - growth, 0.0f})};
    eng::Rect b;
    if (!ScreenBounds(*cam, corners, 4, b)) return 0.0f;
    const float x0 = b.x, x1 = b.x + b.width, top = b.y + b.height, width = b.width;
    float lowering = 0.0f;
    HudKeepOut::ForEachActive(engine(), [&](const HudKeepOut& k) {
        eng::Rect p;
        if (!k.ScreenRect(p)) return;
        // With the label's top at 500, the panel's lower edge at 480 and a margin of 4, need is
        // 500 - 476 = 24 pixels.
        const float need = top - (p.y - margin);
        if (need <= 0.0f) return;
        // Full under the panel (within the margin), none a quarter of a bubble width beside it.
        const float gap = std::max(x0 - (p.x + p.width), p.x - x1) - margin;
        // For a label 200 wide the fade spans 50 pixels: a gap of 25 gives weight 0.5, so a need
        // of 24 lowers by 12. The inner max avoids dividing by zero for a label without width.
        const float weight = gap <= 0.0f ? 1.0f : std::max(0.0f, 1.0f - gap / std::max(width * 0.25f, 1.0f));
        lowering = std::max(lowering, need * weight);
    });
    return lowering;
}

void StayClearOfHud::LateUpdate() {
    // The lowering is measured from the resting place; the transform is written only while it is lowered
    // (or once more to put it back), not in every frame.
    if (lowered_) transform().SetLocalPosition(restLocal_);
    // Must run with the transform at rest; measured from a lowered label, the need would vanish
    // and the label would jump back up.
    const float lowering = Lowering();
    const eng::Camera* cam = eng::Camera::main();
    lowered_ = lowering > 0.0f && cam;
    if (!lowered_) return;
    // The depth in s.z is kept, so the label moves across the view and not towards the camera.
    eng::Vector3 s = cam->WorldToScreenPoint(transform().position());
    s.y -= lowering;
    transform().SetPosition(cam->ScreenToWorldPoint(s));
}

}  // namespace silicone
