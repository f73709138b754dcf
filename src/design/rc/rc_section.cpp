/*
 * Finds the bar ratio, in per cent of b·D, that a rectangular section needs under N (compression
 * positive) and M. RcSectionBarRatio picks the case from the size and sign of N, tries the
 * uncracked formulas first under compression, and falls back to the cracked ones when they report
 * false. The cracked conditions eliminate the ratio from the two equilibrium equations, search the
 * remaining polynomial for the neutral axis x as a fraction of D, and turn each root back into a
 * ratio. Pure bending is solved by a search on the allowable moment instead.
 */
#include "design/rc/rc_section.h"

#include <algorithm>
#include <cmath>

#include "platform/error.h"

namespace korvel::design::rc {

namespace {

constexpr double kZero = 1e-05;  // |f| at a neutral-axis root

double Poly(double a4, double a3, double a2, double a1, double a0, double x) {
    return (((a4 * x + a3) * x + a2) * x + a1) * x + a0;
}

// Bisection on [lo, hi] with f(lo), f(hi) of opposite signs.
double Bisect(double a4, double a3, double a2, double a1, double a0, double lo, double flo, double hi) {
    // flo keeps the sign of f at lo, so the root stays between lo and hi. A steep polynomial may
    // never come within kZero; the loop then ends when no double lies between the ends.
    for (;;) {
        const double mid = (lo + hi) * 0.5;
        if (mid == lo || mid == hi) return mid;
        const double fm = Poly(a4, a3, a2, a1, a0, mid);
        if (std::fabs(fm) <= kZero) return mid;
        if (flo * fm > 0) {
            lo = mid;
            flo = fm;
        } else {
            hi = mid;
        }
    }
}

// The working values of the cracked conditions.
struct Cracked {
    double d1 = 0;  // dc / D
    double k = 0;   // (1 - d1)^2 + d1^2
    // Distance of the axial force from the compression face, positive outside the section.
    double e1 = 0;  // e' = e - D/2, cm
};

Cracked CrackedValues(const RcSection& s, double e) {
    Cracked c;
    c.d1 = s.dc / s.D;
    c.k = (1 - c.d1) * (1 - c.d1) + c.d1 * c.d1;
    c.e1 = e - s.D / 2;
    return c;
}

// The ratio of a root x from moment equilibrium about the centre, used where
// the axial equilibrium leaves the bars out (x near 0.5): sigma is the
// concrete stress at the compression face of the condition.
double MomentRatio(const RcSection& s, double d1, double M, double x, double sigma) {
    const double t = 1 - 2 * d1;
    return 100 * 2 * x * (std::fabs(M) / (sigma * s.b * s.D * s.D) - x / 4 + x * x / 6) / (s.n * t * t);
}

// At x = 0.5 the forces of the two equal layers cancel and the divisor 2x - 1 vanishes, so roots
// between 0.495 and 0.505 take the moment equation.
bool NearHalf(double x) { return std::fabs(2 * x - 1) < 0.01; }

// The largest ratio over the roots, 0 with none. ratioAt gives the ratio of
// a root, or false for a root that has none.
template <typename RatioAt>
double LargestRatio(const std::vector<double>& roots, RatioAt ratioAt) {
    bool any = false;
    double best = 0;
    for (const double x : roots) {
        double r = 0;
        if (!ratioAt(x, r) || !std::isfinite(r)) continue;
        // The flag lets a negative first ratio count as best; the caller raises negative results
        // to 0.
        if (!any || r > best) best = r;
        any = true;
    }
    return any ? best : 0.0;
}

// The two bar conditions: (P, Q) of the layer at ft; compression true for
// the compression bars.
double CrackedBarRatio(const RcSection& s, double N, double M, double e, bool compression) {
    const Cracked c = CrackedValues(s, e);
    const double b = s.b;
    const double D = s.D;
    const double n = s.n;
    // P·x + Q is n·N/ft times the distance from the neutral axis to the layer held at ft. The
    // concrete stress thus depends on x, which makes this a quartic where the concrete condition
    // is a cubic.
    const double P = compression ? n * N * D / s.ft : -n * N * D / s.ft;
    const double Q = compression ? -n * N * s.dc / s.ft : n * N * (D - s.dc) / s.ft;
    const double a4 = 0.33333 * D;
    const double a3 = -0.666667 * D;
    const double a2 = (c.k / 2) * D + P / (b * D) + 2 * P * c.e1 / (b * D * D);
    const double a1 = (2 * Q * c.e1 - P * c.e1) / (b * D * D) + (Q - c.k * P) / (b * D);
    const double a0 = -Q * c.e1 / (b * D * D) - c.k * Q / (b * D);
    return LargestRatio(RcNeutralAxisRoots(a4, a3, a2, a1, a0), [&](double x, double& r) {
        if (NearHalf(x)) {
            const double depth = compression ? x - c.d1 : 1 - c.d1 - x;
            // Concrete stress by similar triangles from ft at the layer: ft 2000, n 15, x 0.5 and
            // depth 0.4 give 2000·0.5/(15·0.4), about 167. A layer on the wrong side of the axis
            // gives no positive stress and the root is dropped.
            const double sigma = s.ft * x / (n * depth);
            if (!(sigma > 0) || !std::isfinite(sigma)) return false;
            r = MomentRatio(s, c.d1, M, x, sigma);
            return true;
        }
        r = 100 * ((P * x + Q) / (b * D * D) - x * x / 2) / ((2 * x - 1) * n);
        return true;
    });
}

double Finite(double v, const char* what) {
    if (!std::isfinite(v)) throw KorvelError(what, 6);
    return v;
}

}  // namespace

std::vector<double> RcNeutralAxisRoots(double a4, double a3, double a2, double a1, double a0) {
    constexpr int kSteps = 1000;
    std::vector<double> roots;
    double xPrev = 0;
    double fPrev = Poly(a4, a3, a2, a1, a0, 0);
    bool prevRoot = std::fabs(fPrev) <= kZero;
    if (prevRoot) roots.push_back(0);
    for (int i = 1; i <= kSteps; ++i) {
        const double x = static_cast<double>(i) / kSteps;
        const double f = Poly(a4, a3, a2, a1, a0, x);
        const bool root = std::fabs(f) <= kZero;
        // A sign change next to a grid point already taken as a root is not bisected, or the same
        // root would be entered again.
        if (!root && !prevRoot && fPrev * f < 0) roots.push_back(Bisect(a4, a3, a2, a1, a0, xPrev, fPrev, x));
        if (root) roots.push_back(x);
        xPrev = x;
        fPrev = f;
        prevRoot = root;
    }
    return roots;
}

// Solves sv = 1/Ae + e·y/Ie for q = n·p, where sv is the allowed stress at distance y from the
// centre divided by N. Returns false, leaving ratio untouched, when there is no solution or the
// section would crack.
bool RcUncrackedBarRatio(const RcSection& s, double N, double e, double sv, double y, double& ratio) {
    (void)N;
    const double b = s.b;
    const double D = s.D;
    const double u = 0.5 - s.dc / D;
    const double D3 = D * D * D;
    const double A = 4 * sv * b * D3 * u * u;
    const double B = sv * b * D3 / 6 + 2 * sv * b * D3 * u * u - 2 * D * D * u * u - 2 * e * y;
    const double C = (sv * b * D3 - D * D) / 12 - e * y;
    double q = 0;
    // A vanishes when the layers lie at mid-depth (u = 0), leaving a linear equation.
    if (std::fabs(A) > 1e-05) {
        const double disc = B * B - 4 * A * C;
        if (disc < 0) return false;
        const double root = std::sqrt(disc);
        q = std::max((-B + root) / (2 * A), (-B - root) / (2 * A));
    } else {
        if (std::fabs(B) <= 1e-05) return false;
        q = -C / B;
    }
    // A negative q means the concrete alone is enough.
    if (q < 0) q = 0;
    const double p = q / s.n;
    const double Ae = (2 * s.n * p + 1) * b * D;
    const double Ie = b * D3 * (u * u * 2 * s.n * p + 1.0 / 12);
    // The far face goes into tension once e exceeds Ie/(Ae·D/2). Without bars that limit is D/6,
    // or 10 cm for D = 60.
    if (2 * Ie / (Ae * D) - e < 0) return false;
    ratio = 100 * p;
    return true;
}

double RcCrackedConcreteRatio(const RcSection& s, double N, double M, double e) {
    const Cracked c = CrackedValues(s, e);
    const double b = s.b;
    const double D = s.D;
    const double fc = s.fc;
    const double a3 = 0.33333 * D;
    const double a2 = -0.666667 * D;
    const double a1 = (c.k / 2) * D + 2 * c.e1 * N / (b * D * fc) + N / (b * fc);
    const double a0 = -c.e1 * N / (b * D * fc) - c.k * N / (b * fc);
    return LargestRatio(RcNeutralAxisRoots(0, a3, a2, a1, a0), [&](double x, double& r) {
        if (NearHalf(x))
            r = MomentRatio(s, c.d1, M, x, fc);
        else
            r = 100 * (N * x / (b * D * fc) - x * x / 2) / ((2 * x - 1) * s.n);
        return true;
    });
}

double RcCrackedCompressionBarRatio(const RcSection& s, double N, double M, double e) {
    return CrackedBarRatio(s, N, M, e, true);
}

double RcCrackedTensionBarRatio(const RcSection& s, double N, double M, double e) {
    return CrackedBarRatio(s, N, M, e, false);
}

double RcPureTensionBarRatio(const RcSection& s, double N) {
    // The total steel area is shared by the tension layer and gamma times as much in the other,
    // and the result is the tension layer's part.
    return (std::fabs(N) * 100 / (s.ft * s.b * s.D)) / (1 + s.gamma);
}

// The whole section is in tension, so only the bars carry N. The caller ensures e is above 0 and
// at most L/D, which keeps the zero-stress line outside: D 60 and dc 6 give L/D = 19.2, and at
// that e, y is exactly 60.
double RcSmallEccentricityTensionRatio(const RcSection& s, double N, double M) {
    const double e = std::fabs(M / N);
    const double L = 2 * (s.D / 2 - s.dc) * (s.D / 2 - s.dc);
    const double y = (e * s.D + L) / (2 * e);  // from the face on the side of the eccentricity, cm
    // The layer near the zero-stress line is the far one from it: at ft.
    return -100 * N * (y - s.dc) / (s.b * s.D * (2 * y - s.D) * s.ft);
}

// Allowable M/(b·d²) for a tension-bar ratio p of b·d, the smaller of the concrete limit C1 and
// the tension-bar limit C2. p must be above 0, since it divides.
double RcAllowableBendingCoefficient(const RcSection& s, double p) {
    const double d = s.D - s.dc;
    const double delta = s.dc / d;
    const double g = s.gamma;
    const double np = s.n * p;
    const double x = np * (std::sqrt((1 + g) * (1 + g) + 2 * (1 + g * delta) / np) - (1 + g));
    const double J = ((1 - x) * (3 - x) - g * (x - delta) * (3 * delta - x)) / 3;
    const double C1 = np * s.fc * J / x;
    const double C2 = p * s.ft * J / (1 - x);
    return C1 > C2 ? C2 : C1;
}

double RcBendingBarRatio(const RcSection& s, double M) {
    const double d = s.D - s.dc;
    // For d = 54 and D = 60, p = 0.01 becomes 0.9 per cent.
    const double toBD = 100 * d / s.D;  // p of b·d into per cent of b·D
    if (std::fabs(M) < 10) return 0;
    const double Creq = std::fabs(M) / (s.b * d * d);
    const double step = 0.01;
    double lo = 0.0001;
    double Clo = RcAllowableBendingCoefficient(s, lo);
    if (Clo >= Creq) return 0;
    double hi = 0;
    double Chi = 0;
    for (;;) {
        hi = lo + step;
        Chi = RcAllowableBendingCoefficient(s, hi);
        // A tension-bar area of a thousand times b·d is no section any more.
        if (!std::isfinite(Chi) || hi > 1000) throw KorvelError("pt", 6);
        // Clo stays below Creq, so a positive product means hi is still too weak and the bracket
        // moves up one step.
        if ((Clo - Creq) * (Chi - Creq) > 0) {
            lo = hi;
            Clo = Chi;
            continue;
        }
        break;
    }
    if (std::fabs(Chi / Creq) < 1.01) return hi * toBD;
    for (;;) {
        const double mid = (lo + hi) * 0.5;
        if (mid == lo || mid == hi) return hi * toBD;
        const double Cmid = RcAllowableBendingCoefficient(s, mid);
        if ((Clo - Creq) * (Cmid - Creq) > 0) {
            lo = mid;
            Clo = Cmid;
        } else {
            // Accepted only from the side that reaches Creq, so the result exceeds the required
            // coefficient by less than 1 per cent.
            if (std::fabs(Cmid / Creq) < 1.01) return mid * toBD;
            hi = mid;
        }
    }
}

double RcSectionBarRatio(const RcSection& s, double N, double M) {
    double pt = 0;
    if (N > 10) {
        const double e = std::fabs(M) / N;
        double ptC = 0;
        double ptSC = 0;
        double ptST = 0;
        if (!RcUncrackedBarRatio(s, N, e, s.fc / N, s.D / 2, ptC)) ptC = RcCrackedConcreteRatio(s, N, M, e);
        // Bars are checked at their own distance from the centre with ft/n as the equivalent
        // concrete stress. If this fails, either layer may govern, so both cracked conditions are
        // tried.
        if (!RcUncrackedBarRatio(s, N, e, s.ft / (s.n * N), s.D / 2 - s.dc, ptSC)) {
            ptSC = RcCrackedCompressionBarRatio(s, N, M, e);
            ptST = RcCrackedTensionBarRatio(s, N, M, e);
        }
        pt = std::max({ptC, ptSC, ptST, 0.0});
    } else if (std::fabs(N) <= 10) {
        pt = RcBendingBarRatio(s, M);
    } else if (std::fabs(M) < 10) {
        pt = RcPureTensionBarRatio(s, N);
    } else {
        const double e = std::fabs(M / N);
        const double L = 2 * (s.D / 2 - s.dc) * (s.D / 2 - s.dc);
        // Up to this eccentricity the section has no compression zone; beyond it the cracked
        // conditions apply.
        if (L / s.D >= e) {
            pt = RcSmallEccentricityTensionRatio(s, N, M);
        } else {
            // With M = 600000 and N = -20000 this is -30, so the cracked formulas see the right
            // sign of moment.
            const double eSigned = std::fabs(M) / N;  // negative: N·e = |M|
            const double ptC = RcCrackedConcreteRatio(s, N, M, eSigned);
            const double ptST = RcCrackedTensionBarRatio(s, N, M, eSigned);
            pt = std::max({ptC, ptST, 0.0});
        }
    }
    // A NaN or infinite ratio ends as KorvelError 6 instead of reaching the caller.
    return Finite(pt, "pt");
}

}  // namespace korvel::design::rc
