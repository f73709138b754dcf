// The result block of a designed RC member in the listing: column and girder
// tables in both widths, the shear lines of every stress combination, the
// notes, the output units, the hoop and stirrup bars written back, and the
// append to the listing.
#include "design/rc/rc_result_print.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/model.h"
#include "design/rc/rc_result.h"
#include "platform/error.h"
#include "rc_test_support.h"

using namespace korvel::design::rc;
namespace core = korvel::core;
namespace fs = std::filesystem;
using rctest::Cp932Lines;
using rctest::ReadBytes;
using rctest::WriteBytes;

namespace {

// The fixture writes this line before each test, and Appended checks that it is still at the start
// of the listing. A printer that truncated or overwrote the file would fail there. It ends in CR
// LF, so the first printed block starts on a line of its own.
const char* const kMarker = "marker line already in the listing\r\n";
// Goes into BarCountNote of the record. The printer puts it after the word 注意 as it stands, so the
// expected line is built from the same constant. After a long-term shear failure it must not
// appear.
const char* const kCaution = "柱全主筋本数（入力値）が、曲げ断面算定から決まる主筋本数を満足していません";

// Makes long runs of spaces in the expected lines countable: 44 stands before the line with the
// bars, 31 before a note. The count must not be negative, since the cast would turn it into a huge
// length.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The units of the analysed model the example records are printed in; the
// fixture sets them.
core::ModelUnits PrintUnits;

// The girder of the worked table: element 12, IGIR 2, NEND 3, forces in t.
RcResultRec ExampleGirder() {
    // The record takes a copy of PrintUnits at this moment, so SetUnits has to run before the
    // example is built. A later change of the units does not reach a record that already exists.
    RcResultRec r;
    r.Model = PrintUnits;
    r.MemberKind = 0;
    r.ElementNumber = 12;
    r.MemberLength = 6;
    // The first index is the load case (L, L+E, L-E), the second the place (left, centre, right).
    // Row 0 and column 0 stay empty because the record counts from 1. The listing shows the
    // transpose: the M(左) line reads 12.35, -3.20, 25.00, the first value of each case.
    const double M[4][4] = {{}, {0, 12.35, 8.00, -15.50}, {0, -3.20, 8.10, -30.25}, {0, 25.00, 7.90, 1.00}};
    const double Q[4][3] = {{}, {0, 10.20, -9.80}, {0, 14.00, -4.00}, {0, 6.40, -15.60}};
    for (int c = 1; c <= 3; ++c) {
        for (int k = 1; k <= 3; ++k) r.DesignForces[c][k] = M[c][k];
        // Slots 5 and 6 hold the shears at the start and the end of the member. The Q(左) line is
        // therefore slot 5 over the three cases: 10.20, 14.00, 6.40.
        r.DesignForces[c][5] = Q[c][1];
        r.DesignForces[c][6] = Q[c][2];
        r.DesignForces[c][4] = 999;  // axial forces are not printed for a girder
        r.DesignForces[c][7] = 999;
    }
    r.RigidZoneStart = 0.4;
    r.RigidZoneEnd = 0.45;
    r.SectionWidth = 40;
    r.SectionDepth = 70;
    // The column's grade, size and formula fields hold other codes than the girder's, so a printer
    // that read the wrong set would show it. Grade 2 prints SD345, and stirrup code 1 gives D10
    // where the column's code 5 would give D11.
    r.GirderBarGrade = 2;
    r.ColumnBarGrade = 4;
    r.GirderStirrupSize = 1;
    r.ColumnHoopSize = 5;
    r.ConcreteStrength = 210;
    r.GirderShearFormula = 2;
    r.ColumnShearFormula = 1;
    // Indexed by place (left, centre, right) and then by face, 1 for the top bars and 2 for the
    // bottom bars; the bar counts below use the same order. The 上筋 row thus reads 12.30, 5.10,
    // 11.80 with 4, 2 and 4 bars.
    const double need[4][3] = {{}, {0, 12.30, 6.00}, {0, 5.10, 9.90}, {0, 11.80, 6.20}};
    const int bars[4][3] = {{}, {0, 4, 3}, {0, 2, 4}, {0, 4, 3}};
    for (int p = 1; p <= 3; ++p)
        for (int l = 1; l <= 2; ++l) {
            r.RequiredBarArea[p][l] = need[p][l];
            r.BarCount[p][l] = bars[p][l];
        }
    r.MainBarNominalSize = 25;
    r.SlabBarArea = 5.16;
    r.SlabBarStrength = 3;
    // The eight moments all differ, so two swapped cells of the Mu tables cannot go unnoticed. The
    // face values are smaller than the centre values at the same end, 25.40 against 31.20 at the
    // top left.
    r.GirderFaceMuTopLeft = 25.40;
    r.GirderFaceMuTopRight = 24.90;
    r.GirderCentreMuTopLeft = 31.20;
    r.GirderCentreMuTopRight = 30.80;
    r.GirderFaceMuBottomLeft = 18.00;
    r.GirderFaceMuBottomRight = 18.10;
    r.GirderCentreMuBottomLeft = 22.50;
    r.GirderCentreMuBottomRight = 22.70;
    // Selects the shear lines of each end: 1 prints the long-term line QL, 2 the short-term line
    // Qs, and 3 both. The tables below have the stress kind as first index (1 long-term, 2
    // short-term) and the member end as second.
    r.StressCombination = 3;
    r.ShearStressTable[1][1] = 4.21;
    r.ShearStressTable[2][1] = 6.5;
    r.ShearStressTable[1][2] = 4.05;
    // 7.125 is exact in binary, so it is a true tie. Formatting that rounds ties to even would
    // give 7.12; the expected 7.13 requires rounding away from zero. 25.125 and 52.125 in the
    // column example test the same rule.
    r.ShearStressTable[2][2] = 7.125;  // a half: 7.13
    r.ShearAlphaTable[1][1] = 1.5;
    r.ShearAlphaTable[2][1] = 1.2;
    r.ShearAlphaTable[1][2] = 1.75;
    r.ShearAlphaTable[2][2] = 1;
    r.ShortTermDesignShear[1] = 20.5;
    // The short-term shear keeps its sign in the listing and prints as -18.25. The long-term shear
    // of the same end comes from DesignForces[1][6], which is -9.80, and prints without its sign
    // as 9.80.
    r.ShortTermDesignShear[2] = -18.25;
    // Printed as Qo at both ends, while Qy differs by end: the forward value 12.34 stands at the
    // left with →, the backward value 11.00 at the right with ←.
    r.LongTermShearMean = 10;
    r.MuShearForward = 12.34;
    r.MuShearBackward = 11;
    r.HighStrengthShearBars = 0;
    r.ShearBarLegsStart = 2;
    r.ShearBarLegsEnd = 2;
    r.ShearBarSpacingStart = 200;
    r.ShearBarSpacingEnd = 150;
    // Stored as a plain ratio and printed in percent with three decimals: 0.0025 becomes 0.250 %
    // and 0.00316 becomes 0.316 %.
    r.ShearBarRatio[1] = 0.0025;
    r.ShearBarRatio[2] = 0.00316;
    // Deliberately wrong area and size. Printing must replace them with the bar found from the
    // stirrup code, so a 9.99 or 99 left afterwards shows that no lookup took place.
    r.ShearBarArea = 9.99;
    r.ShearBarNominalSize = 99;
    return r;
}

// The girder table of the worked example, wide layout.
std::vector<std::string> ExampleGirderTable() {
    return {
        "",
        "",
        "+------------------+",
        "| ELEM   12 ( 梁 ) |",
        "+------------------+       L         L+E        L-E      材長       = 6.000 (m)",
        "    M(左)  (t･m)        12.35      -3.20      25.00      剛域 (左)  = 0.400 (m)",
        "    M(中)  (t･m)         8.00       8.10       7.90      剛域 (右)  = 0.450 (m)",
        "    M(右)  (t･m)       -15.50     -30.25       1.00      B * D      =  40 *   70 (cm)",
        "    Q(左)  (t)          10.20      14.00       6.40      sAt =  5.16 (cm2)  ft = 3 (t/cm2)",
        "    Q(右)  (t)          -9.80      -4.00     -15.60      Fc 210  主筋 SD345",
        "",
        "                 **  鉄筋量  **                       **  配筋  **              **  フェース Mu  **        **  芯 Mu  **",
        "+------+--- 左 ---+--- 中 ---+--- 右 ---+  +--- 左 ---+--- 中 ---+--- 右 ---+ +--- 左 ---+--- 右 ---+  +--- 左 ---+--- 右 ---+",
        "| 上筋 |  12.30       5.10      11.80   |  |   4-D25      2-D25      4-D25  | |   25.40  |   24.90  |  |   31.20  |   30.80  |",
        "| 下筋 |   6.00       9.90       6.20   |  |   3-D25      4-D25      3-D25  | |   18.00  |   18.10  |  |   22.50  |   22.70  |",
        "+------+----------+----------+----------+  +----------+----------+----------+ +----------+----------+  +----------+----------+",
    };
}

// A column: element 7, NEND 3, ICOL 2, long-term axial forces 100 t (foot)
// and 90 t (head), additional axial forces +20 and -20 t.
RcResultRec ExampleColumn() {
    // As with the girder, the units are copied from PrintUnits when the record is built. Here the
    // start of the member is the foot (柱脚) and the end is the head (柱頭), so index 1 of the end
    // tables is the foot.
    RcResultRec r;
    r.Model = PrintUnits;
    r.MemberKind = 1;
    r.ElementNumber = 7;
    r.MemberLength = 3.5;
    // Slots 1 to 3 are the moments at foot, middle and head, 5 and 6 the shears at foot and head.
    // The axial forces are in reverse order of the member: slot 4 is the head (90) and slot 7 the
    // foot (100). The printed table puts N(下) first, so it reads slot 7 before slot 4.
    const double F[4][8] = {{},
                            {0, 5.5, 0.25, -6, 90, -3.4, 3.4, 100},
                            {0, 25.125, 1, -30.004, 110.5, 12.6, 19.4, 120.5},
                            {0, -14.2, -0.5, 18.7, 69.5, -19.4, -12.6, 79.5}};
    for (int c = 1; c <= 3; ++c)
        for (int k = 1; k <= 7; ++k) r.DesignForces[c][k] = F[c][k];
    r.RigidZoneStart = 0.35;
    r.RigidZoneEnd = 0;
    r.SectionWidth = 60;
    r.SectionDepth = 80;
    r.ColumnBarGrade = 3;
    r.GirderBarGrade = 2;
    r.ColumnHoopSize = 2;
    r.GirderStirrupSize = 6;
    r.ConcreteStrength = 210;
    r.ColumnShearFormula = 2;
    r.GirderShearFormula = 1;
    r.RequiredBarArea[1][1] = 12.34;
    r.RequiredBarArea[3][1] = 8.5;
    // A conspicuous value that would show in the bar table if the printer went through all three
    // places as it does for a girder. A column shows places 1 and 3.
    r.RequiredBarArea[2][1] = 777;  // the centre is not printed for a column
    r.BarCount[1][1] = 5;
    r.BarCount[3][1] = 4;
    r.MainBarNominalSize = 22;
    // Index 1 fills the 圧縮 row and index 2 the 引張 row of the Mu table. The foot and the head stand
    // side by side, so the first row reads 44.59 and 44.60 for the face, then 52.10 and 52.13 for
    // the centre.
    r.ColumnFaceMuBottom[1] = 44.59;
    r.ColumnFaceMuTop[1] = 44.6;
    r.ColumnCentreMuBottom[1] = 52.1;
    r.ColumnCentreMuTop[1] = 52.125;
    r.ColumnFaceMuBottom[2] = 30.1;
    r.ColumnFaceMuTop[2] = 30.2;
    r.ColumnCentreMuBottom[2] = 35.5;
    r.ColumnCentreMuTop[2] = 35.55;
    r.StressCombination = 3;
    r.ShearStressTable[1][1] = 2.5;
    r.ShearStressTable[2][1] = 9.87;
    r.ShearStressTable[1][2] = 2.45;
    r.ShearStressTable[2][2] = 10.5;
    r.ShearAlphaTable[1][1] = 1.5;
    r.ShearAlphaTable[2][1] = 1;
    r.ShearAlphaTable[1][2] = 1.5;
    r.ShearAlphaTable[2][2] = 1;
    r.ShortTermDesignShear[1] = 25.6;
    r.ShortTermDesignShear[2] = -25.6;
    r.LongTermShearMean = 3.4;
    r.MuShearForward = 25.6;
    r.MuShearBackward = 99;  // not used for a column
    // Printed as Ag at the end of the Qo line, the same value at both ends.
    r.TotalBarArea = 30.96;
    // Added to the long-term axial force of each end for the N line of the shear block. The foot
    // gives 100 + 20 = 120.00 and 100 - 20 = 80.00, the head 110.00 and 70.00. The L+E force of
    // 120.5 in the table above plays no part in it.
    r.AdditionalAxialForce[1] = 20;
    r.AdditionalAxialForce[2] = -20;
    r.ShearBarLegsStart = 2;
    r.ShearBarLegsEnd = 2;
    r.ShearBarSpacingStart = 100;
    // Spacings print as whole numbers, so this one is rounded up to 124.
    r.ShearBarSpacingEnd = 123.6;
    r.ShearBarRatio[1] = 0.00423;
    r.ShearBarRatio[2] = 0.0025;
    r.ShearBarArea = 9.99;
    r.ShearBarNominalSize = 99;
    return r;
}

// The column's force table (lines 1 to 13) in t.
std::vector<std::string> ExampleColumnForceTable() {
    return {
        "",
        "",
        "+------------------+",
        "| ELEM    7 ( 柱 ) |",
        "+------------------+       L         L+E        L-E      材長       = 3.500 (m)",
        "    M(下)  (t･m)         5.50      25.13     -14.20      剛域 (下)  = 0.350 (m)",
        "    M(中)  (t･m)         0.25       1.00      -0.50      剛域 (上)  = 0.000 (m)",
        "    M(上)  (t･m)        -6.00     -30.00      18.70",
        "    N(下)  (t)         100.00     120.50      79.50",
        "    N(上)  (t)          90.00     110.50      69.50      B * D =  60 * 80 (cm)",
        "    Q(下)  (t)          -3.40      12.60     -19.40",
        "    Q(上)  (t)           3.40      19.40     -12.60      Fc 210  主筋 SD390",
        "",
    };
}

// The first list is taken by value and extended, so the caller's list stays unchanged and calls
// can be nested to join three parts.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Output units of the example records, the note text and a listing holding
// one marker line; all restored afterwards.
class RcResultPrint : public ::testing::Test {
protected:
    // The units come first because the example builders copy them. The listing is written anew
    // with the marker, so every test starts from the same file content in its own folder object.
    void SetUp() override {
        SetUnits(0, 0);
        listing = (dir.path / "DSNRC").string();
        WriteBytes(listing, kMarker);
    }
    // PrintUnits lives outside the fixture, so values set by one test would otherwise stay in
    // place after it.
    void TearDown() override {
        PrintUnits = core::ModelUnits{};
    }
    // 0 engineering (t, kg), 1 SI (kN, N); the factor 9.80665 kN per t.
    static void SetUnits(int system, int small) {
        // Starting from a default object drops whatever an earlier call had set. The factor is
        // filled in even for engineering units: a printer that applied it without looking at
        // OutputUnits would turn 12.35 t･m into 121.11.
        PrintUnits = core::ModelUnits{};
        PrintUnits.OutputUnits = static_cast<std::int16_t>(system);
        PrintUnits.SmallForceUnit = static_cast<std::int16_t>(small);
        PrintUnits.UnitFactor = 9.80665;
    }
    // The listing after the marker line.
    std::string Appended() const {
        // Works on the raw bytes of the file, so line ends and encoding are compared too.
        // EXPECT_EQ does not stop the function, and substr throws when its start lies beyond the
        // end. A listing shorter than the marker is therefore returned whole.
        const std::string all = ReadBytes(listing);
        const std::string marker = kMarker;
        EXPECT_EQ(all.substr(0, marker.size()), marker);
        return all.size() < marker.size() ? all : all.substr(marker.size());
    }

    rctest::TempFolder dir;
    std::string listing;
};

}  // namespace

// ---- Whole blocks ---------------------------------------------------------

TEST_F(RcResultPrint, GirderWithBothStressesAndMechanismShearsPrintsTheWorkedTableAndBothEnds) {
    // Combination 3 with shear formula 2 gives the fullest girder block: QL, Qs, the Qo and Qy
    // line and the bar line for each end. The block goes through the file here, not through
    // RcResultLines, so encoding and append are covered as well.
    RcResultRec r = ExampleGirder();
    PrintRcResult(listing, r);
    const std::vector<std::string> shear{
        "(左端)  QL=  10.20(t)       τ=   4.21(kg/cm2)    α= 1.50",
        "        Qs=  20.50(t)       τ=   6.50(kg/cm2)    α= 1.20",
        "        Qo =   10.00(t)           Qy (→) =  12.34(t)    ",
        Blanks(44) + "2 - D10   ＠200   Pw = 0.250 %",
        "",
        "(右端)  QL=   9.80(t)       τ=   4.05(kg/cm2)    α= 1.75",
        "        Qs= -18.25(t)       τ=   7.13(kg/cm2)    α= 1.00",
        "        Qo =   10.00(t)           Qy (←) =  11.00(t)    ",
        Blanks(44) + "2 - D10   ＠150   Pw = 0.316 %",
        "",
    };
    EXPECT_EQ(Appended(), Cp932Lines(Joined(ExampleGirderTable(), shear)));
    // Stirrup code 1: D10, 0.71 cm2, written back.
    EXPECT_DOUBLE_EQ(r.ShearBarArea, 0.71);
    // Both fields held 9.99 and 99 before the call. The record is passed by reference and is
    // changed by printing, which callers have to expect.
    EXPECT_EQ(r.ShearBarNominalSize, 10);
}

// Status 2 adds the note on axial capacity, and a filled BarCountNote adds its own. The order is
// fixed: axial capacity first, then the bar count, each followed by an empty line. Without notes
// the block ends after the head's bar line and one empty line.
TEST_F(RcResultPrint, ColumnWithBothStressesAndUltimateMomentsPrintsAxialForcesAndBothNotes) {
    RcResultRec r = ExampleColumn();
    r.ShearDesignStatus = 2;
    r.BarCountNote = kCaution;
    PrintRcResult(listing, r);
    const std::vector<std::string> rest{
        "      **   鉄筋量   **             **  配筋  **                                 **   フェース Mu  **          **  芯 Mu   **",
        "+--- 柱脚 ---+--- 柱頭 ---+ +--- 柱脚 ---+--- 柱頭 ---+         +------+--- 柱脚 ---+--- 柱頭 ---+ +--- 柱脚 ---+--- 柱頭 ---+",
        "|    12.34         8.50   | |     5-D22        4-D22  |         | 圧縮 |    44.59        44.60   | |    52.10        52.13   |",
        "+------------+------------+ +------------+------------+         | 引張 |    30.10        30.20   | |    35.50        35.55   |",
        Blanks(64) + "+------+------------+------------+ +------------+------------+",
        "",
        "",
        "(柱脚)  QL=   3.40(t)       τ=   2.50(kg/cm2)    α= 1.50",
        "        Qs=  25.60(t)       τ=   9.87(kg/cm2)    α= 1.00",
        "        N =   120.00(t)     &     80.00(t)    ",
        "        Qo =    3.40(t)       Qy =  25.60(t)       Ag =  30.96",
        Blanks(44) + "2 - D13   ＠100   Pw = 0.423 %",
        "",
        "(柱頭)  QL=   3.40(t)       τ=   2.45(kg/cm2)    α= 1.50",
        "        Qs= -25.60(t)       τ=  10.50(kg/cm2)    α= 1.00",
        "        N =   110.00(t)     &     70.00(t)    ",
        "        Qo =    3.40(t)       Qy =  25.60(t)       Ag =  30.96",
        Blanks(44) + "2 - D13   ＠124   Pw = 0.250 %",
        "",
        Blanks(31) + "注意   軸耐力 不足",
        "",
        Blanks(31) + "注意   " + kCaution,
        "",
    };
    EXPECT_EQ(Appended(), Cp932Lines(Joined(ExampleColumnForceTable(), rest)));
    // Hoop code 2: D13, 1.27 cm2, written back.
    EXPECT_DOUBLE_EQ(r.ShearBarArea, 1.27);
    EXPECT_EQ(r.ShearBarNominalSize, 13);
}

// With combination 1 and formula 1 the Mu table, the N line and the Qo line all drop out, and the
// two empty lines after the bar table go with them. The QL line then follows the table border
// directly.
TEST_F(RcResultPrint, ColumnLongTermOnlyWithTheFirstFormulaPrintsTheNarrowBarTableAndStyleA) {
    RcResultRec r = ExampleColumn();
    r.StressCombination = 1;
    r.ColumnShearFormula = 1;
    r.ShearDesignStatus = 2;        // the axial-capacity note under formula 1 as well
    // In this style 12345.678 becomes 12345.68, eight characters in a field of seven, so the rest
    // of the line moves to the right. The α of 10.50 widens its field in the same way.
    r.ShearStressTable[1][1] = 12345.678;  // style A rounds and keeps the width it needs
    r.ShearAlphaTable[1][1] = 10.5;
    // The code alone would print D11. The high-strength flag set below changes the letter to U,
    // while area 0.90 and size 11 still come from the code.
    r.ColumnHoopSize = 5;  // U11
    r.HighStrengthShearBars = 1;
    PrintRcResult(listing, r);
    const std::vector<std::string> rest{
        "      **   鉄筋量   **             **  配筋  **        ",
        "+--- 柱脚 ---+--- 柱頭 ---+ +--- 柱脚 ---+--- 柱頭 ---+",
        "|    12.34         8.50   | |     5-D22        4-D22  |",
        "+------------+------------+ +------------+------------+",
        "(柱脚)  QL=   3.40(t)       τ=12345.68(kg/cm2)    α= 10.50",
        Blanks(44) + "2 - U11   ＠100   Pw = 0.423 %",
        "",
        "(柱頭)  QL=   3.40(t)       τ=   2.45(kg/cm2)    α= 1.50",
        Blanks(44) + "2 - U11   ＠124   Pw = 0.250 %",
        "",
        Blanks(31) + "注意   軸耐力 不足",
        "",
    };
    EXPECT_EQ(Appended(), Cp932Lines(Joined(ExampleColumnForceTable(), rest)));
    EXPECT_DOUBLE_EQ(r.ShearBarArea, 0.90);
    EXPECT_EQ(r.ShearBarNominalSize, 11);
}

// A column with short-term stress alone uses another layout than the same Qs line under
// combination 3: the shear has no unit behind it and the number fields stay narrow. Formula 3
// prints the same N and Qo lines as formula 2 and also keeps the wide bar table.
TEST_F(RcResultPrint, ColumnSeismicOnlyPrintsQsWithoutUnitInStyleBAndTheBarArea) {
    RcResultRec r = ExampleColumn();
    r.StressCombination = 2;
    r.ColumnShearFormula = 3;
    r.ShearStressTable[2][1] = 12345.678;  // style B rounds to a decimal fewer to keep seven columns
    // Style B gives up decimals to hold the width: 12.345 would need five characters as 12.35 and
    // is printed as 12.3.
    r.ShearAlphaTable[2][1] = 12.345;
    // The nearest double to 1.005 lies slightly below it, so plain formatting to two decimals
    // would give 1.00. The expected 1.01 requires rounding by the decimal value, and a change to a
    // simple printf would break it.
    r.ShearAlphaTable[2][2] = 1.005;
    PrintRcResult(listing, r);
    const std::vector<std::string> rest{
        "      **   鉄筋量   **             **  配筋  **                                 **   フェース Mu  **          **  芯 Mu   **",
        "+--- 柱脚 ---+--- 柱頭 ---+ +--- 柱脚 ---+--- 柱頭 ---+         +------+--- 柱脚 ---+--- 柱頭 ---+ +--- 柱脚 ---+--- 柱頭 ---+",
        "|    12.34         8.50   | |     5-D22        4-D22  |         | 圧縮 |    44.59        44.60   | |    52.10        52.13   |",
        "+------------+------------+ +------------+------------+         | 引張 |    30.10        30.20   | |    35.50        35.55   |",
        Blanks(64) + "+------+------------+------------+ +------------+------------+",
        "",
        "",
        "(柱脚)  Qs=  25.60   τ=12345.7(kg/cm2)    α= 12.3",
        "        N =   120.00(t)     &     80.00(t)    ",
        "        Qo =    3.40(t)       Qy =  25.60(t)       Ag =  30.96",
        Blanks(44) + "2 - D13   ＠100   Pw = 0.423 %",
        "",
        "(柱頭)  Qs= -25.60   τ=  10.50(kg/cm2)    α= 1.01",
        "        N =   110.00(t)     &     70.00(t)    ",
        "        Qo =    3.40(t)       Qy =  25.60(t)       Ag =  30.96",
        Blanks(44) + "2 - D13   ＠124   Pw = 0.250 %",
        "",
    };
    EXPECT_EQ(Appended(), Cp932Lines(Joined(ExampleColumnForceTable(), rest)));
}

// Under combination 1 and formula 1 the slab bars (sAt, ft) and the Mu tables are absent. Unlike
// the column, the girder keeps the place of the left-out Qo line as an empty line, and one more
// empty line separates the table from the first end.
TEST_F(RcResultPrint, GirderLongTermOnlyWithTheFirstFormulaPrintsTheNarrowTableAndQlWithEmptyLines) {
    RcResultRec r = ExampleGirder();
    r.StressCombination = 1;
    r.GirderShearFormula = 1;
    PrintRcResult(listing, r);
    const std::vector<std::string> want{
        "",
        "",
        "+------------------+",
        "| ELEM   12 ( 梁 ) |",
        "+------------------+       L         L+E        L-E      材長       = 6.000 (m)",
        "    M(左)  (t･m)        12.35      -3.20      25.00      剛域 (左)  = 0.400 (m)",
        "    M(中)  (t･m)         8.00       8.10       7.90      剛域 (右)  = 0.450 (m)",
        "    M(右)  (t･m)       -15.50     -30.25       1.00      B * D      =  40 *   70 (cm)",
        "    Q(左)  (t)          10.20      14.00       6.40",
        "    Q(右)  (t)          -9.80      -4.00     -15.60      Fc 210  主筋 SD345",
        "",
        "                 **  鉄筋量  **                       **  配筋  **           ",
        "+------+--- 左 ---+--- 中 ---+--- 右 ---+  +--- 左 ---+--- 中 ---+--- 右 ---+",
        "| 上筋 |  12.30       5.10      11.80   |  |   4-D25      2-D25      4-D25  |",
        "| 下筋 |   6.00       9.90       6.20   |  |   3-D25      4-D25      3-D25  |",
        "+------+----------+----------+----------+  +----------+----------+----------+",
        "",
        "(左端)  QL=  10.20(t)       τ=   4.21(kg/cm2)    α= 1.50",
        "",
        Blanks(44) + "2 - D10   ＠200   Pw = 0.250 %",
        "",
        "(右端)  QL=   9.80(t)       τ=   4.05(kg/cm2)    α= 1.75",
        "",
        Blanks(44) + "2 - D10   ＠150   Pw = 0.316 %",
        "",
    };
    EXPECT_EQ(Appended(), Cp932Lines(want));
}

// The Qs line of the right end is not laid out like the left one. Its label takes 6 columns and 38
// blanks follow, so the text starts at column 44, in line with the bar line below. Formula 3
// prints the same Qo line as formula 2.
TEST_F(RcResultPrint, GirderSeismicOnlyPrintsQsLinesWithTheLongRightLabel) {
    RcResultRec r = ExampleGirder();
    r.StressCombination = 2;
    r.GirderShearFormula = 3;
    PrintRcResult(listing, r);
    const std::vector<std::string> shear{
        "(左端)  Qs=  20.50(t)       τ=   6.50(kg/cm2)    α= 1.20",
        "        Qo =   10.00(t)           Qy (→) =  12.34(t)    ",
        Blanks(44) + "2 - D10   ＠200   Pw = 0.250 %",
        "",
        "(右端)" + Blanks(38) + "Qs= -18.25(t)       τ=   7.13(kg/cm2)    α= 1.00",
        "        Qo =   10.00(t)           Qy (←) =  11.00(t)    ",
        Blanks(44) + "2 - D10   ＠150   Pw = 0.316 %",
        "",
    };
    EXPECT_EQ(Appended(), Cp932Lines(Joined(ExampleGirderTable(), shear)));
}

// Status 1 ends the block after the bar table: the failure line, then three empty lines, and no
// shear or bar lines. The column uses the narrow table and the girder the wide one, since the
// table still follows combination and formula.
TEST_F(RcResultPrint, LongTermShearFailureEndsEitherMemberAfterItsTableWithoutTheBarCountNote) {
    const std::vector<std::string> failure{"   ***  長期せん断設計 できない     τ > α*fs   ***", "", "", ""};
    {
        RcResultRec r = ExampleColumn();
        r.ShearDesignStatus = 1;
        r.StressCombination = 1;
        r.ColumnShearFormula = 1;
        r.BarCountNote = kCaution;
        PrintRcResult(listing, r);
        const std::vector<std::string> table{
            "      **   鉄筋量   **             **  配筋  **        ",
            "+--- 柱脚 ---+--- 柱頭 ---+ +--- 柱脚 ---+--- 柱頭 ---+",
            "|    12.34         8.50   | |     5-D22        4-D22  |",
            "+------------+------------+ +------------+------------+",
        };
        EXPECT_EQ(Appended(), Cp932Lines(Joined(Joined(ExampleColumnForceTable(), table), failure)));
        EXPECT_EQ(r.ShearBarArea, 9.99);  // no hoop lookup on this road
        EXPECT_EQ(r.ShearBarNominalSize, 99);
    }
    {
        // Puts the listing back to the marker alone. Otherwise Appended would return the column's
        // block in front of the girder's.
        WriteBytes(listing, kMarker);
        RcResultRec r = ExampleGirder();
        r.ShearDesignStatus = 1;
        PrintRcResult(listing, r);
        EXPECT_EQ(Appended(), Cp932Lines(Joined(ExampleGirderTable(), failure)));
        EXPECT_EQ(r.ShearBarNominalSize, 99);
    }
}

// A column whose long-term shear fails states what else it cannot hold
// after the failure line: its axial capacity and a face beyond two layers
// (5-D22 at the foot where 4 fit); its shear was not designed.
TEST_F(RcResultPrint, LongTermShearFailureOfAColumnKeepsItsAxialAndBarNotes) {
    // The two notes come in after the first empty line of the failure ending, each with an empty
    // line behind it, and the two remaining empty lines close the block. The BarCountNote text
    // stays out here too, although it is set.
    RcResultRec r = ExampleColumn();
    r.ShearDesignStatus = 1;
    r.StressCombination = 1;
    r.ColumnShearFormula = 1;
    r.AxialCapacityShort = true;
    // The limit applies to each face. The foot has 5 bars and gets the note with an excess of 5 -
    // 4 = 1, while the head has 4, exactly the limit, and gets none.
    r.BarsPerFaceLimit = 4;
    r.BarCountNote = kCaution;
    PrintRcResult(listing, r);
    const std::vector<std::string> rest{
        "      **   鉄筋量   **             **  配筋  **        ",
        "+--- 柱脚 ---+--- 柱頭 ---+ +--- 柱脚 ---+--- 柱頭 ---+",
        "|    12.34         8.50   | |     5-D22        4-D22  |",
        "+------------+------------+ +------------+------------+",
        "   ***  長期せん断設計 できない     τ > α*fs   ***",
        "",
        Blanks(31) + "注意   軸耐力 不足",
        "",
        Blanks(31) + "注意   主筋 納まり 不足   (柱脚)  5-D22 ＞ 2段 4 本まで (1 本 超過)",
        "",
        "",
        "",
    };
    EXPECT_EQ(Appended(), Cp932Lines(Joined(ExampleColumnForceTable(), rest)));
}

TEST_F(RcResultPrint, StressCombinationOutsideOneToThreePrintsOnlyTheEndsBarLinesAndEmptyLines) {
    RcResultRec c = ExampleColumn();
    c.StressCombination = 0;
    auto lines = RcResultLines(c);
    const std::vector<std::string> columnTail{Blanks(44) + "2 - D13   ＠124   Pw = 0.250 %", ""};
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"", columnTail[0], columnTail[1]}));  // the bar table's second empty line
    RcResultRec g = ExampleGirder();
    g.StressCombination = 4;
    lines = RcResultLines(g);
    const std::vector<std::string> girderTail{
        "        Qo =   10.00(t)           Qy (→) =  12.34(t)    ", Blanks(44) + "2 - D10   ＠200   Pw = 0.250 %", "",
        "        Qo =   10.00(t)           Qy (←) =  11.00(t)    ", Blanks(44) + "2 - D10   ＠150   Pw = 0.316 %", "",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 16, lines.end()), girderTail);
}

// ---- Output units ---------------------------------------------------------

TEST_F(RcResultPrint, OutputUnitsConvertForcesLabelsStressesAndStrengths) {
    // Each case checks chosen lines of both members, because the label, the number width and the
    // blanks after the unit all change with the unit. The blanks shrink as the unit grows, so the
    // columns to the right stay where they are.
    struct Case {
        const char* name;
        int system, small;
        // In SI this prints in N/mm2 without decimals: 214.1404 × 9.80665 / 100 is just about 21,
        // hence Fc 21. In engineering units 210 prints as it is.
        double fc;         // ConcreteStrength as the member check passes it, kg/cm2
        // One t/cm2 is 98.0665 N/mm2, so the SI cases pass 295 / 9.80665 / 10, about 3.008, and
        // expect 295 back. The conversion must undo the division without leaving 294 or 296.
        double slab;       // SlabBarStrength as passed, t/cm2
        std::vector<std::string> girder;  // lines 6, 9, 10 and the first shear line
        std::vector<std::string> column;  // lines 6, 9, 12, the first shear line and the foot's axial-force line
    };
    // Forces follow both unit settings, stresses only the system: kg/cm2 for t and kg, N/cm2 for
    // kN and N, with 4.21 × 9.80665 = 41.29. In N the fields fill up and decimals go: -15.60 t is
    // -152983.74 N and prints as -152983.7 in nine columns, and QL of 100027.83 N as 100028 in
    // seven.
    const Case cases[] = {
        {"t", 0, 0, 210, 3,
         {"    M(左)  (t･m)        12.35      -3.20      25.00      剛域 (左)  = 0.400 (m)",
          "    Q(左)  (t)          10.20      14.00       6.40      sAt =  5.16 (cm2)  ft = 3 (t/cm2)",
          "    Q(右)  (t)          -9.80      -4.00     -15.60      Fc 210  主筋 SD345",
          "(左端)  QL=  10.20(t)       τ=   4.21(kg/cm2)    α= 1.50"},
         {"    M(下)  (t･m)         5.50      25.13     -14.20      剛域 (下)  = 0.350 (m)",
          "    N(下)  (t)         100.00     120.50      79.50",
          "    Q(上)  (t)           3.40      19.40     -12.60      Fc 210  主筋 SD390",
          "(柱脚)  QL=   3.40(t)       τ=   2.50(kg/cm2)    α= 1.50",
          "        N =   120.00(t)     &     80.00(t)    "}},
        {"kg", 0, 1, 210, 3,
         {"    M(左)  (kg･m)" + Blanks(4) + "12350.00   -3200.00   25000.00      剛域 (左)  = 0.400 (m)",
          "    Q(左)  (kg)" + Blanks(6) + "10200.00   14000.00    6400.00      sAt =  5.16 (cm2)  ft = 3 (t/cm2)",
          "    Q(右)  (kg)" + Blanks(6) + "-9800.00   -4000.00  -15600.00      Fc 210  主筋 SD345",
          "(左端)  QL=10200.0(kg)      τ=   4.21(kg/cm2)    α= 1.50"},
         {"    M(下)  (kg･m)" + Blanks(5) + "5500.00   25125.00  -14200.00      剛域 (下)  = 0.350 (m)",
          "    N(下)  (kg)" + Blanks(5) + "100000.00  120500.00   79500.00",
          "    Q(上)  (kg)" + Blanks(7) + "3400.00   19400.00  -12600.00      Fc 210  主筋 SD390",
          "(柱脚)  QL=3400.00(kg)      τ=   2.50(kg/cm2)    α= 1.50",
          "        N =120000.00(kg)    &  80000.00(kg)   "}},
        {"kN", 1, 0, 214.1404, 295 / 9.80665 / 10,
         {"    M(左)  (kN･m)" + Blanks(6) + "121.11     -31.38     245.17      剛域 (左)  = 0.400 (m)",
          "    Q(左)  (kN)" + Blanks(8) + "100.03     137.29      62.76      sAt =  5.16 (cm2)  ft = 295 (N/mm2)",
          "    Q(右)  (kN)" + Blanks(8) + "-96.11     -39.23    -152.98      Fc  21  主筋 SD345",
          "(左端)  QL= 100.03(kN)      τ=  41.29(N/cm2)    α= 1.50"},
         {"    M(下)  (kN･m)" + Blanks(7) + "53.94     246.39    -139.25      剛域 (下)  = 0.350 (m)",
          "    N(下)  (kN)" + Blanks(8) + "980.67    1181.70     779.63",
          "    Q(上)  (kN)" + Blanks(9) + "33.34     190.25    -123.56      Fc  21  主筋 SD390",
          "(柱脚)  QL=  33.34(kN)      τ=  24.52(N/cm2)    α= 1.50",
          "        N =  1176.80(kN)    &    784.53(kN)   "}},
        {"N", 1, 1, 214.1404, 295 / 9.80665 / 10,
         {"    M(左)  (N･m)" + Blanks(4) + "121112.13  -31381.28  245166.25      剛域 (左)  = 0.400 (m)",
          "    Q(左)  (N)" + Blanks(6) + "100027.83  137293.10   62762.56      sAt =  5.16 (cm2)  ft = 295 (N/mm2)",
          "    Q(右)  (N)" + Blanks(6) + "-96105.17  -39226.60  -152983.7      Fc  21  主筋 SD345",
          "(左端)  QL= 100028(N)       τ=  41.29(N/cm2)    α= 1.50"},
         {"    M(下)  (N･m)" + Blanks(5) + "53936.58  246392.08  -139254.4      剛域 (下)  = 0.350 (m)",
          "    N(下)  (N)" + Blanks(6) + "980665.00  1181701.3  779628.68",
          "    Q(上)  (N)" + Blanks(7) + "33342.61  190249.01  -123563.8      Fc  21  主筋 SD390",
          "(柱脚)  QL=33342.6(N)       τ=  24.52(N/cm2)    α= 1.50",
          "        N =1176798.0(N)     & 784532.00(N)    "}},
    };
    for (const auto& c : cases) {
        // Has to stand before the two records are built, since each copies the units once. Moving
        // it below would print the previous case's units.
        SetUnits(c.system, c.small);
        RcResultRec g = ExampleGirder();
        g.ConcreteStrength = c.fc;
        g.SlabBarStrength = c.slab;
        const auto gl = RcResultLines(g);
        ASSERT_GE(gl.size(), 17u) << c.name;
        EXPECT_EQ((std::vector<std::string>{gl[5], gl[8], gl[9], gl[16]}), c.girder) << c.name;
        RcResultRec k = ExampleColumn();
        k.ConcreteStrength = c.fc;
        const auto kl = RcResultLines(k);
        ASSERT_GE(kl.size(), 23u) << c.name;
        // The indices hold for the wide column table with combination 3: 5 is M(下), 8 is N(下), 11
        // is Q(上), 20 the QL line of the foot and 22 its N line.
        EXPECT_EQ((std::vector<std::string>{kl[5], kl[8], kl[11], kl[20], kl[22]}), c.column) << c.name;
    }
}

TEST_F(RcResultPrint, TheBlockPrintsInTheUnitsOfItsRecordNotInTheWindowLayersUnits) {
    // Engineering units in the record, SI (kN and N/cm2 by a factor of 10)
    // in the window layer's model.
    RcResultRec engineeringColumn = ExampleColumn();
    // These two blocks are the reference, printed before the global model is touched.
    RcResultRec engineeringGirder = ExampleGirder();
    const std::vector<std::string> column = RcResultLines(engineeringColumn);
    const std::vector<std::string> girder = RcResultLines(engineeringGirder);
    // The member initialisers read the global values when the object is created, so it must be
    // declared before the assignments below. The destructor puts them back on every way out,
    // including the early return of a failed ASSERT, which keeps later tests free of these units.
    struct WindowUnits {
        std::int16_t units = core::CurrentModel.OutputUnits;
        double unitFactor = core::CurrentModel.UnitFactor;
        ~WindowUnits() {
            core::CurrentModel.OutputUnits = units;
            core::CurrentModel.UnitFactor = unitFactor;
        }
    } saved;
    core::CurrentModel.OutputUnits = 1;
    // A factor of 10 differs from the record's 9.80665, so figures converted with the wrong
    // model's factor would show as well as wrong labels.
    core::CurrentModel.UnitFactor = 10;
    RcResultRec k = ExampleColumn();
    RcResultRec g = ExampleGirder();
    // Makes sure the record really holds engineering units; otherwise equal blocks would prove
    // nothing.
    ASSERT_EQ(k.Model.OutputUnits, 0);
    EXPECT_EQ(RcResultLines(k), column);
    EXPECT_EQ(RcResultLines(g), girder);
    // The column's forces in t: the M(下) line as the engineering table prints it.
    EXPECT_NE(column[5].find("(t･m)"), std::string::npos) << column[5];

    // And the other way round: SI in the record, engineering around it.
    core::CurrentModel.OutputUnits = 0;
    // Changes the units inside the existing record, which is what the printer has to follow. The
    // forces stay stored in t and are converted at output.
    k.Model.OutputUnits = 1;
    k.Model.UnitFactor = 10;
    const std::vector<std::string> si = RcResultLines(k);
    EXPECT_NE(si[5].find("(kN･m)"), std::string::npos) << si[5];
}

// In SI the Mu cells of both tables grow to 14 columns, from 12 for the column and 10 for the
// girder, and the headings name the unit. The heading blanks shrink to make room, so headings,
// borders and both value rows have to be changed together.
TEST_F(RcResultPrint, UltimateMomentsFollowTheForcesOutputUnitWithTheUnitInTheHeadings) {
    // kN·m: Mu × 9.80665 by hand, two above 1,000 kN·m in each table.
    //   column 120 → 1176.80, 44.6 → 437.38, 52.1 → 510.93, 130 → 1274.86,
    //          30.1 → 295.18, 30.2 → 296.16, 35.5 → 348.14, 35.55 → 348.63;
    //   girder 110 → 1078.73, 24.9 → 244.19, 31.2 → 305.97, 30.8 → 302.04,
    //          18.0 → 176.52, 18.1 → 177.50, 22.5 → 220.65, 22.7 → 222.61.
    SetUnits(1, 0);
    // Built after SetUnits, so it carries the kN setting. The two raised moments lie in different
    // rows' neighbouring cells, which shows that a value with four integer digits keeps the
    // borders in line.
    RcResultRec k = ExampleColumn();
    k.ColumnFaceMuBottom[1] = 120;
    k.ColumnCentreMuTop[1] = 130;
    const auto kl = RcResultLines(k);
    ASSERT_GE(kl.size(), 19u);
    const std::vector<std::string> column{
        "      **   鉄筋量   **             **  配筋  **                          **  フェース Mu (kN･m)  **"
        "         **  芯 Mu (kN･m)  **",
        "+--- 柱脚 ---+--- 柱頭 ---+ +--- 柱脚 ---+--- 柱頭 ---+         +------+---- 柱脚 ----+---- 柱頭 ----+"
        " +---- 柱脚 ----+---- 柱頭 ----+",
        "|    12.34         8.50   | |     5-D22        4-D22  |         | 圧縮 |     1176.80         437.38  |"
        " |      510.93        1274.86  |",
        "+------------+------------+ +------------+------------+         | 引張 |      295.18         296.16  |"
        " |      348.14         348.63  |",
        Blanks(64) + "+------+--------------+--------------+ +--------------+--------------+",
        "",
        "",
    };
    EXPECT_EQ(std::vector<std::string>(kl.begin() + 13, kl.begin() + 20), column);

    RcResultRec g = ExampleGirder();
    g.GirderFaceMuTopLeft = 110;
    const auto gl = RcResultLines(g);
    ASSERT_GE(gl.size(), 16u);
    const std::vector<std::string> girder{
        "                 **  鉄筋量  **                       **  配筋  **              **  フェース Mu (kN･m)  **"
        "          **  芯 Mu (kN･m)  **",
        "+------+--- 左 ---+--- 中 ---+--- 右 ---+  +--- 左 ---+--- 中 ---+--- 右 ---+ +----- 左 -----+----- 右 -----+"
        "  +----- 左 -----+----- 右 -----+",
        "| 上筋 |  12.30       5.10      11.80   |  |   4-D25      2-D25      4-D25  | |     1078.73  |      244.19  |"
        "  |      305.97  |      302.04  |",
        "| 下筋 |   6.00       9.90       6.20   |  |   3-D25      4-D25      3-D25  | |      176.52  |      177.50  |"
        "  |      220.65  |      222.61  |",
        "+------+----------+----------+----------+  +----------+----------+----------+ +--------------+--------------+"
        "  +--------------+--------------+",
    };
    EXPECT_EQ(std::vector<std::string>(gl.begin() + 11, gl.begin() + 16), girder);

    // N·m: 120 → 1176798.00 and 130 → 1274864.50 fit their cells.
    SetUnits(1, 1);
    // The record was built while kN was set, and SetUnits does not reach it, so the units are
    // assigned again. The moments set earlier stay in place.
    k.Model = PrintUnits;
    // 52 × 9806.65 = 509945.80, which fits with both decimals. Mu values keep two decimals in N･m
    // because the cells are wide enough, unlike the nine-column fields of the force table.
    k.ColumnCentreMuBottom[1] = 52;
    const auto nl = RcResultLines(k);
    ASSERT_GE(nl.size(), 16u);
    EXPECT_EQ(nl[15], "|    12.34         8.50   | |     5-D22        4-D22  |         | 圧縮 |  1176798.00      437376.59  |"
                      " |   509945.80     1274864.50  |");
    EXPECT_EQ(nl[13].find("(N･m)") != std::string::npos, true);

    // t·m keeps its layout byte for byte, without a unit in the headings.
    SetUnits(0, 0);
    // A new record is needed for the engineering check, as k holds both changed moments and N･m
    // units.
    RcResultRec t = ExampleColumn();
    const auto tl = RcResultLines(t);
    EXPECT_EQ(tl[13], "      **   鉄筋量   **             **  配筋  **                                 **   フェース Mu  **"
                      "          **  芯 Mu   **");
    EXPECT_EQ(tl[15], "|    12.34         8.50   | |     5-D22        4-D22  |         | 圧縮 |    44.59        44.60   |"
                      " |    52.10        52.13   |");
}

// ---- Edge cases -----------------------------------------------------------

TEST_F(RcResultPrint, EdgeValuesPrintInTheirFields) {
    // Each case changes a fresh example girder through its function and compares a single line.
    // The index counts from 0 over the whole block and assumes the wide table: 3 is the element
    // box, 13 and 14 the bar rows, 16 to 19 the lines of the left end.
    struct Case {
        const char* name;
        std::function<void(RcResultRec&)> set;
        int line;  // 0-based line of the block
        std::string want;
    };
    // The force field has nine columns and gives up decimals before it overflows. -1234567.891
    // would take ten characters even with one decimal, so it prints as -1234568. -123456789.5
    // needs ten as an integer and is printed whole, moving the rest of the row by one. Digits are
    // not cut off, and -0.004 prints as 0.00 without a minus.
    const Case cases[] = {
        {"a force that shows as zero has no sign", [](RcResultRec& r) { r.DesignForces[1][1] = -0.004; }, 5,
         "    M(左)  (t･m)         0.00      -3.20      25.00      剛域 (左)  = 0.400 (m)"},
        {"a negative force rounds with its sign", [](RcResultRec& r) { r.DesignForces[1][1] = -12.346; }, 5,
         "    M(左)  (t･m)       -12.35      -3.20      25.00      剛域 (左)  = 0.400 (m)"},
        {"too wide: rounded, decimals and point go", [](RcResultRec& r) { r.DesignForces[1][1] = -1234567.891; }, 5,
         "    M(左)  (t･m)     -1234568      -3.20      25.00      剛域 (左)  = 0.400 (m)"},
        {"wider than the field: rounded to an integer, whole", [](RcResultRec& r) { r.DesignForces[1][1] = -123456789.5; }, 5,
         "    M(左)  (t･m)    -123456790      -3.20      25.00      剛域 (左)  = 0.400 (m)"},
        {"five-digit element widens the box line", [](RcResultRec& r) { r.ElementNumber = 12345; }, 3,
         "| ELEM 12345 ( 梁 ) |"},
        {"the largest element number", [](RcResultRec& r) { r.ElementNumber = 99999; }, 3, "| ELEM 99999 ( 梁 ) |"},
        {"member length", [](RcResultRec& r) { r.MemberLength = 3.5; }, 4,
         "+------------------+       L         L+E        L-E      材長       = 3.500 (m)"},
        {"face length zero", [](RcResultRec& r) { r.RigidZoneStart = 0; }, 5,
         "    M(左)  (t･m)        12.35      -3.20      25.00      剛域 (左)  = 0.000 (m)"},
        {"girder section 100 x 80", [](RcResultRec& r) { r.SectionWidth = 100; r.SectionDepth = 80; }, 7,
         "    M(右)  (t･m)       -15.50     -30.25       1.00      B * D      = 100 *   80 (cm)"},
        {"girder grade code 0", [](RcResultRec& r) { r.GirderBarGrade = 0; }, 9,
         "    Q(右)  (t)          -9.80      -4.00     -15.60      Fc 210  主筋 SD295"},
        {"bar counts 0 and 1000 shift the row",
         [](RcResultRec& r) { r.BarCount[1][1] = 0; r.BarCount[2][1] = 1000; }, 13,
         "| 上筋 |  12.30       5.10      11.80   |  |   0-D25    1000-D25      4-D25  | |   25.40  |   24.90  |  |   31.20  |   30.80  |"},
        {"a required area of 1234.5 shifts the row", [](RcResultRec& r) { r.RequiredBarArea[1][2] = 1234.5; }, 14,
         "| 下筋 | 1234.50       9.90       6.20   |  |   3-D25      4-D25      3-D25  | |   18.00  |   18.10  |  |   22.50  |   22.70  |"},
        {"legs 0, spacing 123.6, ratio 0.0025",
         [](RcResultRec& r) { r.ShearBarLegsStart = 0; r.ShearBarSpacingStart = 123.6; }, 19,
         Blanks(44) + "  - D10   ＠124   Pw = 0.250 %"},
        {"long-term shear without sign, short-term with",
         [](RcResultRec& r) { r.DesignForces[1][5] = -12.34; r.ShortTermDesignShear[1] = -12.34; }, 16,
         "(左端)  QL=  12.34(t)       τ=   4.21(kg/cm2)    α= 1.50"},
        {"short-term shear keeps its sign",
         [](RcResultRec& r) { r.ShortTermDesignShear[1] = -12.34; }, 17,
         "        Qs= -12.34(t)       τ=   6.50(kg/cm2)    α= 1.20"},
        {"a shear of 12345.678 is rounded to a decimal fewer", [](RcResultRec& r) { r.DesignForces[1][5] = 12345.678; }, 16,
         "(左端)  QL=12345.7(t)       τ=   4.21(kg/cm2)    α= 1.50"},
        {"high-strength flag gives U with the size of the code",
         [](RcResultRec& r) { r.HighStrengthShearBars = 1; r.GirderStirrupSize = 2; }, 19,
         Blanks(44) + "2 - U13   ＠200   Pw = 0.250 %"},
        {"member kind 2 is a girder", [](RcResultRec& r) { r.MemberKind = 2; }, 3, "| ELEM   12 ( 梁 ) |"},
    };
    for (const auto& c : cases) {
        // A new record per case keeps one change from leaking into the next; printing also writes
        // bar values into the record.
        RcResultRec r = ExampleGirder();
        c.set(r);
        const auto lines = RcResultLines(r);
        // Stops before the indexing below, which would read past the end if the block came out
        // shorter than the case expects.
        ASSERT_GT(lines.size(), static_cast<std::size_t>(c.line)) << c.name;
        EXPECT_EQ(lines[c.line], c.want) << c.name;
    }
}

// The member check refuses forces of 100000 t or more: the largest ones it
// designs keep their fields in t and in kN, losing decimals only (the force
// table nine columns, QL and Qs seven, the axial forces with the additional
// ones nine); what no longer fits is rounded, never cut.
TEST_F(RcResultPrint, ForcesJustBelowTheLimitKeepTheirFieldsInTonnesAndKilonewtons) {
    struct Case {
        const char* name;
        int system;
        std::vector<std::string> lines;  // N(下), QL and Qs of the foot, its N line
    };
    // With 99999.99 in seven columns, two decimals need eight characters and one decimal rounds up
    // to 100000.0, again eight, so QL becomes 100000. The minus of Qs then fills the seventh
    // column. In kN the sum of the axial forces is 1961329.80, which prints as 1961329.8 to stay
    // within nine.
    const Case cases[] = {
        {"t", 0,
         {"    N(下)  (t)       99999.99  -99999.99       0.00", "(柱脚)  QL= 100000(t)       τ=   2.50(kg/cm2)    α= 1.50",
          "        Qs=-100000(t)       τ=   9.87(kg/cm2)    α= 1.00", "        N =199999.98(t)     &      0.00(t)    "}},
        // 99999.99 t = 980664.90 kN
        {"kN", 1,
         {"    N(下)  (kN)     980664.90  -980664.9       0.00", "(柱脚)  QL= 980665(kN)      τ=  24.52(N/cm2)    α= 1.50",
          "        Qs=-980665(kN)      τ=  96.79(N/cm2)    α= 1.00", "        N =1961329.8(kN)    &      0.00(kN)   "}},
    };
    for (const auto& c : cases) {
        SetUnits(c.system, 0);
        RcResultRec r = ExampleColumn();
        r.DesignForces[1][7] = 99999.99;
        r.DesignForces[2][7] = -99999.99;
        r.DesignForces[3][7] = 0;
        // Negative on purpose, like the short-term shear below. QL must come out without the sign
        // and Qs with it.
        r.DesignForces[1][5] = -99999.99;
        r.ShortTermDesignShear[1] = -99999.99;
        // Together with the long-term force at the foot this gives the largest sum, 199999.98, and
        // with the next line the difference 0.00, so the widest and the narrowest value share one
        // N line.
        r.AdditionalAxialForce[1] = 99999.99;
        r.AdditionalAxialForce[2] = -99999.99;
        const auto lines = RcResultLines(r);
        ASSERT_GE(lines.size(), 23u) << c.name;
        EXPECT_EQ((std::vector<std::string>{lines[8], lines[20], lines[21], lines[22]}), c.lines) << c.name;
    }
}

// The column counterpart of the girder's edge cases, with the same scheme of one change and one
// line. Under combination 1 no Qs line is printed, so the lines after QL move up by one: N is at
// 21 and Qo at 22 instead of 22 and 23.
TEST_F(RcResultPrint, ColumnEdgeValuesPrintInTheirFields) {
    struct Case {
        const char* name;
        std::function<void(RcResultRec&)> set;
        int line;
        std::string want;
    };
    // Kind 0 on a record filled as a column shows that MemberKind alone decides the label. The
    // width is padded to three places, as in B * D =  60, whereas the depth follows the * directly
    // and takes the digits it needs, 80 or 1200.
    const Case cases[] = {
        {"column section 100 x 80", [](RcResultRec& r) { r.SectionWidth = 100; }, 9,
         "    N(上)  (t)          90.00     110.50      69.50      B * D = 100 * 80 (cm)"},
        {"column depth 1200 trimmed", [](RcResultRec& r) { r.SectionDepth = 1200; }, 9,
         "    N(上)  (t)          90.00     110.50      69.50      B * D =  60 * 1200 (cm)"},
        {"column grade code 0", [](RcResultRec& r) { r.ColumnBarGrade = 0; }, 11,
         "    Q(上)  (t)           3.40      19.40     -12.60      Fc 210  主筋 SD295"},
        {"a required area of 1234.5 shifts the row", [](RcResultRec& r) { r.RequiredBarArea[1][1] = 1234.5; }, 15,
         "|   1234.50         8.50   | |     5-D22        4-D22  |         | 圧縮 |    44.59        44.60   | |    52.10        52.13   |"},
        {"member kind 0 is a girder", [](RcResultRec& r) { r.MemberKind = 0; }, 3, "| ELEM    7 ( 梁 ) |"},
        {"long-term only with the mechanism formula: a Qo line of zeros without Ag",
         [](RcResultRec& r) { r.StressCombination = 1; r.LongTermShearMean = 0; r.MuShearForward = 0; }, 22,
         "        Qo =    0.00(t)       Qy =   0.00(t)    "},
        {"long-term only: the axial-force line follows the QL line",
         [](RcResultRec& r) { r.StressCombination = 1; }, 21, "        N =   120.00(t)     &     80.00(t)    "},
    };
    for (const auto& c : cases) {
        RcResultRec r = ExampleColumn();
        c.set(r);
        const auto lines = RcResultLines(r);
        ASSERT_GT(lines.size(), static_cast<std::size_t>(c.line)) << c.name;
        EXPECT_EQ(lines[c.line], c.want) << c.name;
    }
}

// Codes 2 and 5 lie in the size table, 0 and 7 beyond its two ends. For the latter the area and
// size the caller put in survive and are printed, here 9.99 and D99. Girder and column must give
// the same bar for the same code, though each reads its own field.
TEST_F(RcResultPrint, SizeCodesOutsideTheTablesLeaveTheCallersBar) {
    const struct {
        int code;
        double area;
        int size;
        const char* bar;
    } cases[] = {{2, 1.27, 13, "2 - D13"}, {5, 0.90, 11, "2 - D11"}, {0, 9.99, 99, "2 - D99"}, {7, 9.99, 99, "2 - D99"}};
    for (const auto& c : cases) {
        RcResultRec g = ExampleGirder();
        g.GirderStirrupSize = static_cast<std::int16_t>(c.code);
        const auto gl = RcResultLines(g);
        EXPECT_DOUBLE_EQ(g.ShearBarArea, c.area) << c.code;
        EXPECT_EQ(g.ShearBarNominalSize, c.size) << c.code;
        EXPECT_EQ(gl[19], Blanks(44) + c.bar + "   ＠200   Pw = 0.250 %") << c.code;
        RcResultRec k = ExampleColumn();
        k.ColumnHoopSize = static_cast<std::int16_t>(c.code);
        const auto kl = RcResultLines(k);
        EXPECT_DOUBLE_EQ(k.ShearBarArea, c.area) << c.code;
        EXPECT_EQ(k.ShearBarNominalSize, c.size) << c.code;
        EXPECT_EQ(kl[24], Blanks(44) + c.bar + "   ＠100   Pw = 0.423 %") << c.code;
    }
}

// The empty line belongs to the head's bar line. Nothing is added when there are no notes, so the
// next member's block brings its own two leading empty lines.
TEST_F(RcResultPrint, ColumnWithoutNotesEndsWithOneEmptyLine) {
    RcResultRec r = ExampleColumn();
    const auto lines = RcResultLines(r);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], Blanks(44) + "2 - D13   ＠124   Pw = 0.250 %");
    EXPECT_EQ(lines.back(), "");
}

// ---- The listing ----------------------------------------------------------

namespace {
// Counts the process's open descriptors through /proc, which ties it to Linux. The directory scan
// itself holds a descriptor that is counted too, so the number is useful for comparing two calls,
// not as an exact count.
std::size_t OpenFileCount() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}
}  // namespace

TEST_F(RcResultPrint, TwoCallsAppendTwoBlocksAndLeaveNoFileOpen) {
    // The baseline is taken before the first print and compared after each one, so a handle left
    // open by either call is noticed at once.
    const std::size_t open = OpenFileCount();
    RcResultRec g = ExampleGirder();
    RcResultRec c = ExampleColumn();
    PrintRcResult(listing, g);
    EXPECT_EQ(OpenFileCount(), open);
    const std::string first = Appended();
    PrintRcResult(listing, c);
    EXPECT_EQ(OpenFileCount(), open);
    // A fresh column stands in for the one already printed, whose bar fields were overwritten. The
    // expected listing is the first block unchanged, followed directly by the second with no
    // separator between them.
    RcResultRec again = ExampleColumn();
    EXPECT_EQ(Appended(), first + Cp932Lines(RcResultLines(again)));
}

// The printer must report a folder that does not exist as an error and not create it. The
// descriptor count is checked after the exception, so the error path has to release what it
// opened.
TEST_F(RcResultPrint, ListingInAMissingFolderRaisesTheFileErrorAndCreatesNothing) {
    const fs::path missing = dir.path / "missing";
    const std::size_t open = OpenFileCount();
    RcResultRec r = ExampleGirder();
    try {
        PrintRcResult((missing / "DSNRC").string(), r);
        // Reached when the call returns normally. Without it, a printer that swallowed the error
        // would pass the test.
        ADD_FAILURE() << "no error";
    } catch (const korvel::KorvelError& e) {
        EXPECT_EQ(e.Number(), 75);
    }
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(OpenFileCount(), open);
}

TEST_F(RcResultPrint, FailedWriteRaisesTheFileError) {
    RcResultRec r = ExampleGirder();
    // Arms one failing write in the text file layer, so the listing can be opened and the error
    // arises later than in the missing-folder test. Both cases must reach the caller with the same
    // number, 75.
    korvel::textfile::testing::FailNextWrites(1);
    try {
        PrintRcResult(listing, r);
        ADD_FAILURE() << "no error";
    } catch (const korvel::KorvelError& e) {
        EXPECT_EQ(e.Number(), 75);
    }
    // Clears the request even if the printer did not use it up, so a leftover failure cannot hit a
    // write in a later test.
    korvel::textfile::testing::FailNextWrites(0);
}
