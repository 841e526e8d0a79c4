/*
 * Converts between anchors, size delta and anchored position on one side and the transform's local
 * position on the other. Sync first picks up moves made directly on the transform, then a setter
 * changes its value and ApplyLayout writes the resulting position back. The last applied position
 * and reference are remembered to tell such moves from changes in the parent's rectangle.
 */
#include "platform/ui/RectTransform.h"

#include "platform/codecs.h"

namespace eng {

ENG_REGISTER(RectTransform)

RectTransform* RectTransform::parentRect() const {
    const GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    const RectTransform* p = parentRect();
    const Vector2 parentSize = p ? p->rect().size() : Vector2(0.0f);
    // The anchors take a share of the parent and the delta is added: in a parent 800 wide, anchors
    // 0 to 1 with delta -20 give 780. Without a parent rectangle the size is the delta alone.
    const Vector2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return Vector2(0.0f);
    const Rect pr = p->rect();
    // The pivot picks a point between the two anchors; when they coincide, it is that anchor
    // point.
    const Vector2 lo = pr.min() + pr.size() * anchorMin_, hi = pr.min() + pr.size() * anchorMax_;
    return lo + (hi - lo) * pivot_;
}

void RectTransform::Sync() const {
    const Vector2 local(transform().localPosition());
    if (!initialised_) {
        // The first use adopts the transform's current position as the anchored one.
        appliedReference_ = AnchorReference();
        anchored_ = local - appliedReference_;
        appliedLocal_ = local;
        initialised_ = true;
    } else if (local != appliedLocal_) {
        // Measured from the old reference, because the parent may have been resized since; a new
        // reference would mix that change into the move.
        anchored_ = local - appliedReference_;  // moved through its transform
        appliedLocal_ = local;
    }
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::ApplyLayout() {
    // Must run before the transform is overwritten, or a direct move would be lost.
    Sync();
    const Vector2 ref = AnchorReference();
    const Vector2 want = ref + anchored_;
    const Vector3 local = transform().localPosition();
    // Keeps the local z, which layout does not control.
    if (want.x != local.x || want.y != local.y) transform().SetLocalPosition({want.x, want.y, local.z});
    appliedLocal_ = want;
    appliedReference_ = ref;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    Sync();
    anchored_ = v;
    ApplyLayout();
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    // Before the change, so that a first Sync measures the existing position against the old
    // anchors.
    Sync();
    anchorMin_ = v;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    Sync();
    anchorMax_ = v;
    ApplyLayout();
}

void RectTransform::SetPivot(const Vector2& v) {
    Sync();
    pivot_ = v;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    Sync();
    sizeDelta_ = v;
    ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* p = parentRect();
    const Vector2 parentSize = p ? p->rect().size() : Vector2(0.0f);
    Vector2 sd = sizeDelta_;
    const int a = axis == 0 ? 0 : 1;
    // Solves the formula in rect() for the delta: 500 wanted in a parent of 800 with anchors 0.25
    // to 0.75 gives 500 - 400 = 100.
    sd[a] = size - parentSize[a] * (anchorMax_[a] - anchorMin_[a]);
    SetSizeDelta(sd);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.x, r.y, 0.0f});
    corners[1] = t.TransformPoint({r.x, r.y + r.height, 0.0f});
    corners[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    corners[3] = t.TransformPoint({r.x + r.width, r.y, 0.0f});
}

}  // namespace eng
