// The node form driven as a user drives it: loading, typing, keys, clipboard,
// rows, add and assign, closing and saving, and the redraw.
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "input_form_fixture.h"
#include "support/user_click.h"
#include "ui/input/InpCONT.h"
#include "ui/input/InpNODE.h"
#include "ui/input/node_rules.h"

using namespace input_test;
namespace core = korvel::core;
using korvel::ui::Answer;

namespace {

// Shared base for the tests below. grid(), cell() and ClickCell() all work on the form member,
// which OpenNode sets. A test that opens its form through Open directly leaves form null and has
// to go through Grid(f) instead.
class NodeForm : public InputFormTest {
protected:
    InpNODE* form = nullptr;

    // A test that expects loaded rows writes the work file before this call, because the cells are
    // read right after it.
    void OpenNode()
    {
        form = Open<InpNODE>();
        ASSERT_NE(form, nullptr);
    }
    FlexGrid& grid() { return Grid(form); }
    QString cell(int r, int c) { return grid().TextMatrix(r, c); }
    // A click on the middle of a cell where the user sees it.
    void ClickCell(int r, int c)
    {
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // grid widget itself. The cell has to be scrolled into view for its rectangle to lie where
        // a user could click.
        korvel::test::ClickAsUser(grid().viewport(), grid().visualRect(grid().model()->index(r, c)).center());
    }
    // The key goes to whichever widget holds the focus. With the grid focused it opens the current
    // cell, with the cell editor focused it writes the entry and moves on, so one helper serves
    // both halves of an edit.
    static void Enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
};

}  // namespace

TEST_F(NodeForm, LoadsItsWorkFileIntoTheGridWithCaptionsAndRowNumbers)
{
    // The blank before 6.5 is there on purpose: the loaded cell is expected as "6.5", so blanks
    // around a field are dropped. The text itself stays as written and is not turned into a
    // number.
    WriteBytes(WorkFile("NODE"), "1,0.0,0.0,1,1,1\r\n2, 6.5,0,0,0,0\r\n");
    OpenNode();
    EXPECT_EQ(form->windowTitle(), "節点データ");
    EXPECT_EQ(form->Frame[1]->title(), "節点 全データ");
    EXPECT_EQ(form->OK->text(), "再描画");
    EXPECT_EQ(form->CANCEL->text(), "閉じる");
    // 10000 rows are the heading row 0 plus data rows 1 to 9999. The 7 columns are the row-number
    // column 0 plus six data columns.
    EXPECT_EQ(grid().Rows(), 10000);
    EXPECT_EQ(grid().Cols(), 7);
    EXPECT_EQ(cell(0, 1), "節点番号");
    EXPECT_EQ(cell(0, 6), "θ      ");
    EXPECT_EQ(cell(1, 0), " 1");
    EXPECT_EQ(cell(9999, 0), " 9999");
    EXPECT_EQ(cell(2, 2), "6.5");
    EXPECT_EQ(cell(1, 4), "1");
    EXPECT_EQ(form->Tag(), "");
    // Filling the grid must not count as an edit, otherwise closing a form that was merely looked
    // at would try to save it.
    EXPECT_FALSE(form->Changed);
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_EQ(grid().Col(), 1);
    EXPECT_EQ(form->InputEditBox->text(), "1");
    EXPECT_TRUE(grid().hasFocus());
    EXPECT_EQ(core::ActiveInputForm(), form);
    EXPECT_TRUE(host.editMenuVisible);
    EXPECT_GE(view.offCalls, 1);
}

TEST_F(NodeForm, ColumnsFollowTheModel)
{
    // The eighth column needs a nonzero roller flag and a type other than 3: type 3 with flag 1
    // stays at 7 columns, while type 2 with flag 5 gets 8, so the flag is not compared with 1. The
    // heading of column 4 depends on the type alone in these cases.
    const struct {
        std::int16_t type;
        std::int16_t roller;
        int cols;
        const char* header4;
    } cases[] = {
        {1, 0, 7, "Ｕ      "}, {3, 1, 7, "Ｗ      "}, {1, 1, 8, "Ｕ      "}, {2, 5, 8, "Ｕ      "},
    };
    for (const auto& c : cases) {
        // The model is set before the form opens, because the columns are checked as they stand
        // right after opening.
        core::CurrentModel.AnalysisType = c.type;
        core::CurrentModel.InclinedRollerFlag = c.roller;
        InpNODE* f = Open<InpNODE>();
        EXPECT_EQ(Grid(f).Cols(), c.cols) << c.type << "/" << c.roller;
        EXPECT_EQ(Grid(f).TextMatrix(0, 4), c.header4) << c.type << "/" << c.roller;
        if (c.cols == 8) {
            EXPECT_EQ(Grid(f).TextMatrix(0, 7), "傾斜ﾛｰﾗ角度");
        }
        // The form is unloaded and pending events are run before the next case changes the model
        // and opens a form of its own.
        f->Unload();
        QApplication::processEvents();
    }
}

TEST_F(NodeForm, TypingReplacesTheCellAndEnterMovesRight)
{
    WriteBytes(WorkFile("NODE"), "1,12.5,3\r\n");
    OpenNode();
    GoTo(form, 1, 2);
    // The key is sent to the grid, yet it ends up in the cell editor. The editor starts with that
    // key alone, "7" and not "12.57", with the caret behind it so that typing can go on.
    QTest::keyClick(&grid(), Qt::Key_7);
    ASSERT_TRUE(form->InputBox->hasFocus());
    EXPECT_EQ(form->InputBox->text(), "7");
    EXPECT_EQ(form->InputBox->cursorPosition(), 1);
    EXPECT_EQ(form->InputEditBox->text(), "7");
    // A typed character marks the form changed at once, before the cell is written. Deleting
    // characters behaves differently and is noticed when the entry is written.
    EXPECT_TRUE(form->Changed);
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_EQ(cell(1, 2), "7");
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_EQ(grid().Col(), 3);
    EXPECT_TRUE(grid().hasFocus());
    // The edit line follows the current cell, so after the move to column 3 it shows that cell's
    // "3" and no longer the entry just written.
    EXPECT_EQ(form->InputEditBox->text(), "3");
}

TEST_F(NodeForm, AClickOnACellAndAKeyReplaceTheCellsText)
{
    WriteBytes(WorkFile("NODE"), "1,1,3\r\n2,12.5,3\r\n");
    OpenNode();
    ClickCell(1, 2);
    Type("0");
    EXPECT_EQ(form->InputBox->text(), "0");
    Enter();
    EXPECT_EQ(cell(1, 2), "0");

    // A cell being typed into and clicked again: the click writes the entry
    // and selects the cell, the next key replaces it.
    ClickCell(2, 3);
    Type("1");
    ClickCell(2, 3);
    EXPECT_EQ(cell(2, 3), "1");
    EXPECT_TRUE(grid().hasFocus());
    Type("0");
    EXPECT_EQ(form->InputBox->text(), "0");
    Enter();
    EXPECT_EQ(cell(2, 3), "0");

    // The edit line above the grid lays the cell's text over the cell; a
    // click back on the cell is a click on the cell.
    ClickCell(2, 2);
    korvel::test::ClickAsUser(form->InputEditBox, form->InputEditBox->rect().center());
    ASSERT_TRUE(form->InputEditBox->hasFocus());
    ClickCell(2, 2);
    EXPECT_TRUE(grid().hasFocus());
    EXPECT_EQ(cell(2, 2), "12.5");
    Type("7");
    EXPECT_EQ(form->InputBox->text(), "7");
    EXPECT_EQ(form->InputEditBox->text(), "7");
    Enter();
    EXPECT_EQ(cell(2, 2), "7");
    EXPECT_TRUE(form->Changed);
}

TEST_F(NodeForm, AClickInACellOpenedOnItsTextPlacesTheCaret)
{
    WriteBytes(WorkFile("NODE"), "1,12.5,3\r\n");
    OpenNode();
    ClickCell(1, 2);
    Enter();
    ASSERT_TRUE(form->InputBox->hasFocus());
    ASSERT_EQ(form->InputBox->selectedText(), "12.5");
    // A click right of the text: the caret at its end, nothing selected.
    korvel::test::ClickAsUser(form->InputBox, QPoint(form->InputBox->width() - 2, form->InputBox->height() / 2));
    EXPECT_TRUE(form->InputBox->hasFocus());
    EXPECT_FALSE(form->InputBox->hasSelectedText());
    // With the selection gone the key is added at the caret, so 12.5 becomes 12.53. Had the text
    // still been selected, the cell would now hold just 3.
    Type("3");
    EXPECT_EQ(form->InputBox->text(), "12.53");
    Enter();
    EXPECT_EQ(cell(1, 2), "12.53");
}

TEST_F(NodeForm, EnterOpensTheCellTextAndWritesItBackUnchanged)
{
    WriteBytes(WorkFile("NODE"), "1,12.5,3\r\n");
    OpenNode();
    GoTo(form, 1, 2);
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_EQ(form->InputBox->text(), "12.5");
    EXPECT_FALSE(form->Changed);
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_EQ(cell(1, 2), "12.5");
    EXPECT_EQ(grid().Col(), 3);
    // Writing back the same text leaves Changed false, so walking through cells with Enter does
    // not cause a save on closing.
    EXPECT_FALSE(form->Changed);
}

TEST_F(NodeForm, EnterOpensTheCellWithItsTextSelectedSoTheNextKeyReplacesIt)
{
    WriteBytes(WorkFile("NODE"), "1,12.5,3\r\n");
    OpenNode();
    GoTo(form, 1, 2);
    QTest::keyClick(&grid(), Qt::Key_Return);
    ASSERT_TRUE(form->InputBox->hasFocus());
    EXPECT_EQ(form->InputBox->selectedText(), "12.5");
    // Letters the column refuses leave the selection; the digit replaces it.
    QTest::keyClicks(form->InputBox, "ab");
    EXPECT_EQ(form->InputBox->text(), "12.5");
    QTest::keyClick(form->InputBox, Qt::Key_7);
    EXPECT_EQ(form->InputBox->text(), "7");
    EXPECT_EQ(form->InputEditBox->text(), "7");
    QTest::keyClick(form->InputBox, Qt::Key_8);
    EXPECT_EQ(form->InputBox->text(), "78");
    EXPECT_EQ(form->InputEditBox->text(), "78");
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_EQ(cell(1, 2), "78");
    EXPECT_TRUE(form->Changed);
    // Backspace on the selected text empties it, in the edit line too.
    GoTo(form, 1, 3);
    QTest::keyClick(&grid(), Qt::Key_Return);
    QTest::keyClick(form->InputBox, Qt::Key_Backspace);
    EXPECT_EQ(form->InputBox->text(), "");
    EXPECT_EQ(form->InputEditBox->text(), "");
    // A double click opens the text selected as well.
    GoTo(form, 1, 1);
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(grid().model()->index(1, 1)).center());
    ASSERT_TRUE(form->InputBox->hasFocus());
    EXPECT_EQ(form->InputBox->selectedText(), "1");
}

TEST_F(NodeForm, TabWritesTheCellAndMovesOnAndShiftTabMovesBack)
{
    WriteBytes(WorkFile("NODE"), "1,12.5,3\r\n");
    OpenNode();
    GoTo(form, 1, 2);
    QTest::keyClick(&grid(), Qt::Key_7);
    QTest::keyClick(form->InputBox, Qt::Key_Tab);
    EXPECT_EQ(cell(1, 2), "7");
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_EQ(grid().Col(), 3);
    EXPECT_TRUE(grid().hasFocus());
    EXPECT_EQ(form->InputEditBox->text(), "3");
    // Without an open edit Tab moves too; Shift+Tab goes back.
    QTest::keyClick(&grid(), Qt::Key_Tab);
    EXPECT_EQ(grid().Col(), 4);
    QTest::keyClick(&grid(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid().Col(), 3);
    EXPECT_TRUE(grid().hasFocus());
    // An edit written by Shift+Tab, then back to the last column of the row above.
    GoTo(form, 2, 1);
    QTest::keyClick(&grid(), Qt::Key_5);
    QTest::keyClick(form->InputBox, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(cell(2, 1), "5");
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_EQ(grid().Col(), 6);
    // The last column goes on to column one of the next row, as Enter does.
    QTest::keyClick(&grid(), Qt::Key_Tab);
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 1);
    // From the edit line above the grid as well.
    GoTo(form, 1, 2);
    form->InputEditBox->setFocus();
    // The cell holds the 7 written at the start of this test. The edit line adds to the text where
    // a key on the grid would replace it, hence 79.
    QTest::keyClicks(form->InputEditBox, "9");
    QTest::keyClick(form->InputEditBox, Qt::Key_Tab);
    EXPECT_EQ(cell(1, 2), "79");
    EXPECT_EQ(grid().Col(), 3);
    EXPECT_TRUE(grid().hasFocus());
}

TEST_F(NodeForm, EnterInTheLastColumnGoesToColumnOneOfTheNextRow)
{
    OpenNode();
    GoTo(form, 4, 6);
    QTest::keyClick(&grid(), Qt::Key_1);
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_EQ(grid().Row(), 5);
    EXPECT_EQ(grid().Col(), 1);
    // Row 9999 is the last row, so there is no next row to go to. The entry is still written and
    // the cursor wraps to column 1 of the same row.
    GoTo(form, 9999, 6);
    QTest::keyClick(&grid(), Qt::Key_1);
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_EQ(grid().Row(), 9999);
    EXPECT_EQ(grid().Col(), 1);
    EXPECT_EQ(cell(9999, 6), "1");
}

TEST_F(NodeForm, ColumnClassAndLengthGovernTyping)
{
    OpenNode();
    GoTo(form, 1, 1);
    QTest::keyClick(&grid(), Qt::Key_Minus);  // refused in the node-number column
    // A refused first key must not open the editor at all. An editor opened on nothing would
    // replace the cell with empty text when it is left.
    EXPECT_FALSE(form->InputBox->hasFocus());
    EXPECT_FALSE(form->Changed);
    // The node-number column takes five characters, so the sixth digit is dropped and 12345
    // remains, in the editor and in the edit line alike.
    Type("123456");
    EXPECT_EQ(form->InputBox->text(), "12345");
    EXPECT_EQ(form->InputEditBox->text(), "12345");
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "12345");

    GoTo(form, 1, 2);
    // Typing in a coordinate column is filtered character by character, not by whether the whole
    // makes a number. "1-.2-e" can therefore be typed here and is refused later by the row check
    // when the form closes.
    Type("1-.2-e");
    EXPECT_EQ(form->InputBox->text(), "1-.2-e");
    QTest::keyClicks(form->InputBox, "x");
    EXPECT_EQ(form->InputBox->text(), "1-.2-e");
    // Escape is no character: it ends the edit and the cell keeps its text.
    QTest::keyClick(form->InputBox, Qt::Key_Escape);
    EXPECT_FALSE(form->Editing);
    EXPECT_EQ(cell(1, 2), "");
}

TEST_F(NodeForm, ArrowKeysAtTheEdgeOfTheTextMoveToTheNeighbouringCell)
{
    WriteBytes(WorkFile("NODE"), "1,2,3\r\n4,5,6\r\n");
    OpenNode();
    GoTo(form, 2, 1);
    QTest::keyClick(&grid(), Qt::Key_Return);  // open "4", selected
    QTest::keyClick(form->InputBox, Qt::Key_End);  // caret at its end
    QTest::keyClick(form->InputBox, Qt::Key_Left);  // caret to the start: the key stays in the box
    EXPECT_TRUE(form->InputBox->hasFocus());
    QTest::keyClick(form->InputBox, Qt::Key_Left);  // at the start: to column 0
    EXPECT_EQ(grid().Col(), 0);
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(cell(2, 1), "4");
    // The entry goes to the cell the edit was opened on, not to the one the cursor has moved to.
    // Otherwise the "4" would replace the row number in column 0.
    EXPECT_EQ(cell(2, 0), " 2");

    GoTo(form, 1, 2);
    QTest::keyClick(&grid(), Qt::Key_9);
    QTest::keyClick(form->InputBox, Qt::Key_Right);  // caret at the end: to column 3
    EXPECT_EQ(grid().Col(), 3);
    EXPECT_EQ(cell(1, 2), "9");
    QTest::keyClick(&grid(), Qt::Key_8);
    QTest::keyClick(form->InputBox, Qt::Key_Down);
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 3);
    EXPECT_EQ(cell(1, 3), "8");
    QTest::keyClick(&grid(), Qt::Key_Return);
    // Up and Down leave the cell wherever the caret stands. Left and Right do so when the caret is
    // already at that end of the text.
    QTest::keyClick(form->InputBox, Qt::Key_Up);
    EXPECT_EQ(grid().Row(), 1);

    GoTo(form, 1, 2);
    QTest::keyClick(&grid(), Qt::Key_Return);
    QTest::keyClick(form->InputBox, Qt::Key_Up);  // row 1: nothing to move to
    EXPECT_TRUE(form->InputBox->hasFocus());
    GoTo(form, 1, 6);
    QTest::keyClick(&grid(), Qt::Key_1);
    QTest::keyClick(form->InputBox, Qt::Key_Right);  // last column
    EXPECT_TRUE(form->InputBox->hasFocus());
}

TEST_F(NodeForm, ScrollingWritesTheOpenEdit)
{
    OpenNode();
    GoTo(form, 3, 2);
    Type("42");
    ASSERT_TRUE(form->Editing);
    // The editor lies over its cell, so after a scroll it would cover a different row. The edit is
    // therefore closed and its text stored in row 3, where it was begun.
    grid().verticalScrollBar()->setValue(grid().verticalScrollBar()->value() + 20);
    EXPECT_FALSE(form->Editing);
    EXPECT_EQ(cell(3, 2), "42");
}

TEST_F(NodeForm, ClickingAButtonWritesTheEditAndTheEditLineKeepsItOpen)
{
    OpenNode();
    GoTo(form, 2, 2);
    QTest::keyClicks(&grid(), "5");
    QTest::mouseClick(form->InputEditBox, Qt::LeftButton);
    EXPECT_TRUE(form->InputEditBox->hasFocus());
    EXPECT_TRUE(form->Editing);
    // Going from the cell editor to the edit line is not leaving the edit: the cell is still
    // unwritten here. Both boxes show one and the same entry, so the 6 typed in the line follows
    // the 5 typed in the cell.
    EXPECT_EQ(cell(2, 2), "");
    QTest::keyClicks(form->InputEditBox, "6");
    EXPECT_EQ(form->InputBox->text(), "56");
    form->DummyFocus->setFocus();  // the edit line always writes when left
    EXPECT_EQ(cell(2, 2), "56");
}

TEST_F(NodeForm, CopiesABlockAsTabsAndCarriageReturns)
{
    WriteBytes(WorkFile("NODE"), "1,0,0\r\n2,1,2\r\n3,3,4\r\n");
    OpenNode();
    GoTo(form, 2, 2);
    // The block runs from the current cell (2,2) to (3,3). Its columns are joined by tabs and its
    // rows by a single carriage return, with no separator after the last row.
    grid().setRowSel(3);
    grid().setColSel(3);
    QTest::keyClick(&grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1\t2\r3\t4");
    EXPECT_FALSE(form->Changed);
    form->mnuCopy_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "1\t2\r3\t4");
}

TEST_F(NodeForm, PastesCrLfAndCrLfText)
{
    // One text for each kind of row end. CR followed by LF has to count as one row end: taken as
    // two, it would put 9 and 10 in row 4 and leave row 3 blank.
    for (const QString& text : {QString("7\t8\r9\t10"), QString("7\t8\n9\t10\n"), QString("7\t8\r\n9\t10\r\n")}) {
        InpNODE* f = Open<InpNODE>();
        QApplication::clipboard()->setText(text);
        GoTo(f, 2, 2);
        QTest::keyClick(&Grid(f), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Grid(f).TextMatrix(2, 2), "7");
        EXPECT_EQ(Grid(f).TextMatrix(2, 3), "8");
        EXPECT_EQ(Grid(f).TextMatrix(3, 2), "9");
        EXPECT_EQ(Grid(f).TextMatrix(3, 3), "10");
        EXPECT_EQ(Grid(f).TextMatrix(4, 2), "");
        EXPECT_TRUE(f->Changed);
        f->Unload();
        QApplication::processEvents();
    }
}

TEST_F(NodeForm, CutCopiesAndEmptiesTheBlock)
{
    WriteBytes(WorkFile("NODE"), "1,1,2\r\n2,3,4\r\n");
    OpenNode();
    GoTo(form, 1, 2);
    grid().setRowSel(2);
    grid().setColSel(3);
    form->mnuCut_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "1\t2\r3\t4");
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_EQ(cell(2, 3), "");
    // Column 1 lies outside the block of rows 1 to 2 and columns 2 to 3, so the node number
    // survives the cut.
    EXPECT_EQ(cell(2, 1), "2");
    EXPECT_TRUE(form->Changed);
}

TEST_F(NodeForm, InsertAndDeleteRowsKeep9999Rows)
{
    std::string lines;
    // Each node number equals its row number, so the cells of column 1 show directly how far the
    // rows have moved.
    for (int i = 1; i <= 10; ++i) lines += std::to_string(i) + ",0,0\r\n";
    WriteBytes(WorkFile("NODE"), lines);
    OpenNode();
    GoTo(form, 5, 1);
    // The empty row goes in at row 5 and the rows from there move down by one, so node 5 is found
    // in row 6 and node 10 in row 11. The grid keeps its size, and the row numbers in column 0
    // stay with the positions, not with the data.
    form->mnuAddLine_Click();
    EXPECT_EQ(grid().Rows(), 10000);
    EXPECT_EQ(cell(5, 1), "");
    EXPECT_EQ(cell(6, 1), "5");
    EXPECT_EQ(cell(11, 1), "10");
    EXPECT_EQ(cell(6, 0), " 6");
    EXPECT_EQ(cell(9999, 0), " 9999");
    EXPECT_TRUE(form->Changed);

    // Rows 7 back to 4 selected: rows 4 to 7 go, four empty rows come at the end.
    GoTo(form, 7, 1);
    grid().setRowSel(4);
    // The selection runs upwards, from current row 7 to row 4, so the two ends have to be put in
    // order first. Rows 4 to 7 hold node 4, the inserted blank, 5 and 6. With them gone, node 7
    // stands in row 4 and node 10 in row 7.
    form->mnuDelLine_Click();
    EXPECT_EQ(grid().Rows(), 10000);
    EXPECT_EQ(cell(3, 1), "3");
    EXPECT_EQ(cell(4, 1), "7");
    EXPECT_EQ(cell(7, 1), "10");
    EXPECT_EQ(cell(8, 1), "");
    EXPECT_EQ(cell(4, 0), " 4");
    EXPECT_EQ(cell(9999, 0), " 9999");
}

TEST_F(NodeForm, AddAndAssignGoThroughTheDialog)
{
    WriteBytes(WorkFile("NODE"), "1,1,0\r\n2,,0\r\n3,2.25,0\r\n");
    OpenNode();
    GoTo(form, 1, 2);
    grid().setRowSel(3);
    AnswerAddNum("0.5");
    // An empty cell counts as zero when adding: 1 becomes 1.5, the blank becomes 0.5 and 2.25
    // becomes 2.75.
    form->mnuAdd_Click();
    EXPECT_EQ(cell(1, 2), "1.5");
    EXPECT_EQ(cell(2, 2), "0.5");
    EXPECT_EQ(cell(3, 2), "2.75");
    EXPECT_EQ(form->Tag(), "");
    EXPECT_TRUE(form->Changed);

    GoTo(form, 1, 3);
    grid().setRowSel(3);
    AnswerAddNum("12");
    form->mnuInp_Click();
    EXPECT_EQ(cell(1, 3), "12");
    EXPECT_EQ(cell(3, 3), "12");

    // Changed is cleared so that the two dismissed dialogs can be seen to leave it alone. Had
    // either been applied, the 12 in row 2 would have become 9 by assigning or 21 by adding.
    form->Changed = false;
    AnswerAddNum("9", "cancel");
    form->mnuInp_Click();
    EXPECT_EQ(cell(2, 3), "12");
    EXPECT_FALSE(form->Changed);
    EXPECT_EQ(form->Tag(), "");

    AnswerAddNum("9", "close");
    form->mnuAdd_Click();
    EXPECT_EQ(cell(2, 3), "12");
    EXPECT_FALSE(form->Changed);

    AnswerAddNum("");  // an empty answer empties the block
    form->mnuInp_Click();
    EXPECT_EQ(cell(1, 3), "");
    EXPECT_EQ(cell(3, 3), "");
    EXPECT_TRUE(form->Changed);
}

TEST_F(NodeForm, ForcedSaveWritesTheWorkFileByteForByte)
{
    // The blanks after the commas tell an untouched file from a rewritten one, since saving writes
    // the fields without them.
    WriteBytes(WorkFile("NODE"), "1, 0.0, 5\r\n");
    OpenNode();
    EXPECT_EQ(cell(1, 2), "0.0");
    // A card that means what the stored one means is not written again.
    form->Changed = true;
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("NODE")), "1, 0.0, 5\r\n");
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_TRUE(view.draws.empty());
    // A changed one is written with the cells as they stand.
    grid().setTextMatrix(1, 3, "6");
    form->Changed = true;
    EXPECT_TRUE(form->CloseForm());
    // "0.0" is written as the text that was loaded, not as 0. The row came in with three fields
    // and goes out with three, although the grid has six data columns.
    EXPECT_EQ(ReadBytes(WorkFile("NODE")), "1,0.0,6\r\n");
    EXPECT_EQ(core::InputSaved, -1);
    EXPECT_FALSE(form->Changed);
    // The save redraws the input model window from the rows.
    ASSERT_EQ(view.draws.size(), 1u);
    EXPECT_EQ(view.draws[0], 1);
    // The flags are already set while the drawing runs, so the view sees them at -1 during the
    // call and not just afterwards.
    EXPECT_EQ(view.drawFlagsSeen[0], -1);
    // No input model window drew it: every drawing window reloads at its
    // next pass.
    EXPECT_EQ(core::DrawFlags, -1);
    // DrawFlags is a global that outlives the form, so it is put back to 0.
    core::DrawFlags = 0;
}

TEST_F(NodeForm, CloseFormSavesOnlyChangedDataAndFailsOnABadRow)
{
    WriteBytes(WorkFile("NODE"), "1,0,0\r\n");
    OpenNode();
    EXPECT_TRUE(form->CloseForm());  // unchanged: nothing written, nothing drawn
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_TRUE(view.draws.empty());

    SetCells(form, 3, {"3"});  // row 2 blank between two nodes
    form->Changed = true;
    // The reply is queued before the call that needs it, because the message is shown and answered
    // inside CloseForm.
    port.Queue(Answer::Ok);
    // A failed check puts the cursor on the offending cell, keeps Changed set and leaves the file
    // alone, so the user can correct the row and close again.
    EXPECT_FALSE(form->CloseForm());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "節点番号は省略できません！！！"
              "\r\n2 行目は空白です。データを入力するか、編集メニューの「行削除」でこの行を削除してください。");
    EXPECT_EQ(port.messages[0].title, "節点データ");
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 1);
    EXPECT_TRUE(form->Changed);
    EXPECT_EQ(ReadBytes(WorkFile("NODE")), "1,0,0\r\n");
}

TEST_F(NodeForm, AnEmptyGridDeletesTheWorkFile)
{
    WriteBytes(WorkFile("NODE"), "1,0,0\r\n");
    OpenNode();
    grid().setTextMatrix(1, 1, "");
    // A row counts as data through its node number. The 7 in column 2 has none, so closing gives
    // no message about blank rows: it succeeds, and the work file is removed because nothing is
    // left to store.
    SetCells(form, 5, {"", "7"});  // column 1 blank everywhere: no data rows
    form->Changed = true;
    EXPECT_TRUE(form->CloseForm());
    EXPECT_FALSE(std::filesystem::exists(WorkFile("NODE")));
    // Removing the file counts as a save just as writing it does.
    EXPECT_EQ(core::InputSaved, -1);
}

TEST_F(NodeForm, CloseButtonSavesRedrawsAndUnloads)
{
    OpenNode();
    // The guard turns null when the form is destroyed, which lets the test check for that without
    // touching the dead form.
    QPointer<InpNODE> guard(form);
    GoTo(form, 1, 1);
    Type("10");
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    QTest::mouseClick(form->CANCEL, Qt::LeftButton);
    Settle();
    EXPECT_TRUE(guard.isNull());
    // Only the node number was typed. The five empty cells of this new row are written as zeros.
    EXPECT_EQ(ReadBytes(WorkFile("NODE")), "10,0,0,0,0,0\r\n");
    // Saving redraws, and the close button redraws once more.
    EXPECT_EQ(view.draws.size(), 2u);
    EXPECT_EQ(core::OpenModelView.NodeCount, 1);
    EXPECT_EQ(core::OpenModelView.Nodes[1].Node, 10);
    EXPECT_FALSE(host.editMenuVisible);
    EXPECT_EQ(core::ActiveInputForm(), nullptr);
}

TEST_F(NodeForm, CloseButtonOnAnUnchangedFormRedrawsWithoutWriting)
{
    OpenNode();
    QPointer<InpNODE> guard(form);
    form->CANCEL->click();
    Settle();
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(std::filesystem::exists(WorkFile("NODE")));
    // One drawing, the close button's own. The second one seen after a changed form comes from the
    // save, which does not happen here.
    EXPECT_EQ(view.draws.size(), 1u);
}

TEST_F(NodeForm, CloseBoxSavesAndABadRowKeepsTheFormOpen)
{
    OpenNode();
    QPointer<InpNODE> guard(form);
    QMdiSubWindow* sub = host.area->subWindowList().front();
    // Node number 0 is out of range, unlike a blank one, which gets a different message.
    SetCells(form, 1, {"0"});
    form->Changed = true;
    port.Queue(Answer::Ok);
    sub->close();
    Settle();
    ASSERT_FALSE(guard.isNull());
    EXPECT_EQ(port.messages.back().text, "節点番号が入力範囲外です！！！");
    SetCells(form, 1, {"1"});
    // Changed is still set from before the refused close, so this second attempt saves without the
    // test setting it again.
    sub->close();
    Settle();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(ReadBytes(WorkFile("NODE")), "1,0,0,0,0,0\r\n");
}

TEST_F(NodeForm, RedrawBuildsOneViewEntryPerRow)
{
    // The flag has to be on before the form opens, because the roller angle in the seventh field
    // needs the extra column.
    core::CurrentModel.InclinedRollerFlag = 1;
    // Row 1 leaves its third code empty, which is read as 0 and gives "110". Row 2 has codes 4, 4,
    // 0 and angle 30. Row 3 stops after its coordinates and repeats node 10.
    WriteBytes(WorkFile("NODE"), "10,0,0,1,1,,0\r\n20,6,0,4,4,0,30\r\n10,3,4\r\n");
    OpenNode();
    form->OK_Click();
    ASSERT_EQ(core::OpenModelView.NodeCount, 3);
    // Entries are counted from 1, so three nodes need a list of four. XY is indexed from 1 in the
    // same way, with column 2 in XY[1] and column 3 in XY[2].
    ASSERT_EQ(core::OpenModelView.Nodes.size(), 4u);
    EXPECT_EQ(core::OpenModelView.Nodes[1].Node, 10);
    EXPECT_EQ(core::OpenModelView.Nodes[1].Code, "110");
    EXPECT_EQ(core::OpenModelView.Nodes[2].Code, "440");
    EXPECT_DOUBLE_EQ(core::OpenModelView.Nodes[2].XY[1], 6.0);
    EXPECT_DOUBLE_EQ(core::OpenModelView.Nodes[2].RollerAngle, 30.0);
    EXPECT_EQ(core::OpenModelView.Nodes[3].Node, 10);  // a repeated number is kept
    EXPECT_DOUBLE_EQ(core::OpenModelView.Nodes[3].XY[2], 4.0);
    EXPECT_EQ(view.windowsShown, 1);
    EXPECT_EQ(view.draws, std::vector<int>{1});
}

TEST_F(NodeForm, RedrawStopsAtABadRowWithAnEmptyList)
{
    WriteBytes(WorkFile("NODE"), "1,0,0\r\n2,0,0,5\r\n");
    OpenNode();
    port.Queue(Answer::Ok);
    form->OK_Click();
    EXPECT_EQ(port.messages.back().text, "０：自由　１：拘束　２：バネ支持  のみ入力可能です！！！");
    // Row 1 was good, but no partial list is kept: the count is 0. The model window is still
    // brought up, yet nothing is drawn in it.
    EXPECT_EQ(core::OpenModelView.NodeCount, 0);
    EXPECT_EQ(view.windowsShown, 1);
    EXPECT_TRUE(view.draws.empty());
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 4);
}

// The explanation offers code 4 for plane frames: a frame whose control data
// have no inclined rollers says where they are switched on, and takes 4 once
// they are.
TEST_F(NodeForm, CodeFourSaysItNeedsInclinedRollersInTheControlDataAndIsTakenOnceTheyAreOn)
{
    WriteBytes(WorkFile("NODE"), "1,0,0,1,1,1\r\n2,6,0,0,1,0\r\n");
    WriteBytes(WorkFile("CONT"), "1,1,0,0\r\n");
    core::CurrentModel.LoadCaseCount = 1;
    OpenNode();
    GoTo(form, 2, 4);
    Type("4");
    port.Queue(Answer::Ok);
    // The edit is still open at this point, so CloseForm has to take the typed 4 into the cell
    // before it can check the row.
    EXPECT_FALSE(form->CloseForm());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text,
              "４：傾斜ﾛｰﾗ支持は、コントロールの「傾斜ローラの有無」を「1：有り」にすると入力できます！！！");
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 4);
    EXPECT_EQ(ReadBytes(WorkFile("NODE")), "1,0,0,1,1,1\r\n2,6,0,0,1,0\r\n");

    // 傾斜ローラの有無 set to 1：有り in the control form.
    auto* control = Open<InpCONT>();
    ASSERT_NE(control, nullptr);
    control->Combo1[3]->setCurrentIndex(control->Combo1[3]->findText(QStringLiteral("1：有り")));
    EXPECT_EQ(core::CurrentModel.InclinedRollerFlag, 1);
    // The earlier refusal is cleared away, so an empty list afterwards proves that the second
    // close raised no message.
    port.messages.clear();
    EXPECT_TRUE(form->CloseForm());
    EXPECT_TRUE(port.messages.empty());
    // The row keeps its six fields: switching the rollers on changes what the check accepts, not
    // the columns of the form already open.
    EXPECT_EQ(ReadBytes(WorkFile("NODE")), "1,0,0,1,1,1\r\n2,6,0,4,1,0\r\n");
}

TEST_F(NodeForm, RightClickPopsUpTheEditMenu)
{
    OpenNode();
    const QPoint at = grid().visualRect(grid().gridModel()->index(3, 2)).center();
    QTest::mouseClick(grid().viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(host.popups, 1);
    // Under the pointer, not a heading row lower.
    EXPECT_EQ(host.popupAt, grid().viewport()->mapToGlobal(at));
}

TEST_F(NodeForm, EachFormOpensFurtherDownInsideTheMainWindow)
{
    InpNODE* first = Open<InpNODE>();
    const QPoint a = core::FormFrame(*first).pos();
    // These offsets are shared by the forms. Opening the first leaves them at 100 and 250, and the
    // second form has to appear further right and further down.
    EXPECT_EQ(core::InputFormOffsetX, 100);
    EXPECT_EQ(core::InputFormOffsetY, 250);
    InpNODE* second = Open<InpNODE>();
    const QPoint b = core::FormFrame(*second).pos();
    EXPECT_GT(b.x(), a.x());
    EXPECT_GT(b.y(), a.y());
    const QSize inner = host.area->viewport()->size();
    // Stepping downwards must not push a form out of the main window, so the frame's lower edge is
    // held against the visible height of the area.
    EXPECT_LE(core::FormFrame(*second).geometry().bottom(), inner.height());
}

// --- Mended faults ------------------------------------------------------------------------

TEST_F(NodeForm, DeletingCharactersMarksTheFormChanged)
{
    WriteBytes(WorkFile("NODE"), "1,12.5,0\r\n");
    OpenNode();
    GoTo(form, 1, 2);
    QTest::keyClick(&grid(), Qt::Key_Return);
    QTest::keyClick(form->InputBox, Qt::Key_End);  // the opened text is selected: caret to its end
    QTest::keyClick(form->InputBox, Qt::Key_Backspace);
    // Backspace does not set the mark by itself. The entry is compared with the cell when it is
    // written: "12." differs from "12.5", and that sets it.
    EXPECT_FALSE(form->Changed);
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_EQ(cell(1, 2), "12.");
    EXPECT_TRUE(form->Changed);
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("NODE")), "1,12.,0\r\n");
}

TEST_F(NodeForm, EditCommandsCommitTheOpenEditIntoItsOwnRowFirst)
{
    WriteBytes(WorkFile("NODE"), "1,0,0\r\n2,0,0\r\n3,0,0\r\n");
    OpenNode();
    GoTo(form, 2, 2);
    Type("77");
    ASSERT_TRUE(form->Editing);
    form->mnuAddLine_Click();  // the open edit goes into row 2 before the rows move
    EXPECT_FALSE(form->Editing);
    EXPECT_TRUE(grid().hasFocus());
    // The 77 was stored in row 2 first, then the insertion pushed that row down. Row 2 is now the
    // new blank one and node 2 stands in row 3 with its 77.
    EXPECT_EQ(cell(2, 2), "");
    EXPECT_EQ(cell(3, 2), "77");
    EXPECT_EQ(cell(3, 1), "2");

    GoTo(form, 3, 3);
    QTest::keyClicks(&grid(), "5");
    // Row 3 still holds node 2 after the insertion. The 5 is stored there and goes with the
    // deleted row, and node 3 moves up with its own 0. Stored after the deletion, the 5 would have
    // landed in node 3.
    form->mnuDelLine_Click();
    EXPECT_EQ(cell(3, 1), "3");
    EXPECT_EQ(cell(3, 3), "0");
}

TEST_F(NodeForm, PasteIntoTheOpenEditorStaysInTheEditor)
{
    OpenNode();
    QApplication::clipboard()->setText("34");
    GoTo(form, 2, 2);
    QTest::keyClicks(&grid(), "1");
    // With the editor focused, the clipboard goes in at the caret as plain text, so 1 followed by
    // 34 gives 134. It is not spread over the cells as a paste on the grid is.
    QTest::keyClick(form->InputBox, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->InputBox->text(), "134");
    EXPECT_EQ(cell(2, 3), "");
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_EQ(cell(2, 2), "134");
}

TEST_F(NodeForm, CopyAndCutInATextBoxWorkOnTheBlock)
{
    WriteBytes(WorkFile("NODE"), "1,5,6\r\n");
    OpenNode();
    GoTo(form, 1, 2);
    grid().setColSel(3);
    QTest::mouseClick(form->InputEditBox, Qt::LeftButton);
    ASSERT_TRUE(form->InputEditBox->hasFocus());
    // The edit line shows just the 5 of the current cell, but the command takes the selected
    // block, hence both values with a tab between them.
    QTest::keyClick(form->InputEditBox, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "5\t6");
    QTest::keyClick(form->InputEditBox, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_EQ(cell(1, 3), "");
    EXPECT_TRUE(grid().hasFocus());
}

TEST_F(NodeForm, BadCellTextsFailTheRowCheck)
{
    // Column 1 takes whole numbers, so 1.5 fails there, and 1e5 fails in code column 4, while
    // exponents pass in coordinate columns 2 and 3. A comma separates the fields of the work file,
    // so one inside a cell would split it in two when loaded again.
    const struct {
        QString text;
        int col;
        const char* message;
    } cases[] = {
        {"1,5", 2, "「,」と「%」は入力できません！！！"},
        {"5%", 3, "「,」と「%」は入力できません！！！"},
        {"1.2.3", 2, "数値を正しく入力してください！！！"},
        {"1-.2-e", 2, "数値を正しく入力してください！！！"},
        {"1.5", 1, "数値を正しく入力してください！！！"},
        {"1e5", 4, "数値を正しく入力してください！！！"},
    };
    OpenNode();
    for (const auto& c : cases) {
        // The whole row is restored for each case, so the cell changed next is the one bad cell
        // and the cursor column can be checked against it.
        SetCells(form, 1, {"1", "0", "0", "0", "0", "0"});
        // The text is put straight into the grid, past the filter on typed keys, so the row check
        // has to catch it by itself.
        grid().setTextMatrix(1, c.col, c.text);
        form->Changed = true;
        port.Queue(Answer::Ok);
        EXPECT_FALSE(form->CloseForm()) << c.text.toStdString();
        EXPECT_EQ(port.messages.back().text, c.message) << c.text.toStdString();
        EXPECT_EQ(grid().Col(), c.col) << c.text.toStdString();
    }
    SetCells(form, 1, {"1", "-1.5E-3", "2e+1", "0", "0", "0"});
    EXPECT_TRUE(form->CloseForm());
}

TEST_F(NodeForm, InsertRowIsRefusedWhenTheLastRowHoldsText)
{
    OpenNode();
    // The grid has a fixed number of rows, so an insertion pushes the last one out. Text in row
    // 9999 would be lost, and the command is refused instead.
    grid().setTextMatrix(9999, 3, "4");
    form->Changed = false;
    GoTo(form, 5, 1);
    port.Queue(Answer::Ok);
    form->mnuAddLine_Click();
    EXPECT_EQ(port.messages.back().text, "最終行（9999行目）にデータがあるため、行を挿入できません！！！");
    EXPECT_EQ(cell(9999, 3), "4");
    EXPECT_FALSE(form->Changed);
}

TEST_F(NodeForm, AWorkFileLargerThanTheGridIsNotOpened)
{
    std::string lines;
    // 10000 rows are one more than the 9999 the grid can hold.
    for (int i = 1; i <= 10000; ++i) lines += std::to_string(i) + ",0,0\r\n";
    WriteBytes(WorkFile("NODE"), lines);
    port.Queue(Answer::Ok);
    // The form is built by hand here because the refusal is already known once the constructor
    // returns, before there is a window. The reply is queued ahead of it for the same reason.
    auto* f = new InpNODE;
    QPointer<InpNODE> guard(f);
    EXPECT_TRUE(f->Refused());
    QMdiSubWindow* sub = host.area->addSubWindow(f);
    // Closing the subwindow has to destroy it together with the form inside, which is what the
    // guard and the empty window list check below.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    host.area->setActiveSubWindow(sub);
    Settle();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(host.area->subWindowList().empty());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].title, "節点データ");
    // The file is left whole. Loading the first 9999 rows and saving them later would have lost
    // the last node.
    EXPECT_EQ(ReadBytes(WorkFile("NODE")), lines);
    EXPECT_EQ(core::ActiveInputForm(), nullptr);
}

TEST_F(NodeForm, TheEditLineNeverEmptiesACellAfterAButtonClick)
{
    WriteBytes(WorkFile("NODE"), "1,5,6\r\n");
    OpenNode();
    GoTo(form, 1, 2);
    QTest::keyClicks(&grid(), "7");
    form->DummyFocus->setFocus();  // a button takes the focus: the edit is written, the editor parked
    EXPECT_EQ(cell(1, 2), "7");
    // The edit line starts a new edit on the cell's present text, so leaving it again writes the 7
    // back and not the empty text of a parked editor.
    QTest::mouseClick(form->InputEditBox, Qt::LeftButton);
    EXPECT_EQ(form->InputBox->text(), "7");
    form->DummyFocus->setFocus();
    EXPECT_EQ(cell(1, 2), "7");
    EXPECT_EQ(cell(1, 3), "6");
}

TEST_F(NodeForm, TheRowNumberColumnIsNeverWrittenByAnEdit)
{
    OpenNode();
    GoTo(form, 2, 1);
    QTest::keyClick(&grid(), Qt::Key_Return);
    // The cell is empty, so the caret is already at the start and a single Left leads to column 0.
    QTest::keyClick(form->InputBox, Qt::Key_Left);
    ASSERT_EQ(grid().Col(), 0);
    QTest::mouseClick(form->InputEditBox, Qt::LeftButton);
    // The edit line can be typed into while the cursor stands in column 0, but leaving it must
    // drop the entry, or the 9 would end up in the row number.
    QTest::keyClicks(form->InputEditBox, "9");
    form->DummyFocus->setFocus();
    EXPECT_EQ(cell(2, 0), " 2");
}

TEST_F(NodeForm, AssignCommitsTheOpenEditAndLeavesTheRowNumbersAlone)
{
    WriteBytes(WorkFile("NODE"), "1,0,0\r\n2,0,0\r\n");
    OpenNode();
    GoTo(form, 1, 3);
    Type("8");
    ASSERT_TRUE(form->Editing);
    AnswerAddNum("3");
    form->mnuInp_Click();
    EXPECT_EQ(cell(1, 3), "3");  // the edit was written first, then assigned over
    EXPECT_FALSE(form->Editing);

    // A block that reaches into the row-number column writes only data cells.
    GoTo(form, 2, 0);
    grid().setColSel(2);
    AnswerAddNum("5");
    // The block covers columns 0 to 2 of row 2. The node number goes from 2 to 7 and column 2 from
    // 0 to 5, while column 0 keeps its " 2".
    form->mnuAdd_Click();
    EXPECT_EQ(cell(2, 0), " 2");
    EXPECT_EQ(cell(2, 1), "7");
    EXPECT_EQ(cell(2, 2), "5");
}

// A paste that starts below row 1 leaves blank rows above it: the refusal
// names the first of them and the way out, and once they are deleted the
// form is left with the pasted rows.
TEST_F(NodeForm, ABlankRowAboveAPasteIsNamedWithTheWayOut)
{
    OpenNode();
    QApplication::clipboard()->setText("1\t0\t0\t1\t1\t1\r\n2\t6\t0\t1\t1\t1\r\n");
    // The two pasted rows land in rows 4 and 5, which leaves rows 1 to 3 blank above them.
    GoTo(form, 4, 1);
    QTest::keyClick(&grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(5, 2), "6");
    port.Queue(Answer::Ok);
    EXPECT_FALSE(form->CloseForm());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "節点番号は省略できません！！！\r\n1 行目は空白です。データを入力するか、"
                                     "編集メニューの「行削除」でこの行を削除してください。");
    EXPECT_EQ(grid().Row(), 1);
    // Three blank rows, and each deletion brings the next one up to row 1, so the same row is
    // deleted three times.
    for (int i = 0; i < 3; ++i) {
        GoTo(form, 1, 1);
        form->mnuDelLine_Click();
    }
    EXPECT_EQ(cell(1, 1), "1");
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(ReadBytes(WorkFile("NODE")), "1,0,0,1,1,1\r\n2,6,0,1,1,1\r\n");
}

// Delete empties the selected cells, as the Edit menu's cut does without
// the clipboard; the row numbers stay.
TEST_F(NodeForm, DeleteEmptiesTheSelectedCells)
{
    WriteBytes(WorkFile("NODE"), "1,1,2\r\n2,3,4\r\n");
    OpenNode();
    // Known text is placed on the clipboard first, to show that Delete leaves it alone where cut
    // would have replaced it.
    QApplication::clipboard()->setText("kept");
    GoTo(form, 1, 2);
    grid().setRowSel(2);
    grid().setColSel(3);
    QTest::keyClick(&grid(), Qt::Key_Delete);
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_EQ(cell(2, 3), "");
    EXPECT_EQ(cell(2, 1), "2");
    EXPECT_EQ(cell(2, 0).trimmed(), "2");
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    EXPECT_TRUE(form->Changed);
}

// Escape in a cell edit: the cell keeps its text, and a click elsewhere
// stores nothing.
TEST_F(NodeForm, EscapeInACellEditRestoresTheCell)
{
    WriteBytes(WorkFile("NODE"), "1,1.5,2\r\n");
    OpenNode();
    GoTo(form, 1, 2);
    Enter();  // opens the cell on its own text
    ASSERT_TRUE(form->InputBox->isVisible());
    // The cell was opened with its text selected, so this key has already replaced 1.5 by 0 in the
    // editor when Escape throws the entry away.
    QTest::keyClicks(form->InputBox, "0");
    QTest::keyClick(form->InputBox, Qt::Key_Escape);
    EXPECT_FALSE(form->InputBox->isVisible());
    EXPECT_EQ(cell(1, 2), "1.5");
    // A click on another cell writes an edit that is still open. Nothing may be left over from the
    // one that Escape ended.
    ClickCell(1, 3);
    EXPECT_EQ(cell(1, 2), "1.5");
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("NODE")), "1,1.5,2\r\n");
}

// A form of more nodes than the analysis takes is kept in the model being
// edited, and its leaving says that such a model cannot be analysed and that
// the model file changes only when it is saved.
// In a model of 2,640 nodes, Ctrl+End goes to the last node, the edit line
// showing its cell; Ctrl+Home back to the first.
TEST_F(NodeForm, CtrlEndGoesToTheLastNode)
{
    std::string text;
    for (int n = 1; n <= 2640; ++n) text += std::to_string(n) + "," + std::to_string(n % 12) + ",3.5,0,0,1\r\n";
    WriteBytes(WorkFile("NODE"), text);
    OpenNode();
    ASSERT_TRUE(grid().hasFocus());
    QTest::keyClick(&grid(), Qt::Key_End, Qt::ControlModifier);
    // The jump stops at the last row that holds a node, not at row 9999 where the grid ends. The
    // edit line then shows the 1 from that row's last column.
    EXPECT_EQ(grid().Row(), 2640);
    EXPECT_EQ(grid().Col(), 6);
    EXPECT_TRUE(grid().RowIsVisible(2640));
    EXPECT_EQ(form->InputEditBox->text(), "1");
    QTest::keyClick(&grid(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_FALSE(form->Changed);
}

TEST_F(NodeForm, LeavingAFormOfMoreThan5000NodesSaysSo)
{
    std::string text;
    // 5001 nodes are one more than the 5000 named in the message, while the grid still has room
    // for them.
    for (int n = 1; n <= 5001; ++n) text += std::to_string(n) + "," + std::to_string(n) + ",0\r\n";
    WriteBytes(WorkFile("NODE"), text);
    const std::filesystem::path modelFile = std::filesystem::path(core::DataRoot) / core::ProjectFolder / core::ModelFile;
    // The model file is given contents different from the work file, so a form that wrote to it
    // would be noticed.
    WriteBytes(modelFile, "@NODE\r\n1,0,0\r\n");
    OpenNode();
    // One cell has to differ from the stored row, since a form whose rows mean the same as the
    // file is not written again.
    SetCells(form, 1, {"1", "0.5"});
    form->Changed = true;
    port.Queue(Answer::Ok);
    // The message is a warning and not a refusal: the form may be left and its rows are stored.
    EXPECT_TRUE(form->CloseForm());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, std::string("節点数が 5001 あります。解析できる節点数は 5000 までです。\r\n") +
                                         InpGridTemplate::ModelSizeKeptText);
    // The text must not say that the data were saved, because the model file has not been written
    // at this point.
    EXPECT_EQ(port.messages[0].text.find("保存しました"), std::string::npos);
    EXPECT_EQ(port.messages[0].icon, korvel::ui::Icon::Warning);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the file begins with the changed row.
    EXPECT_EQ(ReadBytes(WorkFile("NODE")).rfind("1,0.5,", 0), 0u);
    EXPECT_EQ(ReadBytes(modelFile), "@NODE\r\n1,0,0\r\n");
}

