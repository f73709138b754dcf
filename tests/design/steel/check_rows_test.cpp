// The check rows of a position: which rows, in which order, with which row
// group and segment number; the governing row and the text store.
#include <gtest/gtest.h>

#include <cmath>

#include "core/model.h"
#include "design/steel/check_rows.h"
#include "design/steel/steel_records.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace check_rows_test {

using namespace korvel::steel;
namespace core = korvel::core;

namespace {

// Two parallel lists with one entry per checked row, so that a single vector comparison covers the
// number of rows, their order and their values.
struct Rows {
    std::vector<int> groups, segments;
};

// Copies group and segment in the order in which PositionRows holds them. The list belongs to the
// position checked last, so call this after the CheckPosition whose rows are wanted.
Rows RowsOf(const SteelMemberCheck& c) {
    Rows r;
    for (const CheckedRow& row : c.PositionRows) {
        r.groups.push_back(row.group);
        r.segments.push_back(row.segment);
    }
    return r;
}

// A member of one combination with hand-set section values (cm units),
// F 2.4, E 2100, older rules (no table lookups).
SteelMemberCheck Member(int NN, int ISS, int CHUU, int KWELD) {
    SteelMemberCheck c;
    c.NN = static_cast<std::int16_t>(NN);
    c.ISS = static_cast<std::int16_t>(ISS);
    c.CHUU = static_cast<std::int16_t>(CHUU);
    c.KWELD = static_cast<std::int16_t>(KWELD);
    // One combination. Combination numbers start at 1, which is why the force tables below get two
    // rows and row 0 stays zero.
    c.NEND = 1;
    c.IWELD = 1;
    c.ZL = 8;
    c.GAS1 = c.GAS2 = 1.25;
    c.E = 2100;
    c.G = 810;
    c.F = 2.4;
    c.NA[1] = c.NA[2] = c.NA[3] = 400;
    c.NB[1] = c.NB[2] = c.NB[3] = 200;
    c.XC[1] = c.XC[2] = c.XC[3] = 8;
    c.XD[1] = c.XD[2] = c.XD[3] = 13;
    SectionValues& s = c.Section;
    s.A = 100;
    s.As = 30;
    s.Asy = 50;
    // Moduli of 100 let a moment in t·m be read straight off as a stress: Mi = 3 gives 300/100 =
    // 3.
    s.Zx = 100;
    s.Zy = 100;
    s.ix = 16;
    s.iy = 4.5;
    s.Be = 200;
    s.iT = 5;
    // The flange modulus 80 and ZxPrime 90 differ from Zx 100, so the ratio of a weld row shows
    // which modulus divided the moment.
    s.Zf = 80;
    s.ZxPrime = 90;
    s.AsPrime = 25;
    s.APrime = 95;
    s.ZjFactor = 0.8;
    c.Forces.CombinedForces.Resize(2, 11, 0.0);
    c.Forces.NodeMi.assign(2, 0.0);
    c.Forces.NodeMj.assign(2, 0.0);
    c.Joints = NoJointForces(1);
    return c;
}

// Sets force k of combination 1. The end moments are held twice, as combined forces and as node
// moments; writing both here keeps them equal. The member must come from Member, which sizes these
// tables first.
void SetForce(SteelMemberCheck& c, int k, double v) {
    c.Forces.CombinedForces.At(1, static_cast<std::size_t>(k)) = v;
    if (k == kMi) c.Forces.NodeMi[1] = v;
    if (k == kMj) c.Forces.NodeMj[1] = v;
}

// Adds no set-up of its own: each test builds its members with Member, so nothing carries over
// between tests.
class CheckRows : public ::testing::Test {};

}  // namespace

TEST_F(CheckRows, RowsGroupsAndSegmentsByTypePositionAndWeld) {
    struct Case {
        const char* what;
        // p is the position whose rows are compared: 1 the left end, 2 the centre, 3 the right
        // end.
        int NN, ISS, CHUU, KWELD, KOB, p;
        double Nj, Ni;  // axial forces of the combination (columns)
        std::vector<int> groups, segments;
    };
    // Group 2 marks the weld rows: the beam's left end has {0, 0, 2, 1, 1} when welded and {0, 0,
    // 1, 1} without a weld. Two bracing beams make three segments; the left end belongs to segment
    // 1 and the right end to segment 3. The beam of one position lists four stress rows for
    // segment 1, then four for segment 2, while its later rows alternate between the segments.
    const Case cases[] = {
        {"beam left end", 1, 0, 0, 1, 0, 1, 0, 0, {0, 0, 2, 1, 1}, {1, 1, 1, 1, 1}},
        {"beam centre", 1, 0, 0, 1, 0, 2, 0, 0, {0, 0, 1}, {1, 1, 1}},
        {"beam right end", 1, 0, 0, 1, 0, 3, 0, 0, {0, 0, 2, 1, 1}, {1, 1, 1, 1, 1}},
        {"beam left end, no weld", 1, 0, 0, 4, 0, 1, 0, 0, {0, 0, 1, 1}, {1, 1, 1, 1}},
        {"beam left end, right weld", 6, 0, 0, 3, 0, 1, 0, 0, {0, 0, 1, 1}, {1, 1, 1, 1}},
        {"beam centre, two bracing beams", 1, 0, 0, 1, 2, 2, 0, 0, {0, 0, 0, 0, 0, 1}, {1, 1, 2, 3, 3, 3}},
        {"beam right end, two bracing beams", 1, 0, 0, 1, 2, 3, 0, 0, {0, 0, 2, 1, 1}, {3, 3, 3, 3, 3}},
        {"beam of one position", 1, 0, 1, 1, 1, 1, 0, 0,
         {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 1, 1, 1, 1}, {1, 1, 1, 1, 2, 2, 2, 2, 1, 2, 1, 2, 1, 2}},
        {"column, compression and tension", 1, 1, 1, 2, 0, 1, -10, -10, {0, 0, 0, 2, 1, 1, 1, 1},
         {1, 1, 1, 1, 1, 1, 1, 1}},
        {"pipe column, left weld", 2, 1, 1, 2, 0, 1, -10, 10, {0, 0, 2, 1, 1}, {1, 1, 1, 1, 1}},
        {"box, both welds", 3, 1, 1, 1, 0, 1, 5, -5, {0, 0, 2, 2, 1, 1}, {1, 1, 1, 1, 1, 1}},
        {"weak box: never welded", 5, 1, 1, 1, 0, 1, 0, 0, {0, 0, 1, 1}, {1, 1, 1, 1}},
        {"weak H beam", 4, 0, 0, 1, 0, 1, 0, 0, {0, 0, 0, 0, 2, 2, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"angle beam of CHUU 0: segment rows", 8, 0, 0, 1, 0, 1, 0, 0, {0, 0, 0, 0, 1, 1}, {1, 1, 1, 1, 1, 1}},
        {"weak angle column", 9, 1, 1, 1, 0, 1, -5, -5, {0, 0, 0, 1, 1}, {1, 1, 1, 1, 1}},
        {"angle column in compression at both ends", 8, 1, 1, 1, 0, 1, -5, 5, {0, 0, 1, 1}, {1, 1, 1, 1}},
    };
    for (const Case& x : cases) {
        SteelMemberCheck c = Member(x.NN, x.ISS, x.CHUU, x.KWELD);
        c.KOB = static_cast<std::int16_t>(x.KOB);
        // Moments and shears are the same for all cases, so differences in the rows come from the
        // type, position, weld, bracing and axial forces of the table.
        SetForce(c, kMi, 3);
        SetForce(c, kMc, -1);
        SetForce(c, kMj, 2);
        SetForce(c, kQi, 1);
        SetForce(c, kQj, 1);
        SetForce(c, kNj, x.Nj);
        SetForce(c, kNi, x.Ni);
        // Positions are checked in order up to p. The expected lists hold the rows of p alone, so
        // each CheckPosition has to start PositionRows afresh instead of adding to it.
        for (int p = 1; p <= x.p; ++p) CheckPosition(c, p);
        const Rows rows = RowsOf(c);
        EXPECT_EQ(rows.groups, x.groups) << x.what;
        EXPECT_EQ(rows.segments, x.segments) << x.what;
    }
}

TEST_F(CheckRows, PipeMomentsWeldsAndWeldFactors) {
    // Mi 3, Myi 4 against Mc 5, Myc 0: equal measures keep the I end.
    SteelMemberCheck c = Member(2, 1, 1, 1);
    SetForce(c, kMi, 3);
    SetForce(c, kMyi, 4);
    SetForce(c, kMc, 5);
    CheckPosition(c, 1);
    const std::string& first = c.CaseTexts.CaseText(1, 1);
    EXPECT_NE(first.find("300.000/100.0=3.000"), std::string::npos) << first;
    EXPECT_NE(first.find("400.000/100.0=4.000"), std::string::npos) << first;
    // Stress rows: √(3² + 4²)/F; the left weld: σwx 3 and σwy 4 give 5 over 0.9·F.
    ASSERT_GE(c.PositionRows.size(), 3u);
    EXPECT_NEAR(c.PositionRows[0].ratio, 5 / 2.4, 1e-12);
    // 5 / 2.16 = 2.315 is above the stress row's 5 / 2.4 = 2.083, which is why the weld row
    // governs below.
    EXPECT_NEAR(c.PositionRows[2].ratio, 5 / (0.9 * 2.4), 1e-12);
    EXPECT_EQ(c.Governing.GoverningKind, kWeldRow);
    // No weld: the end equivalent stresses use 1.0 although IWELD is 1.
    c = Member(2, 1, 1, 4);
    // Shear at the left end only, and no moments: σs = 6/30 = 0.2, and √3·0.2/2.4 = 0.144 in the
    // left end row.
    SetForce(c, kQi, 6);
    CheckPosition(c, 1);
    ASSERT_EQ(c.PositionRows.size(), 4u);
    EXPECT_NEAR(c.PositionRows[2].ratio, std::sqrt(3.0) * 6 / 30 / 2.4, 1e-12);
    // Left weld only: the left end row takes 0.9, the right one 1.0.
    c = Member(2, 1, 1, 2);
    SetForce(c, kQi, 6);
    SetForce(c, kQj, 6);
    CheckPosition(c, 1);
    ASSERT_EQ(c.PositionRows.size(), 5u);
    // With the factor 0.9 the ratio is 0.346/2.16 = 0.160; the unwelded right end has 0.346/2.4 =
    // 0.144 under the same shear.
    EXPECT_NEAR(c.PositionRows[3].ratio, std::sqrt(3.0) * 6 / 30 / (0.9 * 2.4), 1e-12);
    EXPECT_NEAR(c.PositionRows[4].ratio, std::sqrt(3.0) * 6 / 30 / 2.4, 1e-12);
}

TEST_F(CheckRows, FlangeModulusForBeamWeldsOnly) {
    for (int ISS : {0, 1}) {
        SteelMemberCheck c = Member(1, ISS, 1, 2);
        c.KWEB = 1;
        SetForce(c, kMi, 1.8);
        CheckPosition(c, 1);
        double weld = 0;
        for (const CheckedRow& r : c.PositionRows)
            if (r.group == kWeldRow) weld = r.ratio;
        // The beam (ISS 0) divides by Zf: 180/80/2.16 = 1.042. The column (ISS 1) divides by
        // ZxPrime: 180/90/2.16 = 0.926. As weld starts at 0, a missing weld row fails the
        // comparison too.
        const double Zw = ISS == 0 ? 80 : 90;
        EXPECT_NEAR(weld, 180 / Zw / (0.9 * 2.4), 1e-12) << ISS;
    }
}

TEST_F(CheckRows, TiesAndTinyRatiosDoNotGovern) {
    SteelMemberCheck c = Member(2, 1, 1, 1);
    // A row must exceed the governing ratio by more than 0.000001 to replace it. The governing
    // ratio starts at 0, so 0.0000009 changes nothing.
    CollectRow(c, 1, 0.0000009, "tiny\r\n", kStressRow, std::nullopt);
    EXPECT_EQ(c.Governing.GoverningRatio, 0);
    EXPECT_EQ(c.Governing.GoverningText, "");
    CollectRow(c, 1, 0.5, "a\r\n", kStressRow, std::nullopt);
    // 0.500001 lies just 0.000001 above the first row and counts as a tie, which the earlier row
    // wins. The next ratio, 0.0000011 above it, takes over together with its case, text and group.
    CollectRow(c, 2, 0.500001, "b\r\n", kWeldRow, std::nullopt);
    EXPECT_EQ(c.Governing.GoverningText, "a\r\n");
    EXPECT_EQ(c.Governing.GoverningCase, 1);
    CollectRow(c, 2, 0.5000011, "c\r\n", kShearRow, 1);
    EXPECT_EQ(c.Governing.GoverningText, "c\r\n");
    EXPECT_EQ(c.Governing.GoverningCase, 2);
    EXPECT_EQ(c.Governing.GoverningKind, kShearRow);
    // A position with no row above 0.000001 reports case 1, ratio 0, group 0.
    c = Member(2, 1, 1, 4);
    CheckPosition(c, 1);
    EXPECT_EQ(c.Governing.GoverningRatio, 0);
    EXPECT_EQ(c.Governing.GoverningCase, 1);
    EXPECT_EQ(c.Governing.GoverningKind, 0);
    EXPECT_EQ(c.Governing.GoverningText, "");
}

TEST_F(CheckRows, TextsOfEveryPositionStayInTheStore) {
    SteelMemberCheck c = Member(1, 0, 0, 1);
    SetForce(c, kMi, 3);
    SetForce(c, kMj, 2);
    SetForce(c, kQi, 1);
    CheckPosition(c, 1);
    // The number of texts after the left end; a larger number at the end proves that later
    // positions add to the store and do not replace it.
    const int afterLeft = c.CaseTexts.CaseTextCount(1);
    CheckPosition(c, 2);
    CheckPosition(c, 3);
    EXPECT_GT(c.CaseTexts.CaseTextCount(1), afterLeft);
    // Text 1 is still the one from Mi = 3 at the left end, although two more positions were
    // checked since.
    EXPECT_NE(c.CaseTexts.CaseText(1, 1).find("300.000/100.0=3.000"), std::string::npos);
    // The right end's block still lists the left end's texts under all-case print.
    c.AllCasePrint = -1;
    const std::vector<std::string> lines = SteelResultLines(PositionResult(c, 3));
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.CaseTexts.CaseText(1, 1)), lines.end());
}

}  // namespace check_rows_test
