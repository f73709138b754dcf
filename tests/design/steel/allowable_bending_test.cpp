// The allowable bending stress and its derivation line against hand
// calculations of the 2005 and the older rules.
#include <gtest/gtest.h>

#include <cmath>

#include "core/model.h"
#include "core/sections/shape_formulas.h"
#include "core/sections/steel_shapes.h"
#include "design/steel/allowable_bending.h"
#include "design/steel/member_check.h"
#include "steel_test_tables.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace allowable_bending_test {

using namespace korvel::steel;
namespace core = korvel::core;

namespace {

// Checks the allowable bending stress and the text of its derivation for H beams, channels and
// angles under the 2005 and the older rules. The fixture lists one H shape before each test, and
// the tests vary a ready-made input for that beam. For the 2005 ranges the coefficient C is solved
// backwards from a wanted λb, so each case lands on a chosen side of a limit. Other tests compare
// listed with computed section properties and expect a fault where no stress can be formed.
class Fb : public ::testing::Test {
protected:
    void SetUp() override {
        core::SteelShapeRec h;
        h.Name = "H-400x200x8x13";
        h.R1 = 16;
        h.A = 83.37;
        h.Ix = 23500;
        h.Iy = 1740;
        h.ix = 16.8;
        h.iy = 4.56;
        h.Zx = 1170;
        h.Zy = 174;
        steeltest::EmptySectionTables::Add(core::HShapeTable, core::HShapeCount, h);
    }
    // The H beam 400x200x8x13 over a segment of 4 m, F 2.4, 2005 rules.
    static BendingStressInput HBeam() {
        // Dimensions are in mm and the segment length in m, while stresses and moduli go with cm.
        // Lambda fits F and E: √(π²·2100/(0.6·2.4)) = 119.97.
        BendingStressInput in;
        in.StdYear = 2005;
        in.NN = 1;
        in.NA = 400;
        in.NB = 200;
        in.XC = 8;
        in.XD = 13;
        in.RR = 16;
        in.Lb = 4;
        in.C = 1;
        in.plb = 0.3;
        in.E = 2100;
        in.G = 810;
        in.F = 2.4;
        in.Lambda = 119.97;
        in.Be = 200;
        in.iT = 5.26;
        return in;
    }
    // C that gives λb for the H beam (Me = C·root, My = F·Zx).
    static double CForLambdaB(const BendingStressInput& in, double lambdaB) {
        // Inverts λb = √(My/Me): with Me = C·root this gives C = F·Zx/(λb²·root). The literals
        // 1740 and 1170 repeat Iy and Zx of the row listed in SetUp, so both places must change
        // together. E, G, F and Lb are read from the input and must be set before the call.
        double Iw = 0, J = 0;
        core::CalcTorsionConstants(1, 400, 200, 8, 13, 1740, Iw, J);
        const double pi = 4 * std::atan(1.0);
        const double lb = 100 * in.Lb;
        const double root = std::sqrt(std::pow(pi, 4) * in.E * 1740 * in.E * Iw / std::pow(lb, 4) +
                                      pi * pi * in.E * 1740 * in.G * J / (lb * lb));
        return in.F * 1170 / (lambdaB * lambdaB) / root;
    }
    // Constructed before SetUp adds its row and destroyed after the test body, so it spans every
    // row a test lists.
    steeltest::EmptySectionTables m_tables;
};

}  // namespace

TEST_F(Fb, H2005ByRangeOfLambdaB) {
    // The beam of the hand check: C 2.092, pλb 0.69 give λb 0.5152, ν 1.606.
    BendingStressInput in = HBeam();
    // λb 0.5152 stays below pλb 0.69, so only ν reduces F: 1.5 + 0.4·0.5152² = 1.606, and
    // 2.4/1.606·1.5 = 2.241.
    in.C = 2.092;
    in.plb = 0.69;
    BendingStress r = AllowableBendingStress(in, SteelRunSections{});
    ASSERT_TRUE(r.set);
    EXPECT_NEAR(r.fb, 2.241, 0.0005);
    EXPECT_EQ(r.text, "fb = 2.400/1.606*1.5 = 2.241");

    // At λb = pλb the first two ranges give the same stress, because the reduction term is zero
    // there; only the text shows which one was taken. Beyond eλb the divisor is the fixed 2.17,
    // not the 3.1 that the ν formula would give at λb 2.
    struct Case {
        double lambdaB, plb, fb;
        const char* text;
    };
    // ν = 1.5 + (2/3)·0.6·λb²; eλb = 1.29099.
    const Case cases[] = {
        {0.5, 0.75, 2.4 / 1.6 * 1.5, "fb = 2.400/1.600*1.5 = 2.250"},
        // λb at pλb takes the first range.
        {0.5, 0.5, 2.4 / 1.6 * 1.5, "fb = 2.400/1.600*1.5 = 2.250"},
        {1.0, 0.6, (1 - 0.4 * 0.4 / (1 / std::sqrt(0.6) - 0.6)) * 2.4 / 1.9 * 1.5,
         "fb = {1 - 0.4 * (1.000-0.600)/(1.291-0.600)}*2.400/1.900*1.5 = 1.456"},
        {2.0, 0.6, 0.25 * 2.4 / 2.17 * 1.5, "fb = 1/2.000^2*2.400/2.17*1.5 = 0.415"},
        // A short segment.
        {0.2, 0.6, 2.4 / 1.516 * 1.5, "fb = 2.400/1.516*1.5 = 2.375"},
    };
    for (const Case& c : cases) {
        in = HBeam();
        in.C = CForLambdaB(in, c.lambdaB);
        in.plb = c.plb;
        r = AllowableBendingStress(in, SteelRunSections{});
        EXPECT_NEAR(r.fb, c.fb, 1e-9) << c.text;
        EXPECT_EQ(r.text, c.text);
    }
    // λb at eλb takes the second range: 0.6·F/ν·1.5 with ν = 2.1667.
    in = HBeam();
    // Both ranges give the factor 0.6 at eλb, so the divisor tells them apart: 2.1667 yields
    // 0.9969 and 2.17 yields 0.9954, far more than the tolerance.
    in.C = CForLambdaB(in, 1 / std::sqrt(0.6));
    in.plb = 0.6;
    EXPECT_NEAR(AllowableBendingStress(in, SteelRunSections{}).fb, 0.6 * 2.4 / (1.5 + 2.0 / 3) * 1.5, 1e-9);
}

TEST_F(Fb, WeakAxisAndClosedTypes) {
    BendingStressInput in = HBeam();
    // These types get the full F without any reduction, and textSet stays false because there is
    // no derivation to print.
    for (int NN : {4, 7, 9}) {
        in.NN = NN;
        const BendingStress r = AllowableBendingStress(in, SteelRunSections{});
        EXPECT_TRUE(r.set);
        EXPECT_FALSE(r.textSet);
        EXPECT_DOUBLE_EQ(r.fb, 2.4);
    }
    for (int NN : {2, 3, 5, 0, 10}) {
        in.NN = NN;
        EXPECT_FALSE(AllowableBendingStress(in, SteelRunSections{}).set) << NN;
        // The same types must stay unset under the older rules too; the year goes back to 2005 so
        // that the next pass starts with the newer rules again.
        in.StdYear = 0;
        EXPECT_FALSE(AllowableBendingStress(in, SteelRunSections{}).set) << NN;
        in.StdYear = 2005;
    }
}

TEST_F(Fb, ChannelMissingFromTheTableTakesTheFormulaInCentimetres) {
    BendingStressInput in = HBeam();
    in.NN = 6;
    in.NA = 200;
    in.NB = 80;
    in.XC = 7.5;
    in.XD = 11;
    in.Lb = 3;
    // Has to run before the row is added below, since afterwards the same dimensions would be
    // found in the table and both results would come from one path.
    const BendingStress formula = AllowableBendingStress(in, SteelRunSections{});
    // The same channel listed with the formula's values in cm units.
    const core::ShapeProps mm = core::ChannelSectionProperties(200, 80, 7.5, 11);
    // The formula works in mm and the table in cm, hence the divisors: 100 for the area, 1e4 for
    // second moments, 10 for radii and 1e3 for section moduli.
    core::SteelShapeRec row;
    row.Name = "MIZO-200x80x7.5x11";
    row.A = mm.A / 100;
    row.Ix = mm.Ix / 1e4;
    row.Iy = mm.Iy / 1e4;
    row.ix = mm.ix / 10;
    row.iy = mm.iy / 10;
    row.Zx = mm.Zx / 1e3;
    row.Zy = mm.Zy / 1e3;
    core::LookupChannelShape(200, 80, 7.5, 11, row.Cy, 1.0);
    steeltest::EmptySectionTables::Add(core::ChannelShapeTable, core::ChannelShapeCount, row);
    const BendingStress listed = AllowableBendingStress(in, SteelRunSections{});
    EXPECT_NEAR(formula.fb, listed.fb, 1e-9);
    EXPECT_EQ(formula.text, listed.text);
    // Agreement alone would also hold if both paths gave the same useless value, so the result is
    // bounded as well, with F as the ceiling.
    EXPECT_GT(formula.fb, 0.5);
    EXPECT_LE(formula.fb, 2.4);
}

TEST_F(Fb, OlderRulesNineHundredAndSlendernessFormulas) {
    BendingStressInput in = HBeam();
    in.StdYear = 0;
    // The larger of the two formulas governs and F caps it. The text still shows the uncapped
    // 3.600 while fb is 2.4.
    in.XD = 16;
    in.Lb = 3;
    in.iT = 5;
    // fb1 = 900/(300·40/(20·1.6))·1.5 = 3.6 > F; fb2 = (1 - 0.4·3600/14393)·2.4 = 2.16.
    BendingStress r = AllowableBendingStress(in, SteelRunSections{});
    EXPECT_DOUBLE_EQ(r.fb, 2.4);
    EXPECT_EQ(r.text, "fb = 900*20.000*1.600/(300.000*40.000)*1.5 = 3.600");
    // A long segment: fb1 = 900/(1000·40/32)·1.5 = 1.08; fb2 = (1 - 0.4·(1000/5.26)²/(2·119.97²))·2.4.
    in.Lb = 10;
    in.iT = 5.26;
    in.C = 2;
    const double q = 1000 / 5.26;
    const double fb2 = (1 - 0.4 * q * q / (2 * 119.97 * 119.97)) * 2.4;
    r = AllowableBendingStress(in, SteelRunSections{});
    EXPECT_NEAR(r.fb, fb2, 1e-12);
    EXPECT_EQ(r.text, "fb = {1-0.4*(1000.000/5.260)^2/(2.000*119.970^2)}*2.400 = 1.195");
    // Weak-axis types take the same formulas.
    in.NN = 4;
    EXPECT_NEAR(AllowableBendingStress(in, SteelRunSections{}).fb, fb2, 1e-12);
    // In kN the 900 is written as a whole number.
    in.Model.OutputUnits = 1;
    in.Model.UnitFactor = 9.80665;
    in.Lb = 3;
    in.C = 1;
    in.iT = 5;
    EXPECT_EQ(AllowableBendingStress(in, SteelRunSections{}).text, "fb = 8826*20.000*1.600/(300.000*40.000)*1.5 = 35.304");
}

TEST_F(Fb, OlderRulesForAnglesTakeTheThicknessNotTheFilletRadius) {
    struct Case {
        double r1, Lb, fb;
        const char* text;
    };
    // For angles XD carries the fillet radius, and the flange area is leg times thickness,
    // 6.5·0.6. At 4 m this gives 900·3.9/2600·1.5 = 2.025 whatever the radius. The slenderness
    // formula cannot take over: (400/1.81)²/14393 = 3.39 makes its bracket negative.
    const Case cases[] = {
        {8.5, 4, 2.025, "fb = 900*6.500*0.600/(400.000*6.500)*1.5 = 2.025"},
        {0, 4, 2.025, "fb = 900*6.500*0.600/(400.000*6.500)*1.5 = 2.025"},
        {8.5, 6, 1.35, "fb = 900*6.500*0.600/(600.000*6.500)*1.5 = 1.350"},
        {0, 6, 1.35, "fb = 900*6.500*0.600/(600.000*6.500)*1.5 = 1.350"},
        {3, 6, 1.35, "fb = 900*6.500*0.600/(600.000*6.500)*1.5 = 1.350"},
    };
    for (const Case& c : cases) {
        BendingStressInput in;
        in.StdYear = 0;
        in.NN = 8;
        in.NA = 65;
        in.NB = 65;
        in.XC = 6;
        in.XD = c.r1;
        in.Lb = c.Lb;
        in.C = 1;
        in.E = 2100;
        in.F = 2.4;
        in.Lambda = 119.97;
        in.Be = 65;
        in.iT = 1.81;
        const BendingStress r = AllowableBendingStress(in, SteelRunSections{});
        EXPECT_NEAR(r.fb, c.fb, 1e-12) << c.r1 << " " << c.Lb;
        EXPECT_EQ(r.text, c.text);
    }
}

TEST_F(Fb, ShapeThatCannotBeFormedEndsTheMemberWithMeZero) {
    // A leg of 2 mm cannot hold a thickness of 10 mm, so the section has no valid properties.
    BendingStressInput in = HBeam();
    in.NN = 8;
    in.NA = 2;
    in.NB = 100;
    in.XC = 10;
    in.XD = 0;
    try {
        AllowableBendingStress(in, SteelRunSections{});
        // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
        FAIL() << "no fault";
    } catch (const SteelCheckFault& e) {
        EXPECT_STREQ(e.what(), "Me = 0");
    }
    // A segment of no length is refused as well.
    in = HBeam();
    // The length stands in a denominator under both sets of rules, so each must throw rather than
    // return an infinite stress.
    in.Lb = 0;
    EXPECT_THROW(AllowableBendingStress(in, SteelRunSections{}), SteelCheckFault);
    in.StdYear = 0;
    EXPECT_THROW(AllowableBendingStress(in, SteelRunSections{}), SteelCheckFault);
}

}  // namespace allowable_bending_test
