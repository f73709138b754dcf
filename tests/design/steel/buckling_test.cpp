// Slenderness, compressive allowable stress, bracing segments and segment
// moment values against hand calculations.
#include <gtest/gtest.h>

#include <cmath>

#include "design/steel/buckling.h"
#include "design/steel/member_check.h"

using namespace korvel::steel;

TEST(Buckling, LimitingSlendernessAndCompressiveAllowable) {
    const double pi = 4 * std::atan(1.0);
    EXPECT_NEAR(LimitingSlenderness(2100, 2.4), 119.97, 0.005);
    // No buckling length: λ = 0, ν = 1.5, fc = F.
    Slenderness s = SlendernessOf(0, 0, 16.8, 4.56, false, 2100, 2.4);
    EXPECT_EQ(s.lambda, 0);
    EXPECT_DOUBLE_EQ(s.nu, 1.5);
    EXPECT_DOUBLE_EQ(s.fc, 2.4);
    // λ = Λ: 1.5·F·0.6 / (3/2 + 2/3).
    const double Lambda = pi * std::sqrt(2100 / (0.6 * 2.4));
    s = SlendernessOf(0, Lambda, 16.8, 100, false, 2100, 2.4);
    EXPECT_NEAR(s.lambdaY, Lambda, 1e-9);
    EXPECT_NEAR(s.fc, 0.99692, 0.00001);
    // λ = 2Λ: 1.5·0.277·F / 4.
    s = SlendernessOf(2 * Lambda, 0, 100, 4, false, 2100, 2.4);
    EXPECT_NEAR(s.fc, 1.5 * 0.277 * 2.4 / 4, 1e-9);
    // H 300x300 column, YL 4 m, iy 7.55 cm, F 3.3: λy 52.98, fc 2.632.
    s = SlendernessOf(4, 4, 13.1, 7.55, false, 2100, 3.3);
    EXPECT_NEAR(s.lambdaY, 52.98, 0.005);
    EXPECT_NEAR(s.lambdaX, 30.53, 0.005);
    EXPECT_NEAR(s.fc, 2.632, 0.0005);
    // The weak-axis types exchange the radii.
    s = SlendernessOf(4, 2, 13.1, 7.55, true, 2100, 3.3);
    EXPECT_NEAR(s.lambdaX, 400 / 7.55, 1e-9);
    EXPECT_NEAR(s.lambdaY, 200 / 13.1, 1e-9);
    // A zero radius with a length ends the member.
    EXPECT_THROW(SlendernessOf(4, 0, 0, 7.55, false, 2100, 3.3), SteelCheckFault);
}

TEST(Buckling, BracingSegments) {
    const std::array<double, 7> typed{0, 2, 3, 0, 0, 0, 0};
    BracingSegments b = BracingSegmentsOf(2, 0, typed, 9, false, 0);
    EXPECT_EQ(b.KOB, 2);
    EXPECT_DOUBLE_EQ(b.XLB[1], 3);
    EXPECT_DOUBLE_EQ(b.XLB[2], 3);
    EXPECT_DOUBLE_EQ(b.XLB[3], 3);
    b = BracingSegmentsOf(2, 1, typed, 9, false, 0);
    EXPECT_DOUBLE_EQ(b.XLB[1], 2);
    EXPECT_DOUBLE_EQ(b.XLB[2], 3);
    EXPECT_DOUBLE_EQ(b.XLB[3], 4);
    b = BracingSegmentsOf(0, 0, typed, 9, false, 0);
    EXPECT_EQ(b.KOB, 0);
    EXPECT_DOUBLE_EQ(b.XLB[1], 9);
    b = BracingSegmentsOf(9, 0, typed, 9, true, 2.5);
    EXPECT_EQ(b.KOB, 0);
    EXPECT_DOUBLE_EQ(b.XLB[1], 2.5);
}

TEST(Buckling, GradientFactorsByCurvature) {
    struct Case {
        double M1, M2, Mm, C, plb;
    };
    const Case cases[] = {
        {100, -50, 0, 2.3, 0.75},    // double curvature, 2.35 lowered to 2.3
        {100, 50, 75, 1.3, 0.45},    // single curvature
        {-100, -50, -75, 1.3, 0.45}, // single curvature, negative
        {100, 50, 150, 1, 0.3},      // mid moment beyond the ends
        {0, 0, 0, 1, 0.3},           // no end moment
        {-20, 6, 6, 2.092, 0.69},    // r = 0.3 in double curvature
        {100, 0, 50, 1.75, 0.6},     // M2 = 0: single curvature with r = 0
    };
    for (const Case& c : cases) {
        double C = 0, plb = 0;
        GradientFactors(c.M1, c.M2, c.Mm, C, plb);
        EXPECT_NEAR(C, c.C, 1e-12) << c.M1 << " " << c.M2 << " " << c.Mm;
        EXPECT_NEAR(plb, c.plb, 1e-12) << c.M1 << " " << c.M2 << " " << c.Mm;
    }
}

TEST(Buckling, SegmentMomentsAlongTheParabola) {
    // Beam of 8 m, one bracing beam at the centre; combination Mi -20, Mc -6,
    // Mj 4: a = -1.125, b = 11, so M(x) = -1.125x² + 11x - 20.
    SegmentMomentInput in;
    in.bracing = BracingSegmentsOf(1, 0, {}, 8, false, 0);
    in.ZL = 8;
    in.nodeMi = in.Mi = -20;
    in.Mc = -6;
    in.nodeMj = in.Mj = 4;
    SegmentMoments s = SegmentMomentsOf(in);
    EXPECT_DOUBLE_EQ(s.M[0], -20);
    EXPECT_NEAR(s.M[1], 6, 1e-12);
    EXPECT_DOUBLE_EQ(s.M[2], -4);
    // The segment ending at the centre takes -Mc, the next its own middle.
    EXPECT_DOUBLE_EQ(s.Mm[1], 6);
    EXPECT_NEAR(s.C[1], 2.092, 1e-12);
    EXPECT_NEAR(s.plb[1], 0.69, 1e-12);
    EXPECT_DOUBLE_EQ(s.Mmax[1], 20);
    // Segment 2: M1 = 6, M2 = -4, Mm = 5.5: double curvature, r = 2/3,
    // C = 2.583 lowered to 2.3.
    EXPECT_NEAR(s.Mm[2], 5.5, 1e-12);
    EXPECT_DOUBLE_EQ(s.C[2], 2.3);
    EXPECT_NEAR(s.plb[2], 0.8, 1e-12);
    // A three-position beam leaves the member ends to the end positions.
    in.threePosition = true;
    in.GAS1 = in.GAS2 = 1.25;
    s = SegmentMomentsOf(in);
    EXPECT_NEAR(s.Mmax[1], 6, 1e-12);
    EXPECT_NEAR(s.Mmax[2], 6, 1e-12);
}

TEST(Buckling, StraightLineAndWeakAxisAndTypedC) {
    // Centre on the chord within 0.01: a straight line from 10 to 0.
    SegmentMomentInput in;
    in.bracing = BracingSegmentsOf(3, 0, {}, 8, false, 0);
    in.ZL = 8;
    in.nodeMi = in.Mi = 10;
    in.Mc = -5.005;
    in.nodeMj = in.Mj = 0;
    in.Myi = 2;
    in.Myc = 0;
    in.Myj = -2;
    SegmentMoments s = SegmentMomentsOf(in);
    EXPECT_NEAR(s.M[1], 7.5, 1e-12);
    EXPECT_NEAR(s.Mm[1], 8.75, 1e-12);
    EXPECT_NEAR(s.Mm[2], 5.005, 1e-12);  // holds the centre
    EXPECT_NEAR(s.Mm[3], 3.75, 1e-12);  // segment 3 starts at the centre
    EXPECT_NEAR(s.My[4], 2, 1e-12);
    EXPECT_NEAR(s.Mym[2], 0, 1e-12);
    // Typed C and Lb: no parabola, face moments at the ends, -Mc in the middle.
    in.bracing = BracingSegmentsOf(9, 0, {}, 8, true, 3);
    in.directCLb = true;
    in.CCC = 1.7;
    in.Mi = 9;
    in.Mj = 1;
    s = SegmentMomentsOf(in);
    EXPECT_DOUBLE_EQ(s.M[0], 9);
    EXPECT_DOUBLE_EQ(s.M[1], -1);
    EXPECT_DOUBLE_EQ(s.Mm[1], 5.005);
    EXPECT_DOUBLE_EQ(s.C[1], 1.7);
}
