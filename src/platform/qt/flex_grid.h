// FlexGrid: the display grid of the input forms. A table view over its own
// FlexGridModel with the operations and events the forms use, rows and
// columns numbered from 0 (row 0 is the fixed header row, shown frozen at the
// top; column 0 the fixed row-number column). The fixed columns stay at the
// left while the other columns scroll sideways beneath them. Positions and
// sizes are pixels relative to the grid widget's top-left corner.
#pragma once

#include <QColor>
#include <QString>
#include <QTableView>

#include "platform/qt/flex_grid_model.h"

namespace korvel::platform {

class FlexGrid : public QTableView {
    Q_OBJECT

public:
    explicit FlexGrid(QWidget* parent = nullptr);

    FlexGridModel* gridModel() const { return m_model; }

    int Rows() const { return m_model->Rows(); }
    void setRows(int rows);
    int Cols() const { return m_model->Cols(); }
    void setCols(int cols);
    // At most one fixed row (the frozen header); any number of fixed columns.
    int FixedRows() const { return m_model->FixedRows(); }
    void setFixedRows(int count);
    int FixedCols() const { return m_model->FixedCols(); }
    void setFixedCols(int count);

    // Header texts separated by "|", each led by an alignment mark ("<" left,
    // "^" centre, ">" right): sets the texts of row 0, the alignment of each
    // column and its width from the header text; adds columns when needed.
    void setFormatString(const QString& format);

    QString TextMatrix(int row, int col) const { return m_model->TextMatrix(row, col); }
    void setTextMatrix(int row, int col, const QString& text) { m_model->setTextMatrix(row, col, text); }

    // The current cell. Setting Row or Col makes the selection the current
    // cell; a change raises LeaveCell (while Row and Col still name the old
    // cell), then EnterCell and RowColChange.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    // The other corner of the selected block.
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);

    // The first scrollable row and column in view. Setting returns false when
    // the grid cannot bring that row (column) to the top (left), which happens
    // near the end; it then scrolls as far as it can.
    int TopRow() const;
    bool setTopRow(int row);
    int LeftCol() const;
    bool setLeftCol(int col);
    // True when the whole row (column) is inside the visible area.
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;

    int ColPos(int col) const;
    // Cell-area (viewport) coordinates of what the user sees: a fixed column
    // at its frozen place, the other columns where they scrolled to. These
    // hide QTableView's own functions of the same name, which keep the
    // scrolled layout the view paints with.
    int columnViewportPosition(int col) const;
    int columnAt(int x) const;
    QModelIndex indexAt(const QPoint& point) const override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Width of the fixed columns at the left of the cell area.
    int FixedWidth() const;
    int ColWidth(int col) const;
    void setColWidth(int col, int width);
    int RowPos(int row) const;
    int RowHeight(int row) const;

    // Alignment and background of the current cell.
    Qt::Alignment CellAlignment() const { return m_model->CellAlignment(m_row, m_col); }
    void setCellAlignment(Qt::Alignment alignment) { m_model->setCellAlignment(m_row, m_col, alignment); }
    QColor CellBackColor() const { return m_model->CellBackColor(m_row, m_col); }
    void setCellBackColor(const QColor& colour) { m_model->setCellBackColor(m_row, m_col, colour); }

    // The last row below the fixed row with a cell outside the fixed columns
    // that holds more than blanks; the first row below it when none does.
    // Ctrl+End goes to this row, not to the empty rows beneath the data.
    int LastFilledRow() const;

    // Inserts an empty row before `row`, or removes a row; the current cell
    // keeps its row and column numbers.
    void AddItem(int row);
    void RemoveItem(int row);
    // The number kept with a row (FlexGridModel::RowData): it moves with its
    // row when rows are inserted or removed.
    std::int32_t RowData(int row) const { return m_model->RowData(row); }
    void setRowData(int row, std::int32_t value) { m_model->setRowData(row, value); }

    // Which scroll bars the grid may show, each only while the cells do not
    // fit: 0 none, 1 horizontal, 2 vertical, 3 both (the default).
    enum ScrollBarsSetting { ScrollBarsNone = 0, ScrollBarsHorizontal = 1, ScrollBarsVertical = 2, ScrollBarsBoth = 3 };
    int ScrollBars() const { return m_scrollBars; }
    // A value outside 0..3 is refused (KorvelError 380, invalid property value).
    void setScrollBars(int setting);

    // Off during bulk changes: neither the model nor the view reports or
    // paints anything until it is switched on again.
    bool Redraw() const { return m_model->Redraw(); }
    void setRedraw(bool on);

signals:
    void RowColChange();
    void EnterCell();
    void LeaveCell();
    void Scroll();
    void GotFocus();
    void DblClick();
    // A typed character (Enter 13, Backspace 8, Esc 27 included); a handler
    // that sets keyAscii to 0 discards it. The grid itself never types.
    void KeyPress(int& keyAscii);
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt;
    // x, y: pixels in the cell area, as indexAt, rowAt and columnAt take them.
    void MouseDown(int button, int shift, int x, int y);
    // The button released, with the same arguments; raised after the grid
    // has moved its current cell for the click.
    void MouseUp(int button, int shift, int x, int y);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyboardSearch(const QString& search) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void onSelectionChanged();
    // Leaves the remembered cell for `current`: LeaveCell, the new cell and
    // its selection, then EnterCell and RowColChange.
    void MoveToCell(const QModelIndex& current);
    void moveCurrent(int row, int col);
    void applyToView();
    void afterShapeChange();
    void updateSizes();
    void hideFixedRows();
    bool isFixed(int row, int col) const { return row < FixedRows() || col < FixedCols(); }
    void paintFixedColumns(const QRegion& region);

    FlexGridModel* m_model;
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    bool m_syncing = false;
    // Inside the view's handling of a key: a move of the current cell is
    // announced once the view has also set its selection.
    bool m_inKey = false;
    int m_scrollBars = ScrollBarsBoth;
};

}  // namespace korvel::platform
