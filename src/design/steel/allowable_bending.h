// The allowable bending stress fb of an open section (H, channel, angle) for
// one check position and bracing segment, with its derivation line: the
// 2005 rules (lateral-torsional buckling through the elastic buckling
// moment) or the older rules (the larger of the 900 formula and the
// slenderness formula). fb is the short-term value, never above F.
#pragma once

#include <cstdint>
#include <string>

#include "core/model_units.h"
#include "design/steel/run_sections.h"

namespace korvel::steel {

struct BendingStressInput {
    std::int32_t StdYear = 0;  // 2005: the 2005 rules, any other value the older rules
    int NN = 0;                // section type
    int NA = 0, NB = 0;        // mm
    double XC = 0, XD = 0;     // mm
    double RR = 0;             // mm, fillet radius (for a shape the tables do not list)
    double Lb = 0;             // segment length XLB(k), m
    double C = 1;              // moment-gradient factor of the segment
    double plb = 0.3;          // pλb of the segment
    double E = 0, G = 0, F = 0;  // t/cm²
    double Lambda = 0;         // Λ of the position
    double Be = 0;             // mm, effective flange width
    double iT = 0;             // cm
    core::ModelUnits Model;  // the output unit of the text
};

struct BendingStress {
    bool set = false;      // false: the type has no allowable bending stress here (fb and text unchanged)
    double fb = 0;         // t/cm²
    bool textSet = false;  // false: the text stays as it was
    std::string text;      // "fb = 2.400/1.600*1.5 = 2.250"
};

// The gross section properties (cm units) come from the run's sections, or
// from the dimensions where they list none. A fault of the arithmetic
// (Me = 0, a zero divisor) raises SteelCheckFault naming the quantity.
BendingStress AllowableBendingStress(const BendingStressInput& in, const SteelRunSections& sections);

}  // namespace korvel::steel
