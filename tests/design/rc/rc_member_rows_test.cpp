// The RC member grid's texts: caption format, coded columns both ways,
// number cells, the ratio column and whole rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "design/rc/rc_member_rows.h"
#include "design/rc/rc_ratio.h"
#include "platform/error.h"
#include "rc_member_list_support.h"

using namespace korvel::design::rc;
using rctest::TestRc;
namespace core = korvel::core;
using rctest::RcMemberListFixture;

namespace {

// Pins the exact texts of the member grid, from single cells up to whole rows. The first tests
// call the text functions directly with hand-made values and need no model. The last one goes the
// whole way: it builds a small model through the fixture, lets the defaults fill the member rows,
// writes a ratio file into the work folder and reads the finished grid back.
TEST(RcMemberRows, FormatStringHasTenOrNineteenColumnsWithTheForceUnit) {
    const std::string ten =
        ">要素番号|>実行  |>判定値  |>種別  |>Ｂ(cm)    |>Ｄ(cm)    |>Ｉﾌｪｰｽ長(m)|>Ｊﾌｪｰｽ長(m)|>スラブ筋量 "
        "|>長期修正軸力(t)    ";
    EXPECT_EQ(RcMemberGridFormat(1, "(t)    "), ten);
    EXPECT_EQ(RcMemberGridFormat(2, "(kN)   "),
              ">要素番号|>実行  |>判定値  |>種別  |>Ｂ(cm)    |>Ｄ(cm)    |>Ｉﾌｪｰｽ長(m)|>Ｊﾌｪｰｽ長(m)|>スラブ筋量 "
              "|>長期修正軸力(kN)   |>柱圧縮時状態|>柱引張時状態|>柱全主筋本数|>圧縮時付加軸力|>引張時付加軸力"
              "|>圧縮時柱頭ΣMb|>引張時柱頭ΣMb|>圧縮時柱脚ΣMb|>引張時柱脚ΣMb");
    // The bars stand between columns, so nine bars mean ten columns. The loop also covers 3, whose
    // format is not spelled out above.
    for (int icol : {1, 2, 3}) {
        const std::string f = RcMemberGridFormat(icol, "(t)    ");
        EXPECT_EQ(static_cast<int>(std::count(f.begin(), f.end(), '|')) + 1, RcMemberGridColumns(icol)) << icol;
    }
    EXPECT_EQ(RcMemberGridColumns(1), 10);
    EXPECT_EQ(RcMemberGridColumns(3), 19);
}

TEST(RcMemberRows, CodedColumnsBothWays) {
    struct Case {
        int column, code;
        const char* text;
    };
    // In column 1 just code 0 has a text, while in column 3 any tested code other than 0, even -1,
    // reads as a column. Columns 2 and 4 hold no coded text and give an empty string.
    for (const Case& c : {Case{1, 0, "実行"}, Case{1, 1, ""}, Case{1, 7, ""}, Case{3, 0, "梁"}, Case{3, 1, "柱"},
                          Case{3, -1, "柱"}, Case{4, 0, ""}, Case{2, 0, ""}})
        EXPECT_EQ(RcMemberToGridText(c.column, c.code), c.text) << c.column << " " << c.code;

    struct Back {
        int column;
        const char* text;
        int direction;
        std::optional<std::int16_t> code;
    };
    // The way back is not an exact inverse: code 7 shows as empty, and empty comes back as 1. Text
    // is compared untrimmed, so a leading space turns 0 into 1. Direction 2 still converts column
    // 1 but gives no code for column 3.
    const Back backs[] = {
        {1, "実行", 1, 0}, {1, "", 1, 1},  {1, "x", 1, 1},   {1, "実行", 2, 0},         {1, " 実行", 1, 1},
        {3, "梁", 1, 0},   {3, "柱", 1, 1}, {3, "", 1, 1},    {3, "梁", 2, std::nullopt}, {4, "5", 1, std::nullopt},
        {1, "実行", 0, std::nullopt},
    };
    for (const Back& b : backs)
        EXPECT_EQ(RcMemberToGridText(b.column, b.text, b.direction), b.code)
            << b.column << " '" << b.text << "' " << b.direction;
}

TEST(RcMemberRows, NumberCellsAndTheRatio) {
    EXPECT_EQ(BlankCellText(BlankCaseValue), "");
    EXPECT_EQ(BlankCellText(0.5), "0.5");
    EXPECT_EQ(BlankCellText(60), "60");
    EXPECT_EQ(BlankCellText(-3), "-3");
    // Zero is a real value and must stay apart from the blank marker, which shows as empty.
    EXPECT_EQ(BlankCellText(0), "0");
    EXPECT_EQ(RcRatioText(0), "------");
    // Exactly -2 has its own text, so it must be told apart before the other negative values
    // become NG.
    EXPECT_EQ(RcRatioText(-2), "エラー");  // a member whose check failed
    // A member designed to the end whose block states a failure: its pw
    // negated.
    EXPECT_EQ(RcRatioText(-0.2), "NG");
    EXPECT_EQ(RcRatioText(-1), "NG");
    EXPECT_EQ(RcRatioText(-3), "NG");
    EXPECT_EQ(RcRatioText(0.95), "0.95");
    EXPECT_EQ(RcRatioText(1), "1.00");
    EXPECT_EQ(RcRatioText(0.3), "0.30");
    EXPECT_EQ(RcRatioText(0.301), "0.30");
    EXPECT_EQ(RcRatioText(0.2986), "0.30");
    // Two decimals with rounding: 0.005 goes up to 0.01, and 12.346 becomes 12.35.
    EXPECT_EQ(RcRatioText(0.005), "0.01");
    EXPECT_EQ(RcRatioText(12.346), "12.35");
}

TEST(RcMemberRows, ARowShowsBlanksEmptyAndLlaZeroAsZero) {
    RcMemberRec m;
    m.ElemNo = 5;
    m.ISS = 1;
    m.Skip = 0;
    m.BB = 60;
    m.DD = 65.5;
    m.XA = BlankCaseValue;
    m.XB = 0.25;
    m.SlabBars = 0;
    m.AxialCorrection = BlankCaseValue;
    // Slot 0 of these arrays has no cell: 0, 2, 4 shows as "2" and "4" in cells 10 and 11.
    m.IMECHA = {0, 2, 4};
    // Here -1 stands for an empty cell, while the 0 set further down must show as "0".
    m.LLA = -1;
    m.EAX = {0, BlankCaseValue, 12.5};
    m.YIELD1 = {0, 30, BlankCaseValue};
    m.YIELD2 = {0, BlankCaseValue, -7};
    const std::vector<std::string> full = RcMemberRowTexts(m, 0.87, 2);
    const std::vector<std::string> expected{"",  "実行", "0.87", "柱", "60", "65.5", "", "0.25", "0", "",
                                            "2", "4",   "",     "",   "12.5", "30", "", "",     "-7"};
    EXPECT_EQ(full, expected);
    m.LLA = 0;
    m.Skip = 1;
    m.ISS = 0;
    EXPECT_EQ(RcMemberRowTexts(m, 0, 3)[RcColMainBars], "0");
    // The short row has ten cells, the empty first one included, and they match the first ten of
    // the long row in order.
    const std::vector<std::string> nine = RcMemberRowTexts(m, 0, 1);
    EXPECT_EQ(nine, (std::vector<std::string>{"", "", "------", "梁", "60", "65.5", "", "0.25", "0", ""}));
}

class RcMemberGridRows : public RcMemberListFixture {};

TEST_F(RcMemberGridRows, EveryElementGetsItsRowWithTheRatioFromSigRc) {
    Nodes({{0, 0}, {0, 3}, {6, 3}});
    AddElement(1, 1, 2, 3.0);
    AddElement(2, 2, 3, 6.0);
    TestRc.RcCond.ICOL = 1;
    // The elements must exist by now, since this call sets up their member rows.
    SetDefaultElementConditionRC(TestRc, core::CurrentModel, resultForces);
    // One ratio per line in element order: 1.5 shows as "1.50" for element 1, and 0 as dashes for
    // element 2.
    WriteLines("SIG_RC", {" 1.5 ", " 0 "});
    const auto rows = RcMembersToGridRows(TestRc);
    // Two elements plus the empty row at index 0, so a row's index is its element's position.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].empty());
    EXPECT_EQ(rows[1], (std::vector<std::string>{"", "実行", "1.50", "柱", "0", "0", "", "", "0", ""}));
    EXPECT_EQ(rows[2][RcColRatio], "------");
    EXPECT_EQ(rows[2][RcColKind], "梁");
    // Size 2 keeps the placeholder and element 1. The grid must then throw instead of returning a
    // row short.
    TestRc.RcMembers.resize(2);  // element 2 without a member row
    EXPECT_THROW(RcMembersToGridRows(TestRc), korvel::KorvelError);
}

}  // namespace
