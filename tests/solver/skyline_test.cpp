// Skyline LDLᵀ: solutions against known ones, the zero-pivot rule, and the
// factors and solutions of the textbook elimination to the bit in either
// width of registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "solver/skyline.h"
#include "support/register_widths.h"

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

// Runs check in both widths of registers.
template <class Check>
void InBothRegisterWidths(const Check& check)
{
    test::InBothRegisterWidths(UseWideRegisters, check);
}

struct Random {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint64_t Next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    double Between(double low, double high) { return low + (high - low) * static_cast<double>(Next() % 2001) / 2000.0; }
};

// A profile of irregular heights (reach: the most rows above the diagonal),
// with now and then a column that starts at row 0.
std::vector<int> IrregularProfile(Random& random, int n, int reach)
{
    std::vector<int> first(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        const int above = random.Next() % 17 == 0 ? j : static_cast<int>(random.Next() % static_cast<std::uint64_t>(reach + 1));
        first[j] = std::max(0, j - above);
    }
    return first;
}

using Dense = std::vector<std::vector<double>>;

// The textbook column-by-column LDLᵀ of the upper triangle within the
// profile, each sum taken in increasing k; an unknown whose pivot is exactly
// 0 with nothing eliminated into it is left out (its terms stay as they are).
Dense TextbookFactors(const std::vector<int>& first, Dense a, std::vector<bool>& leftOut)
{
    const int n = static_cast<int>(first.size());
    leftOut.assign(static_cast<std::size_t>(n), false);
    for (int j = 0; j < n; ++j) {
        for (int i = first[j]; i < j; ++i) {
            double sum = 0.0;
            for (int k = std::max(first[i], first[j]); k < i; ++k) sum += a[k][i] * a[k][j];
            a[i][j] -= sum;
        }
        double d = a[j][j];
        for (int i = first[j]; i < j; ++i) {
            if (leftOut[i]) continue;
            const double g = a[i][j];
            const double l = g / a[i][i];
            d -= l * g;
            a[i][j] = l;
        }
        a[j][j] = d;
        leftOut[j] = d == 0.0;
    }
    return a;
}

// The textbook forward sweep, division and back substitution with the
// factors, each sum in increasing i and each unknown's updates from the last
// column on.
std::vector<double> TextbookSolve(const std::vector<int>& first, const Dense& f, const std::vector<bool>& leftOut,
                                  std::vector<double> x)
{
    const int n = static_cast<int>(first.size());
    for (int j = 0; j < n; ++j) {
        double sum = 0.0;
        for (int i = first[j]; i < j; ++i) sum += f[i][j] * x[i];
        x[j] -= sum;
    }
    for (int j = 0; j < n; ++j) x[j] = leftOut[j] ? 0.0 : x[j] / f[j][j];
    for (int j = n - 1; j >= 0; --j) {
        if (x[j] == 0.0) continue;
        for (int i = first[j]; i < j; ++i) x[i] -= f[i][j] * x[j];
    }
    return x;
}

SkylineMatrix FromUpper(const std::vector<int>& first, const Dense& a)
{
    SkylineMatrix m(first);
    for (int j = 0; j < static_cast<int>(first.size()); ++j)
        for (int i = first[j]; i <= j; ++i) m.Add(i, j, a[i][j]);
    return m;
}

// A diagonally dominant (so positive definite) matrix on the profile, its
// unknowns in `leftOut` without any stiffness; some couplings exactly 0.
Dense DominantMatrix(Random& random, const std::vector<int>& first, const std::vector<bool>& leftOut)
{
    const int n = static_cast<int>(first.size());
    Dense a(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0));
    for (int j = 0; j < n; ++j) {
        for (int i = first[j]; i < j; ++i) {
            a[i][j] = leftOut[i] || leftOut[j] || random.Next() % 6 == 0 ? 0.0 : random.Between(-1.0, 1.0);
        }
    }
    for (int j = 0; j < n; ++j) {
        double row = 0.0;
        for (int k = 0; k < n; ++k) row += std::fabs(k < j ? a[k][j] : a[j][k]);
        a[j][j] = leftOut[j] ? 0.0 : row + random.Between(0.5, 1.5);
    }
    return a;
}

// The factors and solutions of matrices with irregular profiles are those of
// the textbook LDLᵀ to the last bit, whatever the column heights of
// neighbouring columns, with unknowns left out among them, in either width
// of registers.
TEST(Skyline, FactorsAndSolutionsEqualTheTextbookEliminationBitForBit)
{
    InBothRegisterWidths([] {
        Random random;
        for (const int n : {1, 2, 3, 4, 5, 7, 8, 9, 25, 40, 130}) {
            for (int trial = 0; trial < 6; ++trial) {
                const std::vector<int> first = IrregularProfile(random, n, trial < 3 ? 8 : 30);
                std::vector<bool> out(static_cast<std::size_t>(n), false);
                if (trial % 2 == 1) {
                    for (int j = 0; j < n; ++j) out[j] = random.Next() % 6 == 0;
                }
                const Dense a = DominantMatrix(random, first, out);
                std::vector<bool> leftOut;
                const Dense f = TextbookFactors(first, a, leftOut);
                SkylineMatrix m = FromUpper(first, a);
                m.Factorise();
                for (int j = 0; j < n; ++j) {
                    for (int i = first[j]; i <= j; ++i) {
                        ASSERT_EQ(std::bit_cast<std::uint64_t>(f[i][j]), std::bit_cast<std::uint64_t>(m.Get(i, j)))
                            << "n " << n << " trial " << trial << " entry " << i << "," << j;
                    }
                }
                std::vector<double> b(static_cast<std::size_t>(n));
                for (int i = 0; i < n; ++i) {
                    const std::uint64_t pick = random.Next() % 8;
                    b[i] = out[i] || pick == 0 ? 0.0 : pick == 1 ? -0.0 : random.Between(-10.0, 10.0);
                }
                const std::vector<double> expected = TextbookSolve(first, f, leftOut, b);
                const std::vector<double> x = m.Solve(b);
                for (int i = 0; i < n; ++i) {
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(expected[i]), std::bit_cast<std::uint64_t>(x[i]))
                        << "n " << n << " trial " << trial << " unknown " << i;
                }
            }
        }
    });
}

// Several right-hand sides solved side by side come out as each solved alone,
// to the bit (zeros, signed zeros and unknowns left out among them), in either
// width of registers, and so do the long double factors'.
TEST(Skyline, SeveralRightHandSidesAreSolvedAsEachAlone)
{
    InBothRegisterWidths([] {
        Random random;
        for (const int n : {1, 3, 8, 40, 130}) {
            for (int trial = 0; trial < 4; ++trial) {
                const std::vector<int> first = IrregularProfile(random, n, trial < 2 ? 8 : 30);
                std::vector<bool> out(static_cast<std::size_t>(n), false);
                if (trial % 2 == 1) {
                    for (int j = 0; j < n; ++j) out[j] = random.Next() % 6 == 0;
                }
                const Dense a = DominantMatrix(random, first, out);
                SkylineMatrix m = FromUpper(first, a);
                m.Factorise();
                ExtendedSkyline e(first);
                for (int j = 0; j < n; ++j)
                    for (int i = first[j]; i <= j; ++i) e.Add(i, j, a[i][j]);
                e.Factorise();
                for (const int count : {1, 2, 3, 4, 5, 9}) {
                    std::vector<std::vector<double>> bs(static_cast<std::size_t>(count));
                    std::vector<std::vector<long double>> xs(bs.size());
                    std::vector<double*> at;
                    std::vector<long double*> longAt;
                    for (auto& b : bs) {
                        b.resize(static_cast<std::size_t>(n));
                        for (int i = 0; i < n; ++i) {
                            const std::uint64_t pick = random.Next() % 8;
                            b[i] = out[i] || pick == 0 ? 0.0 : pick == 1 ? -0.0 : random.Between(-10.0, 10.0);
                        }
                    }
                    std::vector<std::vector<double>> solved = bs;
                    for (std::size_t k = 0; k < bs.size(); ++k) {
                        at.push_back(solved[k].data());
                        xs[k].assign(bs[k].begin(), bs[k].end());
                        longAt.push_back(xs[k].data());
                    }
                    m.SolveSeveral(at.data(), count, true);
                    e.SolveSeveral(longAt.data(), count);
                    for (std::size_t k = 0; k < bs.size(); ++k) {
                        const std::vector<double> alone = m.Solve(bs[k], true);
                        const std::vector<long double> longAlone =
                            e.Solve(std::vector<long double>(bs[k].begin(), bs[k].end()));
                        for (int i = 0; i < n; ++i) {
                            ASSERT_EQ(std::bit_cast<std::uint64_t>(alone[i]), std::bit_cast<std::uint64_t>(solved[k][i]))
                                << "n " << n << " trial " << trial << " count " << count << " side " << k << " unknown " << i;
                            ASSERT_EQ(0, std::memcmp(&longAlone[i], &xs[k][i], 10))
                                << "n " << n << " trial " << trial << " count " << count << " side " << k << " unknown " << i;
                        }
                    }
                }
            }
        }
    });
}

// Two uncoupled blocks: the second block's unknowns are those of the second
// block alone, to the bit, whatever the first holds (not finite values too).
// Its columns lie right beside the first block's.
TEST(Skyline, ValuesThatAreNotFiniteStayOutOfUncoupledUnknowns)
{
    InBothRegisterWidths([] {
        // Unknowns 0..5 coupled to each other, 6..9 to each other.
        const std::vector<int> first{0, 0, 0, 1, 2, 3, 6, 6, 7, 7};
        const int n = static_cast<int>(first.size());
        Random random;
        const Dense a = DominantMatrix(random, first, std::vector<bool>(static_cast<std::size_t>(n), false));
        SkylineMatrix m = FromUpper(first, a);
        m.Factorise();
        std::vector<double> b(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) b[i] = random.Between(-1.0, 1.0);
        const std::vector<double> finite = m.Solve(b);
        for (const double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
            std::vector<double> poisoned = b;
            poisoned[4] = bad;
            const std::vector<double> x = m.Solve(poisoned);
            EXPECT_FALSE(std::isfinite(x[4]));
            for (int i = 6; i < n; ++i) EXPECT_EQ(std::bit_cast<std::uint64_t>(finite[i]), std::bit_cast<std::uint64_t>(x[i]));
        }

        // The elimination: a coupling that overflows to ∞ in unknown 4's
        // column reaches the later unknowns of that column only; unknown 6
        // is not coupled to it, and its factors stay finite; the pivot of 4
        // is what fails.
        Dense huge = a;
        huge[2][4] = 1e300;
        huge[3][4] = 1e300;
        huge[2][3] = 1e10;
        SkylineMatrix overflowing = FromUpper(first, huge);
        try {
            overflowing.Factorise();
            FAIL() << "no lost stiffness";
        } catch (const LostPivotError& e) {
            EXPECT_EQ(4, e.Unknown());
        }
    });
}

// A column whose terms turn out infinite before the row of an unknown left
// out that it does not reach: the unknown left out is not what fails, the
// column's own pivot is.
TEST(Skyline, AnInfiniteTermAboveAnUnknownLeftOutFailsItsOwnColumn)
{
    InBothRegisterWidths([] {
        // Unknown 2 is left out (an empty column); column 5 reaches rows 0..4
        // and its entry in row 1 overflows once row 0 is eliminated from it.
        const std::vector<int> first{0, 0, 2, 3, 3, 0};
        SkylineMatrix m(first);
        m.Add(0, 0, 1e-300);
        m.Add(1, 1, 1.0);
        m.Add(3, 3, 2.0);
        m.Add(4, 4, 2.0);
        m.Add(3, 4, 0.5);
        m.Add(5, 5, 1.0);
        m.Add(0, 1, 1e-10);
        m.Add(0, 5, 1e300);
        m.Add(1, 5, 1.0);
        m.Add(4, 5, 1.0);
        try {
            m.Factorise();
            FAIL() << "no lost stiffness";
        } catch (const LostPivotError& e) {
            EXPECT_EQ(5, e.Unknown());
        }
    });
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

namespace korvel::solver {
namespace {

// The long double profile solves what its double twin cannot: springs of 1
// beside terms of 1e17, which double rounds away (its second pivot would be
// exactly 0). The pivot left after the stiff terms cancel is a
// hundred-thousandth of the largest term: the worst ratio shows it. Empty
// columns are left out, and an exactly zero pivot where others couple is
// raised.
TEST(ExtendedSkyline, ResolvesASoftUnknownBesideStiffTerms)
{
    // [k+1  -k   0 ]          x = (1, 1, 1) → b = (1, 0, 1)
    // [-k    k+1 -1]
    // [0    -1    2]
    const long double k = 1e17L;
    ExtendedSkyline m({0, 0, 1});
    m.Add(0, 0, k + 1);
    m.Add(0, 1, -k);
    m.Add(1, 1, k + 1);
    m.Add(1, 2, -1);
    m.Add(2, 2, 2);
    m.Factorise();
    const std::vector<long double> x = m.Solve({1, 0, 1});
    for (const long double v : x) EXPECT_NEAR(1.0, static_cast<double>(v), 1e-2);
    EXPECT_GT(m.WorstPivotRatio(), 1e16L);
}

TEST(ExtendedSkyline, LeavesEmptyColumnsOutAndRaisesALostPivot)
{
    ExtendedSkyline empty({0, 1});
    empty.Add(0, 0, 2);
    empty.Factorise();
    const std::vector<long double> x = empty.Solve({4, 0});
    EXPECT_EQ(2.0L, x[0]);
    EXPECT_EQ(0.0L, x[1]);

    ExtendedSkyline singular({0, 0});
    singular.Add(0, 0, 1);
    singular.Add(0, 1, 1);
    singular.Add(1, 1, 1);
    EXPECT_THROW(singular.Factorise(), LostPivotError);
}

}  // namespace
}  // namespace korvel::solver
