#include "platform/qt/cell_visibility.h"

#include <algorithm>

#include "platform/qt/flex_grid.h"

namespace korvel::platform {

void EnsureCellVisible(FlexGrid& grid)
{
    const int r = grid.Row();
    const int c = grid.Col();
    if (r >= grid.FixedRows()) {
        if (r < grid.TopRow()) {
            if (!grid.setTopRow(r)) grid.setTopRow(r + 1);
        } else if (r == grid.Rows() - 1) {
            grid.setTopRow(r);
        } else {
            // One row below the current one stays in view: a jump to about
            // where that needs the top row (never past the current row),
            // then row by row.
            const int perPage = std::max(grid.viewport()->height() / std::max(grid.RowHeight(r), 1), 1);
            const int wanted = std::min(r + 2 - perPage, r);
            if (wanted > grid.TopRow()) grid.setTopRow(wanted);
            while (!grid.RowIsVisible(r + 1) && grid.TopRow() < r) {
                if (!grid.setTopRow(grid.TopRow() + 1)) break;
            }
        }
    }
    if (c >= grid.FixedCols()) {
        if (c < grid.LeftCol()) {
            grid.setLeftCol(c);
        } else if (c == grid.Cols() - 1) {
            grid.setLeftCol(c);
        } else {
            while (!grid.ColIsVisible(c + 1) && grid.LeftCol() < c) {
                if (!grid.setLeftCol(grid.LeftCol() + 1)) break;
            }
        }
    }
}

}  // namespace korvel::platform
