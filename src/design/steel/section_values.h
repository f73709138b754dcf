// The section values of a steel member at one check position: from the
// section tables where the shape is listed, from the dimensions otherwise,
// with slender plates cut to their effective widths when the width-thickness
// rule is in force.
#pragma once

#include <cstdint>
#include <string>

#include "design/steel/run_sections.h"

namespace korvel::steel {

// The section of one check position and what its values depend on.
struct SectionInput {
    int NN = 0;       // section type 1..9
    int NA = 0;       // mm
    int NB = 0;       // mm
    double XC = 0;    // mm
    double XD = 0;    // mm
    double RR = 0;    // mm
    double E = 0;     // t/cm²
    double F = 0;     // t/cm²
    int IHABA = 0;    // 1: width-thickness ratios ignored
    int ISS = 0;      // 1 column, 0 beam
    std::int32_t StdYear = 0;
    double SCARAP = 0;  // mm
};

// Values a path does not set keep what they held (0 at the member's start).
struct SectionValues {
    double A = 0;         // cm²
    double As = 0;        // cm², shear area of the web or webs
    double Asy = 0;       // cm², shear area of the flanges
    double Zx = 0;        // cm³
    double Zy = 0;        // cm³
    double ix = 0;        // cm
    double iy = 0;        // cm
    double Be = 0;        // mm, effective flange width
    double iT = 0;        // cm, compression flange with a sixth of the web
    double Zf = 0;        // cm³, flanges alone
    double ZxPrime = 0;   // cm³, Zx' at the welded end
    double AsPrime = 0;   // cm², As' web at the welded end
    double APrime = 0;    // cm², A' at the welded end
    double ZjFactor = 0;  // Zj / Zx at a beam joint
    int SecErr = 0;
};

// What became of the step.
struct SectionOutcome {
    // True when the scallops leave no web at the welded end of an H shape or
    // channel: the member check ends with the error block of message and detail.
    bool Fault = false;
    std::string Message;
    std::string Detail;
};

// The width h deducted from a beam flange of width B (mm) at a joint; 0
// when B lies outside 100 to 400 (the joint factor is then 0.8).
double JointDeductionWidth(double B);

// Computes the values of the section into sv, with the properties of the
// shapes `sections` lists (the tables' and the run's built-up rows) in place
// of those worked out from the dimensions where the paths take them. SecErr is 1 for a section
// that cannot be used: a non-positive area of an H, channel or angle, a pipe
// beyond its diameter-thickness limit, and (where the formulas would
// otherwise give them) a division by zero, the root of a negative value or an
// A, As, Zx, Zy, ix, iy (open sections also iT; H shapes and channels Zx')
// that is not positive and finite. Angles leave the welded-end values A', As'
// and Zx' at 0: no check of theirs reads them.
SectionOutcome SectionValuesAt(const SectionInput& in, const SteelRunSections& sections, SectionValues& sv);

}  // namespace korvel::steel
