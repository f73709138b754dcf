// The steps of an RC member's design after its bending sections, against
// hand calculations: the bending drivers' envelope, the bar counts and the
// 0.8 % minimum, the shear design, the ultimate moments with the mechanism
// shear, and the hand-over with the design ratio.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/rc/rc_bar_counts.h"
#include "design/rc/rc_bending.h"
#include "design/rc/rc_member_run.h"
#include "design/rc/rc_result.h"
#include "design/rc/rc_result_print.h"
#include "design/rc/rc_shear.h"
#include "design/rc/rc_ultimate.h"
#include "rc_member_fixture.h"
#include "rc_test_support.h"

using namespace korvel::design::rc;
using rctest::TestRc;

namespace {

// Each test gets its own copy and changes the fields its case needs, so no test can disturb
// another's conditions.
RcCondRec BaseCond() {
    RcCondRec c = rctest::MemberCond();
    c.NLoad = 2;
    return c;
}

// iss 0 makes the row a girder and 1 a column. The 7 is the element number that the result record
// and the error blocks below must show again.
RcMemberRec BaseRow(int iss, double BB, double DD) { return rctest::MemberRow(7, iss, BB, DD, 3.5); }

// Prepares a work as the real run does. The tests then write forces, bar counts or allowables
// straight into it, so that one design step can be checked without running the steps before it.
RcMemberWork Work(const RcCondRec& c, const RcMemberRec& r) {
    RcMemberWork w;
    SetUpRcMemberWork(w, rctest::AnalysedUnits(0), c, r);
    return w;
}

// The work of a girder 30 x 60 with the allowables of the worked pure-bending
// case (fc 80, ft 2000, n 15, cover 6, γ 0.5), all positions designed.
RcMemberWork BendingGirder() {
    RcCondRec c = BaseCond();
    c.ZHARII = 6;
    RcMemberWork w = Work(c, BaseRow(0, 30, 60));
    // The allowables and Gamma are written after the set-up, so that they replace whatever it
    // derived and the hand calculation's values hold.
    w.fc = 80;
    w.ft = 2000;
    w.Gamma = 0.5;
    for (int p = 1; p <= 3; ++p) w.DesignPosition[p] = true;
    // StressKind picks the row of DesignForces that the bending drivers read, so it has to be set
    // before a driver is called; the envelope test switches it between two calls.
    w.StressKind = kLongTerm;
    return w;
}

}  // namespace

// ---- Bending drivers ------------------------------------------------------

TEST(RcBendingDrivers, GirderTensionSideFollowsTheSignOfEachPosition)
{
    // 20 t·m on 30 x 60 needs pt 1.668 % (the worked pure-bending case): at = 30.03 cm2.
    const double at = 0.01 * RcBendingBarRatio(MemberSection(BendingGirder(), 6, 0.5), 2e6) * 1800;
    // 20 t·m is passed as 2e6 kg·cm and the ratio comes back in per cent of the gross section,
    // hence 0.01 · 1.668 · 30 · 60 = 30.03 cm2.
    EXPECT_NEAR(at, 30.03, 0.02);
    struct Case {
        int position;
        double M;
        int tensionSide;
    };
    // Side 1 is the top, side 2 the bottom. A positive moment pulls the top at the left end but
    // the bottom at the centre and the right end, so position 1 has the opposite sign rule to
    // positions 2 and 3.
    const Case cases[] = {{1, 20, 1}, {1, -20, 2}, {2, 20, 2}, {2, -20, 1}, {3, 20, 2}, {3, -20, 1}};
    // Maps positions 1 to 3 to their moment components. Entry 0 is a filler, because positions
    // count from 1.
    const int component[4] = {0, kMI, kMC, kMJ};
    for (const Case& c : cases) {
        // A fresh work for each case: the driver keeps the larger area from earlier calls, so a
        // reused one would still hold the bars of the previous case.
        RcMemberWork w = BendingGirder();
        w.DesignForces[kLongTerm][component[c.position]] = c.M;
        RcGirderBendingDesign(w);
        for (int p = 1; p <= 3; ++p) {
            const double tension = p == c.position ? at : 0;
            EXPECT_NEAR(w.RequiredBarArea[p][c.tensionSide], tension, 1e-9) << c.position << " " << c.M;
            // 3 - side turns 1 into 2 and 2 into 1. The compression side gets Gamma = 0.5 times
            // the tension area, and positions without a moment get 0 on both sides.
            EXPECT_NEAR(w.RequiredBarArea[p][3 - c.tensionSide], 0.5 * tension, 1e-9) << c.position << " " << c.M;
        }
        EXPECT_EQ(w.dc, 6);
    }
}

TEST(RcBendingDrivers, GirderEnvelopeKeepsTheLargerOfEachSide)
{
    RcMemberWork w = BendingGirder();
    const RcSection s = MemberSection(w, 6, 0.5);
    const double at20 = 0.01 * RcBendingBarRatio(s, 2e6) * 1800;
    const double at15 = 0.01 * RcBendingBarRatio(s, 1.5e6) * 1800;
    // +20 t·m pulls side 1 and -15 t·m pulls side 2. Each side therefore sees one full tension
    // area and half of the other state's area as compression bars, and has to keep the larger.
    w.DesignForces[kShortTermPlus][kMI] = 20;
    w.DesignForces[kShortTermMinus][kMI] = -15;
    w.StressKind = kShortTermPlus;
    RcGirderBendingDesign(w);
    w.StressKind = kShortTermMinus;
    RcGirderBendingDesign(w);
    EXPECT_DOUBLE_EQ(w.RequiredBarArea[1][1], std::fmax(at20, 0.5 * at15));
    EXPECT_DOUBLE_EQ(w.RequiredBarArea[1][2], std::fmax(at15, 0.5 * at20));
    // Makes sure that side 2 is decided by the second call's tension area. Otherwise the envelope
    // check could pass on the value left by the first call alone.
    EXPECT_GT(at15, 0.5 * at20);
}

TEST(RcBendingDrivers, ColumnUsesBothEndsSideOneOnlyAndTheGrossSection)
{
    RcCondRec c = BaseCond();
    c.ZHASHII = 6;
    RcMemberWork w = Work(c, BaseRow(1, 50, 60));
    w.fc = 80;
    w.ft = 2000;
    // The column driver has to replace this 0.5 by 1, which is checked at the end: a column is
    // designed with equal bars on both faces.
    w.Gamma = 0.5;
    w.StressKind = kShortTermPlus;
    // Foot: 300 t, no moment: pt = 100·(N/(fc·b·D) - 1)/(2n) = 100·0.25/30 %.
    w.DesignForces[kShortTermPlus][kNI] = 300;
    // Head: 100 t and 30 t·m, the worked compression case: pt 1.546 %.
    w.DesignForces[kShortTermPlus][kNJ] = 100;
    // The moment is negative, yet its bars must appear on side 1. For a column the sign does not
    // choose the side, and side 2 as well as the centre position stay 0.
    w.DesignForces[kShortTermPlus][kMJ] = -30;
    RcColumnBendingDesign(w);
    // 300 t on 50 x 60 is 100 kg/cm2, or 1.25 times fc = 80. The excess of 0.25 over 2n = 30 gives
    // 0.833 % of the gross 3000 cm2, which is 25 cm2.
    EXPECT_NEAR(w.RequiredBarArea[1][1], 0.25 / 30 * 3000, 1e-6);
    EXPECT_NEAR(w.RequiredBarArea[3][1], 0.01546 * 3000, 0.03);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(w.RequiredBarArea[p][2], 0);
    EXPECT_EQ(w.RequiredBarArea[2][1], 0);
    EXPECT_EQ(w.Gamma, 1);
    EXPECT_EQ(w.dc, 6);
}

// ---- Bar counts -------------------------------------------------------------

TEST(RcBarCounts, GirderCountsAddOneBarAndNeverFallBelowTwo)
{
    RcCondRec c = BaseCond();
    c.I66 = 4;  // D25, 5.07 cm2
    RcMemberWork w = Work(c, BaseRow(0, 40, 80));
    // The count is Int(area / 5.07) + 1, at least 2. So 10.14 cm2, exactly two bars, takes 3, and
    // 30.42 takes 7. An area of 5.0 gives 0 + 1 = 1 and is raised to 2, as are 0.5 and 0.
    const double areas[4][3] = {{}, {0, 10.14, 5.0}, {0, 0, 15.3}, {0, 0.5, 30.42}};
    for (int p = 1; p <= 3; ++p)
        for (int s = 1; s <= 2; ++s) w.RequiredBarArea[p][s] = areas[p][s];
    // A leftover note that RcBarCounts must clear, since a work may still carry the text of an
    // earlier member.
    w.BarCountNote = "earlier";
    RcBarCounts(w);
    const std::int32_t want[4][3] = {{}, {0, 3, 2}, {0, 2, 4}, {0, 2, 7}};
    for (int p = 1; p <= 3; ++p)
        for (int s = 1; s <= 2; ++s) EXPECT_EQ(w.BarCount[p][s], want[p][s]) << p << " " << s;
    // Int(0.008·3200 / 5.07) + 1 = Int(5.05) + 1.
    EXPECT_EQ(w.MinimumBarCount, 6);
    EXPECT_EQ(w.MainBarSize, 25);
    EXPECT_EQ(w.ag, 0);
    EXPECT_EQ(w.BarCountNote, "");  // a girder has none
}

TEST(RcBarCounts, ColumnTotalCountAndItsNotes)
{
    struct Case {
        const char* name;
        int nend, icol, lla;
        double foot, head;  // required areas, cm2
        int llaWant;
        double agWant;
        const char* text;
    };
    // 60 x 60, D25: the minimum Int(0.008·3600 / 5.07) + 1 = Int(5.68) + 1 = 6
    // bars, 30.42 cm2. A face of 10.14 cm2 takes Int(2) + 1 = 3 bars, one of
    // 15.3 cm2 Int(3.02) + 1 = 4; two faces of 3 are the 6 bars of the total
    // (no shortfall), two of 4 are 8 > 6.
    const Case cases[] = {
        {"none entered, two faces equal to the minimum", 3, 2, 0, 10.14, 5.07, 6, 30.42, ""},
        {"none entered, two faces above the minimum", 3, 2, 0, 15.3, 5.07, 6, 30.42, kRcMinimumBarsShort},
        {"none entered, faces below the minimum", 3, 2, 0, 5.0, 5.0, 6, 30.42, ""},
        {"entered below the minimum", 3, 3, 4, 10.14, 10.14, 4, 20.28, kRcEnteredBarsBelowMinimum},
        {"entered, twelve against three", 2, 2, 12, 10.14, 10.14, 12, 60.84, ""},
        {"entered, six against three at the head", 2, 2, 6, 5.0, 10.14, 6, 30.42, ""},
        {"entered, six against four at the head", 2, 2, 6, 5.0, 15.3, 6, 30.42, kRcEnteredBarsShort},
        {"long-term only", 1, 2, 0, 15.3, 5.07, 0, 0, ""},
        {"formula 1", 3, 1, 0, 15.3, 5.07, 0, 0, ""},
    };
    // With LLA 0 the total becomes the minimum count; an entered LLA is kept even when it is too
    // small, and ag is LLA · 5.07. The case with 4 bars also falls short of its two faces of 3,
    // but the note about the minimum takes precedence. The larger face of foot and head decides.
    // With NEND 1 or ICOL 1 no total is set, although the minimum is still worked out.
    for (const Case& k : cases) {
        RcCondRec c = BaseCond();
        c.I22 = 4;  // D25
        c.NEND = static_cast<std::int16_t>(k.nend);
        c.ICOL = static_cast<std::int16_t>(k.icol);
        c.ICWARI = 2;
        RcMemberRec r = BaseRow(1, 60, 60);
        r.LLA = static_cast<std::int16_t>(k.lla);
        RcMemberWork w = Work(c, r);
        w.RequiredBarArea[1][1] = k.foot;
        w.RequiredBarArea[3][1] = k.head;
        w.BarCountNote = "an earlier member's";
        RcBarCounts(w);
        EXPECT_EQ(w.MinimumBarCount, 6) << k.name;
        EXPECT_NEAR(w.MinimumBarArea, 30.42, 1e-9) << k.name;
        EXPECT_EQ(w.LLA, k.llaWant) << k.name;
        EXPECT_NEAR(w.ag, k.agWant, 1e-9) << k.name;
        EXPECT_EQ(w.BarCountNote, k.text) << k.name;
        // A column is counted on side 1 at foot and head only; side 2 and the centre keep 0.
        EXPECT_EQ(w.BarCount[1][2], 0) << k.name;
        EXPECT_EQ(w.BarCount[2][1], 0) << k.name;
    }
}

TEST(RcBarCounts, AdditionalAxialForceFromTheSeismicAxialForce)
{
    RcCondRec c = BaseCond();
    c.ICOL = 2;
    // With ICWARI 1 the additional force is CWARI times the seismic part of the axial force,
    // short-term minus long-term. Here that is 2 · 30 = 60 t from the head; the foot's 25 t would
    // give 50. State 2 gets the same force with the opposite sign.
    c.ICWARI = 1;
    c.CWARI = 2;
    RcMemberWork w = Work(c, BaseRow(1, 60, 60));
    w.DesignForces[kLongTerm][kNJ] = 100;
    w.DesignForces[kLongTerm][kNI] = 110;
    w.DesignForces[kShortTermPlus][kNJ] = 130;  // 30 t at the head
    w.DesignForces[kShortTermPlus][kNI] = 135;  // 25 t at the foot
    RcBarCounts(w);
    EXPECT_DOUBLE_EQ(w.Member.EAX[1], 60);
    EXPECT_DOUBLE_EQ(w.Member.EAX[2], -60);
}

// ---- Shear design -----------------------------------------------------------

TEST(RcShearDesign, AllowableShearAndSpanFactorLimits)
{
    // The allowable stress does not rise in proportion to Fc: 210 gives 7, but 300 gives 8 and not
    // 10. The factor 1.5 gives the short-term value, and 10.5 is the fs of the seismic cases
    // below.
    EXPECT_DOUBLE_EQ(RcAllowableShearStress(210), 7);
    EXPECT_DOUBLE_EQ(1.5 * RcAllowableShearStress(210), 10.5);
    EXPECT_DOUBLE_EQ(RcAllowableShearStress(300), 8);
    EXPECT_DOUBLE_EQ(1.5 * RcAllowableShearStress(300), 12);
    // The factor is 4 / x held between 1 and 2: x = 2.5 gives 1.6, x up to 2 stays at 2 and x from
    // 4 on stays at 1. The 1e12 covers the huge x of a member with almost no shear.
    const struct { double x, alpha; } cases[] = {{1, 2}, {2, 2}, {2.5, 1.6}, {3, 4.0 / 3}, {4, 1}, {1e12, 1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RcShearSpanFactor(c.x), c.alpha) << c.x;
}

TEST(RcShearDesign, GirderLongTermRatioAndSpacing)
{
    RcCondRec c = BaseCond();
    c.NEND = 1;
    c.I8 = 2;  // D13 stirrups, 1.27 cm2
    RcMemberWork w = Work(c, BaseRow(0, 40, 86));  // d = 80
    // τ = 1000·28 / (35·80) = 10; Mmax 100 t·m: x = 100·100/28/80 + 1 > 4, α = 1.
    w.DesignForces[kLongTerm][kQI] = 28;
    // The opposite sign at the right end must not matter, because the stress is taken from the
    // magnitude and both ends expect 10.
    w.DesignForces[kLongTerm][kQJ] = -28;
    // The moment acts at the centre only, yet both ends expect factor 1, so the largest moment
    // along the girder is used for both. Here x = 100·100 / 28 / 80 + 1 = 5.46.
    w.DesignForces[kLongTerm][kMC] = -100;
    RcShearDesign(w);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_DOUBLE_EQ(w.ShearStress[1][p], 10);
        EXPECT_DOUBLE_EQ(w.ShearSpanFactor[1][p], 1);
        EXPECT_NEAR(w.ShearBarRatio[p], 0.005, 1e-15);  // 2·(10 - 7)/2000 + 0.002
        // The factor 10 turns cm into mm: two legs of 1.27 cm2 over 40 cm at a ratio of 0.005 give
        // 12.7 cm, or 127 mm.
        EXPECT_NEAR(w.ShearBarSpacing[p], 127, 1e-9);    // 2·10·1.27/(40·0.005)
        // NEND 1 is a long-term design only, so the seismic entries must keep their neutral
        // values: shear and stress 0, span factor 1.
        EXPECT_EQ(w.DesignShear[p], 0);
        EXPECT_EQ(w.ShearStress[2][p], 0);
        EXPECT_EQ(w.ShearSpanFactor[2][p], 1);
        EXPECT_EQ(w.ShearBarLegs[p], 2);
    }
    EXPECT_EQ(w.ShearBarNominalSize, 13);
    EXPECT_NEAR(RcMemberRatio(w), 0.5, 1e-12);
}

TEST(RcShearDesign, GirderSeismicRatioByStirrupMaterial)
{
    struct Case {
        int material, size;
        double pw;
        std::int16_t high;
    };
    // τ = 20 (56 t on 40 x 0.875·80), fs 10.5, α 1.
    const Case cases[] = {{3, 4, 2 * 9.5 / 6000 + 0.001, 1}, {2, 1, 2 * 9.5 / 3500 + 0.002, 0},
                          {1, 1, 2 * 9.5 / 3000 + 0.002, 0}};
    // The material decides the stirrup stress and the base ratio: 6000 with 0.001 for the
    // high-strength bars, 3500 or 3000 with 0.002 for the others. The stress above the allowable
    // is 20 - 10.5 = 9.5 in each case.
    for (const Case& k : cases) {
        RcCondRec c = BaseCond();
        c.NEND = 2;
        c.IGIR = 1;
        c.GALFA = 1;
        c.I7 = static_cast<std::int16_t>(k.material);
        c.I8 = static_cast<std::int16_t>(k.size);
        RcMemberWork w = Work(c, BaseRow(0, 40, 86));
        for (int kind : {kShortTermPlus, kShortTermMinus}) {
            const double sign = kind == kShortTermPlus ? 1 : -1;
            w.DesignForces[kind][kQI] = sign * 56;
            w.DesignForces[kind][kQJ] = sign * 56;
            // Without a large moment the span factor would rise above 1 and lift the allowable
            // stress; 200 t·m with 56 t gives x = 200·100 / 56 / 80 + 1 = 5.46.
            w.DesignForces[kind][kMI] = sign * 200;  // M/Q·100/d + 1 > 4
            w.DesignForces[kind][kMJ] = -sign * 200;
        }
        RcShearDesign(w);
        EXPECT_EQ(w.HighStrengthShearBars, k.high);
        for (int p = 1; p <= 2; ++p) {
            EXPECT_NEAR(w.ShearStress[2][p], 20, 1e-12);
            EXPECT_EQ(w.ShearSpanFactor[2][p], 1);
            EXPECT_NEAR(w.ShearBarRatio[p], k.pw, 1e-15) << k.material;
            // With GALFA 1 and no long-term shear the design shear is the seismic force itself,
            // with its sign dropped.
            EXPECT_NEAR(w.DesignShear[p], 56, 1e-12);
        }
    }
    // Ties the formulas in the table to their decimals; these two lines do not call the design
    // code.
    EXPECT_NEAR(2 * 9.5 / 6000 + 0.001, 0.0041667, 1e-7);
    EXPECT_NEAR(2 * 9.5 / 3500 + 0.002, 0.0074286, 1e-7);
}

TEST(RcShearDesign, FormulaThreeTakesTheSmallerAtEachEnd)
{
    // Girder 40 x 80, cover 7, D22 SD345, 2 bars everywhere, GCWARI 1.1, ZL 5:
    // every face moment 9.9e-6·2·3.87·3500·73 t·m, Qa = Qb = 2 × that / 5
    // (equal: Qa is handed over as the forward shear). GNALFA is chosen so that
    // Q2 = GNALFA·Qmu + Qo = 30 t; Q1 is 25 t at the left end, 35 t at the right.
    RcCondRec c = BaseCond();
    c.NEND = 2;
    c.IGIR = 3;
    c.GALFA = 1;
    c.ZHARII = 7;
    // In t·m: 9.9e-6 is 0.9 · 1.1 (GCWARI) · 1e-5 for kg·cm to t·m, and 73 cm is the depth 80 less
    // the cover 7. Mu is about 19.58 t·m and Qmu about 7.83 t, so GNALFA comes to about 3.83.
    const double Mu = 9.9e-6 * 2 * 3.87 * 3500 * 73;
    const double Qmu = 2 * Mu / 5;
    c.GNALFA = 30 / Qmu;
    RcMemberRec r = BaseRow(0, 40, 80);
    r.ZL = 5;
    RcMemberWork w = Work(c, r);
    // The shear design works out the ultimate moments from these counts, so they have to be there
    // before RcShearDesign is called.
    for (int p = 1; p <= 3; ++p) w.BarCount[p][1] = w.BarCount[p][2] = 2;
    w.DesignForces[kShortTermPlus][kQI] = 25;
    w.DesignForces[kShortTermPlus][kQJ] = -35;
    RcShearDesign(w);
    EXPECT_NEAR(w.Qa, Qmu, 1e-9);
    EXPECT_EQ(w.Qa, w.Qb);
    EXPECT_EQ(w.Qmu, w.Qa);
    EXPECT_EQ(MakeRcResult(w).MuShearForward, w.Qa);
    // Left end: the smaller of 25 and 30 is Q1. Right end: the smaller of 35 and 30 is Q2. Each
    // end chooses for itself.
    EXPECT_NEAR(w.DesignShear[1], 25, 1e-9);
    EXPECT_NEAR(w.DesignShear[2], 30, 1e-9);
    EXPECT_EQ(w.Qo, 0);
}

TEST(RcShearDesign, ColumnFailingItsLongTermShearAtTheFootEndsThere)
{
    RcCondRec c = BaseCond();
    c.ICOL = 2;
    RcMemberWork w = Work(c, BaseRow(1, 40, 46));  // d = 40
    w.MainBarArea = 3.87;
    w.MainBarSize = 22;
    // τ = 1000·20/(35·40) = 14.29 > 7·α (Mmax 0: α = 2 gives 14).
    w.DesignForces[kLongTerm][kQI] = 20;
    // This large seismic force must leave no trace: the design stops at the foot's long-term
    // check, so the head and the seismic state keep 0.
    w.DesignForces[kShortTermPlus][kQI] = 200;
    RcShearDesign(w);
    EXPECT_EQ(w.ShearDesignStatus, 1);
    EXPECT_EQ(w.ShearSpanFactor[1][1], 2);
    EXPECT_EQ(w.ShearStress[1][2], 0);
    EXPECT_EQ(w.ShearStress[2][1], 0);
    EXPECT_EQ(w.ShearBarSpacing[1], 0);
    EXPECT_EQ(w.ShearBarSpacing[2], 0);
    EXPECT_EQ(w.ShearBarArea, 3.87);
    EXPECT_EQ(w.Qmu, 0);
    // The ratio still reads 0.2 % after the early end; the failure itself shows in
    // ShearDesignStatus.
    EXPECT_DOUBLE_EQ(RcMemberRatio(w), 0.2);
}

TEST(RcShearDesign, ColumnKeepsAlphaOneInItsSeismicDesign)
{
    RcCondRec c = BaseCond();
    c.NEND = 2;
    c.ICOL = 1;
    c.GALFA = 1;
    c.I3 = 3;
    c.I4 = 5;  // U11, 0.9 cm2
    RcMemberWork w = Work(c, BaseRow(1, 40, 46));
    w.DesignForces[kShortTermPlus][kQI] = 21;  // τ = 21000/(40·0.875·40) = 15
    // A moment of 0 would give span factor 2 by the general rule, and an allowable 21 that covers
    // the stress of 15. With the factor kept at 1 the allowable is 10.5, which leaves 4.5 for the
    // hoops and a ratio of 0.0025.
    w.DesignForces[kShortTermPlus][kMI] = 0;
    RcShearDesign(w);
    EXPECT_EQ(w.ShearSpanFactor[2][1], 1);
    EXPECT_NEAR(w.ShearBarRatio[1], 2 * 4.5 / 6000 + 0.001, 1e-15);
    // The head has no shear and gets the base ratio 0.001, hence 450 mm. The member ratio takes
    // the larger end, the foot, with 0.25 %.
    EXPECT_DOUBLE_EQ(w.ShearBarRatio[2], 0.001);
    EXPECT_NEAR(w.ShearBarSpacing[2], 2 * 10 * 0.9 / (40 * 0.001), 1e-9);
    EXPECT_DOUBLE_EQ(RcMemberRatio(w), 100 * (2 * 4.5 / 6000 + 0.001));
}

// ---- Ultimate moments -------------------------------------------------------

TEST(RcUltimateMoments, ColumnFaceMomentsOfTheWorkedColumn)
{
    // 60 x 60, Fc 210, SD345, GCWARI 1.1, ag = 12 × 5.07, at = 4 × 5.07.
    struct Case {
        double N;
        bool multi;
        double Mu;
    };
    // The bars alone give 37.47744 t·m. At 100 t, η = 0.132275 adds 30 · 0.867725 = 26.03. At -50
    // t, 0.4 · 50 · 0.6 = 12 comes off. 400 t lies above 0.4·b·D·Fc = 302.4 t, where the moment
    // falls off towards Nmax: (37.47744 + 54.432) · 590.234 / 687.834 = 78.868.
    const Case cases[] = {{100, false, 63.509186}, {400, false, 78.867977}, {-50, false, 25.47744},
                          {100, true, 72.878546},  {400, true, 82.835102},  {-50, true, 36.8468}};
    for (const Case& c : cases)
        EXPECT_NEAR(RcColumnUltimateMoment(c.N, 60, 60, 210, 3500, 1.1, 20.28, 60.84, c.multi, 6), c.Mu, 5e-6)
            << c.N << (c.multi ? " multi-layer" : "");
    // Deep tension gives no negative moment.
    EXPECT_EQ(RcColumnUltimateMoment(-200, 60, 60, 210, 3500, 1.1, 20.28, 60.84, false, 6), 0);
}

namespace {
// The worked column as a work: 4 D25 bars at foot and head, LLA 12, ICOL 2.
RcMemberWork WorkedColumn(int imecha, double XA, double XB, bool multi = false) {
    RcCondRec c = BaseCond();
    c.I22 = 4;
    c.ICOL = 2;
    c.ICWARI = 2;
    c.MultiLayerFlag = multi ? 1 : 0;
    RcMemberRec r = BaseRow(1, 60, 60);
    r.ZL = 3.5;
    r.XA = XA;
    r.XB = XB;
    r.IMECHA = {0, static_cast<std::int16_t>(imecha), static_cast<std::int16_t>(imecha)};
    // Entries 1 and 2 are the two loading states and 0 is a filler. The beam sums 40 and 30
    // differ, so that a mix-up of head and foot would show in the results.
    r.YIELD1 = {0, 40, 40};
    r.YIELD2 = {0, 30, 30};
    r.LLA = 12;
    RcMemberWork w = Work(c, r);
    // The counts, bar area and ag are written by hand because these tests call RcUltimateMoments
    // without RcBarCounts before it.
    w.BarCount[1][1] = w.BarCount[3][1] = 4;
    w.MainBarArea = 5.07;
    w.MainBarSize = 25;
    w.ag = 12 * 5.07;
    return w;
}
}  // namespace

TEST(RcUltimateMoments, AxialCapacityLimitsSetTheWarningCode)
{
    RcMemberWork probe = WorkedColumn(1, 0, 0);
    // Concrete 756 t plus bars 234.234 t; in tension the bars act alone.
    const double Nmax = 0.001 * (60 * 60 * probe.FCCA + probe.ag * 1.1 * 3500);
    const double Nmin = -0.001 * probe.ag * 1.1 * 3500;
    EXPECT_NEAR(Nmax, 990.234, 1e-9);
    EXPECT_NEAR(Nmin, -234.234, 1e-9);
    struct Case {
        double eax;
        std::int16_t status;
    };
    // The two limits are not treated alike: a force equal to Nmax still passes, while one equal to
    // Nmin already gives code 2. Outside the limits the face moment stays 0.
    const Case cases[] = {{Nmax, 0}, {Nmax + 0.001, 2}, {Nmin, 2}, {Nmin + 0.001, 0}};
    for (const Case& c : cases) {
        RcMemberWork w = WorkedColumn(1, 0, 0);
        w.Member.EAX = {0, c.eax, 0};
        RcUltimateMoments(w);
        EXPECT_EQ(w.ShearDesignStatus, c.status) << c.eax;
        if (c.status == 2) {
            EXPECT_EQ(w.FootFaceMu[1], 0);
        }
    }
}

TEST(RcUltimateMoments, MechanismStatesWithTheColumnFaceMoments)
{
    // N = 100 t at both ends in both states (long-term 100, no additional
    // force): Mu 63.509186 at both ends.
    const double Mu = 63.509186;
    RcMemberWork w = WorkedColumn(1, 0.25, 0.25);
    w.DesignForces[kLongTerm][kNJ] = 100;
    w.DesignForces[kLongTerm][kNI] = 100;
    // The return value is the governing mechanism shear. The hinges form at the faces, so the
    // moments are divided by the clear length 3.5 - 0.25 - 0.25 = 3, giving 42.34 t; the node
    // moments then add Q · 0.25 = 10.58.
    EXPECT_NEAR(RcUltimateMoments(w), 2 * Mu / 3, 1e-5);
    EXPECT_NEAR(w.FootNodeMu[1], Mu + 2 * Mu / 3 * 0.25, 1e-5);
    EXPECT_NEAR(w.HeadNodeMu[2], Mu + 2 * Mu / 3 * 0.25, 1e-5);
    EXPECT_NEAR(w.FootFaceMu[1], Mu, 1e-5);
}

TEST(RcUltimateMoments, BeamSumsAreHeadInYieldOneAndFootInYieldTwo)
{
    struct Case {
        int state;
        double Q, footNode, headNode, footFace, headFace;
    };
    const double Mu = 63.509186;  // N = 100 t
    // A beam sum acts at the node and a column moment at the face. With Q · 3.5 = (Mu + 0.25·Q) +
    // 40 the divisor becomes 3.25, and Q is 31.85 t in state 2. Where beams yield at both ends,
    // the full length 3.5 applies and the faces are found by going back from the nodes.
    const Case cases[] = {
        // Both ends' beams: Q = (30 + 40)/3.5 = 20; faces 30 - 5 and 40 - 5.
        {4, 20, 30, 40, 25, 35},
        // Beams at the head: Q = (Mu + 40)/(3.5 - 0.25).
        {2, (Mu + 40) / 3.25, Mu + (Mu + 40) / 3.25 * 0.25, 40, Mu, 40 - (Mu + 40) / 3.25 * 0.25},
        // Beams at the foot: Q = (Mu + 30)/(3.5 - 0.25).
        {3, (Mu + 30) / 3.25, 30, Mu + (Mu + 30) / 3.25 * 0.25, 30 - (Mu + 30) / 3.25 * 0.25, Mu},
    };
    for (const Case& c : cases) {
        RcMemberWork w = WorkedColumn(c.state, 0.25, 0.25);
        w.DesignForces[kLongTerm][kNJ] = 100;
        w.DesignForces[kLongTerm][kNI] = 100;
        RcUltimateMoments(w);
        EXPECT_NEAR(w.MechanismShear[1], c.Q, 1e-5) << c.state;
        EXPECT_NEAR(w.FootNodeMu[1], c.footNode, 1e-5) << c.state;
        EXPECT_NEAR(w.HeadNodeMu[1], c.headNode, 1e-5) << c.state;
        EXPECT_NEAR(w.FootFaceMu[1], c.footFace, 1e-5) << c.state;
        EXPECT_NEAR(w.HeadFaceMu[1], c.headFace, 1e-5) << c.state;
    }
}

TEST(RcUltimateMoments, StateOneWithFiftyAtBothFaces)
{
    // Q = (50 + 50)/(3.5 - 0.5) = 33.333; node moments 50 + 33.333·0.25 = 58.333.
    const double Q = 100.0 / 3;
    EXPECT_NEAR(Q, 33.333, 0.0005);
    EXPECT_NEAR(50 + Q * 0.25, 58.333, 0.0005);
    // The tension state with N = -50 t gives 25.47744 at both faces.
    RcMemberWork w = WorkedColumn(1, 0.25, 0.25);
    // The force is given for the second state only, so state 1 has N = 0 and the two states yield
    // different shears, 24.98 t and 16.99 t. Qmu must be the larger.
    w.Member.EAX = {0, 0, -50};
    RcUltimateMoments(w);
    EXPECT_NEAR(w.MechanismShear[2], 2 * 25.47744 / 3, 1e-5);
    EXPECT_NEAR(w.HeadNodeMu[2], 25.47744 + 2 * 25.47744 / 3 * 0.25, 1e-5);
    // State 1 (N = 0) gives 8e-6·1.1·20.28·3500·60 = 37.47744 at both faces.
    EXPECT_NEAR(w.MechanismShear[1], 2 * 37.47744 / 3, 1e-5);
    EXPECT_NEAR(w.Qmu, 2 * 37.47744 / 3, 1e-5);
}

TEST(RcUltimateMoments, EachEndTakesItsOwnAxialForce)
{
    // Head 100 t, foot 130 t (the self-weight below the head), no additional
    // force. Foot: η = 130000/(60·60·210) = 0.171958 ≤ 0.4, so
    // Mu = 8e-6·1.1·20.28·3500·60 + 0.005·130·60·(1 - 0.171958)
    //    = 37.47744 + 39·0.828042 = 69.771091 t·m; head 63.509186 t·m.
    // Multi-layer (g = 48·(30.42 + 20.28)/(60.84·60) = 2/3, limit 0.366667):
    // foot 5e-6·1.1·60.84·3500·(2/3)·60 + 32.293651 = 46.8468 + 32.293651
    // = 79.140451, head 72.878546.
    struct Case {
        bool multi;
        double foot, head;
    };
    const Case cases[] = {{false, 69.771091, 63.509186}, {true, 79.140451, 72.878546}};
    for (const Case& c : cases) {
        RcMemberWork w = WorkedColumn(1, 0.25, 0.25, c.multi);
        w.DesignForces[kLongTerm][kNJ] = 100;
        w.DesignForces[kLongTerm][kNI] = 130;
        RcUltimateMoments(w);
        for (int j = 1; j <= 2; ++j) {
            EXPECT_NEAR(w.FootFaceMu[j], c.foot, 5e-6) << c.multi << j;
            EXPECT_NEAR(w.HeadFaceMu[j], c.head, 5e-6) << c.multi << j;
        }
        // Clear length 3 again, now with unequal ends: (69.771 + 63.509) / 3 = 44.43 t for the
        // single-layer case.
        EXPECT_NEAR(w.Qmu, (c.foot + c.head) / 3, 5e-6);
        EXPECT_EQ(w.ShearDesignStatus, 0);
    }
}

TEST(RcUltimateMoments, TheCapacityTestLooksAtBothEnds)
{
    // The head's force is inside the capacity, the foot's above Nmax = 990.234 t.
    RcMemberWork w = WorkedColumn(1, 0, 0);
    w.DesignForces[kLongTerm][kNJ] = 900;
    w.DesignForces[kLongTerm][kNI] = 991;
    RcUltimateMoments(w);
    EXPECT_EQ(w.ShearDesignStatus, 2);
    // And in tension: the foot's force at or below Nmin = -234.234 t.
    RcMemberWork t = WorkedColumn(1, 0, 0);
    // The head at 0 t is well inside the limits, so code 2 can only come from the foot.
    t.DesignForces[kLongTerm][kNJ] = 0;
    t.DesignForces[kLongTerm][kNI] = -235;
    RcUltimateMoments(t);
    EXPECT_EQ(t.ShearDesignStatus, 2);
}

TEST(RcUltimateMoments, SeismicOnlyTakesTheAdditionalForceAlone)
{
    // NEND 2 leaves the long-term forces 0: N = EAX(j), 100 t and -50 t.
    RcMemberWork w = WorkedColumn(1, 0.25, 0.25);
    w.Cond.NEND = 2;
    w.Member.EAX = {0, 100, -50};
    RcUltimateMoments(w);
    EXPECT_NEAR(w.FootFaceMu[1], 63.509186, 5e-6);
    EXPECT_NEAR(w.HeadFaceMu[2], 25.47744, 5e-6);
}

TEST(RcUltimateMoments, MultiLayerBarsAboveTheCompressionLimitAreOutsideTheCapacity)
{
    // LLA 2 against 10 bars at a face: g = 48·(1 + 10)/(2·60) = 4.4, so the
    // divisor Nmax - 0.00022·(1 + g)·b·D·Fc is negative; N above the limit
    // 0.22·(1 + g) lies above Nmax as well and is a capacity note, no fault.
    RcMemberWork w = WorkedColumn(1, 0, 0, true);
    w.BarCount[1][1] = w.BarCount[3][1] = 10;
    w.ag = 2 * 5.07;
    // One tonne above the limit: 0.001 · 1.188 · 3600 · 210 = 898.128 t, against Nmax = 756 +
    // 39.039 = 795.039 t. The capacity test has to end the calculation before the negative
    // divisor, about -103 t, is used.
    w.Member.EAX = {0, 0.001 * 1.188 * 3600 * 210 + 1, 0};
    EXPECT_NO_THROW(RcUltimateMoments(w));
    EXPECT_EQ(w.ShearDesignStatus, 2);
}

TEST(RcUltimateMoments, GirderFaceMomentsAndTheLargerDirection)
{
    RcCondRec c = BaseCond();
    c.I66 = 3;  // D22
    c.I55 = 2;
    c.ZHARII = 7;
    RcMemberRec r = BaseRow(0, 40, 80);
    // Slab bars add to the top moment only: 1.42 cm2 at SLABY 3.0 t/cm2 is 4260 kg. Top left is
    // 9.9e-6 · (3·3.87·3500 + 4260) · 73 = 32.4456 t·m.
    r.SlabBars = 1.42;
    r.ZL = 6;
    r.XA = 0.5;
    r.XB = 0.25;
    RcMemberWork w = Work(c, r);
    w.Cond.SLABY = 3.0;
    w.BarCount[1][1] = 3;
    w.BarCount[1][2] = 2;
    w.BarCount[3][1] = 2;
    w.BarCount[3][2] = 3;
    RcUltimateMoments(w);
    EXPECT_NEAR(w.FaceMuTopLeft, 32.445617, 5e-7);
    EXPECT_NEAR(w.FaceMuBottomLeft, 19.577943, 5e-7);
    const double topRight = 9.9e-6 * (2 * 3.87 * 3500 + 4260) * 73;
    const double bottomRight = 9.9e-6 * 3 * 3.87 * 3500 * 73;
    // Qa pairs the top left with the bottom right moment, Qb the other two, since both hinges of a
    // sway turn the same way. The clear length is 6 - 0.5 - 0.25 = 5.25, which gives about 11.77 t
    // and 8.04 t.
    EXPECT_NEAR(w.Qa, (32.445617 + bottomRight) / 5.25, 1e-6);
    EXPECT_NEAR(w.Qb, (19.577943 + topRight) / 5.25, 1e-6);
    EXPECT_NEAR(w.NodeMuTopLeft, 32.445617 + w.Qa * 0.5, 1e-6);
    EXPECT_NEAR(w.NodeMuBottomRight, bottomRight + w.Qa * 0.25, 1e-6);
    EXPECT_EQ(w.Qmu, w.Qa);  // Qa is the larger here
    // Mirror the bars: Qb is the larger.
    std::swap(w.BarCount[1][1], w.BarCount[3][1]);
    std::swap(w.BarCount[1][2], w.BarCount[3][2]);
    // Run again on the same work: the results must follow the new counts alone and not keep the
    // larger value of the first run.
    RcUltimateMoments(w);
    EXPECT_GT(w.Qb, w.Qa);
    EXPECT_EQ(w.Qmu, w.Qb);
}

// ---- The member check to its end ------------------------------------------

namespace {
// One hand-over as the callback received it. The record is copied, so it can be examined after the
// check has returned.
struct Printed {
    std::string path;
    RcResultRec record;
};

// Runs the whole member check with a callback that collects the results in place of printing them.
// The ratio list is shared by the test program, so it is sized before each test and emptied
// afterwards; rowIndex picks the entry and must stay below its 4 elements.
class RcMemberEnd : public ::testing::Test {
protected:
    void SetUp() override {
        listing = (dir.path / "DSNRC").string();
        TestRc.RcRatio.assign(4, 0.0);
    }
    void TearDown() override { TestRc.RcRatio.clear(); }
    bool Check(const RcCondRec& c, const RcMemberRec& r, int rowIndex) {
        return CheckRcMember(listing, rctest::AnalysedUnits(0), c, r, rowIndex, TestRc.RcRatio,
                             [this](const std::string& path, RcResultRec& rec) { printed.push_back({path, rec}); });
    }
    rctest::TempFolder dir;
    std::string listing;
    std::vector<Printed> printed;
};
}  // namespace

TEST_F(RcMemberEnd, ClearLengthNotPositiveEndsTheMemberWithAnErrorBlock)
{
    RcCondRec c = BaseCond();
    c.IGIR = 2;
    c.RunMark = 1;
    RcMemberRec r = BaseRow(0, 40, 80);
    r.ZL = 3;
    // The two face distances add up to 3.5 on a length of 3, so the clear length is -0.5 and no
    // mechanism shear can be formed.
    r.XA = 2;
    r.XB = 1.5;
    EXPECT_FALSE(Check(c, r, 2));
    EXPECT_EQ(rctest::ReadBytes(listing),
              rctest::ErrorBlock("7", "フェース長が材長に対して大きすぎます.", "ZL = 3  XA = 2  XB = 1.5"));
    EXPECT_TRUE(printed.empty());
    // The failure mark goes into the entry of the row that was passed in, so a run can tell a
    // failed member from one with a small ratio.
    EXPECT_EQ(TestRc.RcRatio[2], RcRatioFailed);  // a failed member of a run
}

TEST_F(RcMemberEnd, NumericFaultEndsTheMemberWithAnErrorBlock)
{
    RcCondRec c = BaseCond();
    c.RunMark = 1;
    c.ZHARII = 2;
    RcMemberRec r = BaseRow(0, 10, 20);
    r.Forces[1][kForceMC] = 90000;  // t·m: no bar area of a 10 x 20 section carries it
    // The fault has to come back as false with an error block; an exception leaving the check
    // would end the test here.
    EXPECT_FALSE(Check(c, r, 2));
    EXPECT_EQ(rctest::ReadBytes(listing), rctest::ErrorBlock("7", "計算中に数値エラーが発生しました.", "pt"));
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(TestRc.RcRatio[2], RcRatioFailed);
}

TEST_F(RcMemberEnd, RunMarkOneHandsTheResultOverAndStoresTheRatio)
{
    RcCondRec c = BaseCond();
    c.NEND = 1;
    c.I8 = 2;
    c.I66 = 6;  // D32
    c.RunMark = 1;
    RcMemberRec r = BaseRow(0, 40, 46);
    r.Forces[1][kForceQI] = 14;  // τ = 14000 / (40·7/8·40) = 10 at both ends: pw 0.005
    r.Forces[1][kForceQJ] = -14;
    // M/(Q·d) + 1 = 1700/(14·40) + 1 = 4.04: α = 4/4.04 → 1.
    r.Forces[1][kForceMC] = -17;
    ASSERT_TRUE(Check(c, r, 3));
    // ASSERT and not EXPECT, because the next lines read printed[0].
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].path, listing);
    const RcResultRec& rec = printed[0].record;
    EXPECT_EQ(rec.ElementNumber, 7);
    EXPECT_EQ(rec.MemberKind, 0);
    EXPECT_EQ(rec.StressCombination, 1);
    EXPECT_NEAR(rec.ShearBarRatio[1], 0.005, 1e-15);
    EXPECT_NEAR(rec.ShearBarSpacingStart, 127, 1e-9);
    EXPECT_EQ(rec.ShearBarLegsStart, 2);
    EXPECT_EQ(rec.ShearBarNominalSize, 13);
    // Its top bars at the centre, 8-D32, just fill two layers across 40 cm:
    // (400 − 2·(40 + 13) + 48) / (32 + 48) = 4.3, four a layer.
    EXPECT_EQ(rec.BarCount[2][1], 8);
    // Two layers of four: a count equal to the limit still passes, and the check returns true.
    EXPECT_EQ(rec.BarsPerFaceLimit, 8);
    EXPECT_NEAR(TestRc.RcRatio[3], 0.5, 1e-12);
    // The listing is written here only for error blocks; a successful member goes to the callback,
    // so no file may appear.
    EXPECT_FALSE(std::filesystem::exists(listing));

    c.RunMark = 0;
    // Both stores still hold the first run's result. They are reset so that the checks below show
    // what RunMark 0 does: the check succeeds, but nothing is handed over and the ratio stays 0.
    printed.clear();
    TestRc.RcRatio.assign(4, 0.0);
    ASSERT_TRUE(Check(c, r, 3));
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(TestRc.RcRatio[3], 0);
}

TEST(RcMemberRatio, LargerEndInPerCent)
{
    // No set-up is needed, as the ratio is 100 times the larger of the two ShearBarRatio entries:
    // 0.005 and 0.0031 give 0.5, whichever end holds the larger.
    RcMemberWork w;
    const struct { double left, right, ratio; } cases[] = {{0.005, 0.0031, 0.5}, {0.002, 0.002, 0.2}, {0.001, 0.001, 0.1},
                                                           {0.0031, 0.005, 0.5}};
    for (const auto& c : cases) {
        w.ShearBarRatio[1] = c.left;
        w.ShearBarRatio[2] = c.right;
        EXPECT_DOUBLE_EQ(RcMemberRatio(w), c.ratio);
    }
}
