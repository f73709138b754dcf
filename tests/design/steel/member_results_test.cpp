// Three members checked by hand end to end through the design run: a pipe
// column, a three-position H beam and an H column, their governing checks,
// result blocks and ratios.
#include <gtest/gtest.h>

#include "core/model.h"
#include "core/paths.h"
#include "design/steel/member_check.h"
#include "design/steel/member_rows.h"
#include "design/steel/steel_ratio.h"
#include "design/steel/steel_conditions.h"
#include "design/steel/steel_run.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "steel_test_support.h"
#include "steel_test_tables.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace member_results_test {

using namespace korvel::steel;
namespace core = korvel::core;
namespace fs = std::filesystem;

namespace {

// Builds one section table row from handbook-style values: lengths in cm, with r, the fillet
// radius in mm, narrowed to 16 bits.
core::SteelShapeRec HRow(const char* name, double A, double Ix, double Iy, double ix, double iy, double Zx, double Zy,
                         int r) {
    core::SteelShapeRec row;
    row.Name = name;
    row.R1 = static_cast<std::int16_t>(r);
    row.A = A;
    row.Ix = Ix;
    row.Iy = Iy;
    row.ix = ix;
    row.iy = iy;
    row.Zx = Zx;
    row.Zy = Zy;
    return row;
}

// Writes the forces of load i into the member, each pair being a quantity number and its value.
// Matched against the expected listing, 1, 2 and 3 are the moments at i, centre and j, 5 and 6 the
// shears, 7 and 9 the y moments at i and j, and 4 and 10 the axial forces, entered with opposite
// signs. Quantities left out count as zero there: the pipe's yMi is 0.800 in both cases because
// load 2 gives none.
void SetForces(SteelMemberRec& m, int i, std::initializer_list<std::pair<int, double>> values) {
    for (const auto& [k, v] : values) m.Forces.At(static_cast<std::size_t>(i), static_cast<std::size_t>(k)) = v;
}

// Common start for the three members. SizeFor has to come before SetForces, which writes into
// Forces by index. CHUU starts as 1, the value of the two members listed as 柱; Beam() sets it to 0
// and is listed as 梁.
SteelMemberRec Member(std::int32_t elemNo) {
    SteelMemberRec m;
    m.SizeFor(2);
    m.ElemNo = elemNo;
    // Shows up in the reduced web area As' of the H sections. For the column it is (300 - 2*15 -
    // 2*35) mm * 10 mm = 2000 mm2, the 20.0 cm2 in the listing, against 27.0 cm2 without the two
    // cuts of 35.
    m.SCARAP = 35;
    m.CHUU = 1;
    return m;
}

// Gives each test the same three members, two load combinations and a private folder. The run
// works on globals, the core paths and steeltest::TestSteel, so a test changes its inputs after
// SetUp and before RunSteelDesign, and TearDown puts the globals back for the next test.
class MemberResults : public ::testing::Test {
protected:
    void SetUp() override {
        // The paths are saved before they are overwritten below. TearDown restores them by index,
        // so the order of this list and the order there must stay the same.
        m_saved = {core::AnalysisWorkFolder, core::DataRoot, core::ProjectFolder, core::ModelFile};
        fs::create_directories(m_dir.path / "work");
        // The folder names go with ProjectFolder and ModelFile below: P.kor, and the m of m.inp.
        // Rename them together.
        fs::create_directories(m_dir.path / "P.kor" / "m.ANA");
        // The slash is added by hand because string() gives the path without one.
        core::AnalysisWorkFolder = (m_dir.path / "work").string() + "/";
        core::DataRoot = m_dir.Slash();
        core::ProjectFolder = "P.kor/";
        core::ModelFile = "m.inp";
        // A model of three elements in engineering units.
        steeltest::TestSteel.Model = core::ModelUnits{};
        steeltest::TestSteel.Model.ElementCount = 3;
        // The listing's values follow from A, Ix and Iy, not from the rounded columns of the row:
        // Zx is 23500 / 20 = 1175 rather than 1170, and iy is √(1740 / 83.37) = 4.57 rather than
        // 4.56. Changing A, Ix or Iy here therefore moves the expected stresses.
        steeltest::EmptySectionTables::Add(core::HShapeTable, core::HShapeCount,
                                           HRow("H-400x200x8x13", 83.37, 23500, 1740, 16.8, 4.56, 1170, 174, 16));
        steeltest::EmptySectionTables::Add(core::HShapeTable, core::HShapeCount,
                                           HRow("H-300x300x10x15", 118.4, 20200, 6750, 13.1, 7.55, 1350, 450, 13));
        steeltest::TestSteel.SteelCond = SteelCondRec{};
        steeltest::TestSteel.SteelCond.SizeFor(2, 2);
        // Two combinations of two loads: case 1 is load 1 + load 2, case 2 is load 1 - load 2. The
        // pipe's Mi of 1.4 and 5.6 thus gives 7.000 and -4.200.
        steeltest::TestSteel.SteelCond.Factor.At(1, 1) = 1;
        steeltest::TestSteel.SteelCond.Factor.At(1, 2) = 1;
        steeltest::TestSteel.SteelCond.Factor.At(2, 1) = 1;
        steeltest::TestSteel.SteelCond.Factor.At(2, 2) = -1;
        steeltest::TestSteel.SteelCond.IWELD = 1;
        steeltest::TestSteel.SteelCond.SCARAP = 35;
        steeltest::TestSteel.SteelCond.StdYear = 2005;
        // Record 0 is a blank placeholder, so the members sit at 1 to 3. That index, not ElemNo
        // (3, 12, 21), is the second index of SteelRatio, so the order of the three calls below
        // fixes the rows the tests read.
        steeltest::TestSteel.SteelMembers.assign(1, SteelMemberRec{});
        steeltest::TestSteel.SteelMembers.push_back(PipeColumn());
        steeltest::TestSteel.SteelMembers.push_back(Beam());
        steeltest::TestSteel.SteelMembers.push_back(Column());
        for (const char* name : {"DSN.S1", "DSN.S2", "DSN.S3"})
            steeltest::WriteBytes(m_dir.path / "work" / name, "x\r\n");
    }
    // Runs before the fixture's own members are destroyed, so the global paths stop pointing into
    // m_dir while it still exists.
    void TearDown() override {
        core::AnalysisWorkFolder = m_saved[0];
        core::DataRoot = m_saved[1];
        core::ProjectFolder = m_saved[2];
        core::ModelFile = m_saved[3];
        steeltest::TestSteel.Model = core::ModelUnits{};
        steeltest::TestSteel.SteelMembers.assign(1, SteelMemberRec{});
        steeltest::TestSteel.SteelRatio.Resize(0, 0);
        steeltest::TestSteel.SteelCond = SteelCondRec{};
    }
    // Governed by the weld in case 1. N = -40 + 6 = -34 t gives σc = 34/53.6 = 0.634. The moments
    // 7.0 and 0.8 t·m give 2.605 and 0.298, combined as √(2.605² + 0.298²) = 2.622. The ratio is
    // (0.634 + 2.622) / (0.9 * 2.4) = 1.507, so this member is the one that comes out NG.
    static SteelMemberRec PipeColumn() {
        SteelMemberRec m = Member(3);
        m.ISS = 1;
        m.NN = 2;
        m.IsMy = 1;
        // Selects the welded ends, as the listing shows: 1 is both ends, 2 the left end (Column)
        // and 3 the right end (Beam).
        m.KWELD = 1;
        m.ZL = 3.5;
        m.FCH = 2.4;
        // For the pipe XC is the outer diameter and XD the wall thickness; in the H members the
        // same fields hold the web and flange thicknesses.
        m.XC[1] = 216.3;
        m.XD[1] = 8.2;
        SetForces(m, 1, {{1, 1.4}, {2, -0.35}, {3, 0.7}, {4, -40}, {10, 40}, {5, -0.6}, {6, 0.6}, {7, 0.8}, {9, -0.4}});
        SetForces(m, 2, {{1, 5.6}, {2, 0}, {3, 5.6}, {4, 6}, {10, -6}, {5, -3.2}, {6, 3.2}});
        return m;
    }
    // The left end is not welded, so it is checked with the full section: Mi in case 2 is -12 - 8
    // = -20 t·m, 2000/1175 = 1.702, over fb 2.241 that is 0.759. The right end is welded and takes
    // the reduced section: Mj in case 1 is 12 + 8 = 20 t·m, 2000/1067.5 = 1.874, over 0.9 * 2.4
    // that is 0.867.
    static SteelMemberRec Beam() {
        SteelMemberRec m = Member(12);
        m.ISS = 0;
        m.NN = 1;
        m.CHUU = 0;
        // Distances in m from the member ends to the jMi, jMj, jQi and jQj rows. In case 1 the
        // shears 7 and 11 over 8 m mean a uniform load of 18/8 = 2.25 t/m, so jQi = 7 - 2.25*1.25
        // = 4.188 and jMi = -4 + 7*1.25 - 2.25*1.25²/2 = 2.992.
        m.GAS1 = m.GAS2 = 1.25;
        m.ZL = 8;
        m.KOB = 1;
        m.ISYM = 0;
        m.KWELD = 3;
        m.FCH = 2.4;
        // Only index 1 is filled, yet the listing shows this section at all three positions.
        // FailingCentreKeepsTheLeftEnd fills index 2 to give the centre a section of its own.
        m.NA[1] = 400;
        m.NB[1] = 200;
        m.XC[1] = 8;
        m.XD[1] = 13;
        m.RR[1] = 16;
        SetForces(m, 1, {{1, -12}, {2, -6}, {3, 12}, {5, 9}, {6, 9}});
        SetForces(m, 2, {{1, 8}, {2, 0}, {3, 8}, {5, -2}, {6, 2}});
        return m;
    }
    // Governed by the weld at the left end in case 1: 105/110.0 = 0.955 and 1500/1263.9 = 1.187
    // with the reduced section, together over 0.9 * 3.3 = 2.97, which gives 0.721.
    static SteelMemberRec Column() {
        SteelMemberRec m = Member(21);
        m.ISS = 1;
        m.NN = 1;
        m.CHUU = 1;
        m.ZL = 4;
        m.KOB = 0;
        m.KWELD = 2;
        m.FCH = 3.3;
        m.IsN = 1;
        m.NA[1] = 300;
        m.NB[1] = 300;
        m.XC[1] = 10;
        m.XD[1] = 15;
        m.RR[1] = 13;
        // Takes the place of load 2's axial force of -20 in the combinations: the listing has -80
        // - 25 = -105 and -80 + 25 = -55, not -100 and -60.
        m.AxialCorr[2] = -25;
        SetForces(m, 1, {{1, 3}, {2, -0.75}, {3, 1.5}, {4, -80}, {10, 80}, {5, -1.125}, {6, 1.125}});
        SetForces(m, 2, {{1, 12}, {2, 0}, {3, 12}, {4, -20}, {10, 20}, {5, -6}, {6, 6}});
        return m;
    }
    // Converts the listing from CP932 to UTF-8 so that the Japanese literals in the tests can be
    // searched for in it. Positions found in the result are not offsets in the file.
    std::string Listing() const {
        return korvel::textfile::Cp932ToUtf8(steeltest::ReadBytes(m_dir.path / "work" / "DSNS"));
    }

    steeltest::TempFolder m_dir;
    // Constructed before SetUp runs, so the rows added there come after its constructor has done
    // its work.
    steeltest::EmptySectionTables m_tables;
    std::vector<std::string> m_saved;
    korvel::ui::ScriptedUiPort port;
};

}  // namespace

TEST_F(MemberResults, RatiosOfTheThreeMembers) {
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, CheckSteelMember));
    // One row per member and one column per position. The two columns are checked at a single
    // position, so their other two entries stay -1; the beam has left end, centre and right end.
    const double expected[3][3] = {{1.5074, -1, -1}, {0.7594, 0.3877, 0.8674}, {0.7210, -1, -1}};
    for (int e = 1; e <= 3; ++e)
        for (int p = 1; p <= 3; ++p)
            EXPECT_NEAR(steeltest::TestSteel.SteelRatio.At(static_cast<std::size_t>(p), static_cast<std::size_t>(e)), expected[e - 1][p - 1],
                        1e-4)
                << "element row " << e << " position " << p;
}

// Looks for the lines that carry the result, so a change in the numbers shows up here without the
// layout around it. Each search starts at the top of the text, so the order of the lines is not
// checked.
TEST_F(MemberResults, GoverningLinesOfTheThreeMembers) {
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, CheckSteelMember));
    const std::string text = Listing();
    const char* lines[] = {
        "  CASE = 1         σ / f =  1.507 ≧ 1.0 → NG   ( 溶接部にて決定 )\r\n",
        " (fb = 2.400/1.606*1.5 = 2.241)\r\n",
        "　fb= 2.241(t/cm2)  ( Lb = 4.000(m)  C =2.09  i = 5.26(cm) )\r\n",
        "　σb = 800.781/(0.784*1175.0)=0.869\r\n",
        "  CASE = 2          σ / f =  0.759 ＜ 1.0 → OK\r\n",
        "  CASE = 1          σ / f =  0.388 ＜ 1.0 → OK\r\n",
        "  CASE = 1         σ / f =  0.867 ＜ 1.0 → OK   ( 溶接部にて決定 )\r\n",
        " (fb = 3.300/1.553*1.5 = 3.186)\r\n",
        "  CASE = 1         σ / f =  0.721 ＜ 1.0 → OK   ( 溶接部にて決定 )\r\n",
    };
    for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << line;
}

// The whole listing: the conditions, then per member its force table and its
// result blocks, every number worked out by hand.
TEST_F(MemberResults, ListingByteForByte) {
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, CheckSteelMember));
    // Each entry is one line of the file, in member order. Widths, full-width characters and blank
    // entries all count, because the comparison below is on bytes.
    const std::vector<std::string> members{
        " ",
        "+----------------+",
        "| ELEM    3 (柱) |",
        "+----------------+",
        "                CASE 1      CASE 2 ",
        " Mi(t･m)         7.000      -4.200 ",
        " Mc(t･m)        -0.350      -0.350 ",
        " Mj(t･m)         6.300      -4.900 ",
        " Ni(t)         -34.000     -46.000 ",
        " Nj(t)         -34.000     -46.000 ",
        " Qi(t)          -3.800       2.600 ",
        " Qj(t)           3.800      -2.600 ",
        "yMi(t･m)         0.800       0.800 ",
        "yMj(t･m)        -0.400      -0.400 ",
        "",
        " φ-  216.3 x  8.2     〔 溶接部 =  両端 〕   部材長=3.5(m)",
        "",
        "　( A =  53.6(cm2)  As =  26.8(cm2)  Zx =   269(cm3)  ix = 7.36(cm)  iy = 7.36(cm) )",
        "　ft = 2.400(t/cm2)  fw =  2.160(t/cm2)  fc = 2.103(t/cm2)  ( λx = 48  λy = 48 )",
        "　fbx= 2.400(t/cm2)  fby = 2.400(t/cm2)",
        "",
        "　σc = 34.000/53.6=0.634",
        "　σwx = 700.000/268.7=2.605",
        "　σwy = 80.000/268.7=0.298",
        "",
        "　σc/fw+√(σwx^2+σwy^2)/fw = 0.634/(0.9*2.400) + 2.622/(0.9*2.400) = 1.507",
        "",
        "  CASE = 1         σ / f =  1.507 ≧ 1.0 → NG   ( 溶接部にて決定 )",
        " ",
        "+----------------+",
        "| ELEM   12 (梁) |",
        "+----------------+",
        "                CASE 1      CASE 2 ",
        " Mi(t･m)        -4.000     -20.000 ",
        " Mc(t･m)        -6.000      -6.000 ",
        " Mj(t･m)        20.000       4.000 ",
        " Qi(t)           7.000      11.000 ",
        " Qj(t)          11.000       7.000 ",
        "jMi(t･m)         2.992      -8.008 ",
        "jMj(t･m)         8.008      -2.992 ",
        "jQi(t)           4.188       8.188 ",
        "jQj(t)           8.188       4.188 ",
        "",
        "( 左端 )  Ｈ -  400 x 200 x  8.0 x 13.0     〔 溶接部 =  右端 〕   部材長=8(m)",
        "",
        "　( A =  83.4(cm2)  As =  29.9(cm2)  Zx =  1175(cm3)  ix =16.79(cm)  iy = 4.57(cm) )",
        "　( A'=  76.3(cm2)  As'=  24.3(cm2)  Zx'=  1068(cm3)  Zf =   974(cm3)  Zj =   921(cm3)",
        "　ft= 2.400(t/cm2)  fw=  2.160(t/cm2)",
        "　fb= 2.241(t/cm2)  ( Lb = 4.000(m)  C =2.09  i = 5.26(cm) )",
        " (fb = 2.400/1.606*1.5 = 2.241)",
        "",
        "　σb = 2000.000/1175.0=1.702",
        "",
        "　σb/fb = 1.702/2.241 = 0.759",
        "",
        "  CASE = 2          σ / f =  0.759 ＜ 1.0 → OK",
        "",
        "( 中央 )  Ｈ -  400 x 200 x  8.0 x 13.0     〔 溶接部 =  右端 〕   部材長=8(m)",
        "",
        "　( A =  83.4(cm2)  As =  29.9(cm2)  Zx =  1175(cm3)  ix =16.79(cm)  iy = 4.57(cm) )",
        "　( A'=  76.3(cm2)  As'=  24.3(cm2)  Zx'=  1068(cm3)  Zf =   974(cm3)  Zj =   921(cm3)",
        "　ft= 2.400(t/cm2)  fw=  2.160(t/cm2)",
        "　fb= 2.241(t/cm2)  ( Lb = 4.000(m)  C =2.09  i = 5.26(cm) )",
        " (fb = 2.400/1.606*1.5 = 2.241)",
        "",
        "　σb = 800.781/(0.784*1175.0)=0.869",
        "",
        "　σb/fb = 0.869/2.241 = 0.388",
        "",
        "  CASE = 1          σ / f =  0.388 ＜ 1.0 → OK",
        "",
        "( 右端 )  Ｈ -  400 x 200 x  8.0 x 13.0     〔 溶接部 =  右端 〕   部材長=8(m)",
        "",
        "　( A =  83.4(cm2)  As =  29.9(cm2)  Zx =  1175(cm3)  ix =16.79(cm)  iy = 4.57(cm) )",
        "　( A'=  76.3(cm2)  As'=  24.3(cm2)  Zx'=  1068(cm3)  Zf =   974(cm3)  Zj =   921(cm3)",
        "　ft= 2.400(t/cm2)  fw=  2.160(t/cm2)",
        "　fb= 2.241(t/cm2)  ( Lb = 4.000(m)  C =2.09  i = 5.26(cm) )",
        " (fb = 2.400/1.606*1.5 = 2.241)",
        "",
        "　σw = 2000.000/1067.5=1.874",
        "　σw/fw = 1.874/(0.9*2.400) = 0.867",
        "",
        "  CASE = 1         σ / f =  0.867 ＜ 1.0 → OK   ( 溶接部にて決定 )",
        " ",
        "+----------------+",
        "| ELEM   21 (柱) |",
        "+----------------+",
        "                CASE 1      CASE 2 ",
        " Mi(t･m)        15.000      -9.000 ",
        " Mc(t･m)        -0.750      -0.750 ",
        " Mj(t･m)        13.500     -10.500 ",
        " Ni(t)        -105.000     -55.000 ",
        " Nj(t)        -105.000     -55.000 ",
        " Qi(t)          -7.125       4.875 ",
        " Qj(t)           7.125      -4.875 ",
        "",
        " Ｈ -  300 x 300 x 10.0 x 15.0     〔 溶接部 =  左端 〕   部材長=4(m)",
        "",
        "　( A = 118.4(cm2)  As =  27.0(cm2)  Zx =  1347(cm3)  Zy =   450(cm3)  ix =13.06(cm)  iy = 7.55(cm) )",
        "　( A'= 110.0(cm2)  As'=  20.0(cm2)  Zx'=  1264(cm3) )",
        "　ft = 3.300(t/cm2)  fw =  2.970(t/cm2)  fc = 2.632(t/cm2)  ( λx = 31  λy = 53 )",
        "　fbx= 3.186(t/cm2)  ( Lb = 4.000(m)  C =2.30  i = 8.28(cm) )   fby = 3.300(t/cm2)",
        " (fb = 3.300/1.553*1.5 = 3.186)",
        "",
        "　σc = 105.000/110.0=0.955",
        "　σw = 1500.000/1263.9=1.187",
        "",
        "　σc/fw+σw/fw = 0.955/(0.9*3.300) + 1.187/(0.9*3.300) = 0.721",
        "",
        "  CASE = 1         σ / f =  0.721 ＜ 1.0 → OK   ( 溶接部にて決定 )",
    };
    // Compares the raw CP932 bytes, not converted text. The condition lines are produced by
    // SteelConditionLines itself, so a change of their wording moves both sides, while the member
    // lines are fixed here.
    EXPECT_EQ(steeltest::ReadBytes(m_dir.path / "work" / "DSNS"),
              steeltest::Cp932Lines(SteelConditionLines(steeltest::TestSteel.SteelCond)) + steeltest::Cp932Lines(members));
}

// A beam whose centre section cannot be used keeps its force table, its
// left-end block and ratio, then ends with the error block.
TEST_F(MemberResults, FailingCentreKeepsTheLeftEnd) {
    // The record is changed before the run, as the design reads it from there.
    SteelMemberRec& beam = steeltest::TestSteel.SteelMembers[2];
    beam.NA[2] = 400;
    beam.NB[2] = 200;
    beam.XC[2] = 8;
    // A flange thickness of 0 is what makes the centre section unusable; the other dimensions are
    // those of the left end.
    beam.XD[2] = 0;
    beam.RR[2] = 16;
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, CheckSteelMember));
    const std::string text = Listing();
    const auto table = text.find("| ELEM   12 (梁) |");
    const auto left = text.find("( 左端 )  Ｈ -  400 x 200 x  8.0 x 13.0");
    const auto error = text.find("   部材番号 12 の断面算定中にエラーが発生しました。");
    // npos is the largest value of its type, so a missing error text would pass the "left before
    // error" comparison. That is why error also gets a check of its own.
    ASSERT_NE(table, std::string::npos);
    EXPECT_LT(table, left);
    EXPECT_LT(left, error);
    EXPECT_NE(error, std::string::npos);
    EXPECT_NE(text.find("   断面積が負または径厚比が規定値を超えています.", error), std::string::npos);
    // The centre fails before its heading is written, so no part of a centre block may appear.
    EXPECT_EQ(text.find("( 中央 )"), std::string::npos);
    // The member failed: the positions it did not reach are marked -2, in
    // the ratio file as well, and the member list shows エラー.
    EXPECT_NEAR(steeltest::TestSteel.SteelRatio.At(1, 2), 0.7594, 1e-4);
    EXPECT_EQ(steeltest::TestSteel.SteelRatio.At(2, 2), -2);
    EXPECT_EQ(steeltest::TestSteel.SteelRatio.At(3, 2), -2);
    EXPECT_NE(text.find("| ELEM   21 (柱) |"), std::string::npos);
    EXPECT_GT(steeltest::TestSteel.SteelRatio.At(1, 3), 0);  // the next member is designed
    // The marks are checked again after this call, which is what covers the ratio file as well as
    // the values left by the run.
    LoadSaveSteelRatio(steeltest::TestSteel, 0);
    EXPECT_EQ(steeltest::TestSteel.SteelRatio.At(2, 2), -2);
    EXPECT_EQ(steeltest::TestSteel.SteelRatio.At(3, 2), -2);
    // A single -2 is enough for エラー: the first position still holds its valid 0.7594.
    EXPECT_EQ(RatioText(steeltest::TestSteel.SteelRatio.At(1, 2), steeltest::TestSteel.SteelRatio.At(2, 2), steeltest::TestSteel.SteelRatio.At(3, 2)), "エラー");
}

// A member refused by its input checks is written -2 at every position; a
// skipped one stays -1, no ratio and no エラー.
TEST_F(MemberResults, RefusedMemberIsWrittenAsFailed) {
    // A negative F value is refused before any position is designed. In contrast to the unusable
    // centre section, no position keeps a ratio, and all three become -2 although a column
    // normally uses only the first.
    steeltest::TestSteel.SteelMembers[3].FCH = -1;
    steeltest::TestSteel.SteelMembers[1].Skip = 1;
    // The run still returns true: a refused or skipped member does not make the design as a whole
    // fail.
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, CheckSteelMember));
    EXPECT_NE(Listing().find("   F値が負です."), std::string::npos);
    LoadSaveSteelRatio(steeltest::TestSteel, 0);
    for (std::size_t p = 1; p <= 3; ++p) {
        EXPECT_EQ(steeltest::TestSteel.SteelRatio.At(p, 3), -2) << p;
        EXPECT_EQ(steeltest::TestSteel.SteelRatio.At(p, 1), -1) << p;
    }
    EXPECT_EQ(RatioText(steeltest::TestSteel.SteelRatio.At(1, 3), steeltest::TestSteel.SteelRatio.At(2, 3), steeltest::TestSteel.SteelRatio.At(3, 3)), "エラー");
    EXPECT_EQ(RatioText(steeltest::TestSteel.SteelRatio.At(1, 1), steeltest::TestSteel.SteelRatio.At(2, 1), steeltest::TestSteel.SteelRatio.At(3, 1)), "");
}

// The beam's moment typed as 1e300 t·m: its error block stands where its
// blocks would, with no 301-digit force or ratio, and its ratios are failed;
// the columns are designed as before.
TEST_F(MemberResults, AForceBeyondReasonIsAFailedMember) {
    // Mi of load 1, far above the limit of 100000 that the message names.
    steeltest::TestSteel.SteelMembers[2].Forces.At(1, 1) = 1e300;
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, CheckSteelMember));
    const std::string listing = Listing();
    const std::string rule = " " + std::string(74, '#');
    // Searched for as one piece, from one line of # to the next, so nothing else may stand inside
    // the error block.
    EXPECT_NE(listing.find(rule + "\r\n   部材番号 12 の断面算定中にエラーが発生しました。\r\n"
                                  "   数値でないか、絶対値が100000以上です.\r\n   Mi CASE1 = 1E+300\r\n" + rule),
              std::string::npos);
    // Even the force table is left out here, whereas a member that fails at its centre section
    // keeps it.
    EXPECT_EQ(listing.find("| ELEM   12"), std::string::npos);
    // Written out in full, 1e300 starts with a 1 and more than twelve zeros, so this run of zeros
    // would reveal it anywhere in the listing.
    EXPECT_EQ(listing.find("000000000000"), std::string::npos);
    LoadSaveSteelRatio(steeltest::TestSteel, 0);
    for (std::size_t p = 1; p <= 3; ++p) EXPECT_EQ(steeltest::TestSteel.SteelRatio.At(p, 2), -2) << p;
    EXPECT_GT(steeltest::TestSteel.SteelRatio.At(1, 1), 0);
    EXPECT_GT(steeltest::TestSteel.SteelRatio.At(1, 3), 0);
}

// With every combination's texts listed, the rows that do not govern show
// too: the pipe's stress row 1.394 (fc 2.103) and the column's compression
// row (0.887/2.632 + 1.114/3.186).
TEST_F(MemberResults, EveryCaseTextListsTheRowsThatDoNotGovern) {
    // The only setting that differs from the other tests; the members and their forces stay the
    // same.
    steeltest::TestSteel.SteelCond.AllCasePrint = -1;
    ASSERT_TRUE(RunSteelDesign(steeltest::TestSteel, CheckSteelMember));
    const std::string text = Listing();
    EXPECT_NE(text.find("  CASE = 1－1\r\n"), std::string::npos);
    // Same stresses as the governing weld row, but divided by fc and fb: 0.301 + 1.093 = 1.394,
    // which is below 1.507 and so does not govern.
    EXPECT_NE(text.find("0.634/2.103 + 2.622/2.400 = 1.394\r\n"), std::string::npos);
    // Uses the full section instead of the reduced one: 105/118.4 = 0.887 and 1500/1347 = 1.114.
    // The result stays below the weld's 0.721.
    EXPECT_NE(text.find("0.887/2.632 + 1.114/3.186 = 0.686\r\n"), std::string::npos);
}

}  // namespace member_results_test
