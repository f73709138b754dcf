// Buckling values of a steel member: the limiting slenderness, the
// slenderness ratios with the compressive allowable stress, the bracing
// segments, and per load combination the moments at the bracing points and
// segment middles with each segment's moment-gradient factor C, plastic
// limit slenderness pλb and greatest moment.
#pragma once

#include <array>

namespace korvel::steel {

// Λ = π·√(E / (0.6·F)); E and F in t/cm².
double LimitingSlenderness(double E, double F);

struct Slenderness {
    double Lambda = 0;   // Λ
    double lambdaX = 0;  // λx, in the frame plane
    double lambdaY = 0;  // λy, out of the frame plane
    double lambda = 0;   // the greater of the two
    double nu = 0;       // ν
    double fc = 0;       // short-term allowable compressive stress, t/cm²
};

// The slenderness of a check position. XL and YL are the buckling lengths
// (m), ix and iy the radii of gyration (cm); weakAxis (section types 4, 7
// and 9) divides XL by iy and YL by ix. A zero radius with a non-zero length
// or a zero F raises SteelCheckFault.
Slenderness SlendernessOf(double XL, double YL, double ix, double iy, bool weakAxis, double E, double F);

// The bracing segments of a member: segment k = 1..KOB+1 has length XLB(k)
// (m); XLB(0) = 0.
struct BracingSegments {
    int KOB = 0;
    std::array<double, 7> XLB{};
};

// Equal spacings (ISYM 0), typed ones with the rest to the J end (ISYM 1),
// or with C and Lb typed directly one segment of length LB.
BracingSegments BracingSegmentsOf(int KOB, int ISYM, const std::array<double, 7>& typed, double ZL, bool directCLb,
                                  double LB);

// C and pλb of a segment from its end moments M1 (the greater in absolute
// value), M2 and its mid moment Mm: single or double curvature, otherwise
// C = 1 and pλb = 0.3.
void GradientFactors(double M1, double M2, double Mm, double& C, double& plb);

// The moments of one combination that the segment values come from, t·m.
struct SegmentMomentInput {
    BracingSegments bracing;
    double ZL = 0;                     // m
    double nodeMi = 0, nodeMj = 0;     // strong-axis end moments without face correction
    double Mi = 0, Mc = 0, Mj = 0;     // strong-axis moments (faces and centre)
    double Myi = 0, Myc = 0, Myj = 0;  // weak-axis moments
    bool directCLb = false;            // C and Lb typed: no parabola, C = CCC
    double CCC = 0;
    bool threePosition = false;  // a beam checked at its ends and centre
    double GAS1 = 0, GAS2 = 0;   // m
};

struct SegmentMoments {
    std::array<double, 7> M{}, Mm{}, My{}, Mym{};  // at bracing point k / middle of segment k
    std::array<double, 7> C{}, plb{}, Mmax{};      // per segment k
};

SegmentMoments SegmentMomentsOf(const SegmentMomentInput& in);

}  // namespace korvel::steel
