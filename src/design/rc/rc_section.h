// The required main-bar ratio of one rectangular RC section by allowable
// stresses: bending with axial force (compression, pure bending, axial
// tension, small- and large-eccentricity tension) and pure bending of a
// doubly reinforced section. Units kg, kg·cm, cm and kg/cm2; ratios in per
// cent of b·D.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel::design::rc {

struct RcSection {
    double b = 0;      // width, cm
    double D = 0;      // depth, cm
    double dc = 0;     // distance of each bar layer from its face, cm
    double fc = 0;     // allowable concrete compression, kg/cm2
    double ft = 0;     // allowable bar stress, kg/cm2
    std::int16_t n = 0;  // Young's modulus ratio
    double gamma = 0;  // compression-bar area over tension-bar area (pure bending, axial tension)
};

// The roots of a4·x^4 + a3·x^3 + a2·x^2 + a1·x + a0 in [0, 1]: the points of
// a 1/1000 grid where |f| <= 1e-5 and the sign changes between grid points,
// each refined by bisection until |f| <= 1e-5 (or the midpoint meets an
// end). In ascending order; empty when there is none.
std::vector<double> RcNeutralAxisRoots(double a4, double a3, double a2, double a1, double a0);

// The ratio of one bar layer (per cent of b·D) of the uncracked section that
// carries N (kg, > 0) at eccentricity e (cm) with the stress s·N at the
// distance y from the centre; false when there is no such solution with e
// inside the core of the transformed section.
bool RcUncrackedBarRatio(const RcSection& s, double N, double e, double sv, double y, double& ratio);

// The cracked conditions (concrete in tension ignored) for N at e (cm): the
// concrete at fc on the compression face, the compression bars at ft, the
// tension bars at ft. Each takes every neutral-axis root in [0, 1] and keeps
// the largest ratio; 0 when there is no root.
double RcCrackedConcreteRatio(const RcSection& s, double N, double M, double e);
double RcCrackedCompressionBarRatio(const RcSection& s, double N, double M, double e);
double RcCrackedTensionBarRatio(const RcSection& s, double N, double M, double e);

// Axial tension without moment, shared by the two layers as 1 : γ.
double RcPureTensionBarRatio(const RcSection& s, double N);
// Tension inside the core: both layers in tension, the far one at ft.
double RcSmallEccentricityTensionRatio(const RcSection& s, double N, double M);

// The allowable bending coefficient C (kg/cm2) of the doubly reinforced
// section at the tension-bar ratio p (of b·d): the smaller of the concrete's
// and the tension bars' limits.
double RcAllowableBendingCoefficient(const RcSection& s, double p);
// Pure bending: the first ratio of the march (steps of 0.01) or of its
// bisection whose allowable moment reaches |M| by less than 1 % more. A
// march beyond p = 1000 (of b·d) raises KorvelError "pt".
double RcBendingBarRatio(const RcSection& s, double M);

// The required ratio of the tension bars (per cent of b·D, never negative)
// for the axial force N (kg, compression positive) and the moment M (kg·cm).
// A result that is not finite raises KorvelError naming the quantity.
double RcSectionBarRatio(const RcSection& s, double N, double M);

}  // namespace korvel::design::rc
