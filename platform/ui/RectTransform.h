// The screen rectangle of a UI object, laid out in its parent's rectangle by anchors, pivot, anchored
// position and size delta. The object's Transform stays the truth for its position: moving the transform
// moves the anchored position with it, and a parent's resize keeps the anchored position.
#pragma once

#include "platform/math.h"
#include "platform/render/Bounds.h"
#include "platform/scene.h"

namespace eng {

class RectTransform final : public Component {
    ENG_COMPONENT(RectTransform, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Property(
            "anchorMin", [](const RectTransform& r) { return r.anchorMin(); },
            [](RectTransform& r, Vector2 v) { r.SetAnchorMin(v); });
        t.Property(
            "anchorMax", [](const RectTransform& r) { return r.anchorMax(); },
            [](RectTransform& r, Vector2 v) { r.SetAnchorMax(v); });
        t.Property(
            "pivot", [](const RectTransform& r) { return r.pivot(); },
            [](RectTransform& r, Vector2 v) { r.SetPivot(v); });
        t.Property(
            "anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
            [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); });
        t.Property(
            "sizeDelta", [](const RectTransform& r) { return r.sizeDelta(); },
            [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); });
    }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    // Sets the size along one axis (0 horizontal, 1 vertical) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in local space (relative to the pivot).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // World corners: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    RectTransform* parentRect() const;

    // Moves the object so that it sits at its anchored position in the parent's current rectangle.
    void ApplyLayout();

private:
    Vector2 AnchorReference() const;
    void Sync() const;

    Vector2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // The anchored position, and where it last put the transform (to notice moves made through it).
    mutable Vector2 anchored_{0.0f};
    mutable Vector2 appliedLocal_{0.0f}, appliedReference_{0.0f};
    mutable bool initialised_ = false;
};

}  // namespace eng
