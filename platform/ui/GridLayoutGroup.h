// Children in a grid of equal cells, filled row by row (or column by column) from a start corner.
#pragma once

#include "platform/ui/LayoutGroup.h"

namespace eng {

// Sizes each child to cellSize; the children's own or preferred sizes are not consulted.
class GridLayoutGroup final : public LayoutGroup {
    ENG_COMPONENT(GridLayoutGroup, LayoutGroup)
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    // Flexible fits as many cells along startAxis as the content allows and lets the other
    // direction grow; the fixed modes take constraintCount instead.
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    template <class B>
    static void Reflect(B& t) {
        t.Field("cellSize", &GridLayoutGroup::cellSize);
        t.Field("spacing", &GridLayoutGroup::spacing);
        t.Field("startCorner", &GridLayoutGroup::startCorner);
        t.Field("startAxis", &GridLayoutGroup::startAxis);
        t.Field("constraint", &GridLayoutGroup::constraint);
        t.Field("constraintCount", &GridLayoutGroup::constraintCount);
    }

    Vector2 cellSize{100.0f, 100.0f};
    // Gap between neighbouring cells only; the outer margin comes from padding.
    Vector2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    // Ignored when Flexible; values below 1 are treated as 1 by Arrange.
    int constraintCount = 2;

    void Arrange() override;
};

}  // namespace eng
