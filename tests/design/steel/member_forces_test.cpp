// Design forces of the load combinations, the joint forces, the member force
// table and the combined-force listing KUMI, checked against hand sums.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/paths.h"
#include "design/steel/member_forces.h"
#include "platform/error.h"
#include "design/steel/steel_conditions.h"
#include "steel_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace member_forces_test {

using namespace korvel::steel;
namespace core = korvel::core;

namespace {

// Conditions with nLoad load cases and the given combinations (factors per
// load case), face flags all 0.
SteelCondRec Conditions(int nLoad, const std::vector<std::vector<double>>& factors) {
    SteelCondRec c;
    c.SizeFor(nLoad, static_cast<int>(factors.size()));
    // Factor has one row per combination and one column per load case, both counted from 1, hence
    // the + 1 on each index. With two cases, {{1, 1}, {1, -1}} gives the combinations 1+2 and 1−2.
    for (std::size_t j = 0; j < factors.size(); ++j)
        for (std::size_t i = 0; i < factors[j].size(); ++i) c.Factor.At(j + 1, i + 1) = factors[j][i];
    return c;
}

// Sets the forces of load case i: Mi, Mc, Mj, Nj, Qi, Qj, Myi, -, Myj, Ni.
void SetCase(SteelMemberRec& m, int i, const std::vector<double>& f) {
    // Only the leading components given in f are written; the rest of the case keeps what it held.
    // So a beam can be given six values, and {1e300} further down replaces the Mi of one case
    // alone.
    for (std::size_t k = 0; k < f.size(); ++k) m.Forces.At(static_cast<std::size_t>(i), k + 1) = f[k];
}

// Component k of combination j, both counted from 1, with k in the order of SetCase.
double CF(const DesignForces& d, int j, int k) {
    return d.CombinedForces.At(static_cast<std::size_t>(j), static_cast<std::size_t>(k));
}

// A face moment is the node moment corrected by the end shear times the face distance, case by
// case: Mi is (5 − 3·0.3) + 2 = 6.1 and Mj is (−4 + (−3)·0.2) + 2 = −2.6. Without the correction
// they would be 7 and −2.
TEST(CombineMemberForces, ColumnWithFaceMomentsOnOneLoadCase) {
    SteelCondRec cond = Conditions(2, {{1, 1}});
    // The flag belongs to the load case, not to the combination: case 2 enters the sum with its
    // node moments. Corrected as well, it would bring Mi to 6.4.
    cond.FaceFlag[1] = 1;
    cond.FaceFlag[2] = 0;
    SteelMemberRec m;
    m.SizeFor(2);
    m.ISS = 1;
    m.XA = 0.3;
    m.XB = 0.2;
    SetCase(m, 1, {5, 0, -4, 20, 3, -3, BlankCaseValue, 0, BlankCaseValue, -20});
    SetCase(m, 2, {2, 0, 2, 5, -1, -1, BlankCaseValue, 0, BlankCaseValue, -5});
    const DesignForces d = CombineMemberForces(core::ModelUnits{}, cond, m);
    ASSERT_EQ(d.CombinedForces.Rows(), 2u);
    ASSERT_EQ(d.CombinedForces.Cols(), 11u);
    const double expected[11] = {0, 6.1, 0, -2.6, 25, 2, -4, 0, 0, 0, -25};
    for (int k = 0; k <= 10; ++k) {
        EXPECT_NEAR(CF(d, 1, k), expected[k], 1e-12) << "component " << k;
        // Row 0 and column 0 are there so that indexes can start at 1, and they stay 0. This is
        // why one combination of ten components takes 2 × 11.
        EXPECT_EQ(CF(d, 0, k), 0.0);
    }
    // The node moments carry no face correction.
    EXPECT_NEAR(d.NodeMi[1], 7, 1e-12);
    EXPECT_NEAR(d.NodeMj[1], -2, 1e-12);
}

TEST(CombineMemberForces, BeamNeverGetsAxialForcesOrOrthogonalMoments) {
    SteelCondRec cond = Conditions(1, {{2}, {-1}});
    SteelMemberRec m;
    m.SizeFor(1);
    m.ISS = 0;
    // With both flags and a typed axial force set, ISS 0 alone is left to keep Nj, Ni and the
    // orthogonal moments at 0.
    m.IsN = 1;
    m.IsMy = 1;
    m.AxialCorr[1] = 50;
    SetCase(m, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const DesignForces d = CombineMemberForces(core::ModelUnits{}, cond, m);
    for (int j = 1; j <= 2; ++j) {
        const double f = j == 1 ? 2 : -1;
        const double expected[11] = {0, f * 1, f * 2, f * 3, 0, f * 5, f * 6, 0, 0, 0, 0};
        for (int k = 1; k <= 10; ++k) EXPECT_EQ(CF(d, j, k), expected[k]) << j << "," << k;
    }
}

TEST(CombineMemberForces, TypedAxialForcesReplaceTheAnalysisOnesCaseByCase) {
    SteelCondRec cond = Conditions(2, {{1, 2}});
    SteelMemberRec m;
    m.SizeFor(2);
    m.ISS = 1;
    m.IsN = 1;
    m.AxialCorr[2] = 7;  // case 1 stays blank
    SetCase(m, 1, {0, 0, 0, 20, 0, 0, 0, 0, 0, -20});
    SetCase(m, 2, {0, 0, 0, 5, 0, 0, 0, 0, 0, -5});
    const DesignForces d = CombineMemberForces(core::ModelUnits{}, cond, m);
    // Case 1 is blank and keeps its 20, while case 2 counts the typed 7 in place of 5: 20 + 2·7 =
    // 34. The typed value stands for Nj, and Ni takes it with the sign turned.
    EXPECT_EQ(CF(d, 1, kNj), 20 + 2 * 7);
    EXPECT_EQ(CF(d, 1, kNi), -20 - 2 * 7);
    // Without IsN the typed 7 is left out and the analysis forces count again: 20 + 2·5 = 30.
    m.IsN = 0;
    const DesignForces analysis = CombineMemberForces(core::ModelUnits{}, cond, m);
    EXPECT_EQ(CF(analysis, 1, kNj), 30);
    EXPECT_EQ(CF(analysis, 1, kNi), -30);
}

TEST(CombineMemberForces, SiOutputConvertsTypedValuesOnlyAndBlanksCountAsZero) {
    core::ModelUnits si;
    si.OutputUnits = 1;
    si.UnitFactor = 9.80665;
    SteelCondRec cond = Conditions(2, {{1, 1}});
    SteelMemberRec m;
    m.SizeFor(2);
    m.ISS = 1;
    m.IsN = 1;
    m.IsMy = 1;
    m.AxialCorr[1] = 9.80665;  // 1 t; case 2 blank: its analysis values, not a converted blank
    // Myi and Myj are typed values although they sit among the analysis forces, so they are
    // divided by the unit factor: 19.6133 / 9.80665 = 2. The Nj of 100 gives way to the typed
    // axial force.
    SetCase(m, 1, {3, BlankCaseValue, 0, 100, 0, 0, 19.6133, 0, -9.80665, -100});
    // A blank is a marker and must not enter a sum as a number: Mi is 3 + 0 and Mc is 0 + 1.
    SetCase(m, 2, {BlankCaseValue, 1, 0, 4, 0, 0, BlankCaseValue, 0, BlankCaseValue, -4});
    const DesignForces d = CombineMemberForces(si, cond, m);
    EXPECT_NEAR(CF(d, 1, kNj), 1 + 4, 1e-12);
    EXPECT_NEAR(CF(d, 1, kNi), -1 - 4, 1e-12);
    EXPECT_NEAR(CF(d, 1, kMyi), 2, 1e-12);
    EXPECT_NEAR(CF(d, 1, kMyj), -1, 1e-12);
    EXPECT_EQ(CF(d, 1, kMi), 3);  // analysis forces are never converted
    EXPECT_EQ(CF(d, 1, kMc), 1);
    EXPECT_EQ(CF(d, 1, kMyc), 0);
}

TEST(CombineMemberForces, ShortRecordsRaiseSubscriptErrors) {
    SteelCondRec cond = Conditions(2, {{1, 1}});
    SteelMemberRec m;
    // The member holds one load case and the conditions two, so the sum reaches for a case 2 that
    // the record lacks. That has to raise an error instead of reading past the record.
    m.SizeFor(1);
    try {
        CombineMemberForces(core::ModelUnits{}, cond, m);
        FAIL() << "no error";
    } catch (const korvel::KorvelError& e) {
        EXPECT_EQ(e.Number(), 9);
    }
}

// The curve starts at A, passes −B at the centre and ends at −D. For −4, −6, 20 over a length of 8
// it is M = −1.125·x² + 7·x − 4, which gives 2.9921875 at x = 1.25.
TEST(MomentParabola, PassesThroughTheEndsAndTheCentreOrIsStraight) {
    struct Case {
        double A, B, D, x, M;
    };
    // The cases near the chord lie on both sides of the tolerance: an offset of 0.005 counts as
    // straight and gives 5 at the centre, not 4.995, while 0.5·10 − 4.98 = 0.02 is already a
    // curve.
    const Case cases[] = {
        {-4, -6, 20, 0, -4}, {-4, -6, 20, 4, 6}, {-4, -6, 20, 8, -20}, {-4, -6, 20, 1.25, 2.9921875},
        // centre on the chord (0.5·(A − D) + B = 0.005): a straight line
        {10, -4.995, 0, 4, 5}, {10, -4.995, 0, 8, -0.0},
        // just off the chord: a parabola through −B at the centre
        {10, -4.98, 0, 4, 4.98},
    };
    for (const Case& c : cases) EXPECT_NEAR(MomentParabola(c.A, c.B, c.D, 8, c.x), c.M, 1e-12) << c.B << " " << c.x;
}

// The beam of element 12: ZL 8, joints 1.25 from each end, two load cases
// and the combinations 1+2 and 1−2.
SteelMemberRec JointBeam() {
    SteelMemberRec m;
    m.SizeFor(2);
    m.ElemNo = 12;
    m.ISS = 0;
    m.NN = 1;
    // A beam with NN 1 gets the joint rows only while CHUU is 0; with CHUU 1 the table ends after
    // Qj.
    m.CHUU = 0;
    m.ZL = 8;
    m.GAS1 = 1.25;
    m.GAS2 = 1.25;
    // The combinations come to −4, −6, 20 with shears 7, 11 and to −20, −6, 4 with shears 11, 7.
    // They mirror each other, so in the second column the joint values swap ends, the moments with
    // their signs turned.
    SetCase(m, 1, {-12, -6, 12, 0, 9, 9});
    SetCase(m, 2, {8, 0, 8, 0, -2, 2});
    return m;
}

// At 1.25 from the left the moment parabola gives 2.992 and its slope 7 − 2.25·1.25 = 4.1875. At x
// = 6.75 it gives −8.008, shown as 8.008 because moments at the J end are listed with the sign
// turned. Labels take ten characters and each combination twelve.
const std::vector<std::string> JointBeamTable = {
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
};

TEST(MemberForceTable, BeamWithJointRowsTypedByHand) {
    const SteelCondRec cond = Conditions(2, {{1, 1}, {1, -1}});
    const SteelMemberRec m = JointBeam();
    const DesignForces d = CombineMemberForces(core::ModelUnits{}, cond, m);
    // The joint forces are worked out from the combined forces, so CombineMemberForces has to run
    // first.
    const JointForces joints = JointForcesOf(d, m.ZL, m.GAS1, m.GAS2);
    // The braces hold the element number, ISS, IsMy, CHUU and NN, in that order.
    EXPECT_EQ(MemberForceLines(core::ModelUnits{}, 2, {12, 0, 0, 0, 1}, d.CombinedForces, joints), JointBeamTable);
}

TEST(MemberForceTable, RowsByMemberKindSectionAndFlags) {
    Table2<double> forces(2, 11, 0.0);
    // Each component holds its own number, so a printed value tells which component its row was
    // read from: yMi shows 7 and yMj 9.
    for (int k = 1; k <= 10; ++k) forces.At(1, static_cast<std::size_t>(k)) = k;
    const JointForces joints = NoJointForces(1);
    auto labels = [&](const MemberForceTable& m) {
        std::vector<std::string> out;
        const auto lines = MemberForceLines(core::ModelUnits{}, 1, m, forces, joints);
        // The rows start at index 5, after a blank line, three lines of frame and the case
        // headings. The first three characters are the label without its unit.
        for (std::size_t i = 5; i < lines.size(); ++i) out.push_back(lines[i].substr(0, 3));
        return out;
    };
    using V = std::vector<std::string>;
    const V beam{" Mi", " Mc", " Mj", " Qi", " Qj"};
    EXPECT_EQ(labels({1, 0, 1, 1, 1}), beam);                 // a beam: no axial forces, no yM
    EXPECT_EQ(labels({1, 0, 0, 0, 6}), beam);                 // channel: no joint rows
    EXPECT_EQ(labels({1, 0, 0, 1, 1}), beam);                 // CHUU 1: no joint rows
    EXPECT_EQ(labels({1, 0, 0, 0, 1}), (V{" Mi", " Mc", " Mj", " Qi", " Qj", "jMi", "jMj", "jQi", "jQj"}));
    EXPECT_EQ(labels({1, 1, 0, 0, 1}), (V{" Mi", " Mc", " Mj", " Ni", " Nj", " Qi", " Qj"}));
    EXPECT_EQ(labels({1, 1, 1, 0, 1}), (V{" Mi", " Mc", " Mj", " Ni", " Nj", " Qi", " Qj", "yMi", "yMj"}));
    const auto column = MemberForceLines(core::ModelUnits{}, 1, {7, 1, 1, 0, 3}, forces, joints);
    EXPECT_EQ(column[2], "| ELEM    7 (柱) |");
    EXPECT_EQ(column[8], " Ni(t)         -10.000 ");  // −Ni, so Ni and Nj share a sign
    EXPECT_EQ(column[9], " Nj(t)           4.000 ");
    EXPECT_EQ(column[12], "yMi(t･m)         7.000 ");
    EXPECT_EQ(column[13], "yMj(t･m)         9.000 ");
}

TEST(MemberForceTable, MoreThanTenCombinationsGoToASecondBlock) {
    // 10 is the last count that fits one block and 11 the first that needs a second. With 25 the
    // second block takes all the remaining 15 columns, and no third one follows.
    for (int nEnd : {10, 11, 25}) {
        Table2<double> forces(static_cast<std::size_t>(nEnd) + 1, 11, 0.0);
        for (int j = 1; j <= nEnd; ++j) forces.At(static_cast<std::size_t>(j), kMi) = j;
        const auto lines = MemberForceLines(core::ModelUnits{}, nEnd, {1, 0, 0, 1, 1}, forces, NoJointForces(nEnd));
        std::string header1 = std::string(10, ' '), mi1 = " Mi(t･m)  ";
        for (int j = 1; j <= 10; ++j) {
            // A column stays twelve characters wide: from 10 on, the second digit takes the place
            // of a blank.
            header1 += (j < 10 ? "      CASE " : "      CASE") + std::to_string(j);
            mi1 += (j < 10 ? "       " : "      ") + std::to_string(j) + ".000";
        }
        EXPECT_EQ(lines[4], header1 + " ") << nEnd;
        EXPECT_EQ(lines[5], mi1 + " ") << nEnd;
        if (nEnd == 10) {
            EXPECT_EQ(lines.size(), 10u);
            continue;
        }
        // The first block has 10 lines; a blank line, a heading line and the same five rows make
        // 17. The element frame is not repeated.
        ASSERT_EQ(lines.size(), 17u) << nEnd;
        EXPECT_EQ(lines[10], " ");
        std::string header2 = std::string(10, ' '), mi2 = " Mi(t･m)  ";
        for (int j = 11; j <= nEnd; ++j) {
            header2 += "      CASE" + std::to_string(j);
            mi2 += "      " + std::to_string(j) + ".000";
        }
        EXPECT_EQ(lines[11], header2 + " ") << nEnd;
        EXPECT_EQ(lines[12], mi2 + " ") << nEnd;
    }
}

TEST(MemberForceTable, NegativeZeroAndSiCaptions) {
    Table2<double> forces(2, 11, 0.0);
    // Rounded to three places this would read −0.000, but the table shows no sign on a zero. In SI
    // it is −0.0004·9.80665 = −0.0039 and reads −0.004, so the conversion comes before the
    // rounding.
    forces.At(1, kMi) = -0.0004;
    forces.At(1, kQi) = 2;
    auto lines = MemberForceLines(core::ModelUnits{}, 1, {1, 0, 0, 1, 1}, forces, NoJointForces(1));
    EXPECT_EQ(lines[5], " Mi(t･m)         0.000 ");
    core::ModelUnits si;
    si.OutputUnits = 1;
    si.UnitFactor = 9.80665;
    lines = MemberForceLines(si, 1, {1, 0, 0, 1, 1}, forces, NoJointForces(1));
    EXPECT_EQ(lines[5], " Mi(kN･m)       -0.004 ");
    EXPECT_EQ(lines[8], " Qi(kN)         19.613 ");
}

// KUMI in a work folder of its own.
class CombinedForcesListing : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder, the conditions and the member rows are globals shared with other tests, so
        // they are saved before the first of them is changed.
        m_work = core::AnalysisWorkFolder;
        m_cond = steeltest::TestSteel.SteelCond;
        m_members = steeltest::TestSteel.SteelMembers;
        core::AnalysisWorkFolder = m_dir.Slash();
        steeltest::TestSteel.SteelCond = Conditions(2, {{1, 1}, {1, -1}});
        // Row 0 is a placeholder, since members count from 1; the tests push theirs behind it.
        steeltest::TestSteel.SteelMembers.assign(1, SteelMemberRec{});
    }
    // GoogleTest calls this after a failed assertion too, so a failing test does not hand its
    // folder and members on to the next one.
    void TearDown() override {
        core::AnalysisWorkFolder = m_work;
        steeltest::TestSteel.SteelCond = m_cond;
        steeltest::TestSteel.SteelMembers = m_members;
    }
    std::filesystem::path Kumi() const { return m_dir.path / "KUMI"; }
    steeltest::TempFolder m_dir;
    std::string m_work;
    SteelCondRec m_cond;
    std::vector<SteelMemberRec> m_members;
};

TEST_F(CombinedForcesListing, ReplacesKumiWithTheCombinationTableAndEveryMemberNotSkipped) {
    // The whole file is compared below, so old content that survived, or a listing appended to it,
    // would fail.
    steeltest::WriteBytes(Kumi(), "old\r\n");
    // The skipped member stands before the printed one: skipping has to go on to the next row, not
    // end the listing.
    SteelMemberRec skipped = JointBeam();
    skipped.ElemNo = 99;
    skipped.Skip = 1;
    steeltest::TestSteel.SteelMembers.push_back(skipped);
    steeltest::TestSteel.SteelMembers.push_back(JointBeam());
    PrintSteelCombinedForces(steeltest::TestSteel);
    // These lines come from LoadCombinationLines itself, so their place ahead of the member tables
    // is checked here, not their wording.
    std::vector<std::string> expected = LoadCombinationLines(steeltest::TestSteel.SteelCond, true);
    expected.insert(expected.end(), JointBeamTable.begin(), JointBeamTable.end());
    EXPECT_EQ(steeltest::ReadBytes(Kumi()), steeltest::Cp932Lines(expected));
}

TEST_F(CombinedForcesListing, EveryRowSkippedLeavesTheCombinationTableAlone) {
    SteelMemberRec m = JointBeam();
    m.Skip = 1;
    steeltest::TestSteel.SteelMembers.push_back(m);
    PrintSteelCombinedForces(steeltest::TestSteel);
    // The comparison is exact, so a skipped member may not leave even a blank line.
    EXPECT_EQ(steeltest::ReadBytes(Kumi()), steeltest::Cp932Lines(LoadCombinationLines(steeltest::TestSteel.SteelCond, true)));
}

// A force beyond reason: the member's error block takes the place of its
// table, the next member's table follows.
TEST_F(CombinedForcesListing, AForceBeyondReasonGivesTheErrorBlockInsteadOfTheTable) {
    SteelMemberRec huge = JointBeam();
    huge.ElemNo = 8;
    // This replaces the Mi of case 2 alone. In −12 + 1e300 the −12 is lost to double precision, so
    // the block shows 1E+300. Combination 2 is beyond the limit as well, but only the first force
    // found is named.
    SetCase(huge, 2, {1e300});
    steeltest::TestSteel.SteelMembers.push_back(huge);
    steeltest::TestSteel.SteelMembers.push_back(JointBeam());
    PrintSteelCombinedForces(steeltest::TestSteel);
    std::vector<std::string> expected = LoadCombinationLines(steeltest::TestSteel.SteelCond, true);
    const std::string rule = " " + std::string(74, '#');
    expected.insert(expected.end(), {" ", rule, "   部材番号 8 の断面算定中にエラーが発生しました。",
                                     "   数値でないか、絶対値が100000以上です.", "   Mi CASE1 = 1E+300", rule, " "});
    expected.insert(expected.end(), JointBeamTable.begin(), JointBeamTable.end());
    EXPECT_EQ(steeltest::ReadBytes(Kumi()), steeltest::Cp932Lines(expected));
}

TEST(MemberForceTable, FirstForceBeyondTheLimitAsTheTableShowsIt) {
    // A NaN compares false with every limit, so a plain test of size would let it through; it has
    // to be reported as "?".
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> case1;  // Mi, Mc, Mj, Nj, Qi, Qj, Myi, -, Myj, Ni of a column, factor 1
        std::string detail;         // empty: every force holds
    };
    // The limit itself is already too much: 99999.99 holds with either sign, 100000 does not.
    const Case cases[] = {
        {"all below", {99999.99, -99999.99, 0, -99999.99, 0, 0, 0, 0, 0, 99999.99}, ""},
        {"Ni is shown with its sign turned", {0, 0, 0, 0, 0, 0, 0, 0, 0, 100000}, "Ni CASE1 = -100000"},
        {"no number", {0, nan}, "Mc CASE1 = ?"},
        {"table order: Mj before Nj", {0, 0, -1e20, 1e20}, "Mj CASE1 = -1E+20"},
        {"orthogonal moment", {0, 0, 0, 0, 0, 0, 0, 0, 2e5}, "yMj CASE1 = 200000"},
    };
    for (const auto& c : cases) {
        SteelMemberRec m;
        m.SizeFor(1);
        m.ISS = 1;
        // IsMy brings the yM rows into the table, which the last case needs.
        m.IsMy = 1;
        SetCase(m, 1, c.case1);
        const SteelCondRec cond = Conditions(1, {{1}});
        const DesignForces d = CombineMemberForces(core::ModelUnits{}, cond, m);
        const auto beyond = FirstForceBeyondLimit(1, {1, 1, 1, 1, 1}, d.CombinedForces, NoJointForces(1));
        // No force beyond the limit gives an empty optional, which is compared as the empty
        // detail.
        EXPECT_EQ(beyond.value_or(""), c.detail) << c.name;
    }
}

TEST_F(CombinedForcesListing, JointRowsAreZeroForAMemberWithoutLength) {
    SteelMemberRec m = JointBeam();
    // The joints keep their 1.25 m while the length is 0, so dividing by the length would give inf
    // or nan in the joint rows.
    m.ZL = 0;
    steeltest::TestSteel.SteelMembers.push_back(m);
    PrintSteelCombinedForces(steeltest::TestSteel);
    const std::string bytes = steeltest::ReadBytes(Kumi());
    // \xA5 is the CP932 byte of the half-width middle dot. The m after it is no hex digit, so the
    // escape ends there.
    EXPECT_NE(bytes.find("jMi(t\xA5m)         0.000       0.000 \r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("nan"), std::string::npos);
    EXPECT_EQ(bytes.find("inf"), std::string::npos);
}

}  // namespace

}  // namespace member_forces_test
