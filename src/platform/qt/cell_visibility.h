// Scrolling a grid so that its current cell, and the cell after it, can be
// seen while the user moves through the grid.
#pragma once

namespace korvel::platform {

class FlexGrid;

// Scrolls the grid so that the current cell is in view together with the row
// below it and the column right of it; the last row and the last column
// scroll to the top and the left. A fixed row or column does not scroll.
void EnsureCellVisible(FlexGrid& grid);

}  // namespace korvel::platform
