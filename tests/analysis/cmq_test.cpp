// Fixed-end forces of member loads: every load type as its table gives it, the
// textbook fixed-end moments, end releases, load directions and orientation.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/shared/member_load_cmq.h"
#include "platform/error.h"

using namespace korvel::analysis;

namespace {

// A horizontal element from (0, 0) to (l, 0), both ends rigid, member axes.
MemberLoadInput Horizontal(double l, int type, double P, double a)
{
    // The Y coordinates, end conditions and MG are left unset, so the tests rely on their defaults
    // meaning a level element, rigid ends and member axes.
    MemberLoadInput in;
    in.XI = 0.0;
    in.XJ = l;
    in.Length = l;
    // Must not be 0: a zero P2 takes away both end moments, as if the ends were pinned.
    in.P2 = 1.0;
    in.LoadType = type;
    in.P = P;
    // What Ly means depends on the type: the distance of a point load from I (1), the loaded
    // length at mid-span (14) or at each end (15), or a factor whose product with P is the peak
    // intensity (16 to 18).
    in.Ly = a;
    return in;
}

}  // namespace

// Each row writes out the closed formulas for a load along +y, so a positive P gives a negative Ci
// and a positive Cj.
TEST(MemberLoadCmq, EveryLoadTypeGivesItsTableValues)
{
    const double P = 2.0, a = 1.5, l = 6.0;
    const double l2 = l * l, l3 = l2 * l;
    // Mo is the centre moment and Qi, Qj the shears of the simply supported beam, before any end
    // moment acts. Types 16 and 17 keep their decimal constants, since 1/30 would fail
    // EXPECT_DOUBLE_EQ.
    struct Row { int type; double Ci, Cj, Mo, Qi, Qj; } rows[] = {
        {0, -P * l2 / 12, P * l2 / 12, -P * l2 / 8, -P * l / 2, -P * l / 2},
        {1, -P * a * (l - a) * (l - a) / l2, P * a * a * (l - a) / l2, -0.5 * P * a, -P * (l - a) / l, -P * a / l},
        {2, -P * a * (l - a) / l, P * a * (l - a) / l, -P * a, -P, -P},
        {10, -P * (l2 * a / 24 - a * a * a / 48 + a * a * a * a / (192 * l)),
         P * (l2 * a / 24 - a * a * a / 48 + a * a * a * a / (192 * l)), -P * (l2 * a / 16 - a * a * a / 48),
         -P * (l * a / 4 - a * a / 8), -P * (l * a / 4 - a * a / 8)},
        {11, -P * (l2 * a / 32 + 5 * l3 / 1536), P * (l2 * a / 32 + 5 * l3 / 1536), -P * a * l2 / 16,
         -P * (l2 / 32 + l * a / 8), -P * (l2 / 32 + l * a / 8)},
        {12, -P * (l2 * a / 27 + 5 * l3 / 5184), P * (l2 * a / 27 + 5 * l3 / 5184), -P * (l2 * a / 18 + l3 / 648),
         -P * (l2 / 72 + l * a / 6), -P * (l2 / 72 + l * a / 6)},
        {13, -P * (5 * a * l2 / 128 + 5 * l3 / 12288), P * (5 * a * l2 / 128 + 5 * l3 / 12288), -P * a * l2 / 16,
         -P * (l2 / 128 + 3 * a * l / 16), -P * (l2 / 128 + 3 * a * l / 16)},
        {14, -P * a * (3 * l2 - a * a) / (24 * l), P * a * (3 * l2 - a * a) / (24 * l), -0.25 * P * a * (l - 0.5 * a),
         -0.5 * P * a, -0.5 * P * a},
        {15, -P * a * a * (3 * l - 2 * a) / (6 * l), P * a * a * (3 * l - 2 * a) / (6 * l), -0.5 * P * a * a, -P * a,
         -P * a},
        {16, -0.0333333 * P * a * l2, 0.05 * P * a * l2, -P * a * l2 / 16, -P * a * l / 6, -P * a * l / 3},
        {17, -0.05 * P * a * l2, 0.033333 * P * a * l2, -P * a * l2 / 16, -P * a * l / 3, -P * a * l / 6},
        {18, -5 * P * a * l2 / 96, 5 * P * a * l2 / 96, -P * a * l2 / 12, -0.25 * P * a * l, -0.25 * P * a * l},
    };
    for (const Row& r : rows) {
        // Every row gets the same a, type 0 too, whose formulas do not contain it: a uniform load
        // must ignore Ly.
        const MemberLoadCmq m = CalcMemberLoadCMQ(Horizontal(l, r.type, P, a));
        // With both ends rigid the final shears carry the moment term (Ci + Cj)/L.
        const double shift = (r.Ci + r.Cj) / l;
        EXPECT_DOUBLE_EQ(m.Ci, r.Ci) << "type " << r.type;
        EXPECT_DOUBLE_EQ(m.Cj, r.Cj) << "type " << r.type;
        EXPECT_DOUBLE_EQ(m.Mo, r.Mo) << "type " << r.type;
        EXPECT_NEAR(m.Qi, r.Qi + shift, 1e-14) << "type " << r.type;
        EXPECT_NEAR(m.Qj, r.Qj - shift, 1e-14) << "type " << r.type;
        EXPECT_EQ(m.Ni, 0.0);
        EXPECT_EQ(m.Nj, 0.0);
    }
}

TEST(MemberLoadCmq, TextbookFixedEndMomentsAgreeWithinOneHundredThousandth)
{
    const double w = 3.0, l = 5.0;
    // P and a are chosen so that the peak intensity is w: types 16 to 18 take P * a = (w / 2) * 2,
    // and type 10 takes P as the slope of ramps a / 2 = 1 m long. fixedI, fixedJ and centre are
    // magnitudes; the signs are applied in the checks.
    struct Row { const char* what; int type; double P, a, fixedI, fixedJ, centre; } rows[] = {
        {"uniform", 0, w, 0.0, w * l * l / 12, w * l * l / 12, w * l * l / 8},
        {"point at 2 m", 1, w, 2.0, w * 2 * 9 / 25.0, w * 4 * 3 / 25.0, w * 2 * 3 / 5.0 * 2.5 / 3.0},
        {"two symmetric points at 1.5 m", 2, w, 1.5, w * 1.5 * 3.5 / 5.0, w * 1.5 * 3.5 / 5.0, w * 1.5},
        {"trapezoid ramps 1 m to w", 10, w / 1.0, 2.0, w * l * l / 12 * (1 - 2 * 0.04 + 0.008),
         w * l * l / 12 * (1 - 2 * 0.04 + 0.008), w * l * l / 8 - w * 1.0 / 6.0 * 1.0},
        {"uniform over central 2 m", 14, w, 2.0, w * 2 * (3 * 25 - 4) / (24 * 5.0), w * 2 * (3 * 25 - 4) / (24 * 5.0),
         w * 2 / 2 * 2.5 - w * 1.0 * 0.5},
        {"uniform over 1 m at each end", 15, w, 1.0, w * 1 * (15 - 2) / 30.0, w * 1 * (15 - 2) / 30.0, w * 1 * 1 / 2.0},
        {"triangle rising to J", 16, w / 2.0, 2.0, w * l * l / 30, w * l * l / 20, w * l * l / 16},
        {"triangle falling to J", 17, w / 2.0, 2.0, w * l * l / 20, w * l * l / 30, w * l * l / 16},
        {"symmetric triangle", 18, w / 2.0, 2.0, 5 * w * l * l / 96, 5 * w * l * l / 96, w * l * l / 12},
        {"one central point", 1, w, 0.0, w * l / 8, w * l / 8, w * l / 4},
        {"three points at the quarters", 3, w, 0.0, 5 * w * l / 16, 5 * w * l / 16, w * l / 2},
    };
    // The program's constant 0.033333 of type 17 lies 1e-5 (relative) below 1/30.
    const auto near = [](double value, double textbook) {
        // The tolerance is relative and only just above that 1e-5, which leaves a little room for
        // rounding. An expected value of 0 would demand exact equality.
        return std::fabs(value - textbook) <= 1.0001e-5 * std::fabs(textbook);
    };
    for (const Row& r : rows) {
        const MemberLoadCmq m = CalcMemberLoadCMQ(Horizontal(l, r.type, -r.P, r.a));
        // A downward load: the I end turns clockwise held (Ci > 0), sagging at mid-span.
        EXPECT_TRUE(near(m.Ci, r.fixedI)) << r.what << ": " << m.Ci << " vs " << r.fixedI;
        EXPECT_TRUE(near(m.Cj, -r.fixedJ)) << r.what << ": " << m.Cj << " vs " << -r.fixedJ;
        EXPECT_TRUE(near(m.Mo, r.centre)) << r.what << ": " << m.Mo << " vs " << r.centre;
    }
}

TEST(MemberLoadCmq, UniformLoadOnSixMetresWithAndWithoutAPinAtI)
{
    MemberLoadInput in = Horizontal(6.0, 0, -1.0, 0.0);
    MemberLoadCmq m = CalcMemberLoadCMQ(in);
    EXPECT_DOUBLE_EQ(m.Ci, 3.0);
    EXPECT_DOUBLE_EQ(m.Cj, -3.0);
    // This is w * l * l / 8 of the simple beam; the end moments are not taken off, which would
    // leave 1.5.
    EXPECT_DOUBLE_EQ(m.Mo, 4.5);
    EXPECT_DOUBLE_EQ(m.Qi, 3.0);
    EXPECT_DOUBLE_EQ(m.Qj, 3.0);
    EXPECT_EQ(m.Ni, 0.0);
    EXPECT_EQ(m.Nj, 0.0);

    in.EndCondI = 1;
    m = CalcMemberLoadCMQ(in);
    EXPECT_DOUBLE_EQ(m.Ci, 0.0);
    EXPECT_DOUBLE_EQ(m.Cj, -4.5);
    EXPECT_DOUBLE_EQ(m.Qi, 2.25);
    EXPECT_DOUBLE_EQ(m.Qj, 3.75);

    in.EndCondI = 0;
    in.EndCondJ = 1;
    m = CalcMemberLoadCMQ(in);
    EXPECT_DOUBLE_EQ(m.Ci, 4.5);
    EXPECT_DOUBLE_EQ(m.Cj, 0.0);
    EXPECT_DOUBLE_EQ(m.Qi, 3.75);
    EXPECT_DOUBLE_EQ(m.Qj, 2.25);
}

TEST(MemberLoadCmq, NoEndMomentsWhenBothEndsArePinnedOrTheSecondSectionValueIsZero)
{
    MemberLoadInput pinned = Horizontal(6.0, 0, -1.0, 0.0);
    pinned.EndCondI = 1;
    pinned.EndCondJ = 1;
    MemberLoadInput noP2 = Horizontal(6.0, 0, -1.0, 0.0);
    // The end conditions stay rigid here, so P2 alone removes the end moments. Shears and centre
    // moment are those of the simple beam in both cases.
    noP2.P2 = 0.0;
    for (const MemberLoadInput& in : {pinned, noP2}) {
        const MemberLoadCmq m = CalcMemberLoadCMQ(in);
        EXPECT_EQ(m.Ci, 0.0);
        EXPECT_EQ(m.Cj, 0.0);
        EXPECT_DOUBLE_EQ(m.Qi, 3.0);
        EXPECT_DOUBLE_EQ(m.Qj, 3.0);
        EXPECT_DOUBLE_EQ(m.Mo, 4.5);
    }
}

TEST(MemberLoadCmq, ZeroLengthGivesAllZeroWhateverTheLoad)
{
    MemberLoadInput in = Horizontal(0.0, 0, -5.0, 0.0);
    in.XJ = 0.0;
    // The shears' moment term divides by the length, and 0 / 0 would give a NaN, which fails each
    // of these comparisons.
    const MemberLoadCmq m = CalcMemberLoadCMQ(in);
    EXPECT_EQ(m.Ci, 0.0);
    EXPECT_EQ(m.Cj, 0.0);
    EXPECT_EQ(m.Mo, 0.0);
    EXPECT_EQ(m.Qi, 0.0);
    EXPECT_EQ(m.Qj, 0.0);
    EXPECT_EQ(m.Ni, 0.0);
    EXPECT_EQ(m.Nj, 0.0);
}

TEST(MemberLoadCmq, ZeroPositionValueGivesEqualPointLoads)
{
    const double P = 2.0, l = 6.0;
    // Ly = 0 does not put the load on node I, where Ci would be 0; it stands for equal spacing,
    // here one load at mid-span.
    MemberLoadCmq one = CalcMemberLoadCMQ(Horizontal(l, 1, P, 0.0));
    EXPECT_DOUBLE_EQ(one.Ci, -P * l / 8);
    EXPECT_DOUBLE_EQ(one.Mo, -P * l / 4);
    EXPECT_DOUBLE_EQ(one.Qi, -P / 2);
    EXPECT_DOUBLE_EQ(one.Qj, -P / 2);
    // n equal loads divide the span into k = n + 1 parts, with end moments (k * k - 1) * P * l /
    // (12 * k). Two loads give k = 3 and 8 / 36 = 2 / 9 of P * l.
    MemberLoadCmq two = CalcMemberLoadCMQ(Horizontal(l, 2, P, 0.0));
    EXPECT_DOUBLE_EQ(two.Mo, -P * l / 3);
    EXPECT_DOUBLE_EQ(two.Ci, -2 * P * l / 9);
    // Type 12 without its value is twelve equal loads: k = 13.
    MemberLoadCmq twelve = CalcMemberLoadCMQ(Horizontal(l, 12, P, 0.0));
    EXPECT_DOUBLE_EQ(twelve.Ci, ((169.0 - 1) * (-P * l) / 12) / 13);
    EXPECT_DOUBLE_EQ(twelve.Mo, ((169.0 - 1) * (-P * l) / 8) / 13);
    EXPECT_DOUBLE_EQ(twelve.Qi, -6 * P);
}

TEST(MemberLoadCmq, GlobalVerticalLoadOnAnInclinedMemberUsesTheHorizontalProjection)
{
    // From (0, 0) to (3, 4): L = 5, c = 0.6, s = 0.8, projected length 3.
    MemberLoadInput in;
    in.XJ = 3.0;
    in.YJ = 4.0;
    in.Length = 5.0;
    in.P2 = 1.0;
    in.LoadType = 0;
    in.P = -2.0;
    // MG = 1 makes P a vertical load per metre of horizontal projection, so the total is 2 * 3 =
    // 6, not 2 * 5.
    in.MG = 1;
    const MemberLoadCmq m = CalcMemberLoadCMQ(in);
    // The projected length is squared, not L. The same follows along the member: the load across
    // it is 2 * 0.6 * 0.6 = 0.72 per metre, and 0.72 * 25 / 12 = 1.5.
    const double Ci = 2.0 * 9 / 12;
    EXPECT_DOUBLE_EQ(m.Ci, Ci);
    EXPECT_DOUBLE_EQ(m.Cj, -Ci);
    EXPECT_DOUBLE_EQ(m.Mo, 2.0 * 9 / 8);
    // Each end carries an upward reaction of 3, resolved on the member axes: 0.8 * 3 along x and
    // 0.6 * 3 along y.
    EXPECT_DOUBLE_EQ(m.Ni, 0.8 * 3.0);
    EXPECT_DOUBLE_EQ(m.Nj, 0.8 * 3.0);
    EXPECT_DOUBLE_EQ(m.Qi, 0.6 * 3.0);
    EXPECT_DOUBLE_EQ(m.Qj, 0.6 * 3.0);
}

TEST(MemberLoadCmq, GlobalVerticalTriangleOnAReversedMemberIsExchanged)
{
    // Node J left of node I: the triangle still rises towards the larger X.
    MemberLoadInput in;
    in.XI = 4.0;
    in.XJ = 0.0;
    in.Length = 4.0;
    in.P2 = 1.0;
    in.LoadType = 16;
    in.P = 1.0;
    in.Ly = 1.0;
    in.MG = 1;
    const MemberLoadCmq m = CalcMemberLoadCMQ(in);
    const double l2 = 16.0;
    const double tableCi = -0.0333333 * l2, tableCj = 0.05 * l2;
    const double tableQi = -4.0 / 6, tableQj = -4.0 / 3;
    EXPECT_DOUBLE_EQ(m.Ci, tableCj);
    EXPECT_DOUBLE_EQ(m.Cj, tableCi);
    EXPECT_DOUBLE_EQ(m.Mo, -l2 / 16);
    // c = −1: the simple-beam shears change sign along the member's y axis.
    EXPECT_NEAR(m.Qi, -tableQj + (tableCj + tableCi) / 4.0, 1e-14);
    EXPECT_NEAR(m.Qj, -tableQi - (tableCj + tableCi) / 4.0, 1e-14);
}

TEST(MemberLoadCmq, GlobalHorizontalLoadOnAColumn)
{
    // Column from (0, 0) up to (0, 3); +X load of 2 t/m: member y is −X.
    MemberLoadInput in;
    in.YJ = 3.0;
    in.Length = 3.0;
    in.P2 = 1.0;
    in.LoadType = 0;
    in.P = 2.0;
    in.MG = 2;
    const MemberLoadCmq m = CalcMemberLoadCMQ(in);
    // The load acts against member y, so the signs are those of a downward load on a level beam:
    // Ci > 0, Cj < 0.
    EXPECT_DOUBLE_EQ(m.Ci, 2.0 * 9 / 12);
    EXPECT_DOUBLE_EQ(m.Cj, -2.0 * 9 / 12);
    EXPECT_DOUBLE_EQ(m.Mo, 2.0 * 9 / 8);
    EXPECT_DOUBLE_EQ(m.Qi, 3.0);
    EXPECT_DOUBLE_EQ(m.Qj, 3.0);
    EXPECT_DOUBLE_EQ(m.Ni, 0.0);

    // The same column drawn from the top down (node J below node I): member y
    // is now +X, so the load acts along +y, as a member-axes load of +2 t/m.
    MemberLoadInput down = in;
    down.YI = 3.0;
    down.YJ = 0.0;
    const MemberLoadCmq d = CalcMemberLoadCMQ(down);
    // This reference has Ci = -1.5, both shears -3 and Mo = -2.25. Turning the column round
    // therefore reverses the end moments and shears found above, while Mo stays +2.25.
    const MemberLoadCmq memberAxes = CalcMemberLoadCMQ(Horizontal(3.0, 0, 2.0, 0.0));
    EXPECT_DOUBLE_EQ(d.Ci, memberAxes.Ci);
    EXPECT_DOUBLE_EQ(d.Cj, memberAxes.Cj);
    EXPECT_DOUBLE_EQ(d.Qi, memberAxes.Qi);
    EXPECT_DOUBLE_EQ(d.Qj, memberAxes.Qj);
    EXPECT_DOUBLE_EQ(d.Mo, -memberAxes.Mo);  // the centre moment is not turned round
    EXPECT_DOUBLE_EQ(d.Ni, 0.0);
}

TEST(MemberLoadCmq, GlobalHorizontalLoadOnAnInclinedMemberUsesTheVerticalProjection)
{
    // From (0, 0) to (3, 4): 2 t/m along +X over the height 4; member x = (0.6, 0.8), y = (−0.8, 0.6).
    MemberLoadInput in;
    in.XJ = 3.0;
    in.YJ = 4.0;
    in.Length = 5.0;
    in.P2 = 1.0;
    in.LoadType = 0;
    in.P = 2.0;
    in.MG = 2;
    const MemberLoadCmq m = CalcMemberLoadCMQ(in);
    // The height 4 is squared, not L. Across the member the load is 2 * 0.8 * 0.8 = 1.28 per
    // metre, and 1.28 * 25 / 12 gives the same moment.
    EXPECT_DOUBLE_EQ(m.Ci, 2.0 * 16 / 12);
    EXPECT_DOUBLE_EQ(m.Cj, -2.0 * 16 / 12);
    EXPECT_DOUBLE_EQ(m.Mo, 2.0 * 16 / 8);
    // The supports hold the 8 t load: −0.6·8 along x and +0.8·8 along y, half at each end.
    EXPECT_DOUBLE_EQ(m.Ni, -2.4);
    EXPECT_DOUBLE_EQ(m.Nj, -2.4);
    EXPECT_DOUBLE_EQ(m.Qi, 3.2);
    EXPECT_DOUBLE_EQ(m.Qj, 3.2);
}

TEST(MemberLoadCmq, LoadedLengthZeroInADividingFormulaRaisesTheProjectError)
{
    // MG 1 on a vertical element: no horizontal projection.
    MemberLoadInput in;
    in.YJ = 3.0;
    // The member's own length is not zero, so the all-zero result for a zero length does not
    // apply; only the projection vanishes.
    in.Length = 3.0;
    in.P2 = 1.0;
    in.LoadType = 14;
    in.P = 1.0;
    in.Ly = 1.0;
    in.MG = 1;
    // Type 14 divides by 24 times the loaded length, which is 0 here, so an error is expected
    // instead of an infinite or NaN moment.
    EXPECT_THROW(CalcMemberLoadCMQ(in), korvel::KorvelError);
    in.LoadType = 1;  // type 1 tests the length itself
    const MemberLoadCmq m = CalcMemberLoadCMQ(in);
    EXPECT_EQ(m.Ci, 0.0);
    EXPECT_EQ(m.Qi, 0.0);
}

TEST(MemberLoadCmq, DirectionAboveTwoRaisesTheProjectError)
{
    MemberLoadInput in = Horizontal(4.0, 0, 1.0, 0.0);
    in.MG = 3;
    EXPECT_THROW(CalcMemberLoadCMQ(in), korvel::KorvelError);
    // Only values above 2 are refused. A negative one gives the member-axes result, -1 * 4 * 4 /
    // 12.
    in.MG = -1;  // below 0: member axes
    EXPECT_DOUBLE_EQ(CalcMemberLoadCMQ(in).Ci, -16.0 / 12);
}
