// The timber member checks and the design run: listing blocks typed by hand
// with values worked out by hand from the allowable-stress formulas, on
// tables typed here.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/paths.h"
#include "core/sections/timber_tables.h"
#include "design/timber/wood_check.h"
#include "design/timber/wood_member_list.h"
#include "design/timber/wood_design.h"
#include "platform/error.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "support/file_bytes.h"
#include "support/killed_runs.h"

namespace korvel::design::timber {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace wood_check_test {
namespace {

namespace fs = std::filesystem;

// The timber design the functions under test are handed, and the basis
// of its member checks.
WoodDesignRec TestWood;
WoodCheckBasis TestBasis;

// The analysed model of the checks: one load case, forces of 1 t taken as
// 1000 N (a unit factor of 1).
core::ModelUnits AnalysedModel()
{
    core::ModelUnits model;
    model.LoadCaseCount = 1;
    model.UnitFactor = 1.0;
    return model;
}

// Grade "TEST" (ＴＳ): Fb 24, Fc 18, Ft 12 N/mm². Section "105角": A 12.0
// (10³ mm²), ix 30.3, iy 30.0 mm, Zx = Zy 200 (10³ mm³), size factors 1.
// Section "2-204": the same with compression size factor 0.9.
class WoodCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("wood_check_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "AN");
        fs::create_directories(m_dir / "DATA" / "p.kor" / "m.ANA");
        m_saved = {core::AnalysisWorkFolder, core::DataRoot, core::ProjectFolder, core::ModelFile};
        core::AnalysisWorkFolder = (m_dir / "AN").string() + "/";
        core::DataRoot = (m_dir / "DATA").string() + "/";
        core::ProjectFolder = "p.kor/";
        core::ModelFile = "m.inp";

        core::FillWoodFixedTables();
        core::TimberGrades.assign(2, {});
        core::TimberGrades[1] = {"TEST", "ＴＳ", 24.0, 18.0, 12.0, 1.8, 10000.0};
        core::TimberGradeCount = 1;
        core::TimberSectionRec s;
        s.Name = "105角";
        s.SizeFactorC = s.SizeFactorT = s.SizeFactorB = 1.0;
        s.Area = 12.0;
        s.ix = 30.3;
        s.iy = 30.0;
        s.Zx = s.Zy = 200.0;
        core::TimberSectionRec s204 = s;
        s204.Name = "2-204";
        s204.SizeFactorC = 0.9;
        core::TimberSections = {{}, s, s204};
        core::TimberSectionCount = 2;

        TestWood = DefaultWoodDesign(0);
        TestWood.Model = AnalysedModel();
        TestWood.Coef(1, 1) = "1.0";
        TestWood.Coef(2, 1) = "1.0";
        TestBasis = WoodCheckBasisOf(TestWood);
    }

    void TearDown() override
    {
        core::AnalysisWorkFolder = m_saved[0];
        core::DataRoot = m_saved[1];
        core::ProjectFolder = m_saved[2];
        core::ModelFile = m_saved[3];
        TestWood = {};
        fs::remove_all(m_dir);
    }

    // An upper chord: CASE-1 in compression, CASE-2 in tension (forces in t).
    static WoodMemberRec Chord()
    {
        WoodMemberRec m;
        m.ElemNo = m.Case1Elem = m.Case2Elem = 7;
        m.Case1End = 0;
        m.Case2End = 1;
        m.Grade = "TEST";
        m.Section = "105角";
        m.Kind = UpperChord;
        m.AxisN = 0;
        m.AxisM = 0;
        m.Restraint = 1;
        m.RestraintText = "弱軸は面材の釘にて拘束";
        m.BucklingLength = "2400";
        m.Fsys = "1.25";
        m.Case1Forces(1, 1) = 2.0;
        m.Case1Forces(1, 2) = 0.3;
        m.Case2Forces(1, 1) = 1.5;
        m.Case2Forces(1, 2) = -0.2;
        m.Case3Forces(1, 1) = -0.25;
        m.Case3Forces(1, 2) = 0.1;
        m.Case1Forces(2, 1) = 4.0;
        m.Case1Forces(2, 2) = 0.6;
        m.Case2Forces(2, 1) = 3.0;
        m.Case2Forces(2, 2) = 0.42;
        m.Case3Forces(2, 1) = -0.5;
        m.Case3Forces(2, 2) = 0.2;
        return m;
    }

    // A web: G in tension at exactly its allowable force, G+S in compression
    // governed by CASE-2.
    static WoodMemberRec WebMember()
    {
        WoodMemberRec m;
        m.ElemNo = m.Case1Elem = 9;
        m.Case2Elem = 10;
        m.Case1End = 0;
        m.Case2End = 1;
        m.Grade = "TEST";
        m.Section = "105角";
        m.Kind = Web;
        m.AxisN = 1;
        m.AxisM = 1;
        m.BucklingLength = "3045";
        m.Fsys = "1.25";
        m.Case1Forces(1, 1) = -52.8;
        m.Case2Forces(1, 1) = 10.0;
        m.Case1Forces(2, 1) = 3.0;
        m.Case2Forces(2, 1) = -5.0;
        return m;
    }

    fs::path m_dir;
    std::array<std::string, 4> m_saved;
};

using korvel::testsupport::ReadBytes;

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Lines of a block that contain `part`.
int CountContaining(const std::vector<std::string>& lines, const std::string& part)
{
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
}

TEST_F(WoodCheck, TheBasisTakesTheLoadCasesAndUnitsOfTheDesignNotOfTheWindowLayer)
{
    const int cases = core::CurrentModel.LoadCaseCount;
    const double factor = core::CurrentModel.UnitFactor;
    core::CurrentModel.LoadCaseCount = 0;
    core::CurrentModel.UnitFactor = 9.80665;
    const WoodCheckBasis basis = WoodCheckBasisOf(TestWood);
    EXPECT_TRUE(basis.CombinationUsed[1]);
    EXPECT_TRUE(basis.CombinationUsed[2]);
    EXPECT_FALSE(basis.CombinationUsed[3]);
    EXPECT_EQ(basis.Model, AnalysedModel());
    // A design of a model without load cases uses no combination.
    TestWood.Model.LoadCaseCount = 0;
    core::CurrentModel.LoadCaseCount = 2;
    EXPECT_FALSE(WoodCheckBasisOf(TestWood).CombinationUsed[1]);
    core::CurrentModel.LoadCaseCount = cases;
    core::CurrentModel.UnitFactor = factor;
}

TEST_F(WoodCheck, ChordInCompressionAndTensionWithBending)
{
    // λ = 2400 / 30.3 = 79.21, λi = 79, η = (130 − 79) / 100 = 0.51.
    // G (K 1.1): fk = 1.1 × 1 × 18 / 3 × 0.51 = 3.366, ft = 1.1 × 12 / 3 = 4.4,
    //   fb = 1.1 × 1 × 1.25 × 24 / 3 = 11.
    //   CASE1 2000 / (3.366 × 12000) = 0.0495, 300000 / (11 × 200000) = 0.136
    //   CASE2 1500 / (4.4 × 12000) = 0.0284, 200000 / 2200000 = 0.0909
    //   CASE3 250 / 40392 = 0.0062, 100000 / 2200000 = 0.0455
    // G+S (K 1.6): fk = 4.896, ft = 6.4, fb = 16.
    //   CASE1 4000 / 58752 = 0.0681, 600000 / 3200000 = 0.1875
    //   CASE2 3000 / 76800 = 0.0391, 420000 / 3200000 = 0.1313
    //   CASE3 500 / 58752 = 0.0085, 200000 / 3200000 = 0.0625
    WoodMemberRec m = Chord();
    m.Passed = 0;
    const std::vector<std::string> expected{
        "上弦材　　　部材NO7〈要素No7(i端)－要素No7(j端)〉",
        "　　　　　　強軸の算定　《 弱軸は面材の釘にて拘束 》",
        "",
        "荷重ケースとモーメント・軸力（負：圧縮　,　正：引張）",
        "                    CASE1                    CASE2                    CASE3",
        "G              N = -2000.0(N)     又は  N =  1500.0(N)     又は  N =  -250.0(N)   ",
        Blanks(15) + "M =   300.0(N･m)   又は  M =   200.0(N･m)   又は  M =   100.0(N･m) ",
        "",
        "G+S            N = -4000.0(N)     又は  N =  3000.0(N)     又は  N =  -500.0(N)   ",
        Blanks(15) + "M =   600.0(N･m)   又は  M =   420.0(N･m)   又は  M =   200.0(N･m) ",
        "",
        "",
        "建設地　　　　　一般地",
        "使用材種グレード" + Blanks(11) + "ＴＳ",
        "断面　　　　　　" + Blanks(9) + "105角",
        "Fb　　　　　　　　　　   24.0(N/mm2)",
        "Fc　　　　　　　　　　   18.0(N/mm2)",
        "Ft　　　　　　　　　　   12.0(N/mm2)",
        "部材座屈長　　　　　　   2400(mm)",
        "Fsys 　　　　 　　　　   1.25",
        "Fsize(曲げ、引張)　 　   1.00",
        "Fsize(圧縮)　 　　　　   1.00",
        "",
        "               λ= 2400 / 30.3 = 79.21      η= 0.51",
        "",
        "◇Ｇ時の断面チェック",
        "　荷重存続係数　　　　　　　　  1.10",
        "　fk=1.1×Fsize×Fc／3×η 　　　　　fk =  3.37",
        "　ft=1.1×Fsize×Ft／3　　 　　　　　ft =  4.40",
        "　fb=1.1×Fsize×Fsys×Fb／3　　 　　fb = 11.00",
        "",
        "　CASE1 CSI = Nc/(fk・Ae) + M/(fb・Ze)",
        "　          = 2000.0 / ( 3.37×12.00×1000 ) + ( 300.0×1000 ) / ( 11.00×200.00×1000 )",
        "　          = 0.05 + 0.14 = 0.19     －－－－－　判定 O.K.",
        "",
        "　CASE2 CSI = Nt/(ft・Ae) + M/(fb・Ze)",
        "　          = 1500.0 / ( 4.40×12.00×1000 ) + ( 200.0×1000 ) / ( 11.00×200.00×1000 )",
        "　          = 0.03 + 0.09 = 0.12     －－－－－　判定 O.K.",
        "",
        "　CASE3 CSI = Nc/(fk・Ae) + M/(fb・Ze)",
        "　          = 250.0 / ( 3.37×12.00×1000 ) + ( 100.0×1000 ) / ( 11.00×200.00×1000 )",
        "　          = 0.01 + 0.05 = 0.06     －－－－－　判定 O.K.",
        "",
        "",
        "◇Ｇ+Ｓ時の断面チェック",
        "　荷重存続係数　　　　　　　　  1.60",
        "　fk=1.6×Fsize×Fc／3×η 　　　　　fk =  4.90",
        "　ft=1.6×Fsize×Ft／3　　 　　　　　ft =  6.40",
        "　fb=1.6×Fsize×Fsys×Fb／3　　 　　fb = 16.00",
        "",
        "　CASE1 CSI = Nc/(fk・Ae) + M/(fb・Ze)",
        "　          = 4000.0 / ( 4.90×12.00×1000 ) + ( 600.0×1000 ) / ( 16.00×200.00×1000 )",
        "　          = 0.07 + 0.19 = 0.26     －－－－－　判定 O.K.",
        "",
        "　CASE2 CSI = Nt/(ft・Ae) + M/(fb・Ze)",
        "　          = 3000.0 / ( 6.40×12.00×1000 ) + ( 420.0×1000 ) / ( 16.00×200.00×1000 )",
        "　          = 0.04 + 0.13 = 0.17     －－－－－　判定 O.K.",
        "",
        "　CASE3 CSI = Nc/(fk・Ae) + M/(fb・Ze)",
        "　          = 500.0 / ( 4.90×12.00×1000 ) + ( 200.0×1000 ) / ( 16.00×200.00×1000 )",
        "　          = 0.01 + 0.06 = 0.07     －－－－－　判定 O.K.",
        "",
        "",
        "",
    };
    EXPECT_EQ(CheckWoodMemberBending(TestBasis, UpperChord, m), expected);
    EXPECT_EQ(m.Passed, WoodTrue);
    // The section properties came from the table.
    EXPECT_EQ(m.A, 12.0);
    EXPECT_EQ(m.ix, 30.3);
}

TEST_F(WoodCheck, WebTakesTheGoverningForceAndACsiOfOneIsNotSatisfied)
{
    // G: CASE-1 52800 N in tension governs (CASE-2 10000 N); ft = 1.1 × 12 / 3
    //   = 4.4; 52800 / (4.4 × 12000) = 1.00 → N.G.
    // G+S: CASE-2 −5000 N governs; λ = 3045 / 30.0 = 101.5, λi = 102,
    //   η = 3000 / 102² = 0.29; fk = 1.6 × 18 / 3 × 0.29 = 2.784;
    //   5000 / (2.784 × 12000) = 0.15.
    WoodMemberRec m = WebMember();
    const std::vector<std::string> expected{
        "ＷＥＢ材　　　部材NO9〈要素No9(i端)－要素No10(j端)〉",
        "　　　　　　　弱軸の算定",
        "",
        "荷重ケースと軸力（負：圧縮　,　正：引張）",
        "G              N = 52800.0(N)",
        "",
        "G+S            N = -5000.0(N)",
        "",
        "",
        "建設地　　　　　一般地",
        "使用材種グレード" + Blanks(11) + "ＴＳ",
        "断面　　　　　　" + Blanks(9) + "105角",
        "Fc　　　　　　　　　　   18.0(N/mm2)",
        "Ft　　　　　　　　　　   12.0(N/mm2)",
        "部材座屈長　　　　　　   3045(mm)",
        "Fsize(曲げ、引張)　 　   1.00",
        "Fsize(圧縮)　 　　　　   1.00",
        "",
        "               λ= 3045 / 30.0 = 101.50      η= 0.29",
        "",
        "◇Ｇ時の断面チェック",
        "　荷重存続係数　　　　　　　　  1.10",
        "　ft=1.1×Fsize×Ft／3　　 　　　　　ft =  4.40",
        "",
        "　CSI = Nt/(ft・Ae)",
        "　    = 52800.0 / ( 4.40×12.00×1000 )",
        "　    = 1.00      －－－－－　判定 N.G.",
        "",
        "◇Ｇ+Ｓ時の断面チェック",
        "　荷重存続係数　　　　　　　　  1.60",
        "　fk=1.6×Fsize×Fc／3×η 　　　　　fk =  2.78",
        "",
        "　CSI = Nc/(fk・Ae)",
        "　    = 5000.0 / ( 2.78×12.00×1000 )",
        "　    = 0.15      －－－－－　判定 O.K.",
        "",
        "",
    };
    EXPECT_EQ(CheckWoodMemberAxial(TestBasis, Web, m), expected);
    EXPECT_EQ(m.Passed, 0);

    // 0.99 is satisfied: 52272 / 52800.
    m = WebMember();
    m.Case1Forces(1, 1) = -52.272;
    const auto lines = CheckWoodMemberAxial(TestBasis, Web, m);
    EXPECT_EQ(CountContaining(lines, "　    = 0.99      －－－－－　判定 O.K."), 1);
    EXPECT_EQ(m.Passed, WoodTrue);
}

TEST_F(WoodCheck, SlendernessRoundsToTheBucklingFactorEntry)
{
    struct Case {
        const char* length;  // over iy = 10.0
        const char* lambda;
        const char* eta;
    };
    core::TimberSections[1].iy = 10.0;
    for (const Case& c : {Case{"296", "29.60", "1.00"}, Case{"1014.9", "101.49", "0.29"},
                          Case{"1015", "101.50", "0.29"}, Case{"1500", "150.00", "0.13"},
                          Case{"1499.6", "149.96", "0.13"}, Case{"300", "30.00", "1.00"},
                          Case{"1200", "120.00", "0.21"}}) {
        WoodMemberRec m = WebMember();
        m.BucklingLength = c.length;
        const auto lines = CheckWoodMemberAxial(TestBasis, Web, m);
        const std::string want = std::string(" = ") + c.lambda + "      η= " + c.eta;
        EXPECT_EQ(CountContaining(lines, want), 1) << c.length;
    }
}

// The knee brace of 2-204 D．Fir-L 1級 (Fc 22.2 N/mm², A = 76 × 89 = 6764 mm²,
// size factor 1.00, brace radius 11.0 mm) 5 m long, compressed by 5955 N
// under G (K 1.1).
class WoodKneeBrace : public WoodCheck {
protected:
    void SetUp() override
    {
        WoodCheck::SetUp();
        core::TimberGrades.push_back({"D．Fir-L 1級", "DFir-L 1級", 24.6, 22.2, 16.2, 2.4, 11700.0});
        core::TimberGradeCount = 2;
        core::TimberSectionRec s;
        s.Name = "2-204";
        s.SizeFactorC = s.SizeFactorT = s.SizeFactorB = 1.0;
        s.Area = 6.764;
        s.ix = 25.7;
        s.iy = 21.9;
        s.BraceRadius = 11.0;
        s.Zx = 100.3;
        s.Zy = 85.7;
        core::TimberSections[2] = s;
        TestWood.Coef(2, 1) = "";
        TestBasis = WoodCheckBasisOf(TestWood);
    }

    static WoodMemberRec Brace(double compression)
    {
        WoodMemberRec m;
        m.ElemNo = m.Case1Elem = m.Case2Elem = 12;
        m.Case1End = 0;
        m.Case2End = 1;
        m.Grade = "D．Fir-L 1級";
        m.Section = "2-204";
        m.Kind = KneeBrace;
        m.AxisN = 1;
        m.AxisM = 1;
        m.BucklingLength = "5000";
        m.Fsys = "1.25";
        m.Case1Forces(1, 1) = compression;  // t at the i end: compression
        return m;
    }
};

TEST_F(WoodKneeBrace, BeyondSlenderness150TheCurveGoesOnAndCompressionIsNotSatisfied)
{
    // λ = 5000 / 11.0 = 454.545 → 454.55 > 150; η = 3000 / 454.55² = 0.014520.
    // fk = 1.1 × 1.00 × 22.2 / 3 × 0.014520 = 0.11819 N/mm²;
    // CSI = 5955 / (0.11819 × 6.764 × 1000) = 7.449 → 7.45 (with the table's
    // last entry 0.13 it would be 5955 / (1.0582 × 6764) = 0.83).
    WoodMemberRec m = Brace(5.955);
    const std::vector<std::string> lines = CheckWoodMemberAxial(TestBasis, KneeBrace, m);
    EXPECT_EQ(CountContaining(lines, "               λ= 5000 / 11.0 = 454.55 ＞ 150      η= 3000／λ^2 = 0.0145"), 1);
    EXPECT_EQ(CountContaining(lines, "               ※ 細長比が150を超えているため、圧縮の判定は N.G. とします"), 1);
    EXPECT_EQ(CountContaining(lines, "　fk=1.1×Fsize×Fc／3×η 　　　　　fk =  0.12"), 1);
    EXPECT_EQ(CountContaining(lines, "　    = 5955.0 / ( 0.12×6.76×1000 )"), 1);
    EXPECT_EQ(CountContaining(lines, "　    = 7.45      －－－－－　判定 N.G."), 1);
    EXPECT_EQ(m.Passed, 0);
    EXPECT_EQ(m.ix, 11.0);

    // A small compression beyond 150 is not satisfied either:
    // 500 / (0.11819 × 6764) = 0.63.
    m = Brace(0.5);
    const std::vector<std::string> small = CheckWoodMemberAxial(TestBasis, KneeBrace, m);
    EXPECT_EQ(CountContaining(small, "　    = 0.63      －－－－－　判定 N.G."), 1);
    EXPECT_EQ(m.Passed, 0);

    // In tension the slenderness plays no part: 5955 / (1.1 × 16.2 / 3 × 6764)
    // = 5955 / 40178.2 = 0.15.
    m = Brace(-5.955);
    const std::vector<std::string> pulled = CheckWoodMemberAxial(TestBasis, KneeBrace, m);
    EXPECT_EQ(CountContaining(pulled, "λ="), 0);
    EXPECT_EQ(CountContaining(pulled, "　    = 0.15      －－－－－　判定 O.K."), 1);
    EXPECT_EQ(m.Passed, WoodTrue);
}

TEST_F(WoodKneeBrace, JustAbove150TheCurveReplacesTheTablesLastEntry)
{
    // λ = 1510 / 10.0 = 151.00: η = 3000 / 151² = 0.13157 (the table stops at
    // 0.13 for 150). fk = 8.14 × 0.13157 = 1.0710; 500 / (1.0710 × 6764) = 0.07.
    core::TimberSections[2].BraceRadius = 10.0;
    WoodMemberRec m = Brace(0.5);
    m.BucklingLength = "1510";
    const std::vector<std::string> lines = CheckWoodMemberAxial(TestBasis, KneeBrace, m);
    EXPECT_EQ(CountContaining(lines, " = 151.00 ＞ 150      η= 3000／λ^2 = 0.1316"), 1);
    EXPECT_EQ(CountContaining(lines, "fk =  1.07"), 1);
    EXPECT_EQ(CountContaining(lines, "　    = 0.07      －－－－－　判定 N.G."), 1);
    EXPECT_EQ(m.Passed, 0);

    // At 150.00 the table still holds: η 0.13, judged by the CSI.
    m = Brace(0.5);
    m.BucklingLength = "1500";
    const std::vector<std::string> at = CheckWoodMemberAxial(TestBasis, KneeBrace, m);
    EXPECT_EQ(CountContaining(at, " = 150.00      η= 0.13"), 1);
    EXPECT_EQ(CountContaining(at, "＞ 150"), 0);
    EXPECT_EQ(CountContaining(at, "判定 O.K."), 1);
    EXPECT_EQ(m.Passed, WoodTrue);
}

TEST_F(WoodCheck, AChordBeyond150IsNotSatisfiedWhereCompressedAndJudgedByItsCsiWherePulled)
{
    // λ = 4848 / 30.3 = 160.00: η = 3000 / 160² = 0.1171875.
    // G: fk = 1.1 × 18 / 3 × 0.1171875 = 0.7734; CASE1 (−2000 N) is
    // 2000 / (0.7734 × 12000) = 0.22 + 0.14 → N.G.; CASE2 (+1500 N) and CASE3
    // stay judged by their CSI except CASE3, compressed (−250 N): N.G.
    WoodMemberRec m = Chord();
    m.BucklingLength = "4848";
    TestWood.Coef(2, 1) = "";
    TestBasis = WoodCheckBasisOf(TestWood);
    const std::vector<std::string> lines = CheckWoodMemberBending(TestBasis, UpperChord, m);
    EXPECT_EQ(CountContaining(lines, "               λ= 4848 / 30.3 = 160.00 ＞ 150      η= 3000／λ^2 = 0.1172"), 1);
    EXPECT_EQ(CountContaining(lines, "fk =  0.77"), 1);
    EXPECT_EQ(CountContaining(lines, "　          = 0.22 + 0.14 = 0.36     －－－－－　判定 N.G."), 1);
    EXPECT_EQ(CountContaining(lines, "　          = 0.03 + 0.09 = 0.12     －－－－－　判定 O.K."), 1);
    EXPECT_EQ(CountContaining(lines, "判定 N.G."), 2);
    EXPECT_EQ(m.Passed, 0);
}

TEST_F(WoodCheck, AChordBeyond150PulledInEveryCaseCarriesNoCompressionNote)
{
    // λ = 4848 / 30.3 = 160.00 > 150, printed with η = 3000 / 160²; no CASE
    // is compressed, so no compression is judged N.G. and the note stays out.
    // G (K 1.1): ft = 1.1 × 12 / 3 = 4.4, fb = 1.1 × 1.25 × 24 / 3 = 11.0.
    // CASE1 +2000 N: 2000 / (4.4 × 12000) = 0.04; 300 N·m: 300000 /
    //   (11.0 × 200000) = 0.14 → 0.18 O.K.
    // CASE2 +1500 N: 0.03 + 200000 / 2200000 = 0.09 → 0.12 O.K.
    // CASE3 +250 N: 0.00 + 0.05 → 0.05 O.K.
    WoodMemberRec m = Chord();
    m.BucklingLength = "4848";
    m.Case1Forces(1, 1) = -2.0;  // at the i end: tension
    m.Case3Forces(1, 1) = 0.25;
    TestWood.Coef(2, 1) = "";
    TestBasis = WoodCheckBasisOf(TestWood);
    const std::vector<std::string> lines = CheckWoodMemberBending(TestBasis, UpperChord, m);
    EXPECT_EQ(CountContaining(lines, "               λ= 4848 / 30.3 = 160.00 ＞ 150      η= 3000／λ^2 = 0.1172"), 1);
    EXPECT_EQ(CountContaining(lines, "圧縮の判定は N.G. とします"), 0);
    EXPECT_EQ(CountContaining(lines, "fk ="), 0);
    EXPECT_EQ(CountContaining(lines, "　          = 0.04 + 0.14 = 0.18     －－－－－　判定 O.K."), 1);
    EXPECT_EQ(CountContaining(lines, "　          = 0.03 + 0.09 = 0.12     －－－－－　判定 O.K."), 1);
    EXPECT_EQ(CountContaining(lines, "　          = 0.00 + 0.05 = 0.05     －－－－－　判定 O.K."), 1);
    EXPECT_EQ(m.Passed, WoodTrue);

    // The same chord with CASE3 compressed (−250 N) is judged in compression:
    // the note is its own, and CASE3 is N.G.
    m = Chord();
    m.BucklingLength = "4848";
    m.Case1Forces(1, 1) = -2.0;
    const std::vector<std::string> pushed = CheckWoodMemberBending(TestBasis, UpperChord, m);
    EXPECT_EQ(CountContaining(pushed, "               ※ 細長比が150を超えているため、圧縮の判定は N.G. とします"), 1);
    EXPECT_EQ(CountContaining(pushed, "判定 N.G."), 1);
    EXPECT_EQ(m.Passed, 0);
}

// Section 212 of S･P･F 1級: size factors 0.89 in compression and 0.63 in
// bending and tension; Ft 12, Fc 18, Fb 22.2; A = 38 × 286 = 10868 mm²,
// ix 82.6 mm, Zx 518.0 × 10³ mm³.
TEST_F(WoodCheck, TensionTakesTheBendingAndTensionSizeFactorWhereTheCombinationHasACompressedCase)
{
    core::TimberGrades.push_back({"S･P･F 1級", "SPF 1級", 22.2, 18.0, 12.0, 1.8, 10000.0});
    core::TimberGradeCount = 2;
    core::TimberSectionRec s;
    s.Name = "212";
    s.SizeFactorC = 0.89;
    s.SizeFactorT = s.SizeFactorB = 0.63;
    s.Area = 10.868;
    s.ix = 82.6;
    s.iy = 11.0;
    s.Zx = 518.0;
    s.Zy = 68.8;
    core::TimberSections[2] = s;
    TestWood.Coef(2, 1) = "";
    TestBasis = WoodCheckBasisOf(TestWood);

    WoodMemberRec m = Chord();
    m.Kind = LowerChord;
    m.Grade = "S･P･F 1級";
    m.Section = "212";
    m.Restraint = 0;
    // λ = 2400 / 82.6 = 29.06, λi 30, η = 1.00.
    // G (K 1.1): fk = 1.1 × 0.89 × 18 / 3 = 5.874, ft = 1.1 × 0.63 × 12 / 3
    // = 2.772 (not 1.1 × 0.89 × 12 / 3 = 3.916), fb = 1.1 × 0.63 × 1.25 ×
    // 22.2 / 3 = 6.410.
    // CASE1 −2000 N: 2000 / (5.874 × 10868) = 0.03; 100000 / (6.410 × 518000)
    //   = 0.03.
    // CASE2 +28000 N: 28000 / (2.772 × 10868) = 0.929 → 0.93; 232000 / (6.410
    //   × 518000) = 0.0699 → 0.07; 1.00 → N.G. (with 3.916: 0.66 + 0.07 =
    //   0.73, O.K.).
    m.Case1Forces(1, 1) = 2.0;
    m.Case1Forces(1, 2) = 0.1;
    m.Case2Forces(1, 1) = 28.0;
    m.Case2Forces(1, 2) = 0.232;
    m.Case3Forces(1, 1) = 13.0;
    m.Case3Forces(1, 2) = 0.1;
    const std::vector<std::string> lines = CheckWoodMemberBending(TestBasis, LowerChord, m);
    EXPECT_EQ(CountContaining(lines, "Fsize(曲げ、引張)　 　   0.63"), 1);
    EXPECT_EQ(CountContaining(lines, "Fsize(圧縮)　 　　　　   0.89"), 1);
    EXPECT_EQ(CountContaining(lines, "　fk=1.1×Fsize×Fc／3×η 　　　　　fk =  5.87"), 1);
    EXPECT_EQ(CountContaining(lines, "　ft=1.1×Fsize×Ft／3　　 　　　　　ft =  2.77"), 1);
    EXPECT_EQ(CountContaining(lines, "　fb=1.1×Fsize×Fsys×Fb／3　　 　　fb =  6.41"), 1);
    EXPECT_EQ(CountContaining(lines, "　          = 28000.0 / ( 2.77×10.87×1000 ) + ( 232.0×1000 ) / ( 6.41×518.00×1000 )"), 1);
    EXPECT_EQ(CountContaining(lines, "　          = 0.93 + 0.07 = 1.00     －－－－－　判定 N.G."), 1);
    // CASE3, pulled by 13000 N: 13000 / (2.772 × 10868) = 0.43 + 0.03.
    EXPECT_EQ(CountContaining(lines, "　          = 0.43 + 0.03 = 0.46     －－－－－　判定 O.K."), 1);
    EXPECT_EQ(m.Passed, 0);
}

TEST_F(WoodCheck, A204SectionPrintsOneSizeFactorAndUsesItForCompression)
{
    // G+S of the web in compression: fk = 1.6 × 0.9 × 18 / 3 × 0.29 = 2.5056.
    WoodMemberRec m = WebMember();
    m.Section = " 2 - 204";
    const auto lines = CheckWoodMemberAxial(TestBasis, Web, m);
    EXPECT_EQ(m.Section, "2-204");
    EXPECT_EQ(CountContaining(lines, "Fsize　　　　 　　　　   0.90"), 1);
    EXPECT_EQ(CountContaining(lines, "Fsize("), 0);
    EXPECT_EQ(CountContaining(lines, "fk =  2.51"), 1);
    EXPECT_EQ(CountContaining(lines, "( 2.51×12.00×1000 )"), 1);
}

TEST_F(WoodCheck, NoUsedRowGivesTheDataLinesAndASatisfiedMember)
{
    TestWood.Coef(1, 1) = "0";
    TestWood.Coef(2, 1) = " ";
    TestWood.Coef(3, 2) = "1.0";  // a load case the model does not have
    TestBasis = WoodCheckBasisOf(TestWood);
    WoodMemberRec m = Chord();
    m.Passed = WoodTrue;
    const auto lines = CheckWoodMemberBending(TestBasis, UpperChord, m);
    EXPECT_EQ(m.Passed, WoodTrue);
    EXPECT_EQ(CountContaining(lines, "N ="), 0);
    EXPECT_EQ(CountContaining(lines, "◇"), 0);
    EXPECT_EQ(CountContaining(lines, "λ= 2400 / 30.3 = 79.21"), 1);
    EXPECT_EQ(CountContaining(lines, "Fb　"), 1);
    // Neither compression nor tension was found: no Fc, Ft or length line.
    EXPECT_EQ(CountContaining(lines, "Fc　"), 0);
    EXPECT_EQ(CountContaining(lines, "部材座屈長"), 0);
}

TEST_F(WoodCheck, MembersThatCannotBeCheckedEndAfterTheDataLines)
{
    struct Case {
        const char* what;
        std::function<void(WoodMemberRec&)> change;
        std::vector<std::string> tail;
    };
    const std::vector<Case> cases{
        {"section not in the table", [](WoodMemberRec& m) { m.Section = "120角"; },
         {"", "※ 断面テーブルに断面の登録が無いため、断面算定をおこなえません ", "※ 登録してから断面算定を行ってください ", ""}},
        {"grade not in the table", [](WoodMemberRec& m) { m.Grade = "OAK"; },
         {"", "※ 材種テーブルに材種グレードの登録が無いため、断面算定をおこなえません ",
          "※ 登録してから断面算定を行ってください ", ""}},
        {"zero radius of gyration",
         [](WoodMemberRec& m) {
             m.PropsEdited = 1;
             m.A = 12.0;
             m.Zx = m.Zy = 200.0;
             m.ix = 0.0;
         },
         {"", "※ 断面性能または許容応力度が０のため、断面算定をおこなえません ", ""}},
        {"zero section modulus",
         [](WoodMemberRec& m) {
             m.PropsEdited = 1;
             m.A = 12.0;
             m.ix = m.iy = 30.0;
             m.Zx = 0.0;
         },
         {"", "※ 断面性能または許容応力度が０のため、断面算定をおこなえません ", ""}},
        {"zero Fsys", [](WoodMemberRec& m) { m.Fsys = "0"; },
         {"", "※ 断面性能または許容応力度が０のため、断面算定をおこなえません ", ""}},
    };
    for (const Case& c : cases) {
        WoodMemberRec m = Chord();
        m.Passed = WoodTrue;
        c.change(m);
        const auto lines = CheckWoodMemberBending(TestBasis, UpperChord, m);
        ASSERT_GE(lines.size(), c.tail.size()) << c.what;
        EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(c.tail.size()), lines.end()), c.tail)
            << c.what;
        EXPECT_EQ(m.Passed, 0) << c.what;
        EXPECT_EQ(CountContaining(lines, "Fsys"), 1) << c.what;  // the data lines are all there
        for (const auto& l : lines) {
            EXPECT_EQ(l.find("nan"), std::string::npos) << c.what;
            EXPECT_EQ(l.find("inf"), std::string::npos) << c.what;
        }
    }
    // The grade missing: a blank abbreviation and strengths of 0.
    WoodMemberRec m = Chord();
    m.Grade = "OAK";
    const auto lines = CheckWoodMemberBending(TestBasis, UpperChord, m);
    EXPECT_EQ(CountContaining(lines, "使用材種グレード" + Blanks(13)), 1);
    EXPECT_EQ(CountContaining(lines, "Fb　　　　　　　　　　    0.0(N/mm2)"), 1);
}

TEST_F(WoodCheck, ACompressedMemberWithoutBucklingLengthEndsWithAnErrorBlock)
{
    const std::vector<std::string> tail{"", "※ 部材座屈長が０以下のため、断面算定をおこなえません ", ""};
    for (const char* length : {"0", "", "abc", "-100", "0.0"}) {
        // The chord is compressed in combination 1 (and 2), the web in 2.
        WoodMemberRec chord = Chord();
        chord.Passed = WoodTrue;
        chord.BucklingLength = length;
        auto lines = CheckWoodMemberBending(TestBasis, UpperChord, chord);
        ASSERT_GE(lines.size(), tail.size()) << length;
        EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), tail) << length;
        EXPECT_EQ(chord.Passed, 0) << length;
        EXPECT_EQ(CountContaining(lines, "λ="), 0) << length;
        EXPECT_EQ(CountContaining(lines, "部材座屈長　"), 1) << length;

        WoodMemberRec web = WebMember();
        web.Passed = WoodTrue;
        web.BucklingLength = length;
        lines = CheckWoodMemberAxial(TestBasis, Web, web);
        EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), tail) << length;
        EXPECT_EQ(web.Passed, 0) << length;
    }
    // A member in tension in every CASE needs no buckling length.
    WoodMemberRec pulled = Chord();
    pulled.Case1End = 1;
    pulled.Case3Forces(1, 1) = 0.25;
    pulled.Case3Forces(2, 1) = 0.5;
    pulled.BucklingLength = "0";
    auto lines = CheckWoodMemberBending(TestBasis, UpperChord, pulled);
    EXPECT_EQ(CountContaining(lines, "部材座屈長"), 0);
    EXPECT_EQ(pulled.Passed, WoodTrue);
}

TEST_F(WoodCheck, ACompressedThirdCaseNeedsTheBucklingLengthToo)
{
    const std::vector<std::string> tail{"", "※ 部材座屈長が０以下のため、断面算定をおこなえません ", ""};
    // CASE-1 and CASE-2 in tension, CASE-3 compressed in combination 2 only.
    for (const char* length : {"0", "", "-100"}) {
        WoodMemberRec m = Chord();
        m.Case1End = 1;
        m.Case3Forces(1, 1) = 0.25;
        m.Case3Forces(2, 1) = -0.5;
        m.BucklingLength = length;
        m.Passed = WoodTrue;
        bool refused = false;
        const auto lines = CheckWoodMemberBending(TestBasis, UpperChord, m, &refused);
        ASSERT_GE(lines.size(), tail.size()) << length;
        EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), tail) << length;
        EXPECT_TRUE(refused) << length;
        EXPECT_EQ(m.Passed, 0) << length;
        EXPECT_EQ(CountContaining(lines, "CSI"), 0) << length;
    }
    // With its length it is checked, CASE-3 of G+S in compression with
    // λ = 2400 / 30.3 = 79.21, η = (130 - 79) / 100 = 0.51.
    WoodMemberRec m = Chord();
    m.Case1End = 1;
    m.Case3Forces(1, 1) = 0.25;
    m.Case3Forces(2, 1) = -0.5;
    bool refused = true;
    const auto lines = CheckWoodMemberBending(TestBasis, UpperChord, m, &refused);
    EXPECT_FALSE(refused);
    EXPECT_EQ(CountContaining(lines, "η= 0.51"), 1);
    EXPECT_EQ(CountContaining(lines, "CASE3 CSI = Nc/(fk・Ae) + M/(fb・Ze)"), 1);
    EXPECT_EQ(CountContaining(lines, "CASE3 CSI = Nt/(ft・Ae) + M/(fb・Ze)"), 1);
}

// A design force (N, N·m) of a used combination that is no number or of
// 10000000 or more ends the block after its header, naming the force; the
// force lines never print it. Forces in t here: 1 t = 1000 N.
TEST_F(WoodCheck, AForceBeyondReasonEndsTheBlockAfterTheHeader)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        bool bending;
        std::function<void(WoodMemberRec&)> change;
        std::string named;  // the last line of the refusal; empty: checked
    };
    const std::vector<Case> cases{
        {"CASE-1 of G+S 1e300 t, compression", true, [](WoodMemberRec& m) { m.Case1Forces(2, 1) = 1e300; },
         "※ G+S  CASE1  N = -1E+303(N)"},
        {"a CASE-3 moment of 10000 t·m", true, [](WoodMemberRec& m) { m.Case3Forces(1, 2) = -10000; },
         "※ G  CASE3  M = 10000000(N･m)"},
        {"CASE-2 no number", true, [=](WoodMemberRec& m) { m.Case2Forces(1, 1) = nan; }, "※ G  CASE2  N = ?(N)"},
        {"9999.99 t in CASE-1 and -9999.99 t in CASE-2", true,
         [](WoodMemberRec& m) { m.Case1Forces(1, 1) = 9999.99; m.Case2Forces(1, 1) = -9999.99; }, ""},
        {"combination 3 is not used", true, [](WoodMemberRec& m) { m.Case1Forces(3, 1) = 1e300; }, ""},
        {"web: CASE-2 of G 20000 t", false, [](WoodMemberRec& m) { m.Case2Forces(1, 1) = 20000; },
         "※ G  CASE2  N = 20000000(N)"},
        {"web: CASE-3 is not part of the axial check", false, [](WoodMemberRec& m) { m.Case3Forces(1, 1) = 1e300; },
         ""},
    };
    for (const Case& c : cases) {
        WoodMemberRec m = c.bending ? Chord() : WebMember();
        m.Passed = WoodTrue;
        c.change(m);
        bool refused = false;
        const auto lines =
            c.bending ? CheckWoodMemberBending(TestBasis, UpperChord, m, &refused) : CheckWoodMemberAxial(TestBasis, Web, m, &refused);
        if (c.named.empty()) {
            EXPECT_FALSE(refused) << c.what;
            EXPECT_GT(CountContaining(lines, "CSI"), 0) << c.what;
            continue;
        }
        EXPECT_TRUE(refused) << c.what;
        EXPECT_EQ(m.Passed, 0) << c.what;
        const std::size_t header = c.bending ? 5 : 4;
        ASSERT_EQ(lines.size(), header + 4) << c.what;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(header), lines.end()),
                  (std::vector<std::string>{"", "※ 応力が数値でないか、絶対値が10000000以上のため、断面算定をおこなえません ",
                                            c.named, ""}))
            << c.what;
    }
    // The largest forces below the limit keep the eight columns of their field.
    WoodMemberRec m = Chord();
    m.Case1End = 1;
    m.Case1Forces(1, 1) = 9999.99;
    m.Case2Forces(1, 1) = -9999.99;
    const auto lines = CheckWoodMemberBending(TestBasis, UpperChord, m);
    EXPECT_EQ(CountContaining(lines, "G              N = 9999990(N)     又は  N =-9999990(N)     又は  N =  -250.0(N)   "), 1);
}

TEST_F(WoodCheck, AxisTextsAndTheRestraintShowOnTheSecondLine)
{
    struct Case {
        std::int16_t n, m, restraint;
        const char* line;
    };
    for (const Case& c : {Case{0, 0, 0, "　　　　　　強軸の算定"}, Case{1, 1, 1, "　　　　　　弱軸の算定"},
                          Case{0, 1, 1, "　　　　　　Ｎ:強軸、Ｍ:弱軸の算定　《 弱軸は面材の釘にて拘束 》"},
                          Case{1, 0, 1, "　　　　　　Ｎ:弱軸、Ｍ:強軸の算定"}}) {
        WoodMemberRec m = Chord();
        m.AxisN = c.n;
        m.AxisM = c.m;
        m.Restraint = c.restraint;
        const auto lines = CheckWoodMemberBending(TestBasis, Column, m);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].substr(0, std::string("柱　材").size()), "柱　材");
        EXPECT_EQ(lines[1], c.line);
    }
}

TEST_F(WoodCheck, HeavySnowRegionChecksRowsSixToThirteen)
{
    TestWood.Region = 1;
    TestWood.Coef(7, 1) = "1";  // G+0.7S, k = 2
    TestBasis = WoodCheckBasisOf(TestWood);
    WoodMemberRec m = Chord();
    const auto lines = CheckWoodMemberBending(TestBasis, UpperChord, m);
    EXPECT_EQ(CountContaining(lines, "建設地　　　　　多雪区域"), 1);
    EXPECT_EQ(CountContaining(lines, "◇"), 1);
    EXPECT_EQ(CountContaining(lines, "◇Ｇ+0.7Ｓ時の断面チェック"), 1);
    EXPECT_EQ(CountContaining(lines, "　荷重存続係数　　　　　　　　  1.43"), 1);
    EXPECT_EQ(CountContaining(lines, "G+0.7S         N = -4000.0(N)"), 1);
}

TEST_F(WoodCheck, ARefusedMemberIsAnErrorInTheResultsAndTheList)
{
    TestWood = DefaultWoodDesign(3);
    TestWood.Model = AnalysedModel();
    TestWood.Coef(1, 1) = "1.0";
    TestWood.Coef(2, 1) = "1.0";
    TestWood.Members(1) = Chord();
    TestWood.Members(1).BucklingLength = "0";  // compressed without a length
    TestWood.Members(2) = Chord();
    TestWood.Members(2).Section = "120角";  // not in the table
    TestWood.Members(3) = Chord();
    RunWoodDesign(TestWood);
    EXPECT_EQ(TestWood.Result(1), WoodResultError);
    EXPECT_EQ(TestWood.Result(2), WoodResultError);
    EXPECT_NE(TestWood.Result(3), WoodResultError);
    const auto rows = WoodMembersToGridRows(TestWood);
    EXPECT_EQ(rows[0].Cells[3], "エラー");
    EXPECT_EQ(rows[1].Cells[3], "エラー");
    EXPECT_TRUE(rows[2].Cells[3] == "OK" || rows[2].Cells[3] == "NG");
    // Saved and read back with the data.
    ASSERT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Loaded);
    EXPECT_EQ(TestWood.Result(1), WoodResultError);
}

TEST_F(WoodCheck, RunListsTheMembersSetsResultsAndFilesTheCopies)
{
    TestWood = DefaultWoodDesign(4);
    TestWood.Model = AnalysedModel();
    TestWood.Coef(1, 1) = "1.0";
    TestWood.Coef(2, 1) = "1.0";
    TestWood.Members(1) = Chord();
    TestWood.Members(2) = WebMember();
    TestWood.Members(3) = Chord();
    TestWood.Members(3).Passed = WoodTrue;
    TestWood.Run(3) = 0;  // not run: keeps Passed, judged by nothing (Result -1)
    TestWood.Members(4) = Chord();
    TestWood.Members(4).Kind = 7;  // no check for this kind
    TestWood.Members(4).Passed = 0;
    textfile::WriteLines(m_dir / "DATA" / "p.kor" / "m.ANA" / "DSN.W1", {"old"});
    textfile::WriteLines(m_dir / "DATA" / "p.kor" / "m.ANA" / "DSNW", {"old listing"});

    RunWoodDesign(TestWood);

    EXPECT_EQ(TestWood.Result.Items, (std::vector<std::int16_t>{1, 0, -1, 0}));
    EXPECT_EQ(TestWood.Members(3).Passed, WoodTrue);
    const fs::path an = m_dir / "AN";
    const fs::path ana = m_dir / "DATA" / "p.kor" / "m.ANA";
    const auto listing = textfile::ReadLines(an / "DSNW");
    EXPECT_EQ(textfile::ReadLines(ana / "DSNW"), listing);
    EXPECT_FALSE(fs::exists(ana / "DSN.W1"));
    ASSERT_TRUE(fs::exists(ana / "DSN.WD"));
    EXPECT_EQ(ReadBytes(an / "DSN.WD"), ReadBytes(ana / "DSN.WD"));
    // Three blocks: the chord, the web and the member of no kind.
    EXPECT_EQ(CountContaining(listing, "■ 部材断面の算定"), 3);
    EXPECT_EQ(CountContaining(listing, "部材NO"), 2);
    ASSERT_GE(listing.size(), 3u);
    EXPECT_EQ(listing[0], "■ 部材断面の算定");
    EXPECT_EQ(listing[1], "");
    EXPECT_EQ(listing[listing.size() - 2], "■ 部材断面の算定");
    EXPECT_EQ(listing.back(), "");
    // The saved data reads back with the results and the version.
    WoodDesignRec saved = TestWood;
    TestWood = {};
    ASSERT_EQ(LoadWoodDesign(TestWood, core::CurrentModel).Status, WoodLoadStatus::Loaded);
    EXPECT_EQ(TestWood.Result.Items, saved.Result.Items);
    EXPECT_EQ(TestWood.Version, "Ver3");
}

TEST_F(WoodCheck, AFailedListingWriteLeavesNoListingAndNoJudgedMember)
{
    TestWood = DefaultWoodDesign(1);
    TestWood.Model = AnalysedModel();
    TestWood.Coef(1, 1) = "1.0";
    TestWood.Members(1) = Chord();
    textfile::WriteLines(m_dir / "AN" / "DSNW", {"old listing"});
    textfile::testing::FailNextWrites(1);
    try {
        RunWoodDesign(TestWood);
        ADD_FAILURE() << "no error";
    } catch (const KorvelError& e) {
        EXPECT_EQ(e.Number(), WoodFileErrorNumber);
        EXPECT_NE(std::string(e.what()).find("DSNW"), std::string::npos) << e.what();
    }
    textfile::testing::FailNextWrites(0);
    EXPECT_FALSE(fs::exists(m_dir / "AN" / "DSNW"));
    EXPECT_EQ(TestWood.Result.Items, (std::vector<std::int16_t>{-1}));
}

TEST_F(WoodCheck, WithoutAResultFolderTheRunKeepsItsListingAndResultsAndNamesTheFilesNotCopied)
{
    TestWood = DefaultWoodDesign(2);
    TestWood.Model = AnalysedModel();
    TestWood.Coef(1, 1) = "1.0";
    TestWood.Members(1) = Chord();
    TestWood.Members(2) = WebMember();
    fs::remove_all(m_dir / "DATA" / "p.kor" / "m.ANA");
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok);

    EXPECT_FALSE(RunWoodDesign(TestWood));

    // The chord is satisfied, the web (52800 N against 52800 N) is not.
    EXPECT_EQ(TestWood.Result.Items, (std::vector<std::int16_t>{1, 0}));
    const auto listing = textfile::ReadLines(m_dir / "AN" / "DSNW");
    EXPECT_EQ(CountContaining(listing, "■ 部材断面の算定"), 2);
    EXPECT_TRUE(fs::exists(m_dir / "AN" / "DSN.WD"));
    EXPECT_FALSE(fs::exists(m_dir / "DATA" / "p.kor" / "m.ANA"));
    ASSERT_EQ(port.messages.size(), 1u);
    const std::string& text = port.messages[0].text;
    EXPECT_EQ(text.rfind("断面算定結果を結果フォルダにコピーできませんでした", 0), 0u) << text;
    EXPECT_NE(text.find("\nDSN.WD"), std::string::npos) << text;
    EXPECT_NE(text.find("\nDSNW"), std::string::npos) << text;
    EXPECT_EQ(port.messages[0].icon, ui::Icon::Critical);
    // The data saved holds the results of the run.
    WoodDesignRec saved;
    ASSERT_EQ(LoadWoodDesign(saved, core::CurrentModel).Status, WoodLoadStatus::Loaded);
    EXPECT_EQ(saved.Result.Items, (std::vector<std::int16_t>{1, 0}));
}

// A run killed at every moment, in a child process: at each step of its
// writes into the result folder, then at moments swept through the run. The
// next start (the model opened: its result folder into the work folder)
// finds the member data, listing and stamp of the run before, with the older
// DSN.W1 beside them, or those of the killed run without it; never the new
// member data beside the previous listing.
TEST_F(WoodCheck, ARunKilledAtAnyMomentLeavesTheWholeSetOfOneRun)
{
    TestWood = DefaultWoodDesign(3);
    TestWood.Model = AnalysedModel();
    TestWood.Coef(1, 1) = "1.0";
    TestWood.Coef(2, 1) = "1.0";
    TestWood.Members(1) = Chord();
    TestWood.Members(2) = WebMember();
    TestWood.Members(3) = Chord();
    ASSERT_TRUE(RunWoodDesign(TestWood));
    const fs::path ana = m_dir / "DATA" / "p.kor" / "m.ANA";
    textfile::WriteLines(ana / "DSN.W1", {"older"});
    core::RestoreAnalysisResults();

    // The next run: member 1 buckles over twice the length.
    TestWood.Members(1).BucklingLength = "4800";
    const std::vector<std::string> set = {"DSN.WD", "DSNW", "DSNW.TABLES", "DSN.W1"};
    const testsupport::KillSweep sweep = testsupport::KillAtEveryMoment(
        [] { return RunWoodDesign(TestWood); }, ana, m_dir / "AN", set, [] { core::RestoreAnalysisResults(); });
    EXPECT_EQ(sweep.mixed, 0);
    EXPECT_GT(sweep.before, 0);
    EXPECT_GT(sweep.killedRun, 0);
    EXPECT_GE(sweep.steps, 6);
    EXPECT_FALSE(sweep.after.at("DSN.W1"));
    std::cout << "timber: " << sweep.moments << " kills, " << sweep.before << " left the run before, "
              << sweep.killedRun << " the killed run, " << sweep.mixed << " mixed\n";
}

}  // namespace
}  // namespace wood_check_test
}  // namespace korvel::design::timber
