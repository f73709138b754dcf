// Section values at a check position, against published and hand values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/steel/section_values.h"
#include "steel_test_tables.h"

using namespace korvel::steel;
using steeltest::EmptySectionTables;

namespace {

// The H 400×200×8×13 r16 beam bent about its weak axis, 2005 rules,
// E 2100, F 2.4, scallops of 35.
SectionInput HyBeam() {
    SectionInput in;
    in.NN = 4;
    in.NA = 400;
    in.NB = 200;
    in.XC = 8;
    in.XD = 13;
    in.RR = 16;
    in.E = 2100;
    in.F = 2.4;
    in.IHABA = 0;
    in.ISS = 0;
    in.StdYear = 2005;
    in.SCARAP = 35;
    return in;
}

TEST(SectionValuesAt, UnlistedHBeamAboutItsWeakAxis) {
    EmptySectionTables tables;
    SectionValues sv;
    // With no listed row the values come from the dimensions. By hand, the web is 400 − 2·13 =
    // 374, so As = 374·8/100 = 29.92 and Asy = 2·200·13/100 = 52.0. The fillets add (4 − π)·16² =
    // 219.75 mm² to A, giving 84.12.
    const SectionOutcome out = SectionValuesAt(HyBeam(), SteelRunSections{}, sv);
    EXPECT_FALSE(out.Fault);
    EXPECT_EQ(sv.SecErr, 0);
    // Blim 407.6 and Dlim 567.9 cut nothing.
    EXPECT_EQ(sv.Be, 200);
    EXPECT_NEAR(sv.A, 84.12, 0.005);
    EXPECT_NEAR(sv.Zx, 1185.2, 0.05);
    EXPECT_NEAR(sv.Zy, 173.75, 0.005);
    EXPECT_NEAR(sv.ix, 16.79, 0.005);
    EXPECT_NEAR(sv.iy, 4.545, 0.0005);
    EXPECT_NEAR(sv.As, 29.92, 1e-9);
    EXPECT_NEAR(sv.Asy, 52.0, 1e-9);
    EXPECT_NEAR(sv.iT, 5.259, 0.0005);
    EXPECT_NEAR(sv.Zf, 973.9, 0.05);
    EXPECT_NEAR(sv.ZxPrime, 1067.5, 0.05);
    // The two scallops shorten the web at the welded end: (374 − 2·35)·8/100 = 24.32. A' is this
    // plus the flanges, 24.32 + 52.0 = 76.32, without the fillets.
    EXPECT_NEAR(sv.AsPrime, 24.32, 1e-9);
    EXPECT_NEAR(sv.APrime, 76.32, 1e-9);
    EXPECT_NEAR(sv.ZjFactor, 0.7775, 0.00005);
}

TEST(SectionValuesAt, UnlistedPipe) {
    EmptySectionTables tables;
    SectionInput in;
    in.NN = 2;
    in.XC = 216.3;
    in.XD = 8.2;
    in.E = 2100;
    in.F = 2.4;
    for (int year : {2005, 2000}) {
        in.StdYear = year;  // D/t 26.38 lies below 99.75 and 100
        SectionValues sv;
        SectionValuesAt(in, SteelRunSections{}, sv);
        EXPECT_EQ(sv.SecErr, 0);
        // A = π·(216.3 − 8.2)·8.2/100 = 53.61 cm², and the shear area is half of it. A pipe has no
        // weak axis, so the y values must equal the x values exactly and not just nearly.
        EXPECT_NEAR(sv.A, 53.61, 0.005);
        EXPECT_NEAR(sv.Zx, 268.7, 0.05);
        EXPECT_EQ(sv.Zy, sv.Zx);
        EXPECT_NEAR(sv.ix, 7.363, 0.0005);
        EXPECT_EQ(sv.iy, sv.ix);
        EXPECT_NEAR(sv.As, 26.80, 0.005);
        EXPECT_EQ(sv.Asy, sv.As);
    }
}

TEST(SectionValuesAt, JointDeductionByFlangeWidth) {
    // The widths sit in pairs on both sides of each step, so the upper bound of a range belongs to
    // it: 125 still gives 17 and 126 gives 21.5. Below 100 and above 400 the deduction is 0.
    const double widths[] = {99, 100, 125, 126, 150, 151, 250, 251, 300, 301, 400, 401};
    const double h[] = {0, 17, 17, 21.5, 21.5, 23.5, 23.5, 28.2, 28.2, 47, 47, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(JointDeductionWidth(widths[i]), h[i]) << widths[i];
    EmptySectionTables tables;
    for (int B : {99, 401}) {
        SectionInput in = HyBeam();
        in.NB = B;
        // Both widths have no deduction and must give exactly 0.8. Setting IHABA to 1 keeps the
        // width-to-thickness limits from cutting the 401 flange and disturbing the result.
        in.IHABA = 1;
        SectionValues sv;
        SectionValuesAt(in, SteelRunSections{}, sv);
        EXPECT_EQ(sv.SecErr, 0);
        EXPECT_EQ(sv.ZjFactor, 0.8) << B;
    }
}

TEST(SectionValuesAt, ColumnGetsNoJointFactor) {
    EmptySectionTables tables;
    SectionInput in = HyBeam();
    in.ISS = 1;
    SectionValues sv;
    SectionValuesAt(in, SteelRunSections{}, sv);
    EXPECT_EQ(sv.SecErr, 0);
    // The input equals the beam of the first test apart from ISS, so the 0 comes from the member
    // kind alone. A reader of ZjFactor must not take it as a real factor for a column.
    EXPECT_EQ(sv.ZjFactor, 0);
}

// F 4 under the older rules: √F = 2, so the flange limit of an H is 24·tf,
// the web limit of a beam 55·tw and the pipe limit D/t 60.
TEST(SectionValuesAt, EqualityAtEachLimitCutsNothing) {
    EmptySectionTables tables;
    struct Case {
        int NA, NB, IHABA;
        double Be, As;
    };
    // The web of the 370 section is 350 high, and less the two radii it is 330, equal to 55·6. At
    // 371 the excess of 1 is taken off, (351 − 1)·6/100 = 21.0, while without the rule the full
    // 351 counts and gives 21.06.
    const Case cases[] = {
        {370, 240, 0, 240, 21.0},   // B = Blim and Hw − 2r = Dlim
        {370, 241, 0, 240, 21.0},   // B one above: Be is the limit
        {371, 240, 0, 240, 21.0},   // web one above: d = 1
        {371, 241, 1, 241, 21.06},  // the rule not in force
    };
    for (const Case& c : cases) {
        SectionInput in;
        in.NN = 1;
        in.NA = c.NA;
        in.NB = c.NB;
        in.XC = 6;
        in.XD = 10;
        in.RR = 10;
        in.E = 2100;
        in.F = 4;
        in.IHABA = c.IHABA;
        in.StdYear = 2000;
        in.SCARAP = 35;
        SectionValues sv;
        SectionValuesAt(in, SteelRunSections{}, sv);
        EXPECT_EQ(sv.SecErr, 0);
        EXPECT_EQ(sv.Be, c.Be) << c.NA << "x" << c.NB;
        EXPECT_NEAR(sv.As, c.As, 1e-9) << c.NA << "x" << c.NB;
    }
    struct PipeCase {
        double D;
        int IHABA, SecErr;
    };
    // 600/10 lies exactly on the limit of 60 and passes, 601/10 is refused. Unlike the flange and
    // web of an H, which are cut down, a pipe beyond its limit is given up as a whole, unless
    // IHABA is 1.
    for (const PipeCase& c : {PipeCase{600, 0, 0}, PipeCase{601, 0, 1}, PipeCase{601, 1, 0}}) {
        SectionInput in;
        in.NN = 2;
        in.XC = c.D;
        in.XD = 10;
        in.E = 2100;
        in.F = 4;
        in.IHABA = c.IHABA;
        SectionValues sv;
        SectionValuesAt(in, SteelRunSections{}, sv);
        EXPECT_EQ(sv.SecErr, c.SecErr) << c.D << " " << c.IHABA;
        if (c.SecErr == 1) {
            EXPECT_EQ(sv.A, 0);  // a refused pipe sets nothing
        }
    }
}

TEST(SectionValuesAt, ListedHKeepsTheTableAreaAndInertiaAndRecomputesTheRest) {
    EmptySectionTables tables;
    korvel::core::SteelShapeRec row;
    row.Name = "H-400x200x8x13";
    row.R1 = 13;
    row.A = 83.37;
    row.Ix = 23500;
    row.Iy = 1740;
    // These four values are deliberately wrong. If the lookup took radii or moduli from the row
    // instead of forming them from A, Ix and Iy, the checks below would see 1.
    row.ix = row.iy = row.Zx = row.Zy = 1;
    EmptySectionTables::Add(korvel::core::HShapeTable, korvel::core::HShapeCount, row);
    SectionInput in = HyBeam();
    in.NN = 1;
    in.RR = 13;
    in.IHABA = 1;
    SectionValues sv;
    SectionValuesAt(in, SteelRunSections{}, sv);
    EXPECT_EQ(sv.A, 83.37);
    // Dimensions are in mm and inertias in cm⁴, hence the factor 20: Zx = 20·23500/400 = 1175 and
    // Zy = 20·1740/200 = 174.
    EXPECT_NEAR(sv.Zx, 1175, 1e-9);
    EXPECT_NEAR(sv.Zy, 174, 1e-9);
    EXPECT_NEAR(sv.ix, std::sqrt(23500 / 83.37), 1e-12);
    EXPECT_NEAR(sv.iy, std::sqrt(1740 / 83.37), 1e-12);
    // A cut flange (older rules, F 16: Blim = 12·13 = 156) keeps the table's
    // A and Iy and forms Zy over Be; the web is cut by 348 − 220 = 128.
    in.IHABA = 0;
    in.F = 16;
    in.StdYear = 2000;
    SectionValuesAt(in, SteelRunSections{}, sv);
    EXPECT_EQ(sv.Be, 156);
    EXPECT_EQ(sv.A, 83.37);
    EXPECT_NEAR(sv.Zy, 20 * 1740 / 156.0, 1e-9);
    EXPECT_NEAR(sv.As, (374 - 128) * 8 / 100.0, 1e-9);
}

TEST(SectionValuesAt, ListedBoxTakesTheFormulaWhenItsWallsAreCut) {
    EmptySectionTables tables;
    korvel::core::SteelShapeRec row;
    row.Name = "BOX-300x300x9";
    row.A = 100;
    row.Ix = row.Iy = 10000;
    row.ix = row.iy = 10;
    // 666 differs from 20·10000/300 = 666.67, so the check below can tell a modulus read from the
    // table from one computed out of the inertia. Boxes keep the listed modulus, unlike the H rows
    // above.
    row.Zx = row.Zy = 666;
    EmptySectionTables::Add(korvel::core::BoxShapeTable, korvel::core::BoxShapeCount, row);
    SectionInput in;
    in.NN = 3;
    in.NA = 300;
    in.NB = 300;
    in.XC = 9;
    in.XD = 9;
    in.RR = 18;
    in.E = 2100;
    in.F = 4;  // wall limit 37·9 = 333 above 300 − 36: no cut, the table
    in.StdYear = 2000;
    SectionValues sv;
    SectionValuesAt(in, SteelRunSections{}, sv);
    EXPECT_EQ(sv.A, 100);
    EXPECT_EQ(sv.Zx, 666);
    EXPECT_NEAR(sv.As, 2 * (300 - 18) * 9 / 100.0, 1e-9);
    in.F = 16;  // limit 18.5·9 = 166.5: d = 264 − 166.5 = 97.5
    SectionValuesAt(in, SteelRunSections{}, sv);
    const double pi = 4 * std::atan(1.0);
    // The first term is the four rounded corners, outer radius 18 and inner 9, as π·243; the
    // second the four flat walls; the third the cut of 97.5 in each wall. Together they give
    // 67.57, well away from the listed 100, so a result still taken from the table fails.
    EXPECT_NEAR(sv.A, (pi * (2 * 18 * 9 - 81) + 4 * 9 * (300 - 36) - 4 * 97.5 * 9) / 100, 1e-9);
    EXPECT_NEAR(sv.As, 2 * (300 - 97.5 - 18) * 9 / 100.0, 1e-9);
    EXPECT_EQ(sv.SecErr, 0);
}

TEST(SectionValuesAt, UnequalBoxWithoutTable) {
    EmptySectionTables tables;
    SectionInput in;
    in.NN = 3;
    in.NA = 300;
    in.NB = 200;
    in.XC = 9;
    in.XD = 12;
    // With the limits off, nothing is cut and the plain hollow rectangle can be worked by hand. XC
    // is the thickness of the upright walls and XD that of the other two, so the hole is 276 high
    // and 182 wide.
    in.IHABA = 1;
    SectionValues sv;
    SectionValuesAt(in, SteelRunSections{}, sv);
    // Hand values: A = (300·200 − 276·182)/100, Ix = (300³·200 − 276³·182)/120000.
    const double A = (300.0 * 200 - 276.0 * 182) / 100;
    const double Ix = (27e6 * 200 - 276.0 * 276 * 276 * 182) / 120000;
    const double Iy = (8e6 * 300 - 182.0 * 182 * 182 * 276) / 120000;
    EXPECT_NEAR(sv.A, A, 1e-9);
    EXPECT_NEAR(sv.Zx, 20 * Ix / 300, 1e-9);
    EXPECT_NEAR(sv.Zy, 20 * Iy / 200, 1e-9);
    // Each direction counts the two walls parallel to it over their clear length: 2·276·9/100 =
    // 49.68 and 2·182·12/100 = 43.68.
    EXPECT_NEAR(sv.As, 2 * 276 * 9 / 100.0, 1e-9);
    EXPECT_NEAR(sv.Asy, 2 * 182 * 12 / 100.0, 1e-9);
}

TEST(SectionValuesAt, SectionsThatCannotBeUsedGiveSecErr) {
    EmptySectionTables tables;
    struct Case {
        const char* what;
        int NN, NA, NB;
        double XC, XD, RR;
        int IHABA;
    };
    // The cases are dimensions that leave no workable section, such as an angle whose leg of 2 is
    // shorter than its thickness of 10. The third case shows that IHABA 1 lifts the ratio limits
    // but does not let a wall of thickness 0 through.
    const Case cases[] = {
        {"H with tf 0", 1, 400, 200, 8, 0, 16, 0},
        {"pipe with t 0", 2, 0, 0, 216.3, 0, 0, 0},
        {"pipe with t 0, ratios ignored", 2, 0, 0, 216.3, 0, 0, 1},
        {"angle 2x100x10", 8, 2, 100, 10, 0, 0, 0},
        {"angle 50x200x5 cut below its centroid", 8, 50, 200, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SectionInput in;
        in.NN = c.NN;
        in.NA = c.NA;
        in.NB = c.NB;
        in.XC = c.XC;
        in.XD = c.XD;
        in.RR = c.RR;
        in.E = 2100;
        in.F = 2.4;
        in.IHABA = c.IHABA;
        in.StdYear = 2005;
        SectionValues sv;
        const SectionOutcome out = SectionValuesAt(in, SteelRunSections{}, sv);
        // Two separate ways of failing are kept apart here: an unusable section sets SecErr and
        // returns no Fault, so a caller has to look at both.
        EXPECT_FALSE(out.Fault) << c.what;
        EXPECT_EQ(sv.SecErr, 1) << c.what;
    }
}

TEST(SectionValuesAt, ScallopsThatLeaveNoWebEndTheMember) {
    EmptySectionTables tables;
    struct Case {
        int NN;
        const char* message;
    };
    const Case cases[] = {{1, "部材寸法が不正です。"},
                          {6, "部材寸法が不正です。スカラップ寸法が影響している可能性があります。"}};
    // Equality is already a fault: 400 − 2·13 − 2·187 leaves exactly 0 of web. The message depends
    // on the section type, while the detail is the same for both.
    for (const Case& c : cases) {
        SectionInput in = HyBeam();
        in.NN = c.NN;
        in.SCARAP = 187;  // 2·187 = 374, the whole web between the flanges
        SectionValues sv;
        const SectionOutcome out = SectionValuesAt(in, SteelRunSections{}, sv);
        EXPECT_TRUE(out.Fault) << c.NN;
        EXPECT_EQ(out.Message, c.message);
        EXPECT_EQ(out.Detail, "ASSCA = 0");
    }
}

TEST(SectionValuesAt, AnglesAreUsableWhateverTheScallop) {
    // An angle has no welded end to check: a scallop larger than its leg
    // (65 − 6 − 2·35 < 0 with the usual 35 mm) leaves it usable, with no
    // primed values.
    EmptySectionTables tables;
    for (int NN : {8, 9}) {
        // 0 is the case without scallops. 35 leaves 65 − 6 − 70 = −11 and 45 leaves −31, so a
        // check that treated an angle like an H would report a fault in both.
        for (double scallop : {0.0, 35.0, 45.0}) {
            SectionInput angle;
            angle.NN = NN;
            angle.NA = 65;
            angle.NB = 65;
            angle.XC = 6;
            angle.XD = 8.5;
            angle.RR = 4;
            angle.E = 2050;
            angle.F = 2.35;
            angle.IHABA = 1;
            angle.StdYear = 2005;
            angle.SCARAP = scallop;
            SectionValues sv;
            const SectionOutcome out = SectionValuesAt(angle, SteelRunSections{}, sv);
            EXPECT_FALSE(out.Fault) << NN << " " << scallop;
            EXPECT_EQ(sv.SecErr, 0) << NN << " " << scallop;
            // Zero means here that no welded-end value exists, not that the section has no
            // strength; nothing may divide by these.
            EXPECT_EQ(sv.AsPrime, 0);
            EXPECT_EQ(sv.APrime, 0);
            EXPECT_EQ(sv.ZxPrime, 0);
            // Two plain legs give (65 + 65 − 6)·6/100 = 7.44 cm², so the lower bound shows that
            // the whole section was computed and no scallop was taken off.
            EXPECT_GT(sv.A, 7.4);
        }
    }
}

}  // namespace
