/*
 * Finds screen positions where an effect label can appear and drift without covering anything
 * important. The constructor takes a snapshot: it projects customers, tags, machines and other
 * labels into pixel rectangles and stores them in keepOuts_. Find then scans a grid over the
 * picture and tests the label's swept box against each rectangle. Nothing is refreshed afterwards,
 * so a new LabelSpace is needed once the scene has moved.
 */
#include "shop/LabelSpace.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "mixing/RollingMachine.h"
#include "mixing/SiliconeCube.h"
#include "mixing/TrashController.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "shop/BuyControl.h"
#include "shop/CharacterControllerGame.h"
#include "shop/FloatingText.h"
#include "shop/HudKeepOut.h"
#include "shop/LabelKeepOut.h"
#include "shop/MatchRateEffect.h"
#include "shop/QueueArea.h"

namespace silicone {

namespace {

// Two boxes are apart when one axis alone separates them by the clearance. With a clearance of 8,
// a box ending at x = 10 is apart from one starting at 18, but not from one starting at 17.
bool Apart(const eng::Rect& a, const eng::Rect& b, float clearance) {
    return a.x >= b.x + b.width + clearance || b.x >= a.x + a.width + clearance ||
           a.y >= b.y + b.height + clearance || b.y >= a.y + a.height + clearance;
}

}  // namespace

// For at (100, 50), half (20, 10) and sweep (-30, 0) the result is x 50, y 40, width 70, height
// 20. A diagonal sweep yields the full bounding box, which is larger than the path itself.
eng::Rect LabelSpace::Swept(eng::Vector2 at, eng::Vector2 half, eng::Vector2 sweep) {
    const float x0 = std::min(at.x, at.x + sweep.x) - half.x, x1 = std::max(at.x, at.x + sweep.x) + half.x;
    const float y0 = std::min(at.y, at.y + sweep.y) - half.y, y1 = std::max(at.y, at.y + sweep.y) + half.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

// Joins the projected bounds of the enabled renderers. out is written only on success, so it keeps
// its old value when nothing qualifies.
bool LabelSpace::MeshBox(const eng::Camera& cam, const eng::GameObject& go, eng::Rect& out) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool any = false;
    for (const eng::MeshRenderer* r : go.GetComponentsInChildren<eng::MeshRenderer>(false)) {
        if (!r->enabled()) continue;
        const eng::Bounds b = r->bounds();
        eng::Vector3 corners[8];
        // The three low bits of k pick the sign on each axis: k = 5 gives +x, -y, +z.
        for (int k = 0; k < 8; ++k)
            corners[k] = b.center + eng::Vector3(k & 1 ? b.extents.x : -b.extents.x,
                                                 k & 2 ? b.extents.y : -b.extents.y,
                                                 k & 4 ? b.extents.z : -b.extents.z);
        eng::Rect s;
        // A mesh with any corner at or behind the camera is left out whole; the others still
        // count.
        if (!ScreenBounds(cam, corners, 8, s)) continue;
        any = true;
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x + s.width), y1 = std::max(y1, s.y + s.height);
    }
    if (any) out = {x0, y0, x1 - x0, y1 - y0};
    return any;
}

LabelSpace::LabelSpace(const eng::Engine& engine, const eng::Scene& scene, const eng::Camera& cam,
                       const eng::GameObject* self)
    : picture_(cam.pixelRect()) {
    // The customers' band: from the top of the picture down to the lowest foot of a place or a customer.
    laneFloor_ = picture_.y + picture_.height;
    // The floor starts at the top edge of the picture and can only sink. With no customer and no
    // place in view the band keeps zero height.
    auto lower = [&](float y) { laneFloor_ = std::min(laneFloor_, y); };
    for (const auto& root : scene.roots()) {
        for (const QueueArea* place : root->GetComponentsInChildren<QueueArea>(true)) {
            const eng::Vector3 s = cam.WorldToScreenPoint(place->transform().position());
            if (s.z > 0.0f) lower(s.y);
        }
        for (const CharacterControllerGame* c : root->GetComponentsInChildren<CharacterControllerGame>(false))
            if (eng::Rect body; MeshBox(cam, c->gameObject(), body)) lower(body.y);
    }
    // In a 1080 by 1920 picture at the origin, a floor of 1200 gives a band from y = 1200 to 1920
    // over the full width. A foot below the picture makes the band cover all of it, and Find then
    // has no room to offer.
    keepOuts_.push_back({picture_.x, laneFloor_, picture_.width, picture_.y + picture_.height - laneFloor_});

    auto add = [&](const eng::Rect& r) { keepOuts_.push_back(r); };
    HudKeepOut::ForEachActive(engine, [&](const HudKeepOut& k) {
        if (eng::Rect r; k.ScreenRect(r)) add(r);
    });
    LabelKeepOut::ForEachActive(engine, [&](const LabelKeepOut& k) {
        if (eng::Rect r; k.ScreenRect(r)) add(r);
    });
    for (const auto& root : scene.roots()) {
        for (const BuyControl* control : root->GetComponentsInChildren<BuyControl>(false)) {
            const eng::Transform* tag = control->buyTransform.get();
            const auto* r = tag ? tag->gameObject().GetComponent<eng::RectTransform>() : nullptr;
            if (!r || !tag->gameObject().activeInHierarchy()) continue;
            eng::Vector3 c[4];
            r->GetWorldCorners(c);
            if (eng::Rect b; ScreenBounds(cam, c, 4, b)) add(b);
        }
        for (const RollingMachine* m : root->GetComponentsInChildren<RollingMachine>(false))
            if (eng::Rect b; MeshBox(cam, m->gameObject(), b)) add(b);
        for (const SiliconeCube* cube : root->GetComponentsInChildren<SiliconeCube>(false))
            if (eng::Rect b; MeshBox(cam, cube->gameObject(), b)) add(b);
        for (const TrashController* bin : root->GetComponentsInChildren<TrashController>(false))
            if (eng::Rect b; MeshBox(cam, bin->gameObject(), b)) add(b);
    }
    // What the other labels hold.
    eng::ComponentList<FloatingText>::Get().ForEach(&engine, [&](const FloatingText* f) {
        eng::Rect r;
        // A label's own earlier hold must not block its new place, so self is skipped.
        if (&f->gameObject() != self && f->Reserved(r)) add(r);
    });
    if (const MatchRateEffect* match = MatchRateEffect::Instance()) {
        const eng::GameObject* label = match->MatchText ? &match->MatchText->gameObject() : nullptr;
        eng::Rect r;
        // Without a MatchText the label is null, and Reserved returns false, so nothing is added.
        if (label != self && match->Reserved(r)) add(r);
    }
}

// The result is a grid point, so it can lie slightly off preferred even when preferred itself is
// free. out stays untouched when nothing fits.
bool LabelSpace::Find(eng::Vector2 preferred, eng::Vector2 half, eng::Vector2 sweep, float clearance,
                      eng::Vector2& out) const {
    // A height of 1920 gives steps of 20 pixels; the floor of 4 keeps the scan coarse enough on a
    // small picture.
    const float step = std::max(4.0f, picture_.height / 96.0f);
    float best = std::numeric_limits<float>::max();
    bool found = false;
    const int columns = static_cast<int>(picture_.width / step), rows = static_cast<int>(picture_.height / step);
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            const eng::Vector2 at(picture_.x + i * step, picture_.y + j * step);
            const float d = (at.x - preferred.x) * (at.x - preferred.x) + (at.y - preferred.y) * (at.y - preferred.y);
            // Distance is tested first because it is cheaper than the box tests. Equal distances
            // are rejected too, so the lower row wins a tie, then the column further left.
            if (d >= best) continue;
            const eng::Rect box = Swept(at, half, sweep);
            // The whole drift must fit, with the clearance kept to the picture's edges as well.
            if (box.x < picture_.x + clearance || box.y < picture_.y + clearance ||
                box.x + box.width > picture_.x + picture_.width - clearance ||
                box.y + box.height > picture_.y + picture_.height - clearance)
                continue;
            bool free = true;
            for (const eng::Rect& k : keepOuts_)
                if (!Apart(box, k, clearance)) {
                    free = false;
                    break;
                }
            if (!free) continue;
            best = d;
            out = at;
            found = true;
        }
    return found;
}

}  // namespace silicone
