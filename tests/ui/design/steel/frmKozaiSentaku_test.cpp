// The section picker on its own, shown without a modal loop: real mouse
// clicks on its grid highlight the whole row, and OK, "ｷｬﾝｾﾙ" and the close
// box answer through SelectedSectionText.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "core/selected_section.h"
#include "platform/qt/flex_grid.h"
#include "steel_forms_fixture.h"
#include "ui/design/steel/frmKozaiSentaku.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// Drives frmKozaiSentaku against an H table of five data rows that SetUp writes below the
// fixture's folder. core::SelectedSectionText carries data both ways: Show puts the request there
// before it builds the picker, and OK, Cancel or the close box overwrites it with the answer. In
// between, clicks and keys move the highlight in Grid1, which should span columns 0 to 4 of one
// row. The tests therefore read the grid first, then the shared text after the button.
class PickerTest : public SteelFormTest {
public:
    void SetUp() override {
        SteelFormTest::SetUp();
        fs::create_directories(m_dir / "鋼材TABLE");
        // Three heading lines come before the data, so the first section is on the fourth line of
        // the file. Grid row 0 holds the column headings, which makes grid row n the nth section
        // here: row 3 is 300x150.
        PutBytes(m_dir / "鋼材TABLE" / "H.CSV",
                 "table\r\nnames\r\nunits\r\n"
                 "200,100,5.5,8,8,26.67,1810,134,8.22,2.23,181,26.7\r\n"
                 "250,125,6,9,8,36.97,3965,293.5,10.36,2.818,317.2,46.96\r\n"
                 "300,150,6.5,9,13,46.78,7210,508,12.4,3.29,481,67.7\r\n"
                 "350,175,7,11,13,62.91,13500,984,14.6,3.96,771,112\r\n"
                 "400,200,8,13,13,83.37,23460,1736,16.77,4.563,1173,173.6\r\n");
    }
    void TearDown() override {
        // The text is a global that outlives the picker, so an answer left here would still be set
        // when the next test starts.
        core::SelectedSectionText.clear();
        SteelFormTest::TearDown();
    }
    // The picker shown on a request, its activation done.
    std::unique_ptr<frmKozaiSentaku> Show(const std::string& request) {
        // The request has to be in place before the picker is built and shown, because it decides
        // the table, the caption and the preselected row.
        core::SelectedSectionText = request;
        auto picker = std::make_unique<frmKozaiSentaku>();
        picker->show();
        // Runs the events that show() leaves pending, so that the caller gets a filled grid with
        // its starting row already set.
        QApplication::processEvents();
        return picker;
    }
    static QPoint CellCentre(const frmKozaiSentaku& p, int row, int col) {
        // visualRect answers in viewport coordinates, so the point suits a click sent to
        // Grid1->viewport() and not one sent to the grid itself. The row counts the heading row,
        // as Row() does.
        return p.Grid1->visualRect(p.Grid1->gridModel()->index(row, col)).center();
    }
};

TEST_F(PickerTest, ARealClickOnAnyCellHighlightsItsWholeRow) {
    auto picker = Show("H-300x150x6.5x9");
    // The request gives four sizes and no radius, and that is enough to find the third section.
    ASSERT_EQ(picker->Grid1->Row(), 3);
    struct Click {
        int row, col;
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        int toRow;
    };
    // The clicks run in this order on one picker, so an entry starts from the row the previous one
    // left. The right click on row 4 expects 2 because the Ctrl click before it chose row 2.
    const std::vector<Click> clicks = {
        {3, 0, Qt::LeftButton, Qt::NoModifier, 3},       // the current row's own first cell
        {3, 2, Qt::LeftButton, Qt::NoModifier, 3},       // another cell of the current row
        {1, 4, Qt::LeftButton, Qt::NoModifier, 1},
        {5, 1, Qt::LeftButton, Qt::ShiftModifier, 5},    // Shift does not widen the pick to a block
        {2, 3, Qt::LeftButton, Qt::ControlModifier, 2},
        {4, 2, Qt::RightButton, Qt::NoModifier, 2},      // a right click keeps the row
    };
    for (const Click& c : clicks) {
        QTest::mouseClick(picker->Grid1->viewport(), c.button, c.mods, CellCentre(*picker, c.row, c.col));
        EXPECT_EQ(picker->Grid1->Row(), c.toRow) << c.row << "," << c.col;
        EXPECT_EQ(picker->Grid1->RowSel(), c.toRow) << c.row << "," << c.col;
        // Whatever column was clicked, the highlight must run from column 0 to column 4, the last
        // of the five.
        EXPECT_EQ(picker->Grid1->Col(), 0) << c.row << "," << c.col;
        EXPECT_EQ(picker->Grid1->ColSel(), 4) << c.row << "," << c.col;
    }
    QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
    // Row 2 is still current after the right click. The answer adds the radius 8 to the four
    // sizes: 250, 125, 6, 9 and 8.
    EXPECT_EQ(core::SelectedSectionText, "H-250x125x6x9x8");
    EXPECT_TRUE(picker->isHidden());
}

TEST_F(PickerTest, TheGridsReleaseNoticeRestoresTheRowHighlight) {
    auto picker = Show("H-");
    ASSERT_EQ(picker->Grid1->Row(), 1);
    // Narrows the highlight to columns 0 and 1 by hand, so that the signal emitted next has
    // something to restore. No mouse event takes part, which ties the repair to MouseUp itself.
    picker->Grid1->setColSel(1);
    emit picker->Grid1->MouseUp(1, 0, 5, 5);
    EXPECT_EQ(picker->Grid1->Col(), 0);
    EXPECT_EQ(picker->Grid1->ColSel(), 4);
    EXPECT_EQ(picker->Grid1->Row(), 1);
}

TEST_F(PickerTest, CancelCloseBoxAndEscAnswer) {
    {
        auto picker = Show("H-300x150x6.5x9");
        QTest::mouseClick(picker->cmdCancel, Qt::LeftButton);
        // Cancel replaces the request with an empty text. Leaving the request there would look
        // like an answer to whoever reads the global next.
        EXPECT_EQ(core::SelectedSectionText, "");
        EXPECT_TRUE(picker->isHidden());
    }
    {
        auto picker = Show("H-300x150x6.5x9");
        picker->close();
        EXPECT_EQ(core::SelectedSectionText, "");
        EXPECT_TRUE(picker->isHidden());
    }
    {
        // Esc neither closes nor answers; OK after it takes the preselected row
        auto picker = Show("H-300x150x6.5x9");
        QTest::keyClick(picker->Grid1, Qt::Key_Escape);
        EXPECT_TRUE(picker->isVisible());
        // The text is still the request with four sizes, so nothing has been answered yet. OK then
        // replaces it with five sizes, the radius 13 included.
        EXPECT_EQ(core::SelectedSectionText, "H-300x150x6.5x9");
        QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
        EXPECT_EQ(core::SelectedSectionText, "H-300x150x6.5x9x13");
    }
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(PickerTest, NoPreselectionOkTakesRowOne) {
    auto picker = Show("H-");
    EXPECT_EQ(picker->Grid1->Row(), 1);
    EXPECT_EQ(picker->Grid1->ColSel(), 4);
    EXPECT_EQ(picker->Label1->text().toStdString(), "Ｈ形鋼");
    // One heading row and the five sections.
    EXPECT_EQ(picker->Grid1->Rows(), 6);
    QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
    EXPECT_EQ(core::SelectedSectionText, "H-200x100x5.5x8x8");
}

// A missing table, an unknown type word or a text without "-": the headings
// and one empty row, no message; OK answers the empty text.
TEST_F(PickerTest, NothingToListGivesOneEmptyRowAndOkAnswersNothing) {
    struct Case {
        const char* request;
        const char* label;
    };
    // The first four name a known type whose table SetUp does not write, so the caption appears
    // without a list. "X-300" has an unknown type word, and "H" and the empty text have no "-".
    // Those three lose the caption too, even though H.CSV exists.
    for (const Case& c : {Case{"PIPE-216.3x8.2", "丸形鋼管"}, Case{"BOX-", "角形鋼管"}, Case{"MIZO-", "溝形鋼"},
                          Case{"YAMA-", "山形鋼"}, Case{"X-300", ""}, Case{"H", ""}, Case{"", ""}}) {
        auto picker = Show(c.request);
        EXPECT_EQ(picker->Label1->text().toStdString(), c.label) << c.request;
        // Stops here on a wrong count, since the loop below reads row 1.
        ASSERT_EQ(picker->Grid1->Rows(), 2) << c.request;
        const std::vector<std::string> headings{"番号", "鋼材断面サイズ", "断面積(cm2)", "Ｉｘ(cm4)", "Ｉｙ(cm4)"};
        for (int col = 0; col < 5; ++col) {
            EXPECT_EQ(picker->Grid1->TextMatrix(0, col).toStdString(), headings[col]) << c.request;
            EXPECT_EQ(picker->Grid1->TextMatrix(1, col).toStdString(), "") << c.request;
        }
        QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
        EXPECT_EQ(core::SelectedSectionText, "") << c.request;
        EXPECT_TRUE(picker->isHidden()) << c.request;
    }
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(PickerTest, ArrowKeysMoveTheHighlightedRow) {
    auto picker = Show("H-300x150x6.5x9");
    picker->Grid1->setFocus();
    // each key as the user types it: the events of one key settle before the next
    auto key = [&](Qt::Key k) {
        QTest::keyClick(picker->Grid1, k);
        QApplication::processEvents();
    };
    key(Qt::Key_Down);
    EXPECT_EQ(picker->Grid1->Row(), 4);
    EXPECT_EQ(picker->Grid1->ColSel(), 4);
    // Right must not walk along the cells: the row stays at 4 and the highlight still starts at
    // column 0. The two Up keys then lead from row 4 to row 2.
    key(Qt::Key_Right);
    EXPECT_EQ(picker->Grid1->Row(), 4);
    EXPECT_EQ(picker->Grid1->Col(), 0);
    EXPECT_EQ(picker->Grid1->ColSel(), 4);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(picker->Grid1->Row(), 2);
    EXPECT_EQ(picker->Grid1->ColSel(), 4);
    QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
    EXPECT_EQ(core::SelectedSectionText, "H-250x125x6x9x8");
}

}  // namespace
