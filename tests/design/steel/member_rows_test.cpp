// The texts of a steel member row and the cells read back into a record.
#include <gtest/gtest.h>

#include <cmath>

#include "design/steel/member_rows.h"
#include "member_list_support.h"
#include "platform/error.h"
#include "platform/numtext.h"

using namespace korvel::steel;

namespace {

// RatioText takes the ratios at the left end, centre and right end and shows the largest one. An
// entry of -1 holds no ratio, and three of them give an empty cell, while a ratio of 0 is real and
// reads "0.00". The failed mark -2 wins over a real ratio at another position: {0.76, -2, -2}
// shows エラー and not 0.76.
TEST(MemberRowTexts, RatioTextShowsTheLargestRatioWithTwoDecimals) {
    struct Case {
        double l, c, r;
        const char* text;
    };
    // 0.125 pins a tie being rounded up to 0.13. 0.999 reads "1.00" because its three decimals
    // still lie below 1.0; the next test covers the ratios that reach it.
    const Case cases[] = {{-1, 0.953, -1, "0.95"}, {0.4, 1.234, 0.9, "1.23"}, {-1, -1, -1, ""},
                          {-1, -1, 12.3456, "12.35"}, {0.5, 0.2, 0.1, "0.50"},
                          {0, -1, -1, "0.00"},     {0.125, -1, -1, "0.13"},
                          // ratios side by side: every one with its two decimals
                          {0.301, -1, -1, "0.30"}, {-1, 0.2986, -1, "0.30"}, {0.31, -1, -1, "0.31"},
                          {0.3, 0.2, -1, "0.30"},  {-1, -1, 0.999, "1.00"},
                          // a failed member (-2 at any position) shows エラー; any other
                          // negative entry is no ratio
                          {-2, -2, -2, "エラー"},   {0.76, -2, -2, "エラー"}, {-1, -1, -2, "エラー"},
                          {-3, -1, -1, ""}};
    for (const Case& c : cases) EXPECT_EQ(RatioText(c.l, c.c, c.r), c.text) << c.l << " " << c.c << " " << c.r;
}

// The listing prints σ/f with three decimals and judges "≧ 1.0 → NG": a
// ratio it fails reads above 1.00 in the list, rounded up; one it passes
// keeps its two decimals.
TEST(MemberRowTexts, ARatioTheListingFailsNeverReadsAsOneThatHolds) {
    struct Case {
        double ratio;
        const char* text;
    };
    // The lift to 1.01 starts at 0.9995, whose three decimals are already 1.000. It touches only
    // ratios whose ordinary two decimals would read 1.00: 1.016 gives 1.02 and 1.234 stays 1.23,
    // where rounding up throughout would give 1.24.
    const Case cases[] = {{0.999, "1.00"}, {0.9994, "1.00"}, {0.9995, "1.01"}, {1.0, "1.01"},
                          {1.002, "1.01"}, {1.0049, "1.01"}, {1.01, "1.01"},   {1.016, "1.02"},
                          {1.1, "1.10"},   {1.234, "1.23"},  {12.3456, "12.35"}, {0.98, "0.98"}};
    for (const Case& c : cases) EXPECT_EQ(RatioText(-1, c.ratio, -1), c.text) << c.ratio;

    // Over a fine sweep around 1: NG in the listing (its three decimals
    // reaching 1.0) reads above 1.00, OK reads 1.00 or less, and the text
    // stays within about one step of the column of the ratio.
    for (int k = 0; k <= 4000; ++k) {
        // The 4001 steps of 0.00001 run from 0.98 to 1.02, so they cross both the point where
        // three decimals reach 1.000 and the point where two decimals pass 1.00 by themselves.
        const double r = 0.98 + k * 1e-5;
        // The verdict is formed here from the three-decimal text, independently of RatioText, so
        // the two roundings are checked against each other and not against a shared limit.
        const bool ng = korvel::numtext::Val(korvel::numtext::FormatMask(r, "##0.000")) >= 1.0;
        const double shown = korvel::numtext::Val(RatioText(r, -1, -1));
        if (ng)
            EXPECT_GT(shown, 1.0) << r;
        else
            EXPECT_LE(shown, 1.0) << r;
        // The widest gap comes at the switch: 0.9995 is shown as 1.01, which is 0.0105 away. A
        // tolerance of 0.01 would therefore reject correct texts.
        EXPECT_LE(std::fabs(shown - r), 0.011) << r;
    }
}

// This overload turns a stored code into the word of its column. Codes outside the known ones fall
// back by column: kind -1 reads 柱, types 0 and 10 read H, weld 0 reads なし like 4, and curvature 3
// reads empty. A number column such as ColF has no words and gives an empty text.
TEST(MemberRowTexts, CodedColumnsGiveTheirWordsForCodes) {
    struct Case {
        int column, code;
        const char* text;
    };
    const Case cases[] = {
        {ColSkip, 0, "実行"},   {ColSkip, 1, ""},          {ColKind, 0, "梁"},       {ColKind, 1, "柱"},
        {ColKind, -1, "柱"},    {ColChuu, 0, "区別"},      {ColChuu, 1, "なし"},     {ColType, 0, "H"},
        {ColType, 1, "H"},      {ColType, 10, "H"},        {ColType, 2, "PIPE"},     {ColType, 9, "YYAMA"},
        {ColWeld, 0, "なし"},   {ColWeld, 4, "なし"},      {ColWeld, 1, "両端"},     {ColWeld, 3, "右端"},
        {ColBraceSpacing, 0, "等間隔"}, {ColBraceSpacing, 1, "不等間隔"}, {ColMomentState, 0, ""},
        {ColMomentState, 2, "内部最大"}, {ColMomentCurvature, 1, "単曲率"}, {ColMomentCurvature, 3, ""},
        {ColF, 0, ""},          {4, 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MemberToGridText(c.column, c.code), c.text) << c.column << " " << c.code;
}

// The overload with a third argument goes from text to code and returns an optional. It neither
// trims nor folds case, so "梁 " with its trailing blank gives 1 and "pipe" falls back to 1, the
// code of H. It does not read digits either: "0" in ColSkip gives 1, whereas MemberTextsToRow
// reads the same cell as 0.
TEST(MemberRowTexts, CodedColumnsGiveCodesForTextsTakenExactly) {
    struct Case {
        int column;
        const char* text;
        int code;  // -99: no code (the empty text)
    };
    const Case cases[] = {
        {ColSkip, "実行", 0},       {ColSkip, "0", 1},            {ColSkip, "", 1},
        {ColKind, "梁", 0},         {ColKind, "梁 ", 1},          {ColChuu, "区別", 0},
        {ColType, "PIPE", 2},       {ColType, "pipe", 1},         {ColType, "H", 1},
        {ColWeld, "なし", 4},       {ColWeld, "x", 4},            {ColWeld, "左端", 2},
        {ColBraceSpacing, "等間隔", 0}, {ColBraceSpacing, "", 1},
        {ColMomentState, "直線変化", 1}, {ColMomentState, "", -99}, {ColMomentState, "1", -99},
        {ColMomentCurvature, "複曲率", 2}, {4, "2.4", -99},
    };
    for (const Case& c : cases) {
        const auto code = MemberToGridText(c.column, c.text, 1);
        // -99 stands for an expected empty optional, so it must stay outside the codes in use. In
        // the other branch value_or(-99) turns a missing code into an ordinary mismatch instead of
        // an exception.
        if (c.code == -99) {
            EXPECT_FALSE(code.has_value()) << c.column << " " << c.text;
        } else {
            EXPECT_EQ(code.value_or(-99), c.code) << c.column << " " << c.text;
        }
    }
}

// Zero is a value and has to stay visible as "0"; only BlankCaseValue empties a cell. The long
// negative number must keep its digits, with no exponent and no rounding, or a trip through the
// grid would change the record.
TEST(MemberRowTexts, NumberCellsAreEmptyForTheBlankValueOnly) {
    EXPECT_EQ(ValueToGridText(BlankCaseValue), "");
    EXPECT_EQ(ValueToGridText(0), "0");
    EXPECT_EQ(ValueToGridText(0.5), "0.5");
    EXPECT_EQ(ValueToGridText(216.3), "216.3");
    EXPECT_EQ(ValueToGridText(-123456789.0124), "-123456789.0124");
}

// The record that the row tests start from. Arrays are used from index 1, with the three check
// positions at 1 to 3. NA differs by position (401, 402, 403), so a swap of positions shows up in
// the expected texts.
SteelMemberRec SampleBeam() {
    SteelMemberRec m;
    m.SizeFor(1);
    m.ElemNo = 7;
    m.ISS = 0;
    m.Skip = 0;
    m.FCH = 2.4;
    m.CHUU = 0;
    m.NN = 1;
    for (int p = 1; p <= 3; ++p) {
        m.NA[p] = 400 + p;
        m.NB[p] = 200;
        m.XC[p] = 8;
        m.XD[p] = 13;
        m.RR[p] = 16;
    }
    m.SCARAP = 35;
    m.KWELD = 2;
    m.GAS1 = 1.25;
    m.GAS2 = 0.5;
    m.XA = 0.25;
    m.XB = 0.75;
    m.XL = 6;
    m.YL = 2;
    m.KOB = 2;
    m.ISYM = 1;
    // Spacings 3 and 4 are left unset on purpose: the expected row shows them as "0", which fixes
    // that an unused spacing is not blank.
    m.XLB[1] = 2;
    m.XLB[2] = 2.5;
    m.XLB[5] = 1;
    m.CCC = 1.75;
    m.LB = 3;
    m.MomentState = 2;
    m.MomentCurvature = 1;
    return m;
}

TEST(MemberRowTexts, ARecordGivesItsFortyCellTexts) {
    SteelMemberRec m = SampleBeam();
    // One blank dimension in the middle of the row shows that it empties its own cell alone,
    // without shifting the cells after it. It lands at index 7 + 5 + 4 = 16.
    m.RR[2] = BlankCaseValue;
    const MemberRowTexts t = MemberRowToTexts(m, 0.4, 1.234, 0.9);
    // The list has 41 entries: index 0 stays empty so that the index of a text equals its column
    // number. The cells after the material run by position in groups of five, NA, NB, XC, XD and
    // RR, starting at index 7.
    const std::vector<std::string> expected = {
        "",     "実行", "1.23", "梁",   "2.4",  "区別", "H",  "401", "200", "8",   "13",  "16",   "402", "200",
        "8",    "13",   "",     "403",  "200",  "8",    "13", "16",  "35",  "左端", "1.25", "0.5", "0.25", "0.75",
        "6",    "2",    "2",    "不等間隔", "2", "2.5", "0",  "0",   "1",   "1.75", "3",   "内部最大", "単曲率"};
    ASSERT_EQ(expected.size(), t.size());
    for (std::size_t c = 0; c < t.size(); ++c) EXPECT_EQ(t[c], expected[c]) << "column " << c;
}

// MemberRowToTexts writes to the record it is given: for a column, CHUU is set from 0 to 1 as well
// as shown as なし. Callers that need the old value have to copy the record first. The brace count 0
// reads "0", since only a blank value is empty.
TEST(MemberRowTexts, AColumnShowsNoEndCentreDistinctionAndKeepsIt) {
    SteelMemberRec m = SampleBeam();
    m.ISS = 1;
    m.CHUU = 0;
    m.KOB = 0;
    const MemberRowTexts t = MemberRowToTexts(m, -1, -1, -1);
    EXPECT_EQ(t[ColKind], "柱");
    EXPECT_EQ(t[ColChuu], "なし");
    EXPECT_EQ(m.CHUU, 1);
    EXPECT_EQ(t[ColRatio], "");
    EXPECT_EQ(t[ColBraceCount], "0");
}

TEST(MemberRowCells, CellsGoBackIntoTheRecordByTheRunRules) {
    // Coded cells: (column, text, expected code of the field).
    struct Coded {
        int column;
        const char* text;
        int expected;
    };
    // Here texts are trimmed, and some columns also accept the code as a digit, but not the
    // curvature, where "1" gives 0. Unknown texts fall back by column: kind to -1, type to 1, weld
    // to 1. The weld case differs from MemberToGridText, which gives 4 for "x". Brace counts round
    // halves to the even number, so 2.5 gives 2 and 3.5 gives 4.
    const Coded cases[] = {
        {ColSkip, "", 1},        {ColSkip, "0", 0},         {ColSkip, " 実行 ", 0},  {ColSkip, "x", 1},
        {ColKind, "柱 ", 1},     {ColKind, "1", 1},         {ColKind, "0", 0},       {ColKind, "梁", 0},
        {ColKind, "x", -1},      {ColKind, "", -1},         {ColChuu, "0", 0},       {ColChuu, "区別", 0},
        {ColChuu, "", 1},        {ColType, "h", 1},         {ColType, "pipe", 1},    {ColType, "YMIZO", 7},
        {ColType, " BOX ", 3},   {ColWeld, "3", 3},         {ColWeld, "なし", 4},    {ColWeld, "4", 4},
        {ColWeld, "x", 1},       {ColWeld, "左端", 2},      {ColBraceCount, "2.5", 2}, {ColBraceCount, "3.5", 4},
        {ColBraceCount, "x", 0}, {ColBraceSpacing, "", 0},  {ColBraceSpacing, "0", 0}, {ColBraceSpacing, "不等間隔", 1},
        {ColMomentState, "", 0}, {ColMomentState, "内部最大", 2}, {ColMomentCurvature, " 複曲率", 2},
        {ColMomentCurvature, "1", 0},
    };
    for (const Coded& c : cases) {
        // Cells and record are fresh for each case, so the other cells are empty and no value is
        // carried over from the case before.
        MemberRowTexts cells;
        cells[c.column] = c.text;
        SteelMemberRec m;
        MemberTextsToRow(cells, m);
        // A column added to the cases but not to the switch leaves -99, which no case expects, so
        // the omission fails instead of passing unnoticed.
        int got = -99;
        switch (c.column) {
        case ColSkip: got = m.Skip; break;
        case ColKind: got = m.ISS; break;
        case ColChuu: got = m.CHUU; break;
        case ColType: got = m.NN; break;
        case ColWeld: got = m.KWELD; break;
        case ColBraceCount: got = m.KOB; break;
        case ColBraceSpacing: got = m.ISYM; break;
        case ColMomentState: got = m.MomentState; break;
        case ColMomentCurvature: got = m.MomentCurvature; break;
        }
        EXPECT_EQ(got, c.expected) << c.column << " \"" << c.text << "\"";
    }
}

TEST(MemberRowCells, APipeRowTakesOnlyItsDiameterAndThickness) {
    MemberRowTexts cells;
    cells[ColType] = "PIPE";
    const char* d[3] = {"216.3", "267.4", "318.5"};
    const char* t[3] = {"8.2", "9.3", "10.3"};
    for (int p = 1; p <= 3; ++p) {
        // Each position takes five cells, so position 3 starts at ColFirstDim + 10. Offsets 2 and
        // 3 are XC and XD, which hold the diameter and thickness of a pipe; the other three are
        // filled with values that must be dropped.
        const int c = ColFirstDim + 5 * (p - 1);
        cells[c] = "400";
        cells[c + 1] = "200";
        cells[c + 2] = d[p - 1];
        cells[c + 3] = t[p - 1];
        cells[c + 4] = "16";
    }
    SteelMemberRec m;
    MemberTextsToRow(cells, m);
    EXPECT_EQ(m.NN, 2);
    const double xc[3] = {216.3, 267.4, 318.5};
    const double xd[3] = {8.2, 9.3, 10.3};
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(m.XC[p], xc[p - 1]);
        EXPECT_EQ(m.XD[p], xd[p - 1]);
        EXPECT_EQ(m.NA[p], 0.0);
        EXPECT_EQ(m.NB[p], 0.0);
        EXPECT_EQ(m.RR[p], 0.0);
    }
    // The same cells read as H bring the dropped dimensions back, which shows that the zeros came
    // from the section type and that the cells themselves were left alone.
    cells[ColType] = "H";
    MemberTextsToRow(cells, m);
    EXPECT_EQ(m.NA[2], 400.0);
    EXPECT_EQ(m.RR[3], 16.0);
}

TEST(MemberRowCells, NumberCellsTakeTheirLeadingNumber) {
    MemberRowTexts cells;
    cells[ColF] = " 3.3t";
    cells[ColJointLeft + 4] = "abc";
    cells[ColDirectLb] = "1e1";
    SteelMemberRec m;
    // The 9 is there to be overwritten: "abc" has no leading number and must store 0, not leave
    // the old value standing.
    m.XL = 9;
    MemberTextsToRow(cells, m);
    EXPECT_EQ(m.FCH, 3.3);
    EXPECT_EQ(m.XL, 0.0);
    EXPECT_EQ(m.LB, 10.0);
    // An exponent within range is honoured, as "1e1" gives 10, but one beyond a double raises
    // KorvelError with number 6 instead of storing infinity. ADD_FAILURE covers the path where
    // nothing is thrown.
    cells[ColDirectC] = "1E999";
    try {
        MemberTextsToRow(cells, m);
        ADD_FAILURE() << "a number beyond a double was taken";
    } catch (const korvel::KorvelError& e) {
        EXPECT_EQ(e.Number(), 6);
    }
}

TEST(MemberRowCells, ARowOfValidCodesGoesToTextsAndBackUnchanged) {
    SteelMemberRec m = SampleBeam();
    m.AxialCorr[1] = -5;  // not in the grid: kept
    m.XLB[6] = 4;
    m.IsMy = 1;
    // The copy is taken before MemberRowToTexts runs, because that call may change the record it
    // is given.
    const SteelMemberRec before = m;
    const MemberRowTexts t = MemberRowToTexts(m, 0.5, -1, -1);
    // Starting from a full copy lets the test see that fields without a cell survive. The fields
    // then overwritten with 0 or 77 can only match again if MemberTextsToRow really reads them, so
    // a newly added grid field should be overwritten here too.
    SteelMemberRec back = before;
    for (int p = 1; p <= 3; ++p) back.NA[p] = back.XC[p] = 0;
    back.NN = back.Skip = back.ISS = back.CHUU = back.KWELD = back.KOB = back.ISYM = back.MomentState =
        back.MomentCurvature = 77;
    back.GAS1 = back.XLB[1] = back.LB = 77;
    MemberTextsToRow(t, back);
    EXPECT_EQ(back.Skip, before.Skip);
    EXPECT_EQ(back.ISS, before.ISS);
    EXPECT_EQ(back.FCH, before.FCH);
    EXPECT_EQ(back.CHUU, before.CHUU);
    EXPECT_EQ(back.NN, before.NN);
    EXPECT_EQ(back.NA, before.NA);
    EXPECT_EQ(back.NB, before.NB);
    EXPECT_EQ(back.XC, before.XC);
    EXPECT_EQ(back.XD, before.XD);
    EXPECT_EQ(back.RR, before.RR);
    EXPECT_EQ(back.SCARAP, before.SCARAP);
    EXPECT_EQ(back.KWELD, before.KWELD);
    EXPECT_EQ(back.GAS1, before.GAS1);
    EXPECT_EQ(back.GAS2, before.GAS2);
    EXPECT_EQ(back.XA, before.XA);
    EXPECT_EQ(back.XB, before.XB);
    EXPECT_EQ(back.XL, before.XL);
    EXPECT_EQ(back.YL, before.YL);
    EXPECT_EQ(back.KOB, before.KOB);
    EXPECT_EQ(back.ISYM, before.ISYM);
    // The whole array is compared, so XLB[6], which has no cell, must still hold its 4.
    EXPECT_EQ(back.XLB, before.XLB);
    EXPECT_EQ(back.CCC, before.CCC);
    EXPECT_EQ(back.LB, before.LB);
    EXPECT_EQ(back.MomentState, before.MomentState);
    EXPECT_EQ(back.MomentCurvature, before.MomentCurvature);
    EXPECT_EQ(back.AxialCorr[1], -5.0);
    EXPECT_EQ(back.IsMy, 1);
    EXPECT_EQ(back.ElemNo, 7);
}

class MemberGridRows : public steeltest::MemberListFixture {};

TEST_F(MemberGridRows, RowsShowTheRatioFileAndEveryColumnLosesItsCentreSection) {
    steeltest::TestSteel.Model.ElementCount = 2;
    steeltest::TestSteel.SteelCond.SizeFor(3, 1);
    // Three records serve two elements because index 0 is unused; the ratio file, by contrast,
    // starts directly with element 1 and has three lines per element, left, centre and right.
    steeltest::TestSteel.SteelMembers.assign(3, SampleBeam());
    steeltest::TestSteel.SteelMembers[2].ISS = 1;
    steeltest::TestSteel.SteelMembers[2].CHUU = 0;
    // Element 1 designed at its centre, element 2 not at all.
    WriteLines("SIG_S", {"-1 ", " .953 ", "-1 ", "-1 ", "-1 ", "-1 "});
    const auto rows = SteelMembersToRowTexts(steeltest::TestSteel);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][ColRatio], "0.95");
    EXPECT_EQ(rows[2][ColRatio], "");
    EXPECT_EQ(rows[1][ColChuu], "区別");
    EXPECT_EQ(rows[2][ColChuu], "なし");
    // The change of CHUU reaches the shared model itself and not just the texts, so building the
    // rows has a lasting effect on column members.
    EXPECT_EQ(steeltest::TestSteel.SteelMembers[2].CHUU, 1);
    EXPECT_EQ(rows[1][ColFirstDim], "401");
}

TEST_F(MemberGridRows, AModelWithoutElementsHasNoRows) {
    steeltest::TestSteel.Model.ElementCount = 0;
    // The one row left is the unused row 0; the size is the element count plus one.
    EXPECT_EQ(SteelMembersToRowTexts(steeltest::TestSteel).size(), 1u);
}

}  // namespace
