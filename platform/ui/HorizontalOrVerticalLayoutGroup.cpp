/*
 * Lays children out in a line with one routine for both directions: axis 0 runs along x and axis 1
 * along y, and vectors are indexed by axis. A first pass measures the preferred sizes, the space
 * left over is then shared out or used for alignment, and a second pass places each child through
 * Place.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/codecs.h"

namespace eng {

ENG_REGISTER(HorizontalOrVerticalLayoutGroup)
ENG_REGISTER(HorizontalLayoutGroup)
ENG_REGISTER(VerticalLayoutGroup)

void HorizontalOrVerticalLayoutGroup::ArrangeAlong(int axis) {
    RectTransform* self = gameObject().GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> kids = LayoutChildren();
    if (kids.empty()) return;
    // Reversed before measuring, so that sizes[i] still belongs to kids[i].
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    const Rect r = self->rect();
    const Vector2 content{std::max(0.0f, r.width - padding.left - padding.right),
                          std::max(0.0f, r.height - padding.top - padding.bottom)};
    const int cross = 1 - axis;
    const bool controlMain = axis == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = axis == 0 ? childControlHeight : childControlWidth;
    const bool expandMain = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = axis == 0 ? childForceExpandHeight : childForceExpandWidth;

    std::vector<Vector2> sizes;
    float used = 0.0f;
    for (RectTransform* k : kids) {
        sizes.push_back(Preferred(*k));
        used += sizes.back()[axis];
    }
    // The list is not empty here, so the unsigned size() - 1 can't wrap.
    used += spacing * float(kids.size() - 1);
    // Children that need more than the content get no extra and run past the far end; they are not
    // shrunk.
    const float extra = std::max(0.0f, content[axis] - used);
    // Content 340 with two children of 100 and spacing 20 leaves 340 - 220 = 120, so each slot
    // grows by 60 to 160 and the second starts at 180.
    const float share = expandMain ? extra / float(kids.size()) : 0.0f;
    // Without expansion the whole row sits in the content by the alignment.
    const float align[2] = {AnchorX(childAlignment), 1.0f - AnchorY(childAlignment)};  // from the top-left
    float pos = expandMain ? 0.0f : extra * align[axis];
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2 size = sizes[i];
        const float slot = size[axis] + share;
        float offsetInSlot = 0.0f;
        // A controlled child fills its slot; otherwise it keeps its size and is aligned inside the
        // slot.
        if (controlMain)
            size[axis] = slot;
        else
            offsetInSlot = (slot - size[axis]) * align[axis];
        // Stretching across needs both flags; control alone leaves the preferred size.
        if (controlCross && expandCross) size[cross] = content[cross];
        const float crossPos = (content[cross] - size[cross]) * align[cross];
        Vector2 at;
        at[axis] = pos + offsetInSlot;
        at[cross] = crossPos;
        Place(*kids[i], padding.left + at.x, padding.top + at.y, size.x, size.y);
        pos += slot + spacing;
    }
}

}  // namespace eng
