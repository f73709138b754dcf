// The member check's inputs: copies, rules with their error blocks, silent
// ends, the H table completion, the F value and the faults that end a member.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/sections/steel_shapes.h"
#include "design/common/listing_file.h"
#include "design/steel/member_check.h"
#include "design/steel/steel_ratio.h"
#include "design/steel/steel_records.h"
#include "design/steel/steel_run.h"
#include "platform/error.h"
#include "steel_test_support.h"
#include "steel_test_tables.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace member_check_test {

using namespace korvel::steel;
namespace core = korvel::core;

namespace {

const std::string Rule = " " + std::string(74, '#');

// Gives the expected lines of an error block, still unencoded. An empty detail drops its line, so
// a block has six or seven lines; the callers pass the result through Cp932Lines before comparing
// bytes.
std::vector<std::string> Block(int elemNo, const std::string& message, const std::string& detail) {
    std::vector<std::string> lines{" ", Rule, "   部材番号 " + std::to_string(elemNo) + " の断面算定中にエラーが発生しました。",
                                   "   " + message};
    if (!detail.empty()) lines.push_back("   " + detail);
    lines.push_back(Rule);
    lines.push_back(" ");
    return lines;
}

// One load case, one combination, 2005 rules.
SteelCondRec Conditions() {
    SteelCondRec c;
    // The arrays get their size here, so this has to come before the factor of combination 1 is
    // stored.
    c.SizeFor(1, 1);
    c.Factor.At(1, 1) = 1;
    c.StdYear = 2005;
    return c;
}

// A pipe column 216.3×8.2 of element 5, checked as a whole.
SteelMemberRec PipeColumn() {
    SteelMemberRec m;
    m.SizeFor(1);
    m.ElemNo = 5;
    m.ISS = 1;
    m.NN = 2;
    // With CHUU at 1 only section position 1 is checked, so the tests built on this member need to
    // fill no other position.
    m.CHUU = 1;
    m.KWELD = 1;
    m.ZL = 3;
    m.FCH = 2.4;
    m.SCARAP = 35;
    m.XC[1] = 216.3;
    m.XD[1] = 8.2;
    // Entry 0 is a filler, since the force columns count from 1. Column 10 reaches the force table
    // as Ni with its sign turned: a stored 1e20 is reported as -1E+20 in the test of excessive
    // forces.
    const double forces[11] = {0, 1, 0, -1, -10, 0.5, 0.5, 0, 0, 0, 10};
    for (std::size_t k = 1; k <= 10; ++k) m.Forces.At(1, k) = forces[k];
    return m;
}

// An H beam 400×200×8×13 r16 of element 12, three check positions.
SteelMemberRec HBeam() {
    SteelMemberRec m;
    m.SizeFor(1);
    m.ElemNo = 12;
    m.ISS = 0;
    m.NN = 1;
    m.CHUU = 0;
    m.KWELD = 1;
    m.ZL = 8;
    // Both values are above zero and their sum, 2.5, is below ZL = 8. A zero or negative one would
    // end this beam silently, and a sum that reaches ZL would end it with an error block.
    m.GAS1 = 1.25;
    m.GAS2 = 1.25;
    m.FCH = 2.4;
    m.SCARAP = 35;
    // Only position 1 is filled. CopyMemberInputs repeats it at positions 2 and 3 while they are
    // empty, so this beam has the same section at its three check positions.
    m.NA[1] = 400;
    m.NB[1] = 200;
    m.XC[1] = 8;
    m.XD[1] = 13;
    m.RR[1] = 16;
    return m;
}

// One row of ExpectRules: change is applied to fresh conditions and a fresh base member, and
// message and detail are the text the error block must then hold.
struct RuleCase {
    std::function<void(SteelCondRec&, SteelMemberRec&)> change;
    const char* message;  // nullptr: the member passes
    std::string detail;
};

// Runs single members through the check and reads back the listing bytes. The units of the global
// model are set to values that differ from m_model, so a check that read the wrong ones would give
// other numbers. A test may set m_step to look at the prepared SteelMemberCheck at each position
// instead of running the program's checks.
class MemberCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // CurrentModel is shared by the whole test program, so its units are kept here and put
        // back in TearDown.
        m_units = {core::CurrentModel.OutputUnits, core::CurrentModel.InputUnits};
        m_factor = core::CurrentModel.UnitFactor;
        // The open model's units are not the check's: it takes those it is handed.
        core::CurrentModel.OutputUnits = 1;
        core::CurrentModel.InputUnits = 1;
        core::CurrentModel.UnitFactor = 10;
    }
    void TearDown() override {
        core::CurrentModel.OutputUnits = m_units.first;
        core::CurrentModel.InputUnits = m_units.second;
        core::CurrentModel.UnitFactor = m_factor;
    }
    // Lives as long as one test, so an H shape added for one member is still there when the same
    // test runs the next.
    SteelRunSections m_sections;
    core::ModelUnits m_model;  // engineering units
    std::string Listing() const { return (m_dir.path / "DSNS").string(); }
    // The step taken at each check position in place of the program's checks,
    // with no result block (none: the program's check).
    PositionStep m_step;
    // Checks one member as number 1 and returns what it wrote. The old listing is removed first
    // because output is appended; without that, the text of an earlier member would be returned
    // too. A member that ends silently gives an empty string.
    std::string Run(const SteelCondRec& cond, const SteelMemberRec& m) {
        std::filesystem::remove(Listing());
        if (m_step)
            CheckSteelMemberBy({m_step, nullptr}, Listing(), m_model, cond, m, 1, steeltest::TestSteel.SteelRatio,
                               m_sections);
        else
            CheckSteelMember(Listing(), m_model, cond, m, 1, steeltest::TestSteel.SteelRatio, m_sections);
        return steeltest::ReadBytes(Listing());
    }
    // Each case changes the base member: either its error block alone, or
    // (message nullptr) no block and the force table.
    void ExpectRules(const std::vector<RuleCase>& cases, const std::function<SteelMemberRec()>& base = PipeColumn) {
        int row = 0;
        for (const RuleCase& c : cases) {
            // Conditions and member are built anew for each row, so one row's change cannot reach
            // the next.
            SteelCondRec cond = Conditions();
            SteelMemberRec m = base();
            c.change(cond, m);
            const std::string bytes = Run(cond, m);
            if (c.message == nullptr) {
                // 部材番号 in CP932
                EXPECT_EQ(bytes.find("\x95\x94\x8D\xDE\x94\xD4\x8D\x86"), std::string::npos) << "row " << row;
                // The border of the force table shows that the member got past the rules; the
                // missing block alone would also be true of a silent end.
                EXPECT_NE(bytes.find("+----------------+"), std::string::npos) << "row " << row;
            } else {
                // Comparing the whole listing proves that a failed rule writes its block once and
                // nothing else, neither a force table nor a second block for another rule.
                EXPECT_EQ(bytes, steeltest::Cp932Lines(Block(m.ElemNo, c.message, c.detail))) << "row " << row;
            }
            ++row;
        }
    }
    steeltest::TempFolder m_dir;
    steeltest::EmptySectionTables m_tables;
    std::pair<std::int16_t, std::int16_t> m_units;
    double m_factor = 0;
};

// Fills the five dimensions of position p, counted from 1, for whichever section type the member
// has. Their meaning follows NN: for a pipe (NN 2) XC is the diameter and XD the wall, for an
// angle (NN 8 or 9) XC is the thickness and XD is r1.
void SetH(SteelMemberRec& m, int p, double NA, double NB, double XC, double XD, double RR) {
    const auto i = static_cast<std::size_t>(p);
    m.NA[i] = NA;
    m.NB[i] = NB;
    m.XC[i] = XC;
    m.XD[i] = XD;
    m.RR[i] = RR;
}

TEST_F(MemberCheck, DimensionRulesOfEachSectionType) {
    using C = SteelCondRec;
    using M = SteelMemberRec;
    // Changes the type and position 1 only. The base is the pipe column with CHUU 1, so no other
    // position is validated.
    auto type = [](int nn, double NA, double NB, double XC, double XD, double RR) {
        return [=](C&, M& m) {
            m.NN = static_cast<std::int16_t>(nn);
            SetH(m, 1, NA, NB, XC, XD, RR);
        };
    };
    // Many rows sit exactly on a limit, because equality is already refused. For the square box,
    // 91 + 9 = 100 meets half the width of 200 and fails, while 90.5 + 9 = 99.5 passes. In the
    // last row a height of 26.5 is rounded to 26 first and so fails against 2·13 = 26; unrounded
    // it would have passed.
    ExpectRules({
        {type(1, -2, 200, 8, 13, 16), "せいが負です.", "NA(1) = -2"},
        {type(1, 400, -1, 8, 13, 16), "はばが負です.", "NB(1) = -1"},
        {type(1, 400, 200, -8, 13, 16), "ウェブ厚が負です.", "XC(1) = -8"},
        {type(1, 400, 200, 8, -13, 16), "フランジ厚が負です.", "XD(1) = -13"},
        {type(1, 400, 200, 8, 200, 16), "フランジ厚ほかが不正です.", "2*XD(1) = 400  NA(1) = 400"},
        {type(1, 400, 200, 200, 13, 16), "ウェブ厚が不正です.", "XC(1) = 200  NB(1) = 200"},
        {type(4, 400, 200, 8, 13, -1), "フィレット半径が負です.", "RR(1) = -1"},
        {type(4, 400, 200, 8, 13, 96), "フィレット半径が不正です.", "2*RR(1)+XC(1) = 200  NB(1) = 200"},
        {type(4, 100, 250, 8, 13, 37), "フィレット半径が不正です.", "2*RR(1)+2*XD(1) = 100  NA(1) = 100"},
        {type(2, 0, 0, -1, 8.2, 0), "直径が負です.", "XC(1) = -1"},
        {type(2, 0, 0, 216.3, -8.2, 0), "板厚が負です.", "XD(1) = -8.2"},
        {type(2, 0, 0, 16.4, 8.2, 0), "板厚ほかが不正です.", "2*XD(1) = 16.4  XC(1) = 16.4"},
        {type(3, 300, 200, 9, 160, 0), "フランジ厚が不正です.", "2*XD(1) = 320  NA(1) = 300"},
        {type(3, 300, 200, 100, 12, 0), "ウェブ厚が不正です.", "2*XC(1) = 200  NB(1) = 200"},
        // The square box with equal walls: corner radius rules; others none.
        {type(3, 200, 200, 9, 9, -1), "コーナー半径が負です.", "RR(1) = -1"},
        {type(3, 200, 200, 9, 9, 91), "コーナー半径が不正です.", "RR(1)+XC(1) = 100  0.5*NB(1) = 100"},
        {type(3, 200, 200, 9, 9, 90.5), nullptr, ""},
        {type(3, 200, 200, 9, 10, 91), nullptr, ""},
        {type(3, 200, 200, 9, 10, -1), nullptr, ""},
        // YBOX: position 1 exchanged before the rules.
        {type(5, 300, 200, 9, 160, 0), "ウェブ厚が不正です.", "2*XC(1) = 320  NB(1) = 300"},
        {type(6, 150, 75, -6.5, 10, 10), "ｔ１厚が負です.", "XC(1) = -6.5"},
        {type(7, 150, 75, 6.5, -10, 10), "ｔ２厚が負です.", "XD(1) = -10"},
        {type(6, 150, 75, 6.5, 75, 10), "ｔ２厚が不正です.", "2*XD(1) = 150  NA(1) = 150"},
        {type(6, 150, 75, 75, 10, 10), "ｔ１厚が不正です.", "XC(1) = 75  NB(1) = 75"},
        {type(6, 150, 75, 6.5, 10, 34.25), "フィレット半径ほかが不正です.", "2*RR(1)+XC(1) = 75  NB(1) = 75"},
        {type(8, 100, 100, -7, 10, 0), "ｔ厚が負です.", "XC(1) = -7"},
        {type(9, 100, 100, 7, -10, 0), "r1が負です.", "XD(1) = -10"},
        {type(8, 100, 100, 50, 10, 0), "ｔ厚が不正です.", "2*XC(1) = 100  NB(1) = 100"},
        {type(8, 100, 100, 7, 10, -5), nullptr, ""},  // an angle's R has no rule
        // Heights and widths rounded half to even before the rules.
        {type(1, -0.5, 200, 8, 13, 16), "フランジ厚ほかが不正です.", "2*XD(1) = 26  NA(1) = 0"},
        {type(1, 26.5, 200, 8, 13, 0), "フランジ厚ほかが不正です.", "2*XD(1) = 26  NA(1) = 26"},
    });
}

TEST_F(MemberCheck, SmallAngleWithTheUsualScallopIsDesigned) {
    // L-65×65×6 (r1 8.5) brace column, 1.5 m, F 2.4, scallop 35 mm (more than
    // the leg leaves: 65 − 6 − 70 < 0), 5 t of compression.
    core::SteelShapeRec row;
    // The name spells the dimensions as the member gives them, with 8.5 for r1, although R1 itself
    // holds 9.
    row.Name = "YAMA-65x65x6x8.5";
    row.R1 = 9;
    row.R2 = 4;
    row.A = 7.527;
    row.Ix = row.Iy = 29.4;
    row.ix = row.iy = 1.98;
    row.Zx = row.Zy = 6.26;
    row.Cx = row.Cy = 1.81;
    // The row has to be in the table before the run: the hand calculation below uses its area of
    // 7.527 and its radius of gyration of 1.98.
    steeltest::EmptySectionTables::Add(core::AngleShapeTable, core::AngleShapeCount, row);
    SteelMemberRec m = PipeColumn();
    m.NN = 8;
    m.KWELD = 4;
    m.ZL = 1.5;
    m.SCARAP = 35;
    SetH(m, 1, 65, 65, 6, 8.5, 4);
    // Only the axial columns 4 and 10 are filled, so the resulting ratio comes from compression
    // alone, with no bending or shear in it.
    const double forces[11] = {0, 0, 0, 0, -5, 0, 0, 0, 0, 0, 5};
    for (std::size_t k = 1; k <= 10; ++k) m.Forces.At(1, k) = forces[k];
    // Filled with -1, so a ratio that the check never stores cannot be taken for a result. The
    // array is global and is emptied again at the end of the test.
    steeltest::TestSteel.SteelRatio.Resize(4, 2, -1);
    const std::string bytes = Run(Conditions(), m);
    // No error block, and no primed values in the listing.
    EXPECT_EQ(bytes.find("\x95\x94\x8D\xDE\x94\xD4\x8D\x86"), std::string::npos);  // 部材番号
    EXPECT_EQ(bytes.find("As'"), std::string::npos);
    EXPECT_NE(bytes.find("| ELEM    5 ("), std::string::npos);
    // By hand: λ = 150/1.98 = 75.758, Λ = π·√(2100/(0.6·2.4)) = 119.97,
    // q = λ/Λ, ν = 1.5 + 2/3·q², the short-term fc every steel check takes
    // = 1.5·F·(1 − 0.4·q²)/ν = 1.5·2.4·0.84050/1.76583 = 1.71353 t/cm²;
    // σc = 5/7.527 = 0.66428 t/cm²; the ratio σc/fc = 0.38766.
    const double pi = 4 * std::atan(1.0);
    const double lambda = 150 / 1.98;
    const double Lambda = pi * std::sqrt(2100 / (0.6 * 2.4));
    const double q2 = (lambda / Lambda) * (lambda / Lambda);
    const double fc = 1.5 * 2.4 * (1 - 0.4 * q2) / (1.5 + 2.0 / 3.0 * q2);
    const double ratio = 5 / 7.527 / fc;
    // These three tie the formulas above to the rounded hand figures. The program's ratio is then
    // compared with the unrounded value, which allows the much tighter 1e-9.
    EXPECT_NEAR(lambda, 75.758, 5e-4);
    EXPECT_NEAR(Lambda, 119.97, 5e-3);
    EXPECT_NEAR(ratio, 0.38766, 5e-6);
    EXPECT_NEAR(steeltest::TestSteel.SteelRatio.At(1, 1), ratio, 1e-9);
    steeltest::TestSteel.SteelRatio.Resize(0, 0);
}

TEST_F(MemberCheck, SectionPositionsCopiedRoundedAndExchanged) {
    const SteelCondRec cond = Conditions();
    SteelMemberRec beam = HBeam();
    // Two halves show the rounding to even: 12.5 goes down to 12 and 13.5 goes up to 14. Rounding
    // halves up would give 13 for the first.
    beam.NA[1] = 12.5;
    beam.NB[1] = 13.5;
    SteelMemberCheck c = CopyMemberInputs("x", core::ModelUnits{}, cond, beam, 1);
    // Positions 2 and 3 were left empty, so they must repeat the rounded values of position 1.
    for (std::size_t p = 1; p <= 3; ++p) {
        EXPECT_EQ(c.NA[p], 12) << p;
        EXPECT_EQ(c.NB[p], 14) << p;
        EXPECT_EQ(c.XD[p], 13) << p;
    }
    // A position of its own; position 3 is not copied for a column.
    SteelMemberRec column = HBeam();
    column.ISS = 1;
    SetH(column, 2, 300, 150, 6.5, 9, 13);
    // Filled so that the zero expected at position 3 shows the column ignoring typed values, not
    // merely finding none.
    SetH(column, 3, 500, 200, 10, 16, 20);
    c = CopyMemberInputs("x", core::ModelUnits{}, cond, column, 1);
    EXPECT_EQ(c.NA[2], 300);
    EXPECT_EQ(c.NA[3], 0);
    // YBOX 300×200×9×12 becomes 200×300×12×9 at every position.
    SteelMemberRec ybox = HBeam();
    ybox.NN = 5;
    SetH(ybox, 1, 300, 200, 9, 12, 18);
    // For this type position 2 does not keep its own values: the 500 typed here must give way to
    // the exchanged position 1.
    SetH(ybox, 2, 500, 500, 19, 19, 0);
    c = CopyMemberInputs("x", core::ModelUnits{}, cond, ybox, 1);
    for (std::size_t p = 1; p <= 3; ++p) {
        EXPECT_EQ(c.NA[p], 200);
        EXPECT_EQ(c.NB[p], 300);
        EXPECT_EQ(c.XC[p], 12);
        EXPECT_EQ(c.XD[p], 9);
        EXPECT_EQ(c.RR[p], 18);
    }
}

TEST_F(MemberCheck, LaterSectionPositionsAreReportedWithTheirNumber) {
    using C = SteelCondRec;
    using M = SteelMemberRec;
    // A position is validated only when the member uses it: three for a beam with CHUU 0,
    // positions 1 and 2 for a column, and one with CHUU 1. In the pipe row position 3 fails
    // because 2·8.2 = 16.4 exceeds its diameter of 16, while position 1 with 216.3 passes.
    ExpectRules(
        {
            {[](C&, M& m) { SetH(m, 2, 400, 200, 8, -13, 16); }, "フランジ厚が負です.", "XD(2) = -13"},
            {[](C&, M& m) { SetH(m, 3, -400, 200, 8, 13, 16); }, "せいが負です.", "NA(3) = -400"},
            // A column validates positions 1 and 2 only.
            {[](C&, M& m) { m.ISS = 1; SetH(m, 3, -400, 200, 8, 13, 16); }, nullptr, ""},
            {[](C&, M& m) { m.ISS = 1; SetH(m, 2, -400, 200, 8, 13, 16); }, "せいが負です.", "NA(2) = -400"},
            // CHUU 1: one position.
            {[](C&, M& m) { m.CHUU = 1; SetH(m, 2, -400, 200, 8, 13, 16); }, nullptr, ""},
            // A pipe beam with CHUU 0 validates its three positions.
            {[](C&, M& m) { m.NN = 2; SetH(m, 1, 0, 0, 216.3, 8.2, 0); SetH(m, 3, 0, 0, 16, 8.2, 0); },
             "板厚ほかが不正です.", "2*XD(3) = 16.4  XC(3) = 16"},
        },
        HBeam);
}

TEST_F(MemberCheck, ScallopBucklingAndBracingRules) {
    using C = SteelCondRec;
    using M = SteelMemberRec;
    // Sets a member length of 6, the number of secondary beams and the layout flag, then stores
    // the typed spacings from index 1 on. Spacings that are not given keep the record's initial
    // value.
    auto spacings = [](int kob, int isym, std::vector<double> x) {
        return [=](C&, M& m) {
            m.ZL = 6;
            m.KOB = static_cast<std::int16_t>(kob);
            m.ISYM = static_cast<std::int16_t>(isym);
            for (std::size_t i = 0; i < x.size(); ++i) m.XLB[i + 1] = x[i];
        };
    };
    // Spacings are added up one by one, and the sum must stay below the length: 2 + 2 + 2 reaches
    // 6 and fails, 2 + 2 + 1.5 = 5.5 passes. KOB 9 takes CCC and LB as typed instead: the spacing
    // of -1 is then not looked at, CCC may run from 1 to 2.3 with both ends allowed, and LB must
    // be above zero. ISYM is still checked.
    ExpectRules({
        {[](C&, M& m) { m.SCARAP = -1; }, "Ｈ形鋼のスカ-ラップ半径が負です.", "SCARAP = -1"},
        {[](C&, M& m) { m.XL = -0.5; }, "構面内座屈長さが負です.", "XL = -0.5"},
        {[](C&, M& m) { m.YL = -2; }, "構面外座屈長さが負です.", "YL = -2"},
        {[](C&, M& m) { m.KOB = 6; }, "小梁本数が不正です.", "KOB = 6"},
        {[](C&, M& m) { m.KOB = -1; }, "小梁本数が不正です.", "KOB = -1"},
        {[](C&, M& m) { m.ISYM = 2; }, "小梁配置フラグが0,1以外です.", "ISYM = 2"},
        {spacings(3, 1, {2, 2, 2}), "小梁間隔が材長を超えました.", "ZZ+XLB(3) = 6  ZL = 6"},
        {spacings(3, 1, {2, 2, 1.5}), nullptr, ""},
        {spacings(3, 1, {2, 0, 1}), "小梁間隔が０以下です.", "XLB(2) = 0"},
        {spacings(3, 0, {2, 0, 9}), nullptr, ""},  // equal spacing: none typed
        {spacings(0, 1, {}), nullptr, ""},
        {[](C&, M& m) { m.KOB = 9; m.ISYM = 1; m.XLB[1] = -1; m.CCC = 1.5; m.LB = 3; }, nullptr, ""},
        {[](C&, M& m) { m.KOB = 9; m.ISYM = 2; m.CCC = 1.5; m.LB = 3; }, "小梁配置フラグが0,1以外です.", "ISYM = 2"},
        {[](C&, M& m) { m.KOB = 9; m.CCC = 1; m.LB = 3; }, nullptr, ""},
        {[](C&, M& m) { m.KOB = 9; m.CCC = 2.3; m.LB = 3; }, nullptr, ""},
        {[](C&, M& m) { m.KOB = 9; m.CCC = 0.99; m.LB = 3; }, "直接入力Ｃが不正です.", "CCC = 0.99"},
        {[](C&, M& m) { m.KOB = 9; m.CCC = 2.31; m.LB = 3; }, "直接入力Ｃが不正です.", "CCC = 2.31"},
        {[](C&, M& m) { m.KOB = 9; m.CCC = 1.5; m.LB = 0; }, "直接入力ＬＢが不正です.", "LB = 0"},
    });
}

TEST_F(MemberCheck, SilentEndsWriteNothing) {
    const SteelCondRec cond = Conditions();
    SteelMemberRec m = PipeColumn();
    m.ElemNo = 0;
    EXPECT_EQ(Run(cond, m), "");
    m = PipeColumn();
    m.NN = 0;
    EXPECT_EQ(Run(cond, m), "");
    // The H beam is the base here because the pipe column sets neither GAS1 nor GAS2 and is
    // designed all the same.
    m = HBeam();
    m.GAS1 = 0;
    EXPECT_EQ(Run(cond, m), "");
    m = HBeam();
    m.GAS2 = -1;
    EXPECT_EQ(Run(cond, m), "");
    // ElemNo 0 still reports a failed rule first.
    m = PipeColumn();
    // The rules run before the test for element number 0, so a member that would otherwise be
    // skipped still reports its zero length, under number 0.
    m.ElemNo = 0;
    m.ZL = 0;
    EXPECT_EQ(Run(cond, m), steeltest::Cp932Lines(Block(0, "材長が０以下です.", "ZL = 0")));
}

TEST_F(MemberCheck, JointsThatMeetEndTheBeamWithABlock) {
    SteelMemberRec m = HBeam();
    // 3 + 3 equals the length of 6, the smallest sum that is refused: no clear length is left
    // between the two joints.
    m.GAS1 = 3;
    m.GAS2 = 3;
    m.ZL = 6;
    EXPECT_EQ(Run(Conditions(), m), steeltest::Cp932Lines(Block(12, "GAS1 + GAS2 >= ZL", "GAS1 = 3 GAS2 = 3 ZL = 6")));
}

TEST_F(MemberCheck, FValueConvertedDefaultedAndRefusedWhenNegative) {
    // With these output units FCH is typed in N/mm² and converted to t/cm² by dividing by
    // 10·9.80665, so 235 becomes 2.39633. The error block shows the converted value, not the typed
    // -235.
    m_model.OutputUnits = 1;
    m_model.UnitFactor = 9.80665;
    SteelMemberRec m = PipeColumn();
    m.FCH = -235;
    EXPECT_EQ(Run(Conditions(), m), steeltest::Cp932Lines(Block(5, "F値が負です.", "FCH = -2.39633310049813")));
    std::vector<double> seen;
    // The step runs once the inputs are prepared, so it sees F after conversion and after the
    // default has been put in.
    m_step = [&](SteelMemberCheck& c, int) { seen.push_back(c.F); };
    // A zero asks for the default, which depends on the output units: the same 2.39633 that a
    // typed 235 gives here, and exactly 2.4 once OutputUnits is back at 0.
    m.FCH = 0;
    Run(Conditions(), m);
    m.FCH = 235;
    Run(Conditions(), m);
    m_model.OutputUnits = 0;
    m.FCH = 0;
    Run(Conditions(), m);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 2.39633310049813, 1e-14);
    EXPECT_NEAR(seen[1], 2.39633310049813, 1e-14);
    EXPECT_EQ(seen[2], 2.4);
}

TEST_F(MemberCheck, ColumnBucklingLengthsDefaultToTheMemberLength) {
    std::vector<std::pair<double, double>> seen;
    m_step = [&](SteelMemberCheck& c, int) { seen.emplace_back(c.XL, c.YL); };
    SteelMemberRec m = PipeColumn();
    // Only YL is typed. The column's empty XL takes the member length of 3, while the typed 2 is
    // kept.
    m.YL = 2;
    Run(Conditions(), m);
    m.ISS = 0;  // a beam keeps zero lengths
    m.XL = 0;
    Run(Conditions(), m);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(3.0, 2.0));
    EXPECT_EQ(seen[1], std::make_pair(0.0, 2.0));
}

TEST_F(MemberCheck, MaterialConstantsByInputUnits) {
    std::vector<std::pair<double, double>> seen;
    m_step = [&](SteelMemberCheck& c, int) { seen.emplace_back(c.E, c.G); };
    // The first run must give the engineering constants although SetUp has put the global
    // InputUnits to 1, which shows that the units come from m_model.
    Run(Conditions(), PipeColumn());
    m_model.InputUnits = 1;
    m_model.UnitFactor = 10;
    Run(Conditions(), PipeColumn());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(2100.0, 810.0));
    EXPECT_EQ(seen[1], std::make_pair(2050.0, 790.0));
}

TEST_F(MemberCheck, MissingHShapeIsAddedOnceAndFoundByTheNextMember) {
    const SteelCondRec cond = Conditions();
    // The size of the shared table is noted before the first run, to prove at the end that the
    // built-up rows went elsewhere.
    const int sharedRows = core::HShapeCount;
    const std::size_t sharedSize = core::HShapeTable.size();
    SteelMemberRec m = HBeam();
    Run(cond, m);
    // A reference, so the later size checks see the rows that further runs add, without fetching
    // the list again.
    const std::vector<core::SteelShapeRec>& built = m_sections.BuiltUp();
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].Name, "H-400x200x8x13");
    EXPECT_NEAR(built[0].A, 84.12, 0.005);  // in cm²
    core::ShapeProps props;
    ASSERT_TRUE(m_sections.Find("H", 400, 200, 8, 13, props));
    EXPECT_NEAR(props.A, 84.12, 0.005);
    // Another member with the same section must find the row that is already there; the count
    // stays at 1.
    m.ElemNo = 13;
    Run(cond, m);
    EXPECT_EQ(built.size(), 1u);
    // Three positions of different sections add three rows.
    SetH(m, 2, 300, 150, 6.5, 9, 13);
    SetH(m, 3, 500, 200, 10, 16, 20);
    Run(cond, m);
    EXPECT_EQ(built.size(), 3u);
    // The shared table, which the analysis reads, never holds them.
    EXPECT_EQ(core::HShapeCount, sharedRows);
    EXPECT_EQ(core::HShapeTable.size(), sharedSize);
    std::int16_t r1 = 0, r2 = 0;
    // The same dimensions that m_sections.Find knows must stay unknown to the shared lookup.
    EXPECT_FALSE(core::FindSteelShape("H", 400, 200, 8, 13, props, 1.0, r1, r2));
}

// A shape that a table file holds on a line the load could not take is not
// designed, neither with the formulas' values nor as a built-up H shape: the
// member ends with a block that says where the line is, and fails.
TEST_F(MemberCheck, AShapeWhoseTableLineCouldNotBeReadIsNotDesigned) {
    const std::string where = "H-400x200x8x13 は 鋼材TABLE/H.CSV の 13 行目にありますが、その行が読めないため断面表に読み込まれていません";
    const std::string pipe = " は 鋼材TABLE/PIPE.CSV の 20 行目の断面かもしれませんが、その行が読めないため断面表に読み込まれていません";
    // Each entry pairs a shape name with the text for the error block. The second name has a * in
    // place of the diameter and matches any pipe with a wall of 8.2; its text starts without a
    // name, so the member's own PIPE-216.3x8.2 is put in front of it.
    core::LostSteelShapes = {{"H-400x200x8x13", where}, {"PIPE-*x8.2", pipe}};
    // Its destructor empties the two globals on every way out of the test, an exception included,
    // so later tests do not inherit the unreadable shapes.
    struct Cleared {
        ~Cleared() {
            core::LostSteelShapes.clear();
            steeltest::TestSteel.SteelRatio.Resize(0, 0);
        }
    } cleared;
    steeltest::TestSteel.SteelRatio.Resize(4, 2, -1);
    struct Case {
        SteelMemberRec member;
        std::string detail;
    };
    const Case cases[] = {{HBeam(), where + "."}, {PipeColumn(), "PIPE-216.3x8.2" + pipe + "."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member.ElemNo);
        // Set back for each case, so the failure mark read below was stored by this member and not
        // by the one before.
        for (std::size_t p = 1; p <= 3; ++p) steeltest::TestSteel.SteelRatio.At(p, 1) = -1;
        const std::string bytes = Run(Conditions(), c.member);
        EXPECT_EQ(bytes, steeltest::Cp932Lines(Block(c.member.ElemNo, "断面表から読み込めない断面です.", c.detail)));
        EXPECT_EQ(steeltest::TestSteel.SteelRatio.At(1, 1), SteelRatioFailed);
    }
    EXPECT_TRUE(m_sections.BuiltUp().empty());
    // another shape, and the same once the table reads again, are designed
    SteelMemberRec other = PipeColumn();
    // A wall of 6 no longer matches the name with 8.2, so this pipe is designed although the
    // unreadable lines are still listed.
    other.XD[1] = 6;
    EXPECT_NE(Run(Conditions(), other).find("+----------------+"), std::string::npos);
    core::LostSteelShapes.clear();
    EXPECT_NE(Run(Conditions(), HBeam()).find("+----------------+"), std::string::npos);
}

TEST_F(MemberCheck, ThreePositionBeamVisitsEachPositionThenWritesItsForceTable) {
    std::vector<std::pair<int, double>> seen;
    // Notes the order of the visits and a section value, which shows that the section is worked
    // out before the step is called.
    m_step = [&](SteelMemberCheck& c, int p) { seen.emplace_back(p, c.Section.ZjFactor); };
    SteelMemberRec m = HBeam();
    const std::string bytes = Run(Conditions(), m);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, 1);
    EXPECT_EQ(seen[2].first, 3);
    EXPECT_NEAR(seen[0].second, 0.7775, 0.0005);
    // Searching backwards from 0 can match only at the very start, so this tests that nothing is
    // written ahead of the force table.
    EXPECT_EQ(bytes.rfind(" \r\n+----------------+\r\n| ELEM   12 (", 0), 0u);
    EXPECT_NE(bytes.find("          " "      CASE 1 \r\n"), std::string::npos);
    EXPECT_NE(bytes.find("jMi("), std::string::npos);
    seen.clear();
    // With CHUU at 1 the same beam is checked at one position instead of three.
    m.CHUU = 1;
    Run(Conditions(), m);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(MemberCheck, UnusableSectionsEndTheMemberWithOneBlock) {
    struct Case {
        const char* what;
        std::function<void(SteelMemberRec&)> change;
        std::string message, detail;
    };
    const std::string secErr = "断面積が負または径厚比が規定値を超えています.";
    // These dimensions pass the dimension rules, which refuse a negative thickness but not a zero
    // one; the fault shows only when the section values are worked out. In the last row the
    // scallops use up the whole web: 400 − 2·13 − 2·187 = 0, hence ASSCA = 0.
    const Case cases[] = {
        {"H with tf 0", [](SteelMemberRec& m) { m.NN = 1; SetH(m, 1, 400, 200, 8, 0, 16); }, secErr, ""},
        {"pipe with t 0", [](SteelMemberRec& m) { m.XD[1] = 0; }, secErr, ""},
        {"angle 2x100x10", [](SteelMemberRec& m) { m.NN = 8; SetH(m, 1, 2, 100, 10, 0, 0); }, secErr, ""},
        // scallops of 10 leave a web; the leg cut below the centroid gives Zy < 0
        {"angle 50x200x5", [](SteelMemberRec& m) { m.NN = 8; m.SCARAP = 10; SetH(m, 1, 50, 200, 5, 0, 0); }, secErr, ""},
        {"pipe beyond its limit", [](SteelMemberRec& m) { m.XC[1] = 900; m.XD[1] = 9; }, secErr, ""},
        {"H scallops", [](SteelMemberRec& m) { m.NN = 1; m.SCARAP = 187; SetH(m, 1, 400, 200, 8, 13, 16); },
         "部材寸法が不正です。", "ASSCA = 0"},
    };
    for (const Case& c : cases) {
        SteelMemberRec m = PipeColumn();
        c.change(m);
        std::filesystem::remove(Listing());
        // Called directly, not through Run, because Run would delete the listing between the two
        // members and the block must be seen together with what follows it.
        CheckSteelMember(Listing(), m_model, Conditions(), m, 1, steeltest::TestSteel.SteelRatio, m_sections);
        // The next member is checked as usual.
        CheckSteelMember(Listing(), m_model, Conditions(), PipeColumn(), 2, steeltest::TestSteel.SteelRatio, m_sections);
        const std::string bytes = steeltest::ReadBytes(Listing());
        const std::string block = steeltest::Cp932Lines(Block(5, c.message, c.detail));
        EXPECT_EQ(bytes.rfind(block, 0), 0u) << c.what;
        // The search starts behind the block, so the match has to come from the second member's
        // force table.
        EXPECT_NE(bytes.find("| ELEM    5 (", block.size()), std::string::npos) << c.what;
        EXPECT_EQ(bytes.find("nan"), std::string::npos);
        EXPECT_EQ(bytes.find("inf"), std::string::npos);
    }
}

TEST_F(MemberCheck, FailingCentreSectionFollowsTheForceTable) {
    SteelMemberRec m = HBeam();
    // Position 1 stays sound, so the force table is already written when position 2, with its
    // flange of zero thickness, fails. The block therefore comes last instead of standing alone.
    SetH(m, 2, 400, 200, 8, 0, 16);
    const std::string bytes = Run(Conditions(), m);
    const std::string block =
        steeltest::Cp932Lines(Block(12, "断面積が負または径厚比が規定値を超えています.", ""));
    // Also guards the subtraction below: sizes are unsigned, and a listing shorter than the block
    // would make the difference wrap round.
    ASSERT_GT(bytes.size(), block.size());
    EXPECT_EQ(bytes.rfind("| ELEM   12", 0), std::string::npos);
    EXPECT_NE(bytes.find("| ELEM   12"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - block.size()), block);
}

// Design forces that are no number or reach 100000 t (t·m) end the member
// with the error block, naming the first force of the force table, before
// the table or any check prints it; the largest forces below are designed.
TEST_F(MemberCheck, ForcesBeyondReasonEndTheMemberBeforeItsTable) {
    const char* const beyond = "数値でないか、絶対値が100000以上です.";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The limit applies to the combined forces: a factor of 1e5 on the moment of 1 gives 100000
    // and is refused, while 99999.99 passes with either sign. A value that is not a number is
    // shown as a question mark.
    ExpectRules({
        {[](SteelCondRec&, SteelMemberRec& m) { m.Forces.At(1, 10) = 1e20; }, beyond, "Ni CASE1 = -1E+20"},
        {[=](SteelCondRec&, SteelMemberRec& m) { m.Forces.At(1, 1) = nan; }, beyond, "Mi CASE1 = ?"},
        {[](SteelCondRec& c, SteelMemberRec&) { c.Factor.At(1, 1) = 1e5; }, beyond, "Mi CASE1 = 100000"},
        {[](SteelCondRec&, SteelMemberRec& m) {
             // AxialCorr reaches Ni with its sign as typed, unlike force column 10, whose sign is
             // turned; beside 1e300 the base member's own 10 does not show.
             m.IsN = 1;
             m.AxialCorr[1] = 1e300;
         },
         beyond, "Ni CASE1 = 1E+300"},
        {[](SteelCondRec&, SteelMemberRec& m) { m.Forces.At(1, 1) = 99999.99; }, nullptr, ""},
        {[](SteelCondRec&, SteelMemberRec& m) { m.Forces.At(1, 10) = -99999.99; }, nullptr, ""},
    });
    // A three-position beam: its moments as the table shows them.
    ExpectRules({{[](SteelCondRec&, SteelMemberRec& m) { m.Forces.At(1, 2) = -2e5; }, beyond, "Mc CASE1 = -200000"}},
                HBeam);
}

TEST_F(MemberCheck, FaultsOfLaterStepsEndTheMemberWithANumericErrorBlock) {
    // A fault thrown inside a step must not leave the check: it becomes a block whose detail is
    // the text of the fault.
    m_step = [](SteelMemberCheck&, int) { throw SteelCheckFault("Me = 0"); };
    EXPECT_EQ(Run(Conditions(), PipeColumn()),
              steeltest::Cp932Lines(Block(5, "計算中に数値エラーが発生しました.", "Me = 0")));
    // Formatting a value that is not a number must throw as well, before the text can reach the
    // listing. Only the message line is compared, as the detail is not fixed here.
    m_step = [](SteelMemberCheck&, int) {
        WeldBendingValues v;
        v.sigmaW = std::numeric_limits<double>::quiet_NaN();
        WeldBendingText(v);
    };
    const std::string bytes = Run(Conditions(), PipeColumn());
    EXPECT_NE(bytes.find(korvel::textfile::Utf8ToCp932("   計算中に数値エラーが発生しました.")), std::string::npos);
    EXPECT_EQ(bytes.find("nan"), std::string::npos);
}

TEST_F(MemberCheck, AListingThatCannotBeWrittenReachesTheRun) {
    // The folder does not exist, so the listing cannot be opened. Unlike a fault of the
    // calculation, this error cannot be reported in the listing and has to reach the caller.
    const std::string path = (m_dir.path / "missing" / "DSNS").string();
    try {
        CheckSteelMember(path, m_model, Conditions(), PipeColumn(), 1, steeltest::TestSteel.SteelRatio, m_sections);
        FAIL() << "no error";
    } catch (const korvel::KorvelError& e) {
        EXPECT_EQ(e.Number(), korvel::design::FileErrorNumber);
    }
    SteelMemberRec bad = PipeColumn();
    // Here the first thing to be written is the error block itself; failing to write it must raise
    // the error too, not be swallowed as part of ending the member.
    bad.ZL = 0;
    EXPECT_THROW(CheckSteelMember(path, m_model, Conditions(), bad, 1, steeltest::TestSteel.SteelRatio, m_sections), korvel::KorvelError);
}

TEST_F(MemberCheck, ModuleValuesAreSet) {
    SteelCondRec cond = Conditions();
    // Differs from the 2005 that Conditions sets, so the value seen in the copy must come from
    // this record.
    cond.StdYear = 2000;
    // The flag is carried over as -1 and not turned into 1.
    cond.AllCasePrint = -1;
    const SteelMemberCheck check = CopyMemberInputs(Listing(), m_model, cond, PipeColumn(), 1);
    EXPECT_EQ(check.StdYear, 2000);
    EXPECT_EQ(check.AllCasePrint, -1);
}

}  // namespace

}  // namespace member_check_test
