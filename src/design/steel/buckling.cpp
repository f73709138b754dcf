/*
 * Supplies the buckling side of a member check: the compressive stress from slenderness, and the
 * bending segments between bracing points with their moments and gradient factors.
 * BracingSegmentsOf fixes the segment lengths first; SegmentMomentsOf walks along them, samples
 * the moments and passes each segment's ends and middle to GradientFactors. Segments count from 1,
 * and segment k lies between stations k - 1 and k.
 */
#include "design/steel/buckling.h"

#include <cmath>

#include "design/steel/member_check.h"
#include "design/steel/member_forces.h"
#include "design/steel/steel_records.h"
#include "platform/utility.h"

namespace korvel::steel {

// E = 2100 and F = 2.4 give Pi · sqrt(2100 / 1.44), about 120.
double LimitingSlenderness(double E, double F) {
    const double q = CheckDivide(E, 0.6 * F, "F");
    if (q < 0) throw SteelCheckFault("F < 0");
    return Pi * std::sqrt(q);
}

Slenderness SlendernessOf(double XL, double YL, double ix, double iy, bool weakAxis, double E, double F) {
    Slenderness s;
    s.Lambda = LimitingSlenderness(E, F);
    const double rx = weakAxis ? iy : ix;
    const double ry = weakAxis ? ix : iy;
    // A zero length means no buckling about this axis and skips the division, so the radius is not
    // needed then.
    s.lambdaX = XL == 0 ? 0 : CheckDivide(100 * XL, rx, "ix");
    s.lambdaY = YL == 0 ? 0 : CheckDivide(100 * YL, ry, "iy");
    s.lambda = s.lambdaX > s.lambdaY ? s.lambdaX : s.lambdaY;
    const double q = s.lambda / s.Lambda;
    s.nu = 1.5 + (2.0 / 3.0) * q * q;
    if (s.lambda <= s.Lambda)
        s.fc = 1.5 * F * (1 - 0.4 * q * q) / s.nu;
    else
        s.fc = CheckDivide(1.5 * 0.277 * F, q * q, "fc");
    return s;
}

BracingSegments BracingSegmentsOf(int KOB, int ISYM, const std::array<double, 7>& typed, double ZL, bool directCLb,
                                  double LB) {
    BracingSegments b;
    if (directCLb) {
        b.KOB = 0;
        b.XLB[1] = LB;
        return b;
    }
    b.KOB = KOB < 0 || KOB > 5 ? 0 : KOB;
    if (b.KOB == 0) {
        b.XLB[1] = ZL;
    } else if (ISYM == 0) {
        for (int k = 1; k <= b.KOB + 1; ++k) b.XLB[static_cast<std::size_t>(k)] = ZL / (b.KOB + 1);
    } else {
        double sum = 0;
        for (int k = 1; k <= b.KOB; ++k) {
            b.XLB[static_cast<std::size_t>(k)] = typed[static_cast<std::size_t>(k)];
            sum += typed[static_cast<std::size_t>(k)];
        }
        // The last segment takes what the typed lengths leave: ZL = 9 with 2 and 3 typed gives 4.
        b.XLB[static_cast<std::size_t>(b.KOB + 1)] = ZL - sum;
    }
    return b;
}

// Expects M1 to be the end moment of larger magnitude, so r stays within -1 to 1. M1 = 10, M2 = 5
// and Mm = 7 give r = -0.5, C = 1.3 and plb = 0.45. A middle moment outside the ends' range, or M1
// = 0, falls back to C = 1 and plb = 0.3, which also avoids dividing by zero.
void GradientFactors(double M1, double M2, double Mm, double& C, double& plb) {
    int s = 0;  // -1 single curvature, +1 double curvature
    if ((M1 > 0 && M2 >= 0 && 0 <= Mm && Mm <= M1) || (M1 < 0 && M2 <= 0 && M1 <= Mm && Mm <= 0))
        s = -1;
    else if ((M1 > 0 && 0 > M2 && M2 <= Mm && Mm <= M1) || (M1 < 0 && 0 < M2 && M1 <= Mm && Mm <= M2))
        s = 1;
    if (s == 0) {
        C = 1;
        plb = 0.3;
        return;
    }
    const double r = s * std::fabs(M2 / M1);
    C = 1.75 + 1.05 * r + 0.3 * r * r;
    if (C > 2.3) C = 2.3;
    plb = 0.6 + 0.3 * r;
}

SegmentMoments SegmentMomentsOf(const SegmentMomentInput& in) {
    SegmentMoments s;
    const int KOB = in.bracing.KOB;
    const auto last = static_cast<std::size_t>(KOB + 1);
    const auto& XLB = in.bracing.XLB;
    if (!in.directCLb) {
        double x = 0;
        for (int k = 0; k <= KOB + 1; ++k) {
            const auto i = static_cast<std::size_t>(k);
            x += XLB[i];
            s.M[i] = MomentParabola(in.nodeMi, in.Mc, in.nodeMj, in.ZL, x);
            s.My[i] = MomentParabola(in.Myi, in.Myc, in.Myj, in.ZL, x);
            if (k == 0) continue;
            // The segment that contains mid-span uses the centre moment instead of its own
            // midpoint. The tolerance absorbs rounding in the summed lengths; with two equal
            // halves the first one qualifies and the second does not.
            if (x - XLB[i] < in.ZL / 2 && x + 0.0001 >= in.ZL / 2) {
                s.Mm[i] = -in.Mc;
                s.Mym[i] = -in.Myc;
            } else {
                s.Mm[i] = MomentParabola(in.nodeMi, in.Mc, in.nodeMj, in.ZL, x - XLB[i] / 2);
                s.Mym[i] = MomentParabola(in.Myi, in.Myc, in.Myj, in.ZL, x - XLB[i] / 2);
            }
        }
    }
    s.M[0] = in.Mi;
    // The far end changes sign so that equal signs at both ends mean single curvature, as
    // GradientFactors expects.
    s.M[last] = -in.Mj;
    s.My[0] = in.Myi;
    s.My[last] = -in.Myj;
    if (in.directCLb) {
        s.Mm[1] = -in.Mc;
        s.Mym[1] = -in.Myc;
    }
    for (int k = 1; k <= KOB + 1; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const double a = s.M[i - 1], b = s.M[i];
        const double M1 = std::fabs(b) > std::fabs(a) ? b : a;
        const double M2 = std::fabs(b) > std::fabs(a) ? a : b;
        s.Mmax[i] = std::fabs(s.Mm[i]) > std::fabs(M1) ? std::fabs(s.Mm[i]) : std::fabs(M1);
        GradientFactors(M1, M2, s.Mm[i], s.C[i], s.plb[i]);
        // A directly given C replaces the computed one, while plb still comes from the moments.
        if (in.directCLb) s.C[i] = in.CCC;
    }
    if (in.threePosition && KOB >= 1) {
        // With three positions, an end segment is judged by the moment at its inner bracing point.
        // Its middle counts only when it lies at least GAS1 or GAS2 from the member end: a 2 m
        // segment with GAS1 = 0.8 qualifies, since 1 >= 0.8.
        s.Mmax[1] = std::fabs(s.M[1]);
        if (XLB[1] / 2 >= in.GAS1 && std::fabs(s.Mm[1]) > std::fabs(s.M[1])) s.Mmax[1] = std::fabs(s.Mm[1]);
        s.Mmax[last] = std::fabs(s.M[last - 1]);
        if (XLB[last] / 2 >= in.GAS2 && std::fabs(s.Mm[last]) > std::fabs(s.M[last - 1]))
            s.Mmax[last] = std::fabs(s.Mm[last]);
    }
    return s;
}

}  // namespace korvel::steel
