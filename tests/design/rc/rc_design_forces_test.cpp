// Allowable stresses, design forces of the three stress kinds and the order
// of the bending drivers, against hand calculations.
#include "design/rc/rc_design_forces.h"

#include <gtest/gtest.h>

#include <vector>

#include "rc_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace rc_design_forces_test {

using namespace korvel::design::rc;

// Checks the steps that lead from a member record to the bending drivers. SetUpRcMemberWork brings
// values into engine units and fills FRC, with the long-term case in 1 to 7 and the seismic case
// in 8 to 14. BuildDesignForces combines these into DesignForces for three stress kinds: 1
// long-term, 2 with the seismic case added, 3 with it subtracted. RunRcBendingSequence sets the
// allowable stresses for each kind in use and calls the column or girder driver. The arrays are
// used from index 1.
TEST(RcAllowableStress, LongTermByGradeAndBarSize)
{
    // Concrete gets Fc / 3: 210 gives 70 and 240 gives 80. Steel gets 2200 for grades 2 to 4 up to
    // size 28, and 2000 for thicker bars or any other grade in the table.
    const struct { double Fc, grade; int size; double fc, ft; } cases[] = {
        {210, 2, 25, 70, 2200},  {210, 2, 29, 70, 2000}, {210, 4, 22, 70, 2200}, {210, 1, 13, 70, 2000},
        {210, 3, 28, 70, 2200},  {210, 3, 41, 70, 2000}, {210, 0, 22, 70, 2000}, {210, 5, 22, 70, 2000},
        {240, 4, 29, 80, 2000},
    };
    for (const auto& c : cases) {
        double fc = -1, ft = -1;
        const std::int16_t size = static_cast<std::int16_t>(c.size);
        RcLongTermStress(fc, ft, c.Fc, c.grade, size);
        EXPECT_DOUBLE_EQ(fc, c.fc) << "grade " << c.grade << " D" << c.size;
        EXPECT_EQ(ft, c.ft) << "grade " << c.grade << " D" << c.size;
    }
}

TEST(RcAllowableStress, ShortTermByGrade)
{
    // Concrete gets twice the long-term value, 210 * 2 / 3 = 140. Bar size plays no part, and
    // grades outside 1 to 4 fall back to 3000.
    const struct { double grade, ft; } cases[] = {{1, 3000}, {2, 3500}, {3, 4000}, {4, 5000}, {0, 3000}, {5, 3000}};
    for (const auto& c : cases) {
        double fc = -1, ft = -1;
        RcShortTermStress(fc, ft, 210, c.grade);
        EXPECT_DOUBLE_EQ(fc, 140);
        EXPECT_EQ(ft, c.ft) << "grade " << c.grade;
    }
}

TEST(RcAllowableStress, SiConcreteStrengthInKgPerCm2)
{
    // 21 N/mm2 = 21 / 0.0980665 kg/cm2 = 214.1404047
    double fc = 0, ft = 0;
    const std::int16_t size = 22;
    RcLongTermStress(fc, ft, 21 / 0.0980665, 2, size);
    // 214.1404047 / 3 = 71.38013491, and the short-term value below is twice that. The tolerance
    // covers the digits cut off in the typed numbers.
    EXPECT_NEAR(fc, 71.38013491, 1e-8);
    RcShortTermStress(fc, ft, 21 / 0.0980665, 2);
    EXPECT_NEAR(fc, 142.7602698, 1e-7);
}

namespace {
RcCondRec Cond(int nend, double beta1, double beta2, int jface) {
    RcCondRec c;
    c.NEND = static_cast<std::int16_t>(nend);
    c.BETA1 = beta1;
    c.BETA2 = beta2;
    c.JFACE = static_cast<std::int16_t>(jface);
    return c;
}
}  // namespace

TEST(RcDesignForces, SeismicMomentAtTheFaces)
{
    // JFACE 0 takes the seismic moments at the faces, 1 at the nodes. With the long-term 3, the
    // faces give 3 + 8 = 11 and 3 - 8 = -5 at I; J has no long-term moment, so it gives 12 and
    // -12.
    struct Case { const char* name; int jface; double mi2, mi3, mj2, mj3; };
    // Long-term M(I) 3; seismic M(I) 10, Q(I) 4, M(J) 10, Q(J) 4; XA = XB = 0.5.
    // Faces: S1 = 10 - 0.5*4 = 8, S3 = 10 + 0.5*4 = 12. Nodes: S1 = S3 = 10.
    const Case cases[] = {{"faces", 0, 11, -5, 12, -12}, {"nodes", 1, 13, -7, 10, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RcMemberWork w;
        w.FRC[3] = 3;
        w.FRC[10] = 10;
        w.FRC[9] = 4;
        w.FRC[13] = 10;
        w.FRC[12] = 4;
        w.XA = 0.5;
        w.XB = 0.5;
        // Set to a value other than 0 to show that BuildDesignForces resets it.
        w.ShearDesignStatus = 2;
        BuildDesignForces(w, Cond(3, 1, 1, c.jface));
        EXPECT_DOUBLE_EQ(w.DesignForces[1][kMI], 3);
        EXPECT_DOUBLE_EQ(w.DesignForces[2][kMI], c.mi2);
        EXPECT_DOUBLE_EQ(w.DesignForces[3][kMI], c.mi3);
        EXPECT_DOUBLE_EQ(w.DesignForces[2][kMJ], c.mj2);
        EXPECT_DOUBLE_EQ(w.DesignForces[3][kMJ], c.mj3);
        EXPECT_DOUBLE_EQ(w.DesignForces[2][kQI], 4);
        EXPECT_DOUBLE_EQ(w.DesignForces[3][kQJ], -4);
        EXPECT_EQ(w.ShearDesignStatus, 0);
    }
}

TEST(RcDesignForces, LongTermComponentsAndAxialCorrectionAtBothEnds)
{
    RcMemberWork w;
    // N(I), Q(I), M(I), N(J), Q(J), M(J), M(C); correction 10 t: N(I) 10, N(J) -10.
    const double frc[8] = {0, 10, 2, 3, -10, 5, 6, 7};
    for (int i = 1; i <= 7; ++i) w.FRC[i] = frc[i];
    w.FRC[10] = 99;  // seismic, unused for NEND 1
    BuildDesignForces(w, Cond(1, 1.5, 1, 0));
    // The order changes on the way: M(I), M(C), M(J), N(J) with its sign turned, Q(I), Q(J), N(I).
    // All are multiplied by BETA1, so N(J) -10 becomes 15.
    const double want[8] = {0, 1.5 * 3, 1.5 * 7, 1.5 * 6, 1.5 * 10, 1.5 * 2, 1.5 * 5, 1.5 * 10};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_DOUBLE_EQ(w.DesignForces[1][k], want[k]) << "component " << k;
        EXPECT_EQ(w.DesignForces[2][k], 0) << "component " << k;
        EXPECT_EQ(w.DesignForces[3][k], 0) << "component " << k;
    }
}

TEST(RcDesignForces, SeismicOnlyGivesOppositeKinds)
{
    RcMemberWork w;
    w.FRC[1] = 50;  // long-term, unused
    for (int i = 8; i <= 14; ++i) w.FRC[i] = i;  // N(I) 8, Q(I) 9, M(I) 10, N(J) 11, Q(J) 12, M(J) 13, M(C) 14
    // With JFACE 1 this distance must not count: M(I) stays 10 * 2 = 20, while at the face it
    // would be (10 - 1 * 9) * 2 = 2.
    w.XA = 1;
    BuildDesignForces(w, Cond(2, 1, 2, 1));
    // Component 4 is N(J) 11 with its sign turned, times 2, and component 7 is N(I) 8 times 2; the
    // long-term test cannot tell these two apart.
    const double want[8] = {0, 20, 28, 26, -22, 18, 24, 16};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(w.DesignForces[1][k], 0) << "component " << k;
        EXPECT_DOUBLE_EQ(w.DesignForces[2][k], want[k]) << "component " << k;
        EXPECT_DOUBLE_EQ(w.DesignForces[3][k], -want[k]) << "component " << k;
    }
}

namespace {
// Holds what a driver saw at the moment of its call. The stresses are copied because the same work
// record is used again for the next kind.
struct Call { char driver; int kind; double fc, ft; };
}  // namespace

TEST(RcBendingSequence, DriverCallsForEachCombinationAndMemberKind)
{
    struct Case { const char* name; int nend; int iss; int barCode; std::vector<Call> calls; };
    const Case cases[] = {
        {"long-term column", 1, 1, 3, {{'C', 1, 70, 2200}}},
        {"seismic girder", 2, 0, 3, {{'G', 2, 140, 3500}, {'G', 3, 140, 3500}}},
        {"both, column", 3, 1, 3, {{'C', 1, 70, 2200}, {'C', 2, 140, 3500}, {'C', 3, 140, 3500}}},
        {"both, girder", 3, 0, 3, {{'G', 1, 70, 2200}, {'G', 2, 140, 3500}, {'G', 3, 140, 3500}}},
        {"column with I22 5 is D29", 1, 1, 5, {{'C', 1, 70, 2000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RcCondRec cond = Cond(c.nend, 1, 1, 1);
        cond.I11 = 2;
        cond.I55 = 2;
        // Only the field that belongs to the member kind gets the bar code; the other stays 0, so
        // reading the girder's field for a column would show.
        cond.I22 = static_cast<std::int16_t>(c.iss == 1 ? c.barCode : 0);
        cond.I66 = static_cast<std::int16_t>(c.iss == 0 ? c.barCode : 0);
        cond.GAMMI = 0.4;
        RcMemberWork w;
        w.ISS = static_cast<std::int16_t>(c.iss);
        w.FCCA = 210;
        // A leftover from an earlier member, which the sequence has to clear before the drivers
        // add their results.
        w.RequiredBarArea[2][1] = 9;
        std::vector<Call> calls;
        RcBendingDrivers drivers;
        drivers.Column = [&](RcMemberWork& x) { calls.push_back({'C', x.StressKind, x.fc, x.ft}); };
        drivers.Girder = [&](RcMemberWork& x) { calls.push_back({'G', x.StressKind, x.fc, x.ft}); };
        RunRcBendingSequence(w, drivers, cond);
        // Stops the test on a wrong number of calls, since the loop indexes both lists.
        ASSERT_EQ(calls.size(), c.calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].driver, c.calls[i].driver) << i;
            EXPECT_EQ(calls[i].kind, c.calls[i].kind) << i;
            EXPECT_DOUBLE_EQ(calls[i].fc, c.calls[i].fc) << i;
            EXPECT_EQ(calls[i].ft, c.calls[i].ft) << i;
        }
        EXPECT_EQ(w.Gamma, 0.4);
        EXPECT_EQ(w.RequiredBarArea[2][1], 0);
        EXPECT_TRUE(w.DesignPosition[1] && w.DesignPosition[2] && w.DesignPosition[3]);
        EXPECT_EQ(w.MainBarSize, c.barCode == 5 ? 29 : 22);
        EXPECT_EQ(w.MainBarArea, c.barCode == 5 ? 6.42 : 3.87);
    }
}

namespace {
// Each force tells where it came from: case 2, component 4 is 24. Index 0 is unused, hence the
// extra element.
RcMemberRec Row(int cases) {
    RcMemberRec r;
    r.ElemNo = 7;
    r.ISS = 1;
    r.Forces.resize(cases + 1);
    for (int lc = 1; lc <= cases; ++lc)
        for (int k = 1; k <= 7; ++k) r.Forces[lc][k] = 10 * lc + k;
    return r;
}
}  // namespace

TEST(RcMemberSetUp, SiValuesInTheEngineUnits)
{
    RcCondRec c = Cond(3, 1, 1, 1);
    c.IKAA = 1;
    c.IKBB = 2;
    c.FCCA = 21;
    c.SLABY = 295;
    c.NN = 15;
    RcMemberRec r = Row(2);
    r.AxialCorrection = 98.0665;  // kN
    r.YIELD1[1] = 98.0665;        // kN·m
    r.EAX[2] = -19.6133;
    RcMemberWork w;
    SetUpRcMemberWork(w, rctest::AnalysedUnits(1), c, r);
    EXPECT_NEAR(w.FCCA, 214.1404047, 1e-7);
    EXPECT_NEAR(w.Cond.SLABY, 3.008162828, 1e-9);
    // The axial correction, 98.0665 / 9.80665 = 10, replaces N(I) 11 of the long-term case, and
    // N(J) gets the opposite sign. The other forces are passed on undivided.
    EXPECT_DOUBLE_EQ(w.FRC[1], 10);
    EXPECT_DOUBLE_EQ(w.FRC[4], -10);
    EXPECT_DOUBLE_EQ(w.FRC[2], 12);  // Q(I) of case 1 untouched
    EXPECT_DOUBLE_EQ(w.FRC[8], 21);  // N(I) of case 2
    EXPECT_DOUBLE_EQ(w.FRC[14], 27);
    EXPECT_DOUBLE_EQ(w.Member.YIELD1[1], 10);
    EXPECT_DOUBLE_EQ(w.Member.EAX[2], -2);
    EXPECT_EQ(w.Member.YIELD2[1], 0);  // blank
    EXPECT_DOUBLE_EQ(w.UF, 9.80665);
}

TEST(RcMemberSetUp, EngineeringUnitsBlanksCasesAndRounding)
{
    // Halves go to the even number: 0.5 gives 0, while 1.5 and 2.5 both give 2.
    const struct { double nn, n; } rounding[] = {{0.4, 0}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {15, 15}};
    for (const auto& t : rounding) {
        RcCondRec c = Cond(1, 1, 1, 0);
        c.NN = t.nn;
        c.FCCA = 210;
        RcMemberRec r = Row(3);
        // A blank distance and a negative LLA both count as 0, while the given XB passes
        // unchanged.
        r.XA = BlankCaseValue;
        r.XB = 0.3;
        r.LLA = -1;
        r.AxialCorrection = 4;
        RcMemberWork w;
        SetUpRcMemberWork(w, rctest::AnalysedUnits(0), c, r);
        EXPECT_EQ(w.n, t.n) << "NN " << t.nn;
        EXPECT_EQ(w.FCCA, 210);
        EXPECT_EQ(w.Cond.IKAA, 1);  // case 0 taken as 1
        EXPECT_EQ(w.XA, 0);
        EXPECT_EQ(w.XB, 0.3);
        EXPECT_EQ(w.Member.LLA, 0);
        EXPECT_EQ(w.FRC[1], 4);
        EXPECT_EQ(w.FRC[4], -4);
        EXPECT_EQ(w.FRC[3], 13);
        EXPECT_EQ(w.FRC[10], 0);  // seismic case not used
    }
}

}  // namespace rc_design_forces_test
