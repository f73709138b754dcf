// Block copy and paste of the grids, the text-box clipboard keys, arrow keys
// at the edge of a text box, Shift+Esc, and the numeric comparison of values.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "core/forms/form_keys.h"
#include "platform/qt/flex_grid.h"

using namespace korvel::core;
using korvel::platform::FlexGrid;

namespace {

// Row 0 and column 0 are fixed, so the default grid has data cells in rows 1 to 5 and columns 1 to
// 4.
struct SmallGrid {
    FlexGrid grid;
    explicit SmallGrid(int rows = 6, int cols = 5)
    {
        grid.setRows(rows);
        grid.setCols(cols);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
    }
    // Each cell holds its row and column digits, so "23" is row 2, column 3, and a misplaced cell
    // shows at once.
    void fill()
    {
        for (int r = 1; r < grid.Rows(); ++r)
            for (int c = 1; c < grid.Cols(); ++c) grid.setTextMatrix(r, c, QString("%1%2").arg(r).arg(c));
    }
    // The first pair is the current cell, the second the opposite corner of the block; either may
    // be the lower right one.
    void select(int row, int col, int rowSel, int colSel)
    {
        grid.setRow(row);
        grid.setCol(col);
        grid.setRowSel(rowSel);
        grid.setColSel(colSel);
    }
    // Leaves out the fixed column, so index 0 of the list is grid column 1.
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 1; c < grid.Cols(); ++c) cells << grid.TextMatrix(r, c);
        return cells;
    }
};

// GridEditCommand takes key and shift by reference and may zero them. The by-value parameters here
// serve as throwaway variables, so tests can pass constants.
void Command(QWidget* control, std::int16_t key, std::int16_t shift = CtrlBit)
{
    GridEditCommand(control, key, shift);
}

}  // namespace

TEST(GridEditCommand, CopiesA2x2BlockWithTabsAndALoneCarriageReturn)
{
    SmallGrid g;
    g.grid.setTextMatrix(2, 2, "1");
    g.grid.setTextMatrix(2, 3, "2");
    g.grid.setTextMatrix(3, 2, "3");
    g.grid.setTextMatrix(3, 3, "4");
    // The block is the same whichever corner is current.
    g.select(3, 3, 2, 2);
    Command(&g.grid, keys::C);
    EXPECT_EQ(QApplication::clipboard()->text(), "1\t2\r3\t4");
}

TEST(GridEditCommand, CopiesSingleCellsAndWiderBlocksExactly)
{
    SmallGrid g;
    g.fill();
    // A block of one cell gives its bare text, with no tab or carriage return after it.
    g.select(4, 2, 4, 2);
    Command(&g.grid, keys::C);
    EXPECT_EQ(QApplication::clipboard()->text(), "42");
    g.select(1, 1, 2, 3);
    Command(&g.grid, keys::X);  // copies like C and clears nothing
    EXPECT_EQ(QApplication::clipboard()->text(), "11\t12\t13\r21\t22\t23");
    EXPECT_EQ(g.grid.TextMatrix(1, 1), "11");
}

TEST(GridEditCommand, ClearsTheKeyOnlyWhenItActs)
{
    SmallGrid g;
    QPushButton button;
    struct Case {
        QWidget* control;
        std::int16_t key;
        std::int16_t shift;
        bool acts;
    };
    // Ctrl must be held, and Shift along with it does no harm. Without Ctrl, with a key that is no
    // edit command, or on a control that is neither grid nor text box, nothing happens.
    const Case cases[] = {
        {&g.grid, keys::C, CtrlBit, true},
        {&g.grid, keys::V, CtrlBit | ShiftBit, true},
        {&g.grid, keys::C, 0, false},
        {&g.grid, keys::C, ShiftBit, false},
        {&g.grid, 65, CtrlBit, false},
        {&button, keys::C, CtrlBit, false},
    };
    QApplication::clipboard()->setText("");
    for (const Case& c : cases) {
        std::int16_t key = c.key;
        std::int16_t shift = c.shift;
        GridEditCommand(c.control, key, shift);
        // Zeroing both values tells the caller that the key was used up; a key that was not acted
        // on must come back unchanged so that it can still be handled elsewhere.
        EXPECT_EQ(key == 0 && shift == 0, c.acts) << "key " << c.key << " shift " << c.shift;
        if (!c.acts) {
            EXPECT_EQ(key, c.key);
            EXPECT_EQ(shift, c.shift);
        }
    }
}

TEST(GridEditCommand, PastesRowsEndedByCrLfOrCrLf)
{
    // The four texts hold the same 2x2 block and must land alike. CR LF counts as one row end:
    // taken as two, it would leave row 3 blank and put "3" and "4" in row 4. A final row end adds
    // no row.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"CR", "1\t2\r3\t4"},
        {"LF", "1\t2\n3\t4\n"},
        {"CR LF", "1\t2\r\n3\t4\r\n"},
        {"CR with a final LF", "1\t2\r3\t4\r\n"},
    };
    for (const auto& c : cases) {
        SmallGrid g;
        g.grid.setRow(2);
        g.grid.setCol(2);
        QApplication::clipboard()->setText(c.text);
        Command(&g.grid, keys::V);
        EXPECT_EQ(g.row(2), (QStringList{"", "1", "2", ""})) << c.name;
        EXPECT_EQ(g.row(3), (QStringList{"", "3", "4", ""})) << c.name;
        EXPECT_EQ(g.row(4), (QStringList{"", "", "", ""})) << c.name;
    }
}

TEST(GridEditCommand, PasteDropsWhatFallsOutsideAndKeepsTheStartingColumn)
{
    SmallGrid g(4, 4);  // rows 1..3, columns 1..3
    g.grid.setRow(2);
    g.grid.setCol(3);
    // Pasted at row 2, column 3, the last column: "a" fits, "b" and "c" fall outside. The next
    // line starts again at column 3, so "d" goes to row 3. "f" and "g" would need rows 4 and 5,
    // and the grid does not grow to take them.
    QApplication::clipboard()->setText("a\tb\tc\rd\te\rf\rg");
    Command(&g.grid, keys::V);
    EXPECT_EQ(g.grid.TextMatrix(2, 3), "a");
    EXPECT_EQ(g.grid.TextMatrix(3, 3), "d");
    EXPECT_EQ(g.grid.Rows(), 4);
    EXPECT_EQ(g.grid.Cols(), 4);
}

TEST(GridEditCommand, PasteWritesEmptyPiecesAndStopsAtTrailingBlanks)
{
    SmallGrid g;
    g.fill();
    g.grid.setRow(1);
    g.grid.setCol(1);
    // The empty second piece overwrites "12" with nothing, while the last piece, blanks only, is
    // not written, so "14" stays in column 4.
    QApplication::clipboard()->setText("x\t\ty\t   ");
    Command(&g.grid, keys::V);
    EXPECT_EQ(g.row(1), (QStringList{"x", "", "y", "14"}));
    // Pasted text is not filtered: blanks inside a piece stay.
    QApplication::clipboard()->setText(" 1 .5");
    // The current cell is still row 1, column 1 after the first paste, so this text lands there.
    Command(&g.grid, keys::V);
    EXPECT_EQ(g.grid.TextMatrix(1, 1), " 1 .5");
}

TEST(GridEditCommand, A9999RowPasteFillsTheGridWithOneModelSignal)
{
    FlexGrid grid;
    // One fixed row leaves 9999 rows for data, exactly as many as the pasted text has.
    grid.setRows(10000);
    grid.setCols(8);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.resize(400, 300);
    grid.show();
    QString text;
    for (int r = 1; r <= 9999; ++r) {
        // Row 5, for example, reads 5, 5.5, -5, 1, 1, 0: six pieces for columns 1 to 6.
        text += QString("%1\t%2.5\t-%3\t1\t1\t0").arg(r).arg(r).arg(r);
        text += "\r\n";
    }
    QApplication::clipboard()->setText(text);
    grid.setRow(1);
    grid.setCol(1);
    // The spies are attached after the grid has its size and current cell, so they count only what
    // the paste sends.
    QSignalSpy changed(grid.gridModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(grid.gridModel(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(grid.gridModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(grid.gridModel(), &QAbstractItemModel::rowsRemoved);

    std::int16_t key = keys::V;
    std::int16_t shift = CtrlBit;
    GridEditCommand(&grid, key, shift);

    // One signal has to cover all 59994 cells written; a signal for each cell would make the view
    // react that many times.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(grid.Rows(), 10000);
    EXPECT_EQ(grid.TextMatrix(9999, 1), "9999");
    EXPECT_EQ(grid.TextMatrix(9999, 2), "9999.5");
    EXPECT_EQ(grid.TextMatrix(1, 6), "0");
    // Drawing must be on after the paste, or the grid would stop showing changes.
    EXPECT_TRUE(grid.Redraw());
}

TEST(GridEditCommand, TextBoxCopiesItsSelectionAndPastesOverIt)
{
    QLineEdit box("12345");
    // The arguments are start and length, so this selects "234".
    box.setSelection(1, 3);
    Command(&box, keys::C);
    EXPECT_EQ(QApplication::clipboard()->text(), "234");
    EXPECT_EQ(box.text(), "12345");
    box.setSelection(0, 2);
    // As in the grid, X only copies: the text of the box stays whole.
    Command(&box, keys::X);
    EXPECT_EQ(QApplication::clipboard()->text(), "12");
    EXPECT_EQ(box.text(), "12345");
    QApplication::clipboard()->setText("a b");
    // Selects "45", which the pasted text replaces; its inner blank is kept.
    box.setSelection(3, 2);
    Command(&box, keys::V);
    EXPECT_EQ(box.text(), "123a b");
}

// The result is 1 for left, 2 for right, 3 for up, 4 for down and 0 for no move. Left counts only
// at caret 0 and right only at the end, here 4. Up and down count at any caret, as the box has a
// single line. With Shift or Ctrl held, or on a button or grid, the result is 0.
TEST(CaretAtEdge, GivesTheDirectionOnlyAtTheEdgeOfATextBox)
{
    QLineEdit box("12.5");
    QPushButton button;
    FlexGrid grid;
    struct Case {
        QWidget* control;
        int caret;
        std::int16_t key;
        std::int16_t shift;
        std::int16_t expected;
    };
    const Case cases[] = {
        {&box, 0, keys::Left, 0, 1},   {&box, 2, keys::Left, 0, 0},   {&box, 4, keys::Right, 0, 2},
        {&box, 2, keys::Right, 0, 0},  {&box, 2, keys::Up, 0, 3},     {&box, 2, keys::Down, 0, 4},
        {&box, 0, keys::Left, ShiftBit, 0}, {&box, 4, keys::Down, CtrlBit, 0}, {&box, 0, keys::Delete, 0, 0},
        {&button, 0, keys::Up, 0, 0},  {&grid, 0, keys::Left, 0, 0},
    };
    for (const Case& c : cases) {
        box.setCursorPosition(c.caret);
        EXPECT_EQ(CaretAtEdge(c.control, c.key, c.shift), c.expected)
            << "caret " << c.caret << " key " << c.key << " shift " << c.shift;
    }
}

TEST(HandleShiftEscKey, SwallowsOnlyShiftEsc)
{
    QWidget form;
    std::int16_t key = keys::Escape;
    std::int16_t shift = ShiftBit;
    HandleShiftEscKey(&form, key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(shift, 0);
    // Both values are set afresh, since the call before zeroed them.
    key = keys::Escape;
    shift = 0;
    HandleShiftEscKey(&form, key, shift);
    EXPECT_EQ(key, keys::Escape);
    key = keys::C;
    shift = ShiftBit;
    HandleShiftEscKey(&form, key, shift);
    EXPECT_EQ(key, keys::C);
    EXPECT_EQ(shift, ShiftBit);
}

TEST(KeyCodes, MapQtKeysToTheFormsCodes)
{
    // The codes are written as plain numbers, so a changed constant in keys would show here. In
    // the shift state Shift is 1 and Ctrl is 2. Enter on the keypad gives 13 like Return, and the
    // keypad modifier adds nothing to the state.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::int16_t code;
        std::int16_t shift;
    } cases[] = {
        {Qt::Key_C, Qt::ControlModifier, 67, 2},      {Qt::Key_V, Qt::ControlModifier, 86, 2},
        {Qt::Key_Escape, Qt::ShiftModifier, 27, 1},   {Qt::Key_Left, Qt::NoModifier, 37, 0},
        {Qt::Key_Up, Qt::NoModifier, 38, 0},          {Qt::Key_Right, Qt::NoModifier, 39, 0},
        {Qt::Key_Down, Qt::NoModifier, 40, 0},        {Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 13, 0},   {Qt::Key_F2, Qt::NoModifier, 113, 0},
    };
    for (const auto& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(KeyCodeOf(event), c.code);
        EXPECT_EQ(ShiftStateOf(event), c.shift);
    }
}

TEST(MinMaxByVal, CompareByTheNumberAndReturnTheValueItself)
{
    // Compared as text, "10" would come before "9"; by number 9 is the smaller.
    EXPECT_EQ(MinByVal(QString("10"), QString("9")).toString(), "9");
    EXPECT_EQ(MaxByVal(QString("10"), QString("9")).toString(), "10");
    // 2 and 2.0 are equal, and on a tie both functions return the first argument as it was
    // written.
    EXPECT_EQ(MinByVal(QString("2"), QString("2.0")).toString(), "2");
    EXPECT_EQ(MaxByVal(QString("2"), QString("2.0")).toString(), "2");
    EXPECT_EQ(MinByVal(7, 4).toInt(), 4);
    // Text that is no number counts as 0, which is above -1; what comes back is still "abc".
    EXPECT_EQ(MaxByVal(QString("abc"), QString("-1")).toString(), "abc");
    // 1E999 is beyond the range of a double, yet it must rank above 1.7E308 and, with a minus
    // sign, below -1.7E308.
    EXPECT_EQ(MaxByVal(QString("1.7E308"), QString("1E999")).toString(), "1E999");
    EXPECT_EQ(MinByVal(QString("-1E999"), QString("-1.7E308")).toString(), "-1E999");
    // The leading blank does not disturb the comparison and is still there in the value returned.
    EXPECT_EQ(MinByVal(QString(" -1E999"), QString("1E999")).toString(), " -1E999");
}
