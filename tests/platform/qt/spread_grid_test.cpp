// SpreadGrid: cell kinds, Enter and typing, the data extent, rows, block text,
// the stable sort, notices for the user's actions only, headings by position.
#include "platform/qt/spread_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using korvel::platform::SpreadGrid;
using Kind = SpreadGrid::CellKind;

namespace {

class SpreadGridTest : public ::testing::Test {
protected:
    SpreadGridTest()
    {
        grid.setMaxCols(3);
        grid.setMaxRows(10);
        grid.resize(600, 400);
        grid.show();
        grid.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
    }
    // Keys as the user types them: to the widget that has the focus.
    void Type(const QString& text)
    {
        for (QChar ch : text) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
            QTest::keyClick(target, ch.toLatin1());
        }
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &grid, key, modifiers);
        QApplication::processEvents();  // the editor commits on a queued call
    }
    void Row(int row, const QString& a, const QString& b, const QString& c)
    {
        grid.setText(row, 1, a);
        grid.setText(row, 2, b);
        grid.setText(row, 3, c);
    }
    SpreadGrid grid;
};

TEST_F(SpreadGridTest, NumberCellsShowTheirNumberWithTheirDecimalsRightAligned)
{
    struct Case {
        const char* text;
        int decimals;
        const char* shown;
    };
    const Case cases[] = {{"6.50", 1, "6.5"},   {"46.78", 3, "46.780"}, {"300", 0, "300"}, {"2.675", 2, "2.68"},
                          {"12abc", 1, "12.0"}, {"abc", 2, "0.00"},     {"", 2, ""},       {"1E999", 1, ""},
                          {"-0.04", 1, "0.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        grid.setCellKind(1, 1, Kind::Number, c.decimals);
        grid.setText(1, 1, c.text);
        EXPECT_EQ(grid.ShownText(1, 1).toStdString(), c.shown);
        EXPECT_EQ(grid.Text(1, 1).toStdString(), c.text);  // the cell keeps its text
    }
    EXPECT_EQ(grid.item(0, 0)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

    grid.setText(2, 1, "1.23456");
    EXPECT_EQ(grid.ShownText(2, 1), "1.23456");  // plain
    grid.setCellKind(2, 1, Kind::Number, 2);  // the text shows again in the new kind
    EXPECT_EQ(grid.ShownText(2, 1), "1.23");
    EXPECT_EQ(grid.Text(2, 1), "1.23456");
    grid.setCellKind(2, 2, Kind::Text);
    grid.setText(2, 2, "123");
    EXPECT_EQ(grid.Text(2, 2), "123");
    EXPECT_EQ(grid.item(1, 1)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(grid.Text(0, 1), "");
    EXPECT_EQ(grid.Text(11, 1), "");
    grid.setText(11, 1, "ignored");
}

TEST_F(SpreadGridTest, TypingReplacesTheCellAndEnterMovesRightThenToTheNextRow)
{
    QSignalSpy changed(&grid, &SpreadGrid::Changed);
    grid.setCellKind(1, 3, Kind::Number, 2);
    grid.setText(1, 3, "9");
    grid.setActiveCell(1, 3);
    Type("1.234");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid.ShownText(1, 3), "1.23");
    EXPECT_EQ(grid.Text(1, 3), "1.234");
    EXPECT_EQ(grid.ActiveRow(), 2);
    EXPECT_EQ(grid.ActiveCol(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(changed.at(0).at(1).toInt(), 3);

    Key(Qt::Key_Return);  // not editing: moves on
    EXPECT_EQ(grid.ActiveRow(), 2);
    EXPECT_EQ(grid.ActiveCol(), 2);
}

// A typed text the check refuses leaves the cell as it was; a cell opened
// for editing shows every digit it holds, and giving them back is no change.
TEST_F(SpreadGridTest, ARefusedTypedTextLeavesTheCellAsItWas)
{
    QSignalSpy changed(&grid, &SpreadGrid::Changed);
    QSignalSpy refused(&grid, &SpreadGrid::Refused);
    grid.TypedCheck = [](int, int, const QString& text) {
        return text == "1e999" || text == "abc" ? QStringLiteral("no number") : QString();
    };
    grid.setCellKind(1, 2, Kind::Number, 2);
    grid.setText(1, 2, "4.184");
    for (const char* bad : {"1e999", "abc"}) {
        SCOPED_TRACE(bad);
        grid.setActiveCell(1, 2);
        Type(bad);
        Key(Qt::Key_Return);
        EXPECT_EQ(grid.Text(1, 2), "4.184");
        EXPECT_EQ(grid.ShownText(1, 2), "4.18");
        ASSERT_GE(refused.count(), 1);
        EXPECT_EQ(refused.last().at(0).toInt(), 1);
        EXPECT_EQ(refused.last().at(1).toInt(), 2);
        EXPECT_EQ(refused.last().at(2).toString().toStdString(), bad);
        EXPECT_EQ(refused.last().at(3).toString(), "no number");
    }
    EXPECT_EQ(refused.count(), 2);
    // a refused text in a cell the user made leaves it empty
    grid.setActiveCell(5, 1);
    Type("abc");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid.Text(5, 1), "");
    EXPECT_EQ(refused.count(), 3);
    EXPECT_EQ(changed.count(), 0);

    // F2 opens the editor on the cell's text; Enter gives it back unchanged
    grid.setActiveCell(1, 2);
    Key(Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "4.184");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid.Text(1, 2), "4.184");
    EXPECT_EQ(grid.ShownText(1, 2), "4.18");
    EXPECT_EQ(changed.count(), 0);

    grid.setActiveCell(1, 2);
    Type("12.3456");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid.Text(1, 2), "12.3456");
    EXPECT_EQ(grid.ShownText(1, 2), "12.35");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(refused.count(), 3);
}

TEST_F(SpreadGridTest, NoticesComeFromTheUsersActionsOnly)
{
    QSignalSpy changed(&grid, &SpreadGrid::Changed);
    QSignalSpy resized(&grid, &SpreadGrid::RowHeightChanged);
    QSignalSpy left(&grid, &SpreadGrid::LeaveCell);
    grid.setCellKind(1, 1, Kind::Number, 1);
    grid.setText(1, 1, "5");
    grid.setText(4, 2, "x");
    grid.InsertRows(1, 2);
    grid.DeleteRows(1, 1);
    grid.CutBlock({1, 1, 3, 3});
    grid.SortRows(1, 10, {1});
    grid.setRowHeightTwips(2, 600);
    grid.setAllRowHeightsTwips(400);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(resized.count(), 0);

    grid.setActiveCell(1, 1);
    grid.setActiveCell(2, 3);
    ASSERT_GE(left.count(), 1);
    const QList<QVariant> last = left.last();
    EXPECT_EQ(last.at(0).toInt(), 1);
    EXPECT_EQ(last.at(1).toInt(), 1);
    EXPECT_EQ(last.at(2).toInt(), 2);
    EXPECT_EQ(last.at(3).toInt(), 3);

    // a drag of a row's height by the user
    grid.setUserRowResize(true);
    grid.verticalHeader()->resizeSection(4, 50);
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized.at(0).at(0).toInt(), 5);
}

TEST_F(SpreadGridTest, TheDataExtentIsTheLastColumnAndRowHoldingText)
{
    EXPECT_EQ(grid.DataLastCol(), 0);
    EXPECT_EQ(grid.DataLastRow(), 0);
    grid.setText(2, 1, "a");
    grid.setText(7, 2, "b");
    grid.setCellKind(9, 3, Kind::Number, 2);  // a format without text is no data
    EXPECT_EQ(grid.DataLastCol(), 2);
    EXPECT_EQ(grid.DataLastRow(), 7);
}

// Ctrl+End goes to the last row holding text, in the last column, not to
// the empty rows the table keeps below it; without text to the first row.
TEST_F(SpreadGridTest, CtrlEndGoesToTheLastRowHoldingText)
{
    grid.setActiveCell(3, 1);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.ActiveRow(), 1);
    grid.setText(2, 1, "a");
    grid.setText(6, 2, "b");
    grid.setActiveCell(1, 1);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.ActiveRow(), 6);
    EXPECT_EQ(grid.ActiveCol(), 3);
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.ActiveRow(), 1);
    EXPECT_EQ(grid.ActiveCol(), 1);
}

TEST_F(SpreadGridTest, InsertedRowsGrowTheGridAndDeletedRowsMoveTheRestUp)
{
    for (int r = 1; r <= 10; ++r) grid.setText(r, 1, QString::number(r));
    grid.InsertRows(10, 2);
    EXPECT_EQ(grid.MaxRows(), 12);
    EXPECT_EQ(grid.Text(10, 1), "");
    EXPECT_EQ(grid.Text(12, 1), "10");  // pushed down, not dropped
    grid.DeleteRows(2, 4);
    EXPECT_EQ(grid.MaxRows(), 12);
    EXPECT_EQ(grid.Text(2, 1), "5");
    EXPECT_EQ(grid.Text(9, 1), "10");
    EXPECT_EQ(grid.Text(12, 1), "");
}

TEST_F(SpreadGridTest, ABlockIsTextWithTabsAndCrLfAndACutEmptiesIt)
{
    Row(1, "1", "2", "x");
    Row(2, "3", "4", "y");
    EXPECT_EQ(grid.BlockText({1, 1, 2, 2}), "1\t2\r\n3\t4");
    grid.CopyBlock({1, 1, 2, 2});
    EXPECT_EQ(QApplication::clipboard()->text(), "1\t2\r\n3\t4");
    EXPECT_EQ(grid.Text(1, 1), "1");
    grid.CutBlock({2, 2, 3, 2});
    EXPECT_EQ(QApplication::clipboard()->text(), "4\ty");
    EXPECT_EQ(grid.Text(2, 2), "");
    EXPECT_EQ(grid.Text(2, 3), "");
    EXPECT_EQ(grid.Text(2, 1), "3");
}

TEST_F(SpreadGridTest, TheSortOrdersByThreeKeysAndKeepsTheOrderOfEqualRows)
{
    Row(1, "2", "1", "first");
    Row(2, "1", "5", "b");
    Row(3, "2", "1", "second");
    Row(4, "1", "3", "a");
    Row(5, "10", "0", "c");
    Row(6, "", "", "");
    Row(7, "0", "0", "below the sorted rows");
    grid.SortRows(1, 5, {1, 2, 2});
    const char* expected[] = {"a", "b", "first", "second", "c"};
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid.Text(r, 3).toStdString(), expected[r - 1]) << r;
    EXPECT_EQ(grid.Text(7, 3), "below the sorted rows");

    Row(1, "5", "2", "p");
    Row(2, "5", "1", "q");
    Row(3, "5", "1", "r");
    grid.SortRows(1, 3, {1, 2, 3});
    EXPECT_EQ(grid.Text(1, 3), "q");
    EXPECT_EQ(grid.Text(2, 3), "r");
    EXPECT_EQ(grid.Text(3, 3), "p");
}

TEST_F(SpreadGridTest, TheSelectedBlockAndTheActiveCell)
{
    grid.setSelectedBlock({2, 3, 3, 5});
    const SpreadGrid::Block b = grid.SelectedBlock();
    EXPECT_EQ(b.Col1, 2);
    EXPECT_EQ(b.Row1, 3);
    EXPECT_EQ(b.Col2, 3);
    EXPECT_EQ(b.Row2, 5);
    EXPECT_EQ(grid.ActiveRow(), 3);
    EXPECT_EQ(grid.ActiveCol(), 2);
    EXPECT_TRUE(b.Contains(4, 3));
    EXPECT_FALSE(b.Contains(6, 3));
}

TEST_F(SpreadGridTest, HeadingsAndCellsAreFoundByPositionAndARightClickKeepsTheSelection)
{
    grid.setColumnHeading(2, "(mm)");
    EXPECT_EQ(grid.ColumnHeading(2), "(mm)");
    grid.setColWidthTwips(0, 675);
    grid.setColWidthTwips(1, 1440);
    EXPECT_NEAR(grid.ColWidthTwips(1), 1440, 20);
    grid.setRowHeightTwips(3, 600);
    EXPECT_NEAR(grid.RowHeightTwips(3), 600, 20);

    const QRect view = grid.viewport()->geometry();
    int row = -2, col = -2;
    grid.CellAt(QPoint(view.left() - 3, view.top() - 3), row, col);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
    grid.CellAt(QPoint(view.left() - 3, view.top() + grid.rowViewportPosition(1) + 2), row, col);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 0);
    grid.CellAt(QPoint(view.left() + grid.columnViewportPosition(1) + 2, view.top() - 3), row, col);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 2);
    const QPoint cell(view.left() + grid.columnViewportPosition(2) + 2, view.top() + grid.rowViewportPosition(3) + 2);
    grid.CellAt(cell, row, col);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(col, 3);

    grid.setSelectedBlock({1, 1, 2, 2});
    QSignalSpy mouse(&grid, &SpreadGrid::MouseDown);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::NoModifier, grid.viewport()->mapFrom(&grid, cell));
    ASSERT_EQ(mouse.count(), 1);
    EXPECT_EQ(mouse.at(0).at(0).toInt(), 2);
    EXPECT_EQ(mouse.at(0).at(2).toInt(), cell.x());
    EXPECT_EQ(mouse.at(0).at(3).toInt(), cell.y());
    EXPECT_EQ(grid.SelectedBlock().Row2, 2);  // unchanged
    EXPECT_EQ(grid.ActiveRow(), 1);

    // a right click on a heading is a notice too
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(mouse.count(), 2);
    grid.CellAt(QPoint(mouse.at(1).at(2).toInt(), mouse.at(1).at(3).toInt()), row, col);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 1);
}

TEST_F(SpreadGridTest, ClipboardKeysAreLeftToTheWindow)
{
    QSignalSpy keys(&grid, &SpreadGrid::ClipboardKey);
    grid.setText(1, 1, "keep");
    grid.setActiveCell(1, 1);
    Key(Qt::Key_X, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(keys.count(), 3);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 1);
    EXPECT_EQ(keys.at(1).at(0).toInt(), 2);
    EXPECT_EQ(keys.at(2).at(0).toInt(), 3);
    EXPECT_EQ(grid.Text(1, 1), "keep");
}

}  // namespace
