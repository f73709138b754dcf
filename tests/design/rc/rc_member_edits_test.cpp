// The RC member grid's edit commands on its cell texts.
#include <gtest/gtest.h>

#include "design/rc/rc_member_edits.h"
#include "rc_member_list_support.h"

using namespace korvel::design::rc;
using rctest::RcMemberListFixture;

namespace {

// Cells count from 1 in both directions: row 0 is unused and column 0 is the heading.
class RcMemberEdits : public RcMemberListFixture {
protected:
    // Five elements numbered 10, 20, .. 50; row r holds "r" in column 1 and
    // "v<r>" in column 2.
    RcGridTexts FiveRows() {
        Nodes({{0, 0}, {6, 0}});
        for (int e = 1; e <= 5; ++e) AddElement(10 * e, 1, 2, 6.0);
        RcGridTexts rows(6, std::vector<std::string>(4));
        for (int r = 1; r <= 5; ++r) {
            rows[static_cast<std::size_t>(r)][1] = std::to_string(r);
            rows[static_cast<std::size_t>(r)][2] = "v" + std::to_string(r);
        }
        RcRenumberRows(rows, korvel::core::CurrentModel);
        return rows;
    }
    static std::vector<std::string> Column(const RcGridTexts& rows, std::size_t c) {
        std::vector<std::string> out;
        for (std::size_t r = 1; r < rows.size(); ++r) out.push_back(rows[r][c]);
        return out;
    }
};

TEST_F(RcMemberEdits, HeadingsAreTheElementNumbers) {
    RcGridTexts rows = FiveRows();
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"10", "20", "30", "40", "50"}));
}

TEST_F(RcMemberEdits, InsertingAtRowThreeOfFiveMovesValuesDownAndDropsTheLast) {
    RcGridTexts rows = FiveRows();
    // Only values move: row 3 goes to row 4, row 4 to row 5, and the old row 5 is lost because the
    // grid keeps one row per element. The headings name the model's elements and stay.
    RcInsertRow(rows, korvel::core::CurrentModel, 3);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"10", "20", "30", "40", "50"}));
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"1", "2", "", "3", "4"}));
    EXPECT_EQ(Column(rows, 2), (std::vector<std::string>{"v1", "v2", "", "v3", "v4"}));
    RcInsertRow(rows, korvel::core::CurrentModel, 0);  // no current row: nothing
    RcInsertRow(rows, korvel::core::CurrentModel, 6);
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"1", "2", "", "3", "4"}));
}

TEST_F(RcMemberEdits, DeletingRowsFourToTwoMovesValuesUpAndAppendsEmptyRows) {
    RcGridTexts rows = FiveRows();
    // The ends come in reverse order and are both included: rows 2 to 4 go, row 5 moves up to row
    // 2, and three empty rows refill the grid.
    RcDeleteRows(rows, korvel::core::CurrentModel, 4, 2);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"10", "20", "30", "40", "50"}));
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"1", "5", "", "", ""}));
    EXPECT_EQ(rows[5].size(), 4u);
}

TEST_F(RcMemberEdits, AssignWritesEveryCellOfTheBlockAndAddSumsLeadingNumbers) {
    RcGridTexts rows = FiveRows();
    rows[1][3] = "柱";
    // The arguments run row, column, row, column: rows 1 to 2 by columns 1 to 3. Row 3 is outside
    // and keeps its 3.
    RcAssignBlock(rows, 2, 3, 1, 1, " 5 ");  // reversed corners, over 種別
    EXPECT_EQ(rows[1][1], "5");
    EXPECT_EQ(rows[1][3], "5");
    EXPECT_EQ(rows[2][2], "5");
    EXPECT_EQ(rows[3][1], "3");
    EXPECT_EQ(rows[1][0], "10");  // the heading is not a data cell
    rows[4][1] = "2.5";
    rows[4][2] = "";
    // An empty cell counts as 0, so the sums are 2.5 + 1 and 0 + 1.
    RcAddBlock(rows, 4, 1, 4, 2, "1");
    EXPECT_EQ(rows[4][1], "3.5");
    EXPECT_EQ(rows[4][2], "1");
    // In doubles 0.1 + 0.2 is 0.30000000000000004; the cell text must not show that tail.
    EXPECT_EQ(RcAddedText("0.1", "0.2"), "0.3");
    EXPECT_EQ(RcAddedText("12abc", "-2"), "10");
    EXPECT_EQ(RcAssignedText(" 1 2 "), "12");
}

TEST_F(RcMemberEdits, APickAddressesTheRowHeadedByItsNumber) {
    RcGridTexts rows = FiveRows();
    EXPECT_EQ(RcRowOfElement(rows, 10), 1);
    EXPECT_EQ(RcRowOfElement(rows, 20), 2);
    EXPECT_EQ(RcRowOfElement(rows, 30), 3);
    // 3 is a row index but heads no row. Not found is 0, which cannot be mistaken for a data row.
    EXPECT_EQ(RcRowOfElement(rows, 3), 0);
    EXPECT_EQ(RcRowOfElement(rows, 60), 0);
}

}  // namespace

namespace {

TEST(RcMemberHandOver, ColumnsHandSevenFourteenOrFiveCellsWithBlanksRemoved) {
    // Both walks begin with columns 0, 3, 4 and 5. A girder goes on with 6 to 8, a column with 9
    // up to the grid's last column, so a grid of 10 columns leaves it only 9.
    EXPECT_EQ(RcHandOverColumns("梁", 19), (std::vector<int>{0, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(RcHandOverColumns("", 19), (std::vector<int>{0, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(RcHandOverColumns("柱", 19), (std::vector<int>{0, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(RcHandOverColumns("柱", 10), (std::vector<int>{0, 3, 4, 5, 9}));

    RcGridTexts rows(2, std::vector<std::string>(19));
    for (int c = 0; c < 19; ++c) rows[1][static_cast<std::size_t>(c)] = " " + std::to_string(c) + " 0";
    rows[1][3] = "柱";
    const auto buf = RcHandOverTexts(rows, 1, 19);
    // Fourteen cells plus an unused entry 0. Entry 5 is the fifth column of the walk, 9, whose
    // text " 9 0" becomes 90.
    ASSERT_EQ(buf.size(), 15u);
    EXPECT_EQ(buf[1], "00");
    EXPECT_EQ(buf[2], "柱");
    EXPECT_EQ(buf[5], "90");
    EXPECT_EQ(buf[14], "180");
    rows[1][3] = "梁";
    EXPECT_EQ(RcHandOverTexts(rows, 1, 19).size(), 8u);
}

TEST(RcMemberHandOver, TheAnswerGoesBackAlongThePassedKindsWalk) {
    RcGridTexts rows(2, std::vector<std::string>(10, "x"));
    rows[1][3] = "梁";
    // The dialog answered for a girder row: BUF1..BUF7, BUF7 missing.
    RcTakeBackHandOver(rows, 1, 10, "梁", {"", "5", "梁", "40", "80", ".3", "0.25"});
    // Entry 0 of the answer is unused, so 5 goes to column 0 and the rest to 3 to 7. Column 8 got
    // no answer and is emptied; 1, 2 and 9 are off the girder's walk and keep their x.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"5", "x", "x", "梁", "40", "80", ".3", "0.25", "", "x"}));
}

TEST(RcMemberHandOver, SwitchingSkipAndKind) {
    EXPECT_EQ(RcSwitchedSkipText("実行"), "");
    EXPECT_EQ(RcSwitchedSkipText(""), "実行");
    EXPECT_EQ(RcSwitchedSkipText("x"), "実行");
    EXPECT_EQ(RcSwitchedKindText("梁"), "柱");
    EXPECT_EQ(RcSwitchedKindText("柱"), "梁");
    EXPECT_EQ(RcSwitchedKindText(""), "梁");
    RcGridTexts rows(4, std::vector<std::string>(4));
    rows[1][1] = "実行";
    rows[2][1] = "";
    rows[3][1] = "実行";
    RcSwitchAllSkips(rows);  // heading click: all follow the first, switched
    EXPECT_EQ(rows[1][1], "");
    EXPECT_EQ(rows[3][1], "");
    // Row 1 is empty now, so the switch writes 実行 to the other rows too, row 2 included.
    RcSwitchAllSkips(rows);
    EXPECT_EQ(rows[2][1], "実行");
}

}  // namespace
