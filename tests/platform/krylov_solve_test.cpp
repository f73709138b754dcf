// The conjugate gradients through the factors that check a solution: small
// dense systems whose "factors" are given matrices, and what the steps come
// to: K⁻¹b where they reach their end, and no bound where they stop short.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/krylov_solve.h"

namespace korvel {
namespace {

using Matrix = std::vector<std::vector<long double>>;

// The inverse of a small matrix, by Gauss-Jordan elimination with partial
// pivoting in long double.
Matrix Inverse(Matrix a)
{
    const std::size_t n = a.size();
    Matrix inv(n, std::vector<long double>(n, 0.0L));
    for (std::size_t i = 0; i < n; ++i) inv[i][i] = 1;
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < n; ++r) {
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        }
        std::swap(a[c], a[p]);
        std::swap(inv[c], inv[p]);
        const long double d = a[c][c];
        for (std::size_t j = 0; j < n; ++j) {
            a[c][j] /= d;
            inv[c][j] /= d;
        }
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c || a[r][c] == 0) continue;
            const long double f = a[r][c];
            for (std::size_t j = 0; j < n; ++j) {
                a[r][j] -= f * a[c][j];
                inv[r][j] -= f * inv[c][j];
            }
        }
    }
    return inv;
}

LongValues Times(const Matrix& a, const LongValues& x)
{
    LongValues y(a.size(), 0.0L);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < x.size(); ++j) y[i] += a[i][j] * x[j];
    return y;
}

Matrix Diagonal(const std::vector<long double>& d)
{
    Matrix a(d.size(), std::vector<long double>(d.size(), 0.0L));
    for (std::size_t i = 0; i < d.size(); ++i) a[i][i] = d[i];
    return a;
}

// A chain of n springs of stiffness 1 + i, fixed at one end: symmetric and
// positive definite.
Matrix Chain(std::size_t n)
{
    Matrix k(n, std::vector<long double>(n, 0.0L));
    for (std::size_t i = 0; i < n; ++i) {
        const long double s = 1.0L + static_cast<long double>(i), next = 2.0L + static_cast<long double>(i);
        k[i][i] += s;
        if (i + 1 < n) {
            k[i][i] += next;
            k[i][i + 1] -= next;
            k[i + 1][i] -= next;
        }
    }
    return k;
}

struct Solved {
    std::vector<LongValues> solution;
    std::vector<bool> reached;
    std::vector<long double> furthest;
    std::vector<bool> hold;
};

// The right-hand sides bs (with their levels, empty: none) solved with K
// and factors P (M⁻¹ = P⁻¹), as many side by side as `sideBySide` bytes hold.
Solved Solve(const Matrix& K, const Matrix& P, const std::vector<LongValues>& bs,
             const std::vector<LongValues>& levels = {}, std::size_t sideBySide = 1u << 20)
{
    const Matrix M = Inverse(P);
    KrylovSolve steps(
        [&](const TwofoldValues& v, LongValues& out) {
            out = Times(K, v.hi);
            const LongValues low = Times(K, v.lo);
            for (std::size_t i = 0; i < out.size(); ++i) out[i] += low[i];
        },
        [&](const std::vector<const LongValues*>& in, const std::vector<LongValues*>& out) {
            for (std::size_t k = 0; k < in.size(); ++k) *out[k] = Times(M, *in[k]);
        },
        sideBySide);
    Solved s;
    s.solution.resize(bs.size());
    s.reached.resize(bs.size());
    s.furthest.resize(bs.size());
    s.hold.resize(bs.size());
    steps.Run(
        bs.size(),
        [&](std::size_t k, LongValues& b, LongValues* level) {
            b = bs[k];
            if (level != nullptr && k < levels.size()) *level = levels[k];
        },
        [&](std::size_t k, const KrylovSolve::Outcome& o) {
            s.solution[k] = o.solution;
            s.reached[k] = o.reached;
            s.furthest[k] = o.furthest;
            s.hold[k] = o.FactorsHold();
        });
    return s;
}

// The largest difference of x from K⁻¹b over the largest of K⁻¹b.
long double OffBy(const Matrix& K, const LongValues& b, const LongValues& x)
{
    const LongValues exact = Times(Inverse(K), b);
    long double largest = 0, off = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        largest = std::fmax(largest, std::fabs(exact[i]));
        off = std::fmax(off, std::fabs(x[i] - exact[i]));
    }
    return off / largest;
}

LongValues Ones(std::size_t n) { return LongValues(n, 1.0L); }

}  // namespace

TEST(KrylovSolve, FactorsOfTheStiffnessItselfSolveItAndHoldEveryMotion)
{
    const Matrix K = Chain(8);
    const Solved s = Solve(K, K, {Ones(8)});
    EXPECT_TRUE(s.reached[0]);
    EXPECT_TRUE(s.hold[0]);
    EXPECT_NEAR(static_cast<double>(s.furthest[0]), 1.0, 1e-12);
    EXPECT_LE(OffBy(K, Ones(8), s.solution[0]), 1e-15L);
}

// Factors that hold one motion of the structure a million times too stiff
// (P = K + 1e6·w·wᵀ along a motion w of the chain): a correction through them
// alone misses most of that motion; the steps find it and solve K·x = b.
TEST(KrylovSolve, AMotionTheFactorsHoldFarTooStiffIsFoundAndSolved)
{
    const Matrix K = Chain(8);
    Matrix P = K;
    const LongValues w = {1, 2, 3, 4, 5, 6, 7, 8};
    for (std::size_t i = 0; i < 8; ++i)
        for (std::size_t j = 0; j < 8; ++j) P[i][j] += 1e6L * w[i] * w[j];
    const Solved s = Solve(K, P, {Ones(8)});
    EXPECT_TRUE(s.reached[0]);
    EXPECT_FALSE(s.hold[0]);
    EXPECT_GT(s.furthest[0], KrylovSolve::Agreeing);
    EXPECT_LE(OffBy(K, Ones(8), s.solution[0]), 1e-12L);
    EXPECT_GT(OffBy(K, Ones(8), Times(Inverse(P), Ones(8))), 0.5L);
}

// Factors that miss more motions than the steps can take (K of eighty
// stiffnesses from 1 to 1e12, factors of 1): the steps stop short of their
// end, and their x bounds nothing.
TEST(KrylovSolve, StepsThatRunOutStopShortOfTheirEnd)
{
    const std::size_t n = 80;
    std::vector<long double> d(n);
    for (std::size_t i = 0; i < n; ++i) d[i] = std::pow(10.0L, 12.0L * static_cast<long double>(i) / (n - 1));
    const Matrix K = Diagonal(d);
    const Solved s = Solve(K, Diagonal(std::vector<long double>(n, 1.0L)), {Ones(n)});
    EXPECT_FALSE(s.reached[0]);
    EXPECT_FALSE(s.hold[0]);
}

// A motion that nothing resists (K of stiffnesses 1, 1 and 0) that b loads:
// K is not positive along a step, and the steps stop short.
TEST(KrylovSolve, AMotionNothingResistsStopsTheStepsShort)
{
    const Matrix K = Diagonal({1, 1, 0});
    const Solved s = Solve(K, Diagonal({1, 1, 1}), {Ones(3)});
    EXPECT_FALSE(s.reached[0]);
}

// Factors that see less than nothing of b (negative where K is positive):
// no step through them solves it.
TEST(KrylovSolve, FactorsThatSeeLessThanNothingOfBSolveNothing)
{
    const Matrix K = Chain(4);
    Matrix P = K;
    for (auto& row : P)
        for (long double& v : row) v = -v;
    const Solved s = Solve(K, P, {Ones(4)});
    EXPECT_FALSE(s.reached[0]);
}

// Nothing to solve, or only a residual at its level: the end is there at once.
TEST(KrylovSolve, NothingToSolveIsAtItsEnd)
{
    const Matrix K = Chain(4);
    const Solved s = Solve(K, K, {LongValues(4, 0.0L), LongValues(4, 1e-30L)}, {{}, LongValues(4, 1e-20L)});
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(s.reached[k]) << k;
        EXPECT_TRUE(s.hold[k]) << k;
    }
    for (const long double v : s.solution[0]) EXPECT_EQ(v, 0.0L);
}

// Right-hand sides side by side come out as each alone, to the bit, and each
// is told apart by its number whichever finishes first.
TEST(KrylovSolve, RightHandSidesSideBySideComeOutAsEachAlone)
{
    const Matrix K = Chain(8);
    Matrix P = K;
    const LongValues w = {1, -1, 2, -2, 3, -3, 4, -4};
    for (std::size_t i = 0; i < 8; ++i)
        for (std::size_t j = 0; j < 8; ++j) P[i][j] += 1e8L * w[i] * w[j];
    std::vector<LongValues> bs;
    for (int k = 0; k < 5; ++k) {
        LongValues b(8);
        for (std::size_t i = 0; i < 8; ++i) b[i] = std::sin(1.0L + static_cast<long double>(k * 8 + i));
        bs.push_back(b);
    }
    bs.push_back(LongValues(8, 0.0L));
    const Solved together = Solve(K, P, bs, {}, 1u << 20);
    const Solved alone = Solve(K, P, bs, {}, 1);
    for (std::size_t k = 0; k < bs.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(together.reached[k], alone.reached[k]);
        EXPECT_EQ(together.furthest[k], alone.furthest[k]);
        EXPECT_EQ(together.solution[k], alone.solution[k]);
        EXPECT_TRUE(together.reached[k]);
        if (k < 5) {
            EXPECT_LE(OffBy(K, bs[k], together.solution[k]), 1e-12L);
        }
    }
}

}  // namespace korvel
