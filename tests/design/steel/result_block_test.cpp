// The member result block: lines by member and section kind, the verdict
// from the ratio as written, stresses in the output unit, the case texts.
#include <gtest/gtest.h>

#include "core/model.h"
#include "design/steel/result_block.h"
#include "steel_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace result_block_test {

using namespace korvel::steel;
namespace core = korvel::core;
using steeltest::OutputUnitsOf;

namespace {

// Sets the output units of the window layer's model for one test and
// restores them after.
struct WindowModelUnits {
    // These hold the values found at construction, not the ones being set.
    std::int16_t system, small;
    double factor;
    // The initialisers copy the old units before the body overwrites them. CurrentModel is a
    // global shared with the other tests of the program, so the two steps must keep this order or
    // the restore would write back the test's own units.
    WindowModelUnits(int sys, int sm, double f = 9.80665)
        : system(core::CurrentModel.OutputUnits), small(core::CurrentModel.SmallForceUnit),
          factor(core::CurrentModel.UnitFactor) {
        core::CurrentModel.OutputUnits = static_cast<std::int16_t>(sys);
        core::CurrentModel.SmallForceUnit = static_cast<std::int16_t>(sm);
        core::CurrentModel.UnitFactor = f;
    }
    // Restoring in the destructor also covers a test that returns early from a failed ASSERT.
    ~WindowModelUnits() {
        core::CurrentModel.OutputUnits = system;
        core::CurrentModel.SmallForceUnit = small;
        core::CurrentModel.UnitFactor = factor;
    }
};

// The left end of the H beam 400x200x8x13, welded at both ends.
SteelResultRec Beam() {
    // Values are in t and cm, with the section dimensions in mm and the lengths in m. Several
    // printed figures are derived from these fields: Zj = 0.784 × 1175 = 921.2, shown as 921, and
    // fw = 0.9 × 2.4 = 2.160.
    SteelResultRec r;
    r.ISS = 0;
    r.CHUU = 0;
    r.NN = 1;
    r.KWELD = 1;
    r.Position = 1;
    r.NA = 400;
    r.NB = 200;
    r.XC = 8;
    r.XD = 13;
    r.A = 83.37;
    r.As = 29.92;
    r.Zx = 1175;
    r.ix = 16.8;
    r.iy = 4.56;
    r.APrime = 76.32;
    r.AsPrime = 24.32;
    r.ZxPrime = 1067.5;
    r.Zf = 973.9;
    r.ZjFactor = 0.784;
    r.Zy = 174;
    r.ft = 2.4;
    r.fc = 2.4;
    r.WeldFactor = 0.9;
    r.fb = 2.2414;
    r.Lb = 4;
    r.C = 2.092;
    r.iT = 5.26;
    r.GoverningKind = 0;
    r.GoverningCase = 2;
    r.GoverningRatio = 0.7594;
    // The text carries its own line breaks and comes out as one entry of the result, so an entry
    // of SteelResultLines is not always a single printed line.
    r.GoverningText = "\r\nT1\r\nT2\r\n";
    r.GoverningFbText = "fb = 2.400/1.606*1.5 = 2.241";
    r.ZL = 8;
    return r;
}

}  // namespace

TEST(ResultBlock, BeamBlockLineByLine) {
    // The order matters to the other tests, which pick lines by index: section line, full section,
    // welded end, allowables, bending, its note, and then the governing text and the verdict as
    // the last two entries.
    const std::vector<std::string> expected{
        "",
        "( 左端 )  Ｈ -  400 x 200 x  8.0 x 13.0     〔 溶接部 =  両端 〕   部材長=8(m)",
        "",
        "　( A =  83.4(cm2)  As =  29.9(cm2)  Zx =  1175(cm3)  ix =16.80(cm)  iy = 4.56(cm) )",
        "　( A'=  76.3(cm2)  As'=  24.3(cm2)  Zx'=  1068(cm3)  Zf =   974(cm3)  Zj =   921(cm3)",
        "　ft= 2.400(t/cm2)  fw=  2.160(t/cm2)",
        "　fb= 2.241(t/cm2)  ( Lb = 4.000(m)  C =2.09  i = 5.26(cm) )",
        " (fb = 2.400/1.606*1.5 = 2.241)",
        "",
        "\r\nT1\r\nT2\r\n",
        "  CASE = 2          σ / f =  0.759 ＜ 1.0 → OK",
    };
    EXPECT_EQ(SteelResultLines(Beam()), expected);
}

TEST(ResultBlock, VerdictFromTheWrittenRatio) {
    struct Case {
        double ratio;
        int kind, ISS;
        const char* line;
    };
    // The ratio is rounded to three decimals first and judged after, so 0.9996 is written 1.000
    // and fails while 0.9994 passes. Kind 1 prints σeq and names shear for a beam but the
    // equivalent stress for a column; kind 2 names the weld; kind 0 adds no remark.
    const Case cases[] = {
        {0.9996, 0, 0, "  CASE = 2          σ / f =  1.000 ≧ 1.0 → NG"},
        {0.9994, 0, 0, "  CASE = 2          σ / f =  0.999 ＜ 1.0 → OK"},
        {1.0, 0, 0, "  CASE = 2          σ / f =  1.000 ≧ 1.0 → NG"},
        {1.5074, 2, 1, "  CASE = 2         σ / f =  1.507 ≧ 1.0 → NG   ( 溶接部にて決定 )"},
        {0.5, 1, 0, "  CASE = 2         σeq/ f =  0.500 ＜ 1.0 → OK   ( せん断にて決定 )"},
        {0.5, 1, 1, "  CASE = 2         σeq/ f =  0.500 ＜ 1.0 → OK   ( 相当応力にて決定 )"},
    };
    for (const Case& c : cases) {
        SteelResultRec r = Beam();
        r.GoverningRatio = c.ratio;
        r.GoverningKind = c.kind;
        r.ISS = static_cast<std::int16_t>(c.ISS);
        EXPECT_EQ(SteelResultLines(r).back(), c.line);
    }
    // Kind 3 has no verdict line at all, so the governing text becomes the last entry. Code that
    // takes the last entry for the verdict has to allow for this.
    SteelResultRec r = Beam();
    r.GoverningKind = 3;
    EXPECT_EQ(SteelResultLines(r).back(), "\r\nT1\r\nT2\r\n");
}

TEST(ResultBlock, SectionLinesAndLabelsByKind) {
    SteelResultRec r = Beam();
    // With CHUU 1 the position label goes: nine blanks form an entry of their own and the section
    // line moves from index 1 to 2.
    r.CHUU = 1;
    std::vector<std::string> lines = SteelResultLines(r);
    EXPECT_EQ(lines[1], "         ");
    EXPECT_EQ(lines[2], " Ｈ -  400 x 200 x  8.0 x 13.0     〔 溶接部 =  両端 〕   部材長=8(m)");
    // An angle shows its two legs and one thickness, and its length carries no "(m)". Its bending
    // line takes ft, 2.400, and not the reduced fb of 2.241.
    r = Beam();
    r.NN = 8;
    r.NA = 65;
    r.NB = 65;
    r.XC = 6;
    r.KWELD = 4;
    r.ZL = 2.5;
    lines = SteelResultLines(r);
    EXPECT_EQ(lines[1], "( 左端 )  Ｌ -   65 x  65 x  6.0     〔 溶接部    なし 〕   部材長=2.5");
    EXPECT_EQ(lines[6], "　fb= 2.400(t/cm2)");
    // Type 7 as a column is marked (弱軸) and has no position label although CHUU is still 0, so the
    // label depends on the member kind as well.
    r.NN = 7;
    r.ISS = 1;
    lines = SteelResultLines(r);
    EXPECT_EQ(lines[1], " ［ -   65 x  65 x  6.0 x 13.0 (弱軸)     〔 溶接部    なし 〕   部材長=2.5");
    r = Beam();
    // Weld code 5 leaves the weld part out, where code 4 prints なし. This block also starts
    // directly with the section line, without the leading empty entry, which moves the later
    // indices up by one.
    r.NN = 2;
    r.ISS = 1;
    r.XC = 216.3;
    r.XD = 8.2;
    r.KWELD = 5;
    lines = SteelResultLines(r);
    EXPECT_EQ(lines[0], " φ-  216.3 x  8.2   部材長=8(m)");
    // An angle column lists no welded-end values.
    r.NN = 9;
    lines = SteelResultLines(r);
    EXPECT_EQ(lines[2].rfind("　( A =", 0), 0u);
    EXPECT_EQ(lines[3].rfind("　ft =", 0), 0u);
    EXPECT_EQ(lines[4], " (fb = 2.400/1.606*1.5 = 2.241)");
}

TEST(ResultBlock, StressesInNewtonsAndEveryCaseText) {
    SteelResultRec r = Beam();
    // Units come from the Model in the record: 2.4 t/cm² × 9806.65 = 23535.96, printed as 23536
    // N/cm² without decimals.
    r.Model = OutputUnitsOf(1, 1);
    r.GoverningFbText.clear();
    std::vector<std::string> lines = SteelResultLines(r);
    EXPECT_EQ(lines[5].rfind("　ft= 23536(N/cm2)  fw=", 0), 0u) << lines[5];
    r.Model = OutputUnitsOf(0, 0);
    // Texts are numbered within their case, so the second text of case 1 is headed 1－2 and the
    // first of case 2 is 2－1. The record holds only a pointer to the store, which must therefore
    // outlive the call to SteelResultLines. The text added for case 4 is not among the expected
    // entries.
    CaseTextStore store;
    AddUniqueText(store, 1, "A\r\n");
    AddUniqueText(store, 1, "B\r\n");
    AddUniqueText(store, 2, "C\r\n");
    AddUniqueText(store, 4, "D\r\n");
    r.CaseTexts = &store;
    r.AllCasePrint = true;
    lines = SteelResultLines(r);
    const std::vector<std::string> tail{"",         "  CASE = 1－1", "A\r\n", "  CASE = 1－2", "B\r\n",
                                        "  CASE = 2－1", "C\r\n",     "",      "\r\nT1\r\nT2\r\n"};
    // The comparison below steps back from the end by the tail plus the verdict line; this check
    // keeps the iterators inside the vector if the block comes out shorter.
    ASSERT_GE(lines.size(), tail.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(tail.size()) - 1, lines.end() - 1), tail);
}

TEST(ResultBlock, AnSiDesignPrintsInKilonewtonsWhateverTheWindowLayersUnits) {
    // The global units are set to differ from those of the record, so a line that read
    // CurrentModel would print t/cm² and fail. The object must stay alive until the last text is
    // built.
    const WindowModelUnits engineering(0, 0);
    SteelResultRec r = Beam();
    r.Model = OutputUnitsOf(1, 0);
    const std::vector<std::string> lines = SteelResultLines(r);
    // 2.4 t/cm² × 9.80665 = 23.53596 kN/cm²; fw 0.9 × 2.4 = 2.16 → 21.182364;
    // fb 2.2414 → 21.98062...
    EXPECT_EQ(lines[5], "　ft=23.536(kN/cm2)  fw= 21.182(kN/cm2)");
    EXPECT_EQ(lines[6], "　fb=21.981(kN/cm2)  ( Lb = 4.000(m)  C =2.09  i = 5.26(cm) )");
    // The derivation of a check of the same design: M = 2 t·m is 200 t·cm,
    // 1961.330 kN·cm; σw = 0.8 t/cm² is 7.845 kN/cm²; fw 2.4 is 23.536.
    WeldBendingValues weld;
    // The derivation texts take their units from their own Model, so it has to be handed over here
    // as well for both outputs to agree.
    weld.Model = r.Model;
    weld.M = 2;
    weld.Zw = 250;
    weld.sigmaW = 0.8;
    weld.k = 1;
    weld.fw = 2.4;
    weld.ratio = 0.333;
    EXPECT_EQ(WeldBendingText(weld), "　σw = 1961.330/250.0=7.845\r\n　σw/fw = 7.845/23.536 = 0.333\r\n");
}

TEST(ResultBlock, PropertyAndAllowableLinesByKindAndMember) {
    struct Case {
        int NN, ISS;
        std::vector<std::string> starts;  // the lines after the section line's empty line, by their beginnings
    };
    // The names P1 to P6 stand for the property lines. Most are cut off where the figures no
    // longer tell the kinds apart; the ones closed with a bracket also fix that nothing such as Zf
    // follows.
    const std::string P1 = "　( A =  83.4(cm2)  As =  29.9(cm2)  Zx =  1175(cm3)  ix =";
    const std::string P2 = "　( A =  83.4(cm2)  As =  29.9(cm2)  Zx =  1175(cm3)  Zy =   174(cm3)";
    const std::string P3 = "　( A'=  76.3(cm2)  As'=  24.3(cm2)  Zx'=  1068(cm3)  Zf =";
    const std::string P4 = "　( A'=  76.3(cm2)  As'=  24.3(cm2)  Zx'=  1068(cm3) )";
    // An angle has no welded-end values: its beam line keeps Zf and Zj alone.
    const std::string P3Angle = "　( Zf =   974(cm3)  Zj =   921(cm3)";
    const std::string P5 = "　( A =  83.4(cm2)  Asx=  29.9(cm2)  Asy=   0.0(cm2)  Zx =  1175(cm3)  Zy =   174(cm3) )";
    const std::string P6 = "  ( ix =16.80(cm)  iy = 4.56(cm) )";
    const std::string beam = "　ft= 2.400(t/cm2)  fw=  2.160(t/cm2)";
    const std::string column = "　ft = 2.400(t/cm2)  fw =  2.160(t/cm2)  fc = 2.400(t/cm2)  ( λx =  0  λy =  0 )";
    const std::string fbBeam = "　fb= 2.241(t/cm2)  ( Lb =";
    const std::string ftBeam = "　fb= 2.400(t/cm2)";
    const std::string fbxColumn = "　fbx= 2.241(t/cm2)  ( Lb =";
    const std::string ftColumn = "　fbx= 2.400(t/cm2)  fby = 2.400(t/cm2)";
    // For the weak-axis types 4 and 7 the reduced fb moves to fby while fbx takes the full ft;
    // fbxColumn shows the strong-axis counterpart.
    const std::string weakColumn = "　fbx= 2.400(t/cm2)  fby = 2.241(t/cm2)  ( Lb =";
    const std::string note = " (fb = ";
    // Each row gives type, member kind and the expected sequence, so a missing or extra line
    // shifts the rest and fails. Type 4 drops Zf and Zj even as a beam, and angle columns go
    // straight from the allowables to the note with no bending line.
    const Case cases[] = {
        {1, 0, {P1, P3, beam, fbBeam, note}},      {1, 1, {P2, P4, column, fbxColumn, note}},
        {2, 0, {P1, beam, ftBeam, note}},          {2, 1, {P1, column, ftColumn, note}},
        {3, 0, {P5, P6, beam, ftBeam, note}},      {3, 1, {P5, P6, column, ftColumn, note}},
        {4, 0, {P2, P4, beam, ftBeam, note}},      {4, 1, {P2, P4, column, weakColumn, note}},
        {5, 1, {P5, P6, column, ftColumn, note}},  {6, 0, {P1, P3, beam, fbBeam, note}},
        {7, 1, {P2, P4, column, weakColumn, note}}, {8, 0, {P1, P3Angle, beam, ftBeam, note}},
        {8, 1, {P2, column, note}},                {9, 0, {P2, beam, ftBeam, note}},
        {9, 1, {P2, column, note}},
    };
    for (const Case& c : cases) {
        SteelResultRec r = Beam();
        r.NN = static_cast<std::int16_t>(c.NN);
        r.ISS = static_cast<std::int16_t>(c.ISS);
        r.CHUU = 1;
        r.ix = 16.8;
        r.fc = 2.4;
        const std::vector<std::string> lines = SteelResultLines(r);
        // empty line, (nine blanks for beams of 1, 6, 8,) section line, empty line
        const std::size_t first = (c.ISS == 0 && (c.NN == 1 || c.NN == 6 || c.NN == 8)) ? 4 : 3;
        ASSERT_GE(lines.size(), first + c.starts.size()) << c.NN << " " << c.ISS;
        // rfind with position 0 matches only at the very start, which makes it a test for a prefix
        // without searching the whole line.
        for (std::size_t i = 0; i < c.starts.size(); ++i)
            EXPECT_EQ(lines[first + i].rfind(c.starts[i], 0), 0u) << c.NN << " " << c.ISS << ": " << lines[first + i];
        // The entry two before the properties is the section line: index 2 for beams of types 1, 6
        // and 8, otherwise index 1. Types up to 6 print the length with its unit.
        EXPECT_EQ(lines[first - 2].find("(m)") != std::string::npos, c.NN <= 6) << c.NN;
    }
}

}  // namespace result_block_test
