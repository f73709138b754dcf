// The cell store of FlexGrid.
#include "platform/qt/flex_grid_model.h"

#include <algorithm>

namespace korvel::platform {

// Holds the cells as a list of rows, with alignment kept per column and one number per row in step
// with them, and answers the view's queries from that store. With redraw on, a change to a cell or
// to the shape is signalled at once. With redraw off, the first shape change opens a model reset
// that stays open, while cell changes merely widen one dirty rectangle; switching redraw on again
// ends the reset or, if none was opened, reports the rectangle. Cell reads outside the grid give
// defaults and writes there are ignored.
FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means the view asks for children of a cell; a table has none, so the answer
    // must be 0.
    return parent.isValid() ? 0 : Rows();
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

// Indexing into m_cells relies on this test, which holds only while each row has exactly m_cols
// cells; setCols keeps that so.
bool FlexGridModel::inside(int row, int col) const
{
    return row >= 0 && row < Rows() && col >= 0 && col < m_cols;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !inside(index.row(), index.column())) return {};
    const int r = index.row();
    const int c = index.column();
    const Cell& cell = m_cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    const bool fixed = r < m_fixedRows || c < m_fixedCols;
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(CellAlignment(r, c));
    case Qt::BackgroundRole:
        // The cell's own colour wins, then the fixed colour for fixed cells; an empty answer
        // leaves the background to the view.
        if (cell.back.isValid()) return cell.back;
        if (fixed && m_fixedBack.isValid()) return m_fixedBack;
        return {};
    case FixedRole:
        return fixed;
    default:
        return {};
    }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The first fixed row is what a view shows in its horizontal header.
    if (orientation != Qt::Horizontal || m_fixedRows == 0 || section < 0 || section >= m_cols) return {};
    // Row 0 exists here because m_fixedRows never exceeds the row count: setFixedRows clamps it,
    // and setRows and RemoveItem lower it when rows go.
    if (role == Qt::DisplayRole) return m_cells[0][static_cast<std::size_t>(section)].text;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(CellAlignment(0, section));
    return {};
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // Fixed cells are enabled but not selectable, so they draw normally yet stay out of a
    // selection.
    if (index.row() < m_fixedRows || index.column() < m_fixedCols) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Must run before the store changes. With redraw off it opens the reset once; later shape changes
// join it, and setRedraw(true) closes it.
void FlexGridModel::beginShapeChange()
{
    if (!m_redraw && !m_inReset) {
        beginResetModel();
        m_inReset = true;
    }
}

void FlexGridModel::setRows(int rows)
{
    rows = std::max(rows, 0);
    const int old = Rows();
    if (rows == old) return;
    beginShapeChange();
    if (rows > old) {
        // Qt takes first and last row inclusive, announced before the store changes: growing from
        // 5 rows to 8 reports 5 to 7, and shrinking from 8 to 5 reports the same range as removed.
        if (shapeSignals()) beginInsertRows({}, old, rows - 1);
        m_cells.resize(static_cast<std::size_t>(rows), emptyRow());
        // Kept the same length as m_cells, since RowData checks its index against Rows() only.
        m_rowData.resize(static_cast<std::size_t>(rows), 0);
        if (shapeSignals()) endInsertRows();
    } else {
        if (shapeSignals()) beginRemoveRows({}, rows, old - 1);
        m_cells.resize(static_cast<std::size_t>(rows));
        m_rowData.resize(static_cast<std::size_t>(rows));
        if (shapeSignals()) endRemoveRows();
    }
    // Shrinking lowers the fixed count for good; growing again does not bring it back.
    if (m_fixedRows > rows) m_fixedRows = rows;
}

void FlexGridModel::setCols(int cols)
{
    cols = std::max(cols, 0);
    const int old = m_cols;
    if (cols == old) return;
    beginShapeChange();
    const bool grow = cols > old;
    if (shapeSignals()) {
        if (grow) beginInsertColumns({}, old, cols - 1);
        else beginRemoveColumns({}, cols, old - 1);
    }
    m_cols = cols;
    // Existing rows are widened or cut too, so that a column number below m_cols is valid in each
    // of them.
    for (Row& row : m_cells) row.resize(static_cast<std::size_t>(cols));
    m_colAlign.resize(static_cast<std::size_t>(cols), Qt::AlignLeft | Qt::AlignVCenter);
    if (shapeSignals()) {
        if (grow) endInsertColumns();
        else endRemoveColumns();
    }
    if (m_fixedCols > cols) m_fixedCols = cols;
    if (m_redraw && m_fixedRows > 0) emit headerDataChanged(Qt::Horizontal, 0, std::max(cols - 1, 0));
}

// Takes the counts from before the change, because cells that stop being fixed need repainting as
// well: going from 2 fixed rows to 1 gives a span of 2, so rows 0 and 1 are reported.
void FlexGridModel::fixedChanged(int oldRows, int oldCols)
{
    if (!m_redraw) {
        // Every fixed cell may look different now: report the whole grid later.
        if (Rows() > 0 && m_cols > 0) {
            m_dirty = true;
            m_dirtyTop = 0;
            m_dirtyLeft = 0;
            m_dirtyBottom = Rows() - 1;
            m_dirtyRight = m_cols - 1;
        }
        return;
    }
    const int rowSpan = std::max(oldRows, m_fixedRows);
    const int colSpan = std::max(oldCols, m_fixedCols);
    if (Rows() == 0 || m_cols == 0) return;
    if (rowSpan > 0) emit dataChanged(index(0, 0), index(std::min(rowSpan, Rows()) - 1, m_cols - 1));
    if (colSpan > 0) emit dataChanged(index(0, 0), index(Rows() - 1, std::min(colSpan, m_cols) - 1));
    emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

void FlexGridModel::setFixedRows(int count)
{
    count = std::clamp(count, 0, Rows());
    if (count == m_fixedRows) return;
    const int old = m_fixedRows;
    m_fixedRows = count;
    fixedChanged(old, m_fixedCols);
}

void FlexGridModel::setFixedCols(int count)
{
    count = std::clamp(count, 0, m_cols);
    if (count == m_fixedCols) return;
    const int old = m_fixedCols;
    m_fixedCols = count;
    fixedChanged(m_fixedRows, old);
}

QString FlexGridModel::TextMatrix(int row, int col) const
{
    if (!inside(row, col)) return {};
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].text;
}

void FlexGridModel::cellChanged(int row, int col, const QList<int>& roles)
{
    if (!m_redraw) {
        // An open reset makes the views read everything anew when it ends, so single cells need no
        // record.
        if (m_inReset) return;
        if (!m_dirty) {
            m_dirty = true;
            m_dirtyTop = m_dirtyBottom = row;
            m_dirtyLeft = m_dirtyRight = col;
        } else {
            // The rectangle grows to enclose both places: changes at row 2, column 5 and row 7,
            // column 1 give rows 2 to 7, columns 1 to 5, including cells that did not change.
            m_dirtyTop = std::min(m_dirtyTop, row);
            m_dirtyBottom = std::max(m_dirtyBottom, row);
            m_dirtyLeft = std::min(m_dirtyLeft, col);
            m_dirtyRight = std::max(m_dirtyRight, col);
        }
        return;
    }
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at, roles);
    // Row 0 also feeds headerData, so a horizontal header needs its own signal.
    if (row == 0 && m_fixedRows > 0) emit headerDataChanged(Qt::Horizontal, col, col);
}

void FlexGridModel::setTextMatrix(int row, int col, const QString& text)
{
    if (!inside(row, col)) return;
    Cell& cell = m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (cell.text == text) return;
    cell.text = text;
    cellChanged(row, col, {Qt::DisplayRole});
}

Qt::Alignment FlexGridModel::CellAlignment(int row, int col) const
{
    if (!inside(row, col)) return Qt::AlignLeft | Qt::AlignVCenter;
    const Cell& cell = m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    // A negative value means the cell has no alignment of its own and follows its column.
    if (cell.align >= 0) return Qt::Alignment(cell.align);
    return m_colAlign[static_cast<std::size_t>(col)];
}

void FlexGridModel::setCellAlignment(int row, int col, Qt::Alignment alignment)
{
    if (!inside(row, col)) return;
    Cell& cell = m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    const int value = static_cast<int>(alignment);
    if (cell.align == value) return;
    cell.align = value;
    cellChanged(row, col, {Qt::TextAlignmentRole});
}

Qt::Alignment FlexGridModel::ColAlignment(int col) const
{
    if (col < 0 || col >= m_cols) return Qt::AlignLeft | Qt::AlignVCenter;
    return m_colAlign[static_cast<std::size_t>(col)];
}

// Cells with their own alignment keep it; the others follow the new value on the next read, as
// nothing is copied into them.
void FlexGridModel::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= m_cols || m_colAlign[static_cast<std::size_t>(col)] == alignment) return;
    m_colAlign[static_cast<std::size_t>(col)] = alignment;
    if (Rows() == 0) return;
    if (!m_redraw) {
        // Marking the top and bottom cells is enough to stretch the dirty rectangle over the whole
        // column.
        cellChanged(0, col, {});
        cellChanged(Rows() - 1, col, {});
        return;
    }
    emit dataChanged(index(0, col), index(Rows() - 1, col), {Qt::TextAlignmentRole});
    if (m_fixedRows > 0) emit headerDataChanged(Qt::Horizontal, col, col);
}

QColor FlexGridModel::CellBackColor(int row, int col) const
{
    if (!inside(row, col)) return {};
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].back;
}

void FlexGridModel::setCellBackColor(int row, int col, const QColor& colour)
{
    if (!inside(row, col)) return;
    Cell& cell = m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (cell.back == colour) return;
    cell.back = colour;
    cellChanged(row, col, {Qt::BackgroundRole});
}

void FlexGridModel::setFixedBackColor(const QColor& colour)
{
    if (m_fixedBack == colour) return;
    m_fixedBack = colour;
    // The counts are unchanged, so passing them as the old ones reports just the present fixed
    // cells.
    fixedChanged(m_fixedRows, m_fixedCols);
}

// The row is clamped, so Rows() or more appends. The fixed count stays as it is: with one fixed
// row, inserting at 0 makes the new empty row the fixed one and pushes the old header to row 1.
void FlexGridModel::AddItem(int row)
{
    row = std::clamp(row, 0, Rows());
    beginShapeChange();
    if (shapeSignals()) beginInsertRows({}, row, row);
    m_cells.insert(m_cells.begin() + row, emptyRow());
    m_rowData.insert(m_rowData.begin() + row, 0);
    if (shapeSignals()) endInsertRows();
}

// The rows below move up, and one may become fixed: with 3 rows and 1 fixed, removing row 0 makes
// the former row 1 the fixed row.
void FlexGridModel::RemoveItem(int row)
{
    if (row < 0 || row >= Rows()) return;
    beginShapeChange();
    if (shapeSignals()) beginRemoveRows({}, row, row);
    m_cells.erase(m_cells.begin() + row);
    m_rowData.erase(m_rowData.begin() + row);
    if (shapeSignals()) endRemoveRows();
    if (m_fixedRows > Rows()) m_fixedRows = Rows();
}

std::int32_t FlexGridModel::RowData(int row) const
{
    if (row < 0 || row >= Rows()) return 0;
    return m_rowData[static_cast<std::size_t>(row)];
}

// Raises no signal, as data() does not expose this number to views.
void FlexGridModel::setRowData(int row, std::int32_t value)
{
    if (row < 0 || row >= Rows()) return;
    m_rowData[static_cast<std::size_t>(row)] = value;
}

// Calls do not nest: a single call with true ends the quiet period however often false was passed.
void FlexGridModel::setRedraw(bool on)
{
    if (on == m_redraw) return;
    m_redraw = on;
    if (!on) {
        m_dirty = false;
        return;
    }
    if (m_inReset) {
        // Cleared before endResetModel, so that handlers of the reset signal already find the
        // model in its normal state. The dirty rectangle is dropped because the reset covers it.
        m_inReset = false;
        m_dirty = false;
        endResetModel();
        return;
    }
    if (m_dirty) {
        m_dirty = false;
        m_dirtyBottom = std::min(m_dirtyBottom, Rows() - 1);
        m_dirtyRight = std::min(m_dirtyRight, m_cols - 1);
        // An empty grid gives a bottom or right of -1, which leaves nothing to report.
        if (m_dirtyBottom < m_dirtyTop || m_dirtyRight < m_dirtyLeft) return;
        emit dataChanged(index(m_dirtyTop, m_dirtyLeft), index(m_dirtyBottom, m_dirtyRight));
        if (m_dirtyTop < m_fixedRows) emit headerDataChanged(Qt::Horizontal, m_dirtyLeft, m_dirtyRight);
    }
}

}  // namespace korvel::platform
