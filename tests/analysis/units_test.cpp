// Tests of the conversion to solver units against hand-converted values.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/input/units.h"
#include "core/model.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace units_test {

using namespace korvel;
using analysis::ConvertToSolverUnits;

namespace {

// The force factor is an argument of ConvertToSolverUnits, so the tests pass it in. The overflow
// test at the end uses that to pass an extreme value instead.
constexpr double F = 9.80665;  // kN per t

// The tolerance scales with the expected value, and 1e-15 leaves room for only a few rounding
// steps of a double. An expected value of zero would demand an exact match, and a NaN result fails
// because the comparison is then false.
void ExpectRelative(double actual, double expected, double tolerance = 1e-15)
{
    EXPECT_LE(std::fabs(actual - expected), tolerance * std::fabs(expected)) << actual << " vs " << expected;
}

core::AnalysisModelRec ModelOf(std::int16_t analysisType, std::int16_t inputUnits)
{
    core::AnalysisModelRec m;
    m.AnalysisType = analysisType;
    m.InputUnits = inputUnits;
    return m;
}

core::SectionRec& AddSection(core::AnalysisModelRec& m, std::int16_t type, double p1, double p2, double p3, double p4,
                             double e = 2100, double g = 810)
{
    auto& s = core::GrowByOne(m.Sections, m.SectionCount);
    // GrowByOne has already raised the count here, so the first section gets number 1 and is found
    // at index 1, where the tests read it.
    s.Section = m.SectionCount;
    s.Type = type;
    s.P1 = p1;
    s.P2 = p2;
    s.P3 = p3;
    s.P4 = p4;
    s.Phi = 1.5;
    s.E = e;
    s.G = g;
    return s;
}

}  // namespace

TEST(ConvertToSolverUnits, EngineeringInputChangesOnlySectionValues)
{
    auto m = ModelOf(1, 0);
    // For type 0, P1 and P4 are scaled by 1e-4 and P2 by 1e-8, while P3 stays: 100 becomes 0.01,
    // 10000 becomes 0.0001 and 80 becomes 0.008.
    AddSection(m, 0, 100, 10000, 7, 80);
    auto& p = core::GrowByOne(m.NodalLoads, m.NodalLoadCount);
    p.P1 = 3;
    auto& k = core::GrowByOne(m.Springs, m.SpringCount);
    k.K1 = 5;
    k.K3 = 5;
    ConvertToSolverUnits(m, F);
    const auto& s = m.Sections[1];
    // E goes from t/cm² to t/m², a factor of 10000. The exact comparison works because 2100 and
    // the product 21000000 are whole numbers that a double holds exactly.
    EXPECT_EQ(s.E, 2.1e7);
    EXPECT_EQ(s.G, 8.1e6);
    ExpectRelative(s.P1, 0.01);
    ExpectRelative(s.P2, 0.0001);
    EXPECT_EQ(s.P3, 7.0);
    ExpectRelative(s.P4, 0.008);
    EXPECT_EQ(s.Phi, 1.5);
    EXPECT_EQ(m.NodalLoads[1].P1, 3.0);
    EXPECT_EQ(m.Springs[1].K1, 5.0);
    EXPECT_EQ(m.Springs[1].K3, 5.0);
}

TEST(ConvertToSolverUnits, SiInputGivesThePublishedEngineeringValues)
{
    auto m = ModelOf(1, 1);
    AddSection(m, 2, 400, 200, 8, 13, 205000, 79000);
    auto& p = core::GrowByOne(m.NodalLoads, m.NodalLoadCount);
    p.P1 = 9.80665;
    p.P3 = -19.6133;
    auto& k = core::GrowByOne(m.Springs, m.SpringCount);
    k.K1 = 5;
    k.K2 = 5;
    k.K3 = 5;
    ConvertToSolverUnits(m, F);
    // One t/cm² is 9.80665 kN on 100 mm², or 98.0665 N/mm². The quotient is then multiplied by
    // 10000, as for engineering input.
    ExpectRelative(m.Sections[1].E, 2.090418236604753e7);  // 205000 N/mm² = 2090.418236604753 t/cm²
    ExpectRelative(m.Sections[1].G, 79000 / 98.0665 * 10000);
    ExpectRelative(m.Sections[1].P1, 0.4);
    ExpectRelative(m.NodalLoads[1].P1, 1.0);
    ExpectRelative(m.NodalLoads[1].P3, -2.0);
    // 5 kN/mm is 50 kN/cm, and 50 / 9.80665 gives 5.0986 t/cm. For K3 the length is a factor
    // instead of a divisor, so 5 kN·mm is 0.5 kN·cm and the result is 100 times smaller.
    ExpectRelative(m.Springs[1].K1, 5.0985810648896415);   // kN/mm to t/cm
    ExpectRelative(m.Springs[1].K2, 5.0985810648896415);
    ExpectRelative(m.Springs[1].K3, 0.050985810648896415);  // kN·mm/rad to t·cm/rad
}

TEST(ConvertToSolverUnits, SiMemberAndCmqLoadsBecomeTonnes)
{
    auto m = ModelOf(2, 1);
    auto& e = core::GrowByOne(m.MemberLoads, m.MemberLoadCount);
    e.P = 2 * F;
    e.Ly = 1.5;
    e.K = 2;
    auto& c = core::GrowByOne(m.CmqLoads, m.CmqLoadCount);
    // Each field gets a different multiple of F, so a result written to the wrong field shows up
    // as a wrong whole number.
    c.Ci = F;
    c.Mo = 2 * F;
    c.Cj = 3 * F;
    c.Qi = 4 * F;
    c.Qj = 5 * F;
    auto& t = core::GrowByOne(m.TempLoads, m.TempLoadCount);
    t.Y1 = 10;
    t.T1 = 20;
    auto& f = core::GrowByOne(m.ForcedDisps, m.ForcedDispCount);
    f.Sx = 0.5;
    ConvertToSolverUnits(m, F);
    ExpectRelative(m.MemberLoads[1].P, 2);
    EXPECT_EQ(m.MemberLoads[1].Ly, 1.5);
    EXPECT_EQ(m.MemberLoads[1].K, 2.0);
    ExpectRelative(m.CmqLoads[1].Ci, 1);
    ExpectRelative(m.CmqLoads[1].Mo, 2);
    ExpectRelative(m.CmqLoads[1].Cj, 3);
    ExpectRelative(m.CmqLoads[1].Qi, 4);
    ExpectRelative(m.CmqLoads[1].Qj, 5);
    EXPECT_EQ(m.TempLoads[1].Y1, 10.0);
    EXPECT_EQ(m.TempLoads[1].T1, 20.0);
    EXPECT_EQ(m.ForcedDisps[1].Sx, 0.5);
}

TEST(ConvertToSolverUnits, SiSpringsFollowTheAnalysisType)
{
    struct Case {
        std::int16_t type;
        double k1, k2, k3;  // expected from 5, 5, 5
    };
    const double translation = 50 / F;  // kN/mm to t/cm
    const double rotation = 0.5 / F;    // kN·mm/rad to t·cm/rad
    // In type 3 the second spring value is rotational, so K2 takes the factor of K3. Types 0 and 4
    // lie just outside the handled range and keep their springs even with SI input.
    for (const auto& c : {Case{1, translation, translation, rotation}, Case{2, translation, translation, rotation},
                          Case{3, translation, rotation, rotation}, Case{0, 5, 5, 5}, Case{4, 5, 5, 5}}) {
        auto m = ModelOf(c.type, 1);
        auto& k = core::GrowByOne(m.Springs, m.SpringCount);
        k.K1 = k.K2 = k.K3 = 5;
        ConvertToSolverUnits(m, F);
        ExpectRelative(m.Springs[1].K1, c.k1);
        ExpectRelative(m.Springs[1].K2, c.k2);
        ExpectRelative(m.Springs[1].K3, c.k3);
    }
}

TEST(ConvertToSolverUnits, SectionParametersByType)
{
    struct Case {
        std::int16_t type;
        double p1, p2, p3, p4;  // from 400, 200, 8, 13
    };
    // The divisors follow from the inputs: in type 1, 400 becomes 4 (by 100) and 13 becomes 0.0013
    // (by 10000), while in types 7 and 8, 13 becomes 1.3e-5 (by a million). Types -1 and 13 border
    // the known range on both sides and keep all four parameters.
    const Case cases[] = {
        {0, 0.04, 2e-6, 8, 0.0013},
        {1, 4, 2, 8, 0.0013},
        {2, 0.4, 0.2, 0.008, 0.013},
        {3, 0.4, 0.2, 0.008, 0.013},
        {4, 0.4, 0.2, 8, 13},
        {5, 0.4, 0.2, 0.008, 0.013},
        {6, 0.4, 0.2, 0.008, 0.013},
        {7, 0.4, 0.2, 8, 1.3e-5},
        {8, 0.4, 0.2, 8, 1.3e-5},
        {9, 0.4, 0.2, 0.008, 0.013},
        {10, 0.4, 0.2, 0.008, 0.013},
        {11, 0.4, 0.2, 0.008, 0.013},
        {12, 0.4, 0.2, 0.008, 0.013},
        {13, 400, 200, 8, 13},
        {-1, 400, 200, 8, 13},
    };
    for (const auto& c : cases) {
        auto m = ModelOf(1, 0);
        AddSection(m, c.type, 400, 200, 8, 13);
        ConvertToSolverUnits(m, F);
        const auto& s = m.Sections[1];
        // The trace adds the section type to a failure message, which would otherwise show only
        // the two values.
        SCOPED_TRACE(c.type);
        ExpectRelative(s.P1, c.p1);
        ExpectRelative(s.P2, c.p2);
        ExpectRelative(s.P3, c.p3);
        ExpectRelative(s.P4, c.p4);
        EXPECT_EQ(s.E, 2.1e7);  // every type, also one outside 0..12
        EXPECT_EQ(s.G, 8.1e6);
    }
}

TEST(ConvertToSolverUnits, GroupsAreDroppedExceptForAnalysisTypeTwo)
{
    for (const std::int16_t type : {0, 1, 2, 3}) {
        auto m = ModelOf(type, 0);
        auto& g = core::GrowByOne(m.SameDispGroups, m.SameDispCount);
        g.Group = 1;
        ConvertToSolverUnits(m, F);
        // Dropping a group means resetting the count alone, so code that reads the groups has to
        // go by SameDispCount and not by the array size.
        EXPECT_EQ(m.SameDispCount, type == 2 ? 1 : 0) << type;
        EXPECT_EQ(m.SameDispGroups[1].Group, 1);  // the entry stays in the array
    }
}

TEST(ConvertToSolverUnits, EntriesPastTheCountAreLeftAlone)
{
    auto m = ModelOf(1, 1);
    AddSection(m, 2, 400, 200, 8, 13);
    // The array now has indexes 0 to 4 while the count is still 1, so index 3 exists but is not in
    // use. Had it been converted from SI, its 7 would have become about 714.
    m.Sections.resize(5);
    m.Sections[3].E = 7;
    ConvertToSolverUnits(m, F);
    EXPECT_EQ(m.Sections[3].E, 7.0);
}

TEST(HasOnlyFiniteValues, FindsAnOverflowAnywhereWithinTheCounts)
{
    auto m = ModelOf(1, 1);
    AddSection(m, 0, 1, 1, 1, 1, 1e300, 0);
    EXPECT_TRUE(analysis::HasOnlyFiniteValues(m));
    // Dividing 1e300 by a force factor of 1e-300 exceeds the range of a double, so E becomes
    // infinite. The check before the call shows that the input itself was finite.
    ConvertToSolverUnits(m, 1e-300);
    EXPECT_FALSE(analysis::HasOnlyFiniteValues(m));

    auto n = ModelOf(1, 0);
    auto& f = core::GrowByOne(n.FrameFactors, n.FrameFactorCount);
    f.Alpha = INFINITY;
    EXPECT_FALSE(analysis::HasOnlyFiniteValues(n));
    n.FrameFactorCount = 0;  // past the count it does not matter
    EXPECT_TRUE(analysis::HasOnlyFiniteValues(n));
}

}  // namespace units_test
