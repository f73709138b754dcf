// The RC member grid's cells read back into the member rows for a run.
#include <gtest/gtest.h>

#include "design/rc/rc_member_cells.h"
#include "design/rc/rc_member_rows.h"
#include "platform/error.h"
#include "rc_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace rc_member_cells_test {

using namespace korvel::design::rc;
using rctest::TestRc;

namespace {

// A 19-column row: column c holds cells[c].
std::vector<std::string> Row(std::vector<std::string> cells) {
    // Pads a short row with empty cells, so a test lists cells up to the last one it needs and the
    // reader still finds columns 0 to 18.
    cells.resize(19);
    return cells;
}

// The fields hold values that the tested cells do not produce, such as BB 99 and LLA 16, so a
// field that was overwritten can be told from one left alone.
RcMemberRec Built() {
    RcMemberRec m;
    m.ElemNo = 7;
    m.BB = 99;
    m.ZL = 6.0;
    m.Forces.assign(2, {});
    m.Forces[1][3] = 4.5;
    m.IMECHA = {0, 3, 3};
    m.LLA = 16;
    m.EAX = {0, 1, 2};
    m.YIELD1 = {0, 3, 4};
    m.YIELD2 = {0, 5, 6};
    return m;
}

// The same text goes into columns 1 and 3, which read it differently. Column 1 gives Skip 0 for
// "実行" or 0 and Skip 1 for the other texts; column 3 gives 1 for "柱" or 1, 0 for "梁" or 0 and
// otherwise -1. So "0" runs the member and makes it a girder, while "1" skips it and makes it a
// column.
TEST(RcMemberCells, CodedCellsAcceptTheirWordsAndDigitsTrimmed) {
    struct Case {
        const char* text;
        std::int16_t skip;  // read in column 1
        std::int16_t kind;  // read in column 3
    };
    for (const Case& c : {Case{"実行", 0, -1}, Case{"0", 0, 0}, Case{" 0 ", 0, 0}, Case{"", 1, -1},
                          Case{"x", 1, -1}, Case{"柱", 1, 1}, Case{" 柱 ", 1, 1}, Case{"1", 1, 1},
                          Case{"梁", 1, 0}, Case{"2", 1, -1}}) {
        RcMemberRec m = Built();
        RcCellsToMember(Row({"", c.text, "", c.text}), 2, m);
        EXPECT_EQ(m.Skip, c.skip) << "'" << c.text << "'";
        EXPECT_EQ(m.ISS, c.kind) << "'" << c.text << "'";
    }
}

TEST(RcMemberCells, EmptyCellsGiveZeroBlankOrMinusOneByField) {
    RcMemberRec m = Built();
    // An empty cell overwrites what the row held and does not leave it alone: BB goes from 99 to
    // 0, and LLA from 16 to -1, the count that the input checks take as 0.
    RcCellsToMember(Row({}), 2, m);
    EXPECT_EQ(m.Skip, 1);
    EXPECT_EQ(m.ISS, -1);
    for (double v : {m.BB, m.DD, m.XA, m.XB, m.SlabBars}) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(m.AxialCorrection, BlankCaseValue);
    EXPECT_EQ(m.IMECHA[1], 0);
    EXPECT_EQ(m.IMECHA[2], 0);
    EXPECT_EQ(m.LLA, -1);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(m.EAX[i], BlankCaseValue);
        EXPECT_EQ(m.YIELD1[i], BlankCaseValue);
        EXPECT_EQ(m.YIELD2[i], BlankCaseValue);
    }
    // Element number, length and forces are never the grid's.
    EXPECT_EQ(m.ElemNo, 7);
    EXPECT_EQ(m.ZL, 6.0);
    EXPECT_EQ(m.Forces[1][3], 4.5);
}

// A number is read from the start of the cell after any blanks and the rest is dropped, so " 80cm"
// gives 80. The three integer columns, 10 to 12, round a half to the even neighbour: 2.5 becomes 2
// and 3.5 becomes 4.
TEST(RcMemberCells, NumbersAreLeadingNumbersAndIntegersRoundHalfToEven) {
    RcMemberRec m = Built();
    RcCellsToMember(Row({"", "実行", "0.95", "梁", "40", " 80cm", ".3", "0.25", "2.85", "-12.5", "2.5", "3.5", "2.5",
                         "10", "-3", "30", "31.5", "1E2", "abc"}),
                    2, m);
    EXPECT_EQ(m.BB, 40);
    EXPECT_EQ(m.DD, 80);
    EXPECT_EQ(m.XA, 0.3);
    EXPECT_EQ(m.XB, 0.25);
    EXPECT_EQ(m.SlabBars, 2.85);
    EXPECT_EQ(m.AxialCorrection, -12.5);
    EXPECT_EQ(m.IMECHA[1], 2);
    EXPECT_EQ(m.IMECHA[2], 4);
    EXPECT_EQ(m.LLA, 2);
    EXPECT_EQ(m.EAX[1], 10);
    EXPECT_EQ(m.EAX[2], -3);
    EXPECT_EQ(m.YIELD1[1], 30);
    EXPECT_EQ(m.YIELD1[2], 31.5);
    EXPECT_EQ(m.YIELD2[1], 100);
    EXPECT_EQ(m.YIELD2[2], 0);  // no leading number
}

TEST(RcMemberCells, WithColumnShearFormulaOneTheMechanismFieldsStay) {
    RcMemberRec m = Built();
    // Ten cells and no padding: columns 10 to 18 do not exist here, so with formula 1 neither
    // function may index them. The fields those columns would fill keep their values from Built.
    std::vector<std::string> ten{"", "実行", "", "柱", "60", "60", "", "", "", ""};
    RcCellsToMember(ten, 1, m);
    EXPECT_EQ(m.ISS, 1);
    EXPECT_EQ(m.IMECHA[1], 3);
    EXPECT_EQ(m.LLA, 16);
    EXPECT_EQ(m.EAX[2], 2);
    EXPECT_EQ(m.YIELD2[2], 6);
    EXPECT_EQ(RcCellsOutOfRangeColumn(ten, 1), 0);
}

TEST(RcMemberCells, AnIntegerBeyondSixteenBitsIsFoundBeforeAnythingChanges) {
    struct Case {
        int column;
        const char* text;
        const char* message;
    };
    // The limits are those of a signed 16-bit integer, -32768 to 32767. With formula 1 the same
    // cells give 0, because columns 10 to 12 are not read then.
    for (const Case& c : {Case{10, "40000", "要素番号7の「柱圧縮時状態」が範囲外です"},
                          Case{11, "-32769", "要素番号7の「柱引張時状態」が範囲外です"},
                          Case{12, "1E999", "要素番号7の「柱全主筋本数」が範囲外です"}}) {
        std::vector<std::string> cells = Row({"", "実行", "", "柱", "60"});
        cells[static_cast<std::size_t>(c.column)] = c.text;
        EXPECT_EQ(RcCellsOutOfRangeColumn(cells, 2), c.column) << c.text;
        EXPECT_EQ(RcCellsOutOfRangeColumn(cells, 1), 0) << c.text;
        EXPECT_EQ(RcOutOfRangeMessage(7, c.column), c.message);
        RcMemberRec m = Built();
        // Column 4 holds a good 60 ahead of the bad cell, so a reader that stored values as it
        // went would have changed BB before throwing. The range has to be checked over the whole
        // row first.
        EXPECT_THROW(RcCellsToMember(cells, 2, m), korvel::KorvelError) << c.text;
        EXPECT_EQ(m.BB, 99.0) << "unchanged";
        EXPECT_EQ(m.IMECHA[1], 3);
    }
    // Both ends of the 16-bit range pass, and an empty bar count is no fault.
    EXPECT_EQ(RcCellsOutOfRangeColumn(Row({"", "", "", "梁", "", "", "", "", "", "", "32767", "-32768", ""}), 2), 0);
}

TEST(RcMemberCells, ANumberTooLargeForADoubleIsFoundInAnyColumnTheRunReads) {
    struct Case {
        int column;
        int icol;
        int found;
        const char* message;
    };
    // -2E999 overflows a double. Columns 4 and 9 are read under formula 1 and column 18 under
    // formula 2, but column 14 is not read under formula 1, so the last case expects 0.
    for (const Case& c : {Case{4, 1, 4, "要素番号7の「Ｂ(cm)」が範囲外です"},
                          Case{9, 1, 9, "要素番号7の「長期修正軸力」が範囲外です"},
                          Case{18, 2, 18, "要素番号7の「引張時柱脚ΣMb」が範囲外です"},
                          Case{14, 1, 0, ""}}) {
        std::vector<std::string> cells = Row({"", "実行", "", "梁", "40", "70"});
        cells[static_cast<std::size_t>(c.column)] = "-2E999";
        EXPECT_EQ(RcCellsOutOfRangeColumn(cells, c.icol), c.found) << c.column;
        if (c.found != 0) { EXPECT_EQ(RcOutOfRangeMessage(7, c.column), c.message); }
    }
    // The first such column counts; "実行" is a text, never a number.
    std::vector<std::string> cells = Row({"", "1E999", "", "柱", "40", "1E400"});
    // A second fault further to the right: the answer must be column 5, not 12.
    cells[12] = "40000";
    EXPECT_EQ(RcCellsOutOfRangeColumn(cells, 2), 5);
}

// A kind the list cannot show (it would come back as "柱" and make a girder
// a column at the next run) is refused before anything changes.
TEST(RcMemberCells, AKindOtherThanColumnOrGirderIsRefused) {
    struct Case {
        const char* kind;
        int found;
    };
    // RcCellsToMember does not refuse such a kind, it stores -1; RcCellsOutOfRangeColumn is what
    // reports column 3. Both formulas are tried because the kind is read under either.
    for (const Case& c : {Case{"柱", 0}, Case{"梁", 0}, Case{" 梁 ", 0}, Case{"1", 0}, Case{"0", 0}, Case{"", 3},
                          Case{"nan", 3}, Case{"1E999", 3}, Case{"はり", 3}, Case{"-", 3}, Case{"2", 3}}) {
        std::vector<std::string> cells = Row({"", "実行", "", c.kind, "40", "70"});
        EXPECT_EQ(RcCellsOutOfRangeColumn(cells, 1), c.found) << c.kind;
        EXPECT_EQ(RcCellsOutOfRangeColumn(cells, 2), c.found) << c.kind;
    }
    EXPECT_EQ(RcOutOfRangeMessage(3, 3), "要素番号3の「種別」が範囲外です");
}

}  // namespace

namespace {

// The grid test writes to the shared TestRc, so the members are copied when the guard is made and
// put back when it goes out of scope, even if a test returns early.
struct MembersGuard {
    std::vector<RcMemberRec> saved = TestRc.RcMembers;
    ~MembersGuard() { TestRc.RcMembers = saved; }
};

TEST(RcMemberCells, TheGridIsTakenBackWholeOrNotAtAll) {
    MembersGuard guard;
    // Slot 0 of the members and of the rows is unused, and rows 1 to 3 belong to members 1 to 3.
    // That leaves a fault row of 0 free to mean that there is no fault.
    TestRc.RcMembers.assign(4, Built());
    for (int e = 1; e <= 3; ++e) TestRc.RcMembers[static_cast<std::size_t>(e)].ElemNo = 100 + e;
    std::vector<std::vector<std::string>> rows(4);
    rows[1] = Row({"101", "実行", "", "梁", "40"});
    rows[2] = Row({"102", "", "", "柱", "60"});
    rows[3] = Row({"103", "実行", "", "柱", "70"});
    // The fault is in the last row, after two good ones. Taking the rows over one at a time would
    // already have changed members 1 and 2 by the time it is found.
    rows[3][11] = "99999";
    const RcCellFault fault = RcGridToMembers(TestRc.RcMembers, rows, 2);
    EXPECT_EQ(fault.row, 3);
    EXPECT_EQ(fault.column, 11);
    EXPECT_EQ(TestRc.RcMembers[1].BB, 99.0);  // nothing taken
    EXPECT_EQ(TestRc.RcMembers[2].Skip, 0);

    rows[3][11] = "2";
    const RcCellFault none = RcGridToMembers(TestRc.RcMembers, rows, 2);
    EXPECT_EQ(none.row, 0);
    EXPECT_EQ(none.column, 0);
    EXPECT_EQ(TestRc.RcMembers[1].BB, 40.0);
    EXPECT_EQ(TestRc.RcMembers[1].ISS, 0);
    EXPECT_EQ(TestRc.RcMembers[2].Skip, 1);
    EXPECT_EQ(TestRc.RcMembers[3].IMECHA[2], 2);
    EXPECT_EQ(TestRc.RcMembers[3].ElemNo, 103);
}

}  // namespace

}  // namespace rc_member_cells_test
