// Conversion of a freshly read model into the units the solver works in:
// SI input to engineering units, section values to metre-based units, and
// same-displacement groups dropped where the analysis type has none.
#pragma once

#include "core/model.h"

namespace korvel::analysis {

// Converts the model in place. unitFactor is kN per t (the factor of the UNIT
// line read); it is used only for SI input (InputUnits 1), where 0 raises
// KorvelError. Values that overflow become infinite: HasOnlyFiniteValues
// tells.
// After it: E and G in t/m², section parameters in m, m², m⁴ by type, loads in
// t and t·m, springs in t/cm and t·cm/rad; coordinates, temperature loads,
// rigid zones, frame factors and forced displacements unchanged.
void ConvertToSolverUnits(core::AnalysisModelRec& model, double unitFactor);

// True when every number of entries 1..count of every array and the unit
// factor are finite.
bool HasOnlyFiniteValues(const core::AnalysisModelRec& model);

}  // namespace korvel::analysis
