// Three members checked by hand end to end through the design run: a pipe
// column, a three-position H beam and an H column, their governing checks,
// result blocks and ratios.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/model.h"
#include "core/paths.h"
#include "design/steel/member_check.h"
#include "design/steel/steel_run.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "steel_test_support.h"
#include "steel_test_tables.h"

using namespace korvel::steel;
namespace core = korvel::core;
namespace fs = std::filesystem;

namespace {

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

void SetForces(SteelMemberRec& m, int i, std::initializer_list<std::pair<int, double>> values) {
    for (const auto& [k, v] : values) m.Forces.At(static_cast<std::size_t>(i), static_cast<std::size_t>(k)) = v;
}

SteelMemberRec Member(std::int32_t elemNo) {
    SteelMemberRec m;
    m.SizeFor(2);
    m.ElemNo = elemNo;
    m.SCARAP = 35;
    m.CHUU = 1;
    return m;
}

class MemberResults : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = {core::AnalysisWorkFolder, core::DataRoot, core::ProjectFolder, core::ModelFile};
        m_units = {core::CurrentModel.OutputUnits, core::CurrentModel.InputUnits};
        core::CurrentModel.OutputUnits = 0;
        core::CurrentModel.InputUnits = 0;
        core::OutputUnitSystem = 0;
        core::OutputSmallUnit = 0;
        fs::create_directories(m_dir.path / "work");
        fs::create_directories(m_dir.path / "P.kor" / "m.ANA");
        core::AnalysisWorkFolder = (m_dir.path / "work").string() + "/";
        core::DataRoot = m_dir.Slash();
        core::ProjectFolder = "P.kor/";
        core::ModelFile = "m.inp";
        core::CurrentModel.ElementCount = 3;
        steeltest::EmptySectionTables::Add(core::HShapeTable, core::HShapeCount,
                                           HRow("H-400x200x8x13", 83.37, 23500, 1740, 16.8, 4.56, 1170, 174, 16));
        steeltest::EmptySectionTables::Add(core::HShapeTable, core::HShapeCount,
                                           HRow("H-300x300x10x15", 118.4, 20200, 6750, 13.1, 7.55, 1350, 450, 13));
        SteelCond = SteelCondRec{};
        SteelCond.SizeFor(2, 2);
        SteelCond.Factor.At(1, 1) = 1;
        SteelCond.Factor.At(1, 2) = 1;
        SteelCond.Factor.At(2, 1) = 1;
        SteelCond.Factor.At(2, 2) = -1;
        SteelCond.IWELD = 1;
        SteelCond.SCARAP = 35;
        SteelCond.StdYear = 2005;
        SteelMembers.assign(1, SteelMemberRec{});
        SteelMembers.push_back(PipeColumn());
        SteelMembers.push_back(Beam());
        SteelMembers.push_back(Column());
        for (const char* name : {"DSN.S1", "DSN.S2", "DSN.S3"})
            steeltest::WriteBytes(m_dir.path / "work" / name, "x\r\n");
        BindSteelMemberCheck();
    }
    void TearDown() override {
        BindCheckSteelMember({});
        core::AnalysisWorkFolder = m_saved[0];
        core::DataRoot = m_saved[1];
        core::ProjectFolder = m_saved[2];
        core::ModelFile = m_saved[3];
        core::CurrentModel.OutputUnits = m_units.first;
        core::CurrentModel.InputUnits = m_units.second;
        core::CurrentModel.ElementCount = 0;
        SteelMembers.assign(1, SteelMemberRec{});
        SteelRatio.Resize(0, 0);
        SteelCond = SteelCondRec{};
    }
    static SteelMemberRec PipeColumn() {
        SteelMemberRec m = Member(3);
        m.ISS = 1;
        m.NN = 2;
        m.IsMy = 1;
        m.KWELD = 1;
        m.ZL = 3.5;
        m.FCH = 2.4;
        m.XC[1] = 216.3;
        m.XD[1] = 8.2;
        SetForces(m, 1, {{1, 1.4}, {2, -0.35}, {3, 0.7}, {4, -40}, {10, 40}, {5, -0.6}, {6, 0.6}, {7, 0.8}, {9, -0.4}});
        SetForces(m, 2, {{1, 5.6}, {2, 0}, {3, 5.6}, {4, 6}, {10, -6}, {5, -3.2}, {6, 3.2}});
        return m;
    }
    static SteelMemberRec Beam() {
        SteelMemberRec m = Member(12);
        m.ISS = 0;
        m.NN = 1;
        m.CHUU = 0;
        m.GAS1 = m.GAS2 = 1.25;
        m.ZL = 8;
        m.KOB = 1;
        m.ISYM = 0;
        m.KWELD = 3;
        m.FCH = 2.4;
        m.NA[1] = 400;
        m.NB[1] = 200;
        m.XC[1] = 8;
        m.XD[1] = 13;
        m.RR[1] = 16;
        SetForces(m, 1, {{1, -12}, {2, -6}, {3, 12}, {5, 9}, {6, 9}});
        SetForces(m, 2, {{1, 8}, {2, 0}, {3, 8}, {5, -2}, {6, 2}});
        return m;
    }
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
        m.AxialCorr[2] = -25;
        SetForces(m, 1, {{1, 3}, {2, -0.75}, {3, 1.5}, {4, -80}, {10, 80}, {5, -1.125}, {6, 1.125}});
        SetForces(m, 2, {{1, 12}, {2, 0}, {3, 12}, {4, -20}, {10, 20}, {5, -6}, {6, 6}});
        return m;
    }
    std::string Listing() const {
        return korvel::textfile::Cp932ToUtf8(steeltest::ReadBytes(m_dir.path / "work" / "DSNS"));
    }

    steeltest::TempFolder m_dir;
    steeltest::EmptySectionTables m_tables;
    std::vector<std::string> m_saved;
    std::pair<std::int16_t, std::int16_t> m_units;
    korvel::ui::ScriptedUiPort port;
};

}  // namespace

TEST_F(MemberResults, RatiosOfTheThreeMembers) {
    ASSERT_TRUE(RunSteelDesign());
    const double expected[3][3] = {{1.5074, -1, -1}, {0.7594, 0.3877, 0.8674}, {0.7210, -1, -1}};
    for (int e = 1; e <= 3; ++e)
        for (int p = 1; p <= 3; ++p)
            EXPECT_NEAR(SteelRatio.At(static_cast<std::size_t>(p), static_cast<std::size_t>(e)), expected[e - 1][p - 1],
                        1e-4)
                << "element row " << e << " position " << p;
}

TEST_F(MemberResults, GoverningLinesOfTheThreeMembers) {
    ASSERT_TRUE(RunSteelDesign());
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
    if (std::getenv("DUMP_DSNS")) std::fputs(text.c_str(), stdout);
}
