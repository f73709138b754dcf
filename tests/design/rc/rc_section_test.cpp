// The required bar ratio of a rectangular RC section: the worked cases (hand
// calculations) and an independent section analysis of thousands of random
// sections from first principles (plane sections, no concrete in tension,
// bars as n times their area).
#include "design/rc/rc_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace korvel::design::rc;

namespace {

RcSection S(double b, double D, double dc, double fc, double ft, int n, double gamma = 1) {
    RcSection s;
    s.b = b;
    s.D = D;
    s.dc = dc;
    s.fc = fc;
    s.ft = ft;
    s.n = static_cast<std::int16_t>(n);
    s.gamma = gamma;
    return s;
}

// ---- The independent analysis -------------------------------------------

// Two layers of area As at dc from each face; the stress k·(c - y) at the
// depth y from the compression face, concrete only where it is compressed.
struct Layers {
    double b, D, dc, n, As;
};

// Axial force F and moment G about the centre per unit k, neutral axis at c.
void Resultants(const Layers& s, double c, double& F, double& G) {
    const double h = std::clamp(c, 0.0, s.D);
    const double Fc = s.b * (c * h - h * h / 2);
    const double Gc = s.b * (c * s.D / 2 * h - (c + s.D / 2) * h * h / 2 + h * h * h / 3);
    const double y1 = s.dc;
    const double y2 = s.D - s.dc;
    F = Fc + s.n * s.As * ((c - y1) + (c - y2));
    G = Gc + s.n * s.As * ((c - y1) * (s.D / 2 - y1) + (c - y2) * (s.D / 2 - y2));
}

// The largest of concrete stress / fc and bar stress / ft under N (kg) and
// M >= 0 (kg·cm); -1 when no stress state carries them.
double Utilisation(const Layers& s, double N, double M, double fc, double ft) {
    auto h = [&](double c) {
        double F, G;
        Resultants(s, c, F, G);
        return N * G - M * F;
    };
    double best = -1;
    constexpr int kGrid = 20000;
    double cPrev = s.D * 1e-4;
    double hPrev = h(cPrev);
    for (int i = 1; i <= kGrid; ++i) {
        const double c = s.D * 1e-4 * std::pow(1e8, static_cast<double>(i) / kGrid);
        const double hc = h(c);
        if (hPrev * hc <= 0) {
            double lo = cPrev, hi = c, flo = hPrev;
            for (int it = 0; it < 200; ++it) {
                const double mid = 0.5 * (lo + hi);
                const double fm = h(mid);
                if (flo * fm <= 0) {
                    hi = mid;
                } else {
                    lo = mid;
                    flo = fm;
                }
            }
            const double cc = 0.5 * (lo + hi);
            double F, G;
            Resultants(s, cc, F, G);
            const double k = std::fabs(G) > std::fabs(F) * s.D * 1e-12 ? M / G : N / F;
            if (k > 0 && F * N >= 0) {
                const double sc = k * cc;
                const double s1 = s.n * k * (cc - s.dc);
                const double s2 = s.n * k * (cc - s.D + s.dc);
                const double r = std::max({sc / fc, std::fabs(s1) / ft, std::fabs(s2) / ft});
                if (best < 0 || r < best) best = r;
            }
        }
        cPrev = c;
        hPrev = hc;
    }
    return best;
}

}  // namespace

TEST(RcSectionBarRatio, WorkedCasesMatchHandCalculations)
{
    struct Case {
        const char* name;
        RcSection s;
        double N, M, want, tol;
    };
    const double L = 2 * 24.0 * 24.0;  // b 50, D 60, dc 6: L = 2·(D/2 - dc)² = 1152, L/D = 19.2
    const Case cases[] = {
        {"compression: cracked concrete governs", S(50, 60, 6, 80, 2000, 15), 100000, 3000000, 1.546, 0.001},
        {"tension-bar root below the highest tenth", S(30, 30, 6, 140, 3000, 15), 2000, 200000, 0.3042, 0.0001},
        {"large-eccentricity tension, round section", S(40, 40, 7, 120, 2200, 15), -30000, 1000000, 1.465, 0.001},
        {"large-eccentricity tension, deep covers", S(50, 50, 15, 120, 2200, 15), -10000, 500000, 0.3844, 0.0001},
        {"neutral axis at half the depth", S(50, 50, 6, 80, 2000, 15), 50000, 1e7, 10.58, 0.005},
        {"neutral axis just past half the depth", S(50, 50, 6, 80, 2000, 15), 50005, 1e7, 10.58, 0.005},
        {"axial tension without moment", S(50, 60, 6, 80, 2000, 15), -50000, 0, 100.0 * 50000 / (2000 * 50 * 60) / 2,
         1e-9},
        {"axial tension, compression bars twice", S(50, 60, 6, 80, 2000, 15, 2), -60000, 5,
         100.0 * 60000 / (2000 * 50 * 60) / 3, 1e-9},
        {"small eccentricity e = 10 cm", S(50, 60, 6, 80, 2000, 15), -50000, 500000, 0.5903, 0.0001},
        {"small eccentricity e = 5 cm", S(50, 60, 6, 80, 2000, 15), -50000, 250000, 0.5035, 0.0001},
        {"small eccentricity at e = L/D", S(50, 60, 6, 80, 2000, 15), -50000, 50000 * L / 60,
         100.0 * 50000 * 54 / (50 * 60 * 60 * 2000.0), 1e-9},
        // M = 0: pt = 100·(N/(fc·b·D) - 1)/(2n) above fc·b·D (n·fc <= ft), 0 below it.
        {"compression without moment above fc·b·D", S(50, 60, 6, 80, 2000, 15), 300000, 0,
         100 * (300000.0 / (80 * 50 * 60) - 1) / 30, 1e-6},
        {"compression without moment below fc·b·D", S(50, 60, 6, 80, 2000, 15), 200000, 0, 0, 0},
        {"pure bending below the smallest ratio", S(30, 60, 6, 80, 2000, 15, 0.5), 0, 5, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(RcSectionBarRatio(c.s, c.N, c.M), c.want, c.tol) << c.name;
        EXPECT_NEAR(RcSectionBarRatio(c.s, c.N, -c.M), c.want, c.tol) << c.name << " (moment reversed)";
    }
}

TEST(RcSectionBarRatio, TenKilogramsEitherWayIsPureBending)
{
    const RcSection s = S(30, 60, 6, 80, 2000, 15, 0.5);
    const double bending = RcBendingBarRatio(s, 2e6);
    EXPECT_NEAR(bending, 1.668, 0.001);
    for (const double N : {10.0, -10.0, 0.0}) EXPECT_EQ(RcSectionBarRatio(s, N, 2e6), bending) << N;
    EXPECT_NE(RcSectionBarRatio(s, 10.01, 2e6), bending);
    EXPECT_NE(RcSectionBarRatio(s, -10.01, 2e6), bending);
}

TEST(RcSectionBarRatio, CrackedConditionsOfTheWorkedCompressionCase)
{
    // b 50, D 60, dc 6, n 15, fc 80, ft 2000, N 100 t, M 30 t·m: e = 30 cm.
    const RcSection s = S(50, 60, 6, 80, 2000, 15);
    double ratio = -1;
    EXPECT_FALSE(RcUncrackedBarRatio(s, 100000, 30, 80.0 / 100000, 30, ratio));
    EXPECT_NEAR(RcCrackedConcreteRatio(s, 100000, 3e6, 30), 1.546, 0.001);
    EXPECT_NEAR(RcCrackedTensionBarRatio(s, 100000, 3e6, 30), 0.33, 0.005);
    // Neutral axis of the concrete condition: the root of its cubic.
    const double k = 0.9 * 0.9 + 0.1 * 0.1, e1 = 0, N = 100000;  // d1 = 0.1, e' = 0
    const auto roots = RcNeutralAxisRoots(0, 0.33333 * 60, -0.666667 * 60,
                                          k / 2 * 60 + 2 * e1 * N / (50 * 60 * 80) + N / (50 * 80),
                                          -e1 * N / (50 * 60 * 80) - k * N / (50 * 80));
    ASSERT_FALSE(roots.empty());
    EXPECT_NEAR(roots.back(), 0.6355, 0.0005);
}

TEST(RcNeutralAxisRoots, EveryRootInTheUnitInterval)
{
    struct Case {
        const char* name;
        double a4, a3, a2, a1, a0;
        std::vector<double> want;
    };
    // (x - 0.2)(x - 0.7) = x² - 0.9x + 0.14; (x - 0.25)(x - 0.27) = x² - 0.52x + 0.0675.
    const Case cases[] = {
        {"two roots, no sign change between the ends", 0, 0, 1, -0.9, 0.14, {0.2, 0.7}},
        {"two roots within one tenth", 0, 0, 1, -0.52, 0.0675, {0.25, 0.27}},
        {"root at 0", 0, 0, 1, -0.5, 0, {0, 0.5}},
        {"root at 1", 0, 0, 0, 1, -1, {1}},
        {"no root", 0, 0, 1, 0, 1, {}},
        {"cubic with three roots", 0, 1, -1.5, 0.66, -0.08, {0.2, 0.5, 0.8}},
    };
    for (const auto& c : cases) {
        const auto roots = RcNeutralAxisRoots(c.a4, c.a3, c.a2, c.a1, c.a0);
        ASSERT_EQ(roots.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < roots.size(); ++i) EXPECT_NEAR(roots[i], c.want[i], 1e-4) << c.name;
    }
}

TEST(RcBendingBarRatio, WorkedCasesZerosSignAndLargeMoments)
{
    const RcSection half = S(30, 60, 6, 80, 2000, 15, 0.5);
    const RcSection full = S(30, 60, 6, 80, 2000, 15, 1);
    // Creq = 2,000,000 / (30·54²) = 22.86; p 0.01854 gives C 22.92 and pt = 100·p·54/60.
    const double pt = RcBendingBarRatio(half, 2e6);
    EXPECT_NEAR(pt, 1.668, 0.001);
    const double p = pt / 100 * 60 / 54;
    EXPECT_NEAR(p, 0.01854, 0.00001);
    EXPECT_NEAR(RcAllowableBendingCoefficient(half, p), 22.92, 0.01);
    EXPECT_NEAR(RcBendingBarRatio(full, 2e6), 1.176, 0.001);
    EXPECT_EQ(RcBendingBarRatio(half, -2e6), pt);
    EXPECT_EQ(RcBendingBarRatio(half, 9.99), 0);
    // A moment that the smallest ratio already carries gives 0, not 0.0001.
    const double carried = RcAllowableBendingCoefficient(half, 0.0001) * 30 * 54 * 54;
    EXPECT_EQ(RcBendingBarRatio(half, carried), 0);
    EXPECT_GT(RcBendingBarRatio(half, carried * 1.001), 0);
    // A moment met exactly at the march point p = 0.0201 ends there.
    const double atMarch = RcAllowableBendingCoefficient(half, 0.0201) * 30 * 54 * 54;
    EXPECT_NEAR(RcBendingBarRatio(half, atMarch), 100 * 0.0201 * 54 / 60, 1e-12);
    // Nothing caps the ratio.
    EXPECT_GT(RcBendingBarRatio(half, 2e9), 100);
}

TEST(RcSectionBarRatio, IndependentAnalysisOfRandomSectionsMeetsOneLimitExactly)
{
    std::mt19937 gen(20261214);
    std::uniform_real_distribution<double> U(0, 1);
    const double longFt[] = {2000, 2200};
    const double shortFt[] = {3000, 3500, 4000, 5000};
    int checked = 0;
    for (int t = 0; t < 3000; ++t) {
        RcSection s;
        s.b = 25 + 75 * U(gen);
        s.D = 30 + 90 * U(gen);
        s.dc = 3 + (0.3 * s.D - 3) * U(gen);
        s.n = U(gen) < 0.5 ? 9 : 15;
        const double Fc = 150 + 300 * U(gen);
        const bool longTerm = U(gen) < 0.5;
        s.fc = longTerm ? Fc / 3 : 2 * Fc / 3;
        s.ft = longTerm ? longFt[static_cast<int>(U(gen) * 2)] : shortFt[static_cast<int>(U(gen) * 4)];
        s.gamma = 1;
        double N, M;
        if (U(gen) < 0.6) {
            N = (0.02 + 0.9 * U(gen)) * s.fc * s.b * s.D;
            M = N * 3 * s.D * U(gen);
        } else {
            const double L = 2 * (s.D / 2 - s.dc) * (s.D / 2 - s.dc);
            N = -(0.002 + 0.01 * U(gen)) * s.ft * s.b * s.D * 0.5;
            M = -N * L / s.D * (1.05 + 20 * U(gen));
        }
        const double pt = RcSectionBarRatio(s, N, M);
        ASSERT_GE(pt, 0);
        if (pt < 0.05) continue;
        ++checked;
        Layers layers{s.b, s.D, s.dc, static_cast<double>(s.n), pt / 100 * s.b * s.D};
        const double u = Utilisation(layers, N, M, s.fc, s.ft);
        layers.As *= 0.995;
        const double under = Utilisation(layers, N, M, s.fc, s.ft);
        EXPECT_NEAR(u, 1, 1e-3) << "b " << s.b << " D " << s.D << " dc " << s.dc << " n " << s.n << " fc " << s.fc
                                << " ft " << s.ft << " N " << N << " M " << M << " pt " << pt;
        EXPECT_GT(under, 1) << "N " << N << " M " << M << " pt " << pt;
    }
    EXPECT_GT(checked, 2000);
}

TEST(RcBendingBarRatio, IndependentAnalysisOfTheDoublyReinforcedSection)
{
    std::mt19937 gen(4711);
    std::uniform_real_distribution<double> U(0, 1);
    for (int t = 0; t < 2000; ++t) {
        const double b = 25 + 75 * U(gen), D = 30 + 90 * U(gen), dc = 3 + (0.2 * D - 3) * U(gen);
        const int n = U(gen) < 0.5 ? 9 : 15;
        const double fc = 50 + 150 * U(gen), ft = 2000 + 3000 * U(gen), gamma = 0.3 + 0.7 * U(gen);
        const double d = D - dc;
        const double M = (2 + 60 * U(gen)) * b * d * d;
        const RcSection s = S(b, D, dc, fc, ft, n, gamma);
        const double pt = RcBendingBarRatio(s, M);
        if (pt <= 0) continue;
        // Tension bars At = pt/100·b·D at d, compression bars γ·At at dc.
        const double At = pt / 100 * b * D;
        // Neutral axis c: b·c²/2 + n·γ·At·(c - dc) = n·At·(d - c).
        const double qa = b / 2, qb = n * gamma * At + n * At, qc = -n * gamma * At * dc - n * At * d;
        const double c = (-qb + std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa);
        // Moment per unit k (stress k·(c - y)) about the tension bars.
        const double m = b * c * c / 2 * (d - c / 3) + n * gamma * At * (c - dc) * (d - dc);
        const double k = M / m;
        const double u = std::max(k * c / fc, n * k * (d - c) / ft);
        EXPECT_GT(u, 0.99) << "pt " << pt;
        EXPECT_LE(u, 1 + 1e-9) << "pt " << pt;
    }
}
