// Output units of results: a force or moment in t and t·m turned into the
// model's output unit (t, kg, kN, N), and the matching unit captions.
#pragma once

#include <cstdint>
#include <string>

#include "core/model_units.h"

namespace korvel::analysis {

// The small-force-unit flag as the listings and conversions use it: 0 for the
// large unit (t, kN), 1 for the small one (kg, N); any non-zero flag is 1.
std::int16_t SmallUnitFlag(std::int16_t flag);

// A value in t or t·m in the output unit of `units`: ×1 (t), ×1000 (kg),
// ×F (kN), ×F×1000 (N); 0 for an output unit system other than 0 and 1.
double ToOutputForce(const core::ModelUnits& units, double value);

// The caption of a unit system and small-unit flag for an engineering
// caption ("(t･m)", "(t/m)", "(t/m2)", "(t)", "(t/cm2)", "(kg/cm2)"),
// blank-padded to keep columns aligned: the output unit of a model's
// results with its OutputUnits and SmallForceUnit. A caption outside the
// table comes back unchanged; a unit system other than 0 and 1 gives "".
std::string ToOutputUnitLabel(const std::string& label, int unitSystem, int smallUnit);

}  // namespace korvel::analysis
