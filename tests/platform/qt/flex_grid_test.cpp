// FlexGrid and its model: cell store, current cell and events, fixed row and
// column, row insert/remove, scrolling positions, the redraw switch.
#include <array>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/qt/flex_grid.h"
#include "platform/ui_port.h"

using korvel::platform::FlexGrid;
using korvel::platform::FlexGridModel;

namespace {

// A grid laid out as the input forms use it: 10000 rows, one fixed row and
// column, eight columns.
struct GridFixture {
    FlexGrid grid;
    // Rows and columns are set before the fixed counts, the format string and the size, so every
    // later call works on a grid of its final shape. The defaults give rows 0 to 9999 and columns
    // 0 to 7; with row 0 and column 0 fixed, the first ordinary cell is (1, 1).
    GridFixture(int rows = 10000, int cols = 8)
    {
        grid.setRows(rows);
        grid.setCols(cols);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        // One field per column, parted by '|'. The '>' right-aligns the column and is not part of
        // the heading; blanks behind a heading are kept and widen its column.
        grid.setFormatString(">番号  |>節点番号|>Ｘ座標  |>Ｙ座標  |>Ｕ      |>Ｖ      |>θ      |>傾斜ﾛｰﾗ角度");
        grid.resize(500, 300);
        grid.show();
        // Lets the show and the layout run, since the tests below ask for cell rectangles and
        // scroll positions that exist only once the grid has its real size.
        QApplication::processEvents();
    }
};

}  // namespace

// In Fatal mode the tester ends the program at the first broken model rule, so most of the steps
// need no EXPECT of their own. They cover inserts and removals in the middle, at the end and while
// redraw is off, then shrinking and growing.
TEST(FlexGridModel, PassesTheItemModelTesterThroughEveryOperation)
{
    FlexGridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(50);
    model.setCols(8);
    model.setFixedRows(1);
    model.setFixedCols(1);
    model.setTextMatrix(0, 1, "節点番号");
    model.setTextMatrix(3, 2, "12.5");
    model.setCellBackColor(3, 2, QColor(0xE0, 0xE0, 0xE0));
    model.setCellAlignment(0, 1, Qt::AlignCenter);
    model.setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    model.AddItem(5);
    model.RemoveItem(7);
    // An index equal to the row count appends. The count has gone 50, 51, 50 and is now 51 again.
    model.AddItem(model.Rows());
    model.setRedraw(false);
    for (int r = 1; r < model.Rows(); ++r) model.setTextMatrix(r, 1, QString::number(r));
    // Inserts a blank row at 2 while changes are held back, so the number written to row 8 just
    // before now sits in row 9.
    model.AddItem(2);
    model.setRedraw(true);
    // Keeps rows 0 to 9, so row 9 with its "8" is the last row to survive. Cutting to three
    // columns leaves column 1 alone, and growing to 10000 rows must not disturb it either.
    model.setRows(10);
    model.setCols(3);
    model.setRows(10000);
    EXPECT_EQ(model.Rows(), 10000);
    EXPECT_EQ(model.TextMatrix(9, 1), "8");
}

// A column's alignment is what its cells fall back to, and an alignment set on a single cell wins
// over it: (1, 2) reports the column's right alignment, while (0, 2) in the same column reports
// centre.
TEST(FlexGridModel, KeepsTextColourAndAlignmentPerCell)
{
    FlexGridModel model;
    model.setRows(3);
    model.setCols(3);
    model.setFixedRows(1);
    model.setFixedCols(1);
    model.setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    model.setTextMatrix(1, 2, "7");
    model.setCellBackColor(1, 2, QColor(0xE0E0E0));
    model.setCellAlignment(0, 2, Qt::AlignCenter);

    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "7");
    EXPECT_EQ(model.data(model.index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(0xE0E0E0));
    EXPECT_EQ(model.CellAlignment(1, 2), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model.CellAlignment(0, 2), Qt::AlignCenter);
    // A cell counts as fixed if either its row or its column is: (0, 2) by its row, (2, 0) by its
    // column, and (1, 1) by neither.
    EXPECT_TRUE(model.data(model.index(0, 2), FlexGridModel::FixedRole).toBool());
    EXPECT_TRUE(model.data(model.index(2, 0), FlexGridModel::FixedRole).toBool());
    EXPECT_FALSE(model.data(model.index(1, 1), FlexGridModel::FixedRole).toBool());
    // Fixed cells are not selectable, so the view's own selection handling leaves them out.
    EXPECT_FALSE(model.flags(model.index(2, 0)) & Qt::ItemIsSelectable);
    EXPECT_TRUE(model.flags(model.index(2, 1)) & Qt::ItemIsSelectable);
    // Outside the grid: empty text, writes ignored.
    model.setTextMatrix(3, 0, "x");
    // With three rows the valid ones are 0 to 2, so row 3 is one past the end. The write before it
    // must neither fail nor enlarge the grid.
    EXPECT_EQ(model.TextMatrix(3, 0), "");
    EXPECT_EQ(model.TextMatrix(-1, 0), "");
}

// The heading is read from row 0 of the cell store, so text and alignment set on that row's cells
// come back through headerData without being stored twice.
TEST(FlexGridModel, ShowsTheFixedRowAsItsHorizontalHeader)
{
    FlexGridModel model;
    model.setRows(2);
    model.setCols(2);
    model.setFixedRows(1);
    model.setTextMatrix(0, 1, "Ｘ座標");
    model.setCellAlignment(0, 1, Qt::AlignCenter);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Ｘ座標");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    // Without a fixed row there is nothing to serve as heading, and headerData gives an invalid
    // QVariant although the text was written to row 0 earlier.
    model.setFixedRows(0);
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal).isValid());
}

// While redraw is off, the model gathers the changed cells into one enclosing rectangle and
// reports it when redraw comes back on. Here 19998 writes to rows 1 to 9999 and columns 1 and 2
// become a single signal.
TEST(FlexGridModel, RedrawOffGivesOneDataChangedForAWholeColumnOf9999Rows)
{
    FlexGridModel model;
    model.setRows(10000);
    model.setCols(8);
    model.setFixedRows(1);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    model.setRedraw(false);
    for (int r = 1; r <= 9999; ++r) {
        model.setTextMatrix(r, 1, QString::number(r));
        model.setTextMatrix(r, 2, "1.5");
    }
    EXPECT_EQ(changed.count(), 0);
    model.setRedraw(true);

    // Stops the test here if the count is off, because the next lines index into the first
    // recorded signal.
    ASSERT_EQ(changed.count(), 1);
    const auto topLeft = changed[0][0].value<QModelIndex>();
    const auto bottomRight = changed[0][1].value<QModelIndex>();
    EXPECT_EQ(topLeft.row(), 1);
    EXPECT_EQ(topLeft.column(), 1);
    EXPECT_EQ(bottomRight.row(), 9999);
    EXPECT_EQ(bottomRight.column(), 2);
    // Only cell contents changed, so a reset is not warranted; it would cost the view its current
    // cell and selection.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
}

// Row changes cannot be merged into a rectangle as cell changes can. The model therefore keeps
// quiet until redraw is on again and then tells its views to start over with one modelReset.
TEST(FlexGridModel, RowsAddedWhileRedrawIsOffComeAsOneReset)
{
    FlexGridModel model;
    model.setRows(100);
    model.setCols(3);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.setRedraw(false);
    for (int i = 0; i < 40; ++i) {
        model.RemoveItem(10);
        // Rows() is read after the removal, so it is 99 and the new row goes to the end, bringing
        // the count back to 100 in each round.
        model.AddItem(model.Rows());
    }
    EXPECT_EQ(reset.count(), 0);
    model.setRedraw(true);
    EXPECT_EQ(reset.count(), 1);
    // The forty removals must not be reported on top of the reset, or a view would account for
    // them twice.
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(model.Rows(), 100);
}

// One format string fills the heading texts in row 0, the column alignments and the column widths.
// The heading of column 0 comes back with its two trailing blanks, as they were given.
TEST(FlexGrid, FormatStringSetsHeadersAlignmentAndWidths)
{
    GridFixture f;
    EXPECT_EQ(f.grid.TextMatrix(0, 1), "節点番号");
    EXPECT_EQ(f.grid.TextMatrix(0, 0), "番号  ");
    EXPECT_EQ(f.grid.gridModel()->ColAlignment(2), Qt::AlignRight | Qt::AlignVCenter);
    // A padded header is wider than a shorter one.
    EXPECT_GT(f.grid.ColWidth(7), f.grid.ColWidth(4));
    EXPECT_GT(f.grid.ColWidth(1), 0);
}

// Each setter that really moves the cell raises LeaveCell while Row and Col still name the old
// cell, and RowColChange once they name the new one. Handlers may rely on this to store the old
// cell and load the new one.
TEST(FlexGrid, CurrentCellStartsAfterTheFixedCellsAndRaisesEventsInOrder)
{
    GridFixture f;
    EXPECT_EQ(f.grid.Row(), 1);
    EXPECT_EQ(f.grid.Col(), 1);

    QStringList events;
    QObject::connect(&f.grid, &FlexGrid::LeaveCell, [&] {
        events << QString("leave %1,%2").arg(f.grid.Row()).arg(f.grid.Col());
    });
    QObject::connect(&f.grid, &FlexGrid::RowColChange, [&] {
        events << QString("change %1,%2").arg(f.grid.Row()).arg(f.grid.Col());
    });
    f.grid.setCol(3);
    f.grid.setRow(5);
    f.grid.setRow(5);  // no change, no event
    // Moving from (1, 1) to (5, 3) with two setters passes through (1, 3), so a handler sees two
    // full moves. The repeated setRow(5) adds nothing.
    EXPECT_EQ(events, (QStringList{"leave 1,1", "change 1,3", "leave 1,3", "change 5,3"}));
    EXPECT_EQ(f.grid.currentIndex().row(), 5);
    EXPECT_EQ(f.grid.currentIndex().column(), 3);
}

// The setters may put the current cell into the fixed column, where the arrow keys cannot go. The
// view's own current index has to follow.
TEST(FlexGrid, ProgramCanMakeTheRowNumberColumnCurrent)
{
    GridFixture f;
    f.grid.setRow(4);
    f.grid.setCol(0);
    EXPECT_EQ(f.grid.Col(), 0);
    EXPECT_EQ(f.grid.currentIndex().column(), 0);
}

// Row and Col name one corner of the block, RowSel and ColSel the opposite one, which may lie
// above or to the left. From (7, 2) to (4, 3) the block spans rows 4 to 7 and columns 2 and 3, so
// it holds (5, 3).
TEST(FlexGrid, SelectionBlockFollowsRowSelAndColSel)
{
    GridFixture f;
    f.grid.setRow(7);
    f.grid.setCol(2);
    f.grid.setRowSel(4);
    f.grid.setColSel(3);
    EXPECT_EQ(f.grid.Row(), 7);
    EXPECT_EQ(f.grid.RowSel(), 4);
    EXPECT_EQ(f.grid.ColSel(), 3);
    EXPECT_TRUE(f.grid.selectionModel()->isSelected(f.grid.gridModel()->index(5, 3)));
    // Setting the row again collapses the block to the current cell.
    f.grid.setRow(2);
    // The second corner snaps back to the current cell in both directions: RowSel goes from 4 to 2
    // and ColSel from 3 to 2, although just the row was set.
    EXPECT_EQ(f.grid.RowSel(), 2);
    EXPECT_EQ(f.grid.ColSel(), 2);
}

TEST(FlexGrid, ShiftClickExtendsTheBlockFromTheCurrentCell)
{
    GridFixture f;
    f.grid.setRow(2);
    f.grid.setCol(2);
    const QModelIndex target = f.grid.gridModel()->index(3, 3);
    // visualRect answers in viewport coordinates, so the click has to be sent to the viewport and
    // not to the grid itself.
    const QPoint at = f.grid.visualRect(target).center();
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    // The block is compared by its edges, as the test leaves open which of its two corners is the
    // current cell after the click.
    const int top = std::min(f.grid.Row(), f.grid.RowSel());
    const int bottom = std::max(f.grid.Row(), f.grid.RowSel());
    const int left = std::min(f.grid.Col(), f.grid.ColSel());
    const int right = std::max(f.grid.Col(), f.grid.ColSel());
    EXPECT_EQ(top, 2);
    EXPECT_EQ(bottom, 3);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 3);
}

// A left click on a row number and a right click on an ordinary cell both leave the current cell
// at (3, 2), yet the right click is still announced through MouseDown for handlers that act on it.
TEST(FlexGrid, ClickingAFixedCellOrRightClickingKeepsTheCurrentCell)
{
    GridFixture f;
    f.grid.setRow(3);
    f.grid.setCol(2);
    int rightClicks = 0;
    QObject::connect(&f.grid, &FlexGrid::MouseDown, [&](int button, int, int, int) {
        // Button 2 is the right one. The left click on the row number is not counted, which leaves
        // exactly one.
        if (button == 2) ++rightClicks;
    });
    const QPoint rowNumber = f.grid.visualRect(f.grid.gridModel()->index(5, 0)).center();
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, rowNumber);
    const QPoint cell = f.grid.visualRect(f.grid.gridModel()->index(6, 3)).center();
    QTest::mouseClick(f.grid.viewport(), Qt::RightButton, {}, cell);
    EXPECT_EQ(f.grid.Row(), 3);
    EXPECT_EQ(f.grid.Col(), 2);
    EXPECT_EQ(rightClicks, 1);
}

// A handler of MouseUp can use Row and Col as the clicked cell after a left click, since the move
// has been made by then. The grid starts at (1, 1), so reading 4 and 2 shows that the move came
// first.
TEST(FlexGrid, ReleasingAButtonReportsItAfterTheCurrentCellMoved)
{
    GridFixture f;
    std::vector<std::array<int, 4>> ups;  // button, shift, row and column current at the notice
    QObject::connect(&f.grid, &FlexGrid::MouseUp, [&](int button, int shift, int, int) {
        ups.push_back({button, shift, f.grid.Row(), f.grid.Col()});
    });
    const QPoint cell = f.grid.visualRect(f.grid.gridModel()->index(4, 2)).center();
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, Qt::ControlModifier, cell);
    QTest::mouseClick(f.grid.viewport(), Qt::RightButton, {}, cell);
    ASSERT_EQ(ups.size(), 2u);
    // Left button is 1 and Ctrl is 2 in the shift argument.
    EXPECT_EQ(ups[0], (std::array<int, 4>{1, 2, 4, 2}));
    // The right button is 2, with no modifier held. The current cell is still (4, 2) because of
    // the left click before it.
    EXPECT_EQ(ups[1], (std::array<int, 4>{2, 0, 4, 2}));
}

// The first two keys push against the fixed row and column from (1, 1) and must do nothing; the
// next two show that the same keys do move where there is room.
TEST(FlexGrid, ArrowKeysMoveButNeverIntoFixedCells)
{
    GridFixture f;
    f.grid.setFocus();
    f.grid.setRow(1);
    f.grid.setCol(1);
    QTest::keyClick(&f.grid, Qt::Key_Left);
    QTest::keyClick(&f.grid, Qt::Key_Up);
    EXPECT_EQ(f.grid.Row(), 1);
    EXPECT_EQ(f.grid.Col(), 1);
    QTest::keyClick(&f.grid, Qt::Key_Down);
    QTest::keyClick(&f.grid, Qt::Key_Right);
    EXPECT_EQ(f.grid.Row(), 2);
    EXPECT_EQ(f.grid.Col(), 2);
}

// Ctrl+End goes to the last row that holds a value, in the last column; a
// grid without values stays on its first row; Ctrl+Home goes back to the
// first cell.
TEST(FlexGrid, CtrlEndGoesToTheLastRowThatHoldsAValue)
{
    GridFixture f;
    // Fills the number column down to row 2640 of 10000, so the last filled row is far from both
    // the last row and the rows in view.
    for (int r = 1; r <= 2640; ++r) f.grid.setTextMatrix(r, 1, QString::number(r));
    f.grid.setTextMatrix(2641, 3, "  ");  // blanks only
    f.grid.setFocus();
    f.grid.setRow(5);
    f.grid.setCol(2);
    QTest::keyClick(&f.grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(f.grid.Row(), 2640);
    // Column 7 is the last of the eight, whether or not the last filled row has a value there.
    EXPECT_EQ(f.grid.Col(), 7);
    EXPECT_TRUE(f.grid.RowIsVisible(2640));
    EXPECT_EQ(f.grid.LastFilledRow(), 2640);

    // A value beyond the numbers counts, whatever its column.
    f.grid.setTextMatrix(2700, 6, "1");
    QTest::keyClick(&f.grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(f.grid.Row(), 1);
    EXPECT_EQ(f.grid.Col(), 1);
    QTest::keyClick(&f.grid, Qt::Key_End, Qt::ControlModifier);
    // Row 2700 has its single value in column 6, and the rows between it and 2640 are without
    // values. The search must therefore look at every column and must not stop at the first gap.
    EXPECT_EQ(f.grid.Row(), 2700);

    GridFixture empty;
    empty.grid.setFocus();
    empty.grid.setRow(3);
    QTest::keyClick(&empty.grid, Qt::Key_End, Qt::ControlModifier);
    // This grid does have heading texts in row 0, but they do not count as values: the cell goes
    // from row 3 to the first row below the headings.
    EXPECT_EQ(empty.grid.Row(), 1);
}

// KeyPress hands over the character code by reference. A handler that sets it to 0 swallows the
// key, so the grid does nothing further with it and the cell stays empty.
TEST(FlexGrid, TypedCharactersGoToKeyPressAndCanBeDiscarded)
{
    GridFixture f;
    QList<int> seen;
    QObject::connect(&f.grid, &FlexGrid::KeyPress, [&](int& key) {
        seen << key;
        key = 0;
    });
    f.grid.setFocus();
    QTest::keyClicks(&f.grid, "7a");
    QTest::keyClick(&f.grid, Qt::Key_Return);
    QTest::keyClick(&f.grid, Qt::Key_Backspace);
    // Return and Backspace arrive as the control codes 13 and 8 and not as Qt key values, in the
    // order typed along with the letters.
    EXPECT_EQ(seen, (QList<int>{'7', 'a', 13, 8}));
    EXPECT_EQ(f.grid.TextMatrix(1, 1), "");
    EXPECT_EQ(f.grid.Row(), 1);  // no keyboard search moved the cell
}

// The current cell is a position and does not travel with its contents. Row stays 5 while the rows
// below it are pushed down and later pulled up.
TEST(FlexGrid, AddItemAndRemoveItemKeepTheCurrentCellNumbers)
{
    GridFixture f(20, 3);
    for (int r = 1; r < 20; ++r) f.grid.setTextMatrix(r, 1, QString::number(r));
    f.grid.setRow(5);
    f.grid.AddItem(5);
    // The insert made 21 rows, so this drops row 20, which then held "19". Row 19 is left with
    // "18" and the count is back at 20.
    f.grid.RemoveItem(f.grid.Rows() - 1);
    EXPECT_EQ(f.grid.Rows(), 20);
    EXPECT_EQ(f.grid.TextMatrix(5, 1), "");
    EXPECT_EQ(f.grid.TextMatrix(6, 1), "5");
    EXPECT_EQ(f.grid.TextMatrix(19, 1), "18");
    EXPECT_EQ(f.grid.Row(), 5);
    // Takes out the blank row inserted above, so the old "5" moves back up into the current row
    // and 19 rows remain.
    f.grid.RemoveItem(5);
    EXPECT_EQ(f.grid.Row(), 5);
    EXPECT_EQ(f.grid.TextMatrix(5, 1), "5");
    EXPECT_EQ(f.grid.Rows(), 19);
}

// setTopRow returns whether the row really ended up at the top. Row 9999 cannot, because the
// scroll range ends with a full page of rows; the grid goes as far as it can and the row is in
// view, but the answer is false.
TEST(FlexGrid, TopRowScrollsAndIsRefusedNearTheEnd)
{
    GridFixture f;
    QSignalSpy scrolled(&f.grid, &FlexGrid::Scroll);
    EXPECT_EQ(f.grid.TopRow(), 1);
    EXPECT_TRUE(f.grid.setTopRow(500));
    EXPECT_EQ(f.grid.TopRow(), 500);
    EXPECT_GE(scrolled.count(), 1);
    EXPECT_TRUE(f.grid.RowIsVisible(500));
    // Row 499 is scrolled out just above the top. The fixed row shown there does not make it count
    // as visible.
    EXPECT_FALSE(f.grid.RowIsVisible(499));
    EXPECT_FALSE(f.grid.setTopRow(9999));
    EXPECT_TRUE(f.grid.RowIsVisible(9999));
}

// RowPos and ColPos are measured from the grid's own corner, whereas visualRect is measured from
// the viewport's, which lies below the heading. Scrolling to row 10 first makes sure that the
// scroll offset is taken into account.
TEST(FlexGrid, CellPositionsMatchTheViewsCellRectangles)
{
    GridFixture f;
    f.grid.setTopRow(10);
    const QRect cell = f.grid.visualRect(f.grid.gridModel()->index(12, 3));
    const QPoint topLeft = f.grid.viewport()->mapTo(&f.grid, cell.topLeft());
    EXPECT_EQ(f.grid.ColPos(3), topLeft.x());
    EXPECT_EQ(f.grid.RowPos(12), topLeft.y());
    // The view's cell rectangle leaves out the one-pixel grid line.
    EXPECT_EQ(f.grid.ColWidth(3), cell.width() + 1);
    EXPECT_EQ(f.grid.RowHeight(12), cell.height() + 1);
    // The header row sits above the first data row and has the same height.
    EXPECT_EQ(f.grid.RowHeight(0), f.grid.RowHeight(1));
    // The fixed row stays above the top row even though rows 1 to 9 are scrolled away.
    EXPECT_LT(f.grid.RowPos(0), f.grid.RowPos(10));
}

// The grid's switch acts on both sides: the widget stops painting and the model holds back its
// signals. The two cells written meanwhile are reported as one rectangle from (3, 3) to (4, 4).
TEST(FlexGrid, RedrawOffHoldsBackPaintingAndSignals)
{
    GridFixture f;
    QSignalSpy changed(f.grid.gridModel(), &QAbstractItemModel::dataChanged);
    f.grid.setRedraw(false);
    EXPECT_FALSE(f.grid.updatesEnabled());
    f.grid.setTextMatrix(3, 3, "1");
    f.grid.setTextMatrix(4, 4, "2");
    EXPECT_EQ(changed.count(), 0);
    f.grid.setRedraw(true);
    EXPECT_TRUE(f.grid.updatesEnabled());
    EXPECT_EQ(changed.count(), 1);
}

// Changing rows while redraw is off ends in a model reset, and a Qt view drops its current index
// on a reset. The grid has to put it back from its own row and column numbers.
TEST(FlexGrid, CurrentCellSurvivesAResetWhileRedrawIsOff)
{
    GridFixture f;
    f.grid.setRow(8);
    f.grid.setCol(3);
    f.grid.setRedraw(false);
    f.grid.RemoveItem(2);
    f.grid.AddItem(f.grid.Rows());
    f.grid.setRedraw(true);
    EXPECT_EQ(f.grid.Row(), 8);
    EXPECT_EQ(f.grid.Col(), 3);
    EXPECT_EQ(f.grid.currentIndex().row(), 8);
    // Row 0 is shown by the horizontal header, so it must remain hidden among the ordinary rows
    // after the reset too, or the headings would appear twice.
    EXPECT_TRUE(f.grid.isRowHidden(0));
}

TEST(FlexGrid, GotFocusAndDblClickAreRaised)
{
    GridFixture f;
    QSignalSpy focus(&f.grid, &FlexGrid::GotFocus);
    QSignalSpy dbl(&f.grid, &FlexGrid::DblClick);
    f.grid.activateWindow();
    // Qt gives a widget the focus only in an active window, so without this wait hasFocus below
    // could be false for reasons that have nothing to do with the grid.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.grid));
    // Giving the focus up first makes the following setFocus a real change that raises GotFocus.
    f.grid.clearFocus();
    f.grid.setFocus();
    EXPECT_TRUE(f.grid.hasFocus());
    const QPoint at = f.grid.visualRect(f.grid.gridModel()->index(2, 2)).center();
    QTest::mouseDClick(f.grid.viewport(), Qt::LeftButton, {}, at);
    EXPECT_GE(focus.count(), 1);
    EXPECT_EQ(dbl.count(), 1);
    // The press that belongs to the double click has also made the clicked cell current.
    EXPECT_EQ(f.grid.Row(), 2);
    EXPECT_EQ(f.grid.Col(), 2);
}

// Qt does not support exceptions passing through its event loop, so what a handler throws must be
// caught on the grid's side of the call. It is then shown as a message with the error's text,
// titled like the window that holds the grid.
TEST(FlexGridEvents, AFailingHandlerOfAGridEventIsShownUnderTheWindowCaption)
{
    QWidget window;
    window.setWindowTitle(QString::fromUtf8("節点データ"));
    auto* grid = new FlexGrid(&window);
    grid->setRows(10);
    grid->setCols(4);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->resize(300, 200);
    window.resize(320, 220);
    window.show();
    QApplication::processEvents();
    grid->setRow(1);
    grid->setCol(1);

    // The port is not handed to the grid, yet the messages arrive in it, so it has to exist before
    // the first input below.
    korvel::ui::ScriptedUiPort port;
    port.Queue(korvel::ui::Answer::Ok, 5);
    auto fail = [] { throw korvel::KorvelError("行を読めません"); };
    QObject::connect(grid, &FlexGrid::KeyPress, grid, [&](int&) { fail(); });
    QObject::connect(grid, &FlexGrid::DblClick, grid, fail);
    // Connected after the initial setRow and setCol, whose own moves would otherwise raise errors
    // already.
    QObject::connect(grid, &FlexGrid::RowColChange, grid, fail);

    EXPECT_NO_THROW(QTest::keyClick(grid, Qt::Key_5));
    const QPoint cell = grid->visualRect(grid->model()->index(2, 2)).center();
    EXPECT_NO_THROW(QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell));
    EXPECT_NO_THROW(QTest::keyClick(grid, Qt::Key_Down));

    // At least three, not exactly three: the double click can fail twice, once for the move to (2,
    // 2) and once for DblClick itself.
    ASSERT_GE(port.messages.size(), 3u);
    for (const auto& message : port.messages) {
        EXPECT_EQ(message.text, "行を読めません");
        EXPECT_EQ(message.title, "節点データ");
    }
    // The grid keeps working: the arrow key moved the current cell.
    EXPECT_TRUE(window.isVisible());
    EXPECT_GT(grid->Row(), 1);
}

// The setting works like two bits, 1 for the horizontal bar and 2 for the vertical one, so 3
// allows both and 0 neither. An allowed bar is set to appear as needed and not permanently.
TEST(FlexGrid, ScrollBarSettingAllowsEachBarOnlyWhileCellsDoNotFit)
{
    FlexGrid grid;
    EXPECT_EQ(grid.ScrollBars(), FlexGrid::ScrollBarsBoth);
    struct Case {
        int setting;
        Qt::ScrollBarPolicy horizontal;
        Qt::ScrollBarPolicy vertical;
    };
    const Case cases[] = {
        {0, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff},
        {1, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff},
        {2, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded},
        {3, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded},
    };
    for (const Case& k : cases) {
        grid.setScrollBars(k.setting);
        EXPECT_EQ(grid.ScrollBars(), k.setting);
        EXPECT_EQ(grid.horizontalScrollBarPolicy(), k.horizontal);
        EXPECT_EQ(grid.verticalScrollBarPolicy(), k.vertical);
    }
    // A known valid value to start from, so that the checks below can tell whether a refused value
    // changed anything.
    grid.setScrollBars(2);
    for (int bad : {-1, 4}) {
        try {
            grid.setScrollBars(bad);
            // Reached only if the bad value was accepted without an error.
            ADD_FAILURE() << bad;
        } catch (const korvel::KorvelError& e) {
            // Values just outside 0 to 3 are refused with error number 380, and the setting in
            // force stays at 2.
            EXPECT_EQ(e.Number(), 380);
        }
        EXPECT_EQ(grid.ScrollBars(), 2);
    }
}

// --- Fixed columns while the grid is scrolled sideways -------------------------------------

namespace {

// A member list as wide as the design lists: 41 columns, element numbers in
// the fixed column 0, cell texts naming their row and column.
struct WideGrid {
    FlexGrid grid;
    static constexpr int kCols = 41;
    explicit WideGrid(int rows = 60)
    {
        grid.setRows(rows);
        grid.setCols(kCols);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        // The '>' is part of each field, so joining with '|' gives the 41 fields that
        // setFormatString expects, one for each column.
        QStringList format{QString::fromUtf8(">要素番号")};
        for (int c = 1; c < kCols; ++c) format << QString::fromUtf8(">項目%1").arg(c);
        grid.setFormatString(format.join('|'));
        // Begins at row 1, as row 0 holds the headings just set.
        for (int r = 1; r < rows; ++r) {
            // Row r carries the number 100 + r, so row 7 reads "107". Number and row index differ
            // on purpose, which lets a test tell one from the other.
            grid.setTextMatrix(r, 0, QString::number(100 + r));
            for (int c = 1; c < kCols; ++c) grid.setTextMatrix(r, c, QString("%1.%2").arg(r).arg(c));
        }
        // Far too narrow for 41 columns, so the horizontal bar has a range to move in.
        grid.resize(520, 300);
        grid.show();
        QApplication::processEvents();
    }
    // What the screen shows of the grid (the window's backing store), so that
    // pixels the view moved when it scrolled count as they are.
    QImage Shown(const QRect& rect) const
    {
        // Pending paints have to reach the window first, or the picture would show the state
        // before the last scroll.
        QApplication::processEvents();
        // QWidget::grab would paint the grid afresh and so hide stale pixels left by scrolling.
        // The rectangle is in grid coordinates, which fit the picture because the grid is itself
        // the window.
        return grid.screen()->grabWindow(grid.winId()).toImage().copy(rect);
    }
    QRect ViewportRect(int row, int col) const
    {
        // Turns a cell's viewport rectangle into grid coordinates, the form that Shown expects.
        const QRect cell = grid.visualRect(grid.gridModel()->index(row, col));
        return QRect(grid.viewport()->mapTo(&grid, cell.topLeft()), cell.size());
    }
    QRect HeadingRect(int col) const
    {
        // The column's horizontal position comes from the view and its height from the header,
        // then both are mapped to grid coordinates so that the rectangle can be passed to Shown.
        const QHeaderView* header = grid.horizontalHeader();
        const QPoint at = header->mapTo(&grid, QPoint(grid.columnViewportPosition(col), 0));
        return QRect(at, QSize(grid.ColWidth(col), header->height()));
    }
};

// Tells whether anything is drawn on the background, so that comparing two pictures does not
// succeed merely because both are blank. The middle pixel of the top line stands for the
// background, and two pixels at either side are skipped to keep cell borders from counting as
// text. The image must not be empty.
bool HasInk(const QImage& image)
{
    const QRgb first = image.pixel(image.width() / 2, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (image.pixel(x, y) != first) return true;
    return false;
}

}  // namespace

TEST(FlexGridFixedColumns, StayAtTheLeftWithTheirTextWhenScrolledRight)
{
    WideGrid w;
    const QRect cell = w.ViewportRect(5, 0);
    const QRect heading = w.HeadingRect(0);
    const QImage cellBefore = w.Shown(cell);
    const QImage headingBefore = w.Shown(heading);
    ASSERT_TRUE(HasInk(cellBefore));
    ASSERT_TRUE(HasInk(headingBefore));

    // Scrolled right in steps, as a user drags the bar.
    QScrollBar* bar = w.grid.horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Small steps make the view shift pixels it already has and paint just the strip that comes
    // free, which is where a fixed column could be smeared or dragged along. One large jump would
    // not put that to the test.
    for (int v = 0; v <= bar->maximum(); v += 37) {
        bar->setValue(v);
        QApplication::processEvents();
    }
    // The maximum need not be a multiple of 37, so the loop may stop short of it.
    bar->setValue(bar->maximum());
    // Scrolled by more than the fixed width, column 0 would be entirely out of view if it moved
    // with the others.
    ASSERT_GT(w.grid.horizontalScrollBar()->value(), w.grid.FixedWidth());
    EXPECT_GT(w.grid.LeftCol(), 10);

    // Column 0 is where it was, painted as before, its heading too.
    EXPECT_EQ(w.ViewportRect(5, 0), cell);
    EXPECT_EQ(w.grid.ColPos(0), w.grid.viewport()->x());
    EXPECT_EQ(w.Shown(cell), cellBefore);
    EXPECT_EQ(w.Shown(heading), headingBefore);
    // columnAt takes a viewport position, so the viewport's offset in the grid is taken off. The
    // fixed column must win over the scrolled column lying beneath it at the same spot.
    EXPECT_EQ(w.grid.columnAt(cell.center().x() - w.grid.viewport()->x()), 0);

    // The first scrollable column in view starts right of the fixed column.
    const int left = w.grid.LeftCol();
    // LeftCol counts from the edge of the fixed column, not from the viewport's left edge, where
    // scrolled columns are covered.
    EXPECT_GE(w.grid.columnViewportPosition(left), w.grid.FixedWidth());
    EXPECT_TRUE(w.grid.ColIsVisible(left));
    EXPECT_TRUE(w.grid.ColIsVisible(0));
    EXPECT_TRUE(w.grid.ColIsVisible(WideGrid::kCols - 1));

    // Back at the left, the columns are where they started.
    bar->setValue(0);
    EXPECT_EQ(w.grid.LeftCol(), 1);
    EXPECT_EQ(w.Shown(cell), cellBefore);
}

// The reference picture of row 20's number is taken at top row 15 without sideways scrolling. The
// same top row is then reached one row at a time while scrolled right, and the number must look
// the same in the same place.
TEST(FlexGridFixedColumns, ScrollDownWhileScrolledRightKeepsEachRowNumberOnItsRow)
{
    WideGrid w;
    w.grid.setTopRow(15);
    const QRect cell = w.ViewportRect(20, 0);
    const QImage expected = w.Shown(cell);
    ASSERT_TRUE(HasInk(expected));
    w.grid.setTopRow(1);
    QApplication::processEvents();
    w.grid.horizontalScrollBar()->setValue(w.grid.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    for (int top = 2; top <= 15; ++top) {  // row by row, as the wheel scrolls
        w.grid.setTopRow(top);
        QApplication::processEvents();
    }
    // Comparing the pictures makes sense only if the cell is back at the very same rectangle.
    ASSERT_EQ(w.ViewportRect(20, 0), cell);
    EXPECT_EQ(w.Shown(cell), expected);
}

TEST(FlexGridFixedColumns, DraggingOnTheFixedHeadingResizesNoColumnBeneathIt)
{
    WideGrid w;
    // A position in mid range, so that borders of scrolled columns can lie beneath the fixed
    // heading, where a header would normally offer them for resizing.
    w.grid.horizontalScrollBar()->setValue(w.grid.horizontalScrollBar()->maximum() / 2 + 7);
    QApplication::processEvents();
    std::vector<int> widths;
    for (int c = 0; c < WideGrid::kCols; ++c) widths.push_back(w.grid.ColWidth(c));
    QWidget* heading = w.grid.horizontalHeader()->viewport();
    const int y = w.grid.horizontalHeader()->height() / 2;
    // Presses at every third pixel across the fixed heading, near enough together to hit a border
    // hidden there, and pulls each 40 pixels to the right. Column 0 itself is among the widths
    // that must not change.
    for (int x = 2; x < w.grid.FixedWidth(); x += 3) {
        QTest::mousePress(heading, Qt::LeftButton, {}, QPoint(x, y));
        QTest::mouseMove(heading, QPoint(x + 40, y));
        QTest::mouseRelease(heading, Qt::LeftButton, {}, QPoint(x + 40, y));
    }
    for (int c = 0; c < WideGrid::kCols; ++c) EXPECT_EQ(w.grid.ColWidth(c), widths[static_cast<std::size_t>(c)]) << c;
}

TEST(FlexGridFixedColumns, ARealClickOnTheElementNumberActsOnThatRowWhenScrolled)
{
    WideGrid w;
    w.grid.setRow(2);
    w.grid.setCol(30);  // the keyboard or a program moved far right: the grid scrolled
    ASSERT_GT(w.grid.horizontalScrollBar()->value(), 0);
    // Kept to show at the end that selecting the row did not move the grid sideways.
    const int offset = w.grid.horizontalScrollBar()->value();

    // A form selects the row whose number is clicked (a right click on a row label).
    std::vector<std::array<int, 4>> downs;  // button, row and column under the pointer, current row
    // The positions passed along are viewport coordinates, as rowAt and columnAt expect them. The
    // current row is noted too, to show that the press alone does not move it.
    QObject::connect(&w.grid, &FlexGrid::MouseDown, [&](int button, int, int x, int y) {
        downs.push_back({button, w.grid.rowAt(y), w.grid.columnAt(x), w.grid.Row()});
    });
    QObject::connect(&w.grid, &FlexGrid::MouseUp, [&](int, int, int x, int y) {
        const QModelIndex at = w.grid.indexAt(QPoint(x, y));
        // Leaves out clicks beside the cells and on ordinary cells, so only row numbers select a
        // row.
        if (!at.isValid() || at.column() >= w.grid.FixedCols()) return;
        w.grid.setRow(at.row());
        // Has to follow setRow, which collapses the block to one cell. The column is still 30, so
        // the block now spans columns 30 to 40 of the clicked row, and (7, 35) lies in it.
        w.grid.setColSel(w.grid.Cols() - 1);
    });

    // The pointer goes where the user sees element 107: the widget under it
    // is the grid's own cell area.
    const QPoint inGrid = w.ViewportRect(7, 0).center();
    QWidget* under = w.grid.childAt(inGrid);
    // If another widget were laid over the fixed column, it would get the click in place of the
    // viewport, and the grid's mouse events would not be raised.
    ASSERT_EQ(under, w.grid.viewport());
    const QPoint at = under->mapFrom(&w.grid, inGrid);
    EXPECT_EQ(w.grid.indexAt(at), w.grid.gridModel()->index(7, 0));
    QTest::mouseClick(under, Qt::RightButton, {}, at);

    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], (std::array<int, 4>{2, 7, 0, 2}));  // the current cell kept at the press
    EXPECT_EQ(w.grid.Row(), 7);
    EXPECT_EQ(w.grid.RowSel(), 7);
    EXPECT_EQ(w.grid.ColSel(), WideGrid::kCols - 1);
    EXPECT_TRUE(w.grid.selectionModel()->isSelected(w.grid.gridModel()->index(7, 35)));
    // The old current cell has to leave the selection when the block moves to row 7.
    EXPECT_FALSE(w.grid.selectionModel()->isSelected(w.grid.gridModel()->index(2, 30)));
    EXPECT_EQ(w.grid.horizontalScrollBar()->value(), offset);  // the click scrolled nothing
    EXPECT_EQ(w.grid.TextMatrix(7, 0), "107");
}

// The fixed column is in view at any sideways offset, so making it current gives no reason to
// scroll back to the left. Row 150 still has to be brought into view, hence the 200 rows.
TEST(FlexGridFixedColumns, MakingTheFixedColumnCurrentScrollsOnlyTheRows)
{
    WideGrid w(200);
    w.grid.setCol(35);
    const int offset = w.grid.horizontalScrollBar()->value();
    ASSERT_GT(offset, 0);
    w.grid.setRow(150);
    w.grid.setCol(0);
    EXPECT_EQ(w.grid.horizontalScrollBar()->value(), offset);
    EXPECT_TRUE(w.grid.RowIsVisible(150));
    EXPECT_EQ(w.grid.currentIndex(), w.grid.gridModel()->index(150, 0));
}

TEST(FlexGridFixedColumns, ArrowKeysBringEachCellOutFromBeneathTheFixedColumn)
{
    WideGrid w;
    w.grid.setFocus();
    w.grid.setRow(3);
    w.grid.setCol(25);
    for (int c = 24; c >= 1; --c) {
        QTest::keyClick(&w.grid, Qt::Key_Left);
        ASSERT_EQ(w.grid.Col(), c);
        EXPECT_TRUE(w.grid.ColIsVisible(c)) << c;
        // Being inside the viewport is not enough: a cell further left than the fixed width would
        // be partly covered, so each step has to bring the whole start of the column out.
        EXPECT_GE(w.grid.columnViewportPosition(c), w.grid.FixedWidth()) << c;
    }
    QTest::keyClick(&w.grid, Qt::Key_Left);
    EXPECT_EQ(w.grid.Col(), 1);  // never into the fixed column
    for (int c = 2; c < WideGrid::kCols; ++c) {
        QTest::keyClick(&w.grid, Qt::Key_Right);
        ASSERT_EQ(w.grid.Col(), c);
        EXPECT_TRUE(w.grid.ColIsVisible(c)) << c;
        // No column is left half beneath the fixed one (short of the far end).
        if (w.grid.horizontalScrollBar()->value() < w.grid.horizontalScrollBar()->maximum()) {
            // Going right, the grid scrolls by whole columns and the first one begins exactly at
            // the fixed column's edge. At the maximum the end of the range decides the offset, and
            // the first column may be cut.
            EXPECT_EQ(w.grid.columnViewportPosition(w.grid.LeftCol()), w.grid.FixedWidth()) << c;
        }
    }
}

// setLeftCol returns whether the column really came to stand next to the fixed one. For column 40
// it does not, as the range ends before that, but the column is in view all the same.
TEST(FlexGridFixedColumns, SetLeftColPutsTheColumnNextToTheFixedOne)
{
    WideGrid w;
    EXPECT_TRUE(w.grid.setLeftCol(12));
    EXPECT_EQ(w.grid.LeftCol(), 12);
    EXPECT_EQ(w.grid.ColPos(12), w.grid.ColPos(0) + w.grid.ColWidth(0));
    EXPECT_FALSE(w.grid.setLeftCol(WideGrid::kCols - 1));  // near the end it scrolls as far as it can
    EXPECT_TRUE(w.grid.ColIsVisible(WideGrid::kCols - 1));
    // Column 0 is fixed and cannot be the first scrollable column, so the request is turned down.
    EXPECT_FALSE(w.grid.setLeftCol(0));
}

TEST(FlexGridFixedColumns, GrabOfAWideGridScrolledRight)
{
    // Kept as a picture for a look by eye when asked for.
    const QByteArray out = qgetenv("KORVEL_GRID_GRAB");
    // GTEST_SKIP leaves the test at once, so without the variable no grid is built and no file is
    // written.
    if (out.isEmpty()) GTEST_SKIP() << "set KORVEL_GRID_GRAB to a PNG path";
    WideGrid w;
    w.grid.setRow(4);
    w.grid.setCol(28);
    // Makes a block of columns 28 to 30 in row 4, so the picture shows a selection as well as the
    // fixed column next to scrolled ones.
    w.grid.setColSel(30);
    // The picture format follows from the file's suffix. save returns false if the path cannot be
    // written, which fails the test.
    ASSERT_TRUE(w.grid.grab().save(QString::fromLocal8Bit(out)));
}

// --- Keyboard moves and a handler's selection ------------------------------------------------

TEST(FlexGrid, ASelectionMadeWhileAKeyMovesTheCellStands)
{
    GridFixture f;
    f.grid.setFocus();
    f.grid.setRow(2);
    f.grid.setCol(2);
    QStringList events;
    QObject::connect(&f.grid, &FlexGrid::LeaveCell, [&] {
        events << QString("leave %1,%2").arg(f.grid.Row()).arg(f.grid.Col());
    });
    QObject::connect(&f.grid, &FlexGrid::EnterCell, [&] {
        events << QString("enter %1,%2").arg(f.grid.Row()).arg(f.grid.Col());
    });
    // The handler highlights the whole row of the new cell, as a picker does.
    QObject::connect(&f.grid, &FlexGrid::RowColChange, [&] {
        events << QString("change %1,%2").arg(f.grid.Row()).arg(f.grid.Col());
        // Widens the selection in the midst of the key's move. If the view applied its own
        // one-cell selection after this notice, the row would lose its highlight. Setting ColSel
        // moves no current cell, so it raises no further events here.
        f.grid.setColSel(f.grid.Cols() - 1);
    });

    struct Case {
        Qt::Key key;
        int row, col;
    };
    // Each case starts where the one before ended: from (2, 2) to (3, 2), (3, 3), (2, 3), then a
    // page down in column 3. A row of -1 means the target depends on the page height.
    const Case cases[] = {{Qt::Key_Down, 3, 2}, {Qt::Key_Right, 3, 3}, {Qt::Key_Up, 2, 3}, {Qt::Key_PageDown, -1, 3}};
    for (const Case& k : cases) {
        events.clear();
        const int fromRow = f.grid.Row();
        const int fromCol = f.grid.Col();
        // The block left by the handler reaches to column 7, yet the next key has to start from
        // the current cell and not from the block's far corner.
        QTest::keyClick(&f.grid, k.key);
        if (k.row < 0) {
            ASSERT_GT(f.grid.Row(), fromRow);  // a page down: wherever the page ends
        }
        const int row = k.row < 0 ? f.grid.Row() : k.row;
        EXPECT_EQ(f.grid.Row(), row) << k.key;
        EXPECT_EQ(f.grid.Col(), k.col) << k.key;
        // One leave, one enter and one change for each key, in this order. The leave still names
        // the old cell and the other two the new one.
        EXPECT_EQ(events, (QStringList{QString("leave %1,%2").arg(fromRow).arg(fromCol),
                                       QString("enter %1,%2").arg(row).arg(k.col),
                                       QString("change %1,%2").arg(row).arg(k.col)}))
            << k.key;
        EXPECT_EQ(f.grid.RowSel(), row) << k.key;
        EXPECT_EQ(f.grid.ColSel(), f.grid.Cols() - 1) << k.key;
        for (int c = k.col; c < f.grid.Cols(); ++c)
            EXPECT_TRUE(f.grid.selectionModel()->isSelected(f.grid.gridModel()->index(row, c))) << k.key << " " << c;
    }
    // Anything the view put off until the event loop must not undo the selection either.
    QApplication::processEvents();
    EXPECT_EQ(f.grid.ColSel(), f.grid.Cols() - 1);
}

// The counterpart to the test before: with Shift held, the key must extend the block and not
// collapse it. Down and Right from (2, 2) give rows 2 to 3 and columns 2 to 3, whichever corner is
// the current cell.
TEST(FlexGrid, ShiftArrowStillExtendsTheBlock)
{
    GridFixture f;
    f.grid.setFocus();
    f.grid.setRow(2);
    f.grid.setCol(2);
    QTest::keyClick(&f.grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&f.grid, Qt::Key_Right, Qt::ShiftModifier);
    const int top = std::min(f.grid.Row(), f.grid.RowSel());
    const int bottom = std::max(f.grid.Row(), f.grid.RowSel());
    const int left = std::min(f.grid.Col(), f.grid.ColSel());
    const int right = std::max(f.grid.Col(), f.grid.ColSel());
    EXPECT_EQ(top, 2);
    EXPECT_EQ(bottom, 3);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 3);
}
