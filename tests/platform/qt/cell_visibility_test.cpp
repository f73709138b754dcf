// Scrolling a grid to its current cell: the row after it comes into view
// with the least scrolling, a row above the top goes to the top, the last
// row and column scroll as far as they can, and a page of one row never
// scrolls the current row out of view.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/qt/cell_visibility.h"
#include "platform/qt/flex_grid.h"

using korvel::platform::EnsureCellVisible;
using korvel::platform::FlexGrid;

namespace {

struct Grid {
    FlexGrid grid;
    Grid(int width, int height)
    {
        grid.setRows(1000);
        grid.setCols(12);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.resize(width, height);
        grid.show();
        QApplication::processEvents();
    }
    void MoveTo(int top, int left, int row, int col)
    {
        grid.setTopRow(top);
        grid.setLeftCol(left);
        grid.setRow(row);
        grid.setCol(col);
        QApplication::processEvents();
        EnsureCellVisible(grid);
        QApplication::processEvents();
    }
};

TEST(CellVisibility, TheRowAfterTheCurrentOneComesIntoViewWithTheLeastScrolling)
{
    Grid g(500, 300);
    for (int row : {200, 600, 998}) {
        g.MoveTo(1, 1, row, 1);
        EXPECT_TRUE(g.grid.RowIsVisible(row)) << row;
        EXPECT_TRUE(g.grid.RowIsVisible(row + 1)) << row;
        // One row less scrolled would hide the row after the current one.
        g.grid.setTopRow(g.grid.TopRow() - 1);
        EXPECT_FALSE(g.grid.RowIsVisible(row + 1)) << row;
    }
}

TEST(CellVisibility, RowsAndColumnsOutsideTheViewScrollToIt)
{
    struct Case {
        const char* name;
        int top, left, row, col;
        int expectedTop, expectedLeft;  // -1: not fixed, only the cell in view
    };
    const Case cases[] = {
        {"a row already in view", 1, 1, 3, 2, 1, -1},
        {"above the top row", 500, 1, 100, 1, 100, 1},
        {"left of the left column", 1, 8, 5, 3, 1, 3},
        {"the last row", 1, 1, 999, 1, -1, 1},
        {"the last column", 1, 1, 5, 11, 1, -1},
    };
    Grid g(300, 300);
    for (const Case& c : cases) {
        g.MoveTo(c.top, c.left, c.row, c.col);
        EXPECT_TRUE(g.grid.RowIsVisible(c.row)) << c.name;
        EXPECT_TRUE(g.grid.ColIsVisible(c.col)) << c.name;
        if (c.expectedTop >= 0) EXPECT_EQ(g.grid.TopRow(), c.expectedTop) << c.name;
        if (c.expectedLeft >= 0) EXPECT_EQ(g.grid.LeftCol(), c.expectedLeft) << c.name;
    }
}

TEST(CellVisibility, APageOfOneRowKeepsTheCurrentRowInView)
{
    Grid g(500, 300);
    g.grid.resize(500, g.grid.RowHeight(0) + g.grid.RowHeight(1) + 8);
    QApplication::processEvents();
    g.MoveTo(1, 1, 50, 1);
    EXPECT_LE(g.grid.TopRow(), 50);
    EXPECT_GE(g.grid.TopRow(), 49);
}

}  // namespace
