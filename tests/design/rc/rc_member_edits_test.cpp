// The RC member grid's edit commands on its cell texts.
#include <gtest/gtest.h>

#include "design/rc/rc_member_edits.h"
#include "rc_member_list_support.h"

using namespace korvel::design::rc;
using rctest::RcMemberListFixture;

namespace {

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
        RcRenumberRows(rows);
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
    RcInsertRow(rows, 3);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"10", "20", "30", "40", "50"}));
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"1", "2", "", "3", "4"}));
    EXPECT_EQ(Column(rows, 2), (std::vector<std::string>{"v1", "v2", "", "v3", "v4"}));
    RcInsertRow(rows, 0);  // no current row: nothing
    RcInsertRow(rows, 6);
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"1", "2", "", "3", "4"}));
}

TEST_F(RcMemberEdits, DeletingRowsFourToTwoMovesValuesUpAndAppendsEmptyRows) {
    RcGridTexts rows = FiveRows();
    RcDeleteRows(rows, 4, 2);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"10", "20", "30", "40", "50"}));
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"1", "5", "", "", ""}));
    EXPECT_EQ(rows[5].size(), 4u);
}

TEST_F(RcMemberEdits, AssignWritesEveryCellOfTheBlockAndAddSumsLeadingNumbers) {
    RcGridTexts rows = FiveRows();
    rows[1][3] = "柱";
    RcAssignBlock(rows, 2, 3, 1, 1, " 5 ");  // reversed corners, over 種別
    EXPECT_EQ(rows[1][1], "5");
    EXPECT_EQ(rows[1][3], "5");
    EXPECT_EQ(rows[2][2], "5");
    EXPECT_EQ(rows[3][1], "3");
    EXPECT_EQ(rows[1][0], "10");  // the heading is not a data cell
    rows[4][1] = "2.5";
    rows[4][2] = "";
    RcAddBlock(rows, 4, 1, 4, 2, "1");
    EXPECT_EQ(rows[4][1], "3.5");
    EXPECT_EQ(rows[4][2], "1");
    EXPECT_EQ(RcAddedText("0.1", "0.2"), "0.3");
    EXPECT_EQ(RcAddedText("12abc", "-2"), "10");
    EXPECT_EQ(RcAssignedText(" 1 2 "), "12");
}

TEST_F(RcMemberEdits, APickAddressesTheRowHeadedByItsNumber) {
    RcGridTexts rows = FiveRows();
    EXPECT_EQ(RcRowOfElement(rows, 10), 1);
    EXPECT_EQ(RcRowOfElement(rows, 20), 2);
    EXPECT_EQ(RcRowOfElement(rows, 30), 3);
    EXPECT_EQ(RcRowOfElement(rows, 3), 0);
    EXPECT_EQ(RcRowOfElement(rows, 60), 0);
}

}  // namespace
