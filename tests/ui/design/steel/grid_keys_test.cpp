// The keys of the column dialog's load-case grid boxes and the row copy.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "core/settings.h"
#include "platform/qt/flex_grid.h"
#include "steel_forms_fixture.h"
#include "ui/design/steel/DesColCondS.h"

using namespace korvel;
using namespace korvel::test;
using korvel::platform::FlexGrid;

namespace {

// Sends keys to the edit boxes that lie over the current cell of the column dialog's axial grid
// (grdN, one row) and moment grid (grdMY, two rows). SetUp stores a settings row and fills member
// 1, then builds the dialog, which loads both. From there a key goes to the box, and the tests
// compare the box, the cell below it and the edited flag. Only OK is checked for carrying values
// back into TestSteel. A test that needs other input data has to drop the dialog, change the data
// and build it again.
class GridKeysTest : public SteelFormTest {
public:
    void SetUp() override {
        SteelFormTest::SetUp();
        // Forty entries match the BUFNUM written below. Entries not set here are stored as empty
        // texts.
        std::vector<std::string> row(40, "");
        row[0] = "12";
        row[3] = "2.4";
        row[5] = "H";
        core::SaveSettingIni("KORVELVer2", "DES_S", "ID", "1");
        core::SaveSettingIni("KORVELVer2", "DES_S", "BUFNUM", "40");
        for (std::size_t k = 0; k < row.size(); ++k)
            core::SaveSettingIni("KORVELVer2", "DES_S", "BUF" + std::to_string(k), row[k]);
        TestSteel.SteelCond.SizeFor(3, 1);
        TestSteel.SteelMembers.assign(2, steel::SteelMemberRec{});
        steel::SteelMemberRec& m = TestSteel.SteelMembers[1];
        m.SizeFor(3);
        // Load case 2 gets no value and load case 3 an explicit 0. The grid tells them apart: the
        // key table expects an empty cell in column 2 and "0" in column 3.
        m.AxialCorr[1] = -10.5;
        m.AxialCorr[3] = 0;
        // Index 7 feeds row 1 of the moment grid and index 9 feeds row 2, with the load case as
        // the column. Row 1 therefore reads 1.5, 0.25, empty and row 2 reads -2, empty, 4.
        m.Forces.At(1, 7) = 1.5;
        m.Forces.At(2, 7) = 0.25;
        m.Forces.At(1, 9) = -2;
        m.Forces.At(3, 9) = 4;
        m.IsN = 1;
        m.IsMy = 1;
        d = std::make_unique<DesColCondS>(opener, TestSteel);
        d->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The dialog was built on opener and TestSteel, so it goes before the fixture takes its
        // own state down.
        d.reset();
        SteelFormTest::TearDown();
    }
    std::unique_ptr<DesColCondS> d;
};

std::string T(const QString& s) { return s.toStdString(); }

TEST_F(GridKeysTest, KeyTable) {
    // One key press and the state expected after it. The start cell is row and col, and f2 presses
    // F2 first, which turns on the edit mode where Left, Right, Home and End move the caret and
    // not the cell.
    struct Case {
        bool moment;
        int row, col;
        bool f2;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int toRow, toCol;
        const char* box;      // the box's text after the key
        const char* selected; // its selected text
        int cursor;           // caret position, -1 unchecked
        bool edited;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Return wraps: the axial grid goes from column 3 back to 1, the moment grid from (1,3) to
    // (2,1), and from its last cell (2,3) to (2,1) again. Arrows stop at the borders. F2 puts the
    // caret behind the text, so in "1.5" Left gives 2 and Right stays at 3. Down after F2 still
    // changes the row. The keypad "*" is ordinary text on the axial grid and in row 1 of the
    // moment grid, because the copy works from row 2. Both "*" and "/" leave the edited flag off,
    // while 7 and Delete set it.
    const std::vector<Case> cases = {
        {false, 1, 1, false, Qt::Key_Return, none, 1, 2, "", "", -1, false},
        {false, 1, 3, false, Qt::Key_Return, none, 1, 1, "-10.5", "-10.5", -1, false},
        {true, 1, 3, false, Qt::Key_Enter, Qt::KeypadModifier, 2, 1, "-2", "-2", -1, false},
        {true, 2, 3, false, Qt::Key_Return, none, 2, 1, "-2", "-2", -1, false},
        {false, 1, 1, false, Qt::Key_Left, none, 1, 1, "-10.5", "-10.5", -1, false},
        {false, 1, 3, false, Qt::Key_Right, none, 1, 3, "0", "0", -1, false},
        {false, 1, 2, false, Qt::Key_Up, none, 1, 2, "", "", -1, false},
        {false, 1, 3, false, Qt::Key_Down, none, 1, 3, "0", "0", -1, false},
        {true, 1, 2, false, Qt::Key_Down, none, 2, 2, "", "", -1, false},
        {true, 2, 3, false, Qt::Key_Up, none, 1, 3, "", "", -1, false},
        {false, 1, 3, false, Qt::Key_Home, none, 1, 1, "-10.5", "-10.5", -1, false},
        {false, 1, 1, false, Qt::Key_End, none, 1, 3, "0", "0", -1, false},
        {true, 1, 1, true, Qt::Key_Left, none, 1, 1, "1.5", "", 2, false},
        {true, 1, 1, true, Qt::Key_Right, none, 1, 1, "1.5", "", 3, false},
        {true, 1, 1, true, Qt::Key_Home, none, 1, 1, "1.5", "", 0, false},
        {true, 1, 2, true, Qt::Key_End, none, 1, 2, "0.25", "", 4, false},
        {false, 1, 1, true, Qt::Key_End, none, 1, 1, "-10.5", "", 5, false},
        {true, 1, 1, false, Qt::Key_PageUp, none, 1, 1, "1.5", "1.5", -1, false},
        {false, 1, 3, false, Qt::Key_PageUp, none, 1, 3, "0", "0", -1, false},
        {true, 1, 2, false, Qt::Key_Delete, none, 1, 2, "", "", -1, true},
        {true, 1, 1, true, Qt::Key_Down, none, 2, 1, "-2", "-2", -1, false},
        {true, 1, 1, false, Qt::Key_Escape, none, 1, 1, "1.5", "1.5", -1, false},
        {false, 1, 1, false, Qt::Key_Slash, Qt::KeypadModifier, 1, 1, "/", "", -1, false},
        {false, 1, 1, false, Qt::Key_PageDown, none, 1, 1, "-10.5", "-10.5", -1, false},
        {false, 1, 1, false, Qt::Key_Asterisk, Qt::KeypadModifier, 1, 1, "*", "", -1, false},
        {true, 1, 1, false, Qt::Key_Asterisk, Qt::KeypadModifier, 1, 1, "*", "", -1, false},
        {true, 1, 1, false, Qt::Key_7, none, 1, 1, "7", "", -1, true},
        {true, 1, 1, false, Qt::Key_Right, Qt::ShiftModifier, 1, 1, "1.5", "1.5", -1, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Keys change cells and the edited flag, so a case starts from a newly loaded dialog and
        // member. Otherwise a Delete in one case would show up in a later one.
        SetUp();
        FlexGrid* grid = c.moment ? d->grdMY : d->grdN;
        QLineEdit* box = c.moment ? d->txtMY : d->txtN;
        // Moving the current cell also moves the box and loads it with that cell's text, so the
        // cell has to be chosen before the key is sent.
        grid->setRow(c.row);
        grid->setCol(c.col);
        box->setFocus();
        if (c.f2) QTest::keyClick(box, Qt::Key_F2);
        QTest::keyClick(box, c.key, c.mods);
        EXPECT_EQ(grid->Row(), c.toRow) << "case " << i;
        EXPECT_EQ(grid->Col(), c.toCol) << "case " << i;
        EXPECT_EQ(T(box->text()), c.box) << "case " << i;
        EXPECT_EQ(T(grid->TextMatrix(grid->Row(), grid->Col())), c.box) << "case " << i;  // in the cell at once
        // Arriving at a cell selects its whole text, which is why a typed 7 replaces "1.5" and
        // does not extend it. In edit mode nothing is selected.
        EXPECT_EQ(T(box->selectedText()), c.selected) << "case " << i;
        if (c.cursor >= 0) {
            EXPECT_EQ(box->cursorPosition(), c.cursor) << "case " << i;
        }
        EXPECT_EQ(c.moment ? d->MYIsEditedTextbox : d->NIsEditedTextbox, c.edited) << "case " << i;
        // ColPos and RowPos count from the grid's own corner while the box is placed beside the
        // grid, so the grid's left and top have to be added to get the box's place.
        const QRect g = grid->geometry();
        EXPECT_EQ(box->geometry(), QRect(g.left() + grid->ColPos(grid->Col()), g.top() + grid->RowPos(grid->Row()),
                                         grid->ColWidth(grid->Col()), grid->RowHeight(grid->Row())))
            << "case " << i;
        TearDown();
    }
    // The loop's last TearDown has destroyed the dialog. This sets the fixture up again for the
    // TearDown that the test framework runs after the body.
    SetUp();
}

TEST_F(GridKeysTest, EscapeAfterTypingPutsTheEntryTextBack) {
    d->grdMY->setRow(1);
    d->grdMY->setCol(2);
    // The cell starts with "0.25" selected, so the typing replaces it and reaches the grid before
    // the cell is left. Escape therefore has to restore the grid as well as the box, and clear the
    // edited flag.
    QTest::keyClicks(d->txtMY, "12");
    EXPECT_EQ(T(d->grdMY->TextMatrix(1, 2)), "12");
    EXPECT_TRUE(d->MYIsEditedTextbox);
    QTest::keyClick(d->txtMY, Qt::Key_Escape);
    EXPECT_EQ(T(d->grdMY->TextMatrix(1, 2)), "0.25");
    EXPECT_EQ(T(d->txtMY->selectedText()), "0.25");
    EXPECT_FALSE(d->MYIsEditedTextbox);
}

TEST_F(GridKeysTest, RowCopyAsksBeforeOverwritingAndCopiesEveryColumn) {
    // with text in row 2: Cancel changes nothing
    d->grdMY->setRow(2);
    d->grdMY->setCol(2);
    // The answer is queued before the key, because the question is put and answered while the key
    // is being handled.
    port.Queue(ui::Answer::Cancel);
    QTest::keyClick(d->txtMY, Qt::Key_Asterisk, Qt::KeypadModifier);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "ﾃﾞｰﾀを上書きしてもよろしいですか？");
    EXPECT_EQ(port.messages[0].title, "KORVEL for Windows");
    EXPECT_EQ(port.messages[0].buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(port.messages[0].icon, ui::Icon::Question);
    EXPECT_EQ(T(d->grdMY->TextMatrix(2, 1)), "-2");
    EXPECT_EQ(T(d->grdMY->TextMatrix(2, 3)), "4");
    EXPECT_EQ(d->grdMY->Row(), 2);
    EXPECT_EQ(d->grdMY->Col(), 2);
    // The box is still on the empty cell (2,2), so the "*" was taken as a command and not typed
    // into it.
    EXPECT_EQ(T(d->txtMY->text()), "");

    // OK copies every load case, the first one included
    port.Queue(ui::Answer::Ok);
    QTest::keyClick(d->txtMY, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(port.messages.size(), 2u);
    EXPECT_EQ(T(d->grdMY->TextMatrix(2, 1)), "1.5");
    EXPECT_EQ(T(d->grdMY->TextMatrix(2, 2)), "0.25");
    // Empty cells are copied too: row 1 has nothing in column 3, so the 4 in row 2 disappears.
    EXPECT_EQ(T(d->grdMY->TextMatrix(2, 3)), "");
    EXPECT_EQ(d->grdMY->Row(), 2);
    // After the copy the current cell is the first column of row 2. The edited flag is on although
    // nothing was typed.
    EXPECT_EQ(d->grdMY->Col(), 1);
    EXPECT_EQ(T(d->txtMY->text()), "1.5");
    EXPECT_TRUE(d->MYIsEditedTextbox);

    // an empty row 2 is copied without a question
    for (int c = 1; c <= 3; ++c) d->grdMY->setTextMatrix(2, c, "");
    // Column 3 of row 1 was empty until now. The 9 shows that a new copy really took place, and no
    // answer is queued because no question is expected.
    d->grdMY->setTextMatrix(1, 3, "9");
    QTest::keyClick(d->txtMY, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(port.messages.size(), 2u);
    EXPECT_EQ(T(d->grdMY->TextMatrix(2, 3)), "9");
}

TEST_F(GridKeysTest, BoxCoversTheCellAfterEndWithTwentyLoadCases) {
    // The dialog goes first, since the records it was loaded from are about to be resized. The new
    // one then loads twenty columns.
    d.reset();
    TestSteel.SteelCond.SizeFor(20, 1);
    TestSteel.SteelMembers[1].SizeFor(20);
    TestSteel.SteelMembers[1].Forces.At(20, 9) = 3.25;   // j end, the row the load leaves current
    d = std::make_unique<DesColCondS>(opener, TestSteel);
    d->show();
    QApplication::processEvents();
    d->txtMY->setFocus();
    QTest::keyClick(d->txtMY, Qt::Key_End);
    EXPECT_EQ(d->grdMY->Row(), 2);
    EXPECT_EQ(d->grdMY->Col(), 20);
    // End has to scroll the grid to show column 20. The box must be placed by the position after
    // that scroll, or it would lie away from its cell.
    EXPECT_TRUE(d->grdMY->ColIsVisible(20));
    const QRect g = d->grdMY->geometry();
    EXPECT_EQ(d->txtMY->geometry(), QRect(g.left() + d->grdMY->ColPos(20), g.top() + d->grdMY->RowPos(2),
                                          d->grdMY->ColWidth(20), d->grdMY->RowHeight(2)));
    EXPECT_EQ(T(d->txtMY->text()), "3.25");
    QTest::keyClick(d->txtMY, Qt::Key_F2);
    // After F2, Home belongs to the caret: it goes to 0 and the column stays at 20. Without F2 it
    // would have led to column 1.
    QTest::keyClick(d->txtMY, Qt::Key_Home);
    EXPECT_EQ(d->grdMY->Col(), 20);
    EXPECT_EQ(d->txtMY->cursorPosition(), 0);
}

TEST_F(GridKeysTest, UntickingKeepsValuesAndTickingPutsTheBoxOnTheFirstCell) {
    // Starts away from the first cell, so that the return to (1,1) after ticking can be seen.
    d->grdMY->setRow(2);
    d->grdMY->setCol(3);
    d->chkMY->setChecked(false);
    EXPECT_FALSE(d->txtMY->isVisible());
    EXPECT_FALSE(d->grdMY->isEnabled());
    EXPECT_EQ(T(d->grdMY->TextMatrix(2, 3)), "4");
    d->chkMY->setChecked(true);
    QApplication::processEvents();
    EXPECT_EQ(d->grdMY->Row(), 1);
    EXPECT_EQ(d->grdMY->Col(), 1);
    EXPECT_TRUE(d->txtMY->isVisible());
    // Asks the dialog for its focus child, which does not depend on the test window being the
    // active one.
    EXPECT_EQ(d->focusWidget(), d->txtMY);
    EXPECT_EQ(T(d->txtMY->text()), "1.5");
}

TEST_F(GridKeysTest, CopiedAndTypedValuesReachTheMemberOnOk) {
    d.reset();
    // A row with its entries filled, two of them with blanks around the number, because this test
    // goes through OK. The single message counted below is the copy question, so OK raised none of
    // its own.
    const std::vector<std::string> row = {
        "12", "実行", "柱", "2.4", "区別", "H", "300", "300", "10", "15", "13", " 250 ", "250", "9", "14", "13",
        "a16", "a17", "a18", "a19", "a20", "35", "両端", "0.5", "0.6", "0.3", "0.4", "3.5", "3.6", "3",
        "不等間隔", "1", "2", "3", "4", " 5 ", "1.2", "2.5", "内部最大", "複曲率"};
    for (std::size_t k = 0; k < row.size(); ++k)
        core::SaveSettingIni("KORVELVer2", "DES_S", "BUF" + std::to_string(k), row[k]);
    d = std::make_unique<DesColCondS>(opener, TestSteel);
    d->show();
    QApplication::processEvents();
    d->grdMY->setRow(2);
    d->grdMY->setCol(1);
    // Row 2 holds -2 and 4, so the copy asks first and uses up this answer.
    port.Queue(ui::Answer::Ok);
    QTest::keyClick(d->txtMY, Qt::Key_Asterisk, Qt::KeypadModifier);
    d->grdN->setCol(2);
    QTest::keyClicks(d->txtN, "-7.5");
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    ASSERT_EQ(port.messages.size(), 1u);
    const steel::SteelMemberRec& m = TestSteel.SteelMembers[1];
    EXPECT_DOUBLE_EQ(m.AxialCorr[2], -7.5);
    // Row 2 of the grid goes back to index 9, the place it was loaded from: the 1.5 and 0.25
    // copied from row 1 replace the -2 and the unset value.
    EXPECT_DOUBLE_EQ(m.Forces.At(1, 9), 1.5);
    EXPECT_DOUBLE_EQ(m.Forces.At(2, 9), 0.25);
}

TEST_F(GridKeysTest, EditModeEndsOnUpOrDownButNotOnAClick) {
    // Up on the axial grid moves nothing but ends the mode: Right then walks
    d->grdN->setRow(1);
    d->grdN->setCol(2);
    d->txtN->setFocus();
    QTest::keyClick(d->txtN, Qt::Key_F2);
    QTest::keyClick(d->txtN, Qt::Key_Up);
    EXPECT_EQ(d->grdN->Col(), 2);
    QTest::keyClick(d->txtN, Qt::Key_Right);
    // In edit mode Right would have moved the caret and left the column at 2.
    EXPECT_EQ(d->grdN->Col(), 3);

    // a click on another cell of the moment grid keeps the mode: Left moves the caret
    d->grdMY->setRow(1);
    d->grdMY->setCol(1);
    d->txtMY->setFocus();
    QTest::keyClick(d->txtMY, Qt::Key_F2);
    const QPoint cell = d->grdMY->visualRect(d->grdMY->gridModel()->index(2, 3)).center();
    QTest::mouseClick(d->grdMY->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    ASSERT_EQ(d->grdMY->Row(), 2);
    ASSERT_EQ(d->grdMY->Col(), 3);
    EXPECT_EQ(T(d->txtMY->text()), "4");
    const QRect g = d->grdMY->geometry();
    EXPECT_EQ(d->txtMY->geometry(), QRect(g.left() + d->grdMY->ColPos(3), g.top() + d->grdMY->RowPos(2),
                                          d->grdMY->ColWidth(3), d->grdMY->RowHeight(2)));
    d->txtMY->setFocus();
    // The caret stands behind the "4", so Left can move it to 0. A step to column 2 would mean
    // that the click had ended the mode.
    d->txtMY->setCursorPosition(1);
    QTest::keyClick(d->txtMY, Qt::Key_Left);
    EXPECT_EQ(d->grdMY->Col(), 3);
    EXPECT_EQ(d->txtMY->cursorPosition(), 0);
    // Down ends it
    QTest::keyClick(d->txtMY, Qt::Key_Down);
    // Row 2 is the last, so Down had no row to go to, yet it ended the mode: Left now walks from
    // column 3 to 2.
    QTest::keyClick(d->txtMY, Qt::Key_Left);
    EXPECT_EQ(d->grdMY->Col(), 2);
}

}  // namespace
