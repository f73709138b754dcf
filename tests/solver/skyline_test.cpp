// Skyline LDLᵀ: solutions against known ones, and the zero-pivot rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "solver/skyline.h"

namespace korvel::solver {
namespace {

SkylineMatrix Full(const std::vector<std::vector<double>>& a)
{
    const int n = static_cast<int>(a.size());
    SkylineMatrix m(std::vector<int>(static_cast<std::size_t>(n), 0));
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) m.Add(i, j, a[i][j]);
    return m;
}

TEST(Skyline, SolvesASymmetricPositiveSystem)
{
    // A x = b with x = (1, -2, 3).
    SkylineMatrix m = Full({{4, 1, 2}, {1, 5, -1}, {2, -1, 6}});
    m.Factorise();
    const std::vector<double> x = m.Solve({4 - 2 + 6, 1 - 10 - 3, 2 + 2 + 18});
    EXPECT_NEAR(1.0, x[0], 1e-14);
    EXPECT_NEAR(-2.0, x[1], 1e-14);
    EXPECT_NEAR(3.0, x[2], 1e-14);
}

TEST(Skyline, ProfileStorageSolvesABandedSystem)
{
    // Tridiagonal 2, -1 with a stiff end: column j starts at row j - 1.
    const int n = 6;
    std::vector<int> first(n);
    for (int j = 0; j < n; ++j) first[j] = j == 0 ? 0 : j - 1;
    SkylineMatrix m(first);
    for (int j = 0; j < n; ++j) {
        m.Add(j, j, j == n - 1 ? 3.0 : 2.0);
        if (j > 0) m.Add(j - 1, j, -1.0);
    }
    const std::vector<double> expected{1, 2, 3, 4, 5, 6};
    std::vector<double> b(n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) b[i] += m.Get(i, j) * expected[j];
    m.Factorise();
    const std::vector<double> x = m.Solve(b);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(expected[i], x[i], 1e-12);
}

TEST(Skyline, UnknownWithoutStiffnessAndLoadIsZero)
{
    SkylineMatrix m = Full({{2, 0, 0}, {0, 0, 0}, {0, 0, 3}});
    m.Factorise();
    const std::vector<double> x = m.Solve({2, 0, 3});
    EXPECT_EQ(1.0, x[0]);
    EXPECT_EQ(0.0, x[1]);
    EXPECT_EQ(1.0, x[2]);
}

TEST(Skyline, LoadedUnknownWithoutStiffnessIsUnstable)
{
    SkylineMatrix m = Full({{2, 0, 0}, {0, 0, 0}, {0, 0, 3}});
    m.Factorise();
    try {
        m.Solve({2, 1, 3});
        FAIL() << "no instability";
    } catch (const UnstableError& e) {
        EXPECT_EQ(1, e.Unknown());
    }
}

// A pivot that comes out exactly 0 while its unknown is coupled to another
// is stiffness that rounding lost, whatever loads it.
TEST(Skyline, ExactlyZeroPivotOfACoupledUnknownIsLostStiffness)
{
    SkylineMatrix m = Full({{1, -1}, {-1, 1}});
    try {
        m.Factorise();
        FAIL() << "no lost stiffness";
    } catch (const LostPivotError& e) {
        EXPECT_EQ(1, e.Unknown());
    }
}

// An unknown left out (an empty column) stays out of reach of the later
// ones: a coupling to it there is lost stiffness too.
TEST(Skyline, CouplingToAnUnknownLeftOutIsLostStiffness)
{
    SkylineMatrix m({0, 0});
    m.Add(1, 1, 2.0);
    m.Add(0, 1, 1.0);
    try {
        m.Factorise();
        FAIL() << "no lost stiffness";
    } catch (const LostPivotError& e) {
        EXPECT_EQ(0, e.Unknown());
    }
}

// A correction's right-hand side is a residual: whatever it holds for an
// unknown left out is rounding, and that unknown's correction is 0.
TEST(Skyline, CorrectionsLeaveUnknownsWithoutStiffnessAtZero)
{
    SkylineMatrix m = Full({{2, 0, 0}, {0, 0, 0}, {0, 0, 3}});
    m.Factorise();
    const std::vector<double> x = m.Solve({2, 1e-20, 3}, true);
    EXPECT_EQ(1.0, x[0]);
    EXPECT_EQ(0.0, x[1]);
    EXPECT_EQ(1.0, x[2]);
}

// The factors of a positive definite matrix with an irregular profile are
// those of the textbook column-by-column LDLᵀ (each sum taken in increasing
// k), to the last bit, whatever the column heights of neighbouring columns.
TEST(Skyline, FactorsEqualTheTextbookEliminationBitForBit)
{
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (const int n : {1, 2, 3, 4, 7, 8, 25, 40}) {
        for (int trial = 0; trial < 4; ++trial) {
            std::vector<int> first(static_cast<std::size_t>(n));
            for (int j = 0; j < n; ++j) {
                const int reach = static_cast<int>(next() % 9);  // 0: nothing above the diagonal
                first[j] = std::max(0, j - reach);
            }
            // Upper triangle within the profile; diagonally dominant, so positive definite.
            std::vector<std::vector<double>> a(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0));
            for (int j = 0; j < n; ++j) {
                for (int i = first[j]; i < j; ++i) a[i][j] = static_cast<double>(next() % 2001) / 1000.0 - 1.0;
            }
            SkylineMatrix m(first);
            for (int j = 0; j < n; ++j) {
                double row = 0.0;
                for (int k = 0; k < n; ++k) row += std::fabs(k < j ? a[k][j] : a[j][k]);
                a[j][j] = row + 1.0 + static_cast<double>(next() % 1000) / 997.0;
                for (int i = first[j]; i <= j; ++i) m.Add(i, j, a[i][j]);
            }
            for (int j = 0; j < n; ++j) {
                for (int i = first[j]; i < j; ++i) {
                    double sum = 0.0;
                    for (int k = std::max(first[i], first[j]); k < i; ++k) sum += a[k][i] * a[k][j];
                    a[i][j] -= sum;
                }
                double d = a[j][j];
                for (int i = first[j]; i < j; ++i) {
                    const double g = a[i][j];
                    const double l = g / a[i][i];
                    d -= l * g;
                    a[i][j] = l;
                }
                a[j][j] = d;
            }
            m.Factorise();
            for (int j = 0; j < n; ++j) {
                for (int i = first[j]; i <= j; ++i) {
                    ASSERT_EQ(a[i][j], m.Get(i, j)) << "n " << n << " trial " << trial << " entry " << i << "," << j;
                }
            }
        }
    }
}

// Whether the structure is stable is not the factorisation's to decide: a
// negative pivot is divided by like any other (the refinement measures what
// it costs); a pivot that is not a finite number is lost stiffness.
TEST(Skyline, NegativePivotIsDividedByAndOneThatIsNotFiniteIsLostStiffness)
{
    SkylineMatrix indefinite = Full({{1, 2}, {2, 1}});
    indefinite.Factorise();
    const std::vector<double> x = indefinite.Solve({3, 3});
    EXPECT_NEAR(1.0, x[0], 1e-15);
    EXPECT_NEAR(1.0, x[1], 1e-15);

    SkylineMatrix overflowing = Full({{1e-300, 1e300}, {1e300, 1}});
    try {
        overflowing.Factorise();
        FAIL() << "no lost stiffness";
    } catch (const LostPivotError& e) {
        EXPECT_EQ(1, e.Unknown());
    }
}

}  // namespace
}  // namespace korvel::solver
