// How a design member list shows which of its values the user typed: the
// cell of a typed value stands on a pale blue ground; a value the program
// filled in from the model, the conditions or the tables (and which follows
// them at every analysis) keeps the grid's own ground. The three lists mark
// alike.
#pragma once

#include <QColor>

#include <vector>

#include "design/common/typed_values.h"
#include "platform/qt/flex_grid.h"

namespace korvel::ui {

// The ground of a typed value's cell.
inline QColor TypedValueColour() { return QColor(214, 230, 255); }

// Shows whether cell (r, c) holds a typed value.
inline void ShowTypedCell(korvel::platform::FlexGrid& grid, int r, int c, bool typed)
{
    grid.gridModel()->setCellBackColor(r, c, typed ? TypedValueColour() : QColor());
}

// Shows the marks of each member row (rows[r].Typed, entry 0 unused) over
// the data columns 1..last of grid row r.
template <class Row>
void ShowTypedRows(korvel::platform::FlexGrid& grid, const std::vector<Row>& rows, int last)
{
    for (int r = 1; r < grid.Rows() && static_cast<std::size_t>(r) < rows.size(); ++r)
        for (int c = 1; c <= last && c < grid.Cols(); ++c)
            ShowTypedCell(grid, r, c, rows[static_cast<std::size_t>(r)].Typed.Has(c));
}

// Whether cell (r, c) is shown as holding a typed value.
inline bool ShownTyped(const korvel::platform::FlexGrid& grid, int r, int c)
{
    return grid.gridModel()->CellBackColor(r, c) == TypedValueColour();
}

}  // namespace korvel::ui
