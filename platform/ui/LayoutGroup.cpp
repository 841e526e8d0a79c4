/*
 * Gives layout containers their shared steps: choosing the children, measuring them and writing
 * their positions. Settings on a LayoutElement count only while it is active and enabled.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/codecs.h"

namespace eng {

ENG_REGISTER(LayoutGroup)
ENG_REGISTER(LayoutElement)

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& child : gameObject().children()) {
        // Checks the child's own flag, so a container inside an inactive parent still lists its
        // children.
        if (!child->activeSelf()) continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        if (const LayoutElement* le = child->GetComponent<LayoutElement>();
            le && le->isActiveAndEnabled() && le->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    return out;
}

Vector2 LayoutGroup::Preferred(const RectTransform& child) {
    Vector2 s = child.rect().size();
    if (const LayoutElement* le = child.gameObject().GetComponent<LayoutElement>();
        le && le->isActiveAndEnabled()) {
        if (le->preferredWidth >= 0.0f) s.x = le->preferredWidth;
        if (le->preferredHeight >= 0.0f) s.y = le->preferredHeight;
    }
    return s;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float w, float h) const {
    const Vector2 topLeft(0.0f, 1.0f);
    // Each value is written only when it differs, so an unchanged layout doesn't run the setters
    // again.
    if (child.anchorMin() != topLeft) child.SetAnchorMin(topLeft);
    if (child.anchorMax() != topLeft) child.SetAnchorMax(topLeft);
    if (child.sizeDelta() != Vector2(w, h)) child.SetSizeDelta({w, h});
    const Vector2 p = child.pivot();
    // Converts a top-left corner with y down to a pivot position with y up: (10, 20) sized 100 x
    // 50 with a centred pivot gives (60, -45).
    const Vector2 want(x + p.x * w, -(y + (1.0f - p.y) * h));
    if (child.anchoredPosition() != want) child.SetAnchoredPosition(want);
}

}  // namespace eng
