/*
 * Works out how many columns and rows the children need, then gives each child one equal cell. The
 * children come from LayoutChildren, and Place writes the result into their RectTransforms. All
 * cell positions are measured from the container's top-left with y downwards, so the start corner
 * is handled by mirroring indices, not coordinates.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/codecs.h"

namespace eng {

ENG_REGISTER(GridLayoutGroup)

void GridLayoutGroup::Arrange() {
    RectTransform* self = gameObject().GetComponent<RectTransform>();
    if (!self) return;
    const std::vector<RectTransform*> kids = LayoutChildren();
    const int n = int(kids.size());
    if (n == 0) return;
    const Rect r = self->rect();
    // Padding wider than the rectangle leaves a content size of zero, not a negative one.
    const float cw = std::max(0.0f, r.width - padding.left - padding.right);
    const float ch = std::max(0.0f, r.height - padding.top - padding.bottom);
    int cols = 1, rows = 1;
    // At least 1, because the count is used as a divisor below.
    const int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cols = count;
        // Integer division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        rows = (n + cols - 1) / cols;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        cols = (n + rows - 1) / rows;
    } else if (startAxis == Axis::Horizontal) {
        // n cells have only n - 1 gaps, so one spacing is added before dividing: width 320, cells
        // of 100 and spacing 10 give 330 / 110 = 3 columns. The small term keeps an exact fit from
        // rounding down to 2.
        cols =
            std::max(1, int(std::floor((cw + spacing.x + 1e-3f) / std::max(1e-3f, cellSize.x + spacing.x))));
        rows = (n + cols - 1) / cols;
    } else {
        rows =
            std::max(1, int(std::floor((ch + spacing.y + 1e-3f) / std::max(1e-3f, cellSize.y + spacing.y))));
        cols = (n + rows - 1) / rows;
    }
    // A single unfinished line is aligned by the cells it holds, not by the full line's capacity.
    const int usedCols = startAxis == Axis::Horizontal ? std::min(cols, n) : cols;
    const int usedRows = startAxis == Axis::Vertical ? std::min(rows, n) : rows;
    const float gridW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
    const float gridH = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
    const float ox = padding.left + (cw - gridW) * AnchorX(childAlignment);
    const float oy = padding.top + (ch - gridH) * (1.0f - AnchorY(childAlignment));
    const bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool bottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
        int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
        // Mirroring makes a short last row start at the right: with 3 columns, column 0 becomes 2.
        if (right) col = usedCols - 1 - col;
        if (bottom) row = usedRows - 1 - row;
        Place(*kids[i], ox + col * (cellSize.x + spacing.x), oy + row * (cellSize.y + spacing.y), cellSize.x,
              cellSize.y);
    }
}

}  // namespace eng
