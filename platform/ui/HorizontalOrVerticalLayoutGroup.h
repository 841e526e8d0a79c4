// Children in a row (horizontal) or a column (vertical), with spacing; optionally sized by the container
// (childControl*) and stretched to fill it (childForceExpand*).
#pragma once

#include "platform/ui/LayoutGroup.h"

namespace eng {

// Holds the settings and the shared arranging routine; the two final classes below only choose the
// axis.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENG_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
        t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
        t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
        t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
        t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
        t.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
    }

    // Gap between neighbours, not added before the first or after the last child.
    float spacing = 0.0f;
    // Along the line, control makes a child take its whole slot; across it, it has an effect only
    // together with the matching expand flag.
    bool childControlWidth = false, childControlHeight = false;
    // With expansion but no control, children are spread out at their preferred sizes instead of
    // being stretched.
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;

protected:
    // Expects 0 for a row or 1 for a column, since the value indexes the vectors and 1 - axis
    // gives the cross direction.
    void ArrangeAlong(int axis);
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENG_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void Arrange() override { ArrangeAlong(0); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENG_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void Arrange() override { ArrangeAlong(1); }
};

}  // namespace eng
