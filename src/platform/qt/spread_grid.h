// SpreadGrid: the spreadsheet of the section table editors. Cells are
// addressed by row and column as the editors number them: row 0 is the column
// heading row, column 0 the row-number column, data from 1. A cell is plain
// (text as typed), text (left-aligned) or number (right-aligned). Every cell
// holds its text as it was set or typed; a number cell shows that text's
// leading number with a fixed number of decimals and keeps the text itself,
// every digit of it, for Text, copying, sorting and editing. Widths and
// heights are in twips. Enter moves to the next cell (right, then on to the
// next row); typing replaces a cell's text, and a typed text that TypedCheck
// refuses leaves the cell as it was. Notices are sent for the user's actions
// only, never for changes made through the functions below.
#pragma once

#include <QString>
#include <QTableWidget>

#include <functional>
#include <vector>

namespace korvel::platform {

class SpreadGrid : public QTableWidget {
    Q_OBJECT

public:
    enum class CellKind { Plain, Text, Number };

    // A block of cells, its first and last column and row.
    struct Block {
        int Col1 = 0;
        int Row1 = 0;
        int Col2 = 0;
        int Row2 = 0;
        bool Contains(int row, int col) const { return row >= Row1 && row <= Row2 && col >= Col1 && col <= Col2; }
    };

    explicit SpreadGrid(QWidget* parent = nullptr);

    int MaxCols() const { return columnCount(); }
    void setMaxCols(int cols);
    int MaxRows() const { return rowCount(); }
    void setMaxRows(int rows);

    // The heading of a column (row 0).
    QString ColumnHeading(int col) const;
    void setColumnHeading(int col, const QString& text);

    // Column 0 is the row-number column.
    int ColWidthTwips(int col) const;
    void setColWidthTwips(int col, int twips);
    int RowHeightTwips(int row) const;
    void setRowHeightTwips(int row, int twips);
    // Every data row gets this height.
    void setAllRowHeightsTwips(int twips);
    // The height the texts of a row need in the grid's font.
    int RowHeightNeededTwips(int row) const;
    // Whether the user may drag row heights (columns are never resized by the user).
    void setUserRowResize(bool on);

    // The text the cell holds (a number cell's text with all its digits).
    QString Text(int row, int col) const;
    // The text the cell shows: a number cell the leading number of its text
    // with its decimals (an empty text stays empty); other cells their text.
    QString ShownText(int row, int col) const;
    void setText(int row, int col, const QString& text);

    // Marks a cell as holding the text it was read with; the mark goes with
    // the cell when rows move (sort, insert, delete) and is cleared by every
    // change of the cell's text (typed, set, cut).
    void MarkAsRead(int row, int col);
    bool IsAsRead(int row, int col) const;

    // Decides on a text the user typed into a cell: an empty answer takes
    // it; any other answer (why the text is refused) keeps the cell's text
    // and sends Refused. Without a check every text is taken.
    std::function<QString(int row, int col, const QString& text)> TypedCheck;
    CellKind Kind(int row, int col) const;
    int Decimals(int row, int col) const;
    // Sets the cell's kind and alignment; its text is shown again in that kind.
    void setCellKind(int row, int col, CellKind kind, int decimals = 0);

    int ActiveRow() const { return currentRow() + 1; }
    int ActiveCol() const { return currentColumn() + 1; }
    void setActiveCell(int row, int col);

    // The selected block (the active cell when nothing else is selected).
    Block SelectedBlock() const;
    void setSelectedBlock(const Block& block);

    // The cell under a point in the grid's coordinates: column 0 on the
    // row-number column, row 0 on the heading row; -1 outside every cell.
    void CellAt(const QPoint& point, int& row, int& col) const;

    // The last column and the last row that hold a text (0 when none does).
    // Ctrl+End goes to the last row that holds one (the first row when none
    // does), not to the empty rows beneath the data.
    int DataLastCol() const;
    int DataLastRow() const;

    // Inserts `count` empty rows before `row` (the grid grows; no row is
    // lost); deletes rows row1 to row2 (the rows below move up and the grid
    // keeps its number of rows).
    void InsertRows(int row, int count);
    void DeleteRows(int row1, int row2);

    // The texts of a block, cells separated by TAB and rows by CR LF.
    QString BlockText(const Block& block) const;
    // Puts the block's text on the clipboard; a cut also empties its cells.
    void CopyBlock(const Block& block);
    void CutBlock(const Block& block);

    // Orders rows row1 to row2 by up to three key columns, each ascending by
    // the cells' numbers (an empty or non-numeric text reads 0); rows equal in
    // every key keep their order.
    void SortRows(int row1, int row2, const std::vector<int>& keyColumns);

signals:
    // The user changed the text of a cell.
    void Changed(int row, int col);
    // TypedCheck refused a text the user typed into a cell (which kept its text).
    void Refused(int row, int col, const QString& text, const QString& why);
    // The active cell moves from (row, col) to (newRow, newCol).
    void LeaveCell(int row, int col, int newRow, int newCol);
    // A mouse button went down over the grid or its headings; button: 1 left,
    // 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in the grid's pixels.
    void MouseDown(int button, int shift, int x, int y);
    // The user dragged the height of rows firstRow to lastRow.
    void RowHeightChanged(int firstRow, int lastRow);
    // Ctrl+X (1), Ctrl+C (2) or Ctrl+V (3): the grid leaves the clipboard
    // commands to its window.
    void ClipboardKey(int command);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class Quiet;
    QTableWidgetItem* Item(int row, int col, bool create);
    // The user typed into a cell: takes the text or, when TypedCheck refuses
    // it, puts the cell's text back.
    void Typed(QTableWidgetItem* item);
    QString Shown(CellKind kind, int decimals, const QString& text) const;
    void MoveNext();
    void EmitMouse(QMouseEvent* event, const QPoint& gridPoint);
    int PxX(int twips) const;
    int PxY(int twips) const;
    int TwipsX(int px) const;
    int TwipsY(int px) const;

    int m_quiet = 0;
};

}  // namespace korvel::platform
