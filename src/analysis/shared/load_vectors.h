// The equivalent nodal load vectors of all load cases: nodal loads, member
// loads, CMQ loads and temperature loads. One builder serves both solver paths.
#pragma once

#include "analysis/shared/case_matrix.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"

namespace korvel::analysis {

// F(load case 1..LoadCaseCount, equation 1..3·NodeCount), unscaled by the
// frame factors. Load cards of a case outside 1..LoadCaseCount, on a node or
// element that does not exist, are skipped. The model's element references
// must have passed CheckElementsAndSprings. Failures raise KorvelError.
CaseMatrix BuildLoadVectors(const core::AnalysisModelRec& model, const SolverTables& tables);

// The same with every term taken by its magnitude (the node's loads and the
// element loads' end forces, summed as absolute values): what the rounding of
// each sum is measured against.
CaseMatrix BuildLoadMagnitudes(const core::AnalysisModelRec& model, const SolverTables& tables);

// How far each sum of BuildLoadVectors may be off the exact sum of its terms
// as the model holds them: where an equation takes nodal loads only, of a
// model given in engineering units, the rounding of its additions, worked
// out exactly (loads that cancel exactly leave nothing); elsewhere (loads
// converted from SI units, element loads' end forces, each worked out with
// its own rounding) 2⁻⁵² of the sum of the terms' magnitudes (`magnitudes`,
// BuildLoadMagnitudes of the same model and tables).
CaseMatrix BuildLoadRounding(const core::AnalysisModelRec& model, const SolverTables& tables,
                             const CaseMatrix& magnitudes);

}  // namespace korvel::analysis
